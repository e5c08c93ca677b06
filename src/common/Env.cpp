#include "common/Env.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>

#include "common/Clock.h"
#include "common/Log.h"

#ifndef QSR_VERSION_MAJOR
#define QSR_VERSION_MAJOR 1
#define QSR_VERSION_MINOR 0
#define QSR_VERSION_PATCH 0
#endif
#ifndef QSR_BUILD_DATE
#define QSR_BUILD_DATE ""
#endif

namespace qsr {

QelEnvRecord QelEnv;

namespace {

std::string EnvVar(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string StripTrailingSeparator(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::filesystem::path ExecutableFile() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return p;
}

std::string DefaultWorkDir() {
    std::string base = EnvVar("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = EnvVar("HOME");
        if (home.empty()) home = "/tmp";
        base = home + "/.local/share";
    }
    return StripTrailingSeparator(base) + "/QsRemu";
}

std::string DefaultConfigDir() {
    std::string base = EnvVar("XDG_CONFIG_HOME");
    if (base.empty()) {
        std::string home = EnvVar("HOME");
        if (home.empty()) home = "/tmp";
        base = home + "/.config";
    }
    return StripTrailingSeparator(base);
}

const char* const kMesAbrev[13] = {"", "ene", "feb", "mar", "abr", "may", "jun",
                                   "jul", "ago", "sept", "oct", "nov", "dic"};

// A build date "yyyymmdd" as a day number; 0 when it is not one.
int32_t BuildDateSerial(const std::string& t) {
    if (t.size() != 8) return 0;
    for (char c : t)
        if (c < '0' || c > '9') return 0;
    const int y = std::stoi(t.substr(0, 4));
    const int m = std::stoi(t.substr(4, 2));
    const int d = std::stoi(t.substr(6, 2));
    if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
    return static_cast<int32_t>(DaysFromCivil(y, m, d));
}

}  // namespace

std::string ProductName() {
    const std::string date = QSR_BUILD_DATE;
    return date.empty() ? std::string("QsRemu") : "QsRemu - " + date;
}

std::string GetPcName() {
    char buf[51] = {0};
    if (gethostname(buf, 50) != 0) return std::string();
    buf[50] = '\0';
    return std::string(buf);
}

std::string GetWinUser() {
    char buf[51] = {0};
    if (getlogin_r(buf, 50) == 0 && buf[0]) return std::string(buf);
    if (const passwd* pw = getpwuid(geteuid())) return std::string(pw->pw_name).substr(0, 50);
    return EnvVar("USER").substr(0, 50);
}

void SetWorkDir(const std::string& dir) {
    QelEnv.WorkDir = StripTrailingSeparator(dir);
    SetLogFolder(std::filesystem::path(QelEnv.WorkDir) / "Log");
}

void InitQel() {
    QelEnvRecord& e = QelEnv;
    e.StartTime = Now();
    e.Cr = "\r";
    e.Lf = "\n";
    e.CrLf = "\r\n";
    // Display follows Chile whatever the system locale.
    e.DecSep = ',';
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
    e.AppExeName = exe.stem().string();
    if (e.AppExeName.empty()) e.AppExeName = "qsremu";
    e.WinUser = GetWinUser();
    e.PcName = GetPcName();
    e.TempDir = EnvVar("TMPDIR");
    if (e.TempDir.empty()) e.TempDir = "/tmp";
    e.TempDir = StripTrailingSeparator(e.TempDir);
    e.DownloadsDir = EnvVar("XDG_DOWNLOAD_DIR");
    if (e.DownloadsDir.empty()) e.DownloadsDir = EnvVar("HOME") + "/Downloads";
    if (e.WorkDir.empty()) SetWorkDir(DefaultWorkDir());

    e.AppVersion = std::to_string(QSR_VERSION_MAJOR) + "." + std::to_string(QSR_VERSION_MINOR) +
                   "." + std::to_string(QSR_VERSION_PATCH);
    const std::string product = ProductName();
    const std::string tail = product.size() >= 8 ? product.substr(product.size() - 8) : "";
    e.AppExeDate = BuildDateSerial(tail);
    e.ProductText = product;
    if (e.AppExeDate != 0) {
        e.ProductText = product.substr(0, product.size() - 8);
        while (!e.ProductText.empty() && (e.ProductText.back() == ' ')) e.ProductText.pop_back();
    }

    int y, m, d;
    CivilFromDays(e.AppExeDate, y, m, d);
    WriteLog(e.AppExeName + ".exe - " + e.ProductText + " v." + e.AppVersion + " - " +
             std::to_string(d) + " " + kMesAbrev[m] + " " + std::to_string(y) +
             ", PC: " + e.PcName + ", User: " + e.WinUser + ", pid:" + std::to_string(getpid()));

    e.MesNombre = {"", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                   "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    e.DiaSemana = {"", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    e.SiNo = {"No", "Si", ""};
}

}  // namespace qsr
