// A group of ladder steps whose commit does not go through at its end: the
// ladder stops at the group's first step, reports the stop once and asks
// nothing (a question of a step in the group would change nothing that
// runs now).  A commit refused by the file takes the group back: none of
// its steps' notices is told (the next run repeats them, and tells them
// then).  A commit whose answer never came on the server may have stored
// the group or not: the clerk is told so, in those words alone, with the
// notices of the steps kept in the group; the step that met the question,
// taken back whatever the commit did, tells nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Ini.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/UpgradeEmpr.h"
#include "support/TestSupport.h"
#include "support/pg/RelevoPg.h"
#include "support/pg/TestServer.h"

namespace qsr {
namespace {

// The clerk before the ladder's boxes: each box's text and the transaction
// level when it came up; a question gets the answer its default would not
// give, so that an answer asked for is told apart from one taken by default.
struct Empleado : MsgSink {
    DbRef db;
    std::vector<std::string> textos;
    std::vector<int> niveles;
    void Beep(int32_t) override {}
    int16_t Show(const std::string& texto, int32_t estilo) override {
        test::CompruebaCajaSinTransaccion(texto);
        textos.push_back(texto);
        niveles.push_back(db->TransLevel());
        return DefaultAnswer(estilo) == vbNo ? vbYes : vbNo;
    }
    // The boxes holding t.
    size_t Con(const std::string& t) const {
        size_t n = 0;
        for (const std::string& x : textos) n += x.find(t) != std::string::npos ? 1 : 0;
        return n;
    }
};

// Runs the company ladder on db with the boxes going to the clerk.
UpgradeResult Corre(const DbRef& db, int16_t idEmpresa, bool separadas, const UpgradeSteps& steps, Empleado& clerk) {
    clerk.db = db;
    MsgSink& antes = GetMsgSink();
    SetMsgSink(&clerk);
    const UpgradeResult r = CorrigeBaseEmpr(db, idEmpresa, separadas, steps);
    SetMsgSink(&antes);
    return r;
}

// Steps 117 to 119, one group: step 117 gives a notice and does what
// `primero` says; step 118 gives a notice and, when `pregunta`, asks.
UpgradeSteps Pasos(const std::function<void(UpgradeRun&)>& primero, bool pregunta) {
    return {
        {117, 117, 118,
         [primero](UpgradeRun& run) {
             MsgLog("Aviso del paso 117", vbExclamation);
             primero(run);
         }},
        {118, 118, 119,
         [pregunta](UpgradeRun&) {
             MsgLog("Aviso del paso 118", vbExclamation);
             if (pregunta) Confirma("¿Seguir con el paso 118?", true);
         }},
        {119, 119, 120, nullptr},
    };
}

class UpgradeGroupEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCfg_ = CfgFile;
        CfgFile = (dir_ / "QsRemu.cfg").string();
    }
    void TearDown() override { CfgFile = savedCfg_; }

    test::TempDir dir_;
    std::string savedCfg_;
};

// Step 117 writes a row that breaks a deferred foreign key: the file
// refuses the group's commit.  With step 118 asking or not, the file stays
// at 117, the ladder fails, nothing is asked, no notice of the steps taken
// back is shown, and the stop is told once.
TEST_F(UpgradeGroupEndTest, ACommitTheFileRefusesStopsTheLadderAndTellsNothingOfItsSteps) {
    for (const bool pregunta : {true, false}) {
        SCOPED_TRACE(pregunta ? "step 118 asks" : "no step asks");
        const std::string path = (dir_ / (std::string(pregunta ? "a" : "b") + ".db")).string();
        NewCompanyDatabase(path);
        DbRef db = OpenDatabase(path);
        db->Execute("CREATE TABLE Padre (id INTEGER PRIMARY KEY)");
        db->Execute("CREATE TABLE Hijo (p INTEGER REFERENCES Padre (id) DEFERRABLE INITIALLY DEFERRED)");
        db->Execute("PRAGMA foreign_keys = ON");
        db->Execute("UPDATE ParamEmp SET Codigo=117 WHERE Tipo='VERBDEMP'");
        Empleado clerk;
        const UpgradeResult r = Corre(
            db, 7, true, Pasos([](UpgradeRun& run) { run.Exec("INSERT INTO Hijo (p) VALUES (5)", true); }, pregunta),
            clerk);
        EXPECT_EQ(r.status, UpgradeStatus::StepFailed);
        EXPECT_EQ(r.version, 117);
        EXPECT_EQ(db->Query("SELECT Codigo FROM ParamEmp WHERE Tipo='VERBDEMP'").values.at(0).Lng(), 117);
        EXPECT_EQ(db->Query("SELECT COUNT(*) FROM Hijo").values.at(0).Lng(), 0);
        EXPECT_EQ(clerk.Con("se detuvo en el paso 117"), 1u) << ::testing::PrintToString(clerk.textos);
        EXPECT_EQ(clerk.textos.size(), 1u) << ::testing::PrintToString(clerk.textos);
        EXPECT_EQ(clerk.niveles, std::vector<int>(clerk.textos.size(), 0));
        db->Close();
    }
}

// The group's COMMIT goes to the server and its answer never comes: the
// server stored the group or not (both are tried), with step 118 asking or
// not.  The ladder fails at the group's start, asks nothing, and says once
// that nobody knows whether the steps were stored, without saying that the
// file stayed as it was.  The notices of the steps that may stand are told;
// step 118, taken back to its savepoint when it asked, tells nothing.  The
// next run goes on from the version the server holds.
TEST(OnServerUpgradeGroupEnd, ACommitWithoutAnswerStopsTheLadderAndAsksNothing) {
    using test::RelevoPg;
    const struct {
        RelevoPg::Corte corte;
        bool pregunta;
        int guardada;  // the version the server holds afterwards
    } casos[] = {
        {RelevoPg::Corte::AntesDeConfirmar, true, 117},
        {RelevoPg::Corte::TrasConfirmar, true, 118},
        {RelevoPg::Corte::AntesDeConfirmar, false, 117},
        {RelevoPg::Corte::TrasConfirmar, false, 120},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pregunta ? "step 118 asks" : "no step asks") + ", stored " +
                     std::to_string(c.guardada));
        test::ServerDb server;
        {
            DbOpenOptions opt;
            opt.connect = server.Connect();
            DbRef db = OpenDatabase("", opt);
            NewServerDatabase(db, "x");
            db->Execute("UPDATE Param SET Codigo=117 WHERE Tipo='VERBDEMP'");
            db->Close();
        }
        RelevoPg relevo(server.Connect());
        DbOpenOptions opt;
        opt.connect = relevo.Connect();
        DbRef db = OpenDatabase("", opt);
        Empleado clerk;
        const UpgradeResult r =
            Corre(db, 0, false, Pasos([&](UpgradeRun&) { relevo.Arma(c.corte); }, c.pregunta), clerk);
        const std::string textos = ::testing::PrintToString(clerk.textos);
        EXPECT_EQ(relevo.Cortes(), 1);
        EXPECT_EQ(r.status, UpgradeStatus::StepFailed);
        EXPECT_EQ(r.version, 117);
        EXPECT_EQ(test::ServerValue(server.Connect(), "SELECT Codigo FROM Param WHERE Tipo='VERBDEMP'"),
                  std::to_string(c.guardada));
        EXPECT_EQ(clerk.Con("¿Seguir con el paso 118?"), 0u) << textos;
        EXPECT_EQ(clerk.Con("Aviso del paso 117"), 1u) << textos;
        EXPECT_EQ(clerk.Con("Aviso del paso 118"), c.pregunta ? 0u : 1u) << textos;
        EXPECT_EQ(clerk.Con("La actualización de la estructura de la base de datos se detuvo. "), 1u) << textos;
        EXPECT_EQ(clerk.Con(kNoSeSabeSiQuedoGrabado), 1u) << textos;
        EXPECT_EQ(clerk.Con("quedó como estaba"), 0u) << textos;
        EXPECT_EQ(clerk.textos.size(), c.pregunta ? 2u : 3u) << textos;
        EXPECT_EQ(clerk.niveles, std::vector<int>(clerk.textos.size(), 0));

        // The next run: from the version stored, to the end.
        Empleado otra;
        const UpgradeResult s = Corre(db, 0, false, Pasos([](UpgradeRun&) {}, false), otra);
        EXPECT_EQ(s.status, UpgradeStatus::Ok);
        EXPECT_EQ(s.oldVersion, c.guardada);
        EXPECT_EQ(s.version, 120);
        db->Close();
    }
}

}  // namespace
}  // namespace qsr
