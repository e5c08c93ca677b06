// The program's start-up hooks put together: the initialisers of every
// library and the program's own windows (start window, login, main window),
// as the program runs them.  One composition, so that the tests that start
// the program start it as it starts.
#pragma once

#include "app/Startup.h"

namespace qsr {

StartupHooks IniciosPrograma();

}  // namespace qsr
