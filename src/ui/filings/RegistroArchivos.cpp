// Registration of the module's windows (see RegistroArchivos.h).
#include "ui/filings/RegistroArchivos.h"

#include "ui/MenuComandos.h"

namespace qsr {

void RegistraVentanasArchivos() {}

}  // namespace qsr
