// Registration of the module's windows (see RegistroParametros.h).
#include "ui/params/RegistroParametros.h"

#include "ui/MenuComandos.h"

namespace qsr {

void RegistraVentanasParametros() {}

}  // namespace qsr
