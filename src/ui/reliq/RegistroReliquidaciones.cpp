// Registration of the module's windows (see RegistroReliquidaciones.h).
#include "ui/reliq/RegistroReliquidaciones.h"

#include "ui/MenuComandos.h"
#include "ui/reliq/FrmReliquidaciones.h"
#include "ui/reliq/FrmRepDifReliq.h"

namespace qsr {

void RegistraVentanasReliquidaciones() {
    SetAbreVentana("FrmReliquidaciones", [](QWidget* p) { return FrmReliquidaciones::Muestra(p); });
    SetAbreVentana("FrmRepDifReliq", [](QWidget* p) { return FrmRepDifReliq::Muestra(p); });
}

}  // namespace qsr
