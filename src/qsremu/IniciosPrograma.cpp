// The program's start-up hooks (see IniciosPrograma.h).
#include "qsremu/IniciosPrograma.h"

#include "costcentres/ModCCostosAdv.h"
#include "services/ServiciosInstalados.h"
#include "ui/filings/RegistroArchivos.h"
#include "ui/shell/Shell.h"

namespace qsr {

StartupHooks IniciosPrograma() {
    StartupHooks hooks = IniciosArchivos(ShellStartupHooks(InstalaServicios()));
    // The cost-centre layout's defaults; the open company's own are read at
    // every company opening.
    hooks.sistema.IniCCostosAdv = IniCCostosAdv;
    return hooks;
}

}  // namespace qsr
