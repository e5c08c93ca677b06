// The windows of this module, registered under the names the main window's
// commands and the other modules' windows open them by (ui/MenuComandos.h),
// and the module's start-up initialisers.
#pragma once

#include "app/Startup.h"

namespace qsr {

void RegistraVentanasArchivos();

// Sets the module's start-up initialisers (the Caja Los Andes field titles)
// into the hooks, unless the caller set its own.
StartupHooks IniciosArchivos(StartupHooks hooks);

}  // namespace qsr
