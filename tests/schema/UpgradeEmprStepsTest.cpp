// The company ladder from a file at version 0: it ends with the structure of
// a file made new, the rows put in before chosen steps keep their values and
// get the fills the steps define, the indexes that read one employee's months
// are made once, and a failed step leaves the file at its own version.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/Clock.h"
#include "common/Log.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/UpgradeEmpr.h"
#include "support/TestSupport.h"
#include "CompanyV0.h"

namespace qsr {
namespace {

// The steps that bring a file below version n to n.
UpgradeSteps StepsBefore(int n) {
    UpgradeSteps out;
    for (const UpgradeStep& s : CompanyUpgradeSteps())
        if (s.first < n) out.push_back(s);
    return out;
}

std::string Describe(const IndexDef& i) {
    std::string s = i.name + "(";
    for (const std::string& f : i.fields) s += f + ",";
    return s + ")" + (i.primary ? "P" : "") + (i.unique ? "U" : "");
}

std::set<std::string> Indexes(const TableDef& def) {
    std::set<std::string> out;
    for (const IndexDef& i : def.indexes) out.insert(Describe(i));
    return out;
}

std::vector<std::string> Columns(const TableDef& def) {
    std::vector<std::string> out;
    for (const FieldDef& f : def.fields)
        // Names as the engine matches them: step 56 spells two columns of
        // Sueldos its own way.
        out.push_back(LowerAscii(f.name) + ":" + std::to_string(static_cast<int>(f.type)) + ":" +
                      std::to_string(f.type == JetType::Text ? f.size : 0));
    return out;
}

std::set<std::string> Views(const DbRef& db) {
    std::set<std::string> out;
    const DbResult r = db->Query("SELECT name FROM sqlite_master WHERE type = 'view'");
    for (size_t i = 0; i < r.rows; ++i) out.insert(r.values[i].Str());
    return out;
}

// Every row of a table, in row order, as text.
std::string Rows(const DbRef& db, const std::string& table) {
    const DbResult r = db->Query("SELECT * FROM " + table + " ORDER BY rowid");
    std::string s;
    for (const DbValue& v : r.values) s += (v.IsNull() ? std::string("~") : v.Str()) + "|";
    return s;
}

class UpgradeEmprSteps : public ::testing::Test {
protected:
    void SetUp() override {
        test::Sink().Clear();
        // The common file a company file reaches while its ladder runs.
        logBefore_ = test::ReadFileBytes(LogFilePath(Now()));
        comun_ = (dir_ / "QsRemu.db").string();
        NewCommonDatabase(comun_, DbLayout::Separate, "x");
    }
    void TearDown() override {
        for (DbRef& db : open_)
            if (db && db->IsOpen()) db->Close();
        SetClockForTests(std::nullopt);
    }
    DbRef V0(const std::string& name = "v0.db") {
        const std::string path = (dir_ / name).string();
        test::NewCompanyFileV0(path);
        return Keep(Attached(OpenDatabase(path)));
    }
    DbRef New() {
        const std::string path = (dir_ / "nueva.db").string();
        NewCompanyDatabase(path);
        return Keep(Attached(OpenDatabase(path)));
    }
    DbRef Attached(DbRef db) {
        db->Attach(comun_, "comun");
        return db;
    }
    DbRef Keep(DbRef db) {
        open_.push_back(db);
        return db;
    }
    std::string NewLog() const { return test::ReadFileBytes(LogFilePath(Now())).substr(logBefore_.size()); }
    static int32_t Version(const DbRef& db) { return ReadStructureVersion(db, "ParamEmp", "VERBDEMP"); }
    static DbValue Value(const DbRef& db, const std::string& sql) {
        const DbResult r = db->Query(sql);
        return r.rows ? r.values.at(0) : DbValue();
    }
    // The structure of every company table and the saved queries, compared.
    static void ExpectSameStructure(const DbRef& upgraded, const DbRef& made) {
        for (const TableDef& t : CompanyTables()) {
            SCOPED_TRACE(t.name);
            TableDef a, b;
            ASSERT_TRUE(ReadTableDef(made, t.name, b));
            ASSERT_TRUE(ReadTableDef(upgraded, t.name, a));
            EXPECT_EQ(Columns(a), Columns(b));
            EXPECT_EQ(Indexes(a), Indexes(b));
        }
        EXPECT_EQ(Views(upgraded), Views(made));
        for (const std::string& v : Views(made)) {
            SCOPED_TRACE(v);
            // The queries of the file answer (their tables and columns are there).
            EXPECT_NO_THROW(upgraded->Query("SELECT * FROM " + v + " LIMIT 1"));
        }
    }

    test::TempDir dir_;
    std::string comun_;
    std::string logBefore_;
    std::vector<DbRef> open_;
};

TEST_F(UpgradeEmprSteps, FromVersionZeroTheFileEndsAsOneMadeNew) {
    DbRef db = V0();
    const UpgradeResult r = CorrigeBaseEmpr(db, 7, true);
    EXPECT_EQ(r.status, UpgradeStatus::Ok);
    EXPECT_EQ(r.oldVersion, 0);
    EXPECT_EQ(Version(db), 120);
    for (const auto& m : test::Sink().shown) ADD_FAILURE() << m.text;
    ExpectSameStructure(db, New());

    // A second run finds nothing to do.
    const std::string before = Rows(db, "sqlite_master") + Rows(db, kCatalogFields) + Rows(db, kCatalogIndexes);
    EXPECT_TRUE(CorrigeBaseEmpr(db, 7, true).Ok());
    EXPECT_EQ(Rows(db, "sqlite_master") + Rows(db, kCatalogFields) + Rows(db, kCatalogIndexes), before);
}

// An employee, two month results (one month with its salary row giving
// pension fund 0), a health plan, a Caja credit, two bonus lines, and a
// re-liquidation of both months put in after the steps that made its tables.
TEST_F(UpgradeEmprSteps, RowsKeepTheirValuesAndGetTheStepsFills) {
    SetClockForTests(static_cast<double>(DaysFromCivil(2025, 1, 15)));
    DbRef db = V0();
    db->Execute(
        "INSERT INTO Empleados (idEmpresa, Rut, Nombres, ApPaterno, Regimen, idAFP, PorcRegAnt, ConSegCes, Indefinido, "
        "Pensionado, IdExCajaReg, idAFPRecSegCes, ColMovFija, Nacional, Tel) VALUES (7, '11111111-1', 'Ana', "
        "'Rojas', 1, 5, 0, 1, 1, 0, 3, 5, 0, 0, '2222')");
    // Both bank names are in the employee's old bank text: the lower id wins.
    db->Execute("INSERT INTO comun.Bancos (idBanco, CodSBIF, Banco) VALUES (9000, 9000, 'Zeta'), "
                "(9001, 9001, 'Zeta Sur')");
    db->Execute("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, APVCEmpr, APVCEmpl, CotSisEmpr, DiasTrab) VALUES "
                "(7, 202001, 1, 10, 3, 1200, 30), (7, 202002, 1, 0, 0, 1000, 30)");
    db->Execute("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idAFP, SueldoBase, HorasSem) VALUES "
                "(7, 202001, 1, 0, 750000, 45)");
    db->Execute("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, Valor) VALUES "
                "(7, 202001, 1, 2, 3.5, 120000)");
    db->Execute("INSERT INTO CredCaja (IdEmpresa, IdEmpl, IdCaja, AnoMes, ValorCuota) VALUES (7, 1, 4, 202001, 15000)");
    db->Execute("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible) VALUES "
                "(7, 1, 202001, 'Bono producción', 50000, 1), (7, 1, 202401, 'Colación extra', 20000, 2)");

    ASSERT_TRUE(CorrigeBaseEmpr(db, 7, true, StepsBefore(2)).version == 2);
    ASSERT_TRUE(CorrigeBaseEmpr(db, 7, true, StepsBefore(6)).version == 6);
    db->Execute("UPDATE Empleados SET Banco = 'Cuenta en BANCO zeta sur'");
    db->Execute("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMesInicio, AnoMesTermino, Monto) VALUES "
                "(1, 7, 202001, 202002, 90000)");
    ASSERT_TRUE(CorrigeBaseEmpr(db, 7, true, StepsBefore(17)).version == 17);
    db->Execute("INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl, SisEmpr) VALUES "
                "(1, 7, 202001, 1, 1500), (1, 7, 202002, 1, 1000)");
    test::Sink().Clear();
    ASSERT_TRUE(CorrigeBaseEmpr(db, 7, true).Ok());
    for (const auto& m : test::Sink().shown) ADD_FAILURE() << m.text;

    // Values put in stay.
    EXPECT_EQ(Value(db, "SELECT Nombres || ApPaterno || Tel FROM Empleados").Str(), "AnaRojas2222");
    EXPECT_EQ(Value(db, "SELECT SueldoBase FROM Sueldos").Dbl(), 750000);
    EXPECT_EQ(Value(db, "SELECT HorasSem FROM Sueldos").Dbl(), 45);
    EXPECT_EQ(Value(db, "SELECT Valor FROM IsapreEmp").Dbl(), 120000);
    EXPECT_EQ(Value(db, "SELECT Monto FROM Bonos WHERE AnoMes = 202001").Dbl(), 50000);
    EXPECT_EQ(Value(db, "SELECT Monto FROM Reliquidacion").Lng(), 90000);

    struct Fill {
        const char* sql;
        const char* expected;  // "~" for NULL
    };
    const Fill fills[] = {
        {"SELECT idZona FROM Sueldos", "-1"},                                      // step 2
        {"SELECT TipoDesc FROM CredCaja", "0"},                                    // step 7
        {"SELECT idAFP FROM Resumen WHERE AnoMes = 202001", "0"},                  // step 8: month's salary row
        {"SELECT idAFP FROM Resumen WHERE AnoMes = 202002", "5"},                  // step 8: the employee's
        {"SELECT Regimen || ContrIndef || OptSegCes FROM Resumen WHERE AnoMes = 202002", "111"},
        {"SELECT AnoMes FROM Reliquidacion", "202002"},                            // step 9
        {"SELECT TipoValor FROM IsapreEmp", "2"},                                  // step 19
        {"SELECT TSueldo FROM Sueldos", "1"},                                      // step 27
        {"SELECT TSueldo FROM Resumen WHERE AnoMes = 202001", "~"},
        {"SELECT CotTPesado FROM Resumen WHERE AnoMes = 202001", "0"},             // step 29
        {"SELECT APVCEmpr || '/' || APVCEmpl FROM Resumen WHERE AnoMes = 202001", "3/10"},  // step 31
        {"SELECT Aux FROM Resumen WHERE AnoMes = 202001", "~"},
        {"SELECT count(*) FROM EmplHist", "2"},                                    // step 32
        {"SELECT idAFP || '/' || TipoPlazo || '/' || IdExCajaReg FROM EmplHist WHERE AnoMes = 202001", "0/1/3"},
        {"SELECT DepConv FROM Resumen WHERE AnoMes = 202001", "~"},                // step 62: no value
        {"SELECT AjVacaProg || SinImpto FROM Empleados", "00"},                    // steps 65, 70
        {"SELECT DifSISEmpr FROM Reliquidacion", "300"},                           // step 72: 2500 - 2200
        {"SELECT CotAfp21227 || CotCCAF21227 FROM Resumen WHERE AnoMes = 202002", "00"},  // steps 80-82
        {"SELECT ImponAfp21227 FROM Resumen WHERE AnoMes = 202002", "~"},
        {"SELECT ValNoTrab21227 FROM Resumen WHERE AnoMes = 202002", "~"},
        {"SELECT ImpTrib FROM Reliquidacion", "1"},                                // step 106
        {"SELECT RelSisEmpr FROM QLastReliq WHERE AnoMes = 202001", "1500"},
        {"SELECT idBanco FROM Empleados", "9000"},                                 // step 48
        {"SELECT e.idPais = p.idPais FROM Empleados e, Paises p WHERE p.CodPais = 'CL'", "1"},  // step 107
        {"SELECT count(*) FROM TiposBono", "2"},                                   // step 113
        {"SELECT CodTBono = 'Bono ' || substr('000' || idTBono, -4) AND Descrip = 'Bono producción ' || idTBono "
         "FROM TiposBono WHERE ImponTrib = 1",
         "1"},
        {"SELECT Vigente FROM TiposBono WHERE ImponTrib = 1", "~"},                // 202001 is before 202300
        {"SELECT Vigente FROM TiposBono WHERE ImponTrib = 2", "1"},
    };
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.sql);
        const DbValue v = Value(db, f.sql);
        EXPECT_EQ(v.IsNull() ? std::string("~") : v.Str(), f.expected);
    }
}

// A file at 118 with the old id_idEmpl of Resumen and none of the idx_EmplMes:
// the last step makes them and changes no row; a second run changes nothing.
TEST_F(UpgradeEmprSteps, TheLastStepMakesTheMonthIndexesOnce) {
    DbRef db = V0();
    ASSERT_EQ(CorrigeBaseEmpr(db, 7, true, StepsBefore(118)).version, 118);
    TableDef resumen;
    ASSERT_TRUE(ReadTableDef(db, "Resumen", resumen));
    EXPECT_EQ(Indexes(resumen).count("id_idEmpl(idEmpresa,idEmpl,)"), 1u);
    EXPECT_FALSE(IndexExists(db, "Sueldos", "idx_EmplMes"));
    db->Execute("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (7, 202401, 1, 500000), "
                "(7, 202402, 1, 510000)");
    db->Execute("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase) VALUES (7, 202401, 1, 600000)");
    db->Execute("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, ValorAPV) VALUES (7, 202401, 1, 20000)");
    db->Execute("INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl, TotTrib) VALUES (3, 7, 202401, 1, 9000)");
    const char* tables[] = {"Sueldos", "APVEmp", "DetReliq", "Resumen"};
    std::string rows;
    for (const char* t : tables) rows += Rows(db, t);

    ASSERT_TRUE(CorrigeBaseEmpr(db, 7, true).Ok());
    EXPECT_EQ(Version(db), 120);
    for (const char* t : tables) {
        SCOPED_TRACE(t);
        TableDef have;
        ASSERT_TRUE(ReadTableDef(db, t, have));
        EXPECT_EQ(Indexes(have), Indexes(*FindTableDef(t)));
    }
    std::string after;
    for (const char* t : tables) after += Rows(db, t);
    EXPECT_EQ(after, rows);
    const std::string schema = Rows(db, "sqlite_master") + Rows(db, kCatalogIndexes);
    EXPECT_TRUE(CorrigeBaseEmpr(db, 7, true).Ok());
    EXPECT_EQ(Rows(db, "sqlite_master") + Rows(db, kCatalogIndexes), schema);
}

// A file made before the month indexes is at the last version already: the
// opening gives it the catalogue's indexes, once.
TEST_F(UpgradeEmprSteps, AFileAtTheLastVersionGetsTheMissingIndexesAtOpening) {
    DbRef db = New();
    DropIndex(db, "Sueldos", "idx_EmplMes");
    DropIndex(db, "DetReliq", "idx_EmplMes");
    DropIndex(db, "Resumen", "id_idEmpl");
    CreateIndex(db, "Resumen", IndexDef{"id_idEmpl", {"idEmpresa", "idEmpl"}, false, false});
    ASSERT_TRUE(CorrigeBaseEmpr(db, 7, true).Ok());
    for (const char* t : {"Sueldos", "APVEmp", "DetReliq", "Resumen"}) {
        SCOPED_TRACE(t);
        TableDef have;
        ASSERT_TRUE(ReadTableDef(db, t, have));
        EXPECT_EQ(Indexes(have), Indexes(*FindTableDef(t)));
    }
    EXPECT_FALSE(EnsureCompanyIndexes(db));
}

// A counted failure: the step's changes go back with it, the file stays at
// that step's version with a message naming the step, and the next run
// (once the cause is gone) finishes.
TEST_F(UpgradeEmprSteps, AFailedStepLeavesTheFileAtItsVersion) {
    DbRef db = V0();
    TableDef ccostos;
    ASSERT_TRUE(ReadTableDef(db, "CCostos", ccostos));
    db->Execute("INSERT INTO CCostos (CCosto, idEmpresa) VALUES ('ADM', 7)");
    const std::string rowsCCostos = Rows(db, "CCostos");
    RenameTable(db, "CCostos", "CCostosAparte");

    const UpgradeResult r = CorrigeBaseEmpr(db, 7, true);
    EXPECT_EQ(r.status, UpgradeStatus::StepFailed);
    EXPECT_EQ(Version(db), 3);
    // Step 3 added NoLibroRemu before its failing column: gone with it.
    EXPECT_FALSE(FieldExists(db, "Empleados", "NoLibroRemu"));
    EXPECT_TRUE(FieldExists(db, "Sueldos", "idZona"));  // step 1 stays
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    EXPECT_NE(test::Sink().shown.front().text.find("\nCCostos.Descrip"), std::string::npos);
    EXPECT_NE(NewLog().find("CorrigeBaseEmpr: paso 3 no completado"), std::string::npos);

    RenameTable(db, "CCostosAparte", "CCostos");
    EXPECT_TRUE(CorrigeBaseEmpr(db, 7, true).Ok());
    EXPECT_EQ(Version(db), 120);
    EXPECT_TRUE(FieldExists(db, "Empleados", "NoLibroRemu"));
    EXPECT_EQ(Value(db, "SELECT CCosto || idEmpresa FROM CCostos").Str(), "ADM7");
}

// A company's own file that still reads the common company-month table gets
// a table of its own with only that company's rows and its two keys.
TEST_F(UpgradeEmprSteps, ACompanyFileGetsItsOwnCompanyMonths) {
    DbRef db = V0();
    DropTable(db, "AnoMesEmpr");
    db->Execute("INSERT INTO comun.AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (7, 202401, 1), (8, 202401, 0), "
                "(7, 202402, 0)");
    ASSERT_TRUE(CorrigeBaseEmpr(db, 7, true).Ok());
    EXPECT_EQ(db->FindObject("AnoMesEmpr").schema, "main");
    EXPECT_EQ(Value(db, "SELECT group_concat(idEmpresa || ':' || AnoMes, ' ') FROM main.AnoMesEmpr").Str(),
              "7:202401 7:202402");
    TableDef def;
    ASSERT_TRUE(ReadTableDef(db, "AnoMesEmpr", def));
    EXPECT_EQ(Indexes(def), Indexes(*FindTableDef("AnoMesEmpr")));
    EXPECT_EQ(Columns(def), Columns(*FindTableDef("AnoMesEmpr")));
    EXPECT_EQ(Value(db, "SELECT count(*) FROM comun.AnoMesEmpr").Lng(), 3);
}

// Every step passes over what is there already: a file made new, with its
// version row set back to 0, runs the whole ladder without a message and
// keeps its structure.
TEST_F(UpgradeEmprSteps, EveryStepPassesOverWhatIsThere) {
    const std::string path = (dir_ / "actual.db").string();
    NewCompanyDatabase(path);
    DbRef db = Keep(Attached(OpenDatabase(path)));
    db->Execute("UPDATE ParamEmp SET Codigo = 0 WHERE Tipo = 'VERBDEMP'");
    const UpgradeResult r = CorrigeBaseEmpr(db, 7, true);
    EXPECT_EQ(r.status, UpgradeStatus::Ok);
    EXPECT_EQ(Version(db), 120);
    for (const auto& m : test::Sink().shown) ADD_FAILURE() << m.text;
    ExpectSameStructure(db, New());
}

// A re-liquidation table already there at step 1 gets the columns it lacks,
// after its own, and keeps its rows.
TEST_F(UpgradeEmprSteps, AnExistingReliquidationTableGetsWhatItLacks) {
    DbRef db = V0();
    TableDef t;
    t.name = "Reliquidacion";
    t.fields = {FieldDef{"IdReliq", JetType::Long, 0, true}, FieldDef{"IdEmpl", JetType::Long}};
    CreateTable(db, t);
    db->Execute("INSERT INTO Reliquidacion (IdEmpl) VALUES (4)");
    ASSERT_EQ(CorrigeBaseEmpr(db, 7, true, StepsBefore(2)).version, 2);
    for (const char* c : {"IdEmpresa", "AnoMesTermino", "Descrip", "FijoMes"})
        EXPECT_TRUE(FieldExists(db, "Reliquidacion", c)) << c;
    EXPECT_EQ(Value(db, "SELECT IdReliq || ':' || IdEmpl FROM Reliquidacion").Str(), "1:4");
    // Only the notice of a file left below the last version (the run stops at 2).
    for (const auto& m : test::Sink().shown) EXPECT_EQ(m.text.find("Error "), std::string::npos) << m.text;
}

}  // namespace
}  // namespace qsr
