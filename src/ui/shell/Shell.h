// The program's shell put together: the windows of this folder registered
// for the main window's commands, the start-up's window hooks (start
// window, login, main window), and the support and publisher settings the
// help windows show.
#pragma once

#include <string>

#include "app/Startup.h"

namespace qsr {

// Registers the users window, the about box, the problem report, the
// backup advice and the compaction window under their command destinations
// (idempotent).
void RegistraVentanasShell();

// The start-up hooks with this folder's windows; hooks already set in
// base (the other subsystems' initialisers) are kept.
StartupHooks ShellStartupHooks(StartupHooks base = {});

// The support mail address and the publisher's web page (outside
// addresses, so settings of the configuration file's section Config), and
// the names the about box shows.
std::string MailSoporte();
std::string WebEditor();
std::string NombreEditor();
std::string NombreAutor();

}  // namespace qsr
