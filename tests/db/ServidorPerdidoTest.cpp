// A data server that goes away, comes back, freezes or cannot be reached:
// the clerk reads Spanish texts that name the server and port and say what
// to do, never libpq's English nor a statement; the next action outside a
// transaction connects again by itself; a frozen server is given up within
// the statement time-out.  These are about the server alone.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "DbFixture.h"
#include "db/DbSession.h"
#include "db/EsperaServidor.h"

namespace qsr {
namespace {

using test::DbFixture;

// What a clerk's text must not hold: libpq's and the server's English, and
// statements.
void SinInglesNiSql(const std::string& texto) {
    for (const char* palabra :
         {"server", "Server", "connection", "Connection", "could not", "closed", "unexpectedly", "refused", "timeout",
          "failed", "does not exist", "FATAL", "ERROR", "terminating", "SELECT", "INSERT", "UPDATE", "PostgreSQL"})
        EXPECT_EQ(texto.find(palabra), std::string::npos) << palabra << " en: " << texto;
}

// The same sentence never twice in one text.
void SinRepetir(const std::string& texto) {
    const size_t punto = texto.find(". ");
    if (punto == std::string::npos) return;
    const std::string primera = texto.substr(0, punto);
    EXPECT_EQ(texto.find(primera, punto), std::string::npos) << texto;
}

std::string Script() {
    const char* datos = std::getenv("QSR_TEST_DATA");
    return std::string(datos ? datos : "tests/data") + "/../support/pg/pgcluster.sh";
}

int Cluster(const std::string& orden, const std::string& estado) {
    return std::system(("sh '" + Script() + "' " + orden + " '" + estado + "' >/dev/null 2>&1").c_str());
}

// A server of the test's own, to stop and start again.
class OnServerPropio : public ::testing::Test {
protected:
    void SetUp() override {
        estado = (dir / "pg").string();
        ASSERT_EQ(Cluster("start", estado), 0);
        std::ifstream f(estado + "/connect.txt");
        std::getline(f, connect);
        port = connect.substr(connect.find("port=") + 5);
        port = port.substr(0, port.find(' '));
        DbOpenOptions opt;
        opt.connect = connect;
        db = OpenDatabase("", opt);
        DbSession = DbSessionRecord{};
        DbSession.Db = db;
        DbSession.Dialect = kDialectServer;
        test::Sink().Clear();
    }
    void TearDown() override {
        DbSession = DbSessionRecord{};
        if (db) db->Close();
        Cluster("stop", estado);
    }
    DbValue Uno() {
        RecordsetPtr rs = OpenRs(db, "SELECT 1 AS n", true);
        DbValue v = rs && !rs->Eof() ? GetField(rs->Fields(0)) : DbValue();
        CloseRs(rs);
        return v;
    }

    test::TempDir dir;
    std::string estado, connect, port;
    DbRef db;
};

TEST_F(OnServerPropio, UnServidorQueVuelveSeRetomaSolo) {
    ASSERT_EQ(Uno().Lng(), 1);
    ASSERT_EQ(Cluster("pause", estado), 0);
    // Away: the box says so in the clerk's words, with the server and port.
    EXPECT_TRUE(Uno().IsNull());
    const std::string caja = test::Sink().Last();
    EXPECT_NE(caja.find("El servidor de datos (servidor "), std::string::npos) << caja;
    EXPECT_NE(caja.find("puerto " + port + ") no responde."), std::string::npos) << caja;
    EXPECT_NE(caja.find("avise al administrador de la oficina"), std::string::npos) << caja;
    SinInglesNiSql(caja);
    SinRepetir(caja);
    // Back: the next action connects again by itself.
    ASSERT_EQ(Cluster("resume", estado), 0);
    test::Sink().Clear();
    EXPECT_EQ(Uno().Lng(), 1);
    EXPECT_TRUE(test::Sink().shown.empty());
    // A statement prepared before is prepared again on the new connection.
    EXPECT_EQ(Uno().Lng(), 1);
}

TEST_F(OnServerPropio, LaGrabacionEnCursoSePierdeEntera) {
    db->Execute("CREATE TABLE t (a integer)", {});
    db->BeginTrans();
    const test::TransaccionDeLaPrueba propia;  // the test's, not the program's
    db->Execute("INSERT INTO t (a) VALUES (1)", {});
    ASSERT_EQ(Cluster("pause", estado), 0);
    EXPECT_EQ(ExecSql(db, "INSERT INTO t (a) VALUES (2)", true), -1);
    const std::string caja = test::Sink().Last();
    EXPECT_NE(caja.find("Se perdió la conexión con el servidor de datos (servidor "), std::string::npos) << caja;
    EXPECT_NE(caja.find("se anuló entero: no se grabó nada de ello."), std::string::npos) << caja;
    SinInglesNiSql(caja);
    SinRepetir(caja);
    EXPECT_TRUE(db->TransactionLost());
    // What follows in the lost transaction says the same, once.
    try {
        db->Execute("INSERT INTO t (a) VALUES (3)", {});
        ADD_FAILURE() << "a statement ran in a lost transaction";
    } catch (const DbException& e) {
        EXPECT_EQ(std::string(e.what()), caja);
    }
    db->Rollback();
    ASSERT_EQ(Cluster("resume", estado), 0);
    EXPECT_EQ(Uno().Lng(), 1);
    EXPECT_EQ(db->Query("SELECT count(*) FROM t", {}).values.at(0).Lng(), 0);
}

// A backend that stops answering (frozen) is given up within the
// statement time-out, and the next action works on a new connection.
class OnServerCongelado : public DbFixture {};

TEST_F(OnServerCongelado, SeDejaDeEsperarDentroDelTiempo) {
    DbOpenOptions opt;
    opt.connect = server->Connect() + " options='-c statement_timeout=2s'";
    DbRef lento = OpenDatabase("", opt);
    DbSession.Db = lento;
    DbSession.Dialect = kDialectServer;
    const pid_t pid = static_cast<pid_t>(lento->Query("SELECT pg_backend_pid()", {}).values.at(0).Lng());
    ASSERT_GT(pid, 0);
    struct Sigue {
        pid_t pid;
        ~Sigue() { ::kill(pid, SIGCONT); }
    } sigue{pid};
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    test::Sink().Clear();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ExecSql(lento, "SELECT 2", true), -1);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // 2 s of time-out, 1 s for the answer, the watch's step; a frozen server
    // not given up would hold the call for good.
    EXPECT_LT(s, 15.0);
    EXPECT_GE(s, 2.0);
    // Told as a server that did not answer in time, not as a lost connection.
    const std::string caja = test::Sink().Last();
    EXPECT_NE(caja.find("El servidor de datos (servidor "), std::string::npos) << caja;
    EXPECT_NE(caja.find(") no respondió dentro de 3 segundos: se dejó de esperar y se cortó la conexión. "
                        "La última acción no se completó."),
              std::string::npos)
        << caja;
    EXPECT_EQ(caja.find("Se perdió la conexión"), std::string::npos) << caja;
    SinInglesNiSql(caja);
    ::kill(pid, SIGCONT);
    EXPECT_EQ(lento->Query("SELECT 3", {}).values.at(0).Lng(), 3);
    lento->Close();
}

// A statement the server itself ends at its time-out: told with the
// time-out, and the connection goes on.
TEST_F(OnServerCongelado, UnaInstruccionQueElServidorTerminaDiceSuPlazo) {
    DbOpenOptions opt;
    opt.connect = server->Connect() + " options='-c statement_timeout=1s'";
    DbRef lento = OpenDatabase("", opt);
    test::Sink().Clear();
    EXPECT_EQ(ExecSql(lento, "SELECT pg_sleep(3)", true), -1);
    const std::string caja = test::Sink().Last();
    EXPECT_NE(caja.find(") no respondió dentro de 1 segundo y canceló la instrucción, que no se completó."),
              std::string::npos)
        << caja;
    SinInglesNiSql(caja);
    EXPECT_EQ(lento->Query("SELECT 3", {}).values.at(0).Lng(), 3);
    lento->Close();
}

// A statement that waits for a row another session holds: the hook is told
// the lock wait's end beside the time-out, and the wait ends at the first,
// told as another clerk's save under way.
TEST_F(OnServerCongelado, LaEsperaDeUnaFilaBloqueadaTerminaEnSuPropioPlazo) {
    DbOpenOptions opt;
    // A lock is waited for 3,6 s; a statement, 4 s and 2 s for its answer.
    opt.connect = server->Connect() + " options='-c statement_timeout=4s'";
    DbRef lento = OpenDatabase("", opt);
    db->Execute("CREATE TABLE t (a integer PRIMARY KEY, b integer)", {});
    db->Execute("INSERT INTO t VALUES (1, 0)", {});
    db->BeginTrans();
    db->Execute("UPDATE t SET b = 1 WHERE a = 1", {});
    EsperaServidor visto;
    FijaEsperaServidor([&visto](const EsperaServidor& e) {
        if (!e.termina) visto = e;
        return true;
    });
    std::string mensaje;
    lento->BeginTrans();
    try {
        lento->Execute("UPDATE t SET b = 2 WHERE a = 1", {});
        ADD_FAILURE() << "the row was not held";
    } catch (const DbException& e) {
        mensaje = e.what();
    }
    lento->Rollback();
    FijaEsperaServidor({});
    db->Rollback();
    EXPECT_EQ(visto.bloqueoMs, 3600);
    EXPECT_EQ(visto.limiteMs, 6000);
    EXPECT_GE(visto.esperadoMs, 3000);
    EXPECT_LT(visto.esperadoMs, 3600 + 500);
    EXPECT_EQ(mensaje.rfind("Otro usuario está grabando esos datos en este momento", 0), 0u) << mensaje;
    lento->Close();
}

// A wait the clerk stops: the hook is told between slices and its "no"
// ends the call within a moment, with the clerk's text; a statement the
// server answers at once never reaches it; no database call starts from
// inside it.
class OnServerDetenido : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        DbOpenOptions opt;
        // A time-out far off: only the clerk ends these waits.
        opt.connect = server->Connect() + " options='-c statement_timeout=60s'";
        lento = OpenDatabase("", opt);
        DbSession.Db = lento;
        DbSession.Dialect = kDialectServer;
        FijaEsperaServidor([this](const EsperaServidor& e) {
            if (e.termina) {
                ++terminadas;
                return true;
            }
            ++avisos;
            donde = e.donde;
            limite = e.limiteMs;
            if (avisos == 1) {
                try {
                    lento->Query("SELECT 1", {});
                } catch (const DbException& ex) {
                    desdeElGancho = ex.what();
                }
            }
            return !armado || avisos < detenerTras;
        });
    }
    void TearDown() override {
        FijaEsperaServidor({});
        if (pid > 0) ::kill(pid, SIGCONT);
        if (lento) lento->Close();
        DbFixture::TearDown();
    }
    pid_t Backend() { return static_cast<pid_t>(lento->Query("SELECT pg_backend_pid()", {}).values.at(0).Lng()); }
    // Runs sql as an action does; seconds it took.
    double Accion(const std::string& sql) {
        test::Sink().Clear();
        avisos = terminadas = 0;
        armado = true;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(ExecSql(lento, sql, true), -1) << sql;
        armado = false;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    DbRef lento;
    pid_t pid = 0;
    bool armado = false;  // the hook stops only the waits of Accion (and of a connection opened by the test)
    int avisos = 0, terminadas = 0, detenerTras = 3;
    int64_t limite = 0;
    std::string donde, desdeElGancho;
};

TEST_F(OnServerDetenido, UnServidorCongeladoSeDejaDeEsperarAlDetener) {
    pid = Backend();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const double s = Accion("SELECT 2");
    // Three slices, the moment given to the cancellation, the cut: under a
    // second, where the wait not stopped would last the 60 s of the
    // time-out and more.
    EXPECT_GE(s, 0.3);
    EXPECT_LT(s, 20.0);
    EXPECT_EQ(avisos, 3);
    EXPECT_EQ(terminadas, 1);
    EXPECT_EQ(donde.rfind("servidor ", 0), 0u) << donde;
    EXPECT_GT(limite, 60000);
    EXPECT_NE(desdeElGancho.find("El programa espera la respuesta del servidor de datos; esta acción no se hizo."),
              std::string::npos)
        << desdeElGancho;
    const std::string caja = test::Sink().Last();
    EXPECT_NE(caja.find("Se detuvo la espera de la respuesta del servidor de datos (servidor "), std::string::npos)
        << caja;
    EXPECT_NE(caja.find("La última acción no se completó."), std::string::npos) << caja;
    SinInglesNiSql(caja);
    SinRepetir(caja);
    // Back, the next action works on a new connection, and a statement
    // answered at once never reaches the hook.
    ::kill(pid, SIGCONT);
    avisos = terminadas = 0;
    EXPECT_NE(Backend(), pid);
    for (int i = 0; i < 20; ++i) {
        avisos = terminadas = 0;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(lento->Query("SELECT " + std::to_string(i), {}).values.at(0).Lng(), i);
        // (A busy machine may hold a statement for a slice; the hook is
        // then told, as it should be.)
        if (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(kTajadaEsperaMs)) {
            EXPECT_EQ(avisos, 0);
            EXPECT_EQ(terminadas, 0);
        }
    }
}

TEST_F(OnServerDetenido, LaGrabacionDetenidaSeAnulaEntera) {
    lento->Execute("CREATE TABLE t (a integer)", {});
    pid = Backend();
    lento->BeginTrans();
    const test::TransaccionDeLaPrueba propia;  // the test's, not the program's
    lento->Execute("INSERT INTO t (a) VALUES (1)", {});
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    EXPECT_LT(Accion("INSERT INTO t (a) VALUES (2)"), 1.5);
    const std::string caja = test::Sink().Last();
    EXPECT_NE(caja.find("Se detuvo la espera"), std::string::npos) << caja;
    EXPECT_NE(caja.find("Lo que se estaba grabando se anuló entero: no se grabó nada de ello."), std::string::npos)
        << caja;
    SinInglesNiSql(caja);
    EXPECT_TRUE(lento->TransactionLost());
    try {
        lento->Execute("INSERT INTO t (a) VALUES (3)", {});
        ADD_FAILURE() << "a statement ran in a stopped transaction";
    } catch (const DbException& e) {
        EXPECT_EQ(std::string(e.what()), caja);
    }
    lento->Rollback();
    ::kill(pid, SIGCONT);
    EXPECT_EQ(lento->Query("SELECT count(*) FROM t", {}).values.at(0).Lng(), 0);
}

// The socket descriptors the process holds.
std::set<int> Sockets() {
    std::set<int> s;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string destino = std::filesystem::read_symlink(e.path(), ec).string();
        if (!ec && destino.rfind("socket:", 0) == 0) s.insert(std::atoi(e.path().filename().c_str()));
    }
    return s;
}

// The end of a save whose COMMIT loses its answer: the server may have
// stored it or not, and the text says that this is not known and how to
// see it, never that the action was not done.  Another session sees the
// rows all or none, none where the server never had the COMMIT.
TEST_F(OnServerDetenido, UnaConfirmacionSinRespuestaDiceQueNoSeSabeSiQuedoGrabada) {
    db->Execute("CREATE TABLE t (a integer)", {});
    enum Corte {
        kDetenida,   // the backend stops before the COMMIT reaches it; the clerk stops the wait
        kTerminada,  // the server ends the connection after the last write
        kCortada,    // this side's socket is shut after the last write: the COMMIT never goes
    };
    struct Caso {
        Corte corte;
        const char* empieza;
    };
    const Caso casos[] = {
        {kCortada, "Se perdió la conexión con el servidor de datos (servidor "},
        {kTerminada, "Se perdió la conexión con el servidor de datos (servidor "},
        {kDetenida, "Se detuvo la espera de la respuesta del servidor de datos (servidor "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.corte);
        db->Execute("DELETE FROM t", {});
        DbOpenOptions opt;
        opt.connect = server->Connect() + " options='-c statement_timeout=60s'";
        const std::set<int> antes = Sockets();
        DbRef propia = OpenDatabase("", opt);
        std::vector<int> nuevos;
        for (int fd : Sockets())
            if (!antes.count(fd)) nuevos.push_back(fd);
        ASSERT_EQ(nuevos.size(), 1u);
        pid = static_cast<pid_t>(propia->Query("SELECT pg_backend_pid()", {}).values.at(0).Lng());
        propia->BeginTrans();
        propia->Execute("INSERT INTO t (a) VALUES (1)", {});
        propia->Execute("INSERT INTO t (a) VALUES (2)", {});
        if (c.corte == kDetenida) {
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        } else if (c.corte == kTerminada) {
            ASSERT_TRUE(test::TerminaSesion(server->Connect(), pid));
        } else {
            ASSERT_EQ(::shutdown(nuevos[0], SHUT_RDWR), 0);
        }
        avisos = terminadas = 0;
        armado = true;
        std::string caja;
        const auto t0 = std::chrono::steady_clock::now();
        try {
            propia->CommitTrans();
            ADD_FAILURE() << "a COMMIT without its answer was taken for done";
        } catch (const DbException& e) {
            caja = e.what();
        }
        armado = false;
        // Well under the 60 s of the time-out a frozen server would be waited.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 20.0);
        EXPECT_EQ(caja.rfind(c.empieza, 0), 0u) << caja;
        EXPECT_NE(caja.find("no se sabe si quedó grabado"), std::string::npos) << caja;
        EXPECT_NE(caja.find("vuelva a cargar los datos de la ventana"), std::string::npos) << caja;
        EXPECT_EQ(caja.find("no se grabó"), std::string::npos) << caja;
        EXPECT_EQ(caja.find("no se completó"), std::string::npos) << caja;
        SinInglesNiSql(caja);
        SinRepetir(caja);
        EXPECT_EQ(propia->TransLevel(), 0);
        EXPECT_FALSE(propia->TransactionLost());
        ::kill(pid, SIGCONT);
        pid = 0;
        const int64_t vistas = db->Query("SELECT count(*) FROM t", {}).values.at(0).Lng();
        if (c.corte == kDetenida)
            EXPECT_TRUE(vistas == 0 || vistas == 2) << vistas;
        else
            EXPECT_EQ(vistas, 0);
        // The next action works, on a new connection.
        EXPECT_EQ(propia->Query("SELECT 7", {}).values.at(0).Lng(), 7);
        propia->Close();
    }
}

// A server that works but takes long (a lock, a heavy query) answers the
// cancellation: the connection stays, the statement is undone.
TEST_F(OnServerDetenido, UnaSentenciaLargaSeCancelaYLaConexionSigue) {
    pid = Backend();
    const double s = Accion("SELECT pg_sleep(30)");
    EXPECT_LT(s, 10.0);  // well under the 30 s it would have run
    EXPECT_EQ(avisos, 3);
    const std::string caja = test::Sink().Last();
    EXPECT_NE(caja.find("La última acción no se completó."), std::string::npos) << caja;
    EXPECT_EQ(Backend(), pid);
    pid = 0;
}

// A server that takes the connection and never answers it: the connect
// time-out ends the wait (libpq keeps it only when it waits by itself),
// and the clerk may stop it before.
TEST_F(OnServerDetenido, UnaConexionSinRespuestaSeDejaYSePuedeDetener) {
    const int escucha = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escucha, 0);
    struct Cierra {
        int fd;
        ~Cierra() { ::close(fd); }
    } cierra{escucha};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(escucha, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(escucha, 8), 0);
    socklen_t largo = sizeof a;
    ASSERT_EQ(::getsockname(escucha, reinterpret_cast<sockaddr*>(&a), &largo), 0);
    const std::string puerto = std::to_string(ntohs(a.sin_port));
    struct Caso {
        int tiempo;  // connect_timeout
        int detener;
        double desde, hasta;
        const char* texto;
    };
    // Never waited without end, nor the 60 s of the second case's time-out.
    const Caso casos[] = {
        {2, 1000, 2.0, 15.0, "No se pudo conectar con el servidor de datos (servidor 127.0.0.1, puerto "},
        {60, 3, 0.3, 20.0, "Se detuvo la espera de la respuesta del servidor de datos (servidor 127.0.0.1, puerto "},
    };
    armado = true;
    for (const Caso& c : casos) {
        detenerTras = c.detener;
        avisos = terminadas = 0;
        DbOpenOptions opt;
        opt.connect = "host=127.0.0.1 port=" + puerto + " dbname=x user=y sslmode=disable connect_timeout=" +
                      std::to_string(c.tiempo);
        const auto t0 = std::chrono::steady_clock::now();
        try {
            OpenDatabase("", opt);
            ADD_FAILURE() << "opened";
        } catch (const DbException& e) {
            const std::string t = e.what();
            EXPECT_EQ(t.rfind(std::string(c.texto) + puerto + ")", 0), 0u) << t;
            SinInglesNiSql(t);
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_GE(s, c.desde) << c.tiempo;
        EXPECT_LT(s, c.hasta) << c.tiempo;
        EXPECT_GT(avisos, 0);
        EXPECT_EQ(terminadas, 1);
    }
}

// A role of the test's own on the fixture's server, made over the
// superuser's socket, dropped with every session it still has.
struct RolPropio {
    explicit RolPropio(const std::string& como)
        : nombre("qsr_rol_" + std::to_string(::getpid()) + "_" + std::to_string(++cuantos)) {
        test::ServerExec(test::ServerConnect(), {"CREATE ROLE " + nombre + " " + como});
    }
    ~RolPropio() {
        test::ServerExec(test::ServerConnect(),
                         {"SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity WHERE usename = '" +
                              nombre + "'",
                          "DROP ROLE IF EXISTS " + nombre});
    }
    RolPropio(const RolPropio&) = delete;
    RolPropio& operator=(const RolPropio&) = delete;
    std::string nombre;
    static inline int cuantos = 0;
};

// A server that cannot be reached, or refuses the database or the user: a
// user it does not let in is sent to the server's administrator, named
// (never its password), not told to wait for a server that does not
// answer.
TEST_F(OnServerCongelado, NoSePuedeConectar) {
    const std::string tcp = server->Connect();
    const RolPropio sinLogin("NOLOGIN PASSWORD 'equivocada'");
    struct Caso {
        std::string connect;
        std::string razon;
    };
    const std::string port = tcp.substr(tcp.find("port=") + 5, tcp.substr(tcp.find("port=") + 5).find(' '));
    const std::string rechazo = "el servidor rechazó al usuario ";
    const std::string administrador = ".\r\nPida al administrador del servidor de datos que revise si ese usuario "
                                      "puede entrar";
    const Caso casos[] = {
        {"host=127.0.0.1 port=1 dbname=x user=y connect_timeout=2", "(servidor 127.0.0.1, puerto 1): el servidor no responde."},
        {tcp + " dbname=no_existe", "no existe la base de datos \"no_existe\" en el servidor."},
        // A password the server does not take.
        {"host=127.0.0.1 port=" + port + " user=postgres dbname=postgres password=equivocada",
         rechazo + "\"postgres\"" + administrador},
        // A role made NOLOGIN, over the socket (no password asked) and over
        // the network with its password.
        {tcp + " user=" + sinLogin.nombre, rechazo + "\"" + sinLogin.nombre + "\"" + administrador},
        {"host=127.0.0.1 port=" + port + " dbname=postgres user=" + sinLogin.nombre + " password=equivocada",
         rechazo + "\"" + sinLogin.nombre + "\"" + administrador},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.connect);
        DbOpenOptions opt;
        opt.connect = c.connect;
        try {
            OpenDatabase("", opt);
            ADD_FAILURE() << c.connect;
        } catch (const DbException& e) {
            const std::string t = e.what();
            EXPECT_NE(t.find("No se pudo conectar con el servidor de datos (servidor "), std::string::npos) << t;
            EXPECT_NE(t.find(c.razon), std::string::npos) << t;
            EXPECT_EQ(t.find("equivocada"), std::string::npos) << t;
            if (c.razon.rfind(rechazo, 0) == 0) {
                EXPECT_EQ(t.find("no responde"), std::string::npos) << t;
                EXPECT_EQ(t.find("Espere"), std::string::npos) << t;
            }
            SinInglesNiSql(t);
        }
    }
}

// A session whose user the server stopped letting in (made NOLOGIN, its
// session ended): the next action opens the connection again, and the
// refusal is told as the user's, not as a server that does not answer.
TEST_F(OnServerCongelado, UnUsuarioQueYaNoPuedeEntrarNoEsUnServidorQueNoResponde) {
    const RolPropio rol("LOGIN");
    DbOpenOptions opt;
    opt.connect = server->Connect() + " user=" + rol.nombre;
    opt.readOnly = true;  // the role owns nothing there
    DbRef suya = OpenDatabase("", opt);
    ASSERT_EQ(suya->Query("SELECT 1", {}).values.at(0).Lng(), 1);
    test::ServerExec(test::ServerConnect(),
                     {"ALTER ROLE " + rol.nombre + " NOLOGIN",
                      // Waited for: the session is gone before the action.
                      "SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity WHERE usename = '" +
                          rol.nombre + "'"});
    test::Sink().Clear();
    RecordsetPtr rs = OpenRs(suya, "SELECT 1 AS n", true);
    EXPECT_FALSE(rs);
    CloseRs(rs);
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    const std::string caja = test::Sink().Last();
    EXPECT_EQ(caja.rfind("No se pudo volver a conectar con el servidor de datos (servidor ", 0), 0u) << caja;
    EXPECT_NE(caja.find("): el servidor rechazó al usuario \"" + rol.nombre +
                        "\".\r\nPida al administrador del servidor de datos"),
              std::string::npos)
        << caja;
    EXPECT_EQ(caja.find("no responde"), std::string::npos) << caja;
    EXPECT_EQ(caja.find("Espere"), std::string::npos) << caja;
    SinInglesNiSql(caja);
    const std::string log = NewLog();
    EXPECT_NE(log.find("28000"), std::string::npos) << log;  // the server's refusal, for whoever reads the log
    suya->Close();
}

}  // namespace
}  // namespace qsr
