// The windows of this module, registered under the names the main window's
// commands and the other modules' windows open them by (ui/MenuComandos.h).
#pragma once

namespace qsr {

void RegistraVentanasLiquidaciones();

}  // namespace qsr
