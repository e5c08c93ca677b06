// Registration of the human-resources windows (see RegistroRrHh.h).
#include "ui/hr/RegistroRrHh.h"

#include "ui/MenuComandos.h"
#include "ui/hr/FrmAdicEmpl.h"
#include "ui/hr/FrmAntecedConducir.h"

namespace qsr {

void RegistraVentanasRrHh() {
    SetAbreVentana("FrmAdicEmpl", [](QWidget* p) -> int32_t { return FrmAdicEmpl::FEdit(p, 0); });
    SetAbreVentana("FrmAdicEmpl.FEdit",
                   [](QWidget* p, const ArgsVentana& a) -> int32_t { return FrmAdicEmpl::FEdit(p, a.idEmpl); });
    SetAbreVentana("FrmAntecedConducir", [](QWidget* p) -> int32_t { return FrmAntecedConducir::FEdit(p, 0); });
    SetAbreVentana("FrmAntecedConducir.FEdit", [](QWidget* p, const ArgsVentana& a) -> int32_t {
        return FrmAntecedConducir::FEdit(p, a.idEmpl);
    });
}

}  // namespace qsr
