// The data folder and the common database file (see ComDb.h).
#include "app/ComDb.h"

#include <cmath>
#include <filesystem>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Hash.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbLinks.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "db/schema/NewDatabase.h"

namespace qsr {

namespace fs = std::filesystem;

std::string DbPassword() { return ReadIni(CfgFile, "DataBase", "Clave", ""); }

std::string SuperUserInitialPassword() { return ReadIni(CfgFile, "Config", "ClaveInicial", ""); }

std::string DataDirOption(const std::string& programDir) {
    std::string dir = TrimBlanks(CmdLineParam("Dir", "", ""));
    if (dir.empty()) return dir;
    dir = StrReplace(dir, "%App%", programDir, vbTextCompare);
    std::error_code ec;
    const fs::path abs = fs::absolute(fs::path(dir), ec);
    if (!ec) dir = abs.lexically_normal().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string DataFolder() {
    std::string dir = DataDirOption(QelEnv.AppDir);
    if (dir.empty()) dir = QelEnv.WorkDir + "/Datos/";
    return dir;
}

bool CreaArchivoSiFalta(const std::string& rutina, const std::string& path,
                        const std::function<void(const std::string&)>& crea) {
    std::error_code ec;
    if (fs::exists(path, ec)) return true;
    try {
        crea(path);
        return true;
    } catch (const QsrError& e) {
        WriteLog(rutina + ": Error " + std::to_string(e.Number()) + ", " + e.what() + ", " + path);
        MsgLog("Error " + std::to_string(e.Number()) + ", " + e.what() + "\n" + path, vbExclamation);
    } catch (const std::exception& e) {
        WriteLog(rutina + ": Error " + std::to_string(kErrInternal) + ", " + e.what() + ", " + path);
        MsgLog("Error " + std::to_string(kErrInternal) + ", " + e.what() + "\n" + path, vbExclamation);
    }
    return false;
}

DbRef AbreArchivoDatos(const std::string& path, std::string& connect) {
    connect.clear();
    SetDbSecurity(path, DbPassword(), CfgFile, kProtectCode, connect);
    try {
        DbOpenOptions options;
        options.connect = connect;
        return OpenDatabase(path, options);
    } catch (const QsrError& e) {
        MsgLog("Error " + std::to_string(e.Number()) + ", " + e.what() + "\n" + path, vbExclamation);
        return nullptr;
    }
}

bool OpenComDb() {
    const std::string dir = DataFolder();
    DbSession.DataDir = dir;
    const std::string path = dir + kComDbName;

    std::error_code ec;
    fs::create_directories(dir, ec);  // a failure shows in the write test below
    // A new common database is made at the current structure, not copied
    // from an empty template.
    if (!CreaArchivoSiFalta("OpenComDb", path, [](const std::string& p) {
            NewCommonDatabase(p, DbLayout::Separate, HashPassword(SuperUserInitialPassword()));
        }))
        return false;
    if (!TestWriteDir(path + "_txt", true)) return false;

    std::string connect;
    const DbRef db = AbreArchivoDatos(path, connect);
    DbSession.ConnectStr = connect;
    if (!db) return false;
    DbSession.Db = db;
    WriteLog("DB Version: " + DbVersion(db));
    FechaDb = static_cast<int32_t>(std::floor(DbNow(db)));
    return true;
}

void LoadEmpSep() {
    EmprSeparadas = false;
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT Codigo FROM Param WHERE Tipo='EMPSEP'", true);
    if (!rs) return;
    if (rs->Eof()) {
        ExecSql(DbSession.Db,
                "INSERT INTO Param(idEmpresa, Tipo, Codigo, Valor) VALUES(-1, 'EMPSEP', 0,'Empr. Separadas')", true);
    } else {
        EmprSeparadas = GetField(rs->Fields("Codigo")).Dbl() != 0;
    }
    CloseRs(rs);
}

}  // namespace qsr
