// The data-folder fixture (see DataFolderFixture.h).
#include "support/db/DataFolderFixture.h"

#include <filesystem>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "common/Ini.h"
#include "db/DbSession.h"

namespace qsr::test {

// The settings-file paths are saved before being pointed into the test's folder, so TearDown can
// put them back. The session is reset last, so each test starts with nothing open whatever an
// earlier test left behind.
void DataFolderTest::SetUp() {
    savedCfg_ = CfgFile;
    savedIni_ = IniFile;
    CfgFile = (dir_ / "QsRemu.cfg").string();
    IniFile = (dir_ / "QsRemu.ini").string();
    SetCmdLine(std::vector<std::string>{"--dir=" + DataDir()});
    ResetSession();
}

void DataFolderTest::TearDown() {
    // CloseObj runs while the session still holds the database, before ResetSession clears it. The
    // command line is then emptied, so no later test inherits this folder.
    CloseObj(DbSession.Db);
    ResetSession();
    SetCmdLine(std::vector<std::string>{});
    CfgFile = savedCfg_;
    IniFile = savedIni_;
}

void DataFolderTest::ResetSession() {
    DbSession.Db.reset();
    DbSession.ConnectStr.clear();
    DbSession.DataDir.clear();
    // The dialect goes back to the embedded engine, which is the state of a program that has
    // opened nothing.
    DbSession.Dialect = kDialectSqlite;
    EmpresaActual = EmpresaActualRecord{};
    SesionUsuario = SesionUsuarioRecord{};
    EmpConfig = EmpConfigRecord{};
    EmprSeparadas = false;
    FechaDb = 0;
}

std::string DataFolderTest::DataDir() const { return (dir_ / "Datos").string() + "/"; }

std::string DataFolderTest::ComPath() const { return DataDir() + kComDbName; }

void DataFolderTest::OpenNewCommon(DbLayout layout, const std::string& claveSuper) {
    // create_directories makes every missing level, including the data folder itself. ASSERT_TRUE
    // returns from this method when opening fails, so LoadEmpSep then never runs.
    std::filesystem::create_directories(DataDir() + "Empresas");
    NewCommonDatabase(ComPath(), layout, claveSuper);
    ASSERT_TRUE(OpenComDb());
    LoadEmpSep();
}

// A query with no row gives -999, a value tests can tell apart from real counts. Otherwise
// values.at(0) is the first value of the result.
int32_t DataFolderTest::Int(const std::string& sql) {
    const DbResult r = DbSession.Db->Query(sql);
    return r.rows ? r.values.at(0).Lng() : -999;
}

std::string DataFolderTest::Text(const std::string& sql) {
    const DbResult r = DbSession.Db->Query(sql);
    return r.rows ? r.values.at(0).Str() : std::string("<none>");
}

}  // namespace qsr::test
