// The problem report on a server database: what the clerk sends to support,
// and the log it asks to attach, never carry the server's password.
#include <filesystem>

#include "common/Clock.h"
#include "common/Log.h"
#include "common/QsrError.h"
#include "shell/ShellFixture.h"
#include "support/pg/TestServer.h"
#include "ui/shell/FrmRepError.h"

namespace qsr::test {
namespace {

TEST_F(ShellTest, OnServerProblemReportAndLogKeepThePasswordOut) {
    const std::string clave = "Cl4ve-del-servidor";
    ServerDb server;
    CloseObj(DbSession.Db);
    WriteIni(CfgFile, "DataBase", "Conexion", server.Connect());
    WriteIni(CfgFile, "DataBase", "Clave", clave);
    ASSERT_TRUE(OpenComDb());
    ASSERT_NE(DbSession.ConnectStr.find(clave), std::string::npos);  // the session does hold it

    // A failing statement is logged with the engine's text.
    try {
        DbSession.Db->Execute("SELECT NoHay FROM NoExiste");
    } catch (const QsrError& e) {
        EXPECT_EQ(std::string(e.what()).find(clave), std::string::npos) << e.what();
        WriteLog(std::string("Prueba: ") + e.what());
    }

    FrmRepError f;
    const std::string reporte = f.ReportText();
    EXPECT_NE(reporte.find("PostgreSQL"), std::string::npos) << reporte;  // the engine is named
    EXPECT_EQ(reporte.find(clave), std::string::npos) << reporte;
    EXPECT_EQ(InfoBasicaReporte().find(clave), std::string::npos);
    const std::string log = ReadFileBytes(LogFilePath(Now()));
    EXPECT_NE(log.find("NoExiste"), std::string::npos);
    EXPECT_EQ(log.find(clave), std::string::npos);
    CloseObj(DbSession.Db);
}

}  // namespace
}  // namespace qsr::test
