// A recordset over a large result reads its rows as it moves: it still
// gives the rows of the moment it was opened, whatever the same connection
// writes, commits, rolls back or changes in the structure meanwhile, types
// its expressions as the whole result would, and once closed or left it
// holds nothing that keeps another connection from writing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/DbFixture.h"
#include "db/DbRowsRead.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"

namespace qsr::test {
namespace {

// Rows enough that a recordset reads them in more than one block.
constexpr int kFilas = 100;

class RsPorBloques : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Llena();
    }

    // The table Filas, made again with its rows.
    void Llena() {
        if (TableExists(db, "Filas")) DropTable(db, "Filas");
        TableDef t;
        t.name = "Filas";
        t.fields = {{"id", JetType::Long}, {"Monto", JetType::Long}, {"Texto", JetType::Text, 20}};
        CreateTable(db, t);
        DbTransaction tx(db);
        for (int i = 1; i <= kFilas; ++i)
            ASSERT_EQ(ExecSql(db, "INSERT INTO Filas (id, Monto, Texto) VALUES (?, ?, ?)",
                              {DbValue(i), DbValue(i * 10), DbValue("f" + std::to_string(i))}),
                      1);
        tx.Commit();
    }

    // A table of n rows: id 1 to n, Monto ten times the id, Texto the id
    // after the prefix.
    void Tabla(const std::string& nombre, int n, const std::string& prefijo) {
        TableDef t;
        t.name = nombre;
        t.fields = {{"id", JetType::Long}, {"Monto", JetType::Long}, {"Texto", JetType::Text, 20}};
        CreateTable(db, t);
        DbTransaction tx(db);
        PreparedSql inserta("INSERT INTO " + nombre + " (id, Monto, Texto) VALUES (?, ?, ?)");
        for (int i = 1; i <= n; ++i)
            ASSERT_EQ(ExecSql(db, inserta, {DbValue(i), DbValue(i * 10), DbValue(prefijo + std::to_string(i))}), 1);
        tx.Commit();
    }

    // The ids and amounts a recordset gives from where it stands to its end,
    // running `cadaFila` (with the id) after reading some of its rows.
    std::vector<std::pair<int, int>> Lee(RecordsetPtr& rs, const std::function<void(int)>& cadaFila = {}) {
        std::vector<std::pair<int, int>> v;
        for (; !rs->Eof(); rs->MoveNext()) {
            const int id = GetField(rs->Fields("id")).Lng();
            v.emplace_back(id, GetField(rs->Fields("Monto")).Lng());
            // Now and then, in the first block and in those after it.
            if (cadaFila && id % 16 == 1) cadaFila(id);
        }
        return v;
    }

    static std::vector<std::pair<int, int>> Todas() {
        std::vector<std::pair<int, int>> v;
        for (int i = 1; i <= kFilas; ++i) v.emplace_back(i, i * 10);
        return v;
    }
};

// Whatever the connection does while the rows are read, they are those of
// the moment the recordset was opened, every one once.
TEST_F(RsPorBloques, LasFilasSonLasDelMomentoEnQueSeAbrio) {
    struct Caso {
        const char* nombre;
        std::function<void(int id)> cadaFila;
    };
    const std::vector<Caso> casos = {
        {"the rows ahead changed, and a row added, at each row",
         [this](int id) {
             ExecSql(db, "UPDATE Filas SET Monto = Monto + 1 WHERE id > ?", {DbValue(id)});
             ExecSql(db, "INSERT INTO Filas (id, Monto, Texto) VALUES (?, 0, 'n')", {DbValue(id)});
         }},
        {"each row deleted in a transaction of its own",
         [this](int id) {
             DbTransaction tx(db);
             ExecSql(db, "DELETE FROM Filas WHERE id = ?", {DbValue(id)});
             tx.Commit();
         }},
        {"a transaction rolled back at each row",
         [this](int id) {
             DbTransaction tx(db);
             ExecSql(db, "DELETE FROM Filas WHERE id >= ?", {DbValue(id)});
             tx.RollbackNow();
         }},
        {"the table's structure changed at the 17th row",
         [this](int id) {
             if (id == 17) AddField(db, "Filas", FieldDef{"Otro", JetType::Long});
         }},
        {"the table dropped at the 17th row",
         [this](int id) {
             if (id == 17) ASSERT_EQ(ExecSql(db, "DROP TABLE Filas"), 0);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Llena();
        RecordsetPtr rs = OpenRs(db, "SELECT id, Monto FROM Filas", false);
        ASSERT_TRUE(rs);
        EXPECT_EQ(Lee(rs, c.cadaFila), Todas());
        CloseRs(rs);
    }
}

// Reading at once what another query of the connection reads, the same
// statement included, leaves each its own rows.
TEST_F(RsPorBloques, ConsultasAbiertasALaVez) {
    const std::string sql = "SELECT id, Monto FROM Filas WHERE id <= ? ORDER BY id";
    RecordsetPtr a = OpenRs(db, sql, {DbValue(kFilas)});
    RecordsetPtr b = OpenRs(db, sql, {DbValue(kFilas)});
    ASSERT_TRUE(a && b);
    std::vector<std::pair<int, int>> deA, deB;
    for (; !a->Eof(); a->MoveNext()) {
        deA.emplace_back(GetField(a->Fields("id")).Lng(), GetField(a->Fields("Monto")).Lng());
        if (b->Eof()) continue;
        deB.emplace_back(GetField(b->Fields("id")).Lng(), GetField(b->Fields("Monto")).Lng());
        b->MoveNext();
    }
    EXPECT_EQ(deA, Todas());
    EXPECT_EQ(deB, Todas());
    EXPECT_TRUE(b->Eof());
    CloseRs(a);
    CloseRs(b);
}

// An expression takes the type of its first value that is not NULL, even
// when the rows before it fill several blocks; the rows kept whole are the
// same.
TEST_F(RsPorBloques, ExpresionTipadaPorSuPrimerValor) {
    const std::string sql = "SELECT id, CASE WHEN id > 90 THEN Monto * 1.5 END AS Mitad FROM Filas ORDER BY id";
    RecordsetPtr rs = OpenRs(db, sql, false);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields("Mitad").Type(), static_cast<int16_t>(JetType::Double));
    int n = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++n) {
        if (n < 90) {
            EXPECT_TRUE(rs->Fields("Mitad").IsNull());
        } else {
            EXPECT_DOUBLE_EQ(GetField(rs->Fields("Mitad")).Dbl(), (n + 1) * 15.0);
        }
    }
    EXPECT_EQ(n, kFilas);
    CloseRs(rs);

    RecordsetPtr entera = OpenRs(db, sql, false);
    ASSERT_TRUE(entera);
    const DbResult r = entera->TakeResult();
    CloseRs(entera);
    EXPECT_EQ(r.rows, static_cast<size_t>(kFilas));
    EXPECT_EQ((*r.columns)[1].typeCode, static_cast<int16_t>(JetType::Double));
}

// Expressions whose first value comes after many rows (a number, a text)
// or never comes.  A reader that asks their NULLs no more than whether
// they are NULL reads block by block.  One that reads their values
// (GetField: a NULL reads 0 in a number column, "" in a text column, the
// empty value in a column with no value at all) has the rows after read
// ahead until the types are known, and reads what it would over the whole
// result.
TEST_F(RsPorBloques, ExpresionesSinValorEnLasPrimerasFilas) {
    constexpr int kMuchas = 1000, kPrimerValor = 901;
    ASSERT_NO_FATAL_FAILURE(Tabla("Muchas", kMuchas, "m"));
    const std::string desde = std::to_string(kPrimerValor - 1);
    const std::string sql = "SELECT id, CASE WHEN id > " + desde + " THEN Monto * 1.5 END AS Numero, CASE WHEN id > " +
                            desde + " THEN Texto END AS Letras, CASE WHEN id < 0 THEN Monto END AS Nada FROM Muchas "
                            "ORDER BY id";
    for (const bool leeValores : {false, true}) {
        SCOPED_TRACE(leeValores ? "GetField" : "IsNull");
        const uint64_t antes = DbRowsRead();
        RecordsetPtr rs = OpenRs(db, sql, false);
        ASSERT_TRUE(rs);
        int id = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++id;
            ASSERT_EQ(GetField(rs->Fields("id")).Lng(), id);
            const bool conValor = id >= kPrimerValor;
            if (!leeValores) {
                ASSERT_EQ(rs->Fields("Numero").IsNull(), !conValor);
                ASSERT_EQ(GetFieldDbl(rs->Fields("Numero")), conValor ? id * 15.0 : 0.0);
                ASSERT_EQ(rs->Fields("Letras").IsNull(), !conValor);
                // The first rows and a block or two, not the thousand.
                if (id == 100) EXPECT_LE(DbRowsRead() - antes, 300u);
                continue;
            }
            const DbValue numero = GetField(rs->Fields("Numero"));
            const DbValue letras = GetField(rs->Fields("Letras"));
            ASSERT_EQ(numero.Str(), conValor ? DbValue(id * 15.0).Str() : "0") << id;
            ASSERT_TRUE(letras.IsText()) << id;
            ASSERT_EQ(letras.Str(), conValor ? "m" + std::to_string(id) : "") << id;
            ASSERT_TRUE(GetField(rs->Fields("Nada")).IsEmpty()) << id;
            ASSERT_EQ(rs->Fields("Numero").Type(), static_cast<int16_t>(JetType::Double)) << id;
            ASSERT_EQ(rs->Fields("Letras").Type(), static_cast<int16_t>(JetType::Text)) << id;
            ASSERT_EQ(rs->Fields("Nada").Type(), 0) << id;
        }
        EXPECT_EQ(id, kMuchas);
        CloseRs(rs);
    }
}

// A recordset closed before its end, or still open when its connection
// closes, holds the file no more: another connection writes at once, and
// the rows read before the close are still there.
TEST_F(RsPorBloques, UnRecordsetDejadoNoRetieneElArchivo) {
    if (OnServer()) GTEST_SKIP() << "the file's locks are the embedded engine's";
    const std::string ruta = db->Name();
    RecordsetPtr rs = OpenRs(db, "SELECT id, Monto FROM Filas ORDER BY id", false);
    ASSERT_TRUE(rs);
    rs->MoveNext();
    CloseRs(rs);
    DbRef otra = OpenDatabase(ruta);
    EXPECT_EQ(otra->Execute("UPDATE Filas SET Monto = 0 WHERE id = 1", {}), 1);

    RecordsetPtr abierto = OpenRs(db, "SELECT id, Monto FROM Filas WHERE id > 1 ORDER BY id", false);
    ASSERT_TRUE(abierto);
    db->Close();
    EXPECT_EQ(otra->Execute("UPDATE Filas SET Monto = 0 WHERE id = 2", {}), 1);
    std::vector<std::pair<int, int>> esperadas = Todas();
    esperadas.erase(esperadas.begin());
    EXPECT_EQ(Lee(abierto), esperadas);
    CloseRs(abierto);
    otra->Close();
}

// A large result is read as the recordset steps through it, not whole when
// it is opened; a statement sent part-way has the rest read first (the
// recordset goes on with the rows of its moment); and a reader that keeps
// the rows, to count them or go back over them, still gets them all.
TEST_F(RsPorBloques, UnResultadoGrandeSeLeeAlAvanzar) {
    constexpr int kGrande = 10000;
    ASSERT_NO_FATAL_FAILURE(Tabla("Grande", kGrande, "g"));
    const std::string sql = "SELECT id, Monto, Texto FROM Grande ORDER BY id";

    const uint64_t antes = DbRowsRead();
    RecordsetPtr rs = OpenRs(db, sql, false);
    ASSERT_TRUE(rs);
    int id = 0;
    for (; id < 100 && !rs->Eof(); rs->MoveNext()) {
        ++id;
        ASSERT_EQ(GetField(rs->Fields("id")).Lng(), id);
    }
    // The rows stepped over and a block or two ahead, not the 10,000.
    EXPECT_LE(DbRowsRead() - antes, 300u);

    // Another statement part-way: a write and a query on the same connection.
    EXPECT_EQ(ExecSql(db, "UPDATE Grande SET Monto = 0 WHERE id > 50"), kGrande - 50);
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Grande WHERE Monto = 0").Lng(), kGrande - 50);
    EXPECT_GE(DbRowsRead() - antes, static_cast<uint64_t>(kGrande));
    for (; !rs->Eof(); rs->MoveNext()) {
        ++id;
        ASSERT_EQ(GetField(rs->Fields("id")).Lng(), id);
        ASSERT_EQ(GetField(rs->Fields("Monto")).Lng(), id * 10);
        ASSERT_EQ(GetField(rs->Fields("Texto")).Str(), "g" + std::to_string(id));
    }
    EXPECT_EQ(id, kGrande);
    CloseRs(rs);

    // Left after a few rows, the rest is not read into the recordset, and
    // the connection is free at once.
    const uint64_t dejado = DbRowsRead();
    RecordsetPtr corto = OpenRs(db, sql, false);
    ASSERT_TRUE(corto);
    corto->MoveNext();
    CloseRs(corto);
    EXPECT_LE(DbRowsRead() - dejado, 300u);
    EXPECT_EQ(Scalar("SELECT Max(id) FROM Grande").Lng(), kGrande);

    // Kept whole, to count the rows and read them backwards.
    RecordsetPtr entero = OpenRs(db, sql, false);
    ASSERT_TRUE(entero);
    entero->MoveNext();
    const DbResult r = entero->TakeResult();
    CloseRs(entero);
    ASSERT_EQ(r.rows, static_cast<size_t>(kGrande));
    const size_t ncol = r.columns->size();
    for (size_t fila = r.rows; fila-- > 0;) {
        ASSERT_EQ(r.values[fila * ncol].I64(), static_cast<int64_t>(fila + 1));
        ASSERT_EQ(r.values[fila * ncol + 1].I64(), fila < 50 ? static_cast<int64_t>((fila + 1) * 10) : 0);
    }
}

// On the server a recordset left before its end stops its statement
// there: the server makes no more of its rows than had come or were on
// their way when it was left (no row of the rest is made, sent and read),
// and the stop reaches none of the connection's next statements, however
// soon they follow, also when the statement ends by itself just after the
// close.
TEST_F(RsPorBloques, OnServerUnaLecturaDejadaSeDetieneEnElServidor) {
    // Rows made as they are sent, each taking a number of a sequence, which
    // says how far the server went whatever becomes of the statement.
    constexpr int64_t kHechas = 20000000;
    ASSERT_GE(ExecSql(db, "CREATE SEQUENCE Hechas"), 0);
    const std::string larga = "SELECT n, nextval('Hechas') AS k FROM (SELECT generate_series(1, " +
                              std::to_string(kHechas) + ") AS n) AS g";
    std::vector<std::string> consultas = {larga};
    // The first rows at once (they fill the server's sending buffer), the
    // last a moment after the close, as long as a stop takes to arrive or
    // less: the statement may end by itself before the stop reaches it.
    for (const char* pausa : {"0.0002", "0.0005", "0.001", "0.002"})
        consultas.push_back("SELECT n, repeat('x', 200) AS t, pg_sleep(CASE WHEN n = 150 THEN " + std::string(pausa) +
                            " ELSE 0 END) AS s FROM generate_series(1, 300) AS n");
    for (const std::string& sql : consultas) {
        for (int vez = 0; vez < 8; ++vez) {
            SCOPED_TRACE(sql + " " + std::to_string(vez));
            ASSERT_GE(ExecSql(db, "ALTER SEQUENCE Hechas RESTART"), 0);
            RecordsetPtr rs = OpenRs(db, sql, false);
            ASSERT_TRUE(rs);
            for (int i = 0; i < vez * 5 && !rs->Eof(); ++i) rs->MoveNext();
            EXPECT_EQ(GetField(rs->Fields("n")).Lng(), vez * 5 + 1);
            CloseRs(rs);
            // The connection's next statement runs once the one left is
            // over on the server, stopped or ended.
            EXPECT_EQ(Scalar("SELECT count(*) FROM (SELECT pg_sleep(0.03)) AS s").Lng(), 1);
            // Had the close read the rest, or the server gone on making
            // it, every row would have been made: stopped, not one more
            // than the sending buffers and the stop's way could hold.
            if (sql == larga) ASSERT_LT(Scalar("SELECT last_value FROM Hechas").Lng(), kHechas / 2);
        }
    }
}

// A server statement that fails part-way (here at the 90th row, in the
// second block) gives every row before it, then its error where the row
// would have been; so it does when another statement was sent in between
// (the rest read then, the error kept); and the connection goes on.
TEST_F(RsPorBloques, UnErrorAMitadDeLecturaLlegaEnSuFila) {
    if (!OnServer()) GTEST_SKIP() << "the embedded engine divides by zero into NULL";
    // No sort: a sorted result is worked out whole before its first row
    // comes; the table's rows come in the order they were added.
    const std::string sql = "SELECT id, 10 / (id - 90) AS q FROM Filas";
    for (const bool otraSentencia : {false, true}) {
        SCOPED_TRACE(otraSentencia ? "a write sent at the 10th row" : "read straight");
        RecordsetPtr rs = OpenRs(db, sql, false);
        ASSERT_TRUE(rs);
        int leidas = 0;
        bool fallo = false;
        try {
            for (; !rs->Eof(); rs->MoveNext()) {
                ++leidas;
                EXPECT_EQ(GetField(rs->Fields("id")).Lng(), leidas);
                if (otraSentencia && leidas == 10) EXPECT_EQ(ExecSql(db, "UPDATE Filas SET Monto = 1 WHERE id = 1"), 1);
            }
        } catch (const QsrError&) {
            fallo = true;
        }
        EXPECT_TRUE(fallo);
        EXPECT_EQ(leidas, 89);
        EXPECT_TRUE(rs->Eof());
        CloseRs(rs);
        EXPECT_EQ(Scalar("SELECT Count(*) FROM Filas").Lng(), kFilas);
    }
}

}  // namespace
}  // namespace qsr::test
