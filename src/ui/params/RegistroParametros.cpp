// Registration of the module's windows (see RegistroParametros.h).
#include "ui/params/RegistroParametros.h"

#include "params/ListasInstituciones.h"
#include "ui/MenuComandos.h"
#include "ui/params/FrmAlertas.h"
#include "ui/params/FrmAsigFam.h"
#include "ui/params/FrmCCostos.h"
#include "ui/params/FrmComiAFP.h"
#include "ui/params/FrmConfigEmpr.h"
#include "ui/params/FrmEmpresaMes.h"
#include "ui/params/FrmFestivos.h"
#include "ui/params/FrmImpuesto.h"
#include "ui/params/FrmListaInst.h"
#include "ui/params/FrmParamZonas.h"
#include "ui/params/FrmRegiones.h"
#include "ui/params/FrmValMens.h"

namespace qsr {

// Each window is opened by its name through the menu's opener table. The int16_t the window
// returns is widened to the int32_t the table expects.
void RegistraVentanasParametros() {
    SetAbreVentana("FrmComiAFP", [](QWidget* p) { return static_cast<int32_t>(FrmComiAFP::Muestra(p)); });
    SetAbreVentana("FrmImpuesto", [](QWidget* p) { return static_cast<int32_t>(FrmImpuesto::Muestra(p)); });
    SetAbreVentana("FrmValMens", [](QWidget* p) { return static_cast<int32_t>(FrmValMens::Muestra(p)); });
    SetAbreVentana("FrmAsigFam", [](QWidget* p) { return static_cast<int32_t>(FrmAsigFam::Muestra(p)); });
    SetAbreVentana("FrmParamZonas", [](QWidget* p) { return static_cast<int32_t>(FrmParamZonas::Muestra(p)); });
    SetAbreVentana("FrmFestivos", [](QWidget* p) { return static_cast<int32_t>(FrmFestivos::Muestra(p)); });
    // These two windows open through FEdit rather than Muestra.
    SetAbreVentana("FrmEmpresaMes", [](QWidget* p) { return static_cast<int32_t>(FrmEmpresaMes::FEdit(p)); });
    SetAbreVentana("FrmConfigEmpr", [](QWidget* p) { return static_cast<int32_t>(FrmConfigEmpr::FEdit(p)); });
    SetAbreVentana("FrmCCostos", [](QWidget* p) { return static_cast<int32_t>(FrmCCostos::Muestra(p)); });
    SetAbreVentana("FrmAlertas", [](QWidget* p) { return static_cast<int32_t>(FrmAlertas::Muestra(p)); });
    SetAbreVentana("FrmRegiones", [](QWidget* p) { return static_cast<int32_t>(FrmRegiones::Muestra(p)); });
    // FrmListaAfp, FrmListaIsapre, FrmListaMutual, FrmListaExCajaReg, FrmListaAPV, FrmListaBancos, FrmListaZonas.
    for (const DefLista& d : TablaListas()) {
        // The name is copied into each lambda, so each opener keeps its own list name after the
        // loop ends.
        const std::string nombre = d.ventana;
        SetAbreVentana(nombre, [nombre](QWidget* p) { return static_cast<int32_t>(FrmListaInst::Muestra(p, nombre)); });
    }
}

}  // namespace qsr
