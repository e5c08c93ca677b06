// Registration of the module's windows (see RegistroEmpleados.h).
#include "ui/employees/RegistroEmpleados.h"

#include "ui/MenuComandos.h"

namespace qsr {

void RegistraVentanasEmpleados() {}

}  // namespace qsr
