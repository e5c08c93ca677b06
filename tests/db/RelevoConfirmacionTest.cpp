// A COMMIT whose answer never comes, through the tests' relay: the engine
// throws the uncertain commit's own number (not a failure's), with one
// sentence that says nobody knows whether the save was stored and how to
// find out, and nothing that says it was not; another session sees the
// server's real state; the next statement connects again by itself.
#include <gtest/gtest.h>

#include <string>

#include "common/Msg.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbEngine.h"
#include "support/pg/RelevoPg.h"
#include "support/pg/TestServer.h"

namespace qsr {
namespace {

using test::RelevoPg;

class OnServerRelevo : public ::testing::Test {
protected:
    test::ServerDb server;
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
        DbOpenOptions opt;
        opt.connect = relevo.Connect();
        DbRef db = OpenDatabase("", opt);
        db->BeginTrans();
        db->Execute("INSERT INTO t (a) VALUES (1)", {});
        db->Execute("INSERT INTO t (a) VALUES (2)", {});
        relevo.Arma(c.corte);
        std::string caja;
        int32_t numero = 0;
        try {
            db->CommitTrans();
            ADD_FAILURE() << "a COMMIT without its answer was taken for done";
        } catch (const DbException& e) {
            caja = e.what();
            numero = e.Number();
        }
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

}  // namespace
}  // namespace qsr
