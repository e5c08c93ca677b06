// How many times a file took new contents: the settings files are written
// whole beside the file and renamed over it, each rename one more.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qsr::test {

class Reescrituras {
public:
    // Watches the file's folder (made when missing) from now on.
    explicit Reescrituras(const std::filesystem::path& archivo)
        : nombre_(archivo.filename().string()) {
        std::filesystem::create_directories(archivo.parent_path());
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, archivo.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Reescrituras() {
        if (fd_ >= 0) ::close(fd_);
    }
    Reescrituras(const Reescrituras&) = delete;
    Reescrituras& operator=(const Reescrituras&) = delete;

    bool Vigila() const { return fd_ >= 0; }
    // The new contents since the last call.
    int Cuenta() {
        int n = 0;
        alignas(inotify_event) char buf[8192];
        for (ssize_t leidos; fd_ >= 0 && (leidos = ::read(fd_, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + leidos;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && nombre_ == e->name) ++n;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return n;
    }

private:
    std::string nombre_;
    int fd_ = -1;
};

}  // namespace qsr::test
