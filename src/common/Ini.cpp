// INI files with the private-profile rules of Windows, and the command line.
#include "common/Ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"

namespace qsr {

std::string IniFile;
std::string CfgFile;

namespace {

std::vector<std::string> gArgs;

std::string TrimIni(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return std::string();
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

bool SameName(std::string_view a, std::string_view b) { return LCase(a) == LCase(b); }

// A line of the file seen as a section header: its name, or nullopt.
std::optional<std::string> SectionOf(const std::string& line) {
    const std::string t = TrimIni(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    const auto close = t.find(']');
    return TrimIni(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// A line seen as key=value: false when it has no "=".
bool KeyOf(const std::string& line, std::string& key, std::string* value = nullptr) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = TrimIni(line.substr(0, eq));
    if (value) {
        std::string v = TrimIni(line.substr(eq + 1));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        *value = v;
    }
    return true;
}

// The file as lines and the line end it uses.  False when it exists but
// cannot be read (it must then not be overwritten).
bool LoadIni(const std::string& file, std::vector<std::string>& lines, std::string& eol,
             bool& exists) {
    std::string text;
    const int e = ReadTextFileUtf8(file, text);
    exists = e == 0;
    eol = "\n";
    lines.clear();
    if (e == ENOENT) return true;
    if (e != 0) return false;
    if (text.find("\r\n") != std::string::npos) eol = "\r\n";
    lines = SplitLines(text);
    return true;
}

// Writes the lines through a temporary file renamed over the old one.
bool SaveIni(const std::string& file, const std::vector<std::string>& lines, const std::string& eol) {
    std::error_code ec;
    std::string path = file;
    // A settings file kept as a link elsewhere stays a link.
    if (std::filesystem::is_symlink(path, ec)) {
        const auto real = std::filesystem::canonical(path, ec);
        if (ec) return false;
        path = real.string();
    }
    mode_t mode = 0;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        // A read-only file is refused, as the platform refuses it.
        if (::access(path.c_str(), W_OK) != 0) return false;
        mode = st.st_mode & 07777;
    } else {
        // A new settings file is the owner's only, like the databases: the
        // configuration file may hold the first superuser's password.
        mode = 0600;
    }
    std::string text;
    for (const auto& l : lines) text += l + eol;
    const std::string tmp = path + ".~" + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    const char* p = text.data();
    std::size_t left = text.size();
    while (ok && left > 0) {
        const ssize_t put = ::write(fd, p, left);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) ok = false;
        else {
            p += put;
            left -= static_cast<std::size_t>(put);
        }
    }
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// A name or value as one line of the file.
std::string OneLine(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// Where a key stands in the first section of its name: the section's
// header, its last non-blank line and the key's line (npos when missing).
struct KeyPlace {
    std::size_t header = std::string::npos;
    std::size_t lastLine = std::string::npos;
    std::size_t keyLine = std::string::npos;
};

KeyPlace FindKey(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
    KeyPlace at;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto s = SectionOf(lines[i])) {
            if (at.header != std::string::npos) break;
            if (SameName(*s, section)) at.header = at.lastLine = i;
            continue;
        }
        if (at.header == std::string::npos) continue;
        if (!TrimIni(lines[i]).empty()) at.lastLine = i;
        std::string k;
        if (at.keyLine == std::string::npos && KeyOf(lines[i], k) && SameName(k, key)) at.keyLine = i;
    }
    return at;
}

// Sets the key found at `at` to the value (both one line already), adding
// the key or its section when missing.
void PutValue(std::vector<std::string>& lines, const std::string& section, const std::string& key,
              const KeyPlace& at, const std::string& v) {
    if (at.keyLine != std::string::npos) {
        // The key keeps the spelling it has in the file.
        std::string k;
        KeyOf(lines[at.keyLine], k);
        lines[at.keyLine] = k + "=" + v;
    } else if (at.header != std::string::npos) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at.lastLine) + 1, key + "=" + v);
    } else {
        if (!lines.empty() && !TrimIni(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(key + "=" + v);
    }
}

bool IsOptionStart(const std::string& arg) { return arg.rfind("/", 0) == 0 || arg.rfind("--", 0) == 0; }

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && SameName(s.substr(0, prefix.size()), prefix);
}

}  // namespace

void InitIniPaths() {
    IniFile = GetIniPath("QsRemu");
    CfgFile = QelEnv.WorkDir + "/QsRemu.cfg";
}

std::string ReadIni(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& deflt) {
    std::string result = TrimIni(deflt);
    std::vector<std::string> lines;
    std::string eol;
    bool exists = false;
    if (!file.empty() && LoadIni(file, lines, eol, exists)) {
        const std::string wantSection = TrimIni(section);
        const std::string wantKey = TrimIni(key);
        bool inSection = false, seenSection = false;
        for (const auto& line : lines) {
            if (const auto s = SectionOf(line)) {
                // Only the first section of that name counts.
                if (inSection) break;
                inSection = !seenSection && SameName(*s, wantSection);
                seenSection = seenSection || inSection;
                continue;
            }
            std::string k, v;
            if (inSection && KeyOf(line, k, &v) && SameName(k, wantKey)) {
                result = v;
                break;
            }
        }
    }
    return TrimBlanks(LeftLen(result, kIniValueMax));
}

bool WriteIni(const std::string& file, const std::string& section,
              const std::optional<std::string>& key, const std::optional<std::string>& value) {
    if (file.empty()) return false;
    std::vector<std::string> lines;
    std::string eol;
    bool exists = false;
    if (!LoadIni(file, lines, eol, exists)) return false;
    const std::string wantSection = TrimIni(OneLine(section));

    if (!key) {
        // Delete every section of that name with its keys.
        if (!exists) return true;
        std::vector<std::string> kept;
        bool dropping = false;
        for (const auto& line : lines) {
            if (const auto s = SectionOf(line)) dropping = SameName(*s, wantSection);
            if (!dropping) kept.push_back(line);
        }
        return kept == lines || SaveIni(file, kept, eol);
    }

    const std::string wantKey = TrimIni(OneLine(*key));
    const KeyPlace at = FindKey(lines, wantSection, wantKey);
    if (!value) {
        if (at.keyLine == std::string::npos) return true;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at.keyLine));
        return SaveIni(file, lines, eol);
    }
    PutValue(lines, wantSection, wantKey, at, OneLine(*value));
    return SaveIni(file, lines, eol);
}

bool WriteIniValues(const std::string& file, const std::vector<IniValue>& values) {
    if (file.empty()) return false;
    std::vector<std::string> lines;
    std::string eol;
    bool exists = false;
    if (!LoadIni(file, lines, eol, exists)) return false;
    bool changed = false;
    for (const IniValue& iv : values) {
        const std::string section = TrimIni(OneLine(iv.section));
        const std::string key = TrimIni(OneLine(iv.key));
        const std::string v = OneLine(iv.value);
        const KeyPlace at = FindKey(lines, section, key);
        if (at.keyLine != std::string::npos) {
            // A key that already reads as the value is left as it stands.
            std::string k, stored, wanted;
            KeyOf(lines[at.keyLine], k, &stored);
            KeyOf(k + "=" + v, k, &wanted);
            if (stored == wanted) continue;
        }
        PutValue(lines, section, key, at, v);
        changed = true;
    }
    return !changed || SaveIni(file, lines, eol);
}

std::string GetIniPath(const std::string& name) {
    const std::string base = QelEnv.WinDir.empty() ? DefaultConfigDir() : QelEnv.WinDir;
    const std::string folder = StripTrailingSeparator(base) + "/Velmorin";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows when writing
    return folder + "/" + name + ".ini";
}

std::string ReadLastUser(const std::string& file, const std::string& deflt, std::string& section) {
    if (file.empty()) MsgLog("Falta definir el .INI", vbExclamation);
    if (section.empty()) section = "Config-" + QelEnv.WinUser;
    return ReadIni(file, section, "LastUser", deflt);
}

void SetLastUser(const std::string& file, const std::string& userName, std::string& section) {
    const IniValue v = LastUserValue(userName, section);
    WriteIni(file, v.section, v.key, v.value);
}

IniValue LastUserValue(const std::string& userName, std::string& section) {
    if (section.empty()) section = "Config-" + QelEnv.WinUser;
    return {section, "LastUser", userName};
}

void SetCmdLine(std::vector<std::string> args) {
    gArgs.clear();
    for (auto& a : args) {
        std::string t = TrimBlanks(a);
        if (!t.empty()) gArgs.push_back(std::move(t));
    }
}

void SetCmdLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    SetCmdLine(std::move(args));
}

std::string CmdLineParam(const std::string& name, const std::string& absentDefault,
                         const std::string& bareDefault) {
    const std::string bare = bareDefault.empty() ? absentDefault : bareDefault;
    const std::string n = TrimBlanks(name);
    const std::string keys[] = {"/" + n, "--" + n};
    for (std::size_t i = 0; i < gArgs.size(); ++i) {
        for (const auto& key : keys) {
            if (!StartsWithNoCase(gArgs[i], key + "=")) continue;
            std::string value = gArgs[i].substr(key.size() + 1);
            for (std::size_t j = i + 1; j < gArgs.size() && !IsOptionStart(gArgs[j]); ++j)
                value += " " + gArgs[j];
            return TrimBlanks(value);
        }
    }
    for (const auto& arg : gArgs) {
        for (const auto& key : keys) {
            if (!StartsWithNoCase(arg, key)) continue;
            return arg.size() == key.size() ? bare : std::string();
        }
    }
    return absentDefault;
}

int16_t DebugLevel() {
    const double v = Val(CmdLineParam("Dbg", "", "1"));
    // Out of range levels still mean "on".
    const double clamped = v > SHRT_MAX ? SHRT_MAX : (v < SHRT_MIN ? SHRT_MIN : v);
    const auto level = static_cast<int16_t>(clamped);
    if (level != 0) return level;
    return FileSize(QelEnv.AppDir + "/Debug.txt") > 0 ? 1 : 0;
}

}  // namespace qsr
