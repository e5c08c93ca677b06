#include "common/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/QsrError.h"

namespace qsr {

int16_t NivelDebug = 0;

namespace {
std::function<LogContext()> gContextProvider;
std::filesystem::path gLogFolder;

// Lines kept by the LogBuffers alive, all for one file.
int gBuffers = 0;
std::string gPending;
std::filesystem::path gPendingFile;
// Kept lines past this size are written at once: the run's memory stays
// small whatever its length.
constexpr size_t kMaxPending = 64 * 1024;

void Append(const std::filesystem::path& file, const std::string& text) {
    // A line written before the folder exists (first start) is not lost.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The log names employees: a new file is the owner's only.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, p, left);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        p += put;
        left -= static_cast<size_t>(put);
    }
    ::close(fd);
}

void SplitSerial(double serial, int& y, int& mo, int& d, int& h, int& mi, int& s) {
    const double day = std::floor(serial);
    CivilFromDays(static_cast<long>(day), y, mo, d);
    long secs = std::lround((serial - day) * 86400.0);
    if (secs >= 86400) secs = 86399;
    h = static_cast<int>(secs / 3600);
    mi = static_cast<int>((secs / 60) % 60);
    s = static_cast<int>(secs % 60);
}
}  // namespace

void SetLogContextProvider(std::function<LogContext()> provider) {
    gContextProvider = std::move(provider);
}

void SetLogFolder(const std::filesystem::path& folder) { gLogFolder = folder; }

std::filesystem::path LogFolder() {
    if (!gLogFolder.empty()) return gLogFolder;
    return std::filesystem::path(QelEnv.WorkDir) / "Log";
}

namespace {

// v in decimal, zeros in front up to width digits (what "%0*d" gives for
// the dates' fields, without the formatter: a run writes a line per employee).
void Digitos(std::string& out, int v, int width) {
    char buf[12];
    int n = 0;
    const bool negativo = v < 0;
    unsigned u = negativo ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negativo) out += '-';
    for (int k = n + (negativo ? 1 : 0); k < width; ++k) out += '0';
    while (n > 0) out += buf[--n];
}

std::filesystem::path ArchivoDelMes(int y, int mo) {
    // Every line of a month goes to one file: its path is made again only
    // when the month or the folder changes.
    thread_local struct {
        int y = 0, mo = 0;
        std::filesystem::path carpeta, archivo;
        std::string workDir;
    } ultimo;
    if (ultimo.archivo.empty() || ultimo.y != y || ultimo.mo != mo || ultimo.carpeta.native() != gLogFolder.native() ||
        (gLogFolder.empty() && ultimo.workDir != QelEnv.WorkDir)) {
        std::string name = "QsR";
        Digitos(name, y, 4);
        Digitos(name, mo, 2);
        name += ".log";
        ultimo.y = y;
        ultimo.mo = mo;
        ultimo.carpeta = gLogFolder;
        ultimo.workDir = QelEnv.WorkDir;
        ultimo.archivo = LogFolder() / name;
    }
    return ultimo.archivo;
}

}  // namespace

std::filesystem::path LogFilePath(double serialNow) {
    int y, mo, d, h, mi, s;
    SplitSerial(serialNow, y, mo, d, h, mi, s);
    return ArchivoDelMes(y, mo);
}

void WriteLog(const std::string& text) {
    // The caller may be inside its own error handling: its error stays as it was.
    const ErrObject saved = Err();
    try {
        const double now = Now();
        int y, mo, d, h, mi, s;
        SplitSerial(now, y, mo, d, h, mi, s);
        std::filesystem::path file = ArchivoDelMes(y, mo);
        LogContext ctx;
        if (gContextProvider) ctx = gContextProvider();
        std::string line;
        line.reserve(text.size() + 64);
        // yyyy-mm-dd hh:mm:ss
        Digitos(line, y, 4);
        const int campos[] = {mo, d, h, mi, s};
        const char antes[] = {'-', '-', ' ', ':', ':'};
        for (size_t k = 0; k < std::size(campos); ++k) {
            line += antes[k];
            Digitos(line, campos[k], 2);
        }
        line += '\t';
        // Asked of the system once: a run writes thousands of lines.
        static const std::string pc = GetPcName();
        line += pc;
        line += '\t';
        line += ctx.user;
        line += '\t';
        line += std::to_string(ctx.idEmpresa);
        line += '\t';
        line += text;
        line += "\r\n";
        if (gBuffers == 0) {
            // Opened and closed per line: the line is on disk when the call returns.
            Append(file, line);
        } else {
            // A new month's file starts with the lines of the old one written.
            if (!gPending.empty() && file != gPendingFile) FlushLog();
            gPendingFile = std::move(file);
            gPending += line;
            if (gPending.size() >= kMaxPending) FlushLog();
        }
    } catch (...) {
        // The log never fails its caller.
    }
    Err() = saved;
}

void DbgLog(const std::string& text) {
    if (NivelDebug != 0) WriteLog(text);
}

void FlushLog() {
    if (gPending.empty()) return;
    const ErrObject saved = Err();
    try {
        Append(gPendingFile, gPending);
    } catch (...) {
        // The log never fails its caller.
    }
    gPending.clear();
    Err() = saved;
}

LogBuffer::LogBuffer() {
    // Lines kept when the program ends without the run's end (exit called
    // from inside it) are written all the same.
    static const bool alSalir = std::atexit(FlushLog) == 0;
    (void)alSalir;
    ++gBuffers;
}

LogBuffer::~LogBuffer() {
    if (--gBuffers == 0) FlushLog();
}

}  // namespace qsr
