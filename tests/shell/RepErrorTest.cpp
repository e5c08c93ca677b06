// The problem report on a server database: what the clerk sends to support,
// and the log it asks to attach, never carry the server's password.
#include <sys/stat.h>

#include <filesystem>
#include <optional>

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

// A password written in Conexion under a keyword that is not a password's
// (the server, the user, the base, a value of the address): the start is
// refused, and neither the problem report nor the log it asks to attach
// holds a piece of it, nor of Clave.
TEST_F(ShellTest, UnaClaveEnOtroValorDeConexionNoLlegaAlReporte) {
    CloseObj(DbSession.Db);
    WriteIni(CfgFile, "DataBase", "TiempoConexion", "2");
    ASSERT_EQ(::chmod(CfgFile.c_str(), 0600), 0);
    const size_t logAntes = ReadFileBytes(LogFilePath(Now())).size();
    for (const char* conexion : {
             "postgresql://qs/remu:s3creta%40srv9/base?hostaddr=127.0.0.1&port=1",
             "host=ana:s3creta@srv9 hostaddr=127.0.0.1 port=1 dbname=base",
             "user=ana:s3creta@srv9 host=127.0.0.1 port=1 dbname=base",
             "dbname=remu:s3creta@srv9 host=127.0.0.1 port=1",
             "postgresql://127.0.0.1:1/base?host=ana:s3creta%40srv9&hostaddr=127.0.0.1",
         }) {
        for (const bool conClave : {false, true}) {
            SCOPED_TRACE(std::string(conexion) + (conClave ? " con Clave" : ""));
            WriteIni(CfgFile, "DataBase", "Conexion", conexion);
            WriteIni(CfgFile, "DataBase", "Clave", conClave ? std::optional<std::string>("Cl4ve-aparte") : std::nullopt);
            EXPECT_FALSE(OpenComDb());
            EXPECT_FALSE(DbSession.Db);
            FrmRepError f;
            const std::string reporte = f.ReportText();
            const std::string log = ReadFileBytes(LogFilePath(Now())).substr(logAntes);
            for (const char* pieza : {"s3cr", "srv9", "Cl4ve"}) {
                EXPECT_EQ(reporte.find(pieza), std::string::npos) << pieza << " en: " << reporte;
                EXPECT_EQ(log.find(pieza), std::string::npos) << pieza << " en: " << log;
            }
        }
    }
}

}  // namespace
}  // namespace qsr::test
