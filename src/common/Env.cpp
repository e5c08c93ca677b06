// The library's environment (InitQel and QelEnv), its start-up checks and the
// system-information routines, read from the platform's own sources: the
// host and user names, uname, /sys/class/net and the XDG user folders.
#include "common/Env.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <pwd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "platform/Cp1252.h"

#ifndef QSR_VERSION_MAJOR
// Used when the build gives no version; AppVersion then reads "1.0.0".
#define QSR_VERSION_MAJOR 1
#define QSR_VERSION_MINOR 0
#define QSR_VERSION_PATCH 0
#endif
#ifndef QSR_BUILD_DATE
// With no build date, ProductName is "QsRemu" alone, and SplitProductName finds no digits, leaving
// AppExeDate 0.
#define QSR_BUILD_DATE ""
#endif

namespace qsr {

// The single environment record. InitQel fills it, and SetWorkDir also sets its WorkDir.
QelEnvRecord QelEnv;

// Pairs each of six characters (pipe, LF, CR, tab, single and double quote) with a two-byte UTF-8
// character and that character's code point, as the trailing comments show.
const std::array<SqlCharPair, 6> SqlCharSubst = {{
    {'|', "\xc3\xbf", 255},   // ÿ
    {'\n', "\xc2\xbc", 188},  // ¼
    {'\r', "\xc2\xbd", 189},  // ½
    {'\t', "\xc2\xa3", 163},  // £
    {'\'', "\xc2\xa4", 164},  // ¤
    {'"', "\xc2\xa5", 165},   // ¥
}};

namespace {

namespace fs = std::filesystem;

// The Windows registry path of the user's download folder.
const char* const kDownloadsRegPath =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell "
    "Folders\\{374DE290-123F-4565-9164-39C4925E467B}";

// Key of the regional settings; RegGetStr's fixed table answers only under it.
const char* const kRegionalKey = "Control Panel\\International";

// "Not a network connection", the code the universal-name service gives for
// a local path.
constexpr int32_t kErrNotConnected = 2250;

// An unset variable and an empty one both give "".
std::string EnvVar(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The user's download folder: the environment's XDG_DOWNLOAD_DIR, else the
// XDG user folders' setting; empty when neither sets it.
std::string XdgDownloadDir() {
    // The environment variable takes precedence over user-dirs.dirs.
    std::string dir = EnvVar("XDG_DOWNLOAD_DIR");
    if (!dir.empty()) return StripTrailingSeparator(dir);
    const std::string v = StripTrailingSeparator(XdgUserDirSetting("XDG_DOWNLOAD_DIR"));
    // A download folder equal to the home folder means "not set".
    if (v.empty() || v == HomeDir()) return std::string();
    return v;
}

// --- network adapters -----------------------------------------------------

struct NetAdapter {
    std::string name;
    std::string description;  // sysfs path, driver and name: tells virtual ones apart
    // Length as the addr_len file states it; 0 when unreadable.
    int addrLen = 0;
    // Bytes parsed from the address file; empty when any group is unreadable.
    std::vector<unsigned char> addr;
    int type = 0;             // ARPHRD_*: 1 Ethernet (also Wi-Fi), 772 loopback
    // True when any component of the canonical device path starts with "pci".
    bool onPci = false;
    bool up = false;
};

constexpr int kArphrdEther = 1;
constexpr int kArphrdLoopback = 772;

// Reads only the first line, dropping trailing CR and spaces; a missing file gives "".
std::string ReadLine(const fs::path& file) {
    std::ifstream in(file);
    std::string s;
    std::getline(in, s);
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// Returns deflt for a missing or empty file or for text stoi cannot read.
int ReadInt(const fs::path& file, int deflt) {
    const std::string s = ReadLine(file);
    if (s.empty()) return deflt;
    try {
        return std::stoi(s);
    } catch (...) {
        return deflt;
    }
}

// Splits on ':' and reads each group in base 16. An empty group or one longer than two characters
// empties the whole result, so "aa::bb" gives {}.
std::vector<unsigned char> ParseMac(const std::string& text) {
    std::vector<unsigned char> out;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ':')) {
        if (part.empty() || part.size() > 2) return {};
        try {
            out.push_back(static_cast<unsigned char>(std::stoi(part, nullptr, 16)));
        } catch (...) {
            return {};
        }
    }
    return out;
}

// The adapters in the kernel's order (interface index); errors skip an entry.
std::vector<NetAdapter> ListAdapters(const fs::path& netDir) {
    // Each adapter is paired with its ifindex so the list can be sorted in kernel order.
    std::vector<std::pair<int, NetAdapter>> found;
    std::error_code ec;
    // An iteration error ends the scan; adapters already read are kept.
    for (fs::directory_iterator it(netDir, ec), end; !ec && it != end; it.increment(ec)) {
        NetAdapter a;
        const fs::path dir = it->path();
        a.name = dir.filename().string();
        // Resolution errors are cleared so later sysfs reads still run.
        const fs::path real = fs::weakly_canonical(dir, ec);
        ec.clear();
        std::string driver;
        std::error_code ec2;
        const fs::path drv = fs::canonical(dir / "device" / "driver", ec2);
        if (!ec2) driver = drv.filename().string();
        // Real path, driver and name joined by spaces. MacFromAdapters searches this text for
        // words that mark virtual adapters.
        a.description = real.string() + " " + driver + " " + a.name;
        a.addrLen = ReadInt(dir / "addr_len", 0);
        a.addr = ParseMac(ReadLine(dir / "address"));
        a.type = ReadInt(dir / "type", 0);
        a.up = ReadLine(dir / "operstate") == "up";
        std::error_code ec3;
        const fs::path dev = fs::canonical(dir / "device", ec3);
        if (!ec3) {
            for (const auto& part : dev)
                if (part.string().rfind("pci", 0) == 0) a.onPci = true;
        }
        // A missing ifindex sorts last (INT_MAX); equal indexes are ordered by name.
        found.emplace_back(ReadInt(dir / "ifindex", INT_MAX), std::move(a));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second.name < y.second.name;
    });
    std::vector<NetAdapter> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

// Upper-case hex pairs joined by '-': {0x00, 0x1A, 0x2B} gives "00-1A-2B".
std::string MacText(const std::vector<unsigned char>& addr) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < addr.size(); ++i) {
        if (i) out += '-';
        out += d[addr[i] >> 4];
        out += d[addr[i] & 15];
    }
    return out;
}

// Both the declared length and the parsed bytes must be six.
bool HasSixByteAddress(const NetAdapter& a) { return a.addrLen == 6 && a.addr.size() == 6; }

}  // namespace

// Keeps a lone "/" so the root does not become "".
std::string StripTrailingSeparator(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// An empty path when /proc/self/exe cannot be read; InitQel then falls back to a fixed name.
fs::path ExecutableFile() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return p;
}

// Tries HOME, then the effective user's passwd entry, then "/tmp".
std::string HomeDir() {
    std::string home = EnvVar("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(geteuid())) home = pw->pw_dir;
    }
    return home.empty() ? std::string("/tmp") : StripTrailingSeparator(home);
}

// Example: with XDG_DATA_HOME unset and HOME=/home/u, gives "/home/u/.local/share/QsRemu".
std::string DefaultWorkDir() {
    std::string base = EnvVar("XDG_DATA_HOME");
    if (base.empty()) base = HomeDir() + "/.local/share";
    return StripTrailingSeparator(base) + "/QsRemu";
}

std::string DefaultConfigDir() {
    std::string base = EnvVar("XDG_CONFIG_HOME");
    if (base.empty()) base = HomeDir() + "/.config";
    return StripTrailingSeparator(base);
}

// Returns the value of the first line of user-dirs.dirs starting with "key=", with surrounding
// quotes dropped and a leading $HOME expanded. Example: XDG_DOWNLOAD_DIR="$HOME/Descargas" gives
// the home folder plus "/Descargas". Gives "" when the file cannot be read or has no such line.
std::string XdgUserDirSetting(const std::string& key) {
    std::string text;
    if (ReadTextFileUtf8(DefaultConfigDir() + "/user-dirs.dirs", text) != 0) return std::string();
    const std::string prefix = key + "=";
    for (const std::string& raw : SplitLines(text)) {
        const std::string line = TrimBlanks(raw);
        if (line.rfind(prefix, 0) != 0) continue;
        std::string v = line.substr(prefix.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) v = HomeDir() + v.substr(5);
        return v;
    }
    return std::string();
}

std::string ProductName() {
    const std::string date = QSR_BUILD_DATE;
    return date.empty() ? std::string("QsRemu") : "QsRemu - " + date;
}

std::string GetPcName() {
    // At most 50 characters plus a terminator. buf[50] is set because a truncated host name need
    // not be terminated.
    char buf[51] = {0};
    if (gethostname(buf, 50) != 0) return std::string();
    buf[50] = '\0';
    return std::string(buf);
}

// Tries the login name, then the effective user's passwd name, then USER; each is cut to 50
// characters.
std::string GetWinUser() {
    char buf[51] = {0};
    if (getlogin_r(buf, 50) == 0 && buf[0]) return std::string(buf);
    if (const passwd* pw = getpwuid(geteuid())) return std::string(pw->pw_name).substr(0, 50);
    return EnvVar("USER").substr(0, 50);
}

// Moves the log folder with the work folder, so set the work folder here rather than by assigning
// WorkDir.
void SetWorkDir(const std::string& dir) {
    QelEnv.WorkDir = StripTrailingSeparator(dir);
    SetLogFolder(std::filesystem::path(QelEnv.WorkDir) / "Log");
}

// Trailing eight digits are read as yyyymmdd, else six as yymmdd, and cut from the text. Without
// them exeDate stays 0 and text is the product as given, untrimmed.
void SplitProductName(const std::string& product, int32_t& exeDate, std::string& text) {
    const std::string p = TrimBlanks(product);
    exeDate = 0;
    text = product;
    if (p.size() >= 8 && AllDigits(p.substr(p.size() - 8))) {
        const std::string t = p.substr(p.size() - 8);
        exeDate = static_cast<int32_t>(
            DateSerialVb(std::stoi(t.substr(0, 4)), std::stoi(t.substr(4, 2)), std::stoi(t.substr(6, 2))));
        text = TrimBlanks(p.substr(0, p.size() - 8));
    } else if (p.size() >= 6 && AllDigits(p.substr(p.size() - 6))) {
        const std::string t = p.substr(p.size() - 6);
        const int yy = std::stoi(t.substr(0, 2));
        // Two-digit years 90..99 go to the 1900s and 00..89 to the 2000s.
        exeDate = static_cast<int32_t>(DateSerialVb(yy >= 90 ? 1900 + yy : 2000 + yy, std::stoi(t.substr(2, 2)),
                                                    std::stoi(t.substr(4, 2))));
        text = TrimBlanks(p.substr(0, p.size() - 6));
    }
}

// The log's start line: executable name, product text, version, build date as "d mmm yyyy", PC,
// user and process id.
std::string StartLine(const QelEnvRecord& e, long pid) {
    return e.AppExeName + " - " + e.ProductText + " v." + e.AppVersion + " - " +
           FormatDate(e.AppExeDate, "d mmm yyyy") + ", PC: " + e.PcName + ", User: " + e.WinUser +
           ", pid:" + std::to_string(pid);
}

void InitQel() {
    QelEnvRecord& e = QelEnv;
    // Steps up to the download folder fail their caller; later ones are
    // skipped one by one and leave their fields as they were.
    e.StartTime = Now();
    ShowFileExt();
    e.Cr = "\r";
    e.Lf = "\n";
    e.CrLf = "\r\n";
    // Display follows Chile whatever the system locale.
    const std::string oneDotOne = Format(1.1, "0.0");
    // The second character of 1.1 formatted as "0.0" is the decimal separator in use; ',' if the
    // result is shorter.
    e.DecSep = oneDotOne.size() >= 2 ? oneDotOne[1] : ',';
    // Window metrics of a 96 dpi screen: 15 twips a pixel.
    e.CaptionHeight = 23 * 15;
    e.FrameWidth = 4 * 15;
    e.FrameHeight = 4 * 15;
    e.VScrollWidth = (17 + 2) * 15;
    e.HScrollHeight = (17 + 2) * 15;
    e.WinDir = DefaultConfigDir();
    const auto exe = ExecutableFile();
    e.AppPath = StripTrailingSeparator(exe.parent_path().string());
    e.AppDir = e.AppPath;
    std::string unc;
    // UncPath here always reports a local path, so AppDir stays equal to AppPath.
    if (UncPath(e.AppPath, unc) == 0) e.AppDir = unc;
    e.AppExeName = exe.stem().string();
    // Fallback name when the executable path cannot be read.
    if (e.AppExeName.empty()) e.AppExeName = "qsremu";
    e.WinUser = GetWinUser();
    e.PcName = GetPcName();
    e.TempDir = EnvVar("TMPDIR");
    if (e.TempDir.empty()) e.TempDir = EnvVar("TEMP");
    if (e.TempDir.empty()) e.TempDir = EnvVar("TMP");
    if (e.TempDir.empty()) e.TempDir = "/tmp";
    e.TempDir = StripTrailingSeparator(e.TempDir);
    // For this path ShellRegRead gives the XDG download folder; if there is none, the home
    // folder's Downloads is used.
    e.DownloadsDir = ShellRegRead(kDownloadsRegPath);
    if (e.DownloadsDir.empty()) e.DownloadsDir = HomeDir() + "/Downloads";
    // A work folder set before InitQel, through SetWorkDir, is kept.
    if (e.WorkDir.empty()) SetWorkDir(DefaultWorkDir());

    // Each of these steps is wrapped, so a throw leaves its field as it was and the rest still
    // runs.
    try {
        e.AppVersion = std::to_string(QSR_VERSION_MAJOR) + "." + std::to_string(QSR_VERSION_MINOR) +
                       "." + std::to_string(QSR_VERSION_PATCH);
    } catch (...) {
    }
    try {
        SplitProductName(ProductName(), e.AppExeDate, e.ProductText);
    } catch (...) {
    }
    try {
        WriteLog(StartLine(e, static_cast<long>(getpid())));
    } catch (...) {
    }
    // Index 0 is empty, so month 1 is "Enero" and weekday 1 is "Lunes".
    e.MesNombre = {"", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                   "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    e.DiaSemana = {"", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    e.SiNo = {"No", "Si", ""};
}

bool ChkRegional(bool showMsg) {
    // The defaults follow the month names: English names mean English separators.
    const bool english = FormatDate(DaysFromCivil(2000, 1, 1), "mmm") == "jan";
    const std::string decDefault = english ? "." : ",";
    const std::string thouDefault = english ? "," : ".";
    // RegGetStr answers these four names from its fixed table, so the values compared are ",",
    // ",", "." and ".".
    return ChkRegional(showMsg, RegGetStr(HKEY_CURRENT_USER, kRegionalKey, "sDecimal", decDefault),
                       RegGetStr(HKEY_CURRENT_USER, kRegionalKey, "sMonDecimalSep", decDefault),
                       RegGetStr(HKEY_CURRENT_USER, kRegionalKey, "sThousand", thouDefault),
                       RegGetStr(HKEY_CURRENT_USER, kRegionalKey, "sMonThousandSep", thouDefault));
}

// An empty value skips each check it takes part in. Checks run in order and stop at the first that
// fails.
bool ChkRegional(bool showMsg, const std::string& sDecimal, const std::string& sMonDecimalSep,
                 const std::string& sThousand, const std::string& sMonThousandSep) {
    const std::string& lf = QelEnv.Lf;
    const std::string msg =
        "¡ATENCIÓN!" + lf +
        "Los signos de decimales o separadores de miles no son consistentes en Números y Monedas." +
        lf + "Revise en Configuración Regional en el Panel de Control.";
    // The number after " Num=" tells which of the three checks failed.
    double num = 0;
    if (!sDecimal.empty() && !sMonDecimalSep.empty() && sDecimal != sMonDecimalSep) {
        // The number logged says which check failed: 12345.64 for differing decimal signs,
        // 23456.74 for differing thousands signs, 34567.84 for a decimal sign equal to the
        // thousands sign.
        num = 12345.64;
    } else if (!sThousand.empty() && !sMonThousandSep.empty() && sThousand != sMonThousandSep) {
        num = 23456.74;
    } else if (!sDecimal.empty() && !sThousand.empty() && sDecimal == sThousand) {
        num = 34567.84;
    } else {
        return true;
    }
    // The failure is always logged; the box appears only with showMsg.
    WriteLog(msg + " Num=" + Format(num, "#,##0.00") + " Mon=" + Format(12345.64, "$#,##0.00"));
    if (showMsg) MsgLog(msg, vbCritical);
    return false;
}

namespace {
std::mt19937& RandomEngine() {
    // Built on first use with the default seed; InitRandom seeds it.
    static std::mt19937 engine;
    return engine;
}
bool gRandomSeeded = false;
}  // namespace

void InitRandom() {
    // Seeds only once per run; later calls keep the sequence going.
    if (gRandomSeeded) return;
    const double x = Now() * 10000.0;
    // The fraction of Now()*10000, scaled to 0..999999. Since Now counts whole seconds, the seed
    // depends on the second of the day.
    const double seed = (x - std::floor(x)) * 1000000.0;
    RandomEngine().seed(static_cast<std::mt19937::result_type>(seed));
    gRandomSeeded = true;
}

double Rnd() {
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    // Uniform in [0, 1), drawn from the shared engine.
    return dist(RandomEngine());
}

std::string WinVerText() {
    utsname u{};
    // A fixed text when uname fails.
    if (uname(&u) != 0) return "Linux (Unknown)";
    return std::string(u.sysname) + " Version " + u.release + " " + u.machine + " (Build " +
           u.version + ")";
}

// Tries the three ways in order and keeps the first non-empty result; "" if all fail.
std::string GetMacAddr(const std::filesystem::path& netDir) {
    std::string mac = MacFromAdapters(netDir);
    if (mac.empty()) mac = MacFromWmi(netDir);
    if (mac.empty()) mac = MacFirstAdapter(netDir);
    return mac;
}

// Returns the first adapter in index order that has a six-byte address, is not loopback and has
// none of the skipped words in its lower-cased description. The choice is logged; any exception
// gives "".
std::string MacFromAdapters(const std::filesystem::path& netDir) {
    static const char* const kSkipped[] = {"virtual", "bluetooth", "vpn", "tap"};
    try {
        for (const auto& a : ListAdapters(netDir)) {
            if (!HasSixByteAddress(a) || a.type == kArphrdLoopback) continue;
            const std::string d = LCase(a.description);
            bool skip = false;
            for (const char* w : kSkipped)
                if (d.find(w) != std::string::npos) skip = true;
            if (skip) continue;
            const std::string mac = MacText(a.addr);
            DbgLog("1589: PC: " + GetPcName() + ", MAC: " + mac + ", " + a.description);
            return mac;
        }
    } catch (...) {
    }
    return std::string();
}

std::string MacFromWmi(const std::filesystem::path& netDir) {
    std::string chosen;
    for (const auto& a : ListAdapters(netDir)) {
        if (!a.onPci || a.type != kArphrdEther || a.addr.empty()) continue;
        // Only PCI adapters of Ethernet type count. An adapter that is up replaces the choice and
        // one that is down only fills an empty one, so the result is the last adapter up, else the
        // first found.
        if (a.up || chosen.empty()) chosen = MacText(a.addr);
    }
    return chosen;
}

std::string MacFirstAdapter(const std::filesystem::path& netDir) {
    try {
        std::vector<NetAdapter> list;
        for (auto& a : ListAdapters(netDir))
            if (a.type != kArphrdLoopback) list.push_back(std::move(a));
        // Answers only when exactly one non-loopback adapter exists and it has a six-byte address.
        if (list.size() != 1 || !HasSixByteAddress(list[0])) return std::string();
        return MacText(list[0].addr);
    } catch (...) {
        return std::string();
    }
}

std::string RegGetStr(int32_t root, const std::string& keyPath, const std::string& valueName,
                      const std::string& deflt) {
    (void)deflt;  // only for a value that exists but cannot be read: never here
    struct Entry {
        int32_t root;
        const char* key;
        const char* value;
        const char* data;
    };
    // The program's fixed regional settings: Chilean separators.
    static const Entry kFixed[] = {
        {HKEY_CURRENT_USER, kRegionalKey, "sDecimal", ","},
        {HKEY_CURRENT_USER, kRegionalKey, "sMonDecimalSep", ","},
        {HKEY_CURRENT_USER, kRegionalKey, "sThousand", "."},
        {HKEY_CURRENT_USER, kRegionalKey, "sMonThousandSep", "."},
    };
    // Key and value names are compared without case; anything not in the table gives "", never
    // deflt.
    for (const auto& f : kFixed)
        if (f.root == root && LCase(f.key) == LCase(keyPath) && LCase(f.value) == LCase(valueName))
            return f.data;
    return std::string();
}

std::string ShellRegRead(const std::string& fullPath) {
    try {
        // Only the downloads path is known; any other path, or a throw, gives "".
        if (LCase(fullPath) == LCase(kDownloadsRegPath)) return XdgDownloadDir();
    } catch (...) {
    }
    return std::string();
}

std::string RegRootName(int32_t root) {
    switch (root) {
        case HKEY_CLASSES_ROOT: return "HKCR";
        case HKEY_CURRENT_USER: return "HKCU";
        case HKEY_LOCAL_MACHINE: return "HKLM";
        default: return "????";
    }
}

// Always reports "not a network connection" (2250) with uncPath empty, so callers keep the local
// path.
int32_t UncPath(const std::string& path, std::string& uncPath) {
    (void)path;
    uncPath.clear();
    return kErrNotConnected;
}

// Does nothing here; InitQel still calls it first.
void ShowFileExt() {}

// Pads each of three dot-separated parts to three digits: "1.2" gives "001.002.000" and "1.2.3"
// gives "001.002.003". Text with no dot gives "", and a part longer than three keeps its last
// three characters, so "1234" gives "234".
std::string VerPad(const std::string& version) {
    const auto p1 = version.find('.');
    if (p1 == std::string::npos) return std::string();
    const auto p2 = version.find('.', p1 + 1);
    const std::string a = version.substr(0, p1);
    const std::string b =
        p2 == std::string::npos ? version.substr(p1 + 1) : version.substr(p1 + 1, p2 - p1 - 1);
    const std::string c = p2 == std::string::npos ? std::string() : version.substr(p2 + 1);
    auto pad = [](const std::string& part) {
        const std::string s = "000" + part;
        return s.substr(s.size() - 3);
    };
    return pad(a) + "." + pad(b) + "." + pad(c);
}

}  // namespace qsr
