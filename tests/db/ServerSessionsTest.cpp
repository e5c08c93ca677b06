// Several sessions on one server database: what one clerk's save and
// another's do to each other.  These are about the server alone (the
// embedded file takes one writer at a time by its own lock).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "common/Ini.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SqlBuilders.h"
#include "DbFixture.h"

namespace qsr {
namespace {

using test::DbFixture;

class OnServerSessions : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        TableDef t;
        t.name = "Liq";
        t.fields = {{"idEmp", JetType::Long}, {"Mes", JetType::Long}, {"Item", JetType::Long},
                    {"Valor", JetType::Double}};
        t.indexes = {{"PrimaryKey", {"idEmp", "Mes", "Item"}, true, true}};
        CreateTable(db, t);
        DbOpenOptions opt;
        opt.connect = server->Connect();
        other = OpenDatabase("", opt);
    }
    void TearDown() override {
        if (other) other->Close();
        DbFixture::TearDown();
    }
    // One save of an employee-month: its old rows out, three new rows in,
    // all in one transaction.
    static void Save(Database& conn, int emp, double base) {
        conn.BeginTrans();
        conn.Execute("DELETE FROM Liq WHERE idEmp = ? AND Mes = 202611", {DbValue(emp)});
        for (int item = 1; item <= 3; ++item)
            conn.Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (?, 202611, ?, ?)",
                         {DbValue(emp), DbValue(item), DbValue(base + item)});
        conn.CommitTrans();
    }
    // A month run: every employee's rows saved in one transaction.
    static void MonthRun(Database& conn, double base) {
        conn.BeginTrans();
        for (int emp = 1; emp <= 4; ++emp) {
            conn.Execute("DELETE FROM Liq WHERE idEmp = ? AND Mes = 202611", {DbValue(emp)});
            for (int item = 1; item <= 3; ++item)
                conn.Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (?, 202611, ?, ?)",
                             {DbValue(emp), DbValue(item), DbValue(base + 10 * emp + item)});
        }
        conn.CommitTrans();
    }
    std::string Rows(int emp) {
        DbResult r = db->Query("SELECT Valor FROM Liq WHERE idEmp = ? ORDER BY Item", {DbValue(emp)});
        std::string s;
        for (const DbValue& v : r.values) s += v.Str() + " ";
        return s;
    }
    DbRef other;
};

TEST_F(OnServerSessions, DifferentEmployeesAreBothKept) {
    db->BeginTrans();
    db->Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (1, 202611, 1, 10)", {});
    // The other clerk saves another employee while the first save is open.
    Save(*other, 2, 20);
    db->CommitTrans();
    EXPECT_EQ(Rows(1), "10 ");
    EXPECT_EQ(Rows(2), "21 22 23 ");
}

// The same employee-month saved by two clerks at once: the second waits for
// the first's lock and, when it cannot get it, its save fails whole, says so
// and leaves the first save's rows, all of them.
TEST_F(OnServerSessions, SameEmployeeMonthKeepsOneWholeSave) {
    Save(*db, 1, 100);
    other->Execute("SET lock_timeout = '300ms'", {});
    db->BeginTrans();
    db->Execute("DELETE FROM Liq WHERE idEmp = 1 AND Mes = 202611", {});
    db->Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (1, 202611, 1, 201)", {});
    try {
        Save(*other, 1, 300);
        FAIL() << "the second save went through a lock held by the first";
    } catch (const DbException& e) {
        EXPECT_EQ(e.Number(), kDaoLocked);
        EXPECT_EQ(std::string(e.what()).rfind("Otro usuario está grabando esos datos", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("no se grabó nada"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(other->TransactionLost());
    EXPECT_THROW(other->Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (9, 1, 1, 1)", {}), DbException);
    other->Rollback();
    EXPECT_FALSE(other->TransactionLost());
    db->Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (1, 202611, 2, 202)", {});
    db->CommitTrans();
    EXPECT_EQ(Rows(1), "201 202 ");
    // The second clerk's connection takes the next save as usual.
    Save(*other, 1, 400);
    EXPECT_EQ(Rows(1), "401 402 403 ");
}

// A save that meets rows another clerk's save holds (its transaction
// open) waits for them less than the statement's time-out: the server then
// answers with the lock it could not get, and the clerk reads that another
// user is saving those data, that nothing of this save was stored and what
// to do; never that the server did not answer.  The guard's check (FOR
// UPDATE) and a plain write alike.
TEST_F(OnServerSessions, UnaFilaQueOtroEstaGrabandoSeDiceComoTal) {
    Save(*db, 1, 100);
    DbOpenOptions opt;
    opt.connect = server->Connect() + " options='-c statement_timeout=2s'";
    DbRef clerk = OpenDatabase("", opt);
    for (const char* sql : {"SELECT Valor FROM Liq WHERE idEmp = 1 ORDER BY Item FOR UPDATE",
                            "UPDATE Liq SET Valor = 5 WHERE idEmp = 1"}) {
        SCOPED_TRACE(sql);
        other->BeginTrans();
        other->Execute("UPDATE Liq SET Valor = 0 WHERE idEmp = 1", {});
        clerk->BeginTrans();
        std::string texto;
        const auto t0 = std::chrono::steady_clock::now();
        try {
            clerk->Execute(sql, {});
            ADD_FAILURE() << "went through a row another save holds";
        } catch (const DbException& e) {
            EXPECT_EQ(e.Number(), kDaoLocked);
            texto = e.what();
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The lock's answer at 1,8 s, before the wait for the server is cut
        // (the 2 s of the time-out and 1 s for its answer).
        EXPECT_LT(s, 3.0);
        EXPECT_EQ(texto, "Otro usuario está grabando esos datos en este momento, y esta grabación no pudo esperar a "
                         "que terminara: no se grabó nada de ella. Espere un momento y vuelva a grabar.");
        EXPECT_TRUE(clerk->TransactionLost());
        clerk->Rollback();
        other->Rollback();
    }
    EXPECT_EQ(Rows(1), "101 102 103 ");
    clerk->Close();
}

// Outside a transaction a statement that meets a lock is tried again after
// the configured wait, nLockTry + 1 more times, and then the clerk is asked;
// inside one the save has failed whole and is not retried: the question
// would run one statement of a save whose other statements are gone.  A
// lock let go between two tries lets the retried statement through.
TEST_F(OnServerSessions, LockRetryOnlyOutsideATransaction) {
    Save(*db, 1, 100);
    other->Execute("SET lock_timeout = '50ms'", {});
    db->BeginTrans();
    db->Execute("UPDATE Liq SET Valor = 0 WHERE idEmp = 1", {});
    DbSession.Db = other;
    DbSession.Dialect = kDialectServer;
    const std::string ini = (dir / "QsRemu.cfg").string();
    test::WriteFileBytes(ini, "[Config]\r\nnLockTry=1\r\nnLockSec=0.2\r\n");
    const std::string savedCfg = CfgFile;
    CfgFile = ini;
    int tries = 0;
    std::function<void()> alIntentar;
    struct SinTraza {
        ~SinTraza() { SetSqlTrace(nullptr); }
    } sinTraza;
    SetSqlTrace([&](const std::string& sql) {
        if (sql.rfind("UPDATE Liq", 0) != 0) return;
        ++tries;
        if (alIntentar) alIntentar();
    });
    const auto segundos = [](auto desde) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
    };

    // Held all along: 3 tries (nTry 0, 1, 2) with 2 waits between them, then
    // the question, answered No.
    test::Sink().Clear();
    test::Sink().answers.push_back(vbNo);
    auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(ExecSql(other, "UPDATE Liq SET Valor = 5 WHERE idEmp = 1", false), -1);
    EXPECT_GE(segundos(inicio), 2 * 0.2);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(DbSession.LastErr, kDaoLocked);
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    EXPECT_NE(test::Sink().Last().find("El servidor PostgreSQL"), std::string::npos);

    // Answered Yes, the whole round runs again before the second question.
    tries = 0;
    test::Sink().Clear();
    test::Sink().answers = {vbYes, vbNo};
    EXPECT_EQ(ExecSql(other, "UPDATE Liq SET Valor = 5 WHERE idEmp = 1", false), -1);
    EXPECT_EQ(tries, 6);
    EXPECT_EQ(test::Sink().shown.size(), 2u);

    // Inside a transaction: one try, no wait (one would last 5 s here), no
    // question.
    test::WriteFileBytes(ini, "[Config]\r\nnLockTry=1\r\nnLockSec=5\r\n");
    tries = 0;
    test::Sink().Clear();
    other->BeginTrans();
    inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(ExecSql(other, "UPDATE Liq SET Valor = 6 WHERE idEmp = 1", false), -1);
    EXPECT_LT(segundos(inicio), 2.5);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(DbSession.LastErr, kDaoLocked);
    EXPECT_TRUE(test::Sink().shown.empty());
    other->Rollback();
    EXPECT_EQ(Rows(1), "0 0 0 ") << "none of the refused statements changed a row";

    // The other save commits during the first wait: the second try goes
    // through, with no question.
    test::WriteFileBytes(ini, "[Config]\r\nnLockTry=1\r\nnLockSec=0.2\r\n");
    tries = 0;
    alIntentar = [&] {
        if (tries == 2) db->CommitTrans();
    };
    EXPECT_EQ(ExecSql(other, "UPDATE Liq SET Valor = 7 WHERE idEmp = 1", false), 3);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(DbSession.LastErr, 0);
    EXPECT_TRUE(test::Sink().shown.empty());
    CfgFile = savedCfg;
    EXPECT_EQ(Rows(1), "7 7 7 ");
}

// A month run beside a clerk's save of one employee: whichever comes
// second either waits for the first and then saves whole, or fails whole;
// no employee is left with part of one save and part of the other.
TEST_F(OnServerSessions, MonthRunBesideAClerksSaveNeitherHalfWritten) {
    MonthRun(*db, 100);  // last month's run: 111 112 113, 121 ..., 141 142 143

    // The clerk's save is open when the run reaches that employee: the run
    // cannot get the lock, fails whole and has changed nobody, not even the
    // employees it had already saved.
    db->Execute("SET lock_timeout = '300ms'", {});
    other->BeginTrans();
    other->Execute("DELETE FROM Liq WHERE idEmp = 3 AND Mes = 202611", {});
    other->Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (3, 202611, 1, 901)", {});
    EXPECT_THROW(MonthRun(*db, 500), DbException);
    EXPECT_TRUE(db->TransactionLost());
    db->Rollback();
    other->Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (3, 202611, 2, 902)", {});
    other->CommitTrans();
    EXPECT_EQ(Rows(1), "111 112 113 ");
    EXPECT_EQ(Rows(2), "121 122 123 ");
    EXPECT_EQ(Rows(3), "901 902 ");
    EXPECT_EQ(Rows(4), "141 142 143 ");

    // The run is open when the clerk saves: the clerk waits for it, and its
    // save then either goes in whole or fails whole (the run's new rows may
    // stand in its way), as it reports.
    db->Execute("SET lock_timeout = '10s'", {});
    other->Execute("SET lock_timeout = '10s'", {});
    db->BeginTrans();
    db->Execute("DELETE FROM Liq WHERE idEmp = 3 AND Mes = 202611", {});
    db->Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (3, 202611, 1, 531)", {});
    bool saved = false;
    std::thread clerk([this, &saved] {
        try {
            Save(*other, 3, 700);
            saved = true;
        } catch (const DbException&) {
            other->Rollback();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    db->Execute("INSERT INTO Liq (idEmp, Mes, Item, Valor) VALUES (3, 202611, 2, 532)", {});
    db->CommitTrans();
    clerk.join();
    EXPECT_EQ(Rows(3), saved ? "701 702 703 " : "531 532 ");

    // With nobody else on it the run saves everyone.
    MonthRun(*db, 500);
    EXPECT_EQ(Rows(1), "511 512 513 ");
    EXPECT_EQ(Rows(3), "531 532 533 ");
    EXPECT_EQ(Rows(4), "541 542 543 ");
}

}  // namespace
}  // namespace qsr
