// Registration of the module's windows (see RegistroReliquidaciones.h).
#include "ui/reliq/RegistroReliquidaciones.h"

#include "ui/MenuComandos.h"

namespace qsr {

void RegistraVentanasReliquidaciones() {}

}  // namespace qsr
