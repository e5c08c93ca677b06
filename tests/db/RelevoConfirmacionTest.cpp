// A COMMIT whose answer never comes, through the tests' relay: the engine
// throws the uncertain commit's own number (not a failure's), with one
// sentence that says nobody knows whether the save was stored and how to
// find out, and nothing that says it was not; another session sees the
// server's real state; the next statement connects again by itself.  So
// does a write run alone, outside a transaction, whose answer is lost once
// the server has it (it was carried out); a read whose answer is lost is
// told as not done.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "common/Msg.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbEngine.h"
#include "db/DbSession.h"
#include "support/TestSupport.h"
#include "support/pg/RelevoPg.h"
#include "support/pg/TestServer.h"

namespace qsr {
namespace {

using test::RelevoPg;

class OnServerRelevo : public ::testing::Test {
protected:
    test::ServerDb server;

    // A session through the relay with a transaction of two rows of t
    // written and not yet committed.
    static DbRef DosFilasSinConfirmar(const RelevoPg& relevo) {
        DbOpenOptions opt;
        opt.connect = relevo.Connect();
        DbRef db = OpenDatabase("", opt);
        db->BeginTrans();
        db->Execute("INSERT INTO t (a) VALUES (1)", {});
        db->Execute("INSERT INTO t (a) VALUES (2)", {});
        return db;
    }
    // The COMMIT, which must not be taken for done: its error's number and
    // text.
    static std::pair<int32_t, std::string> ConfirmaSinExito(DbRef& db) {
        try {
            db->CommitTrans();
            ADD_FAILURE() << "a COMMIT that never reached its end was taken for done";
        } catch (const DbException& e) {
            return {e.Number(), e.what()};
        }
        return {0, ""};
    }
};

TEST_F(OnServerRelevo, UnaConfirmacionSinRespuestaEsSuPropioDesenlace) {
    struct Caso {
        RelevoPg::Corte corte;
        const char* filas;  // what another session sees afterwards
    };
    const Caso casos[] = {{RelevoPg::Corte::TrasConfirmar, "2"}, {RelevoPg::Corte::AntesDeConfirmar, "0"}};
    test::ServerExec(server.Connect(), {"CREATE TABLE t (a integer)"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filas);
        test::ServerExec(server.Connect(), {"DELETE FROM t"});
        RelevoPg relevo(server.Connect());
        DbRef db = DosFilasSinConfirmar(relevo);
        relevo.Arma(c.corte);
        const auto [numero, caja] = ConfirmaSinExito(db);
        EXPECT_EQ(relevo.Cortes(), 1);
        EXPECT_TRUE(EsConfirmacionIncierta(numero)) << numero << ": " << caja;
        EXPECT_NE(caja.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << caja;
        for (const char* falso : {"no se grabó", "no se completó", "vuelva a intentarlo"})
            EXPECT_EQ(caja.find(falso), std::string::npos) << falso << " en: " << caja;
        EXPECT_EQ(db->TransLevel(), 0);
        EXPECT_EQ(test::ServerValue(server.Connect(), "SELECT count(*) FROM t"), c.filas);
        // The session goes on: the next statement connects again.
        EXPECT_EQ(db->Query("SELECT count(*) FROM t", {}).values.at(0).Lng(), std::stoi(c.filas));
        db->Close();
    }
}

// A COMMIT the connection cannot send (the network takes no more writes,
// the other end gone): never taken for done, it is told as one whose answer
// never came; the server, which never had it, stored nothing; the next
// statement connects again.
TEST_F(OnServerRelevo, UnaConfirmacionQueNoSePudoEnviarNoSeDaPorHecha) {
    test::ServerExec(server.Connect(), {"CREATE TABLE t (a integer)"});
    RelevoPg relevo(server.Connect());
    DbRef db = DosFilasSinConfirmar(relevo);
    ASSERT_EQ(relevo.Tapa(), 1);
    const auto [numero, caja] = ConfirmaSinExito(db);
    EXPECT_TRUE(EsConfirmacionIncierta(numero)) << numero << ": " << caja;
    EXPECT_NE(caja.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << caja;
    EXPECT_EQ(db->TransLevel(), 0);
    EXPECT_EQ(test::ServerValue(server.Connect(), "SELECT count(*) FROM t"), "0");
    EXPECT_EQ(db->Query("SELECT count(*) FROM t", {}).values.at(0).Lng(), 0);
    db->Close();
}

// The words of an answer lost once the server had the statement.
void SinContradecir(const std::string& caja) {
    for (const char* falso : {"no se grabó", "no se completó", "vuelva a intentarlo", "confirmar"})
        EXPECT_EQ(caja.find(falso), std::string::npos) << falso << " en: " << caja;
}

TEST_F(OnServerRelevo, UnaEscrituraSueltaSinRespuestaNoSeSabeSiQuedoGrabada) {
    struct Caso {
        const char* sql;
        const char* filas;  // what another session sees afterwards
        int64_t cuantas;
    };
    const Caso casos[] = {{"UPDATE t SET a = 5 WHERE a = 1", "5,5", 2},
                          {"INSERT INTO t (a) VALUES (7)", "1,1,7", 3},
                          {"DELETE FROM t WHERE a = 1", "", 0}};
    test::ServerExec(server.Connect(), {"CREATE TABLE t (a integer)"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        test::ServerExec(server.Connect(), {"DELETE FROM t", "INSERT INTO t (a) VALUES (1), (1)"});
        RelevoPg relevo(server.Connect());
        DbOpenOptions opt;
        opt.connect = relevo.Connect();
        DbRef db = OpenDatabase("", opt);
        // Prepared before the relay is armed, and alike after: the cut
        // takes the run, not the preparation.
        db->Query("SELECT count(*) FROM t", {});
        relevo.Arma(RelevoPg::Corte::EscrituraSuelta);
        std::string caja;
        int32_t numero = 0;
        try {
            db->Execute(c.sql, {});
            ADD_FAILURE() << "a write without its answer was taken for done";
        } catch (const DbException& e) {
            caja = e.what();
            numero = e.Number();
        }
        EXPECT_EQ(relevo.Cortes(), 1);
        EXPECT_TRUE(EsConfirmacionIncierta(numero)) << numero << ": " << caja;
        EXPECT_NE(caja.find(" al grabar: " + std::string(kNoSeSabeSiQuedoGrabado) + ". Para saberlo"),
                  std::string::npos)
            << caja;
        SinContradecir(caja);
        EXPECT_EQ(
            test::ServerValue(server.Connect(), "SELECT coalesce(string_agg(a::text, ',' ORDER BY a), '') FROM t"),
            c.filas);
        // The session goes on: the next statement connects again.
        EXPECT_EQ(db->Query("SELECT count(*) FROM t", {}).values.at(0).I64(), c.cuantas);
        db->Close();
    }
}

// Through the session's statement (as a command that writes one row sends
// it): one box, with those words alone, neither the statement nor the error
// list; a read's lost answer keeps its words, that it was not done.
TEST_F(OnServerRelevo, LaCajaDeUnaSentenciaSueltaSinRespuesta) {
    test::ServerExec(server.Connect(), {"CREATE TABLE t (a integer)", "INSERT INTO t (a) VALUES (1)"});
    RelevoPg relevo(server.Connect());
    DbOpenOptions opt;
    opt.connect = relevo.Connect();
    DbSession = DbSessionRecord{};
    DbSession.Db = OpenDatabase("", opt);
    DbSession.Dialect = kDialectServer;
    test::Sink().Clear();

    relevo.Arma(RelevoPg::Corte::EscrituraSuelta);
    EXPECT_EQ(ExecSql(DbSession.Db, "UPDATE t SET a = 2", true), -1);
    EXPECT_EQ(relevo.Cortes(), 1);
    EXPECT_TRUE(EsConfirmacionIncierta(DbSession.LastErr)) << DbSession.LastErr;
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    std::string caja = test::Sink().Last();
    EXPECT_EQ(caja.rfind("Se perdió la conexión con el servidor de datos", 0), 0u) << caja;
    EXPECT_NE(caja.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << caja;
    SinContradecir(caja);
    for (const char* no : {"[", "UPDATE", "\t", "Error 3900"})
        EXPECT_EQ(caja.find(no), std::string::npos) << no << " en: " << caja;
    EXPECT_EQ(caja.find("Se perdió", 1), std::string::npos) << caja;
    EXPECT_EQ(test::ServerValue(server.Connect(), "SELECT a FROM t"), "2");
    // The session goes on (and connects again before the read is cut).
    EXPECT_EQ(DbSession.Db->Query("SELECT a FROM t", {}).values.at(0).Lng(), 2);

    test::Sink().Clear();
    relevo.Arma(RelevoPg::Corte::LecturaSuelta);
    EXPECT_FALSE(OpenRs(DbSession.Db, "SELECT a FROM t", DbParams{}, true));
    EXPECT_EQ(relevo.Cortes(), 2);
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    caja = test::Sink().Last();
    EXPECT_NE(caja.find("La última acción no se completó."), std::string::npos) << caja;
    EXPECT_EQ(caja.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << caja;

    DbSession.Db->Close();
    DbSession = DbSessionRecord{};
}

// A session the server ended while it was idle (an administrator's command,
// the server's idle-session time-out; a restart alike): its goodbye reaches
// the program at once, its close at once or seconds later, as a pooler or a
// slow network may pass it.  The next write run alone connects again and is
// stored; inside a transaction the save is lost whole, told as such.
TEST_F(OnServerRelevo, UnaSesionQueElServidorTerminoSeAbreDeNuevo) {
    struct Caso {
        int retrasoMs;  // from the goodbye to the close
        bool enTransaccion;
        bool porInactividad;  // the idle-session time-out, not an administrator's command
    };
    const Caso casos[] = {
        {0, false, false}, {3000, false, false}, {3000, false, true}, {0, true, false}, {3000, true, false},
    };
    test::ServerExec(server.Connect(), {"CREATE TABLE t (a integer)"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.retrasoMs) + " ms" + (c.enTransaccion ? ", en una transacción" : "") +
                     (c.porInactividad ? ", por inactividad" : ""));
        test::ServerExec(server.Connect(), {"DELETE FROM t"});
        RelevoPg relevo(server.Connect());
        relevo.RetrasaCierre(std::chrono::milliseconds(c.retrasoMs));
        DbOpenOptions opt;
        opt.connect = relevo.Connect();
        DbRef db = OpenDatabase("", opt);
        const int64_t pid = db->Query("SELECT pg_backend_pid()", {}).values.at(0).I64();
        if (c.enTransaccion) {
            db->BeginTrans();
            db->Execute("INSERT INTO t (a) VALUES (1)", {});
        }
        if (c.porInactividad)
            db->Execute("SET idle_session_timeout = 300", {});
        else
            test::ServerExec(server.Connect(), {"SELECT pg_terminate_backend(" + std::to_string(pid) + ")"});
        ASSERT_TRUE(relevo.EsperaDespedidas(1));
        if (!c.enTransaccion) {
            try {
                EXPECT_EQ(db->Execute("INSERT INTO t (a) VALUES (2)", {}), 1);
            } catch (const DbException& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(test::ServerValue(server.Connect(), "SELECT string_agg(a::text, ',') FROM t"), "2");
            db->Close();
            continue;
        }
        std::string caja;
        try {
            db->Execute("INSERT INTO t (a) VALUES (2)", {});
            ADD_FAILURE() << "a statement ran on a session the server ended";
        } catch (const DbException& e) {
            caja = e.what();
        }
        EXPECT_EQ(caja.rfind("Se perdió la conexión con el servidor de datos (servidor ", 0), 0u) << caja;
        EXPECT_NE(caja.find("Lo que se estaba grabando se anuló entero: no se grabó nada de ello."), std::string::npos)
            << caja;
        EXPECT_TRUE(db->TransactionLost());
        db->Rollback();
        EXPECT_EQ(test::ServerValue(server.Connect(), "SELECT count(*) FROM t"), "0");
        // The next action connects again.
        EXPECT_EQ(db->Execute("INSERT INTO t (a) VALUES (3)", {}), 1);
        EXPECT_EQ(test::ServerValue(server.Connect(), "SELECT string_agg(a::text, ',') FROM t"), "3");
        db->Close();
    }
}

}  // namespace
}  // namespace qsr
