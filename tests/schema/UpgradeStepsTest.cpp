// The numbered steps of the ladders on files of earlier structures: rows put
// in before the steps keep their values and get the fills the steps define,
// codes guessed from names never replace a stored one, a file without the
// month index of the tax brackets gets it, and a combined file of the
// oldest structure ends with the structure of a new file.
#include <gtest/gtest.h>

#include <algorithm>

#include "OldFiles.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/UpgradeBase.h"
#include "db/schema/UpgradeEmpr.h"
#include "db/schema/UpgradeFillIns.h"
#include "db/schema/UpgradeGen.h"
#include "db/schema/UpgradeLegacy.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

class UpgradeStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCfg_ = CfgFile;
        CfgFile = (dir_ / "QsRemu.cfg").string();
        test::Sink().Clear();
    }
    void TearDown() override {
        for (DbRef& db : open_)
            if (db && db->IsOpen()) db->Close();
        CfgFile = savedCfg_;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    DbRef Keep(DbRef db) {
        open_.push_back(db);
        return db;
    }

    static std::string Text(const DbRef& db, const std::string& sql) {
        const DbResult r = db->Query(sql);
        return r.rows ? (r.values.at(0).IsNull() ? std::string("<null>") : r.values.at(0).Str()) : "<none>";
    }
    static double Num(const DbRef& db, const std::string& sql) {
        const DbResult r = db->Query(sql);
        return r.rows && !r.values.at(0).IsNull() ? r.values.at(0).Dbl() : -999;
    }
    static std::string Dump(const DbRef& db, const std::string& sql) {
        const DbResult r = db->Query(sql);
        std::string s;
        for (const DbValue& v : r.values) s += (v.IsNull() ? std::string("<null>") : v.Str()) + "|";
        return s;
    }

    test::TempDir dir_;
    std::vector<DbRef> open_;
    std::string savedCfg_;
};

// The Previred codes of institutions recognised by words of their names;
// a code a user stored stays, names that match nothing stay empty.
TEST_F(UpgradeStepsTest, PreviredCodesByName) {
    DbOpenOptions create;
    create.create = true;
    DbRef db = Keep(OpenDatabase(Path("prev.db"), create));
    using F = FieldDef;
    auto table = [&](const char* name, const char* col) {
        CreateTable(db, {name, DbFileKind::Common, {F{"id", JetType::Long, 0, true}, F{col, JetType::Text, 50}}, {}});
    };
    table("AFP", "AFP");
    table("NombresAPV", "APV");
    table("Cajas", "Caja");
    table("Mutual", "Mutual");
    CreateTable(db, {"Isapres", DbFileKind::Common,
                     {F{"id", JetType::Long, 0, true}, F{"Isapre", JetType::Text, 50}, F{"CodPrevired", JetType::Text, 2}},
                     {}});
    for (const char* t : {"APVEmp", "IsapreEmp", "Resumen"})
        CreateTable(db, {t, DbFileKind::Company, {F{"idEmpl", JetType::Long}}, {}});
    db->Execute("INSERT INTO AFP (AFP) VALUES ('AFP Cuprum'), ('AFP Habitat'), ('AFP Plan Vital'), ('Capital S.A.')");
    db->Execute("INSERT INTO NombresAPV (APV) VALUES ('Provida APV')");
    db->Execute("INSERT INTO Cajas (Caja) VALUES ('C.C.A.F. Los Andes'), ('Caja 18 de Septiembre')");
    db->Execute("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Vida Tres', NULL), ('VidaTres', NULL), "
                "('Colmena Golden Cross', '99'), ('Fonasa', '')");
    db->Execute("INSERT INTO Mutual (Mutual) VALUES ('Asociación Chilena de Seguridad (ACHS)'), "
                "('Instituto de Seguridad del Trabajo'), ('Mutual Registro Sur'), ('Otra'), "
                "('Asociacion Chilena de Seguridad')");

    EXPECT_TRUE(CorrBasePrevired(db));
    struct Case {
        const char* sql;
        const char* code;
    };
    const Case cases[] = {
        {"SELECT CodPrevired FROM AFP WHERE AFP='AFP Cuprum'", "03"},
        {"SELECT CodPrevired FROM AFP WHERE AFP='AFP Habitat'", "05"},
        {"SELECT CodPrevired FROM AFP WHERE AFP='AFP Plan Vital'", "<null>"},  // "PlanVital" is one word
        {"SELECT CodPrevired FROM AFP WHERE AFP='Capital S.A.'", "33"},
        {"SELECT CodPrevired FROM NombresAPV", "008"},
        {"SELECT CodPrevired FROM Cajas WHERE Caja LIKE '%Andes'", "01"},
        {"SELECT CodPrevired FROM Cajas WHERE Caja LIKE '%Septiembre'", "06"},
        {"SELECT CodPrevired FROM Isapres WHERE Isapre='Vida Tres'", "03"},
        {"SELECT CodPrevired FROM Isapres WHERE Isapre='VidaTres'", "03"},
        {"SELECT CodPrevired FROM Isapres WHERE Isapre LIKE 'Colmena%'", "99"},  // the user's code stays
        {"SELECT CodPrevired FROM Isapres WHERE Isapre='Fonasa'", "07"},
        {"SELECT CodPrevired FROM Mutual WHERE Mutual LIKE '%ACHS%'", "01"},
        {"SELECT CodPrevired FROM Mutual WHERE Mutual = 'Asociacion Chilena de Seguridad'", "01"},
        {"SELECT CodPrevired FROM Mutual WHERE Mutual LIKE 'Instituto%'", "03"},
        {"SELECT CodPrevired FROM Mutual WHERE Mutual LIKE '%Registro%'", "03"},  // "IST" inside a word
        {"SELECT CodPrevired FROM Mutual WHERE Mutual='Otra'", "<null>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(db, c.sql), c.code) << c.sql;
    EXPECT_TRUE(FieldExists(db, "APVEmp", "FormaPago"));
    EXPECT_TRUE(FieldExists(db, "Resumen", "ImponSegCes"));
    EXPECT_TRUE(test::Sink().shown.empty());

    // A second run adds nothing, shows nothing and keeps every code.
    db->Execute("UPDATE AFP SET CodPrevired='77' WHERE AFP='AFP Cuprum'");
    EXPECT_TRUE(CorrBasePrevired(db));
    EXPECT_EQ(Text(db, cases[0].sql), "77");
    EXPECT_TRUE(test::Sink().shown.empty());

    // A table that is missing: its column is reported and the step fails.
    db->Execute("DROP TABLE IsapreEmp");
    EXPECT_FALSE(CorrBasePrevired(db));
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    EXPECT_NE(test::Sink().shown[0].text.find("\nIsapreEmp.NumContrato"), std::string::npos);
}

// Location codes from the address texts of the seeded division; codes a
// user stored stay, a missing one ends as 0.
TEST_F(UpgradeStepsTest, LocationCodesFromAddressTexts) {
    const std::string path = Path("QsRemu.db");
    NewCommonDatabase(path, DbLayout::Combined, "x");
    DbRef db = Keep(OpenDatabase(path));
    struct Row {
        int id;
        int empresa;
        const char* comuna;
        const char* ciudad;
        const char* codCiudad;  // stored before the pass
        const char* want;       // CodComuna|CodCiudad|CodRegion|
    };
    const Row rows[] = {
        {1, 1, "  ñuñoa ", "x", "NULL", "13120|131|13|"},
        {2, 1, "Nada", "Santiago", "NULL", "0|131|13|"},
        {3, 1, "Nada", "Nada", "NULL", "0|0|0|"},
        {4, 1, "Nada", "Nada", "151", "0|151|0|"},        // the user's province stays
        {5, 1, "Ñuñoa", "Santiago", "999", "13120|999|13|"},  // commune filled, province kept
        {6, 2, "Ñuñoa", "Santiago", "NULL", "<null>|<null>|<null>|"},
    };
    for (const Row& r : rows)
        db->Execute("INSERT INTO Empleados (idEmpl, idEmpresa, Comuna, Ciudad, CodComuna, CodCiudad, CodRegion) "
                    "VALUES (?, ?, ?, ?, NULL, " + std::string(r.codCiudad) + ", NULL)",
                    {DbValue(r.id), DbValue(r.empresa), DbValue(r.comuna), DbValue(r.ciudad)});
    UpdCodComunas(db, false, 1);
    for (const Row& r : rows)
        EXPECT_EQ(Dump(db, "SELECT CodComuna, CodCiudad, CodRegion FROM Empleados WHERE idEmpl=" + std::to_string(r.id)),
                  r.want)
            << r.id;
    EXPECT_TRUE(test::Sink().shown.empty());

    // The companies pass also matches the region's text.
    db->Execute("INSERT INTO Empresas (Rut, RazonSoc, Comuna, Ciudad, Region) VALUES ('1', 'A', 'Nada', 'Nada', "
                "'V - Valparaíso')");
    UpdCodComunas(db, true, 0);
    EXPECT_EQ(Dump(db, "SELECT CodComuna, CodCiudad, CodRegion FROM Empresas WHERE Rut='1'"), "0|0|5|");
}

// The company key of a monthly table's rows comes from their employee;
// rows whose employee is missing keep what they hold.
TEST_F(UpgradeStepsTest, CompanyKeyOfMonthlyRowsFromTheirEmployee) {
    const std::string path = Path("QsRemu.db");
    NewCommonDatabase(path, DbLayout::Combined, "x");
    DbRef db = Keep(OpenDatabase(path));
    db->Execute("INSERT INTO Empleados (idEmpl, idEmpresa, Rut) VALUES (1, 3, '1-9'), (2, 4, '2-7')");
    db->Execute("INSERT INTO Bonos (idEmpl, AnoMes, Descrip, Monto, idEmpresa) VALUES (1, 202401, 'a', 1, 9), "
                "(2, 202401, 'b', 2, NULL), (99, 202401, 'c', 3, 5), (98, 202401, 'd', 4, NULL)");
    UpdIdEmpresa(db, "Bonos");
    EXPECT_EQ(Dump(db, "SELECT idEmpresa FROM Bonos ORDER BY Descrip"), "3|4|5|<null>|");
    EXPECT_TRUE(test::Sink().shown.empty());
}

// A common file at the last step without the month index of the tax
// brackets gets it; its rows stay, and a second run changes nothing.
TEST_F(UpgradeStepsTest, TaxBracketMonthIndexOnOldFiles) {
    const std::string path = Path("QsRemu.db");
    NewCommonDatabase(path, DbLayout::Separate, "x");
    DbRef db = OpenDatabase(path);
    DropIndex(db, "Impuestos", "ix_AnoMes");
    db->Execute("INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (202601, 0, 13.5, 0, 0), "
                "(202601, 13.5, 30, 0.04, 0.54)");
    db->Execute("UPDATE Param SET Codigo=145 WHERE Tipo='VERSIONBD'");
    const std::string rows = Dump(db, "SELECT * FROM Impuestos ORDER BY idImp");

    UpgradeResult r = CorrigeBaseGen(db);
    EXPECT_EQ(r.status, UpgradeStatus::Ok);
    EXPECT_EQ(r.version, 146);
    TableDef got;
    ASSERT_TRUE(ReadTableDef(db, "Impuestos", got));
    const TableDef* want = FindTableDef("Impuestos");
    ASSERT_EQ(got.indexes.size(), want->indexes.size());
    EXPECT_TRUE(IndexExists(db, "Impuestos", "ix_AnoMes"));
    EXPECT_EQ(Dump(db, "SELECT * FROM Impuestos ORDER BY idImp"), rows);
    EXPECT_TRUE(test::Sink().shown.empty());
    db->Close();

    // Once there, the next run changes nothing in the file.
    const std::string before = test::ReadFileBytes(path);
    db = OpenDatabase(path);
    EXPECT_EQ(CorrigeBaseGen(db).status, UpgradeStatus::Ok);
    db->Close();
    EXPECT_TRUE(test::ReadFileBytes(path) == before);

    // A file at the last version made before the index gets it at its
    // next opening; one whose index of that name differs gets the right one.
    db = OpenDatabase(path);
    DropIndex(db, "Impuestos", "ix_AnoMes");
    CreateIndex(db, "Impuestos", IndexDef{"ix_AnoMes", {"idImp", "AnoMes"}, false, false});
    EXPECT_EQ(CorrigeBaseGen(db).status, UpgradeStatus::Ok);
    ASSERT_TRUE(ReadTableDef(db, "Impuestos", got));
    const auto month = std::find_if(got.indexes.begin(), got.indexes.end(),
                                    [](const IndexDef& i) { return i.name == "ix_AnoMes"; });
    ASSERT_NE(month, got.indexes.end());
    EXPECT_EQ(month->fields, std::vector<std::string>{"AnoMes"});
    EXPECT_EQ(Dump(db, "SELECT * FROM Impuestos ORDER BY idImp"), rows);
    db->Close();

    // The step run again with the index in place counts it as made.
    db = OpenDatabase(path);
    db->Execute("UPDATE Param SET Codigo=145 WHERE Tipo='VERSIONBD'");
    EXPECT_EQ(CorrigeBaseGen(db).status, UpgradeStatus::Ok);
    EXPECT_EQ(Dump(db, "SELECT * FROM Impuestos ORDER BY idImp"), rows);
    ASSERT_TRUE(ReadTableDef(db, "Impuestos", got));
    EXPECT_EQ(got.indexes.size(), want->indexes.size());
    EXPECT_TRUE(test::Sink().shown.empty());
    db->Close();
}

// A combined file whose company data stand at 118 with the old month-less
// key of the results and none of the employee-month indexes, and whose
// common data stand at 145 without the month index of the tax brackets:
// after the ladders the five tables hold the catalogue's indexes and their
// rows, and a second run changes nothing.
TEST_F(UpgradeStepsTest, CombinedFileGetsTheMonthIndexesOfBothLadders) {
    const std::string path = Path("QsRemu.db");
    NewCommonDatabase(path, DbLayout::Combined, "x");
    DbRef db = OpenDatabase(path);
    for (const char* t : {"Sueldos", "APVEmp", "DetReliq"}) DropIndex(db, t, "idx_EmplMes");
    DropIndex(db, "Resumen", "id_idEmpl");
    CreateIndex(db, "Resumen", IndexDef{"id_idEmpl", {"idEmpresa", "idEmpl"}, false, false});
    DropIndex(db, "Impuestos", "ix_AnoMes");
    db->Execute("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase) VALUES (1, 10, 202511, 700000)");
    db->Execute("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (1, 10, 202511, 610000), "
                "(1, 10, 202512, 615000)");
    db->Execute("INSERT INTO APVEmp (idEmpresa, idEmpl, AnoMes, idAPV, ValorAPV) VALUES (1, 10, 202511, 3, 50000)");
    db->Execute("INSERT INTO DetReliq (idEmpresa, idEmpl, AnoMes) VALUES (1, 10, 202511)");
    db->Execute("INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (202511, 0, 13.5, 0, 0)");
    db->Execute("UPDATE Param SET Codigo=145 WHERE Tipo='VERSIONBD'");
    db->Execute("UPDATE Param SET Codigo=118 WHERE Tipo='VERBDEMP'");
    const char* const tables[] = {"Sueldos", "Resumen", "APVEmp", "DetReliq", "Impuestos"};
    std::vector<std::string> rows;
    for (const char* t : tables) rows.push_back(Dump(db, std::string("SELECT * FROM ") + t + " ORDER BY rowid"));

    EXPECT_EQ(CorrigeBase(db).status, UpgradeStatus::Ok);
    for (const auto& m : test::Sink().shown) ADD_FAILURE() << m.text;
    auto indexes = [](const TableDef& def) {
        std::vector<std::string> out;
        for (const IndexDef& i : def.indexes) {
            std::string s = i.name + "(" + std::to_string(i.primary) + std::to_string(i.unique) + ")";
            for (const std::string& f : i.fields) s += " " + f;
            out.push_back(s);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    for (size_t k = 0; k < std::size(tables); ++k) {
        SCOPED_TRACE(tables[k]);
        TableDef got;
        ASSERT_TRUE(ReadTableDef(db, tables[k], got));
        EXPECT_EQ(indexes(got), indexes(*FindTableDef(tables[k])));
        EXPECT_EQ(Dump(db, std::string("SELECT * FROM ") + tables[k] + " ORDER BY rowid"), rows[k]);
    }
    db->Close();

    const std::string before = test::ReadFileBytes(path);
    db = OpenDatabase(path);
    EXPECT_EQ(CorrigeBase(db).status, UpgradeStatus::Ok);
    db->Close();
    EXPECT_TRUE(test::ReadFileBytes(path) == before);
}

}  // namespace
}  // namespace qsr
