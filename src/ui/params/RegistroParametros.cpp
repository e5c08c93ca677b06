// Registration of the module's windows (see RegistroParametros.h).
#include "ui/params/RegistroParametros.h"

#include "ui/MenuComandos.h"
#include "ui/params/FrmComiAFP.h"

namespace qsr {

void RegistraVentanasParametros() {
    SetAbreVentana("FrmComiAFP", [](QWidget* p) { return static_cast<int32_t>(FrmComiAFP::Muestra(p)); });
}

}  // namespace qsr
