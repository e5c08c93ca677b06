// Registration of the module's windows (see RegistroParametros.h).
#include "ui/params/RegistroParametros.h"

#include "params/ListasInstituciones.h"
#include "ui/MenuComandos.h"
#include "ui/params/FrmAlertas.h"
#include "ui/params/FrmCCostos.h"
#include "ui/params/FrmConfigEmpr.h"
#include "ui/params/FrmEmpresaMes.h"
#include "ui/params/FrmListaInst.h"
#include "ui/params/FrmRegiones.h"

namespace qsr {

void RegistraVentanasParametros() {
    SetAbreVentana("FrmEmpresaMes", [](QWidget* p) { return static_cast<int32_t>(FrmEmpresaMes::FEdit(p)); });
    SetAbreVentana("FrmConfigEmpr", [](QWidget* p) { return static_cast<int32_t>(FrmConfigEmpr::FEdit(p)); });
    SetAbreVentana("FrmCCostos", [](QWidget* p) { return static_cast<int32_t>(FrmCCostos::Muestra(p)); });
    SetAbreVentana("FrmAlertas", [](QWidget* p) { return static_cast<int32_t>(FrmAlertas::Muestra(p)); });
    SetAbreVentana("FrmRegiones", [](QWidget* p) { return static_cast<int32_t>(FrmRegiones::Muestra(p)); });
    // FrmListaAfp, FrmListaIsapre, FrmListaMutual, FrmListaExCajaReg, FrmListaAPV, FrmListaBancos, FrmListaZonas.
    for (const DefLista& d : TablaListas()) {
        const std::string nombre = d.ventana;
        SetAbreVentana(nombre, [nombre](QWidget* p) { return static_cast<int32_t>(FrmListaInst::Muestra(p, nombre)); });
    }
}

}  // namespace qsr
