// Registration of the advanced cost-centre windows (see RegistroCCostos.h).
#include "ui/costcentres/RegistroCCostos.h"

#include "ui/MenuComandos.h"
#include "ui/costcentres/FrmEmplCCAdv.h"
#include "ui/costcentres/FrmPartCCostos.h"
#include "ui/costcentres/FrmRepCCostosAdv.h"
#include "ui/costcentres/FrmTrCCostosAdv.h"

namespace qsr {

// Binds each window name to an opener that returns that window's result. FEdit and FView return
// nothing, so their two openers return 2.
void RegistraVentanasCCostos() {
    SetAbreVentana("FrmTrCCostosAdv.FEdit", [](QWidget* p) -> int32_t {
        FrmTrCCostosAdv::FEdit(p, true);
        return 2;
    });
    SetAbreVentana("FrmTrCCostosAdv.FView", [](QWidget* p) -> int32_t {
        FrmTrCCostosAdv::FView(p);
        return 2;
    });
    // The other three openers pass on the value that their window's own static call returns.
    SetAbreVentana("FrmPartCCostos", [](QWidget* p) -> int32_t { return FrmPartCCostos::Muestra(p); });
    SetAbreVentana("FrmRepCCostosAdv", [](QWidget* p) -> int32_t { return FrmRepCCostosAdv::Muestra(p); });
    SetAbreVentana("FrmEmplCCAdv.FShow", [](QWidget* p) -> int32_t { return FrmEmplCCAdv::FShow(p); });
}

}  // namespace qsr
