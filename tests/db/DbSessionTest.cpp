// Statement execution, queries, field reading, literals and transactions.
#include <gtest/gtest.h>

#include "db/DbLinks.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SqlBuilders.h"
#include "DbFixture.h"

namespace qsr {
namespace {

using test::DbFixture;

class Session : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        TableDef t;
        t.name = "Personas";
        t.fields = {{"id", JetType::Long, 0, true},
                    {"Nombre", JetType::Text, 40},
                    {"Nota", JetType::Memo},
                    {"Monto", JetType::Long},
                    {"Fecha", JetType::Date},
                    {"Activo", JetType::Boolean}};
        t.indexes = {{"idx_Nom", {"Nombre"}, false, true}};
        CreateTable(db, t);
    }
};

TEST_F(Session, ExecSqlReturnsRowsAffected) {
    struct Case {
        const char* sql;
        int32_t rows;
    } cases[] = {
        {"INSERT INTO Personas (Nombre, Monto) VALUES ('Ana', 10)", 1},
        {"INSERT INTO Personas (Nombre, Monto) VALUES ('Berta', 20)", 1},
        {"INSERT INTO Personas (Nombre, Monto) VALUES ('Carla', 30)", 1},
        {"UPDATE Personas SET Monto = Monto + 1 WHERE Monto >= 20", 2},
        {"UPDATE Personas SET Monto = 0 WHERE Nombre = 'Nadie'", 0},
        {"DELETE FROM Personas WHERE Monto = 10", 1},
        {"CREATE TABLE Otra (x INTEGER)", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExecSql(db, c.sql, true, 0), c.rows) << c.sql;
        EXPECT_EQ(DbSession.LastErr, 0) << c.sql;
        EXPECT_EQ(DbSession.RecordsAffected, c.rows) << c.sql;
    }
    EXPECT_TRUE(test::Sink().shown.empty());
}

TEST_F(Session, ExecSqlFailureLogsAndShows) {
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('Ana')"), 1);
    EXPECT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('ANA')", true, 0), -1);
    EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
    EXPECT_EQ(DbSession.RecordsAffected, 0);
    const std::string log = NewLog();
    EXPECT_NE(log.find("ExecSql: bMsg=True, ; Error 3022, "), std::string::npos) << log;
    EXPECT_NE(log.find("; [INSERT INTO Personas (Nombre) VALUES ('ANA')] [Dec=1.234,56-True]"), std::string::npos)
        << log;
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    EXPECT_EQ(test::Sink().shown[0].style, vbExclamation);
    EXPECT_EQ(test::Sink().Last().rfind("\r\n", 0), 0u);  // the message opens with a line break
    EXPECT_NE(test::Sink().Last().find("\n[INSERT INTO Personas"), std::string::npos);

    // Without bMsg: logged, not shown.
    test::Sink().Clear();
    EXPECT_EQ(ExecSql(db, "UPDATE Nada SET x = 1", false, 0), -1);
    EXPECT_EQ(DbSession.LastErr, kDaoObjectNotFound);
    EXPECT_NE(NewLog().find("ExecSql: bMsg=False, ; Error 3011"), std::string::npos);
    EXPECT_TRUE(test::Sink().shown.empty());
}

TEST_F(Session, BlankStatementOrNoDatabaseDoNothing) {
    DbSession.LastErr = 77;
    EXPECT_EQ(ExecSql(db, "   "), -1);
    EXPECT_EQ(ExecSql(nullptr, "DELETE FROM Personas"), -1);
    EXPECT_EQ(DbSession.LastErr, 77);
    EXPECT_EQ(OpenRs(db, "  "), nullptr);
    EXPECT_EQ(DbSession.LastErr, 77);
    EXPECT_EQ(NewLog(), "");
}

TEST_F(Session, FailedDropIsSilentUnlessBlankBeforeIt) {
    EXPECT_EQ(ExecSql(db, "DROP TABLE NoExiste", true, 0), 0);
    EXPECT_EQ(ExecSql(db, "drop table NoExiste", true, 0), 0);
    EXPECT_EQ(DbSession.LastErr, kDaoObjectNotFound);
    EXPECT_EQ(NewLog(), "");
    EXPECT_TRUE(test::Sink().shown.empty());
    EXPECT_EQ(ExecSql(db, " DROP TABLE NoExiste", true, 0), -1);
    EXPECT_NE(NewLog().find("ExecSql: bMsg=True"), std::string::npos);
    EXPECT_EQ(test::Sink().shown.size(), 1u);
}

TEST_F(Session, OpenRsFailureLogsAndShows) {
    EXPECT_EQ(OpenRs(db, "SELECT * FROM Nada", true), nullptr);
    EXPECT_EQ(DbSession.LastErr, kDaoObjectNotFound);
    EXPECT_NE(DbSession.LastErrText.find("\tError 3011, "), std::string::npos);
    EXPECT_NE(NewLog().find("OpenRs: Error 3011, "), std::string::npos);
    EXPECT_NE(NewLog().find(" [SELECT * FROM Nada] [Dec=1.234,56-True]"), std::string::npos);
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    EXPECT_NE(test::Sink().Last().find("\n[SELECT * FROM Nada]"), std::string::npos);
    // A good query clears the error.
    RecordsetPtr rs = OpenRs(db, "SELECT * FROM Personas");
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(DbSession.LastErr, 0);
    CloseRs(rs);
    EXPECT_EQ(rs, nullptr);
}

TEST_F(Session, GetFieldNullAndBooleanRules) {
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES (NULL)"), 1);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre, Activo, Monto, Fecha) VALUES ('x', -1, 7, 45000.5)"), 1);
    RecordsetPtr rs = OpenRs(db, "SELECT Nombre, Nota, Monto, Fecha, Activo, NULL AS Nada, Monto * 2 AS Doble "
                                 "FROM Personas ORDER BY id");
    ASSERT_TRUE(rs);
    // NULL: "" for text and memo, 0 for the others, the empty value for an
    // expression whose type the row cannot tell.
    EXPECT_EQ(GetField(rs->Fields("Nombre")), DbValue(""));
    EXPECT_EQ(GetField(rs->Fields("nota")), DbValue(""));
    EXPECT_EQ(GetField(rs->Fields("Monto")), DbValue(0));
    EXPECT_EQ(GetField(rs->Fields("Fecha")), DbValue(0));
    EXPECT_EQ(GetField(rs->Fields("Activo")), DbValue(0));
    const DbValue nada = GetField(rs->Fields("Nada"));
    EXPECT_TRUE(nada.IsEmpty());
    EXPECT_EQ(nada.Str(), "");
    EXPECT_EQ(nada.Lng(), 0);
    rs->MoveNext();
    EXPECT_EQ(GetField(rs->Fields("Activo")), DbValue(1));  // stored -1
    EXPECT_EQ(GetField(rs->Fields("Fecha")).Dbl(), 45000.5);
    EXPECT_EQ(GetField(rs->Fields("Doble")).Lng(), 14);
    EXPECT_EQ(rs->Fields("Nombre").Type(), static_cast<int16_t>(JetType::Text));
    EXPECT_EQ(RsCount(rs->Fields("Nombre"), 99), 40);
    EXPECT_EQ(RsCount(rs->Fields("Nota"), 99), 99);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    try {
        rs->Fields("Nombre").Value();
        FAIL() << "no current record";
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kDaoNoCurrentRecord);
    }
    try {
        rs->Fields("NoHay");
        FAIL() << "no such field";
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kDaoItemNotFound);
    }
    CloseRs(rs);
}

// The lookup of a statement's columns is kept with the prepared statement:
// every run of the same text, and a run after the table changed, must find
// the same names.
TEST_F(Session, FieldsByNameAnyCaseOrQualified) {
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre, Monto) VALUES ('Ana', 5)"), 1);
    const std::string sql = "SELECT p.Nombre, p.Monto, q.Monto FROM Personas p, Personas q WHERE p.id = ?";
    for (int run = 0; run < 2; ++run) {
        RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(1)});
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->Value("NOMBRE").Str(), "Ana");
        EXPECT_EQ(rs->Value("personas.nombre").Str(), "Ana");  // by the table read
        EXPECT_EQ(rs->Value("x.Nombre").Str(), "Ana");         // any qualifier: the bare name
        EXPECT_EQ(rs->Fields("Monto").Column().origin, "Monto");
        EXPECT_EQ(&rs->Fields("monto").Column(), &rs->Fields(1).Column());  // the first of equal names
        EXPECT_THROW(rs->Fields("Nombre.x"), QsrError);
        CloseRs(rs);
    }
    const std::string all = "SELECT * FROM Personas WHERE id = ?";
    RecordsetPtr rs = OpenRs(db, all, DbParams{DbValue(1)});
    ASSERT_TRUE(rs);
    EXPECT_THROW(rs->Fields("Extra"), QsrError);
    CloseRs(rs);
    AddField(db, "Personas", FieldDef{"Extra", JetType::Long});
    ASSERT_EQ(ExecSql(db, "UPDATE Personas SET Extra = 9"), 1);
    for (int run = 0; run < 2; ++run) {
        rs = OpenRs(db, all, DbParams{DbValue(1)});
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->Value("EXTRA").Lng(), 9);
        EXPECT_EQ(rs->Value("Nombre").Str(), "Ana");
        CloseRs(rs);
    }
}

// Result columns are named alike on both engines, whatever case the server
// folds names to: an alias as the statement writes it (also inside a
// subquery read by the outer one), a table's column as the table defines
// it however the statement spells it, through SELECT * and a join too.
TEST_F(Session, ResultColumnsAreNamedAsWritten) {
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre, Monto) VALUES ('Ana', 5)"), 1);
    const struct {
        const char* sql;
        std::vector<std::string> names;
    } cases[] = {
        {"SELECT Sum(Monto) AS TotalHaber, Count(*) AS nFilas, 'TOTALHABER' AS [Total Texto] FROM Personas",
         {"TotalHaber", "nFilas", "Total Texto"}},
        {"SELECT * FROM Personas", {"id", "Nombre", "Nota", "Monto", "Fecha", "Activo"}},
        {"SELECT nombre, MONTO FROM personas", {"Nombre", "Monto"}},
        {"SELECT p.NOMBRE, q.Monto AS OtroMonto, q.id FROM Personas p INNER JOIN Personas q ON q.id = p.id",
         {"Nombre", "OtroMonto", "id"}},
        {"SELECT t.total FROM (SELECT Sum(Monto) AS Total FROM Personas) t", {"Total"}},
        {"SELECT nombre AS nombre FROM Personas", {"nombre"}},
    };
    for (const auto& c : cases) {
        for (int run = 0; run < 2; ++run) {  // the second from the kept statement
            RecordsetPtr rs = OpenRs(db, c.sql, false);
            ASSERT_TRUE(rs) << c.sql;
            std::vector<std::string> names;
            for (int32_t i = 0; i < rs->FieldCount(); ++i) names.push_back(rs->Fields(i).Name());
            EXPECT_EQ(names, c.names) << c.sql;
            CloseRs(rs);
        }
    }
}

// A statement run again finds its last run's values still bound, and a
// number it finds there is not bound again: each run must still see exactly
// its own values, whatever the marks held before (the same number of the
// other type, a text, NULL), after the statement is compiled again for a
// change of the schema, and after a run whose values did not fit.
TEST_F(Session, EachRunOfAStatementSeesItsOwnValues) {
    const std::string texto = "SELECT typeof(?) as t, quote(?) as q";
    const PreparedSql guardada(texto);
    struct Caso {
        DbValue v;
        const char* tipo;
        const char* cita;
    } casos[] = {
        {DbValue(0), "integer", "0"},   {DbValue(0.0), "real", "0.0"}, {DbValue(), "null", "NULL"},
        {DbValue(0), "integer", "0"},   {DbValue("0"), "text", "'0'"}, {DbValue(0), "integer", "0"},
        {DbValue(7), "integer", "7"},   {DbValue(7), "integer", "7"},  {DbValue(7.5), "real", "7.5"},
        {DbValue("x"), "text", "'x'"},  {DbValue(7.5), "real", "7.5"}, {DbValue(-0.0), "real", "0.0"},
        {DbValue(7), "integer", "7"},
    };
    auto corre = [&](bool porNumero, const DbValue& v, const char* tipo, const char* cita, const std::string& paso) {
        RecordsetPtr rs = porNumero ? OpenRs(db, guardada, {v, v}) : OpenRs(db, texto, {v, v});
        ASSERT_TRUE(rs) << paso;
        EXPECT_EQ(rs->Fields(0).Value().Str(), tipo) << paso << (porNumero ? " kept" : " by text");
        EXPECT_EQ(rs->Fields(1).Value().Str(), cita) << paso << (porNumero ? " kept" : " by text");
        CloseRs(rs);
    };
    for (bool porNumero : {true, false}) {
        int n = 0;
        for (const Caso& c : casos) corre(porNumero, c.v, c.tipo, c.cita, "run " + std::to_string(++n));
        // The same value after the schema changed: a new statement.
        AddField(db, "Personas", FieldDef{porNumero ? "Otra" : "Mas", JetType::Long});
        corre(porNumero, DbValue(7), "integer", "7", "after the schema changed");
        // A run whose values do not fit the marks fails and binds nothing.
        RecordsetPtr falla = porNumero ? OpenRs(db, guardada, {DbValue(8)}, false) : OpenRs(db, texto, {DbValue(8)}, false);
        EXPECT_FALSE(falla);
        corre(porNumero, DbValue(7), "integer", "7", "after a failed run");
        corre(porNumero, DbValue(8), "integer", "8", "a new value");
    }
}

// The same on either engine, through what every engine gives back: a
// statement kept by its number and the same text run by its text, each run
// with values of another kind than the last, store exactly its own values.
TEST_F(Session, EachRunOfAKeptStatementStoresItsOwnValues) {
    const std::string texto = "UPDATE Personas SET Nombre = ?, Monto = ?, Fecha = ? WHERE id = ?";
    const PreparedSql guardada(texto);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('x')"), 1);
    const int32_t id = Scalar("SELECT id FROM Personas").Lng();
    struct Caso {
        DbValue nombre, monto, fecha;
        const char* leido;  // Nombre | Monto | Fecha as read back ("-": NULL)
    } casos[] = {
        {DbValue("Ana"), DbValue(0), DbValue(0.0), "Ana|0|0"},
        {DbValue(), DbValue(7), DbValue(45000.5), "-|7|45000,5"},
        {DbValue("0"), DbValue(), DbValue(), "0|-|-"},
        {DbValue("Berta"), DbValue(8), DbValue(45001.25), "Berta|8|45001,25"},
        {DbValue(), DbValue(), DbValue(7.0), "-|-|7"},
    };
    for (bool porNumero : {true, false}) {
        int n = 0;
        for (const Caso& c : casos) {
            const DbParams valores{c.nombre, c.monto, c.fecha, DbValue(id)};
            const int32_t filas = porNumero ? ExecSql(db, guardada, valores) : ExecSql(db, texto, valores);
            ++n;
            ASSERT_EQ(filas, 1) << n;
            RecordsetPtr rs = OpenRs(db, "SELECT Nombre, Monto, Fecha FROM Personas");
            ASSERT_TRUE(rs);
            auto campo = [&](const char* nombre) {
                const DbValue& v = rs->Fields(nombre).Value();
                return v.IsNull() ? std::string("-") : v.Str();
            };
            const std::string leido = campo("Nombre") + "|" + campo("Monto") + "|" + campo("Fecha");
            CloseRs(rs);
            EXPECT_EQ(leido, c.leido) << "run " << n << (porNumero ? " kept" : " by text");
        }
    }
}

TEST_F(Session, TextsRoundTripByteExact) {
    const std::string texts[] = {
        "O'Higgins",         "a''b",           "l\xC3\xADnea 1\r\nl\xC3\xADnea 2", "tab\there",
        "comillas \"dobles\"", "|barra|",      "\xC2\xBD \xC2\xBC \xC2\xA3 \xC2\xA4 \xC2\xA5 \xC3\xBF",
        "'",                 "''",             "fin'",
    };
    int n = 0;
    for (const std::string& t : texts) {
        ++n;
        ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Monto, Nota) VALUES (" + std::to_string(n) + ", " + SqlStr(t) + ")"),
                  1)
            << t;
        EXPECT_EQ(Scalar("SELECT Nota FROM Personas WHERE Monto = " + std::to_string(n)).Str(), t);
        EXPECT_EQ(Scalar("SELECT Monto FROM Personas WHERE Nota = " + SqlStr(t)).Lng(), n) << t;
    }
}

TEST_F(Session, OnlyAStandaloneEmptyLiteralIsNull) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"UPDATE T SET a = ''", "UPDATE T SET a = NULL"},
        {"VALUES ('', 'x','')", "VALUES (NULL, 'x',NULL)"},
        {"SET a = 'O''Brien'", "SET a = 'O''Brien'"},
        {"SET a = ''''", "SET a = ''''"},
        {"SET a = ''''''", "SET a = ''''''"},
        {"SELECT \"''\" FROM [x '' y]", "SELECT \"''\" FROM [x '' y]"},
        {"SELECT 1 -- ''", "SELECT 1 -- ''"},
    };
    for (const auto& c : cases) EXPECT_EQ(EmptyLiteralsToNull(c.in), c.out) << c.in;

    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre, Nota) VALUES ('x', '')"), 1);
    EXPECT_TRUE(Scalar("SELECT Nota IS NULL FROM Personas").Bool());
    // In a WHERE clause the empty literal matches nothing.
    EXPECT_EQ(ExecSql(db, "UPDATE Personas SET Monto = 1 WHERE Nota = ''"), 0);
    // Bound parameters are values, never rewritten.
    ASSERT_EQ(ExecSql(db, "UPDATE Personas SET Nota = ?", DbParams{DbValue("")}), 1);
    EXPECT_EQ(Scalar("SELECT length(Nota) FROM Personas").Lng(), 0);
}

TEST_F(Session, EqualsAndLikeFoldCaseAndAccents) {
    for (const char* name : {"\xC3\x91u\xC3\xB1oa", "Nunoa", "Mar\xC3\xAD" "a Pinto", "Maip\xC3\xBA"})
        ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES (" + SqlStr(name) + ")"), 1);
    EXPECT_EQ(Scalar("SELECT Nombre FROM Personas WHERE Nombre = '\xC3\x91U\xC3\x91OA'").Str(), "\xC3\x91u\xC3\xB1oa");
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas WHERE Nombre = 'NUNOA'").Lng(), 1);  // ñ is not n
    EXPECT_EQ(Scalar("SELECT Nombre FROM Personas WHERE Nombre LIKE 'ma%' ORDER BY Nombre").Str(),
              "Maip\xC3\xBA");
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas WHERE " + SqlLike(db, "ma", "Nombre", 2)).Lng(), 2);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas WHERE " + SqlLike(db, "MARIA pin", "Nombre", 3)).Lng(), 1);
    // A wildcard typed by the user is a plain character.
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas WHERE " + SqlLike(db, "%", "Nombre", 3)).Lng(), 0);
    // The unique index folds too: ÑUÑOA is the same name.
    EXPECT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('\xC3\x91U\xC3\x91OA')", false), -1);
    EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
    // Spanish order: Nunoa before Ñuñoa.
    RecordsetPtr rs = OpenRs(db, "SELECT Nombre FROM Personas WHERE Nombre LIKE '%u%oa' ORDER BY Nombre");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value("Nombre").Str(), "Nunoa");
    CloseRs(rs);
}

// Listings show in the same order on both engines: an empty value sorts
// first when ascending and last when descending, unless the statement says.
TEST_F(Session, EmptyValuesSortAsOnTheDataFiles) {
    for (const char* fila : {"('Ana', 2)", "('Beto', NULL)", "('Ciro', 1)", "('Dina', NULL)"})
        ASSERT_EQ(ExecSql(db, std::string("INSERT INTO Personas (Nombre, Monto) VALUES ") + fila), 1);
    const struct {
        const char* sql;
        const char* orden;
    } casos[] = {
        {"SELECT Nombre FROM Personas ORDER BY Monto, Nombre", "Beto Dina Ciro Ana"},
        {"SELECT Nombre FROM Personas ORDER BY Monto ASC, Nombre DESC", "Dina Beto Ciro Ana"},
        {"SELECT Nombre FROM Personas ORDER BY Monto DESC, Nombre", "Ana Ciro Beto Dina"},
        {"SELECT Nombre FROM Personas ORDER BY Monto NULLS LAST, Nombre", "Ciro Ana Beto Dina"},
        {"SELECT Nombre FROM Personas ORDER BY Nz(Monto, 5) - 1, Nombre LIMIT 3", "Ciro Ana Beto"},
        {"SELECT Nombre FROM (SELECT Nombre, Monto FROM Personas ORDER BY Monto LIMIT 2) AS t ORDER BY Nombre DESC",
         "Dina Beto"},
        {"SELECT Nombre FROM Personas WHERE Monto IS NULL UNION ALL "
         "SELECT Nombre FROM Personas WHERE Monto IS NOT NULL ORDER BY 1 DESC",
         "Dina Ciro Beto Ana"},
    };
    for (const auto& c : casos) {
        RecordsetPtr rs = OpenRs(db, c.sql);
        ASSERT_TRUE(rs) << c.sql << "\n" << DbSession.LastErrText;
        std::string orden;
        for (; !rs->Eof(); rs->MoveNext()) orden += (orden.empty() ? "" : " ") + rs->Value("Nombre").Str();
        CloseRs(rs);
        EXPECT_EQ(orden, c.orden) << c.sql;
    }
}

// A computed name has no column collation, so a listing sorts it in
// Spanish order by saying so; the ORDER BY of a UNION takes that too, with
// the halves' values and a LIMIT after it.
TEST_F(Session, AUnionSortsAComputedNameInSpanishOrder) {
    for (const char* fila : {"('Beto', 1)", "('ana', NULL)", "('\xC3\x81ngel', 2)", "('\xC3\x91u\xC3\xB1oa', NULL)",
                             "('Nunoa', 3)", "('Oscar', 4)"})
        ASSERT_EQ(ExecSql(db, std::string("INSERT INTO Personas (Nombre, Monto) VALUES ") + fila), 1);
    const std::string mitades = "SELECT Trim(Nombre) AS N, Monto FROM Personas WHERE Monto IS NULL UNION ALL "
                                "SELECT Trim(Nombre), Monto FROM Personas WHERE Monto < ?";
    const struct {
        std::string sql;
        int32_t tope;
        const char* orden;
    } casos[] = {
        {mitades + " ORDER BY N COLLATE ES", 9, "ana \xC3\x81ngel Beto Nunoa \xC3\x91u\xC3\xB1oa Oscar"},
        {mitades + " ORDER BY N COLLATE ES DESC, Monto LIMIT 3", 4, "\xC3\x91u\xC3\xB1oa Nunoa Beto"},
        {mitades + " ORDER BY Monto DESC, N COLLATE ES", 3, "\xC3\x81ngel Beto ana \xC3\x91u\xC3\xB1oa"},
    };
    for (const auto& c : casos) {
        RecordsetPtr rs = OpenRs(db, c.sql, DbParams{DbValue(c.tope)});
        ASSERT_TRUE(rs) << c.sql << "\n" << DbSession.LastErrText;
        std::string orden;
        for (; !rs->Eof(); rs->MoveNext()) orden += (orden.empty() ? "" : " ") + rs->Value("N").Str();
        CloseRs(rs);
        EXPECT_EQ(orden, c.orden) << c.sql;
    }
}

// A row added through a table recordset knows its identity before it is
// stored, and a later insert that leaves the key to the database never
// meets it.
TEST_F(Session, TableRecordsetIdentityIsNeverGivenAgain) {
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('Ana')"), 1);
    TableRecordsetPtr rs = OpenLinkDb(db, "Personas");
    ASSERT_TRUE(rs) << DbSession.LastErrText;
    rs->AddNew();
    const int32_t id = GetField(rs->Fields("id")).Lng();
    EXPECT_EQ(id, 2);
    rs->SetValue("Nombre", DbValue("Beto"));
    rs->Update();
    rs->Close();
    EXPECT_EQ(Scalar("SELECT id FROM Personas WHERE Nombre = 'Beto'").Lng(), 2);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('Ciro')", false), 1) << DbSession.LastErrText;
    EXPECT_EQ(Scalar("SELECT id FROM Personas WHERE Nombre = 'Ciro'").Lng(), 3);
}

TEST_F(Session, StatementsAreNotHalfApplied) {
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(ExecSql(db, std::string("INSERT INTO Personas (Nombre, Monto) VALUES ('") + name + "', 1)"), 1);
    // Renaming every row to the same name breaks the key on the second row:
    // nothing is changed and the failure is reported.
    EXPECT_EQ(ExecSql(db, "UPDATE Personas SET Nombre = 'Z'", false), -1);
    EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas WHERE Nombre = 'Z'").Lng(), 0);
}

TEST_F(Session, AmpersandConcatenationIsRefused) {
    EXPECT_EQ(OpenRs(db, "SELECT 'a' & 'b'", false), nullptr);
    EXPECT_EQ(DbSession.LastErr, kDaoSyntax);
    EXPECT_EQ(ExecSql(db, "UPDATE Personas SET Nombre = 'x' & Nombre", false), -1);
    // Inside a literal it is only a character.
    EXPECT_EQ(Scalar("SELECT 'a & b'").Str(), "a & b");
}

TEST_F(Session, JetMakeTableAndDeleteStarRun) {
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre, Monto) VALUES ('Ana', 10)"), 1);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre, Monto) VALUES ('Eva', 20)"), 1);
    ASSERT_GE(ExecSql(db, "SELECT Nombre, (SELECT max(Monto) FROM Personas) AS Tope INTO tmp_PC_x FROM Personas "
                          "WHERE Monto > 15"),
              0);
    EXPECT_EQ(Scalar("SELECT Nombre || '/' || Tope FROM tmp_PC_x").Str(), "Eva/20");
    EXPECT_EQ(ExecSql(db, "DROP TABLE tmp_PC_x"), 0);
    EXPECT_EQ(ExecSql(db, "DELETE * FROM Personas WHERE Monto = 10"), 1);  // Jet's form
}

TEST_F(Session, ErrorsMapToDaoNumbers) {
    const struct {
        const char* sql;
        int32_t number;
    } cases[] = {
        {"CREATE TABLE Personas (x INTEGER)", kDaoTableExists},
        {"SELECT * FROM NoHay", kDaoObjectNotFound},
        {"CREATE VIEW V1 AS SELECT 1", 0},
        {"CREATE VIEW V1 AS SELECT 2", kDaoObjectExists},
        {"INSERT INTO Personas (Nombre) VALUES ('a')", 0},
        {"INSERT INTO Personas (Nombre) VALUES ('A')", kDaoDuplicateKey},
        {"ALTER TABLE Personas ADD COLUMN Monto INTEGER", kDaoFieldExists},
        {"SELECT NoHay FROM Personas", kDaoTooFewParameters},
        {"SELEC 1", kDaoSyntax},
        {"SELECT 1; DELETE FROM Personas", kDaoSyntax},
    };
    for (const auto& c : cases) {
        ExecSql(db, c.sql, false);
        EXPECT_EQ(DbSession.LastErr, c.number) << c.sql;
    }
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas").Lng(), 1);
    TableDef def;
    def.name = "personas";
    try {
        CreateTable(db, def);
        FAIL();
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kDaoTableExists);
    }
    try {
        AddField(db, "Personas", FieldDef{"NOMBRE", JetType::Text, 10});
        FAIL();
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kDaoFieldExists);
    }
    try {
        DropTable(db, "NoHay");
        FAIL();
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kDaoItemNotFound);
    }
}

TEST_F(Session, TransactionsRollBackUnlessCommitted) {
    {
        DbTransaction tx(db);
        ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('uno')"), 1);
        {
            DbTransaction inner(db);
            ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('dos')"), 1);
        }  // inner rolled back
        ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('tres')"), 1);
        tx.Commit();
    }
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas").Lng(), 2);
    try {
        DbTransaction tx(db);
        ExecSql(db, "DELETE FROM Personas");
        throw QsrError(1, "a save that stops half-way");
    } catch (const QsrError&) {
    }
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas").Lng(), 2);
    EXPECT_EQ(db->TransLevel(), 0);
}

// A failed statement that the caller passes over undoes itself alone, as
// the first statement of a nested transaction or after others: what ran
// before it, in its level and outside, stays, and the level goes on.
TEST_F(Session, AFailedStatementInsideATransactionUndoesItselfAlone) {
    const PreparedSql add("INSERT INTO Personas (id, Nombre) VALUES (?, ?)");
    auto names = [&] {
        std::string s;
        for (const DbValue& v : db->Query("SELECT Nombre FROM Personas ORDER BY id").values) s += v.Str() + " ";
        return s;
    };
    {
        DbTransaction tx(db);
        ASSERT_EQ(ExecSql(db, add, {DbValue(1), DbValue("uno")}, false), 1);
        {
            DbTransaction inner(db);
            EXPECT_EQ(ExecSql(db, add, {DbValue(1), DbValue("otro uno")}, false), -1);  // first in its level
            EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
            ASSERT_EQ(ExecSql(db, add, {DbValue(2), DbValue("dos")}, false), 1);
            EXPECT_EQ(ExecSql(db, add, {DbValue(2), DbValue("otro dos")}, false), -1);  // after another
            EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
            ASSERT_EQ(ExecSql(db, add, {DbValue(3), DbValue("tres")}, false), 1);
            inner.Commit();
        }
        {
            DbTransaction inner(db);
            EXPECT_EQ(ExecSql(db, add, {DbValue(3), DbValue("otro tres")}, false), -1);
            ASSERT_EQ(ExecSql(db, add, {DbValue(4), DbValue("cuatro")}, false), 1);
        }  // rolled back: "cuatro" goes, the rest stays
        ASSERT_EQ(ExecSql(db, add, {DbValue(5), DbValue("cinco")}, false), 1);
        tx.Commit();
    }
    EXPECT_EQ(names(), "uno dos tres cinco ");
}

// A batch is one save: each statement's rows when all are written; when
// one fails, its -1 and error, nothing of the batch kept, the rest not run,
// and the transaction goes on with what ran before the batch.  The same as
// a nested transaction's first statements, after others, and with no
// transaction open.
TEST_F(Session, ABatchIsWrittenWholeOrNotAtAll) {
    const PreparedSql add("INSERT INTO Personas (id, Nombre) VALUES (?, ?)");
    const PreparedSql rename("UPDATE Personas SET Nombre=? WHERE id=?");
    auto names = [&] {
        std::string s;
        for (const DbValue& v : db->Query("SELECT Nombre FROM Personas ORDER BY id").values) s += v.Str() + " ";
        return s;
    };
    const DbParams dos{DbValue(2), DbValue("dos")}, tres{DbValue(3), DbValue("tres")},
        otroUno{DbValue(1), DbValue("otro uno")}, cuatro{DbValue(4), DbValue("cuatro")},
        cinco{DbValue(5), DbValue("cinco")}, nadie{DbValue("nadie"), DbValue(99)}, seis{DbValue(6), DbValue("seis")};
    {
        DbTransaction tx(db);
        ASSERT_EQ(ExecSql(db, add, {DbValue(1), DbValue("uno")}, false), 1);
        {
            DbTransaction inner(db);
            // Written whole: the rows of each (an update that finds none, 0).
            EXPECT_EQ(ExecSqlBatch(db, {{&add, &dos}, {&rename, &nadie}, {&add, &tres}}, false),
                      (std::vector<int32_t>{1, 0, 1}));
            inner.Commit();
        }
        {
            DbTransaction inner(db);
            // First in its level: the second fails, the first goes with it.
            EXPECT_EQ(ExecSqlBatch(db, {{&add, &cuatro}, {&add, &otroUno}, {&add, &cinco}}, false),
                      (std::vector<int32_t>{1, -1}));
            EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
            // After another statement of its level: only the batch goes.
            ASSERT_EQ(ExecSql(db, add, cinco, false), 1);
            EXPECT_EQ(ExecSqlBatch(db, {{&add, &seis}, {&add, &tres}}, false), (std::vector<int32_t>{1, -1}));
            EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
            inner.Commit();
        }
        tx.Commit();
    }
    EXPECT_EQ(names(), "uno dos tres cinco ");
    // With no transaction open: one save all the same.
    EXPECT_EQ(ExecSqlBatch(db, {{&add, &seis}, {&add, &cinco}}, false), (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(db->TransLevel(), 0);
    EXPECT_EQ(ExecSqlBatch(db, {{&add, &seis}, {&add, &cuatro}}, false), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(names(), "uno dos tres cuatro cinco seis ");
}

// A batch sent ahead (a server answers it later; the embedded engine at
// once): asked for afterwards.  One that fails takes back the level that
// held it, with what ran in it before, and is told when asked; the
// transaction goes on.
TEST_F(Session, ABatchSentAheadIsSettledLater) {
    const PreparedSql add("INSERT INTO Personas (id, Nombre) VALUES (?, ?)");
    const DbParams uno{DbValue(1), DbValue("uno")}, dos{DbValue(2), DbValue("dos")}, tres{DbValue(3), DbValue("tres")},
        cuatro{DbValue(4), DbValue("cuatro")}, cinco{DbValue(5), DbValue("cinco")},
        otroUno{DbValue(1), DbValue("otro uno")}, seis{DbValue(6), DbValue("seis")};
    const bool servidor = db->Dialect() == kDialectServer;
    {
        DbTransaction tx(db);
        ASSERT_EQ(ExecSql(db, add, uno, false), 1);
        int64_t bien = 0, mal = 0;
        {
            DbTransaction inner(db);
            bien = ExecSqlBatchLater(db, {{&add, &dos}, {&add, &tres}}, false);
            EXPECT_EQ(bien > 0, servidor);
            ASSERT_GE(bien, 0);
            inner.Commit();
        }
        {
            DbTransaction inner(db);
            ASSERT_EQ(ExecSql(db, add, cuatro, false), 1);
            mal = ExecSqlBatchLater(db, {{&add, &cinco}, {&add, &otroUno}}, false);
            EXPECT_EQ(mal > 0, servidor);
            // A failure known at once: the caller takes its level back.
            if (mal >= 0) inner.Commit();
        }
        EXPECT_TRUE(SettleBatch(db, bien));
        EXPECT_FALSE(SettleBatch(db, mal));
        EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
        ASSERT_EQ(ExecSql(db, add, seis, false), 1);
        tx.Commit();
    }
    std::string s;
    for (const DbValue& v : db->Query("SELECT Nombre FROM Personas ORDER BY id").values) s += v.Str() + " ";
    EXPECT_EQ(s, "uno dos tres seis ");
}

// A save whose COMMIT is refused (here a deferred foreign key, checked only
// then) leaves nothing behind, and the caller hears of the failure.
TEST_F(Session, ARefusedCommitIsRolledBackAndReported) {
    ASSERT_EQ(ExecSql(db, "PRAGMA foreign_keys = ON"), 0);
    ASSERT_EQ(ExecSql(db, "CREATE TABLE Padres (id INTEGER PRIMARY KEY)"), 0);
    ASSERT_EQ(ExecSql(db, "CREATE TABLE Hijos (id INTEGER, idPadre INTEGER REFERENCES Padres (id) "
                          "DEFERRABLE INITIALLY DEFERRED)"),
              0);
    {
        DbTransaction tx(db);
        ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('uno')"), 1);
        ASSERT_EQ(ExecSql(db, "INSERT INTO Hijos (id, idPadre) VALUES (1, 99)"), 1);
        EXPECT_THROW(tx.Commit(), DbException);
    }
    EXPECT_EQ(db->TransLevel(), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas").Lng(), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Hijos").Lng(), 0);
    // The connection takes the next save as usual.
    {
        DbTransaction tx(db);
        ASSERT_EQ(ExecSql(db, "INSERT INTO Personas (Nombre) VALUES ('dos')"), 1);
        tx.Commit();
    }
    EXPECT_EQ(db->TransLevel(), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Personas").Lng(), 1);
}

TEST_F(Session, RegistryKeepsThirtyOneSlots) {
    OpenRsCount = 0;
    for (auto& s : OpenRsTable) s = OpenRsSlot{};
    std::vector<RecordsetPtr> open;
    for (int i = 0; i < 32; ++i) open.push_back(OpenRs(db, "SELECT " + std::to_string(i), true, 4, "t"));
    EXPECT_EQ(OpenRsCount, 32);
    EXPECT_EQ(CloseDbCheck(true), 31);
    CloseRs(open.back());
    EXPECT_EQ(OpenRsCount, 31);
    EXPECT_EQ(CloseDbCheck(true), 31);
    CloseRs(open.front());
    EXPECT_EQ(CloseDbCheck(true), 30);
    open.clear();  // dropped without CloseRs: slots free, the count stays
    EXPECT_EQ(CloseDbCheck(true), 0);
    EXPECT_EQ(OpenRsCount, 30);
    EXPECT_TRUE(test::Sink().shown.empty());
}

TEST(SessionText, SqlTextTrimsAndDoublesApostrophes) {
    EXPECT_EQ(SqlText("  O'Brien  "), "O''Brien");
    EXPECT_EQ(SqlText("   "), " ");
    EXPECT_EQ(SqlText("   ", true), "");
    EXPECT_EQ(SqlText("a\r\nb\t|\"c\""), "a\r\nb\t|\"c\"");
    EXPECT_THROW(SqlText("x", false, 3), QsrError);
}

TEST(SessionText, DialectOfConnect) {
    EXPECT_EQ(DialectOfConnect("ODBC;Driver={SQL Server};provider=sqloledb;Server=x"), 2);
    EXPECT_EQ(DialectOfConnect("host=localhost dbname=qsremu"), 2);
    EXPECT_EQ(DialectOfConnect(";PWD=clave;"), 1);
    EXPECT_EQ(DialectOfConnect("Driver=MySQL ODBC"), 3);
}

}  // namespace
}  // namespace qsr
