// New common and company files: the tables, saved queries, reference rows
// and version rows each layout holds, the saved queries over a small
// fixture, the Spanish comparison of text columns, a company file reading the
// attached common file, and the creation time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "common/Env.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"
#include "db/schema/NewDatabase.h"
#include "support/TestSupport.h"

using namespace qsr;

namespace {

// Runs the query and returns the first column of the first row, because values holds the result's
// columns flat in row order. When the query returns no rows it gives a default-constructed DbValue
// instead of failing, so a missing row reads as whatever that default converts to.
DbValue Scalar(const DbRef& db, const std::string& sql, const DbParams& params = {}) {
    DbResult r = db->Query(sql, params);
    return r.rows ? r.values[0] : DbValue();
}

// The from text is pasted after FROM without quoting, so a caller may pass a bare table, a table
// followed by a WHERE clause, or a parenthesised subquery, as the counts table below does.
int64_t Count(const DbRef& db, const std::string& from) {
    return Scalar(db, "SELECT Count(*) FROM " + from).I64();
}

// Reads one column of the row with idEmpresa=-1 and the given Tipo. The table and column names are
// pasted into the SQL and only tipo is bound, so the same helper serves Param in common files and
// ParamEmp in company files.
DbValue Setting(const DbRef& db, const std::string& table, const std::string& tipo, const char* column) {
    return Scalar(db, std::string("SELECT ") + column + " FROM " + table + " WHERE idEmpresa=-1 AND Tipo=?", {tipo});
}

// True only when FindObject reports the type "view". A table of that name, or no object at all,
// gives false.
bool IsView(const DbRef& db, const std::string& name) { return db->FindObject(name).type == "view"; }

// Every table of the catalogues that the file must hold is there with its
// columns; every other table is absent.
void CheckTables(const DbRef& db, const std::set<DbFileKind>& kinds) {
    // Walks both catalogues. A table whose file kind is not in kinds must be absent, so the
    // combined layout passes all three kinds and expects every catalogue table. For present tables
    // only the column count is compared, not the column names or types.
    for (const auto* list : {&CommonTables(), &CompanyTables()}) {
        for (const TableDef& t : *list) {
            const bool wanted = kinds.count(t.file) > 0;
            EXPECT_EQ(TableExists(db, t.name), wanted) << t.name;
            if (!wanted) continue;
            TableDef read;
            // An ASSERT inside a void helper returns from CheckTables alone, so the remaining
            // tables go unchecked but the calling test goes on.
            ASSERT_TRUE(ReadTableDef(db, t.name, read)) << t.name;
            EXPECT_EQ(read.fields.size(), t.fields.size()) << t.name;
        }
    }
}

// Uses the steady clock so that a change of the wall clock during creation cannot distort the
// printed timing.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(NewDatabase, CombinedCommonFileHoldsEverythingAtTheCurrentVersions) {
    test::TempDir dir;
    const std::string path = (dir / "QsRemu.db").string();
    const auto start = std::chrono::steady_clock::now();
    NewCommonDatabase(path, DbLayout::Combined, "clave-guardada");
    const double seconds = SecondsSince(start);
    std::printf("[ timing   ] combined common file created in %.3f s\n", seconds);
    EXPECT_LT(seconds, 5.0);

    DbRef db = OpenDatabase(path);
    // In the combined layout one file holds tables of every kind and every saved query as a view.
    CheckTables(db, {DbFileKind::Common, DbFileKind::Company, DbFileKind::Both});
    for (const ViewDef& v : SavedQueries()) EXPECT_TRUE(IsView(db, v.name)) << v.name;

    // The combined file keeps both version rows in Param. EMPSEP has code 0 here, while the
    // separate-layout test expects 1.
    EXPECT_EQ(Setting(db, "Param", "VERSIONBD", "Codigo").Lng(), 146);
    EXPECT_EQ(Setting(db, "Param", "VERBDEMP", "Codigo").Lng(), 120);
    EXPECT_EQ(Setting(db, "Param", "EMPSEP", "Codigo").Lng(), 0);
    EXPECT_EQ(Setting(db, "Param", "EMPSEP", "Valor").Str(), "Empr. Separadas");
    // Only the presence of the VERSION code is required; its value is not pinned.
    EXPECT_FALSE(Setting(db, "Param", "VERSION", "Codigo").IsNull());

    // The reference rows of a fresh common file.
    const struct {
        const char* from;
        int64_t rows;
    } counts[] = {
        {"Regiones", 16},
        {"Ciudades", 57},
        {"Comunas", 346},
        {"(SELECT DISTINCT CodComuna FROM Comunas)", 346},
        {"CausalesFin", 22},
        {"Bancos", 10},
        {"Paises", 8},
        {"CiasCovid", 2},
        {"TipoDoc", 4},
        {"Param WHERE Tipo='ARTICFIN'", 20},
        {"Param WHERE Tipo='TIPOVISA'", 10},
        {"AFP WHERE AFP IN ('Modelo', 'Uno')", 2},
        {"ComisAFP WHERE AnoMes=201007", 1},
        {"NombresAPV WHERE APV='Uno' AND CodPrevired='035'", 1},
        {"Usuarios WHERE Nombre='gerentex' AND Clave='clave-guardada'", 1},
        {"Comunas WHERE CodDT<>CodComuna", 46},
    };
    // Each entry goes through Count. The DISTINCT CodComuna subquery having the same 346 rows as
    // the plain count shows CodComuna is unique. The last entry shows 46 of those rows carry a
    // CodDT different from their CodComuna.
    for (const auto& c : counts) EXPECT_EQ(Count(db, c.from), c.rows) << c.from;
    EXPECT_EQ(Scalar(db, "SELECT Isapre FROM Isapres WHERE idIsapre=1").Str(), "Fonasa");
    // Bank ids do not follow CodSBIF order. Code 12 gets id 1, while code 1 gets id 10, the last
    // of the 10 banks.
    EXPECT_EQ(Scalar(db, "SELECT idBanco FROM Bancos WHERE CodSBIF=12").Lng(), 1);
    EXPECT_EQ(Scalar(db, "SELECT idBanco FROM Bancos WHERE CodSBIF=1").Lng(), 10);
    EXPECT_EQ(Scalar(db, "SELECT Comuna FROM Comunas WHERE idComuna=1").Str(), "Arica");
    // The id 346 equals the row count, and the ñ checks that non-ASCII text comes back intact.
    EXPECT_EQ(Scalar(db, "SELECT Comuna FROM Comunas WHERE idComuna=346").Str(), "Peñaflor");
    EXPECT_EQ(Scalar(db, "SELECT Causa FROM CausalesFin WHERE idCausal=20").Str(), "Art. 161 Inciso Primero");
    EXPECT_EQ(Scalar(db, "SELECT Region FROM Regiones WHERE CodRegion=6").Str(), "VI - O'Higgins");
    EXPECT_EQ(Scalar(db, "SELECT Pais FROM Paises WHERE CodPais='AR'").Str(), "Argentina");
    EXPECT_EQ(Scalar(db, "SELECT CodDT FROM Paises WHERE CodPais='CL'").Lng(), 0);
    // ComSIS is read as a double, so it is compared within 1e-7 rather than exactly.
    EXPECT_NEAR(Scalar(db, "SELECT ComSIS FROM ComisAFP c INNER JOIN AFP a ON c.IdAFP=a.idAFP"
                           " WHERE a.AFP='Modelo'").Dbl(),
                0.0149, 1e-7);

    // The saved query over the cause rows splits article and cause.
    DbResult artic = db->Query("SELECT Artic, Causa FROM QArticFin WHERE Codigo=20");
    // The ASSERT stops the test before values is indexed if the row is missing. After it,
    // values[0] and values[1] are the row's Artic and Causa in select order.
    ASSERT_EQ(artic.rows, 1u);
    EXPECT_EQ(artic.values[0].Str(), "Art. 161");
    EXPECT_EQ(artic.values[1].Str(), "Necesidades de la empresa, establecimiento o servicio.");
}

// A fresh data folder carries the labour directorate's codes of the
// institutions in force (payroll-book manual v8.0, annex 2, tables 9, 11,
// 13 and 14), so the book's columns 1141, 1143, 1110 and 1152 are filled
// without the clerk entering any.
TEST(NewDatabase, InstitutionsCarryTheDirectoratesCodes) {
    test::TempDir dir;
    const std::string path = (dir / "QsRemu.db").string();
    NewCommonDatabase(path, DbLayout::Combined, "clave-guardada");
    DbRef db = OpenDatabase(path);
    const struct {
        const char* tabla;
        const char* columna;
        const char* nombre;
        int64_t codDT;
    } casos[] = {
        {"AFP", "AFP", "Capital", 31},        {"AFP", "AFP", "Cuprum", 13},
        {"AFP", "AFP", "Habitat", 14},        {"AFP", "AFP", "PlanVital", 11},
        {"AFP", "AFP", "Provida", 6},         {"AFP", "AFP", "Modelo", 103},
        {"AFP", "AFP", "Uno", 19},
        {"Isapres", "Isapre", "Fonasa", 102}, {"Isapres", "Isapre", "Banmédica", 3},
        {"Isapres", "Isapre", "Consalud", 9}, {"Isapres", "Isapre", "Vida Tres", 12},
        {"Isapres", "Isapre", "Colmena", 4},  {"Isapres", "Isapre", "Cruz Blanca", 1},
        {"Isapres", "Isapre", "Chuquicamata", 37}, {"Isapres", "Isapre", "Fusat", 39},
        {"Isapres", "Isapre", "Banco Estado", 40}, {"Isapres", "Isapre", "Mas Vida", 43},
        {"Isapres", "Isapre", "Río Blanco", 41},   {"Isapres", "Isapre", "San Lorenzo", 42},
        {"Isapres", "Isapre", "Cruz del Norte", 38},
        {"Cajas", "Caja", "Los Andes", 1},    {"Cajas", "Caja", "La Araucana", 2},
        {"Cajas", "Caja", "Los Héroes", 3},   {"Cajas", "Caja", "18 de Septiembre", 4},
        {"Mutual", "Mutual", "Asociación Chilena de Seguridad", 1},
        {"Mutual", "Mutual", "Mutual de Seguridad", 2},
        {"Mutual", "Mutual", "Instituto de Seguridad del Trabajo", 3},
    };
    // The institution name is bound as a parameter while the table and column are pasted. A
    // missing name yields Scalar's default value, and the failure message then names both the
    // table and the institution.
    for (const auto& c : casos)
        EXPECT_EQ(Scalar(db, std::string("SELECT CodDT FROM ") + c.tabla + " WHERE " + c.columna + "=?",
                         {DbValue(std::string(c.nombre))})
                      .Lng(),
                  c.codDT)
            << c.tabla << " " << c.nombre;
}

TEST(NewDatabase, SeparateLayoutSplitsTablesAndQueriesBetweenTheFiles) {
    test::TempDir dir;
    const std::string common = (dir / "QsRemu.db").string();
    const std::string company = (dir / "76543210_7.db").string();
    auto start = std::chrono::steady_clock::now();
    NewCommonDatabase(common, DbLayout::Separate, "x");
    std::printf("[ timing   ] separate common file created in %.3f s\n", SecondsSince(start));
    start = std::chrono::steady_clock::now();
    // The company file is created on its own, with no reference to the common file made just
    // before.
    NewCompanyDatabase(company);
    std::printf("[ timing   ] company file created in %.3f s\n", SecondsSince(start));

    DbRef com = OpenDatabase(common);
    CheckTables(com, {DbFileKind::Common, DbFileKind::Both});
    for (const ViewDef& v : SavedQueries()) EXPECT_EQ(IsView(com, v.name), v.name == "QArticFin") << v.name;
    EXPECT_EQ(Setting(com, "Param", "EMPSEP", "Codigo").Lng(), 1);
    EXPECT_EQ(Setting(com, "Param", "VERSIONBD", "Codigo").Lng(), 146);
    EXPECT_TRUE(Setting(com, "Param", "VERBDEMP", "Codigo").IsNull());

    DbRef emp = OpenDatabase(company);
    CheckTables(emp, {DbFileKind::Company, DbFileKind::Both});
    for (const ViewDef& v : SavedQueries()) EXPECT_EQ(IsView(emp, v.name), v.name != "QArticFin") << v.name;
    EXPECT_EQ(Setting(emp, "ParamEmp", "VERBDEMP", "Codigo").Lng(), 120);
    EXPECT_EQ(Setting(emp, "ParamEmp", "VERBDEMP", "Valor").Str(), "Versión B.D. Empr");
    EXPECT_FALSE(Setting(emp, "ParamEmp", "VERSION", "Codigo").IsNull());
    // A new company file starts with no months.
    EXPECT_EQ(Count(emp, "AnoMesEmpr"), 0);
}

TEST(NewDatabase, CompanyFileReadsTheAttachedCommonFileButKeepsItsOwnMonths) {
    test::TempDir dir;
    const std::string common = (dir / "QsRemu.db").string();
    const std::string company = (dir / "1_1.db").string();
    NewCommonDatabase(common, DbLayout::Separate, "x");
    NewCompanyDatabase(company);
    {
        DbRef com = OpenDatabase(common);
        // The common file also has AnoMesEmpr, since Both-kind tables exist in each file. These
        // rows must stay invisible from the company connection.
        com->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (1, 201901)");
        com->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (1, 201902)");
        // Closed so the company connection can attach the file afterwards.
        com->Close();
    }
    DbRef emp = OpenDatabase(company);
    emp->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (1, 202305)");
    emp->Attach(common, "qsrcomun");

    // Comunas and Isapres exist only in the common file, so unqualified names reach them through
    // the attachment.
    EXPECT_EQ(Count(emp, "Comunas"), 346);
    EXPECT_EQ(Scalar(emp, "SELECT Isapre FROM Isapres WHERE idIsapre=1").Str(), "Fonasa");
    // SQLite resolves unqualified names in main before attached databases. The company's own
    // AnoMesEmpr with one row therefore hides the common file's two rows, and QryMaxAnoMes reports
    // 202305, not 201901.
    EXPECT_EQ(Count(emp, "AnoMesEmpr"), 1);
    EXPECT_EQ(Scalar(emp, "SELECT MinAnoMes FROM QryMaxAnoMes WHERE idEmpresa=1").Lng(), 202305);

    // QArticFin is a query of the common file alone. Only after CreateAttachedQueries does it
    // become readable here, with its 20 rows.
    EXPECT_TRUE(CreateAttachedQueries(emp));
    EXPECT_EQ(Count(emp, "QArticFin"), 20);
    EXPECT_EQ(Scalar(emp, "SELECT Artic FROM QArticFin WHERE Codigo=1").Str(), "Art. 159 N° 1");
}

// The queries over the common file are views of the connection alone: the
// company file is not written when they are made, and a copy an older file
// kept among its own views gives way to them.
TEST(NewDatabase, AttachedQueriesLeaveTheCompanyFileUnwritten) {
    test::TempDir dir;
    const std::string common = (dir / "QsRemu.db").string();
    NewCommonDatabase(common, DbLayout::Separate, "x");
    // Runs once with a plain new company file and once with one already holding a one-column view
    // named QArticFin in its main schema.
    for (const bool copiaGuardada : {false, true}) {
        SCOPED_TRACE(copiaGuardada ? "with a stored copy" : "without one");
        const std::string company = (dir / (copiaGuardada ? "1_2.db" : "1_1.db")).string();
        NewCompanyDatabase(company);
        if (copiaGuardada) {
            DbRef emp = OpenDatabase(company);
            emp->Execute("CREATE VIEW QArticFin AS SELECT 1 AS Codigo");
            emp->Close();
        }
        DbRef emp = OpenDatabase(company);
        emp->Attach(common, "qsrcomun");
        // SQLite increments main's schema_version on every schema change of main. Reading it
        // before and after shows whether CreateAttachedQueries wrote to the company file.
        const int64_t version = Scalar(emp, "PRAGMA main.schema_version").I64();
        EXPECT_TRUE(CreateAttachedQueries(emp));
        // The view is made in temp, which is searched before main. That is why the count is 20 and
        // Causa is readable, where the stored one-column view would give one row and no Causa.
        EXPECT_EQ(emp->FindObject("QArticFin").schema, "temp");
        EXPECT_EQ(Count(emp, "QArticFin"), 20);
        EXPECT_EQ(Scalar(emp, "SELECT Causa FROM QArticFin WHERE Codigo=1").Str().empty(), false);
        EXPECT_TRUE(emp->FindObject("QArticFin", "main").schema.empty());
        if (!copiaGuardada) EXPECT_EQ(Scalar(emp, "PRAGMA main.schema_version").I64(), version);
        // Made again on the same connection, it replaces itself.
        EXPECT_TRUE(CreateAttachedQueries(emp));
        EXPECT_EQ(Count(emp, "QArticFin"), 20);
        emp->Close();
    }
}

// Everything a company file holds before its own rows, in a stable order.
std::string Structure(const DbRef& db) {
    // Four queries are concatenated, with '|' after each value and a newline after each query.
    // Nulls are written as <null> so they differ from empty text. ORDER BY makes the text
    // independent of creation order, and sqlite_master's sql column exposes any difference in DDL.
    std::string text;
    for (const char* sql : {"SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name",
                            "SELECT * FROM QsrCatCampos ORDER BY Tabla, Campo",
                            "SELECT * FROM QsrCatIndices ORDER BY Tabla, Indice",
                            "SELECT idEmpresa, Tipo, Codigo, Valor FROM ParamEmp ORDER BY Tipo"}) {
        const DbResult r = db->Query(sql, {});
        for (const DbValue& v : r.values) text += (v.IsNull() ? std::string("<null>") : v.Str()) + "|";
        text += "\n";
    }
    return text;
}

// Company files made under a temporary name after the first start as a copy
// of it: the same structure as a file made from the catalogue, each with its
// own rows only, the program's version of the moment, and the same refusal
// of an existing file and removal on a failed filling.
TEST(NewDatabase, CompanyFilesMadeAfterTheFirstHoldTheSameStructure) {
    test::TempDir dir;
    const std::string hecho = (dir / "hecho.db").string();
    // The reference file is made the plain way, without a filler or the third argument, and before
    // any rows exist.
    NewCompanyDatabase(hecho);
    std::string esperada;
    {
        DbRef db = OpenDatabase(hecho);
        esperada = Structure(db);
        db->Close();
    }
    const std::string versionAntes = QelEnv.AppVersion;
    struct Caso {
        const char* archivo;
        int32_t mes;
        const char* version;
    };
    // a.db and b.db keep the current version and must match esperada once their month row is
    // deleted. c.db sets 9.9.9 and only has its VERSION row checked, since its ParamEmp then
    // differs from esperada.
    const Caso casos[] = {{"a.db", 202401, nullptr}, {"b.db", 202402, nullptr}, {"c.db", 202403, "9.9.9"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        if (c.version) QelEnv.AppVersion = c.version;
        const std::string path = (dir / c.archivo).string();
        // The filler lambda captures c by reference and inserts this case's month. The third
        // argument true is used on every call made after the first file.
        NewCompanyDatabase(
            path,
            [&](const DbRef& db) {
                db->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (1, ?)", {DbValue(c.mes)});
            },
            true);
        DbRef db = OpenDatabase(path);
        // group_concat over all months must equal this case's single month, which shows no row
        // from an earlier case was carried into the copy.
        EXPECT_EQ(Scalar(db, "SELECT group_concat(AnoMes) FROM AnoMesEmpr").Str(), std::to_string(c.mes));
        // Deleting the month returns the file to the row-free state that esperada was taken from.
        db->Execute("DELETE FROM AnoMesEmpr", {});
        if (c.version) {
            EXPECT_EQ(Setting(db, "ParamEmp", "VERSION", "Valor").Str(), "9.9.9");
        } else {
            EXPECT_EQ(Structure(db), esperada);
        }
        db->Close();
    }
    QelEnv.AppVersion = versionAntes;

    const std::string existente = (dir / "d.db").string();
    test::WriteFileBytes(existente, "datos del usuario");
    // The existing file is refused and its bytes stay exactly as written.
    EXPECT_THROW(NewCompanyDatabase(existente, nullptr, true), QsrError);
    EXPECT_EQ(test::ReadFileBytes(existente), "datos del usuario");

    const std::string fallido = (dir / "e.db").string();
    // The filler inserts into a table that does not exist, so the call must throw. Afterwards
    // neither the file nor its -journal rollback file may remain.
    EXPECT_THROW(NewCompanyDatabase(
                     fallido, [](const DbRef& db) { db->Execute("INSERT INTO NoExiste VALUES (1)", {}); }, true),
                 std::exception);
    EXPECT_FALSE(std::filesystem::exists(fallido));
    EXPECT_FALSE(std::filesystem::exists(fallido + "-journal"));
}

TEST(NewDatabase, SavedQueriesAnswerOverASmallFixture) {
    test::TempDir dir;
    const std::string path = (dir / "QsRemu.db").string();
    NewCommonDatabase(path, DbLayout::Combined, "x");
    DbRef db = OpenDatabase(path);
    const char* fixture[] = {
        // Employee 5 re-liquidated twice for 202001; employee 6 once.
        "INSERT INTO Reliquidacion (IdReliq, IdEmpl, IdEmpresa, AnoMes, Monto, UTMsMes, FijoMes)"
        " VALUES (1, 5, 1, 202003, 1000, 1.5, 0)",
        "INSERT INTO Reliquidacion (IdReliq, IdEmpl, IdEmpresa, AnoMes, Monto, UTMsMes, FijoMes)"
        " VALUES (2, 5, 1, 202004, 2000, 1.5, 0)",
        "INSERT INTO Reliquidacion (IdReliq, IdEmpl, IdEmpresa, AnoMes, Monto) VALUES (3, 6, 1, 202004, 300)",
        "INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl, TotTrib) VALUES (1, 1, 202001, 5, 100)",
        "INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl, TotTrib) VALUES (2, 1, 202001, 5, 200)",
        "INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl, TotTrib) VALUES (3, 1, 202001, 6, 30)",
        // A detail whose header is missing.
        "INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl, TotTrib) VALUES (9, 1, 202001, 7, 1)",
        "INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, IdEmpresa, Reduc21227) VALUES (5, 202005, 13, 1, 0.5)",
        "INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, IdEmpresa) VALUES (5, 202005, 3, 1)",
        // Bonus lines of two classes and one outside 1 to 4; a bonus by type.
        "INSERT INTO Bonos (idEmpl, AnoMes, idEmpresa, Imponible, Valor) VALUES (5, 202005, 1, 1, 1000)",
        "INSERT INTO Bonos (idEmpl, AnoMes, idEmpresa, Imponible, Valor) VALUES (5, 202005, 1, 3, 50)",
        "INSERT INTO Bonos (idEmpl, AnoMes, idEmpresa, Imponible, Valor) VALUES (6, 202005, 1, 9, 70)",
        "INSERT INTO TiposBono (idTBono, idEmpresa, Descrip, ImponTrib) VALUES (1, 1, 'Colación', 2)",
        "INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, Valor) VALUES (1, 5, 202005, 1, 400)",
        "INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, Valor) VALUES (1, 5, 202005, 1, 1000)",
        "INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes) VALUES (1, 5, 202004)",
        "INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes) VALUES (1, 5, 202005)",
        "INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (1, 202004)",
        "INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (1, 202005)",
    };
    // Each statement runs with no parameters.
    for (const char* sql : fixture) db->Execute(sql);

    // The fixture is built so that every saved query returns at least one row.
    for (const ViewDef& v : SavedQueries()) {
        EXPECT_GT(Count(db, v.name), 0) << v.name;
    }

    // Only the detail of the later re-liquidation, with its header's values.
    DbResult last = db->Query("SELECT idReliq, RelTotTrib, AnoMesRel, RelMonto FROM QLastReliq"
                              " WHERE idEmpl=5 AND AnoMes=202001");
    ASSERT_EQ(last.rows, 1u);
    EXPECT_EQ(last.values[0].Lng(), 2);
    EXPECT_EQ(last.values[1].Lng(), 200);
    EXPECT_EQ(last.values[2].Lng(), 202004);
    EXPECT_EQ(last.values[3].Lng(), 2000);
    EXPECT_EQ(Count(db, "QLastReliq"), 2);

    // Of employee 5's two movements, only the one carrying Reduc21227=0.5 appears.
    EXPECT_EQ(Count(db, "QMov21227"), 1);
    EXPECT_EQ(Scalar(db, "SELECT Reduc21227 FROM QMov21227").Dbl(), 0.5);

    // Both sources added: class 1 from the lines, class 2 from the typed
    // bonuses, class 3 from the lines.
    DbResult bonos = db->Query("SELECT BImpTrib, BNoImpNoTrib, BNoImpTrib, BImpNoTrib FROM QBonos"
                               " WHERE idEmpresa=1 AND AnoMes=202005 AND idEmpl=5");
    ASSERT_EQ(bonos.rows, 1u);
    EXPECT_EQ(bonos.values[0].Dbl(), 1000);
    EXPECT_EQ(bonos.values[1].Dbl(), 1400);
    EXPECT_EQ(bonos.values[2].Dbl(), 50);
    EXPECT_EQ(bonos.values[3].Dbl(), 0);
    // Employee 6's only line has class 9, so the row exists but all four sums add to zero.
    DbResult zero = db->Query("SELECT BImpTrib + BNoImpNoTrib + BNoImpTrib + BImpNoTrib FROM QBonos WHERE idEmpl=6");
    ASSERT_EQ(zero.rows, 1u);
    EXPECT_EQ(zero.values[0].Dbl(), 0);

    // QryLastSueldo takes 202005, the later of employee 5's two salary months. QryMaxAnoMes takes
    // the latest AnoMesEmpr month.
    EXPECT_EQ(Scalar(db, "SELECT AnoMes FROM QryLastSueldo WHERE idEmpl=5").Lng(), 202005);
    EXPECT_EQ(Scalar(db, "SELECT MaxAnoMes FROM QryMaxAnoMes WHERE idEmpresa=1").Lng(), 202005);
}

TEST(NewDatabase, TextColumnsCompareWithoutCaseAndAccents) {
    test::TempDir dir;
    const std::string path = (dir / "QsRemu.db").string();
    NewCommonDatabase(path, DbLayout::Separate, "x");
    DbRef db = OpenDatabase(path);
    const struct {
        const char* typed;
        int32_t code;
    } cases[] = {
        {"ÑUÑOA", 13120}, {"valparaiso", 5101}, {"  Concepción", 0}, {"CONCEPCION", 8101}, {"Nunoa", 0},
    };
    // Case and vowel accents are ignored, so ÑUÑOA and valparaiso match. Leading spaces still
    // prevent a match, and Nunoa does not match Ñuñoa, so Ñ stays distinct from N. Cases expecting
    // 0 are those where no row matches.
    for (const auto& c : cases) {
        EXPECT_EQ(Scalar(db, "SELECT CodComuna FROM Comunas WHERE Comuna = ?", {c.typed}).Lng(), c.code) << c.typed;
    }
    // The LIKE prefix also ignores case, so it finds the three names listed.
    EXPECT_EQ(Count(db, "Comunas WHERE Comuna LIKE 'CONC%'"), 3);  // Concepción, Concón, Conchalí
    // The unique name index compares the same way.
    EXPECT_THROW(db->Execute("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad) VALUES (99999, 'MAIPU', 131)"),
                 QsrError);
}

TEST(NewDatabase, AutoIncrementKeysAreNeverReused) {
    test::TempDir dir;
    const std::string path = (dir / "QsRemu.db").string();
    NewCommonDatabase(path, DbLayout::Separate, "x");
    DbRef db = OpenDatabase(path);
    // Deletes the highest id, 346, before inserting a new row.
    db->Execute("DELETE FROM Comunas WHERE idComuna = 346");
    db->Execute("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad) VALUES (13605, 'Peñaflor', 136)");
    // SQLite AUTOINCREMENT remembers the largest id ever used, so the new row gets 347 rather than
    // reusing 346.
    EXPECT_EQ(Scalar(db, "SELECT idComuna FROM Comunas WHERE CodComuna = 13605").Lng(), 347);
}

TEST(NewDatabase, NeverWritesOverAnExistingFile) {
    test::TempDir dir;
    const auto path = dir / "QsRemu.db";
    test::WriteFileBytes(path, "datos del usuario");
    try {
        // Reaching FAIL means no exception was thrown. When one is thrown, its number must be
        // kErrFileExists.
        NewCommonDatabase(path.string(), DbLayout::Combined, "x");
        FAIL() << "an existing file was accepted";
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kErrFileExists);
    }
    // The company creator refuses the same file as well, and the file's bytes must remain
    // untouched after both attempts.
    EXPECT_THROW(NewCompanyDatabase(path.string()), QsrError);
    EXPECT_EQ(test::ReadFileBytes(path), "datos del usuario");
}
