// Registration of the module's windows (see RegistroMensual.h).
#include "ui/monthly/RegistroMensual.h"

#include "ui/MenuComandos.h"
#include "ui/monthly/FrmAsistencia.h"
#include "ui/monthly/FrmDomingo.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr {

void RegistraVentanasMensual() {
    SetAbreVentana("FrmSueldos", [](QWidget* p) { return FrmSueldos::FEdit(p); });
    SetAbreVentana("FrmIsapreEmpl", [](QWidget* p) { return FrmIsapreEmpl::FEdit(p); });
    SetAbreVentana("FrmIsapreEmpl.FEdit",
                   [](QWidget* p, const ArgsVentana& a) { return FrmIsapreEmpl::FEdit(p, a.idEmpl, a.anoMes); });
    SetAbreVentana("FrmAsistencia", [](QWidget* p) { return FrmAsistencia::FEdit(p); });
    SetAbreVentana("FrmDomingo", [](QWidget* p) { return FrmDomingo::FEdit(p); });
    SetAbreVentana("FrmDomingo.FEdit",
                   [](QWidget* p, const ArgsVentana& a) { return FrmDomingo::FEdit(p, a.idEmpl, a.anoMes); });
}

}  // namespace qsr
