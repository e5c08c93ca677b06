// Registration of the module's windows (see RegistroParametros.h).
#include "ui/params/RegistroParametros.h"

#include "ui/MenuComandos.h"
#include "ui/params/FrmAsigFam.h"
#include "ui/params/FrmComiAFP.h"
#include "ui/params/FrmFestivos.h"
#include "ui/params/FrmImpuesto.h"
#include "ui/params/FrmParamZonas.h"
#include "ui/params/FrmValMens.h"

namespace qsr {

void RegistraVentanasParametros() {
    SetAbreVentana("FrmComiAFP", [](QWidget* p) { return static_cast<int32_t>(FrmComiAFP::Muestra(p)); });
    SetAbreVentana("FrmImpuesto", [](QWidget* p) { return static_cast<int32_t>(FrmImpuesto::Muestra(p)); });
    SetAbreVentana("FrmValMens", [](QWidget* p) { return static_cast<int32_t>(FrmValMens::Muestra(p)); });
    SetAbreVentana("FrmAsigFam", [](QWidget* p) { return static_cast<int32_t>(FrmAsigFam::Muestra(p)); });
    SetAbreVentana("FrmParamZonas", [](QWidget* p) { return static_cast<int32_t>(FrmParamZonas::Muestra(p)); });
    SetAbreVentana("FrmFestivos", [](QWidget* p) { return static_cast<int32_t>(FrmFestivos::Muestra(p)); });
}

}  // namespace qsr
