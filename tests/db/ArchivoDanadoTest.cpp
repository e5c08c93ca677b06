// A data file damaged part-way through a table, met while the program
// works on it: wherever the engine meets the damage (a statement, a
// recordset moving on to rows read later, a commit or a write that reads
// an open recordset to its end first), the transaction is given up, the
// damage is told once, at once, even inside a run that holds its boxes
// back, and nothing more reaches the file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/CajasDiferidas.h"
#include "db/DbFixture.h"
#include "db/DbSession.h"
#include "support/db/DanoArchivo.h"

namespace qsr::test {
namespace {

// Rows enough that the table spans many pages, and that a recordset over
// it reads most of them after its first block.
constexpr int kFilasDanadas = 3000;

class ArchivoDanado : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        path = (dir / "datos.db").string();
        ASSERT_GE(ExecSql(db, "CREATE TABLE Filas (id INTEGER PRIMARY KEY, Texto VARCHAR(120))", false), 0);
        ASSERT_GE(ExecSql(db, "CREATE TABLE Otra (id INTEGER PRIMARY KEY, v INTEGER)", false), 0);
        ASSERT_GE(ExecSql(db, "INSERT INTO Otra (id, v) VALUES (1, 1)", false), 0);
        {
            DbTransaction tx(db);
            PreparedSql inserta("INSERT INTO Filas (id, Texto) VALUES (?, ?)");
            for (int i = 1; i <= kFilasDanadas; ++i)
                ASSERT_EQ(ExecSql(db, inserta, {DbValue(i), DbValue(std::string(100, 'a' + i % 26))}), 1);
            tx.Commit();
        }
        db->Close();
        ASSERT_GT(DanaPaginaTardia(path, "Filas"), 1);
        Abre();
        Sink().Clear();
    }

    // The damaged file opened again, as the session's database.
    void Abre() {
        if (db) db->Close();
        db = OpenDatabase(path);
        DbSession.Db = db;
    }

    // The boxes that told the damage.
    static size_t CajasDelDano() {
        size_t n = 0;
        for (const auto& c : Sink().shown) n += c.text.rfind("El archivo de datos está dañado:", 0) == 0 ? 1 : 0;
        return n;
    }

    // Walks a recordset over the table until the damage stops it; the rows
    // it gave.
    int LeeHastaElDano() {
        RecordsetPtr rs = OpenRs(db, "SELECT id, Texto FROM Filas ORDER BY id", false);
        EXPECT_TRUE(rs) << "las primeras filas se leen";
        int filas = 0;
        if (!rs) return filas;
        try {
            for (; !rs->Eof(); rs->MoveNext()) ++filas;
        } catch (const QsrError& e) {
            EXPECT_EQ(e.Number(), kDaoBadFormat);
        }
        CloseRs(rs);
        return filas;
    }

    std::string path;
};

TEST_F(ArchivoDanado, MetByARecordsetMovingOnIsToldOnceAndNothingReachesTheFileAfter) {
    const int filas = LeeHastaElDano();
    EXPECT_GE(filas, 64) << "the first rows were read whole";
    EXPECT_LT(filas, kFilasDanadas);
    ASSERT_EQ(CajasDelDano(), 1u);
    EXPECT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "El archivo de datos está dañado:\r\n" + path);
    EXPECT_TRUE(db->Damaged());

    // Nothing more is written into it, nor read from it as if it were whole.
    const HuellaArchivo antes = Huella(path);
    EXPECT_EQ(ExecSql(db, "UPDATE Otra SET v=2", false), -1);
    EXPECT_THROW(BeginTrans(db), QsrError);
    EXPECT_EQ(ExecSql(db, "INSERT INTO Otra (id, v) VALUES (2, 2)", true), -1);
    EXPECT_FALSE(OpenRs(db, "SELECT v FROM Otra", true));
    EXPECT_EQ(db->TransLevel(), 0);
    EXPECT_TRUE(Huella(path) == antes) << "the file changed after the damage was told";
    EXPECT_EQ(Sink().shown.size(), 1u) << Sink().Last();
}

// Every way the engine reads the damaged rows reaches the one notice; a
// write on its way when the damage is met is given up with its transaction,
// and a connection only opened to look at the file leaves the telling to
// its caller.
TEST_F(ArchivoDanado, MetWhereverTheEngineReadsTheRows) {
    const struct {
        const char* que;
        std::function<void(const DbRef&)> hace;
        size_t cajas;
    } casos[] = {
        {"a query run by the connection itself",
         [](const DbRef& d) {
             ASSERT_GE(ExecSql(d, "UPDATE Otra SET v=v", false), 0);  // the program works on it
             EXPECT_THROW(d->Query("SELECT count(*) FROM Filas WHERE Texto > ''"), DbException);
         },
         1},
        {"a recordset read whole",
         [](const DbRef& d) {
             RecordsetPtr rs = OpenRs(d, "SELECT id, Texto FROM Filas ORDER BY id", false);
             ASSERT_TRUE(rs);
             EXPECT_THROW(rs->Result(), DbException);
             CloseRs(rs);
         },
         1},
        {"a commit that reads an open recordset to its end first",
         [](const DbRef& d) {
             BeginTrans(d);
             ASSERT_EQ(ExecSql(d, "UPDATE Otra SET v=5", false), 1);
             RecordsetPtr rs = OpenRs(d, "SELECT id, Texto FROM Filas ORDER BY id", false);
             ASSERT_TRUE(rs);
             EXPECT_THROW(CommitTrans(d), DbException);
             EXPECT_EQ(d->TransLevel(), 0);
             EXPECT_NO_THROW(Rollback(d)) << "the caller's unwinding finds nothing left";
             CloseRs(rs);
         },
         1},
        {"a write that reads an open recordset to its end first",
         [](const DbRef& d) {
             RecordsetPtr rs = OpenRs(d, "SELECT id, Texto FROM Filas ORDER BY id", false);
             ASSERT_TRUE(rs);
             EXPECT_EQ(ExecSql(d, "UPDATE Otra SET v=6", true), -1);
             CloseRs(rs);
         },
         1},
        {"a connection only opened to look at the file",
         [](const DbRef& d) { EXPECT_THROW(d->Query("SELECT count(*) FROM Filas WHERE Texto > ''"), DbException); },
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Abre();
        Sink().Clear();
        const HuellaArchivo antes = Huella(path);
        c.hace(db);
        EXPECT_EQ(CajasDelDano(), c.cajas);
        EXPECT_EQ(Sink().shown.size(), c.cajas) << Sink().Last();
        EXPECT_TRUE(db->Damaged());
        EXPECT_EQ(db->TransLevel(), 0);
        EXPECT_EQ(ExecSql(db, "UPDATE Otra SET v=7", false), -1);
        EXPECT_TRUE(Huella(path) == antes) << "the file changed";
    }
}

// A run that holds its boxes back while its transaction is open (the
// month's run, an import) would keep the notice until its end, and the
// program, which ends after the notice, would end without it.
TEST_F(ArchivoDanado, ARunThatHoldsItsBoxesBackShowsItAtOnce) {
    size_t alMomento = 99;
    CajasDiferidas cajas(nullptr);
    const bool corrio = cajas.Corre([&](bool) {
        try {
            DbTransaction tx(db);
            EXPECT_EQ(ExecSql(db, "UPDATE Otra SET v=3", true), 1);
            Informa({TipoAviso::Advertencia, "un aviso de la corrida"});
            LeeHastaElDano();
            alMomento = Sink().shown.size();
            tx.Commit();
        } catch (const QsrError& e) {
            EXPECT_EQ(e.Number(), kDaoBadFormat);
        }
        return true;
    });
    EXPECT_TRUE(corrio);
    EXPECT_EQ(alMomento, 1u) << "the notice was held back with the run's";
    ASSERT_GE(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, "El archivo de datos está dañado:\r\n" + path);
    EXPECT_EQ(CajasDelDano(), 1u);
}

}  // namespace
}  // namespace qsr::test
