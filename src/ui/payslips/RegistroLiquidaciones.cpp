// Registration of the module's windows (see RegistroLiquidaciones.h).
#include "ui/payslips/RegistroLiquidaciones.h"

#include "ui/MenuComandos.h"

namespace qsr {

void RegistraVentanasLiquidaciones() {}

}  // namespace qsr
