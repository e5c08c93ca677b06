// Dialect helpers and literal builders: the texts they write for the
// embedded engine (1) and the server (2), and what runs on the embedded one.
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "db/FieldFormat.h"
#include "db/SchemaApi.h"
#include "db/SqlBuilders.h"
#include "DbFixture.h"

namespace qsr {
namespace {

using test::DbFixture;

// A connection that only says it is a server (the texts are what is tested).
class ServerStandIn : public Database {
public:
    // Each override answers at once with a fixed or empty value, so nothing reaches a server and
    // the expected texts below hold no matter what runs; only the server dialect it reports sets
    // the form of the builders' output.
    int16_t Dialect() const override { return kDialectServer; }
    const std::string& Name() const override { return name_; }
    const std::string& Connect() const override { return connect_; }
    std::string EngineVersion() override { return "PostgreSQL"; }
    bool IsOpen() const override { return true; }
    void Close() override {}
    int64_t Execute(const std::string&, const DbParams&) override { return 0; }
    DbResult Query(const std::string&, const DbParams&) override { return {}; }
    int64_t LastInsertId() override { return 0; }
    void BeginTrans() override {}
    void CommitTrans() override {}
    void Rollback() override {}
    int TransLevel() const override { return 0; }
    void Attach(const std::string&, const std::string&) override {}
    void Detach(const std::string&) override {}
    ObjectInfo FindObject(const std::string&, const std::string&) override { return {}; }
    std::vector<ColumnInfo> TableColumns(const std::string&, const std::string&) override { return {}; }
    std::vector<IndexInfo> TableIndexes(const std::string&, const std::string&) override { return {}; }
    int64_t NextIdentity(const std::string&, const std::string&) override { return 0; }

private:
    std::string name_ = "qsremu";
    std::string connect_ = "host=localhost dbname=qsremu";
};

TEST(SqlBuilders, DialectForms) {
    DbRef server = std::make_shared<ServerStandIn>();
    test::TempDir dir;
    DbOpenOptions opt;
    opt.create = true;
    DbRef file = OpenDatabase((dir / "x.db").string(), opt);
    // The dialects reach SqlTrim as named variables rather than literals; the check after the loop
    // shows the call left d1 at 1.
    int16_t d1 = 1, d2 = 2;
    // An empty part of SqlConcat is dropped: "a", "b", "", "d" gives three operands. In SqlLike
    // the doubled space of "juan  perez" yields an empty '%%' term, a quote is doubled, and a
    // literal % is escaped with a backslash. The join builders key the target rows by rowid in
    // dialect 1 and by ctid in dialect 2; UpdateJoinSql strips the alias from each SET target and
    // moves each value into a qsr_c column of the subquery.
    const struct {
        std::string got;
        const char* want;
    } cases[] = {
        {GetDate(file), "Now()"},
        {GetDate(server), "(EXTRACT(EPOCH FROM LOCALTIMESTAMP) / 86400.0 + 25569)"},
        {SqlToday(file), "Int(Now())"},
        {SqlToday(server), "(CURRENT_DATE - DATE '1899-12-30')"},
        {SqlIIf(1, "a>1", "'x'", "'y'"), " IIF( a>1 , 'x' , 'y' ) "},
        {SqlIIf(2, "a>1", "'x'", "'y'"), " CASE WHEN a>1 THEN 'x' ELSE 'y' END "},
        {SqlConcat(1, "a", "b", "", "d"), "Concat( a, b, d )"},
        {SqlConcat(2, "RTrim(CCosto)", "' - '", "Descrip"), "Concat( RTrim(CCosto), ' - ', Descrip )"},
        {SqlInt("x/2", 1), "Int(x/2)"},
        {SqlInt("x/2", 2), "Floor(x/2)"},
        {SqlLeft("Isapre", 1, 1), "substr(Isapre, 1, 1)"},
        {SqlLeft("Isapre", 1, 2), "Left(Isapre, 1)"},
        {SqlTrim("Rut", d1), "Trim(Rut)"},
        {SqlTrim("Rut", d2), "LTrim(Rtrim(Rut))"},
        {SqlLike(file, "juan  perez", "Nombre", 3),
         "( Nombre LIKE '%juan%' AND Nombre LIKE '%%' AND Nombre LIKE '%perez%' )"},
        {SqlLike(file, "o'neil 50%", "Nombre", 11),
         "( Nombre LIKE '%o''neil%' OR Nombre LIKE '%50\\%%' ESCAPE '\\' )"},
        {SqlLike(file, "", "Nombre", 3), "( Nombre LIKE '%%' )"},
        {SqlLike(server, "Ána", "e.Nombre", 2), "( qsr_fold(e.Nombre) COLLATE \"C\" LIKE 'ana%' )"},
        {DeleteJoinSql(1, "Bonos", " WHERE idEmpl=5"), "DELETE FROM Bonos  WHERE idEmpl=5"},
        {DeleteJoinSql(2, "Bonos", " WHERE idEmpl=5"), "DELETE FROM Bonos  WHERE idEmpl=5"},
        {DeleteJoinSql(1, "Bonos", " INNER JOIN Empleados e ON e.idEmpl = Bonos.idEmpl WHERE e.Activo = 0"),
         "DELETE FROM Bonos WHERE rowid IN (SELECT Bonos.rowid FROM Bonos  INNER JOIN Empleados e ON "
         "e.idEmpl = Bonos.idEmpl WHERE e.Activo = 0)"},
        {DeleteJoinSql(2, "Bonos", " INNER JOIN Empleados e ON e.idEmpl = Bonos.idEmpl WHERE e.Activo = 0"),
         "DELETE FROM Bonos WHERE ctid IN (SELECT Bonos.ctid FROM Bonos  INNER JOIN Empleados e ON "
         "e.idEmpl = Bonos.idEmpl WHERE e.Activo = 0)"},
        {UpdateJoinSql(1, "c", "c.Comision=0.0114, c.SIS = a.Tasa", "ComisAFP as c INNER JOIN AFP as a ON c.idAFP=a.idAFP",
                       "WHERE a.CodPrevired = '05'"),
         "UPDATE ComisAFP AS qsr_upd SET Comision = qsr_q.qsr_c1, SIS = qsr_q.qsr_c2 FROM (SELECT c.rowid AS qsr_key, "
         "0.0114 AS qsr_c1, a.Tasa AS qsr_c2 FROM ComisAFP as c INNER JOIN AFP as a ON c.idAFP=a.idAFP WHERE "
         "a.CodPrevired = '05') AS qsr_q WHERE qsr_upd.rowid = qsr_q.qsr_key"},
        {UpdateJoinSql(2, "Empleados", "Empleados.Activo = 0",
                       "Empleados INNER JOIN MovPersonal ON Empleados.idEmpl = MovPersonal.idEmpl", ""),
         "UPDATE Empleados AS qsr_upd SET Activo = qsr_q.qsr_c1 FROM (SELECT Empleados.ctid AS qsr_key, 0 AS qsr_c1 "
         "FROM Empleados INNER JOIN MovPersonal ON Empleados.idEmpl = MovPersonal.idEmpl) AS qsr_q WHERE "
         "qsr_upd.ctid = qsr_q.qsr_key"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(d1, 1);
    // A dialect other than 1 or 2 throws instead of writing a text.
    EXPECT_THROW(SqlIIf(3, "a", "b", "c"), QsrError);
    EXPECT_THROW(SqlConcat(3, "a", "b"), QsrError);
    EXPECT_EQ(DbVersion(file).rfind("SQLite 3.", 0), 0u);
}

// Numbers come in the local form: "1.234,5" is 1234.5, with dots grouping thousands and a comma
// for decimals. A blank number, yes/no or date gives " NULL " with spaces, while SqlStr("") gives
// "NULL" without them. A RUT is kept only when its check digit matches: 12.345.678-5 passes and -9
// gives 0. SqlIntList drops any item that is more than an integer, so "3;DROP TABLE y" goes whole.
// A list with nothing left gives NULL.
TEST(SqlBuilders, Literals) {
    const struct {
        std::string got;
        const char* want;
    } cases[] = {
        {SqlNum("1.234,5"), "1234.5"},     {SqlNum("  "), " NULL "},        {SqlNum("abc"), "0"},
        {SqlNumDiv("150", 100), "1.5"},    {SqlNumDiv("x", 100), "0"},      {SqlVal(" 12.5abc"), "12.5"},
        {SqlVal("-3"), "-3"},              {SqlSiNo("No"), "0"},            {SqlSiNo("si"), "1"},
        {SqlSiNo("x"), "0"},               {SqlSiNo(""), " NULL "},         {SqlRut("12.345.678-5"), "12345678"},
        {SqlRut("12.345.678-9"), "0"},     {SqlHHMM("09:30"), "930"},       {SqlHHMM("23:59"), "2359"},
        {SqlDate("31/12/2023"), "45291"},  {SqlDate("xx"), " NULL "},
        {SqlStr(""), "NULL"},              {SqlStr("  "), "' '"},           {SqlStr(" O'Brien "), "'O''Brien'"},
        {SqlIntList("1, 2,x,3;DROP TABLE y, -4"), "1,2,-4"},
        {SqlIntList("'); DELETE FROM t; --"), "NULL"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(SqlDate("1/1/1900"), " NULL ");  // day 2 is no date
}

// Every employee starts with Activo -1. Employee 1 has a NULL ApMaterno and a seven-digit Rut.
// Only employees 2 and 3 have a MovPersonal row, one for 202401 and one for 202312, and the join
// tests below pick them by those periods.
class Builders : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        TableDef e;
        e.name = "Empleados";
        e.fields = {{"idEmpl", JetType::Long},
                    {"ApPaterno", JetType::Text, 30},
                    {"ApMaterno", JetType::Text, 30},
                    {"Activo", JetType::Boolean},
                    {"Rut", JetType::Text, 12}};
        CreateTable(db, e);
        TableDef m;
        m.name = "MovPersonal";
        m.fields = {{"idEmpl", JetType::Long}, {"AnoMes", JetType::Long}};
        CreateTable(db, m);
        ExecSql(db, "INSERT INTO Empleados VALUES (1, 'Soto', NULL, -1, '5126663')");
        ExecSql(db, "INSERT INTO Empleados VALUES (2, 'Rojas', 'Paz', -1, '12345678')");
        ExecSql(db, "INSERT INTO Empleados VALUES (3, 'Vera', 'Luna', -1, '7')");
        ExecSql(db, "INSERT INTO MovPersonal VALUES (2, 202401)");
        ExecSql(db, "INSERT INTO MovPersonal VALUES (3, 202312)");
    }
};

// The join statements and the dialect's forms, in the connection's own
// dialect.
TEST_F(Builders, JoinStatementsAndDialectFormsRun) {
    // The dialect is read from the fixture's connection, so the same checks run on whichever
    // engine DbFixture opens.
    const int16_t d = DbDialect(db);
    // Only employee 2 has the 202401 row, so exactly one row is changed.
    EXPECT_EQ(UpdateJoin(db, "e", "e.Activo = 0",
                         "Empleados as e INNER JOIN MovPersonal as s ON e.idEmpl = s.idEmpl", " WHERE s.AnoMes = 202401",
                         true),
              1)
        << test::Sink().Last();
    EXPECT_EQ(Scalar("SELECT idEmpl FROM Empleados WHERE Activo = 0").Lng(), 2);
    // Employee 3 is deleted through its join while its MovPersonal row still exists. Removing that
    // row first would leave the join with nothing to match.
    EXPECT_EQ(DeleteJoin(db, "Empleados", " INNER JOIN MovPersonal ON Empleados.idEmpl = MovPersonal.idEmpl "
                                          "WHERE MovPersonal.AnoMes = 202312",
                         true),
              1);
    EXPECT_EQ(DeleteJoin(db, "MovPersonal", " WHERE AnoMes = 202312", true), 1);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Empleados").Lng(), 2);
    // NULL parts join as empty texts; Right orders RUT texts as numbers.
    EXPECT_EQ(Scalar("SELECT " + SqlConcat(d, "ApPaterno", "' '", "ApMaterno") + " FROM Empleados WHERE idEmpl = 1").Str(),
              "Soto ");
    // Padding to nine digits turns '5126663' into '005126663' and '12345678' into '012345678'.
    // Employee 1 therefore sorts before employee 2, although as plain text '5…' would come after
    // '1…'.
    EXPECT_EQ(Scalar("SELECT idEmpl FROM Empleados ORDER BY Right(" + SqlConcat(d, "'000000000'", "Rut") + ", 9)").Lng(),
              1);
    // Employee 2 was set to Activo 0 by the UpdateJoin above, so the IIF takes its else branch.
    EXPECT_EQ(Scalar("SELECT " + SqlIIf(d, "Activo <> 0", "'si'", "'no'") + " FROM Empleados WHERE idEmpl = 2").Str(),
              "no");
    // SqlInt rounds down, not toward zero: -7.5 gives -8.
    EXPECT_EQ(Scalar("SELECT " + SqlInt("-7.5", d)).Lng(), -8);
    EXPECT_EQ(Scalar("SELECT " + SqlLeft("'-Antigua'", 1, d)).Str(), "-");
    // 45291 is the day 31/12/2023 in the Literals cases, so Year and Month give 2023 and 12.
    EXPECT_EQ(Scalar("SELECT Year(45291) * 100 + Month(45291)").Lng(), 202312);
}

// The file has no clock of its own: its "now" is this computer's.
TEST_F(Builders, TheFileRunsOnThisComputersClock) {
    // 45291.75 is that day at three quarters through; SqlToday keeps only the whole day, while
    // GetDate and DbNow return the full value.
    SetClockForTests(45291.75);
    EXPECT_EQ(Scalar("SELECT " + SqlToday(db)).Lng(), 45291);
    EXPECT_DOUBLE_EQ(Scalar("SELECT " + GetDate(db)).Dbl(), 45291.75);
    EXPECT_DOUBLE_EQ(DbNow(db), 45291.75);
    // The clock is given back so later tests run on the real time.
    SetClockForTests(std::nullopt);
}

// A search word is matched as typed: "_" and "%" are no wildcards, while
// letters still match in either case.
TEST_F(Builders, LikeSearchTakesWildcardCharactersLiterally) {
    // As wildcards, "a_b" would also match AxB, and "a%b" would match all four rows. A count of
    // one shows each character is taken as typed, while 'a' still matches 'A'.
    ExecSql(db, "INSERT INTO Empleados (idEmpl, ApPaterno) VALUES (4, 'AxB'), (5, 'A_B'), (6, 'AxyB'), (7, 'A%B')");
    const struct {
        const char* buscado;
        int32_t id;
    } cases[] = {{"a_b", 5}, {"a%b", 7}};
    for (const auto& c : cases) {
        const std::string where = " FROM Empleados WHERE " + SqlLike(db, c.buscado, "ApPaterno", 3);
        EXPECT_EQ(Scalar("SELECT count(*)" + where).Lng(), 1) << c.buscado;
        EXPECT_EQ(Scalar("SELECT idEmpl" + where).Lng(), c.id) << c.buscado;
    }
}

// Ñ and ñ count as one character each in every position and length. InStr starts at 1 and ignores
// case: 'C' is found at 3 in 'abcABC', and starting from 4 'c' is found at 6. Val's 12.5 comes
// back as the text "12,5".
TEST_F(Builders, JetFunctionsCountCharacters) {
    const struct {
        const char* expr;
        const char* want;
    } cases[] = {
        {"Left('Ñuñoa', 2)", "Ñu"},          {"Right('Ñuñoa', 3)", "ñoa"},
        {"Mid('Ñuñoa', 3)", "ñoa"},          {"Mid('Ñuñoa', 2, 2)", "uñ"},
        {"InStr('María##Art', '##')", "6"},  {"InStr('abcABC', 'C')", "3"},
        {"InStr(4, 'abcABC', 'c')", "6"},    {"Len('Ñuñoa')", "5"},
        {"Int(3.7)", "3"},                   {"Int(-3.2)", "-4"},
        {"Val(' 12.5 kg')", "12,5"},         {"Nz(NULL, 4)", "4"},
        {"LCase('ÁRBOL')", "árbol"},         {"UCase('ñandú')", "ÑANDÚ"},
        {"Day(45291)", "31"},
    };
    for (const auto& c : cases) EXPECT_EQ(Scalar(std::string("SELECT ") + c.expr).Str(), c.want) << c.expr;
}

// The first row holds ordinary values. The second holds 0 for n, 1000 for d, 2400 for h, 0 for s
// and NULL for r and t, and each of these prints as shown below.
TEST_F(Builders, FieldFormats) {
    ExecSql(db, "CREATE TABLE F (n DOUBLE, d DATETIME, h INTEGER, r INTEGER, s INTEGER, t VARCHAR(30), z DOUBLE)");
    ExecSql(db, "INSERT INTO F VALUES (1234.5, 1001, 1275, 12345678, 2, 'texto', NULL)");
    ExecSql(db, "INSERT INTO F VALUES (0, 1000, 2400, NULL, 0, NULL, NULL)");
    RecordsetPtr rs = OpenRs(db, "SELECT * FROM F");
    ASSERT_TRUE(rs);
    EXPECT_EQ(FmtFld(rs->Fields("n"), "#,##0.00"), "1.234,50");
    // A NULL prints as empty through FmtFld, but FmtFldNum fills it out with the mask, giving
    // "00".
    EXPECT_EQ(FmtFld(rs->Fields("z"), "#,##0"), "");
    EXPECT_EQ(FmtFldNum(rs->Fields("z"), "00"), "00");
    EXPECT_EQ(FmtFldDate(rs->Fields("d"), "dd/mm/yyyy"), "27/09/1902");
    // 1275 is read as 12 hours and 75 minutes, and the extra minutes carry into the hour to give
    // 13:15.
    EXPECT_EQ(FmtFldHHMM(rs->Fields("h")), "13:15");
    // The check digit 5 is the same one SqlRut accepts for 12.345.678.
    EXPECT_EQ(FmtFldRut(rs->Fields("r")), "12345678-5");
    EXPECT_EQ(FmtFldSiNo(rs->Fields("s"), true, "Parcial"), "Parcial");
    // maxLength comes from the VARCHAR(30) declaration; a number column reports 0.
    EXPECT_EQ(FldCtlValue(rs->Fields("t")).maxLength, 30);
    EXPECT_EQ(FldCtlValue(rs->Fields("n")).maxLength, 0);
    rs->MoveNext();
    EXPECT_EQ(FmtFld(rs->Fields("n"), "#,##0"), "0");
    EXPECT_EQ(FmtFldDate(rs->Fields("d"), "dd/mm/yyyy"), "");
    EXPECT_EQ(FmtFldHHMM(rs->Fields("h")), "");
    EXPECT_EQ(FmtFldRut(rs->Fields("r")), "");
    EXPECT_EQ(FmtFldSiNo(rs->Fields("s"), true, ""), "No");
    EXPECT_EQ(FldCtlValue(rs->Fields("t")).text, "");
    CloseRs(rs);
}

}  // namespace
}  // namespace qsr
