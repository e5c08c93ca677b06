// Leftovers of interrupted runs (see Sobrantes.h).
#include "app/Sobrantes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/InitSistema.h"
#include "common/Archivos.h"
#include "common/CarpetasSalida.h"
#include "common/Env.h"
#include "common/Log.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

// True when s ends with fin; the size test comes first so that s.size() - fin.size() cannot wrap
// when s is the shorter string.
bool TerminaEn(const std::string& s, const std::string& fin) {
    return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

// A company file being made, or one of its engine companions.
bool EsArchivoEnCreacion(const std::string& nombre) {
    // The length test requires something before the suffix, so an entry named just ".creando" is
    // not taken; each suffix is matched only at the very end, so "a.creando-journal" matches
    // through ".creando-journal" alone.
    for (const char* fin : {".creando", ".creando-journal", ".creando-wal", ".creando-shm"})
        if (TerminaEn(nombre, fin) && nombre.size() > std::char_traits<char>::length(fin)) return true;
    return false;
}

bool EsSobrante(const std::string& ruta, const std::string& nombre) {
    long pid = 0;
    // A temporary name that carries this process's own pid belongs to a write in progress in this
    // run, so it is kept; any other pid counts as a leftover.
    if (EsNombreTemporal(nombre, &pid)) return pid != static_cast<long>(::getpid());
    if (EsArchivoEnCreacion(nombre)) return true;
    // A super-journal is removed only once none of the journals it lists remain.
    if (EsSuperDiario(nombre)) return SuperDiarioHuerfano(ruta);
    return false;
}

void Recorre(const fs::path& carpeta, int nivel, int niveles, std::time_t antesDe, int& quitados) {
    std::error_code ec;
    // An error while listing ends the walk of that folder quietly; the folders already walked keep
    // their removals.
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const fs::path p = it->path();
        // The entry's kind comes with the folder's listing: a folder of
        // payslips is walked without a system call for each of its files.
        std::error_code ecTipo;
        const fs::file_status tipo = it->symlink_status(ecTipo);
        if (ecTipo) continue;
        if (fs::is_directory(tipo)) {
            // The top folder is level 1, so with niveles 3 the walk reaches the top folder's
            // children and grandchildren and goes no deeper. symlink_status describes a link
            // itself, so a linked folder is never walked.
            if (nivel < niveles) Recorre(p, nivel + 1, niveles, antesDe, quitados);
            continue;
        }
        if (!fs::is_regular_file(tipo)) continue;
        const std::string nombre = p.filename().string();
        if (!EsSobrante(p.string(), nombre)) continue;
        struct stat st{};
        // The age test runs on the file's own lstat just before removal. A file changed at or
        // after antesDe, such as one written since this run started, is kept.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_mtime >= antesDe) continue;
        std::error_code ec2;
        if (fs::remove(p, ec2)) {
            ++quitados;
            WriteLog("LimpiaSobrantes: se eliminó " + p.string());
        }
    }
}

}  // namespace

bool EsSuperDiario(const std::string& nombre) {
    const auto marca = nombre.rfind("-mj");
    // rfind takes the last "-mj". A name that begins with it has no database name before it and is
    // refused.
    if (marca == std::string::npos || marca == 0) return false;
    // Only beside the program's own database files.
    const std::string base = nombre.substr(0, marca);
    if (!TerminaEn(base, ".db") && !TerminaEn(base, ".db.creando")) return false;
    const std::string sufijo = nombre.substr(marca + 3);
    // The suffix must be 1 to 16 hex digits: "emp.db-mj0A1B" gives base "emp.db" and suffix
    // "0A1B", which is accepted.
    if (sufijo.empty() || sufijo.size() > 16) return false;
    return std::all_of(sufijo.begin(), sufijo.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

bool SuperDiarioHuerfano(const std::string& ruta, const std::vector<std::string>& ignorar) {
    if (!EsSuperDiario(fs::path(ruta).filename().string())) return false;
    std::ifstream in(ruta, std::ios::binary);
    // A file that cannot be opened or read fully is not called orphan, so it stays.
    if (!in) return false;
    const std::string contenido((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // The journals it names, each ended by a NUL.
    std::size_t desde = 0;
    while (desde < contenido.size()) {
        std::size_t fin = contenido.find('\0', desde);
        if (fin == std::string::npos) fin = contenido.size();
        const std::string diario = contenido.substr(desde, fin - desde);
        desde = fin + 1;
        // Consecutive NULs or a trailing NUL give empty entries, which are skipped.
        if (diario.empty()) continue;
        // Anything but a list of journals is no super-journal of the engine.
        if (!TerminaEn(diario, "-journal")) return false;
        if (std::find(ignorar.begin(), ignorar.end(), diario) != ignorar.end()) continue;
        std::error_code ec;
        const bool existe = fs::exists(diario, ec);
        // A journal that exists, or whose existence cannot be checked, keeps the super-journal. An
        // empty file lists nothing and is orphan.
        if (existe || ec) return false;
    }
    return true;
}

int LimpiaSobrantes(const std::vector<std::string>& carpetas, std::time_t antesDe, int niveles) {
    int quitados = 0;
    std::vector<std::string> vistas;
    for (const std::string& c : carpetas) {
        if (c.empty()) continue;
        std::error_code ec;
        const std::string canon = fs::weakly_canonical(c, ec).string();
        // Folders that resolve to the same path, such as one listed by both the working and the
        // output folders, are walked once, so no file is counted twice.
        if (std::find(vistas.begin(), vistas.end(), canon) != vistas.end()) continue;
        vistas.push_back(canon);
        Recorre(fs::path(c), 1, niveles, antesDe, quitados);
    }
    return quitados;
}

int LimpiaSobrantesAlIniciar(std::time_t antesDe) {
    std::vector<std::string> carpetas = WorkingFolders();
    for (const std::string& c : CarpetasSalidaFijas(QelEnv.WorkDir)) carpetas.push_back(c);
    // The remembered folders are walked at level 1 only, so their subfolders are never touched.
    return LimpiaSobrantes(carpetas, antesDe) + LimpiaSobrantes(CarpetasSalidaRecordadas(), antesDe, 1);
}

}  // namespace qsr
