// The common database on a shared data server: DataBase/Conexion of the
// configuration file opens the server's database at dialect 2, the first
// start makes the structure in the combined layout, and the password never
// reaches the log or a message.
#include <libpq-fe.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "AppFixture.h"
#include "common/Clock.h"
#include "common/Log.h"
#include "db/SqlBuilders.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

TEST(ServerConnectText, QuotesThePassword) {
    EXPECT_EQ(ServerConnectText("host=h dbname=d", ""), "host=h dbname=d");
    EXPECT_EQ(ServerConnectText("host=h", "a b'c\\"), "host=h password='a b\\'c\\\\'");
}

// An address whose password holds an "@", a ":", a "/", a "?" or a "#" as
// it stands is refused before any connection: libpq would take pieces of
// the password for the server, its port or the base, and they would reach
// the box and the log.  The box says how to write it and quotes nothing of
// it.
TEST_F(AppTest, AddressNotReadableAsWrittenIsRefusedQuotingNothing) {
    auto larga = [](size_t n) {
        return std::string(n, 'k') + "@" + std::string(n, 'm') + ":" + std::string(n, 'n');
    };
    const struct {
        const char* que;
        std::string clave;
    } casos[] = {
        {"@", "clave@secreta"},
        {"@ and :", "s3c@r:eto9"},
        {": and /", "r:et/o9"},
        {"? before @ and /", "kkkk?mmmm@nnnn/secreta"},  // libpq: server "nnnn", base "secreta@..."
        {"?", "kkkk?secreta"},
        {"#", "kkkk#secreta"},
        {"long", larga(1400)},
        {"longer than the settings file keeps", larga(3000)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        WriteIni(CfgFile, "DataBase", "Conexion", "postgresql://qsremu:" + c.clave + "@127.0.0.1:5432/qsremu");
        const size_t logAntes = ReadFileBytes(LogFilePath(Now())).size();
        Sink().Clear();
        EXPECT_FALSE(OpenComDb());
        EXPECT_FALSE(DbSession.Db);
        ASSERT_EQ(Sink().shown.size(), 1u);
        const std::string caja = Sink().Last();
        const std::string log = ReadFileBytes(LogFilePath(Now())).substr(logAntes);
        EXPECT_NE(caja.find("no se puede leer tal como está escrita"), std::string::npos) << caja;
        EXPECT_NE(caja.find("@ como %40, : como %3A, / como %2F"), std::string::npos) << caja;
        EXPECT_LT(caja.size(), 1000u);
        EXPECT_LT(log.size(), 1000u);
        // Nothing after the scheme: neither the user, the server nor any
        // piece of the password.
        for (const std::string& pieza : {std::string("qsremu:"), std::string("127.0.0.1"), std::string("secreta"),
                                         std::string("eto9"), std::string("et/o9"), std::string("kkkk"),
                                         std::string("mmmm"), std::string("nnnn")}) {
            EXPECT_EQ(caja.find(pieza), std::string::npos) << pieza << " en: " << caja;
            EXPECT_EQ(log.find(pieza), std::string::npos) << pieza << " en: " << log;
        }
    }
}

TEST_F(AppTest, OnServerOpenComDbMakesAndOpensTheServerDatabase) {
    ServerDb server;
    WriteIni(CfgFile, "DataBase", "Conexion", server.Connect());
    WriteIni(CfgFile, "DataBase", "Clave", "s3creta");
    ASSERT_TRUE(OpenComDb());
    ASSERT_TRUE(DbSession.Db);
    EXPECT_EQ(DbSession.Dialect, kDialectServer);
    EXPECT_EQ(DbSession.Db->Name(), server.Name());
    EXPECT_EQ(Int("SELECT count(*) FROM Usuarios WHERE Nombre='gerentex'"), 1);
    EXPECT_EQ(FechaDb, static_cast<int32_t>(std::floor(DbNow(DbSession.Db))));
    LoadEmpSep();
    EXPECT_FALSE(EmprSeparadas);  // one database: the combined layout
    // No data file was made.
    EXPECT_FALSE(std::filesystem::exists(ComPath()));
    const std::string log = ReadFileBytes(LogFilePath(Now()));
    EXPECT_NE(log.find("\tDB Version: PostgreSQL"), std::string::npos);
    EXPECT_EQ(log.find("s3creta"), std::string::npos);

    // Opening again finds the structure and makes nothing.
    CloseObj(DbSession.Db);
    ASSERT_TRUE(OpenComDb());
    EXPECT_EQ(Int("SELECT count(*) FROM Usuarios"), 1);
    EXPECT_TRUE(Sink().shown.empty());
    CloseObj(DbSession.Db);

    // A server that refuses the connection: the message names it, never
    // the password.
    WriteIni(CfgFile, "DataBase", "Conexion", server.Connect() + " dbname=no_existe");
    EXPECT_FALSE(OpenComDb());
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("no_existe"), std::string::npos) << Sink().Last();
    EXPECT_EQ(Sink().Last().find("s3creta"), std::string::npos) << Sink().Last();
    EXPECT_EQ(ReadFileBytes(LogFilePath(Now())).find("s3creta"), std::string::npos);
}

// A base's name that is itself a connection text with a password, beside
// the server's own address and a Clave in a private file: refused before
// the server is asked, whose complaint of a base that does not exist would
// quote the name, password and all, in the box and the log.
TEST_F(AppTest, OnServerUnaBaseEscritaComoConexionNoLlegaAlServidor) {
    ServerDb server;
    ASSERT_EQ(::chmod(CfgFile.c_str(), 0600), 0);
    WriteIni(CfgFile, "DataBase", "Clave", "otra");
    for (const char* base : {"postgresql://qsremu:s3creta@srv9/qsremu", "'user=qsremu password=s3creta'"}) {
        SCOPED_TRACE(base);
        WriteIni(CfgFile, "DataBase", "Conexion", server.Connect() + " dbname=" + base);
        const size_t logAntes = ReadFileBytes(LogFilePath(Now())).size();
        Sink().Clear();
        EXPECT_FALSE(OpenComDb());
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_NE(Sink().Last().find("no se puede leer tal como está escrita"), std::string::npos) << Sink().Last();
        const std::string log = ReadFileBytes(LogFilePath(Now())).substr(logAntes);
        EXPECT_EQ(Sink().Last().find("s3cr"), std::string::npos) << Sink().Last();
        EXPECT_EQ(log.find("s3cr"), std::string::npos) << log;
    }
}

// The text after "key=" in a connect text.
std::string ConnectValue(const std::string& connect, const std::string& key) {
    const size_t at = connect.find(key + "=");
    if (at == std::string::npos) return std::string();
    const size_t from = at + key.size() + 1;
    return connect.substr(from, connect.find(' ', from) - from);
}

void Admin(const std::string& sql) {
    PGconn* conn = PQconnectdb(ServerConnect().c_str());
    PGresult* r = PQexec(conn, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
}

// The README's set-up, on the test server: a login role with a password
// (createuser -P), its own database (createdb -O), reached over TCP where
// the server asks for the password (scram-sha-256), the password in a
// .pgpass file; the first start makes the structure.
TEST_F(AppTest, OnServerTheReadmeSetUpWorks) {
    const std::string who = "qsremu_" + std::to_string(::getpid());
    Admin("CREATE ROLE " + who + " LOGIN PASSWORD 'clave-de-prueba'");
    Admin("CREATE DATABASE " + who + " OWNER " + who + " TEMPLATE template0 ENCODING 'UTF8'");
    const std::string conexion = "host=127.0.0.1 port=" + ConnectValue(ServerConnect(), "port") + " dbname=" + who +
                                 " user=" + who;
    WriteIni(CfgFile, "DataBase", "Conexion", conexion);
    const std::string pgpass = (dir_ / "pgpass").string();
    WriteFileBytes(pgpass, "127.0.0.1:" + ConnectValue(ServerConnect(), "port") + ":" + who + ":" + who +
                               ":clave-de-prueba\n");
    ::chmod(pgpass.c_str(), 0600);
    const char* before = std::getenv("PGPASSFILE");
    const std::string saved = before ? before : "";
    ::setenv("PGPASSFILE", pgpass.c_str(), 1);
    const bool opened = OpenComDb();
    EXPECT_TRUE(opened) << Sink().Last();
    if (opened) {
        EXPECT_EQ(Int("SELECT count(*) FROM Usuarios WHERE Nombre='gerentex'"), 1);
        CloseObj(DbSession.Db);
    }
    // A wrong password is refused.
    WriteFileBytes(pgpass, "127.0.0.1:*:*:*:otra\n");
    Sink().Clear();
    EXPECT_FALSE(OpenComDb());
    EXPECT_EQ(Sink().shown.size(), 1u);
    if (before)
        ::setenv("PGPASSFILE", saved.c_str(), 1);
    else
        ::unsetenv("PGPASSFILE");
    Admin("DROP DATABASE " + who + " WITH (FORCE)");
    Admin("DROP ROLE " + who);
}

// Conexion written as a libpq address with its password, in a private
// settings file: the database opens, the log never holds the password, and
// a refused password names the server by its address and the user.
TEST_F(AppTest, OnServerConexionComoDireccionConSuClave) {
    const std::string who = "qsremu_uri_" + std::to_string(::getpid());
    Admin("CREATE ROLE " + who + " LOGIN PASSWORD 'clave-de-prueba'");
    Admin("CREATE DATABASE " + who + " OWNER " + who + " TEMPLATE template0 ENCODING 'UTF8'");
    const std::string port = ConnectValue(ServerConnect(), "port");
    const char* before = std::getenv("PGPASSFILE");
    const std::string saved = before ? before : "";
    ::setenv("PGPASSFILE", (dir_ / "sin-pgpass").c_str(), 1);  // the password comes from the address alone
    ASSERT_EQ(::chmod(CfgFile.c_str(), 0600), 0);
    WriteIni(CfgFile, "DataBase", "Conexion",
             "postgresql://" + who + ":clave-de-prueba@127.0.0.1:" + port + "/" + who);
    Sink().Clear();
    const bool opened = OpenComDb();
    EXPECT_TRUE(opened) << Sink().Last();
    if (opened) {
        EXPECT_EQ(Int("SELECT count(*) FROM Usuarios WHERE Nombre='gerentex'"), 1);
        CloseObj(DbSession.Db);
    }
    WriteIni(CfgFile, "DataBase", "Conexion", "postgresql://" + who + ":otra@127.0.0.1:" + port + "/" + who);
    Sink().Clear();
    EXPECT_FALSE(OpenComDb());
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("No se pudo conectar con el servidor de datos (servidor 127.0.0.1, puerto " + port +
                                      "): el servidor rechazó al usuario \"" + who + "\".\r\nPida al administrador "
                                      "del servidor de datos",
                                  0),
              0u)
        << Sink().Last();
    const std::string log = ReadFileBytes(LogFilePath(Now()));
    for (const char* clave : {"clave-de-prueba", ":otra@"}) {
        EXPECT_EQ(log.find(clave), std::string::npos) << clave;
        EXPECT_EQ(Sink().Last().find(clave), std::string::npos) << clave;
    }
    if (before)
        ::setenv("PGPASSFILE", saved.c_str(), 1);
    else
        ::unsetenv("PGPASSFILE");
    Admin("DROP DATABASE " + who + " WITH (FORCE)");
    Admin("DROP ROLE " + who);
}

}  // namespace
}  // namespace qsr::test
