// The modules' windows, registered under the names the menu and the other
// windows open them by: one list for the program and for every tool that
// opens windows as the program does, so that a module added here has its
// windows wherever the program's windows open.
#pragma once

namespace qsr {

void RegistraModulos();

}  // namespace qsr
