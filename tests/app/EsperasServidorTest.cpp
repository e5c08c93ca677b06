// The shared server's settings of [DataBase]: the waits put in the connect
// text (their defaults, the office's values, 0 for none), the password
// refused in a settings file others can read, and the Spanish text of a
// server that cannot be reached, shown as it stands.
#include <sys/stat.h>

#include "AppFixture.h"
#include "common/Clock.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"

namespace qsr::test {
namespace {

TEST_F(AppTest, EsperasDelServidor) {
    struct Caso {
        const char* clave;
        const char* valor;
        const char* texto;
    };
    const Caso casos[] = {
        {nullptr, nullptr,
         "connect_timeout=10 keepalives=1 keepalives_idle=30 keepalives_interval=10 keepalives_count=3 "
         "tcp_user_timeout=60000 options='-c statement_timeout=120s'"},
        {"TiempoSentencia", "0", "statement_timeout=0s'"},
        {"TiempoSentencia", "-5", "statement_timeout=120s'"},
        {"TiempoConexion", "4", "connect_timeout=4 "},
        {"TiempoConexion", "1", "connect_timeout=2 "},
        {"KeepAlive", "0", "connect_timeout=10 keepalives=0 options="},
        {"KeepAlive", "5", "keepalives_idle=5 keepalives_interval=5 keepalives_count=3 tcp_user_timeout=20000 "},
    };
    for (const Caso& c : casos) {
        WriteIni(CfgFile, "DataBase", "TiempoSentencia", std::nullopt);
        WriteIni(CfgFile, "DataBase", "TiempoConexion", std::nullopt);
        WriteIni(CfgFile, "DataBase", "KeepAlive", std::nullopt);
        if (c.clave) WriteIni(CfgFile, "DataBase", c.clave, c.valor);
        EXPECT_NE(ServerWaitsText().find(c.texto), std::string::npos)
            << (c.clave ? c.clave : "-") << ": " << ServerWaitsText();
    }
}

// The password file readable by others is refused before anything is
// tried; private, the connection is tried, and a server that does not
// answer is told in Spanish with its address.
TEST_F(AppTest, LaClaveSoloEnUnArchivoPrivado) {
    WriteIni(CfgFile, "DataBase", "Conexion", "host=127.0.0.1 port=1 dbname=x user=y");
    WriteIni(CfgFile, "DataBase", "TiempoConexion", "2");
    WriteIni(CfgFile, "DataBase", "Clave", "s3creta");
    ASSERT_EQ(::chmod(CfgFile.c_str(), 0644), 0);
    Sink().Clear();
    EXPECT_FALSE(OpenComDb());
    ASSERT_EQ(Sink().shown.size(), 1u);
    const std::string t = Sink().Last();
    EXPECT_NE(t.find("El archivo de configuración\r\n" + CfgFile + "\r\nguarda la clave"), std::string::npos) << t;
    EXPECT_NE(t.find("chmod 600 " + CfgFile), std::string::npos) << t;
    EXPECT_EQ(t.find("s3creta"), std::string::npos);
    EXPECT_FALSE(DbSession.Db);

    ASSERT_EQ(::chmod(CfgFile.c_str(), 0600), 0);
    Sink().Clear();
    EXPECT_FALSE(OpenComDb());
    ASSERT_EQ(Sink().shown.size(), 1u);
    const std::string u = Sink().Last();
    // The box is the program's sentence alone, with no error number before it.
    EXPECT_EQ(u.rfind("No se pudo conectar con el servidor de datos (servidor 127.0.0.1, puerto 1): el servidor no "
                      "responde.\r\nEspere un momento y vuelva a intentarlo",
                      0),
              0u)
        << u;
    for (const char* ingles : {"could not", "connection", "refused", "server", "s3creta"})
        EXPECT_EQ(u.find(ingles), std::string::npos) << ingles << " en: " << u;
    EXPECT_EQ(ReadFileBytes(LogFilePath(Now())).find("s3creta"), std::string::npos);

    // The same failure caught by a window and shown as its error.
    Sink().Clear();
    try {
        DbOpenOptions opt;
        opt.connect = "host=127.0.0.1 port=1 dbname=x user=y connect_timeout=2";
        OpenDatabase("", opt);
        ADD_FAILURE() << "opened";
    } catch (const QsrError& e) {
        SetErr(e);
        MsgErr(e.what());
    }
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("No se pudo conectar con el servidor de datos (servidor 127.0.0.1, puerto 1)", 0), 0u)
        << Sink().Last();
}

// A password may also be written inside Conexion, as a keyword or in a
// libpq address: the file must then be private too, the address is read
// (the server named by its own address, not as the local one), and the
// password never reaches a box or the log.
TEST_F(AppTest, LaClaveDentroDeConexionTambienExigeUnArchivoPrivado) {
    const char* formas[] = {
        "host=127.0.0.1 port=1 dbname=x user=y password=s3creta",
        "postgresql://y:s3creta@127.0.0.1:1/x",
        "postgresql://127.0.0.1:1/x?user=y&password=s3creta",
        "postgres://y:s3cr%65ta@127.0.0.1:1/x",
    };
    WriteIni(CfgFile, "DataBase", "TiempoConexion", "2");
    // Only the lines this test writes: the month's log may already hold an
    // earlier test's, with the test server's own connect text.
    const size_t logAntes = ReadFileBytes(LogFilePath(Now())).size();
    for (const char* conexion : formas) {
        SCOPED_TRACE(conexion);
        WriteIni(CfgFile, "DataBase", "Conexion", conexion);
        ASSERT_EQ(::chmod(CfgFile.c_str(), 0644), 0);
        Sink().Clear();
        EXPECT_FALSE(OpenComDb());
        ASSERT_EQ(Sink().shown.size(), 1u);
        const std::string t = Sink().Last();
        EXPECT_NE(t.find("El archivo de configuración\r\n" + CfgFile +
                         "\r\nguarda la clave de la base de datos (Conexion) y otros usuarios"),
                  std::string::npos)
            << t;
        EXPECT_NE(t.find("chmod 600 " + CfgFile), std::string::npos) << t;
        EXPECT_FALSE(DbSession.Db);

        ASSERT_EQ(::chmod(CfgFile.c_str(), 0600), 0);
        Sink().Clear();
        EXPECT_FALSE(OpenComDb());
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last().rfind("No se pudo conectar con el servidor de datos (servidor 127.0.0.1, puerto 1): el "
                                      "servidor no responde.",
                                      0),
                  0u)
            << Sink().Last();
        const std::string log = ReadFileBytes(LogFilePath(Now())).substr(logAntes);
        EXPECT_NE(log.find("PostgreSQL: no se pudo conectar ("), std::string::npos);
        for (const std::string& texto : {std::string("s3cr"), std::string("postgres")}) {
            EXPECT_EQ(t.find(texto), std::string::npos) << texto;
            EXPECT_EQ(Sink().Last().find(texto), std::string::npos) << texto;
            EXPECT_EQ(log.find(texto), std::string::npos) << texto;
        }
    }

    // A text libpq cannot read is refused in the program's words: libpq's
    // own complaint would quote it.
    for (const char* ilegible : {"postgresql://y:s3creta@127.0.0.1:1/x?no_existe=1",
                                 "host=127.0.0.1 password='s3creta"}) {
        SCOPED_TRACE(ilegible);
        WriteIni(CfgFile, "DataBase", "Conexion", ilegible);
        Sink().Clear();
        EXPECT_FALSE(OpenComDb());
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_NE(Sink().Last().find("no se puede leer"), std::string::npos) << Sink().Last();
        EXPECT_EQ(Sink().Last().find("s3cr"), std::string::npos) << Sink().Last();
        EXPECT_EQ(ReadFileBytes(LogFilePath(Now())).substr(logAntes).find("s3cr"), std::string::npos);
    }
}

// A password hidden where no password keyword names it is refused before
// anything is tried, with Clave set or not, and its pieces never reach a
// box or the log.  A value that is not a password's with a ":" and then an
// "@" (as a user and password are written before a server) counts as a
// password kept in the file: one others can read is refused for it first,
// with the fix of its mode.  Other hidden forms (a base's name that is
// itself a connection text) are refused as unreadable in either mode.
TEST_F(AppTest, UnaClaveEscondidaEnOtraParteDeConexionSeRechaza) {
    const struct {
        const char* conexion;
        bool comoUsuarioYClave;  // a value with ":" and then "@"
    } formas[] = {
        {"postgresql://127.0.0.1/y:s3creta@srv9/x?port=1", true},  // libpq: base "y:s3creta@srv9/x"
        {"postgresql://127.0.0.1/x?port=1&application_name=y:s3creta@srv9", true},
        {"postgresql://127.0.0.1:1/postgresql%3A%2F%2Fy%3As3creta%40srv9%2Fx", true},
        {"host=127.0.0.1 port=1 dbname=postgresql://y:s3creta@srv9/x", true},
        {"host=127.0.0.1 port=1 dbname=postgres://y:s3creta@srv9/x", true},
        {"host=127.0.0.1 port=1 dbname='user=y password=s3creta'", false},
        {"host=127.0.0.1 port=1 dbname=x user=postgresql://y:s3creta@srv9", true},
        // A user and password before the server, read by libpq as the
        // server, the user or the base (hostaddr: no name is looked up).
        {"postgresql://qs/remu:s3creta%40srv9/base?hostaddr=127.0.0.1&port=1", true},
        {"host=ana:s3creta@srv9 hostaddr=127.0.0.1 port=1 dbname=base", true},
        {"user=ana:s3creta@srv9 host=127.0.0.1 port=1 dbname=base", true},
        {"dbname=remu:s3creta@srv9 host=127.0.0.1 port=1", true},
        {"postgresql://127.0.0.1:1/base?host=ana:s3creta%40srv9&hostaddr=127.0.0.1", true},
    };
    WriteIni(CfgFile, "DataBase", "TiempoConexion", "2");
    const size_t logAntes = ReadFileBytes(LogFilePath(Now())).size();
    for (const auto& f : formas) {
        for (const unsigned modo : {0644u, 0600u}) {
            for (const bool conClave : {false, true}) {
                SCOPED_TRACE(std::string(f.conexion) + (modo == 0644u ? " (legible por otros)" : " (privado)") +
                             (conClave ? " con Clave" : ""));
                WriteIni(CfgFile, "DataBase", "Conexion", f.conexion);
                WriteIni(CfgFile, "DataBase", "Clave",
                         conClave ? std::optional<std::string>("Cl4ve-aparte") : std::nullopt);
                ASSERT_EQ(::chmod(CfgFile.c_str(), modo), 0);
                Sink().Clear();
                EXPECT_FALSE(OpenComDb());
                EXPECT_FALSE(DbSession.Db);
                ASSERT_EQ(Sink().shown.size(), 1u);
                const std::string caja = Sink().Last();
                if (modo == 0644u && f.comoUsuarioYClave) {
                    EXPECT_NE(caja.find("El archivo de configuración\r\n" + CfgFile +
                                        "\r\nguarda la clave de la base de datos (" +
                                        (conClave ? "Clave y Conexion" : "Conexion") + ") y otros usuarios"),
                              std::string::npos)
                        << caja;
                    EXPECT_NE(caja.find("chmod 600 " + CfgFile), std::string::npos) << caja;
                } else {
                    EXPECT_NE(caja.find("no se puede leer tal como está escrita"), std::string::npos) << caja;
                    if (f.comoUsuarioYClave) {
                        EXPECT_NE(caja.find("tiene un \":\" y más adelante una \"@\""), std::string::npos) << caja;
                    }
                }
                const std::string log = ReadFileBytes(LogFilePath(Now())).substr(logAntes);
                EXPECT_EQ(log.find("no se pudo conectar"), std::string::npos) << log;
                for (const char* pieza : {"s3cr", "srv9", "Cl4ve"}) {
                    EXPECT_EQ(caja.find(pieza), std::string::npos) << pieza << " en: " << caja;
                    EXPECT_EQ(log.find(pieza), std::string::npos) << pieza << " en: " << log;
                }
            }
        }
    }
    ASSERT_EQ(::chmod(CfgFile.c_str(), 0600), 0);
}

}  // namespace
}  // namespace qsr::test
