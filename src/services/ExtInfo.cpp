// File associations and open-with (see ExtInfo.h).
#include "services/ExtInfo.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "payroll/ConfigLoaders.h"

// Passed to posix_spawnp so the child inherits this process's environment, including PATH and the
// XDG variables that xdg-mime reads.
extern char** environ;

namespace qsr {

// The three records start empty and are filled by LlenaExtInfoPrograma.
ExtInfo ExtHtm;
ExtInfo ExtPdf;
ExtInfo ExtXls;

namespace {

// Stored as OpenCmd, so BuildOpenCmd appends the file to it and the desktop picks the program
// itself.
constexpr const char* kAbridor = "xdg-open";

// Resets every field except ClassName and UseDde, so stale Found, Ext and OpenCmd values never
// survive a failed lookup.
void Limpia(ExtInfo& i) {
    const std::string clase = i.ClassName;
    const bool dde = i.UseDde;
    i = ExtInfo{};
    i.ClassName = clase;
    i.UseDde = dde;
}

// The standard output of a short program run from its arguments (no
// shell), "" when it cannot be run, fails or takes longer than two seconds.
std::string Salida(const std::vector<std::string>& args) {
    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // The pipe's write end becomes the child's standard output.
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    // The child drops the read end so that only the parent holds it.
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    std::string out;
    if (rc == 0) {
        // One two-second deadline covers all reads; each poll waits only for the milliseconds
        // still left.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
            if (resta.count() <= 0) break;
            pollfd pf{tubo[0], POLLIN, 0};
            // A timeout or poll error ends reading, keeping whatever had arrived.
            if (::poll(&pf, 1, static_cast<int>(resta.count())) <= 0) break;
            char buf[512];
            const ssize_t n = ::read(tubo[0], buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(tubo[0]);
    // A failed spawn returns only after the read end is closed; there is no child to wait for.
    if (rc != 0) return {};
    int estado = 0;
    // A second two-second limit for the child to exit, checked every 5 ms; a child still running
    // is killed and then reaped, so no zombie remains.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (::waitpid(pid, &estado, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limite) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &estado, 0);
            return {};
        }
        ::usleep(5000);
    }
    // A child killed by a signal or exiting with a nonzero status counts as no answer.
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return {};
    // Newlines are removed, not turned into spaces: "a.desktop\n" gives "a.desktop".
    return TrimBlanks(StrReplace(out, "\n", "", vbBinaryCompare));
}

// The folders of the shared MIME database: the user's first.
std::vector<std::string> CarpetasDatos() {
    std::vector<std::string> c;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home) c.push_back(home);
    else if (const char* h = std::getenv("HOME")) c.push_back(std::string(h) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An unset or empty XDG_DATA_DIRS falls back to the two standard system folders.
    std::string lista = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    int32_t pos = 1;
    while (pos <= static_cast<int32_t>(lista.size())) {
        // GetToken moves the 1-based pos past each token and its ":"; empty entries such as those
        // of "a::b" are skipped.
        const std::string d = GetToken(lista, pos, ":");
        if (!d.empty()) c.push_back(d);
    }
    return c;
}

// The types of the extensions the program opens, for a desktop without the
// shared MIME database.
std::string MimeConocido(const std::string& ext) {
    // Keys are lowercase with their dot; GetExtInfoDefault lowercases the extension before asking.
    static const std::pair<const char*, const char*> kTabla[] = {
        {".htm", "text/html"},
        {".html", "text/html"},
        {".pdf", "application/pdf"},
        {".xls", "application/vnd.ms-excel"},
        {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {".rtf", "application/rtf"},
        {".doc", "application/msword"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {".txt", "text/plain"},
        {".csv", "text/csv"},
        {".zip", "application/zip"},
    };
    for (const auto& [e, m] : kTabla)
        if (ext == e) return m;
    return {};
}

}  // namespace

std::string MimeDeExtension(const std::string& ext, const std::vector<std::string>& carpetasDatos) {
    const std::string buscado = "*" + LCase(ext);
    std::string mejor;
    int pesoMejor = -1;
    for (const std::string& carpeta : carpetasDatos) {
        std::ifstream in(carpeta + "/mime/globs2");
        for (std::string linea; std::getline(in, linea);) {
            if (linea.empty() || linea[0] == '#') continue;
            int32_t pos = 1;
            // Each globs2 line reads weight:type:pattern, optionally followed by flags.
            const std::string peso = GetToken(linea, pos, ":");
            const std::string tipo = GetToken(linea, pos, ":");
            const std::string patron = GetToken(linea, pos, ":");
            const std::string marcas = GetToken(linea, pos, ":");
            // A "cs" flag makes the pattern case-sensitive, compared against the extension as
            // given; otherwise both sides are lowercased.
            const bool exacto = marcas.find("cs") != std::string::npos;
            if (exacto ? patron != "*" + ext : LCase(patron) != buscado) continue;
            const int p = std::atoi(peso.c_str());
            // Within one folder the highest weight wins, and on equal weights the earlier line
            // stays: weights 50 and 80 give the type of 80.
            if (p > pesoMejor) {
                pesoMejor = p;
                mejor = tipo;
            }
        }
        // The first folder with any match ends the search, so the user's folder overrides the
        // system folders whatever their weights.
        if (!mejor.empty()) return mejor;
    }
    return mejor;
}

bool GetExtInfoDefault(const std::string& ext, ExtInfo& info) {
    // Cleared first, so a failed lookup leaves Found false and OpenCmd empty.
    Limpia(info);
    const std::string e = LCase(ext);
    std::string mime = MimeDeExtension(e, CarpetasDatos());
    if (mime.empty()) mime = MimeConocido(e);
    if (mime.empty()) {
        DbgLog("GetExtInfoDefault: sin tipo para [" + ext + "]");
        return false;
    }
    // The answer is the default application's desktop entry name, stored as ClassName.
    const std::string app = Salida({"xdg-mime", "query", "default", mime});
    DbgLog("GetExtInfoDefault: " + ext + " " + mime + " => [" + app + "]");
    if (app.empty()) return false;
    info.ClassName = app;
    info.Found = true;
    info.Ext = ext;
    info.OpenCmd = kAbridor;
    return true;
}

void LlenaExtInfoPrograma() {
    GetExtInfoDefault(".htm", ExtHtm);
    GetExtInfoDefault(".pdf", ExtPdf);
    // .xlsx is looked up only when .xls has no association.
    if (!GetExtInfoDefault(".xls", ExtXls)) GetExtInfoDefault(".xlsx", ExtXls);
}

std::vector<std::string> BuildOpenCmd(const ExtInfo& info, const std::string& verb, const std::string& file) {
    // Only the verb's first letter counts, case-folded: "open", "Open" and "O" act alike.
    const char v = verb.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(verb[0])));
    const std::string cmd = v == 'O' ? info.OpenCmd : v == 'P' ? info.PrintCmd : std::string();
    std::vector<std::string> args = SplitCmdLine(cmd);
    if (args.empty() || file.empty()) return args;
    // A leading "-" would be taken for an option.
    const std::string arg = file[0] == '-' ? "./" + file : file;
    bool puesto = false;
    for (std::string& a : args) {
        // Every argument holding "%1" is filled, so a command of "prog --file=%1" gets "--file="
        // followed by the file.
        if (a.find("%1") != std::string::npos) {
            a = StrReplace(a, "%1", arg, vbBinaryCompare);
            puesto = true;
        }
    }
    if (!puesto) args.push_back(arg);
    return args;
}

int32_t OpenWithApp(const std::string& file, int16_t showState, int32_t waitSeconds) {
    if (!FileExist(file)) {
        Informa({TipoAviso::Advertencia, "Archivo no encontrado\n" + file});
        return 0;
    }
    std::string guardado;
    const auto punto = file.rfind('.');
    const auto barra = file.rfind('/');
    // An extension counts only when the last dot follows the last slash: "/a.b/file" has none and
    // goes straight to ShellOpen.
    if (punto != std::string::npos && (barra == std::string::npos || punto > barra)) {
        const std::string ext = file.substr(punto);
        ExtInfo info;
        if (LCase(ext) == LCase(ExtRtf.Ext) && ExtRtf.OpenCmd.size() > 8) {
            // The word processor the user named wins over the desktop's choice.
            info.Found = true;
            info.Ext = ExtRtf.Ext;
            info.OpenCmd = ExtRtf.OpenCmd;
        } else {
            GetExtInfoDefault(ext, info);
        }
        if (info.Found && !info.OpenCmd.empty()) {
            const std::vector<std::string> args = BuildOpenCmd(info, "open", file);
            // Seconds become milliseconds; 0 or less means no wait.
            const int32_t rc = ExecCmd(args, showState, waitSeconds > 0 ? waitSeconds * 1000 : 0, 0);
            if (rc == 0) return 0;
            std::string cmd;
            // The failed command is kept, words joined by spaces, and shown only if ShellOpen
            // fails as well.
            for (const std::string& a : args) cmd += (cmd.empty() ? "" : " ") + a;
            guardado = "Error " + std::to_string(rc) + " al ejecutar\n" + cmd;
        } else if (!info.Found) {
            // A record that was found but has an empty command saves no message.
            guardado = "No hay ninguna aplicación asociada a la extensión " + ext + ".";
        }
    }
    // The fallback for every path that has not returned yet, files without an extension included.
    const int32_t r = ShellOpen(file);
    // Results above 32 count as success; 32 or less is reported and returned.
    if (r > 32) return 0;
    Informa({TipoAviso::Advertencia, (guardado.empty() ? "" : guardado + "\n") + "Error " + std::to_string(r) +
                                         " al abrir el archivo \n" + file});
    return r;
}

void ShowHelpTopic(int32_t /*keyCode*/, int32_t /*helpTopic*/) {}

}  // namespace qsr
