// Database size warning, file-format probe and compaction (see DbCompact.h).
#include "app/DbCompact.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpDb.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/PuntoCritico.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"
#include "db/ArchivoDeDatos.h"
#include "db/DbSession.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

const char kCrLf[] = "\r\n";

const char kAskText[] =
    "Atención\r\n\r\nAntes de compactar la base de datos haga un respaldo de la base de datos y verifique que "
    "nadie más esté utilizando este sistema.\r\nEste proceso puede demorar unos minutos.\r\n\r\n¿Desea continuar?";
const char kNoBackupText[] = "Elimine alguno de los respaldos de la base y vuelva a intentarlo.";
const char kInUseText[] =
    "El sistema está en uso por otro usuario, no es posible compactar la base de datos. Verifique que nadie más "
    "esté usando el sistema y vuelva a intentarlo.";
const char kRenameText[] =
    "Problemas para compactar la base de datos. Posiblemente está siendo accesada por otro usuario.";

int64_t SizeKb(const std::string& path) {
    const int64_t bytes = FileSize(path);
    return bytes < 0 ? -1 : bytes / 1024;
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Renames a file; on failure shows the rename problem and returns its number.
int32_t RenameOrReport(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return 0;
    const int32_t number = FileErrNumber(ec.value(), from);
    const std::string text = FileErrText(number, ec.value());
    WriteLog("CompactDb: Error " + std::to_string(number) + ", " + text + ", " + from);
    MsgLog(std::string(kRenameText) + kCrLf + std::to_string(number) + ": " + text, vbExclamation);
    return number;
}

// The compacted copy beside the file, and the temporary name of a backup
// being copied.
const char kSufijoCompactando[] = ".compactando";
const char kSufijoCopiando[] = ".copiando";
const char kSufijoDiario[] = "-journal";

// The compacted copy and the engine's journal of it: a journal without its
// copy belongs to nothing, and one left beside a later copy would be taken
// for that copy's own.
void BorraCopia(const std::string& fresh) {
    RemoveQuietly(fresh);
    RemoveQuietly(fresh + kSufijoDiario);
}

// Set by tests to take the path of a file system without second links.
bool gSinEnlacesDuros = false;

std::string NombreRespaldo(const std::string& dbPath, int n) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "_%02d", n);
    return dbPath + suffix;
}

// Whether nothing at all is under a backup's name: a link there, even one
// leading nowhere, is someone's, and a name that cannot be looked at is not
// known to be free.
bool NombreLibre(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

// Copies the data file to a name where nothing is: the copy is made new,
// readable by its owner only from its first byte (it carries salaries), and
// never written through a link or into a file already under the name.  0 or
// the errno of the failure; a copy begun and not finished is removed.
int CopiaNueva(const std::string& origen, const std::string& destino) {
    const int in = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    // The creation mask may have left the owner without a bit.
    int e = ::fchmod(out, 0600) == 0 ? 0 : errno;
    std::vector<char> buf(1 << 16);
    while (e == 0) {
        const ssize_t leidos = ::read(in, buf.data(), buf.size());
        if (leidos < 0 && errno == EINTR) continue;
        if (leidos < 0) e = errno;
        if (leidos <= 0) break;
        for (ssize_t hechos = 0; e == 0 && hechos < leidos;) {
            const ssize_t puestos = ::write(out, buf.data() + hechos, static_cast<size_t>(leidos - hechos));
            if (puestos >= 0) {
                hechos += puestos;
            } else if (errno != EINTR) {
                e = errno;
            }
        }
    }
    ::close(in);
    if (e == 0 && ::fsync(out) != 0) e = errno;
    if (::close(out) != 0 && e == 0) e = errno;
    if (e != 0) ::unlink(destino.c_str());
    return e;
}

// Gives a file a name where nothing is, as a second link does: a name taken
// meanwhile is not replaced.  A file system that cannot refuse it by itself
// is asked just before.  0 or the errno of the failure.
int NombraSinReemplazar(const std::string& desde, const std::string& hacia) {
    if (::renameat2(AT_FDCWD, desde.c_str(), AT_FDCWD, hacia.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (!NombreLibre(hacia)) return EEXIST;
    return ::rename(desde.c_str(), hacia.c_str()) == 0 ? 0 : errno;
}

// Keeps the file's data under the backup's name as well: a second link to
// the same file, or, where the file system has no links, a copy made under a
// temporary name first so that a stop in the middle leaves no backup that
// looks whole.  On failure shows the problem and returns its number.
int32_t GuardaRespaldo(const std::string& name, const std::string& backup) {
    std::error_code ec;
    if (gSinEnlacesDuros) {
        ec = std::make_error_code(std::errc::operation_not_permitted);
    } else {
        fs::create_hard_link(name, backup, ec);
    }
    if (!ec) return 0;
    // Whatever a stopped copy left under the temporary name goes first, the
    // name itself and never what a link there leads to; the copy is then
    // made new under it.
    const std::string temporal = backup + kSufijoCopiando;
    RemoveQuietly(temporal);
    int e = CopiaNueva(name, temporal);
    if (e == 0) {
        PuntoCritico("CompactDb: copia del respaldo hecha");
        e = NombraSinReemplazar(temporal, backup);
        if (e != 0) ::unlink(temporal.c_str());
    }
    if (e == 0) return 0;
    const int32_t number = FileErrNumber(e, backup);
    const std::string text = FileErrText(number, e);
    WriteLog("CompactDb: Error " + std::to_string(number) + ", " + text + ", " + backup);
    MsgLog(std::string(kRenameText) + kCrLf + std::to_string(number) + ": " + text, vbExclamation);
    return number;
}

// A file of its own under its name, never a link (it could lead to another
// company's file, or to any file at all), and the user's: the program makes
// its copies as the user it runs as.
bool ArchivoPropio(const std::string& path, struct stat& st) {
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Whether anything at all is under the name, a link looked at and not
// followed.
bool HayAlgo(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// True when nobody else holds the file: it can be locked for this process alone.
bool SoleUse(const std::string& path) {
    try {
        DbOpenOptions options;
        options.exclusive = true;
        DbRef probe = OpenDatabase(path, options);
        probe->Close();
        return true;
    } catch (const QsrError&) {
        return false;
    }
}

// The engine's own consistency check of a whole file.
bool IntegrityOk(const std::string& path, std::string& problem) {
    try {
        DbOpenOptions options;
        options.readOnly = true;
        DbRef check = OpenDatabase(path, options);
        const DbResult r = check->Query("PRAGMA integrity_check");
        check->Close();
        if (r.rows == 1 && r.values.at(0).Str() == "ok") return true;
        problem = r.rows > 0 ? r.values.at(0).Str() : std::string("sin respuesta");
    } catch (const QsrError& e) {
        problem = e.what();
    }
    return false;
}

// What marks a data file of the program, by the kind of the file it
// stands for: the common file keeps its structure's version in Param, a
// company's file in ParamEmp.  A backup of the one is never the other, and
// a company's backup is that company's own file: its key is the one the
// damaged file's name carries (-1 when the name carries none, and no file
// is then known to be its backup).  The common file names no owner of its
// own: its kind and version are what it is known by.
struct FirmaDatos {
    const char* tabla;
    const char* clave;
    int32_t idEmpresa;  // 0: the common file
};

FirmaDatos FirmaDeDatos(const std::string& dbPath) {
    if (fs::path(dbPath).filename() == kComDbName) return {"Param", "VERSIONBD", 0};
    const int32_t id = EmpIdDeArchivo(dbPath);
    return {"ParamEmp", "VERBDEMP", id > 0 ? id : -1};
}

// The order of the backups: by the time their data were last written, a
// time to come last of all.
struct OrdenRespaldo {
    bool yaPasado = false;
    std::time_t segundos = 0;
    long nanos = 0;
    bool operator<(const OrdenRespaldo& o) const {
        return std::tie(yaPasado, segundos, nanos) < std::tie(o.yaPasado, o.segundos, o.nanos);
    }
};

}  // namespace

std::string TextoNoAplicaServidor(SoloArchivo que) {
    const std::string servidor = "La base de datos está en un servidor PostgreSQL";
    switch (que) {
    case SoloArchivo::Compactar:
        return servidor + ", que mantiene su propio almacenamiento: la compactación no se aplica a ella.";
    case SoloArchivo::Exportar:
        return servidor + ": exportar empresa no se aplica a ella, porque no hay un archivo de datos que "
                          "comprimir. El respaldo de los datos se hace en el servidor (pg_dump); solicítelo a su "
                          "administrador.";
    case SoloArchivo::Respaldo:
        return servidor + ": copiar la carpeta del programa no respalda los datos. El respaldo de los datos se "
                          "hace en el servidor (pg_dump); solicítelo a su administrador.";
    }
    return servidor + ".";
}

bool AvisoServidor(const DbRef& db, SoloArchivo que) {
    if (!db || DbDialect(db) != kDialectServer) return false;
    MsgLog(TextoNoAplicaServidor(que), vbInformation);
    return true;
}

void ChkDbSize(const DbRef& db, int32_t limitKb) {
    if (!db || DbDialect(db) != kDialectSqlite) return;
    const int64_t bytes = FileSize(db->Name());
    if (bytes < 0) return;
    const double kb = static_cast<double>(bytes) / 1024.0;
    if (kb > limitKb) {
        MsgLog(std::string("ATENCIÓN") + kCrLf + kCrLf + "El tamaño de la base de datos supera los " +
                   Format(limitKb / 1024.0, "#,##0") + " MBytes," + kCrLf +
                   "es necesario que utilice la opción para compactarla.",
               vbExclamation);
    }
}

int16_t AccessFileFormat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    char head[32] = {};
    in.read(head, sizeof head);
    const std::string bytes(head, static_cast<size_t>(in.gcount()));
    if (bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0) return 3;
    if (bytes.size() >= 0x15 && bytes.compare(4, 15, "Standard Jet DB") == 0) return bytes[0x14] == 0 ? 8 : 10;
    if (bytes.size() >= 0x15 && bytes.compare(4, 15, "Standard ACE DB") == 0) return 12;
    return 0;
}

std::string CompactBackupName(const std::string& dbPath) {
    for (int n = 1; n <= 99; ++n) {
        const std::string candidate = NombreRespaldo(dbPath, n);
        if (NombreLibre(candidate)) return candidate;
    }
    return std::string();
}

std::string RespaldoMasReciente(const std::string& dbPath) {
    const FirmaDatos firma = FirmaDeDatos(dbPath);
    if (firma.idEmpresa < 0) return std::string();
    struct stat archivo {};
    const bool hayArchivo = ::stat(dbPath.c_str(), &archivo) == 0;
    const std::time_t ahora = std::time(nullptr);
    std::string mejor;
    OrdenRespaldo mejorOrden;
    for (int n = 1; n <= 99; ++n) {
        const std::string candidato = NombreRespaldo(dbPath, n);
        struct stat st {};
        if (!ArchivoPropio(candidato, st)) continue;
        // A backup name still held by the file itself is no backup of it.
        if (hayArchivo && st.st_dev == archivo.st_dev && st.st_ino == archivo.st_ino) continue;
        if (!EsArchivoDeDatos(candidato, firma.tabla, firma.clave, firma.idEmpresa)) continue;
        // The time its data were last written; one not come yet is no such
        // time (a clock set wrong, or a date set by hand), and ranks below
        // every real one.
        const OrdenRespaldo orden{st.st_mtim.tv_sec <= ahora, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
        if (mejor.empty() || mejorOrden < orden) {
            mejor = candidato;
            mejorOrden = orden;
        }
    }
    return mejor;
}

int32_t LastCompactDay() {
    const double day = std::nearbyint(Val(ReadIni(CfgFile, "DataBase", "Compact", "")));
    return day > 1000 ? static_cast<int32_t>(day) : 0;
}

std::string LastCompactCaption() {
    const int32_t day = LastCompactDay();
    if (day < 1001) return "Nunca compactada";
    return "Última compactación: " + FmtFechaTexto(day, 0);
}

CompactOutcome CompactDb(DbRef& db) {
    CompactOutcome out;
    if (!db || AvisoServidor(db, SoloArchivo::Compactar)) return out;
    if (MsgLog(kAskText, vbYesNo + vbExclamation) != vbYes) return out;
    DoEvents();

    const std::string name = db->Name();
    const std::string backup = CompactBackupName(name);
    if (backup.empty()) {
        MsgLog(kNoBackupText, vbExclamation);
        return out;
    }
    out.kbBefore = SizeKb(name);
    CloseObj(db);

    if (!SoleUse(name)) {
        MsgLog(kInUseText, vbExclamation);
        return out;
    }

    // The compacted copy is made and checked beside the file; the file
    // itself is not touched until the copy is known to be good.
    const std::string fresh = name + kSufijoCompactando;
    BorraCopia(fresh);
    try {
        CompactDatabase(name, fresh);
    } catch (const QsrError& e) {
        BorraCopia(fresh);
        out.code = e.Number();
        SetErr(e);
        WriteLog("CompactDb: Error " + std::to_string(e.Number()) + ", " + e.what() + ", " + name);
        MsgErr("No se pudo compactar la base de datos; queda sin cambios.\n" + name, vbExclamation);
        return out;
    }
    std::string problem;
    if (!IntegrityOk(fresh, problem)) {
        BorraCopia(fresh);
        out.code = kDaoBadFormat;
        WriteLog("CompactDb: verificación fallida, " + problem + ", " + name);
        MsgLog("La copia compactada de la base de datos no pasó la verificación de integridad; la base queda sin "
               "cambios.\n" + name,
               vbExclamation);
        return out;
    }

    // The file's data are kept under the backup's name, then the checked
    // copy replaces the file in one rename: whatever moment the program is
    // stopped at, the file is whole under its own name, compacted or not.
    if ((out.code = GuardaRespaldo(name, backup)) != 0) {
        BorraCopia(fresh);
        return out;
    }
    if ((out.code = RenameOrReport(fresh, name)) != 0) {
        // The file was not touched: its backup name goes with the copy.
        RemoveQuietly(backup);
        BorraCopia(fresh);
        return out;
    }

    out.done = true;
    out.backup = backup;
    out.kbAfter = SizeKb(name);
    WriteIni(CfgFile, "DataBase", "Compact", std::to_string(FechaDb));
    WriteLog("CompactDb: " + name + " compactada, respaldo " + backup);
    return out;
}

void SetNoHardLinksForTests(bool sinEnlaces) { gSinEnlacesDuros = sinEnlaces; }

namespace {

void TerminaCopia(const std::string& dbPath) {
    const std::string fresh = dbPath + kSufijoCompactando;
    std::error_code ec;
    if (!HayAlgo(fresh)) return;
    // A backup copy stopped half-way is not a backup.  Removing a name never
    // reaches through it: a link there goes, not what it leads to.
    for (int n = 1; n <= 99; ++n) {
        const std::string temporal = NombreRespaldo(dbPath, n) + kSufijoCopiando;
        if (HayAlgo(temporal)) {
            RemoveQuietly(temporal);
            WriteLog("TerminaCompactacion: se borró la copia incompleta " + temporal);
        }
    }

    if (fs::exists(dbPath, ec)) {
        // Stopped before the copy took the file's place: the file is as it
        // was.  The copy may be incomplete, and a backup name that is still
        // the file itself (its second link) would change with every save.
        // Both names are looked at as they stand: were the file's name a
        // link leading to a backup's name, that backup would be the file's
        // only data and stays.
        BorraCopia(fresh);
        struct stat archivo {};
        if (::lstat(dbPath.c_str(), &archivo) == 0) {
            for (int n = 1; n <= 99; ++n) {
                const std::string respaldo = NombreRespaldo(dbPath, n);
                struct stat st {};
                if (::lstat(respaldo.c_str(), &st) == 0 && st.st_dev == archivo.st_dev && st.st_ino == archivo.st_ino)
                    RemoveQuietly(respaldo);
            }
        }
        WriteLog("TerminaCompactacion: compactación interrumpida antes de cambiar los archivos; " + dbPath +
                 " queda como estaba, se borró " + fresh);
        Informa({TipoAviso::Informacion,
                 "La última compactación de la base de datos se interrumpió antes de terminar. La base de datos "
                 "quedó como estaba, sin compactar:\r\n" + dbPath +
                 "\r\n\r\nSe borró la copia compactada que había quedado a medio hacer. Puede volver a compactar "
                 "con «Compactar base de datos...»."});
        return;
    }

    // The file is missing: the compaction was stopped after the file was
    // set aside as a backup and before the copy took its name.  The file set
    // aside was the data file until then: the newest of the backups the
    // program made, whatever its number (the compaction took the first free
    // one, which may lie below older backups).  The copy takes the file's
    // name only when it is a file of the user's own, not a link: a link
    // there would put another file, or none, in the data file's place.  It
    // was checked before the file was set aside; it is checked again here.
    const std::string respaldo = RespaldoMasReciente(dbPath);
    std::string problema = "no es un archivo propio del usuario";
    struct stat copia {};
    if (ArchivoPropio(fresh, copia) && IntegrityOk(fresh, problema)) {
        fs::rename(fresh, dbPath, ec);
        if (!ec) {
            WriteLog("TerminaCompactacion: " + fresh + " pasa a ser " + dbPath +
                     (respaldo.empty() ? std::string() : ", respaldo " + respaldo));
            WriteIni(CfgFile, "DataBase", "Compact", std::to_string(static_cast<int32_t>(std::floor(Today()))));
            Informa({TipoAviso::Informacion,
                     "La última compactación de la base de datos se interrumpió antes de terminar y el archivo de "
                     "datos no estaba en su lugar. Se terminó ahora: la copia compactada, revisada, es la base de "
                     "datos\r\n" + dbPath +
                     (respaldo.empty() ? std::string(".")
                                       : "\r\ny el archivo anterior, sin compactar, quedó como respaldo:\r\n" +
                                             respaldo)});
            return;
        }
        problema = SysErrText(ec.value());
    }
    WriteLog("TerminaCompactacion: no se usó la copia compactada " + fresh + ", " + problema);
    // The copy cannot take the file's place: the backup goes back instead.
    std::string problemaRespaldo;
    if (!respaldo.empty() && IntegrityOk(respaldo, problemaRespaldo)) {
        fs::rename(respaldo, dbPath, ec);
        if (!ec) {
            BorraCopia(fresh);
            WriteLog("TerminaCompactacion: " + respaldo + " vuelve a ser " + dbPath);
            Informa({TipoAviso::Advertencia,
                     "La última compactación de la base de datos se interrumpió antes de terminar y el archivo de "
                     "datos no estaba en su lugar. La copia compactada no se pudo usar, así que se devolvió el "
                     "archivo anterior, sin compactar, a su lugar:\r\n" + respaldo + "\r\nes otra vez\r\n" +
                     dbPath});
            return;
        }
        problemaRespaldo = SysErrText(ec.value());
    }
    // Nothing could be put back: the opening tells the file is missing and
    // lists the folder.
    if (respaldo.empty()) {
        WriteLog("TerminaCompactacion: no hay junto a " + dbPath + " un respaldo del programa que devolver");
    } else {
        WriteLog("TerminaCompactacion: no se pudo devolver " + respaldo + " a " + dbPath + ", " + problemaRespaldo);
    }
}

}  // namespace

void TerminaCompactacion(const std::string& dbPath) {
    TerminaCopia(dbPath);
    // Whatever became of the copy, the engine's journal of it is of no use:
    // a copy is never finished from its journal, it is made again.
    const std::string diario = dbPath + kSufijoCompactando + kSufijoDiario;
    if (HayAlgo(diario) && !HayAlgo(dbPath + kSufijoCompactando)) {
        RemoveQuietly(diario);
        WriteLog("TerminaCompactacion: se borró " + diario);
    }
}

}  // namespace qsr
