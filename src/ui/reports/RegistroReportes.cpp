// Registration of the module's windows (see RegistroReportes.h).
#include "ui/reports/RegistroReportes.h"

#include "ui/MenuComandos.h"

namespace qsr {

void RegistraVentanasReportes() {}

}  // namespace qsr
