// Producing and opening one merged document (see DocRtf.h).
#include "reports/DocRtf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/MergeRtf.h"
#include "services/ExtInfo.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

// Shown by ChkProcTexto each time no usable program is found.
inline constexpr const char* kMsgDefinaProcesador = "Defina el procesador de texto, utilizando el ítem del menú.";

// This run's documents, deleted at exit.
// Never destroyed: the exit handler reads it after the statics are gone.
std::vector<std::string>& DocsDeEstaSesion() {
    static auto* v = new std::vector<std::string>;
    return *v;
}

// std::atexit needs a function returning void, while BorraDocsTemporales returns its count.
void BorraAlSalir() { BorraDocsTemporales(); }

void AnotaParaBorrar(const std::string& ruta) {
    static std::once_flag registrado;
    // Registers the exit handler once, however many documents are noted.
    std::call_once(registrado, [] { std::atexit(BorraAlSalir); });
    DocsDeEstaSesion().push_back(ruta);
}

// Counts only a regular file the process may execute. Filesystem errors give false instead of
// throwing.
bool EsProgramaEjecutable(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

std::string CarpetaDocsTemporales() {
    // Creates one folder per user, under the configured temporary folder or the system's. The
    // cleaned user name falls back to the numeric uid when empty.
    const std::string tmp = QelEnv.TempDir.empty() ? fs::temp_directory_path().string() : QelEnv.TempDir;
    std::string usuario = CleanFileName(QelEnv.WinUser);
    if (usuario.empty()) usuario = std::to_string(::getuid());
    return (fs::path(tmp) / ("QsRemu-" + usuario)).string();
}

std::string NombreDocTemporal(const std::string& prefijo, const std::string& nombreDoc) {
    const std::string carpeta = CarpetaDocsTemporales();
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    // Restricts the folder to the owner alone, replacing its other permissions. A failure in
    // either step warns and returns "", which PrtRTFDoc treats as failure.
    if (!ec) fs::permissions(carpeta, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) {
        Informa({TipoAviso::Advertencia, "No se pudo crear la carpeta " + carpeta + "\r\n" + ec.message()});
        return std::string();
    }
    // Without a name, uses the prefix plus the first five characters of hhnnss. For example,
    // 14:37:52 gives 14375.
    const std::string base = nombreDoc.empty() ? prefijo + FormatDate(Now(), "hhnnss").substr(0, 5) : nombreDoc;
    const std::string ruta = carpeta + "/" + base + ".rtf";
    // A free name is used as is. Otherwise UniqueFile picks one from the folder's path relative to
    // the temporary folder.
    if (!fs::exists(ruta, ec)) return ruta;
    // UniqueFile names its files inside the temporary folder.
    const std::string tmp = QelEnv.TempDir.empty() ? fs::temp_directory_path().string() : QelEnv.TempDir;
    return UniqueFile(fs::relative(carpeta, tmp).string() + "/" + base, ".rtf");
}

bool ChkProcTexto(const std::string& programa) {
    // Only the first word of the command is checked. A word containing a slash is checked as a
    // path; otherwise each PATH directory is tried in order, skipping empty entries.
    const std::vector<std::string> args = SplitCmdLine(programa);
    bool ok = false;
    if (!args.empty()) {
        const std::string& prog = args[0];
        if (prog.find('/') != std::string::npos) {
            ok = EsProgramaEjecutable(prog);
        } else if (const char* path = std::getenv("PATH")) {
            std::string_view resto = path;
            while (!ok) {
                const size_t dos = resto.find(':');
                const std::string_view dir = resto.substr(0, dos);
                if (!dir.empty() && EsProgramaEjecutable(fs::path(dir) / prog)) ok = true;
                if (dos == std::string_view::npos) break;
                resto.remove_prefix(dos + 1);
            }
        }
    }
    if (!ok) Informa({TipoAviso::Advertencia, kMsgDefinaProcesador});
    return ok;
}

bool PrtRTFDoc(const std::string& carpeta, const std::string& archivo, const std::string& prefijo,
               const std::string& nombreDoc, const VentanaDoc& ventana) {
    const std::string plantilla = (fs::path(carpeta) / archivo).string();
    const std::string salida = NombreDocTemporal(prefijo, nombreDoc);
    if (salida.empty()) return false;
    DbgLog("PrtRTFDoc: MergeDoc:[ " + salida + "]");
    // DelFile in section Config, default 1. A nonzero value marks the merged document for deletion
    // at exit.
    const bool bDel = Val(ReadIni(IniFile, "Config", "DelFile", "1")) != 0;
    return PrtRTF(plantilla, salida, bDel, ventana);
}

bool PrtRTF(const std::string& plantilla, const std::string& salida, bool bDel, const VentanaDoc& ventana) {
    DbgLog(std::string("PrtRTF bDel=") + (bDel ? "Verdadero" : "Falso"));
    // When the current command is unusable, the desktop's default program for .rtf is adopted as
    // an associated command and checked again.
    if (!ChkProcTexto(ExtRtf.OpenCmd)) {
        ExtInfo info;
        GetExtInfoDefault(".rtf", info);
        if (info.Found) {
            ExtRtf.Ext = info.Ext;
            ExtRtf.OpenCmd = info.OpenCmd;
            ExtRtf.Asociado = true;
        }
        if (!ChkProcTexto(ExtRtf.OpenCmd)) return false;
    }
    // Minimises the window for the merge and the opening. Every return after this point restores
    // it.
    if (ventana.minimiza) ventana.minimiza();
    const auto restaura = [&ventana] {
        if (ventana.restaura) ventana.restaura();
    };
    if (!MergeRtf(plantilla, salida)) {
        restaura();
        return false;
    }
    // A document is noted for deletion only after a successful merge.
    if (bDel) AnotaParaBorrar(salida);
    DbgLog("PrtRTF: merged");
    // The desktop's way of opening the document first; the clerk's word
    // processor when that fails, or at once when the desktop has no program
    // for RTF documents.
    int32_t rc = 1;
    // rc starts at 1, so a configured command that is not associated skips the desktop opener and
    // is run directly.
    if (ExtRtf.OpenCmd.empty() || ExtRtf.Asociado) rc = OpenWithApp(salida, 3, 0);
    if (rc != 0) {
        DbgLog("PrtRTF: OpenFile Rc=" + std::to_string(rc) + ", MergedRtf=[" + salida + "]");
        const std::vector<std::string> args =
            BuildOpenCmd(ExtInfo{.Found = true, .Ext = ".rtf", .OpenCmd = ExtRtf.OpenCmd}, "open", salida);
        // An empty command gives -1, which leads to the error report.
        rc = args.empty() ? -1 : ExecCmd(args, 1, 0, 0);
        if (rc != 0) {
            std::string cmd;
            for (const std::string& a : args) cmd += (cmd.empty() ? "" : " ") + a;
            WriteLog("Shell: Error " + std::to_string(rc) + ", " + cmd);
            Informa({TipoAviso::Advertencia, cmd});
        }
    }
    restaura();
    return rc == 0;
}

bool DefineProcesadorTexto(const std::string& programa) {
    if (programa.empty()) return false;
    // Only the raw program text goes to the ini file. The command built from it lives in memory.
    ExtRtf.OpenCmd = ComandoProcesador(programa);
    ExtRtf.Ext = ".rtf";
    WriteIni(IniFile, "Config", "Word", programa);
    return true;
}

// Returns how many files were removed. The list is cleared even when some removals fail, so those
// files are not retried.
int BorraDocsTemporales() {
    int n = 0;
    for (const std::string& r : DocsDeEstaSesion()) {
        std::error_code ec;
        if (fs::remove(r, ec)) ++n;
    }
    DocsDeEstaSesion().clear();
    return n;
}

int LimpiaDocsTemporales(long long antesDe) {
    int n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(CarpetaDocsTemporales(), ec), fin; !ec && it != fin; it.increment(ec)) {
        struct stat st{};
        // lstat does not follow links, so only regular files are considered. A file is removed
        // when its modification time, in seconds, is earlier than antesDe. A folder that cannot be
        // read gives 0.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_mtime >= antesDe) continue;
        std::error_code e2;
        if (fs::remove(it->path(), e2)) ++n;
    }
    return n;
}

}  // namespace qsr
