// One running copy of the program per work folder (so per user by default):
// an exclusive lock on a file in the work folder, held for the life of the
// process and dropped by the system when the process ends however it ends.
#pragma once

#include <string>

namespace qsr {

inline constexpr const char* kInstanceLockName = "QsRemu.lock";

// Takes the lock of the work folder (made when missing).  False when another
// process holds it.  Taking it again in the same process is a no-op.
bool AcquireInstanceLock(const std::string& workDir);
// Drops the lock (tests; the program keeps it to the end).
void ReleaseInstanceLock();

}  // namespace qsr
