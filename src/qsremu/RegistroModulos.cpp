// The modules' windows (see RegistroModulos.h).
#include "qsremu/RegistroModulos.h"

#include "ui/costcentres/RegistroCCostos.h"
#include "ui/employees/RegistroEmpleados.h"
#include "ui/exchange/RegistroIntercambio.h"
#include "ui/filings/RegistroArchivos.h"
#include "ui/hr/RegistroRrHh.h"
#include "ui/monthly/RegistroMensual.h"
#include "ui/net/RegistroRed.h"
#include "ui/params/RegistroParametros.h"
#include "ui/payslips/RegistroLiquidaciones.h"
#include "ui/reliq/RegistroReliquidaciones.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/services/RegistroServicios.h"

namespace qsr {

// Runs the twelve module registrations one after another. main calls this before the start-up
// sequence, so every window name is registered before any window is opened by name. A new module
// needs its own call here.
void RegistraModulos() {
    RegistraVentanasEmpleados();
    RegistraVentanasMensual();
    RegistraVentanasParametros();
    RegistraVentanasServicios();
    RegistraVentanasLiquidaciones();
    RegistraVentanasReliquidaciones();
    RegistraVentanasReportes();
    RegistraVentanasArchivos();
    RegistraVentanasIntercambio();
    RegistraVentanasRrHh();
    RegistraVentanasCCostos();
    RegistraVentanasRed();
}

}  // namespace qsr
