// Registration of the module's windows (see RegistroServicios.h).
#include "ui/services/RegistroServicios.h"

#include "ui/MenuComandos.h"

namespace qsr {

void RegistraVentanasServicios() {}

}  // namespace qsr
