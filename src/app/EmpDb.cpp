// Company database files (see EmpDb.h).
#include "app/EmpDb.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/DbCompact.h"
#include "common/Archivos.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/PuntoCritico.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbLinks.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/UpgradeEmpr.h"

namespace qsr {

namespace fs = std::filesystem;

const std::array<const char*, 27> kComTables = {
    "AFP",          "AnoMesEmpr", "Cajas",    "ComisAFP", "Empresas",    "ExCajasReg", "Festivos",
    "Impuestos",    "Isapres",    "Mutual",   "NombresAPV", "Param",     "TipoDoc",    "TramosAsigFam",
    "Zonas",        "ParamZonas", "UF",       "Usuarios", "PrivEmpresa", "Bancos",     "Regiones",
    "Ciudades",     "Comunas",    "CausalesFin", "CiasCovid", "Email",   "Paises",
};

std::string EmpFileName(const std::string& rut, int32_t idEmpresa) {
    return rut + "_" + std::to_string(idEmpresa) + ".db";
}

std::string EmpFilePath(const std::string& rut, int32_t idEmpresa) {
    return DbSession.DataDir + kEmpresasFolder + EmpFileName(rut, idEmpresa);
}

int32_t EmpIdDeArchivo(const std::string& path) {
    const std::string nombre = fs::path(path).filename().string();
    const std::string fin = ".db";
    if (nombre.size() <= fin.size() || nombre.compare(nombre.size() - fin.size(), fin.size(), fin) != 0) return 0;
    const size_t raya = nombre.rfind('_', nombre.size() - fin.size());
    if (raya == std::string::npos || raya == 0) return 0;
    const std::string id = nombre.substr(raya + 1, nombre.size() - fin.size() - raya - 1);
    // The key as EmpFileName writes it: digits alone, no leading zero.
    if (id.empty() || id.size() > 9 || id[0] == '0' ||
        !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return 0;
    return static_cast<int32_t>(std::stol(id));
}

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool RenameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) WriteLog("OpenEmpDb: Error " + std::to_string(ec.value()) + ", " + ec.message() + ", " + from);
    return !ec;
}

bool UpdateRut(int32_t idEmpresa, const std::string& rut) {
    return ExecSql(DbSession.Db,
                   "UPDATE Empresas SET Rut=" + SqlStr(rut) + " WHERE IdEmpresa = " + std::to_string(idEmpresa),
                   true) >= 0;
}

// The RUT that names the company's file.  A RUT stored with dots or a dash
// (older versions) becomes its number: the file is renamed and the row
// updated, and the two are kept in agreement when either step fails, so the
// company's data are always found again under the name the row gives.  A
// text that is not a valid RUT is left as it is: its number would be 0.
std::string FileRut(const std::string& rut, int32_t idEmpresa) {
    if (rut.find('-') == std::string::npos && rut.find('.') == std::string::npos) return rut;
    const int32_t number = RutNum(rut);
    if (number <= 0) return rut;
    const std::string numText = std::to_string(number);
    const std::string oldPath = EmpFilePath(rut, idEmpresa);
    const std::string newPath = EmpFilePath(numText, idEmpresa);
    const bool oldExists = Exists(oldPath);
    const bool newExists = Exists(newPath);

    if (oldExists && newExists) return rut;   // two files: the one the row names stays in use
    if (!oldExists && !newExists) return rut; // no file yet: it is made under the stored name
    if (oldExists && !RenameFile(oldPath, newPath)) return rut;
    // The file now carries the number (or already did, after an earlier
    // rename whose row update failed).
    if (UpdateRut(idEmpresa, numText)) return numText;
    if (oldExists && RenameFile(newPath, oldPath)) return rut;
    return numText;
}

// The message for a company whose file is missing: the expected file, the
// folder when it is gone too, and the files beside it that carry its name
// (set aside by a deletion, compaction backups), from which it may be
// restored.
void ReportaArchivoFaltante(const std::string& path) {
    const fs::path file(path);
    const fs::path folder = file.parent_path();
    const std::string name = file.filename().string();
    std::error_code ec;
    const bool folderExists = fs::is_directory(folder, ec);
    std::vector<std::string> beside;
    if (folderExists) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
            const std::string n = entry.path().filename().string();
            if (n.size() > name.size() && n.compare(0, name.size(), name) == 0) beside.push_back(n);
        }
        std::sort(beside.begin(), beside.end());
    }
    std::string text = "No se encontró el archivo de datos de la empresa:\r\n" + path;
    if (!folderExists) text += "\r\n(tampoco existe la carpeta " + folder.string() + ")";
    if (!beside.empty()) {
        text += "\r\n\r\nEn la misma carpeta hay:";
        for (const std::string& n : beside) text += "\r\n    " + n;
    }
    text += "\r\n\r\nLa empresa no se abrió. Recupere el archivo desde un respaldo y vuelva a abrirla.";
    WriteLog("OpenEmpDb: no existe el archivo de la empresa " + path);
    Informa({TipoAviso::Advertencia, text});
}

void RemoveWithCompanions(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal", "-shm", ""}) fs::remove(path + suffix, ec);
}

// A file's contents reach the disk.
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The folder entry of a rename reaches the disk before the row that needs it
// is committed.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool CreaArchivoEmpresa(const std::string& path, const std::function<void(const DbRef&)>& llena) {
    const fs::path file(path);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);  // a failure shows when the file is made
    const std::string temp = path + ".creando";
    RemoveWithCompanions(temp);
    auto falla = [&](int32_t number, const std::string& what) {
        RemoveWithCompanions(temp);
        WriteLog("CreaArchivoEmpresa: Error " + std::to_string(number) + ", " + what + ", " + path);
        Informa({TipoAviso::Advertencia, "Error " + std::to_string(number) + ", " + what + "\r\n" + path});
        return false;
    };
    try {
        // The structure and the company's first rows in one transaction.
        NewCompanyDatabase(temp, llena, true);
    } catch (const QsrError& e) {
        return falla(e.Number(), e.what());
    } catch (const std::exception& e) {
        return falla(kErrInternal, e.what());
    }
    // Everything written reaches the disk before the file takes its name.
    if (!SyncFile(temp)) return falla(kErrInternal, "no se pudo escribir el archivo en el disco");
    if (Exists(path)) {
        const std::string aside = CompactBackupName(path);
        if (aside.empty() || !RenameFile(path, aside))
            return falla(58, "ya existe un archivo con ese nombre y no se pudo dejar aparte");
        WriteLog("CreaArchivoEmpresa: el archivo que había se dejó como " + aside);
    }
    PuntoCritico("CreaArchivoEmpresa: archivo en su lugar");
    if (!RenameFile(temp, path)) return falla(kErrInternal, "no se pudo dejar el archivo en su lugar");
    SyncFolder(file.parent_path());
    return true;
}

bool LinkComTables(std::string pwdConnect) {
    const std::string source = DbSession.DataDir + kComDbName;
    const DbRef& db = DbSession.Db;
    bool relinkAll = true;
    // The first link attaches the file (or finds that it cannot be read);
    // the others are settled together.
    if (!LinkMdb(db, source, kComTables[0], "", relinkAll, true, pwdConnect)) return false;
    LinkTables(db, source, std::vector<std::string>(kComTables.begin() + 1, kComTables.end()), true, pwdConnect);
    CreateAttachedQueries(db);
    return true;
}

bool OpenEmpDb(int32_t idEmpresa, bool nueva) {
    if (idEmpresa == 0) return false;
    std::string rut;
    RecordsetPtr rs =
        OpenRs(DbSession.Db, "SELECT Rut FROM Empresas WHERE IdEmpresa = " + std::to_string(idEmpresa), true);
    if (rs && !rs->Eof()) rut = TrimBlanks(GetField(rs->Fields("Rut")).Str());
    CloseRs(rs);
    if (rut.empty()) return false;
    rut = FileRut(rut, idEmpresa);

    const DbRef previous = DbSession.Db;
    const std::string previousConnect = DbSession.ConnectStr;
    const int32_t previousFecha = FechaDb;

    const std::string path = EmpFilePath(rut, idEmpresa);
    TerminaCompactacion(path);
    if (!Exists(path)) {
        if (!nueva) {
            ReportaArchivoFaltante(path);
            return false;
        }
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);  // a failure shows in the write test below
    }
    if (!CreaArchivoSiFalta("OpenEmpDb", path, [](const std::string& p) { NewCompanyDatabase(p); })) return false;
    if (!TestWriteDir(path + "_txt", true)) return false;

    std::string connect;
    DbRef db = AbreArchivoDatos(path, connect);
    if (!db) return false;
    DbSession.Db = db;
    DbSession.ConnectStr = connect;
    FechaDb = static_cast<int32_t>(std::floor(DbNow(db)));

    // The previous database stays open until the company file is fully
    // opened, linked and upgraded, so a failure leaves the program on it.
    auto restore = [&](const std::string& why) {
        WriteLog("OpenEmpDb: " + why + ", " + path);
        CloseObj(db);
        DbSession.Db = previous;
        DbSession.ConnectStr = previousConnect;
        FechaDb = previousFecha;
        return false;
    };

    // A file of a newer program is refused before anything is done to it.
    if (ReadStructureVersion(db, "ParamEmp", "VERBDEMP") > kLastVerBdEmp) {
        CorrigeBaseEmpr(db, static_cast<int16_t>(idEmpresa), true);
        return restore("la base de datos es de una versión posterior del programa");
    }
    ChkDbSize(db, kDbSizeLimitKb);
    if (!LinkComTables(connect.empty() ? connect : connect.substr(1)))
        return restore("no se pudieron vincular las tablas comunes");
    const UpgradeResult upgrade = CorrigeBaseEmpr(db, static_cast<int16_t>(idEmpresa), true);
    if (!upgrade.Ok()) return restore("la estructura no quedó actualizada");

    DbRef closing = previous;
    if (closing && closing != db) CloseObj(closing);
    return true;
}

}  // namespace qsr
