// Registration of the module's windows (see RegistroMensual.h).
#include "ui/monthly/RegistroMensual.h"

#include "ui/MenuComandos.h"

namespace qsr {

void RegistraVentanasMensual() {}

}  // namespace qsr
