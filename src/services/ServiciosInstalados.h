// Start-up wiring of this module's services: the public-holiday download
// becomes the company operations' holiday service, and the start-up
// sequence gets the loads it asks this module for (the shell commands of
// ".htm", ".pdf" and the spreadsheets, the user's [Config] settings over the
// desktop's program for RTF documents, and the logged-in user's mail
// account).  The program's main calls it once, before the start-up runs.
#pragma once

#include "app/Startup.h"

namespace qsr {

// Installs the services and returns the hooks with this module's loads set
// (hooks already set by the caller are kept).
StartupHooks InstalaServicios(StartupHooks hooks = {});

}  // namespace qsr
