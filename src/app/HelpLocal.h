// The help file the program uses: the one in the program folder, or a local
// copy kept in the user's Velmorin folder (beside the settings file) and
// refreshed when the program folder's copy is newer.
#pragma once

#include <string>

namespace qsr {

// Called once at start-up after HelpFile was set to the program folder's
// copy: when a local copy of more than 10000 bytes exists, refreshes it from
// HelpFile when that one is newer (a failed copy is only logged) and points
// HelpFile at it.  It never makes the local copy itself.
void CopyHelpLocal(const std::string& name);

// The local copy's path: <user configuration folder>/Velmorin/<name>.
std::string LocalHelpPath(const std::string& name);

}  // namespace qsr
