// A tool's log goes into a temporary folder of its own, removed when the
// tool ends: never into the data folder it reads, that folder's parent or
// the folder it was started in.  What went wrong is told on stderr.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/Log.h"

namespace qsr::herramientas {

class LogTemporal {
public:
    explicit LogTemporal(const std::string& herramienta)
        : dir_(std::filesystem::temp_directory_path() / (herramienta + "-log-" + std::to_string(::getpid()))) {
        SetLogFolder(dir_);
    }
    ~LogTemporal() {
        FlushLog();
        SetLogFolder({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Again after SetWorkDir, which points the log at the work folder.
    void Aplica() const { SetLogFolder(dir_); }
    LogTemporal(const LogTemporal&) = delete;
    LogTemporal& operator=(const LogTemporal&) = delete;

private:
    std::filesystem::path dir_;
};

}  // namespace qsr::herramientas
