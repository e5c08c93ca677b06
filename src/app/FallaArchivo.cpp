// A data file the program cannot use (see FallaArchivo.h).
#include "app/FallaArchivo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "app/DbCompact.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "db/DbSession.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

const char kCrLf[] = "\r\n";

// The day and time a file's data were last written ("12-03-2024 10:15").
std::string FechaArchivo(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::string();
    std::tm t{};
    localtime_r(&st.st_mtime, &t);
    char b[32];
    return std::strftime(b, sizeof b, "%d-%m-%Y %H:%M", &t) > 0 ? std::string(b) : std::string();
}

// What to do with a damaged file: put the newest backup beside it in its
// place, or, without one, the user's own copy of the data folder.
std::string QueHacerDanado(const std::string& path) {
    const fs::path archivo(path);
    const std::string nombre = archivo.filename().string();
    const std::string carpeta = archivo.parent_path().string();
    const std::string respaldo = RespaldoMasReciente(path);
    std::error_code ec;
    // The engine's journal of the damaged file would be played into the
    // backup put in its place: it goes aside with the file.
    const bool diario = fs::exists(path + "-journal", ec);
    const std::string aparte = "cambie el nombre del archivo dañado " + nombre + " a " + nombre + ".dañado" +
                               (diario ? " y el de " + nombre + "-journal a " + nombre + "-journal.dañado" : "");
    if (respaldo.empty())
        return "No hay junto a él respaldos del programa (" + nombre + "_01, " + nombre +
               "_02...). Recupere el archivo desde su propia copia de la carpeta de datos: cierre el programa; en "
               "la carpeta" + kCrLf + "    " + carpeta + kCrLf + aparte + ", ponga allí la copia de " + nombre +
               " y vuelva a abrir el programa.";
    const std::string nombreRespaldo = fs::path(respaldo).filename().string();
    const std::string fecha = FechaArchivo(respaldo);
    return "El respaldo más reciente que el programa guardó junto a él es" + std::string(kCrLf) + "    " +
           nombreRespaldo + (fecha.empty() ? "" : " (datos al " + fecha + ")") + kCrLf + kCrLf +
           "Para volver a ese respaldo:" + kCrLf + "  1. Cierre el programa." + kCrLf + "  2. En la carpeta " +
           carpeta + ", " + aparte + "." + kCrLf + "  3. Copie " + nombreRespaldo + " con el nombre " + nombre +
           " (deje también el respaldo como está)." + kCrLf + "  4. Vuelva a abrir el programa." + kCrLf + kCrLf +
           "Lo grabado después de " + (fecha.empty() ? "ese respaldo" : "esa fecha") +
           " no está en él y tendrá que ingresarse de nuevo.";
}

std::function<void()>& FinPorArchivoDanado() {
    static std::function<void()> fin;
    return fin;
}

// The damage met while working (archivo: the damaged file; perdido: work
// on its way was given up with it).  Shown at once in the program's own
// box, whatever holds the boxes back: the program ends right after it, and
// a box held for later would never be seen.  It says that something was
// not stored only when something was on its way.
void AvisaDanadoAlTrabajar(const std::string& archivo, bool perdido) {
    WriteLog("ArchivoDanado: el archivo de datos está dañado, " + archivo + "; " +
             (perdido ? "lo que estaba en curso no se grabó; " : "") + "el programa se cierra.");
    InformaAhora({TipoAviso::Error, "El archivo de datos está dañado:" + std::string(kCrLf) + archivo + kCrLf + kCrLf +
                                        (perdido ? "Lo que se estaba haciendo no se completó y no se grabó. " : "") +
                                        "El programa se cerrará ahora, sin grabar nada más en ese archivo: con "
                                        "el archivo dañado no mostraría datos completos." +
                                        kCrLf + kCrLf + QueHacerDanado(archivo)});
    if (FinPorArchivoDanado()) FinPorArchivoDanado()();
}

}  // namespace

std::string TextoFallaArchivo(FallaArchivo falla, const std::string& path) {
    switch (falla) {
    case FallaArchivo::Danado:
        return "El archivo de datos está dañado y no se puede abrir:" + std::string(kCrLf) + path + kCrLf + kCrLf +
               QueHacerDanado(path);
    case FallaArchivo::Bloqueado:
        return "El archivo de datos está tomado por otro programa y no se pudo abrir:" + std::string(kCrLf) + path +
               kCrLf + kCrLf +
               "Puede ser QsRemu abierto en otro computador sobre la misma carpeta, o un programa que está "
               "copiando o revisando el archivo. Espere a que termine, o ciérrelo, y vuelva a abrir el programa.";
    case FallaArchivo::Ilegible:
        return "No se puede leer el archivo de datos:" + std::string(kCrLf) + path + kCrLf + kCrLf +
               "El usuario con que se abrió el programa no tiene permiso para leerlo: el archivo es de otro usuario "
               "o se le quitaron los permisos. No se abrió. Pida al administrador de este computador que deje el "
               "archivo a nombre del usuario que usa el programa, con permiso de lectura y escritura sólo para él "
               "(chmod 600), y vuelva a abrir el programa.";
    }
    return path;
}

bool FallaArchivoDeError(int32_t numero, FallaArchivo& falla) {
    switch (numero) {
    case kDaoBadFormat: falla = FallaArchivo::Danado; return true;
    case kDaoLocked: falla = FallaArchivo::Bloqueado; return true;
    case kDaoCantOpen: falla = FallaArchivo::Ilegible; return true;
    default: return false;
    }
}

bool ArchivoIlegible(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & S_IRUSR) == 0 || ::access(path.c_str(), R_OK) != 0;
}

void InstalaAvisoArchivoDanado() { FijaAvisoArchivoDanado(AvisaDanadoAlTrabajar); }

void FijaFinPorArchivoDanado(std::function<void()> fin) { FinPorArchivoDanado() = std::move(fin); }

}  // namespace qsr
