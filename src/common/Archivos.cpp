// File, folder and process routines.  Every system error is turned into the
// run-time error number the callers test; nothing escapes as an exception.
#include "common/Archivos.h"
#include "common/ArchivoEnteroInterno.h"
#include "common/CarpetasSalida.h"

#include <fcntl.h>
#include <glob.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <thread>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/PuntoCritico.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "platform/Cp1252.h"

// Handed to posix_spawnp so that a started program inherits this process's environment.
extern char** environ;

namespace qsr {

namespace {

const std::string kLb = "\n";  // line break inside message boxes

// Shows an error box for the given error without leaving it as the caller's
// current error.
void ShowErr(int32_t number, const std::string& description, const std::string& text) {
    // The caller's current error is saved so that the box can show another error and then put the
    // caller's error back untouched.
    const ErrObject saved = Err();
    SetErr(number, description);
    MsgErr(text, vbExclamation);
    Err() = saved;
}

// stat follows links, so a link to a folder counts as a folder, while PathExists uses lstat and
// counts even a dangling link as existing.
bool IsDir(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

// Writes all bytes; false with errno set on failure.
bool WriteAll(int fd, const char* data, std::size_t size) {
    // write may store fewer bytes than asked, so the loop goes on from where it stopped. A signal
    // interruption (EINTR) is retried rather than taken as a failure.
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Copies source over target through a temporary file in the target's
// folder: 0 or the error number, errnoOut the system's code.
int32_t CopyBytes(const std::string& source, const std::string& target, int& errnoOut) {
    // Both outputs are set together: errnoOut keeps the system's code for the message text, and
    // the return holds the run-time error number.
    auto fail = [&](int e, const std::string& path) {
        errnoOut = e;
        return FileErrNumber(e, path);
    };
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(errno, source);
    struct stat st{};
    // When fstat itself fails, st stays zeroed and S_ISDIR is false, so the errno of fstat is
    // reported. A folder given as the source is reported as EISDIR.
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(in);
        return fail(e, source);
    }
    // A read-only target is refused, as the platform's copy refuses it; the
    // rename below would otherwise replace it.
    if (PathExists(target) && ::access(target.c_str(), W_OK) != 0) {
        const int e = errno;
        ::close(in);
        return fail(e, target);
    }
    // The temporary file sits beside the target so that the rename below stays within one file
    // system. The pid in its name keeps two running copies apart.
    const std::string tmp = target + ".~" + std::to_string(::getpid()) + ".tmp";
    // The copy takes the source's permission bits.
    const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return fail(e, target);
    }
    char buf[65536];
    int e = 0;
    for (;;) {
        const ssize_t got = ::read(in, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            e = errno;
            break;
        }
        if (got == 0) break;
        if (!WriteAll(out, buf, static_cast<std::size_t>(got))) {
            e = errno;
            break;
        }
    }
    ::close(in);
    // The bytes are synced before the rename, so the target's name never points at a file whose
    // data have not reached the disk.
    if (e == 0 && ::fsync(out) != 0) e = errno;
    if (::close(out) != 0 && e == 0) e = errno;
    if (e == 0 && ::rename(tmp.c_str(), target.c_str()) != 0) e = errno;
    // On any failure only the temporary file is removed, and the target keeps its previous
    // content.
    if (e != 0) {
        ::unlink(tmp.c_str());
        return fail(e, target);
    }
    return 0;
}

// Starts a program from its arguments: 0 and its pid, or the errno.
int Spawn(const std::vector<std::string>& args, pid_t& pid) {
    // An empty argument list or program name is answered as "no such file" without starting
    // anything.
    if (args.empty() || args[0].empty()) return ENOENT;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // exec-style calls take char*, so the strings are passed through a cast.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with a clean signal state whatever this process blocks.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // posix_spawnp searches PATH when the program name has no slash. It returns an error number
    // instead of setting errno.
    const int rc = ::posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc;
}

// Waits for a child up to timeoutMs (negative: no limit).  True with its
// wait status when it ended; otherwise a background thread collects it
// whenever it ends, so that no finished child lingers.
bool WaitChild(pid_t pid, int32_t timeoutMs, int& status) {
    // A negative timeout waits until the child ends.
    if (timeoutMs < 0) {
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) return false;
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // WNOHANG makes each check return at once, and the loop polls every 10 ms until the
        // deadline. A timeout of 0 checks once and then hands the child to the background thread.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The detached thread blocks until the child ends and collects it, so a slow child does not
    // stay as a zombie.
    std::thread([pid] {
        int s;
        while (::waitpid(pid, &s, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return false;
}

// Arguments that are empty or hold a blank, tab or quote are quoted, with inner quotes doubled:
// a"b becomes "a""b".
std::string QuoteForLog(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) {
        if (!out.empty()) out += ' ';
        if (a.empty() || a.find_first_of(" \t\"") != std::string::npos)
            out += "\"" + StrReplace(a, "\"", "\"\"", vbBinaryCompare) + "\"";
        else
            out += a;
    }
    return out;
}

// An empty PATH entry stands for the current folder. Only an executable that is not a folder is
// returned, as the full path of the first match.
std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::string();
    int32_t pos = 1;
    const std::string p = path;
    while (pos <= static_cast<int32_t>(p.size())) {
        // GetToken advances pos past each ":"-separated entry, and the loop ends once pos passes
        // the text's end.
        std::string dir = GetToken(p, pos, ":");
        if (dir.empty()) dir = ".";
        const std::string full = dir + "/" + program;
        if (::access(full.c_str(), X_OK) == 0 && !IsDir(full)) return full;
    }
    return std::string();
}

// Open text files by number.
std::map<int32_t, std::FILE*>& Files() {
    // The map keeps the open streams by the numbers OpenTextFile hands out. A number is valid only
    // until CloseTextFile removes it.
    static std::map<int32_t, std::FILE*> files;
    return files;
}

std::FILE* FileOf(int32_t number) {
    const auto it = Files().find(number);
    return it == Files().end() ? nullptr : it->second;
}

// A value of a .desktop file: backslash, line breaks and tabs escaped.
std::string DesktopString(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

// One argument of a .desktop Exec line: quoted when it holds a reserved
// character, "%" doubled (field codes), then escaped as a string value.
std::string DesktopExecArg(const std::string& arg) {
    std::string a;
    if (arg.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos) {
        a = "\"";
        for (char c : arg) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') a += '\\';
            a += c;
        }
        a += "\"";
    } else {
        a = arg;
    }
    return DesktopString(StrReplace(a, "%", "%%", vbBinaryCompare));
}

}  // namespace

// ENOENT is split by whether the folder exists. For /x/y/z.txt, a missing /x/y gives
// kErrPathNotFound, and an existing one gives kErrFileNotFound. A path without a folder counts as
// file not found.
int32_t FileErrNumber(int e, const std::string& path) {
    switch (e) {
        case 0: return 0;
        case ENOENT: {
            if (path.empty()) return kErrFileNotFound;
            const std::string folder = PathFolder(path);
            return (folder.empty() || IsDir(folder)) ? kErrFileNotFound : kErrPathNotFound;
        }
        case ENOTDIR: return kErrPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EBUSY:
        case ETXTBSY: return kErrPermission;
        case EEXIST: return kErrFileExists;
        case ENOSPC:
        case EDQUOT: return 61;   // disk full
        case EMFILE:
        case ENFILE: return 67;   // too many files
        case EIO: return 57;      // device I/O error
        default: return kErrPathAccess;
    }
}

std::string FileErrText(int32_t number, int e) {
    return ErrTextEs(static_cast<int16_t>(number), SysErrText(e));
}

// A quote can open anywhere in an argument, and a doubled quote inside quotes yields one quote.
// For example, run "a b" x gives run, a b and x. A lone "" yields one empty argument.
std::vector<std::string> SplitCmdLine(std::string_view cmd) {
    std::vector<std::string> args;
    std::string cur;
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < cmd.size(); ++i) {
        const char c = cmd[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < cmd.size() && cmd[i + 1] == '"') {
                    cur += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inArg) args.push_back(cur);
            cur.clear();
            inArg = false;
        } else {
            inArg = true;
            if (c == '"') quoted = true;
            else cur += c;
        }
    }
    if (inArg) args.push_back(cur);
    return args;
}

// windowStyle is not used. The result is 0 once the program has started, whatever its exit status
// or whether it ended before timeoutMs. Only a failed start returns its error number.
int32_t ExecCmd(const std::vector<std::string>& args, int16_t /*windowStyle*/, int32_t timeoutMs,
                int32_t logChars) {
    pid_t pid = 0;
    const int rc = Spawn(args, pid);
    if (rc != 0) {
        std::string shown = QuoteForLog(args);
        if (logChars > 0) shown = LeftLen(shown, logChars);
        WriteLog("ExecCmd: [" + shown + "] error " + std::to_string(rc) + ", " + SysErrText(rc));
        return rc;
    }
    int status = 0;
    WaitChild(pid, timeoutMs, status);
    return 0;
}

// The text is split as SplitCmdLine does. A line with no arguments is logged and answered with
// ENOENT.
int32_t ExecCmd(const std::string& commandLine, int16_t windowStyle, int32_t timeoutMs,
                int32_t logChars) {
    const std::vector<std::string> args = SplitCmdLine(commandLine);
    if (args.empty()) {
        std::string shown = logChars > 0 ? LeftLen(commandLine, logChars) : commandLine;
        WriteLog("ExecCmd: [" + shown + "] error " + std::to_string(ENOENT) + ", " + SysErrText(ENOENT));
        return ENOENT;
    }
    return ExecCmd(args, windowStyle, timeoutMs, logChars);
}

// Success returns -1 and a refused overwrite returns -2. Any other value is the error number,
// which is always logged and shown only when showMsg is set.
int32_t CopyFile(const std::string& source, const std::string& target, bool overwrite, bool showMsg) {
    if (!overwrite && FileExist(target)) return -2;
    int e = 0;
    const int32_t n = CopyBytes(source, target, e);
    if (n == 0) return -1;
    const std::string d = FileErrText(n, e);
    WriteLog("CopyFile: Error " + std::to_string(n) + ", " + d + ". " + source + " => " + target);
    if (showMsg)
        MsgLog("CopyFile: Error " + std::to_string(n) + ", " + d + kLb + "desde :" + source + kLb +
                   "hacia: " + target,
               vbExclamation);
    return n;
}

// A missing file is answered with 0 unless reportMissing is set. Otherwise the error is logged and
// shown as the flags ask.
int32_t KillFile(const std::string& path, bool showMsg, bool writeLog, bool reportMissing) {
    if (::unlink(path.c_str()) == 0) return 0;
    const int e = errno;
    const int32_t n = e == ENOENT ? kErrFileNotFound : FileErrNumber(e, path);
    if (n == kErrFileNotFound && !reportMissing) return 0;
    const std::string d = FileErrText(n, e);
    if (writeLog) WriteLog("Error " + std::to_string(n) + ", " + d + " al borrar '" + path + "'.");
    if (showMsg) ShowErr(n, d, n == kErrPermission ? "El archivo podría estar abierto." + kLb + path : path);
    return n;
}

// A name with * or ? is expanded with glob, and folders among the matches are skipped. The first
// failed unlink's number is kept while the rest are still tried. When nothing matches, or only
// folders match, the result is kErrFileNotFound.
int32_t KillSilent(const std::string& path) {
    if (path.find_first_of("*?") == std::string::npos) {
        if (::unlink(path.c_str()) == 0) return 0;
        return errno == ENOENT ? kErrFileNotFound : FileErrNumber(errno, path);
    }
    glob_t g{};
    const int rc = ::glob(path.c_str(), GLOB_NOSORT, nullptr, &g);
    if (rc != 0) {
        ::globfree(&g);
        return rc == GLOB_NOMATCH ? kErrFileNotFound : kErrPathAccess;
    }
    int32_t result = 0;
    bool any = false;
    for (std::size_t i = 0; i < g.gl_pathc; ++i) {
        const std::string f = g.gl_pathv[i];
        if (IsDir(f)) continue;  // a pattern deletes files only
        any = true;
        if (::unlink(f.c_str()) != 0 && result == 0) result = FileErrNumber(errno, f);
    }
    ::globfree(&g);
    return any ? result : kErrFileNotFound;
}

// A folder is not a file here, since FileSize answers -1 for it.
bool FileExist(const std::string& path) { return !path.empty() && FileSize(path) >= 0; }

int64_t FileSize(const std::string& path) {
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// The result is the day count plus the fraction of the day in local time: 18:00:00 adds 0.75. -1
// means the date could not be read.
double FileDate(const std::string& path) {
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    std::tm tm{};
    const std::time_t t = st.st_mtime;
    if (!::localtime_r(&t, &tm)) return -1;
    return static_cast<double>(DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)) +
           (tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec) / 86400.0;
}

// EEXIST is 0 only when ignoreExisting is set and the path is a folder. A file of that name gives
// kErrPathAccess.
int32_t MakeDir(const std::string& path, bool ignoreExisting) {
    if (::mkdir(path.c_str(), 0777) == 0) return 0;
    const int e = errno;
    if (e == EEXIST) {
        // A file of that name is not the folder the caller wants.
        return (ignoreExisting && IsDir(path)) ? 0 : kErrPathAccess;
    }
    return e == ENOENT ? kErrPathNotFound : FileErrNumber(e, path);
}

// A path ending in "/" is the folder itself, and any other path tests its folder part. A path
// without a slash tests the current folder, because the folder text is empty.
bool TestWriteDir(const std::string& path, bool showMsg) {
    std::string folder;
    if (!path.empty() && path.back() == '/') {
        folder = path;
    } else {
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) folder = path.substr(0, slash + 1);
    }
    // A test.txt the user keeps there is never emptied or deleted: the test
    // file gets another name then.
    std::string file = folder + "test.txt";
    int fd = -1;
    int e = 0;
    // O_EXCL never opens an existing file, so a test.txt kept there moves the test to
    // test_<pid>_<i>.txt. The test gives up after 100 names.
    for (int i = 0; i < 100; ++i) {
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) break;
        file = folder + "test_" + std::to_string(::getpid()) + "_" + std::to_string(i) + ".txt";
    }
    bool ok = false;
    if (fd < 0) {
        e = errno;
    } else {
        static const char kLine[] = "Test\r\n";
        ok = WriteAll(fd, kLine, sizeof kLine - 1);
        if (!ok) e = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            e = errno;
        }
        // The test file is removed whether or not the write worked, and a removal failure is only
        // logged.
        KillFile(file, false, true, false);
    }
    if (!ok && showMsg) {
        const int32_t n = FileErrNumber(e, file);
        MsgLog("Error " + std::to_string(n) + " al escribir en el directorio" + kLb + folder + kLb +
                   FileErrText(n, e),
               vbExclamation);
    }
    return ok;
}

// The names try the hex suffixes from 3E8 (1000) to 7D0 (2000), for example base_3E8.tmp. Once all
// are taken, a name built from the current time is used instead.
std::string UniqueFile(const std::string& base, const std::string& suffix) {
    const std::string dir = StripTrailingSeparator(
        QelEnv.TempDir.empty() ? std::filesystem::temp_directory_path().string() : QelEnv.TempDir);
    for (int n = 1000; n <= 2000; ++n) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", n);
        const std::string full = dir + "/" + base + "_" + hex + suffix;
        if (!PathExists(full)) return full;
    }
    return dir + "/" + base + "_" + FormatDate(Now(), "dnnss") + suffix;
}

int32_t OpenTextFile(const std::string& path, bool forInput, bool showMsg) {
    // The "e" mode letter opens with close-on-exec, so programs started by Spawn do not inherit
    // the stream.
    std::FILE* f = std::fopen(path.c_str(), forInput ? "rbe" : "wbe");
    int e = f ? 0 : errno;
    if (f && forInput) {
        struct stat st{};
        // fopen can open a folder for reading, so the folder is refused here as EISDIR.
        if (::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
            std::fclose(f);
            f = nullptr;
            e = EISDIR;
        }
    }
    if (!f) {
        if (showMsg) {
            const int32_t n = FileErrNumber(e, path);
            MsgLog("Error al abrir el archivo" + kLb + path + kLb + "Err " + std::to_string(n) + ", " +
                       FileErrText(n, e),
                   vbExclamation);
        }
        return -1;
    }
    // The smallest free number from 1 up is reused, so numbers are unique only among open files.
    int32_t number = 1;
    while (Files().count(number)) ++number;
    Files()[number] = f;
    return number;
}

bool PrintLine(int32_t fileNumber, std::string_view text) {
    std::FILE* f = FileOf(fileNumber);
    if (!f) return false;
    // Every line ends in CRLF whatever the platform.
    return std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fputs("\r\n", f) >= 0;
}

// A line may end in CR, LF or CRLF. For example, "a\r\nb" gives "a", then "b", then false. The
// return is false only when the file is already at its end, so a last line without an end is still
// returned.
bool LineInput(int32_t fileNumber, std::string& line) {
    line.clear();
    std::FILE* f = FileOf(fileNumber);
    if (!f) return false;
    int c = std::getc(f);
    if (c == EOF) return false;
    for (; c != EOF; c = std::getc(f)) {
        if (c == '\n') break;
        if (c == '\r') {
            const int next = std::getc(f);
            if (next != '\n' && next != EOF) std::ungetc(next, f);
            break;
        }
        line += static_cast<char>(c);
    }
    return true;
}

int32_t CloseTextFile(int32_t fileNumber) {
    std::FILE* f = FileOf(fileNumber);
    if (!f) return 0;
    // The number is freed before the flush and close, so it is gone even when closing fails.
    Files().erase(fileNumber);
    const bool flushed = std::fflush(f) == 0;
    const int e = flushed ? 0 : errno;
    const bool closed = std::fclose(f) == 0;
    if (flushed && closed) return 0;
    return FileErrNumber(flushed ? errno : e);
}

// On failure the text read so far, or an empty text, is returned, and the message appears only
// when showMsg is set.
std::string ReadTextFile(const std::string& path, bool showMsg) {
    std::string text;
    const int e = ReadTextFileUtf8(path, text);
    if (e != 0 && showMsg) {
        const int32_t n = FileErrNumber(e, path);
        MsgLog("Error al abrir el archivo" + kLb + path + kLb + "Err " + std::to_string(n) + ", " +
                   FileErrText(n, e),
               vbExclamation);
    }
    return text;
}

// CR, LF and CRLF each end one line, and trailing text counts as a last line, so "a\r\nb\nc" gives
// 3. The result is -1 beyond maxLines, and a failure to open is the negative error number.
int32_t CountFileLines(const std::string& path, int32_t maxLines) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st{};
    int e = fd < 0 ? errno : 0;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) e = EISDIR;
    if (e != 0) {
        if (fd >= 0) ::close(fd);
        const int32_t n = FileErrNumber(e, path);
        ShowErr(n, FileErrText(n, e), path);
        return -n;
    }
    int64_t count = 0;
    bool partial = false;   // characters after the last line end
    bool afterCr = false;   // the previous byte ended a line with CR
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buf[i];
            if (c == '\n' && afterCr) {
                afterCr = false;  // the LF of a CRLF
                continue;
            }
            afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                ++count;
                partial = false;
            } else {
                partial = true;
            }
        }
        // The limit is checked once per 64 KiB block, so counting stops within one block past
        // maxLines.
        if (count > maxLines) break;
    }
    ::close(fd);
    if (partial) ++count;
    return count > maxLines ? -1 : static_cast<int32_t>(count);
}

int32_t SaveBinFile(const std::string& path, const std::string& bytes) {
    const int e = EscribeArchivoEntero(path, bytes);
    return e == 0 ? 0 : FileErrNumber(e, path);
}

// The name is the file's own name plus ".~<pid>.tmp", so it stays in the same folder and is unique
// to this process.
std::string NombreTemporal(const std::string& ruta) {
    return ruta + ".~" + std::to_string(::getpid()) + ".tmp";
}

// This reads the names NombreTemporal builds: "datos.~1234.tmp" gives pid 1234. At most 9 digits
// are taken so the number fits a long. A name starting with ".~" is refused.
bool EsNombreTemporal(std::string_view nombre, long* pid) {
    constexpr std::string_view kFin = ".tmp";
    if (nombre.size() < kFin.size() || nombre.substr(nombre.size() - kFin.size()) != kFin) return false;
    const std::string_view resto = nombre.substr(0, nombre.size() - kFin.size());
    const auto marca = resto.rfind(".~");
    if (marca == std::string_view::npos || marca == 0) return false;
    const std::string_view digitos = resto.substr(marca + 2);
    if (digitos.empty() || digitos.size() > 9) return false;
    long n = 0;
    for (const char c : digitos) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (pid) *pid = n;
    return true;
}

// ---- the steps of the whole-file writers (ArchivoEnteroInterno.h) ----

int EscribeTemporal(const std::string& tmp, std::string_view bytes) {
    // O_NOFOLLOW: a link planted under the temporary name is not followed.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The errno is returned as it is, and no temporary file was created.
    if (fd < 0) return errno;
    // A leftover of a stopped run under the same name may carry wider bits.
    int e = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    // A write that failed without setting errno is reported as EIO, so a failure is never returned
    // as 0.
    if (e == 0 && !WriteAll(fd, bytes.data(), bytes.size())) e = errno != 0 ? errno : EIO;
    // PuntoCritico marks each step by name, so that a stop between steps can be exercised.
    if (e == 0) PuntoCritico("archivo-temporal-escrito");
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0) PuntoCritico("archivo-temporal-cerrado");
    // The temporary file is removed on any failure, so a failed write leaves only the previous
    // file.
    if (e != 0) ::unlink(tmp.c_str());
    return e;
}

// Failures here are ignored: the rename has already happened, and only its durability is at stake.
void SyncCarpeta(const std::string& ruta) {
    const std::string carpeta = PathFolder(ruta);
    const int dir = ::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

int PonEnSuLugar(const std::string& tmp, const std::string& ruta) {
    if (::rename(tmp.c_str(), ruta.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return e;
    }
    PuntoCritico("archivo-en-su-lugar");
    return 0;
}

// First the temporary file is written, then renamed over the file, then the folder is synced.
// Because rename replaces the name in one step, a reader sees either the old file or the whole new
// one.
int EscribeArchivoEntero(const std::string& ruta, std::string_view bytes) {
    RecuerdaCarpetaSalida(PathFolder(ruta));
    const std::string tmp = NombreTemporal(ruta);
    int e = EscribeTemporal(tmp, bytes);
    if (e == 0) e = PonEnSuLugar(tmp, ruta);
    if (e != 0) return e;
    SyncCarpeta(ruta);
    return 0;
}

// The common causes get a sentence the user can act on. Any other errno falls back to the run-time
// number and its text.
std::string CausaEscritura(int e) {
    switch (e) {
        case ENOSPC:
        case EFBIG:
        case EDQUOT: return "no hay espacio en el disco";
        case EACCES:
        case EPERM: return "no tiene permiso para escribir en esa carpeta";
        case EROFS: return "el disco es de sólo lectura";
        case ENOENT:
        case ENOTDIR: return "la carpeta no existe";
        case EISDIR: return "en ese lugar hay una carpeta con el mismo nombre";
        case EIO: return "falló la escritura en el disco (error de entrada/salida)";
        case ETXTBSY:
        case EBUSY: return "el archivo está en uso por otro programa";
        default: {
            const int32_t n = FileErrNumber(e);
            return "error " + std::to_string(n) + ", " + FileErrText(n, e);
        }
    }
}

std::string MensajeEscrituraFallida(const std::string& ruta, int e) {
    return "No se pudo escribir el archivo " + ruta + kLb + "Causa: " + CausaEscritura(e) + "." + kLb +
           "El archivo anterior, si lo había, quedó sin cambios.";
}

// True when written. Otherwise the cause is logged and told to the user, and the previous file is
// left as it was.
bool GrabaArchivoEntero(const std::string& ruta, std::string_view bytes) {
    const int e = EscribeArchivoEntero(ruta, bytes);
    if (e == 0) return true;
    WriteLog("EscribeArchivoEntero: " + ruta + ": " + SysErrText(e));
    Informa({TipoAviso::Error, MensajeEscrituraFallida(ruta, e)});
    return false;
}

// The text before the last slash: "a/b/c.txt" gives "a/b". A name without a slash, or one directly
// under the root, gives an empty text.
std::string PathFolder(const std::string& path) {
    const int32_t p = InStrLast(path, "/", 0, vbBinaryCompare);
    return p > 0 ? path.substr(0, static_cast<std::size_t>(p - 1)) : std::string();
}

std::string FileExt(const std::string& name) {
    // Dotted folders are common here (~/.local): only the file name counts.
    const auto slash = name.rfind('/');
    // A dot before the last slash belongs to a folder, so "~/.local/run" has no extension.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return name.substr(dot + 1);
}

// Each "/x/../" step is dropped, so "/a/b/../c" becomes "/a/c". A trailing "/.." or a "./" segment
// is left as it is.
std::string ResolvePath(const std::string& path) {
    std::string s = path;
    for (;;) {
        const auto p = s.find("/../");
        if (p == std::string::npos) break;
        const std::string after = s.substr(p + 4);
        if (p == 0) {
            s = "/" + after;  // nothing above the root
            continue;
        }
        const int32_t q = InStrLast(s, "/", static_cast<int32_t>(p), vbBinaryCompare);
        s = q > 0 ? s.substr(0, static_cast<std::size_t>(q)) + after : after;
    }
    return s;
}

// Only a path that starts with a drive letter and colon is changed. The first list entry for that
// drive is used: with an entry such as "X: [\\srv\d]", the path X:\docs becomes \\srv\d\docs. A
// bracketed share that does not start with two backslashes leaves the path unchanged.
std::string PathToUnc(const std::string& path, const std::vector<std::string>& driveList) {
    std::string s = TrimBlanks(path);
    if (s.size() < 2 || s[1] != ':') return s;
    for (const auto& entry : driveList) {
        if (entry.compare(0, 2, s, 0, 2) != 0) continue;
        const auto open = entry.find('[');
        const auto close = entry.find(']', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && close != std::string::npos) {
            const std::string share = entry.substr(open + 1, close - open - 1);
            if (share.rfind("\\\\", 0) == 0) s = StrReplace(s, s.substr(0, 2), share, vbTextCompare);
        }
        break;
    }
    return s;
}

// The environment variable comes first, then the user-dirs setting, then $HOME/Desktop.
std::string DesktopDir() {
    const char* env = std::getenv("XDG_DESKTOP_DIR");
    if (env && *env) return env;
    const std::string v = XdgUserDirSetting("XDG_DESKTOP_DIR");
    if (!v.empty()) return v;
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv ? homeEnv : "";
    return home + "/Desktop";
}

// An empty target launches this program, and an empty name uses the application title. An existing
// launcher of that name is never overwritten.
bool CreateLnk(const std::string& target, const std::string& name) {
    const std::string program = target.empty() ? QelEnv.AppDir + "/" + QelEnv.AppExeName : target;
    const std::string title = name.empty() ? AppTitle() : name;
    const std::string file = DesktopDir() + "/" + CleanFileName(title) + ".desktop";
    if (PathExists(file)) {
        MsgLog("Ya existe un ícono con el nombre '" + title + "' en el escritorio." + kLb +
                   "Elimínelo y vuelva a intentar.",
               vbExclamation);
        return false;
    }
    std::string content = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    content += "Name=" + DesktopString(title) + "\n";
    content += "Exec=" + DesktopExecArg(program) + "\n";
    const std::string folder = PathFolder(program);
    if (!folder.empty()) content += "Path=" + DesktopString(folder) + "\n";
    content += "Terminal=false\n";
    // Desktops run only launchers marked executable.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    int e = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (!WriteAll(fd, content.data(), content.size())) e = errno;
        if (::close(fd) != 0 && e == 0) e = errno;
        if (e != 0) ::unlink(file.c_str());
    }
    if (e != 0) {
        const int32_t n = FileErrNumber(e, file);
        ShowErr(n, FileErrText(n, e), file);
        return false;
    }
    return true;
}

// The results follow the convention that below 32 is failure: 2 means not found, 31 means no
// program, and 42 means started. OpenFolder tests r < 32.
int32_t ShellOpen(const std::string& target) {
    if (target.empty()) return 2;
    // xdg-open would take a leading "-" as an option.
    const std::string arg = target[0] == '-' ? "./" + target : target;
    pid_t pid = 0;
    if (Spawn({"xdg-open", arg}, pid) != 0) return 31;  // no program to open it
    int status = 0;
    // xdg-open usually hands over and ends at once; one that keeps running
    // has started the viewer.
    if (!WaitChild(pid, 3000, status)) return 42;
    // A nonzero exit other than 2 is taken as no program to open the target.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 42;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return 2;  // not found
    return 31;
}

int32_t OpenFolder(const std::string& path, bool cutFileName) {
    std::string p = path;
    // The cut keeps the text before the last slash: "a/b/c.txt" opens "a/b".
    if (cutFileName) {
        const int32_t slash = InStrLast(p, "/", 0, vbBinaryCompare);
        if (slash > 0) p = p.substr(0, static_cast<std::size_t>(slash));
    }
    const int32_t r = ShellOpen(p);
    if (r < 32) MsgLog("No se pudo abrir la carpeta" + kLb + p, vbExclamation);
    return r;
}

std::string CfgCalc;

void OpenCalc() {
    std::string cmd = TrimBlanks(CfgCalc);
    if (cmd.empty()) cmd = "calc.exe";
    // The Windows calculator stands for the desktop's own.
    const std::string lower = LCase(cmd);
    if (lower == "calc.exe" || lower == "calc") {
        for (const char* c : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk",
                              "xcalc"}) {
            if (!FindInPath(c).empty()) {
                cmd = c;
                break;
            }
        }
    }
    // A timeout of 0 returns at once, leaving the calculator running. A failed start is shown as
    // the system's error text.
    const int32_t rc = ExecCmd(cmd, 1, 0, 0);
    if (rc != 0) ShowErr(rc, SysErrText(rc), cmd);
}

// Each %NAME% whose variable is set and not empty is replaced everywhere, ignoring case. Unknown
// names stay as they are. The search resumes just after the opening %, so percent pairs inside a
// substituted value are expanded too, until the text would pass kMaxLen.
std::string ExpandEnv(const std::string& text) {
    // A variable whose value names itself would grow the text forever.
    constexpr std::size_t kMaxLen = 32767;
    std::string s = text;
    std::size_t start = 0;
    for (;;) {
        const auto open = s.find('%', start);
        if (open == std::string::npos) break;
        start = open + 1;
        const auto close = s.find('%', start);
        if (close == std::string::npos) break;
        const std::string name = s.substr(start, close - start);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value && *value) {
            const std::string next = StrReplace(s, "%" + name + "%", value, vbTextCompare);
            if (next.size() > kMaxLen) break;
            s = next;
        }
    }
    return s;
}

}  // namespace qsr
