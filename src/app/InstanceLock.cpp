// The single-instance lock (see InstanceLock.h).
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace qsr {

namespace {
int gLockFd = -1;
}

bool AcquireInstanceLock(const std::string& workDir) {
    if (gLockFd >= 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(workDir, ec);
    const std::string path = workDir + "/" + kInstanceLockName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder where the lock file cannot be made cannot hold the program's
    // data either; the start-up reports that when it opens the database.
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    gLockFd = fd;
    return true;
}

void ReleaseInstanceLock() {
    if (gLockFd < 0) return;
    ::flock(gLockFd, LOCK_UN);
    ::close(gLockFd);
    gLockFd = -1;
}

}  // namespace qsr
