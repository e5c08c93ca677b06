// The local help copy (see HelpLocal.h).
#include "app/HelpLocal.h"

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Env.h"

namespace qsr {

std::string LocalHelpPath(const std::string& name) { return QelEnv.WinDir + "/Velmorin/" + name; }

void CopyHelpLocal(const std::string& name) {
    const std::string local = LocalHelpPath(name);
    // A local copy of 10000 bytes or less is left alone: nothing is copied and HelpFile stays on
    // the program folder's copy.
    if (FileSize(local) <= 10000) return;
    if (FileDate(HelpFile) > FileDate(local)) CopyFile(HelpFile, local, true, false);
    HelpFile = local;
}

}  // namespace qsr
