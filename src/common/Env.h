// The program's environment, read once at start-up by InitQel: folders,
// computer and user names, version, separators, month and weekday names.
//
// Folders on this platform: AppDir is the program's own (read-only) folder;
// WorkDir is where the program writes what it keeps beside itself (Log,
// Liquidaciones, Previred, QsRemu.cfg, ...): $XDG_DATA_HOME/QsRemu unless the
// command line names a data folder, whose parent then becomes the work folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qsr {

struct QelEnvRecord {
    std::string AppDir;        // program folder, no trailing separator
    std::string AppPath;       // same, as the platform reports it
    std::string WorkDir;       // writable work folder (see above)
    std::string TempDir;
    std::string DownloadsDir;
    std::string WinDir;        // the user's configuration folder ($XDG_CONFIG_HOME)
    std::string PcName;
    std::string WinUser;
    std::string AppVersion;    // "major.minor.revision"
    std::string AppExeName;    // program file name without extension
    std::string ProductText;   // product name less its trailing build date
    int32_t AppExeDate = 0;    // build date as a day number, 0 when unknown
    double StartTime = 0;
    char DecSep = ',';
    std::string Cr = "\r";
    std::string Lf = "\n";
    std::string CrLf = "\r\n";
    int16_t CaptionHeight = 0;
    int16_t FrameWidth = 0;
    int16_t FrameHeight = 0;
    int16_t VScrollWidth = 0;
    int16_t HScrollHeight = 0;
    std::array<std::string, 13> MesNombre{};
    std::array<std::string, 8> DiaSemana{};
    std::array<std::string, 3> SiNo{};
};

extern QelEnvRecord QelEnv;

// Fills QelEnv and writes the start line to the log.  Safe to call again
// (tests); the work folder may be changed afterwards with SetWorkDir.
void InitQel();
// The product name as the version information gives it ("QsRemu - yyyymmdd").
std::string ProductName();
// Moves the work folder (command-line data folder); the log follows it.
void SetWorkDir(const std::string& dir);

std::string GetPcName();
std::string GetWinUser();

}  // namespace qsr
