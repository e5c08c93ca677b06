// Registration of the module's windows (see RegistroMensual.h).
#include "ui/monthly/RegistroMensual.h"

#include "ui/MenuComandos.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr {

void RegistraVentanasMensual() {
    SetAbreVentana("FrmSueldos", [](QWidget* p) { return FrmSueldos::FEdit(p); });
}

}  // namespace qsr
