// The program's environment, read once at start-up by InitQel: folders,
// computer and user names, version, separators, month and weekday names; and
// the library's system-information routines (computer, user, system version,
// network address) with stand-ins for the Windows registry.
//
// Folders on this platform: AppDir is the program's own (read-only) folder;
// WorkDir is where the program writes what it keeps beside itself (Log,
// Liquidaciones, Previred, QsRemu.cfg, ...): $XDG_DATA_HOME/QsRemu unless the
// command line names a data folder, whose parent then becomes the work folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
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

// A character that texts stored in older data files carry in coded form,
// and its substitute (UTF-8; code is the substitute's Windows-1252 byte).
// New data is not written in this coding; the table only decodes old data.
struct SqlCharPair {
    char plain;
    std::string subst;
    unsigned char code;
};
extern const std::array<SqlCharPair, 6> SqlCharSubst;

// The user's folders as this platform sets them.  Home: $HOME, else the
// account's home, else /tmp.  Configuration: $XDG_CONFIG_HOME, else
// ~/.config.  The default work folder: $XDG_DATA_HOME/QsRemu, else
// ~/.local/share/QsRemu.  None ends in a separator.
std::string HomeDir();
std::string DefaultConfigDir();
std::string DefaultWorkDir();
// The path without its trailing "/" separators; the root "/" stays.
std::string StripTrailingSeparator(std::string p);
// The folder one of the XDG user-folder keys ("XDG_DESKTOP_DIR", ...) names
// in user-dirs.dirs of the configuration folder, unquoted and with a
// leading $HOME expanded; "" when the file does not set it.
std::string XdgUserDirSetting(const std::string& key);
// The running program file (empty when the system does not tell).
std::filesystem::path ExecutableFile();

// Fills QelEnv and writes the start line to the log.  Safe to call again
// (tests); the work folder may be changed afterwards with SetWorkDir.
void InitQel();
// The product name as the version information gives it ("QsRemu - yyyymmdd").
std::string ProductName();
// Moves the work folder (command-line data folder); the log follows it.
void SetWorkDir(const std::string& dir);

// The build date at the end of a product name (yyyymmdd, else yymmdd) as a
// day number, 0 when there is none; text gets the name without the date.
// Out-of-range months and days carry into the next month or year.
void SplitProductName(const std::string& product, int32_t& exeDate, std::string& text);
// The start line of a run as InitQel writes it to the log.
std::string StartLine(const QelEnvRecord& env, long pid);

// Checks that numbers and currency use the same separators.  Display here is
// fixed to the Chilean separators, so the check reads the program's own
// settings and passes; the second form checks given separators.  On a
// mismatch: a log line, the message when showMsg is set, and false.
bool ChkRegional(bool showMsg);
bool ChkRegional(bool showMsg, const std::string& sDecimal, const std::string& sMonDecimalSep,
                 const std::string& sThousand, const std::string& sMonThousandSep);

// Seeds the program's random generator, once per run.
void InitRandom();
// The next number of the program's random generator, 0 <= x < 1.
double Rnd();

std::string GetPcName();
std::string GetWinUser();
// The operating system's name and version as one line of text.
std::string WinVerText();

// The computer's network (MAC) address as six upper-case hex pairs joined by
// "-", empty when none is found.  The adapters are read from netDir (the
// kernel's list of network interfaces; tests pass a folder of their own).
std::string GetMacAddr(const std::filesystem::path& netDir = "/sys/class/net");
// First wired or wireless adapter that is not virtual, bluetooth, VPN or TAP.
std::string MacFromAdapters(const std::filesystem::path& netDir = "/sys/class/net");
// Physical adapters on the PCI bus: the last one that is up, else the first.
std::string MacFromWmi(const std::filesystem::path& netDir = "/sys/class/net");
// The adapter's address when the computer has exactly one adapter.
std::string MacFirstAdapter(const std::filesystem::path& netDir = "/sys/class/net");

// Registry roots by their Windows numbers.
inline constexpr int32_t HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t HKEY_CURRENT_USER = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u);

// There is no registry here.  RegGetStr answers from the program's fixed
// settings (the regional separators of "Control Panel\International" under
// HKEY_CURRENT_USER, which are Chilean) and reads every other key as missing
// (the empty text).  Key paths compare without regard to case.
std::string RegGetStr(int32_t root, const std::string& keyPath, const std::string& valueName,
                      const std::string& deflt);
// Answers the user's download folder for its Explorer path (from the XDG
// user folders); any other path reads as missing (the empty text).
std::string ShellRegRead(const std::string& fullPath);
std::string RegRootName(int32_t root);
// Paths here are already universal (a network share is mounted into the one
// tree), so there is never a universal name to give: uncPath is emptied and
// the "not a network connection" code 2250 returned.
int32_t UncPath(const std::string& path, std::string& uncPath);
// Nothing to do here: file managers show extensions.
void ShowFileExt();

// The version with each of its three parts padded to three digits
// (7.1.12 gives 007.001.012); empty without a ".".  A version with a
// single "." gets 000 as its third part.
std::string VerPad(const std::string& version);

}  // namespace qsr
