// The ladder of old combined files: rows put in before chosen steps keep
// their values and get the fills the steps define, a failed step leaves the
// file at its version, and a file of the oldest structure brought through
// every ladder has the structure of a file made new.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "OldFiles.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "common/Ini.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/UpgradeBase.h"
#include "db/schema/UpgradeGen.h"
#include "db/schema/UpgradeLegacy.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

class LegacyLadderTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCfg_ = CfgFile;
        CfgFile = (dir_ / "QsRemu.cfg").string();
        test::Sink().Clear();
    }
    void TearDown() override {
        if (db_ && db_->IsOpen()) db_->Close();
        CfgFile = savedCfg_;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the old ladder's steps below `until` only.
    static void RunLegacyUntil(const DbRef& db, int16_t until) {
        for (const UpgradeSteps* part : {&LegacyUpgradeSteps(), &LegacyUpgradeSteps2()}) {
            UpgradeRun run(db, "Param", "VERSIONBD", 0, std::numeric_limits<int16_t>::max());
            ASSERT_TRUE(run.ReadVersion("Versión B.D."));
            UpgradeSteps some;
            std::copy_if(part->begin(), part->end(), std::back_inserter(some),
                         [&](const UpgradeStep& s) { return s.first < until; });
            RunUpgradeSteps(run, some);
            ASSERT_TRUE(run.ok);
        }
    }

    static std::string Dump(const DbRef& db, const std::string& sql) {
        const DbResult r = db->Query(sql);
        std::string s;
        for (const DbValue& v : r.values) s += (v.IsNull() ? std::string("<null>") : v.Str()) + "|";
        return s;
    }
    static int32_t Version(const DbRef& db) {
        const DbResult r = db->Query("SELECT Codigo FROM Param WHERE Tipo='VERSIONBD'");
        return r.rows ? r.values.at(0).Lng() : -1;
    }

    test::TempDir dir_;
    DbRef db_;
    std::string savedCfg_;
};

TEST_F(LegacyLadderTest, RowsOfAnOldFileKeepTheirValuesAndGetTheirFills) {
    db_ = test::MakeOldestFile(Path("QsRemu.db"), 120);
    DbRef& db = db_;
    db->Execute("INSERT INTO Empresas (Rut, RazonSoc, Comuna, Ciudad, Region) VALUES ('76123456', 'Uno Ltda.', "
                "' Ñuñoa', 'Santiago', 'RM - Santiago')");
    db->Execute("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Nombres, Regimen, FIngreso) VALUES "
                "(1, 1, ' 5126663-3 ', 'Ana', 1, 37531), (2, 1, '6000000-1', 'Luis', 2, 37530)");
    db->Execute("INSERT INTO Sueldos (AnoMes, idEmpl, SueldoBase) VALUES (202001, 1, 500000), (202001, 2, 400000)");
    db->Execute("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, SueldoBase) VALUES (1, 202001, 1, 500000)");
    db->Execute("INSERT INTO IsapreEmp (AnoMes, idEmpl, idIsapre, ValorUF) VALUES (202001, 1, 2, 3.25)");
    db->Execute("INSERT INTO Prestamos (idEmpl, AnoMes, Monto) VALUES (1, 202001, 120000)");
    db->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (1, 202001)");
    db->Execute("INSERT INTO AFP (AFP) VALUES ('AFP Habitat'), ('MODELO')");
    db->Execute("INSERT INTO Isapres (Isapre) VALUES ('Banmedica'), ('Colmena')");
    db->Execute("INSERT INTO Usuarios (Nombre, Clave) VALUES ('gerentex', 'x')");

    // Cost-centre texts, before the step that makes cost centres of them.
    RunLegacyUntil(db, 25);
    EXPECT_EQ(Version(db), 25);
    db->Execute("UPDATE Empleados SET CCosto=' Ventas ' WHERE idEmpl=1");

    // A user of the private roll, before the common ladder turns the flag
    // into a privilege bit.
    RunLegacyUntil(db, 112);
    EXPECT_EQ(Version(db), 112);
    db->Execute("INSERT INTO Usuarios (Nombre, Clave, Privilegios, AdmRolPrivado) VALUES ('ana', 'y', 3, 1)");

    const UpgradeResult r = CorrigeBase(db);
    EXPECT_EQ(r.status, UpgradeStatus::Ok);
    EXPECT_EQ(Version(db), 146);
    for (const auto& s : test::Sink().shown) ADD_FAILURE() << s.text;

    struct Case {
        const char* sql;
        const char* want;
    };
    const Case cases[] = {
        // Employees: the old-regime rate, unemployment insurance from its
        // start date, trimmed RUT, a blank code.
        {"SELECT CAST(round(PorcRegAnt * 10000) AS INTEGER), ConSegCes, Rut, Codigo, Nombres FROM Empleados ORDER "
         "BY idEmpl",
         "2884|1|5126663-3| |Ana|<null>|<null>|6000000-1| |Luis|"},
        // Salary rows: their company, cost centre, weekly hours, days.
        {"SELECT idSueldos, idEmpresa, idCCosto, HorasSem, DiasMensuales, DiasSemana, SueldoBase FROM Sueldos ORDER BY "
         "idEmpl",
         "1|1|1|45|30|5|500000|2|1|<null>|45|30|5|400000|"},
        {"SELECT CCosto, idEmpresa FROM CCostos", "Ventas|1|"},
        {"SELECT idCCosto, SueldoBase FROM Resumen", "1|500000|"},
        // The health plan keeps its values and gets its company.
        {"SELECT idIsapreEmp, idEmpresa, idIsapre, CAST(ValorUF * 100 AS INTEGER) FROM IsapreEmp", "1|1|2|325|"},
        {"SELECT idPrestamo, idEmpresa, Monto, TipoValor FROM Prestamos", "1|1|120000|2|"},
        {"SELECT TxBono FROM AnoMesEmpr", "Producción|"},
        // Institutions: codes by name (a stored one kept), template names,
        // the sample fund once.
        {"SELECT AFP, CodPrevired, ArchPago FROM AFP ORDER BY idAFP",
         "AFP Habitat|05|PlanillaBaseAFP Habitat.xls|MODELO|<null>|PlanillaBaseMODELO.xls|Uno|35|<null>|"},
        {"SELECT Isapre, CodPrevired, Archivo FROM Isapres ORDER BY idIsapre",
         "Banmedica|01|PlanillaBaseBanmedica.xls|Colmena|04|PlanillaBaseColmena.xls|"},
        // Users: every privilege for the superuser, the private-roll bit.
        {"SELECT Nombre, Privilegios, AdmRolPrivado FROM Usuarios ORDER BY IdUsuario",
         "gerentex|268435455|0|ana|4099|0|"},
        // The company: location codes from its texts, state 0.
        {"SELECT CodComuna, CodCiudad, CodRegion, Estado FROM Empresas", "13120|131|13|0|"},
        {"SELECT Valor FROM Param WHERE idEmpresa=1 AND Tipo='PRTLIQ'", "Impresión Liq.|"},
        {"SELECT count(*) FROM Param WHERE idEmpresa=1 AND Tipo='TIPOENCAB' AND Valor IS NULL", "1|"},
        {"SELECT Nombre, TipoDocRTF FROM TipoDoc ORDER BY idTipoDoc",
         "Contrato DEMO|1|Finiquito DEMO|2|Cert. Vacaciones DEMO|3|Cert. Antiguedad DEMO|4|"},
        {"SELECT count(*), sum(CodCausal) FROM CausalesFin", "22|343|"},
        {"SELECT Causa FROM CausalesFin WHERE idCausal IN (20, 21) ORDER BY idCausal",
         "Art. 161 Inciso Primero|Art. 161 Inciso Segundo|"},
        {"SELECT CodDT FROM Comunas WHERE CodComuna=1401", "1106|"},
        {"SELECT count(*) FROM Paises", "8|"},
    };
    for (const Case& c : cases) EXPECT_EQ(Dump(db, c.sql), c.want) << c.sql;
}

// A step whose counted operation fails leaves the file at its version with
// nothing of the step in it; the next run finishes.
TEST_F(LegacyLadderTest, AFailedStepLeavesTheFileAtItsVersion) {
    db_ = test::MakeOldestFile(Path("QsRemu.db"), 120);
    DbRef& db = db_;
    db->Execute("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Regimen) VALUES (1, 1, '1-9', 1)");
    // Step 12/13 adds Resumen.Prestamo: a Resumen that cannot take it.
    RunLegacyUntil(db, 12);
    db->Execute("ALTER TABLE Resumen RENAME TO ResumenAparte");
    const UpgradeResult r = CorrigeBase(db);
    EXPECT_EQ(r.status, UpgradeStatus::StepFailed);
    EXPECT_EQ(Version(db), 12);
    EXPECT_FALSE(TableExists(db, "Bonos"));
    EXPECT_FALSE(FieldExists(db, "Empleados", "PorcRegAnt"));
    // Each of the step's five columns of Resumen is reported.
    ASSERT_EQ(test::Sink().shown.size(), 5u);
    EXPECT_NE(test::Sink().shown.front().text.find("\nResumen.Prestamo"), std::string::npos);
    EXPECT_NE(test::ReadFileBytes(LogFilePath(Now())).find("el paso 12 no se completó"), std::string::npos);

    test::Sink().Clear();
    db->Execute("ALTER TABLE ResumenAparte RENAME TO Resumen");
    EXPECT_EQ(CorrigeBase(db).status, UpgradeStatus::Ok);
    EXPECT_EQ(Version(db), 146);
    EXPECT_EQ(Dump(db, "SELECT CAST(round(PorcRegAnt * 10000) AS INTEGER) FROM Empleados"), "2884|");
}

// The common ladder from its first step: document kinds by file name in
// any case, duplicate Isapre codes reported at both steps that try their
// key while the ladder goes on, a country already there kept once, the
// sample fund not added twice.
TEST_F(LegacyLadderTest, CommonStepsFromTheFirstCommonVersion) {
    db_ = test::MakeOldestFile(Path("QsRemu.db"), 120);
    DbRef& db = db_;
    db->Execute("INSERT INTO AFP (AFP) VALUES ('Modelo S.A.'), ('modelo')");
    db->Execute("INSERT INTO Isapres (Isapre) VALUES ('Colmena'), ('Colmena Golden Cross')");
    RunLegacyUntil(db, 112);
    db->Execute("UPDATE TipoDoc SET FileRTF='FINIQUITO.RTF' WHERE FileRTF='Finiquito.rtf'");
    db->Execute("INSERT INTO TipoDoc (Nombre, FileRTF) VALUES ('Otro', 'otro.rtf')");
    UpgradeRun run(db, "Param", "VERSIONBD", 0, 125);
    ASSERT_TRUE(run.ReadVersion("Versión B.D."));
    UpgradeSteps upTo141;
    for (const UpgradeStep& st : CommonUpgradeSteps())
        if (st.first < 141) upTo141.push_back(st);
    RunUpgradeSteps(run, upTo141);
    ASSERT_EQ(Version(db), 141);
    db->Execute("INSERT INTO Paises (Pais, CodPais) VALUES ('Chile', 'CL')");
    const std::string duplicate = "Hay códigos de Isapre que están duplicados.";
    size_t shown = 0;
    for (const auto& m : test::Sink().shown) shown += m.text.rfind(duplicate, 0) == 0 ? 1 : 0;
    EXPECT_EQ(shown, 2u);  // steps 134 and 135

    EXPECT_EQ(CorrigeBaseGen(db).status, UpgradeStatus::Ok);
    EXPECT_EQ(Version(db), 146);
    const struct {
        const char* sql;
        const char* want;
    } cases[] = {
        {"SELECT FileRTF, TipoDocRTF FROM TipoDoc ORDER BY idTipoDoc",
         "Contrato.rtf|1|FINIQUITO.RTF|2|otro.rtf|<null>|CertVacacionesDemo.rtf|3|CertAntiguedadDemo.rtf|4|"},
        {"SELECT count(*) FROM AFP WHERE lower(AFP) = 'modelo'", "1|"},
        {"SELECT count(*) FROM ComisAFP", "0|"},
        {"SELECT count(*), count(DISTINCT CodPais), min(Nacionalidad IS NULL) FROM Paises", "8|8|0|"},
        {"SELECT Isapre, CodPrevired FROM Isapres ORDER BY idIsapre", "Colmena|04|Colmena Golden Cross|04|"},
        {"SELECT Ciudad FROM Ciudades WHERE CodCiudad BETWEEN 161 AND 163 ORDER BY CodCiudad",
         "Diguillín|Itata|Punilla|"},
        {"SELECT count(*) FROM Param WHERE Tipo='TIPOVISA'", "10|"},
        {"SELECT count(*) FROM Bancos", "10|"},
        {"SELECT CiaCovid, CodPrevired FROM CiasCovid ORDER BY idCiaCovid", "Consorcio Seguros|111|Bci Seguros|103|"},
    };
    for (const auto& c : cases) EXPECT_EQ(Dump(db, c.sql), c.want) << c.sql;
    EXPECT_FALSE(IndexExists(db, "Isapres", "idx_Cod"));
}

// What a file brought up from the oldest structure keeps that a new file
// lacks, or lacks that a new file has: the old private-roll flag of users,
// the name keys of the oldest steps, the key of the days-off table that
// took the primary place first, and the key of the month table the combined
// file never had.
const char* const kKnownDifferences[] = {
    "columns of Usuarios: IdUsuario:4 Nombre:10(50) Clave:10(255) idPerfil:4 Privilegios:4 FiltroEmpresa:2 "
    "AdmRolPrivado:2 |",
    "index extra: AFP (afp) unique",
    "index extra: Isapres (isapre) unique",
    "index extra: DiasLibres (iddia) primary",
    "index missing: DiasLibres (iddia) unique",
    "index missing: DiasLibres (idempresa,idempl,anomes,diainicio) primary",
    "index missing: AnoMesEmpr (idanomesemp) primary",
};

void ExpectOnlyKnown(const std::vector<std::string>& diff, const std::vector<std::string>& known) {
    for (const std::string& d : diff) {
        const bool isKnown =
            std::any_of(known.begin(), known.end(), [&](const std::string& k) { return d.rfind(k, 0) == 0; });
        EXPECT_TRUE(isKnown) << d;
    }
    for (const std::string& k : known) {
        const bool found = std::any_of(diff.begin(), diff.end(), [&](const std::string& d) { return d.rfind(k, 0) == 0; });
        EXPECT_TRUE(found) << "no longer different: " << k;
    }
}

// The oldest combined file through every ladder ends with the structure of
// a file made new, but for the differences above; so does the common file
// of the separate layout, which starts where the old ladder ends.
TEST_F(LegacyLadderTest, EveryLadderEndsAtTheStructureOfANewFile) {
    db_ = test::MakeOldestFile(Path("QsRemu.db"), -1);
    ASSERT_EQ(CorrigeBase(db_).status, UpgradeStatus::Ok);
    EXPECT_EQ(Version(db_), 146);
    for (const auto& s : test::Sink().shown) ADD_FAILURE() << s.text;
    NewCommonDatabase(Path("Nueva.db"), DbLayout::Combined, "x");
    DbRef fresh = OpenDatabase(Path("Nueva.db"));
    ExpectOnlyKnown(test::CompareStructure(db_, fresh), {std::begin(kKnownDifferences), std::end(kKnownDifferences)});
    fresh->Close();

    // A second run changes nothing.
    db_->Close();
    const std::string before = test::ReadFileBytes(Path("QsRemu.db"));
    db_ = OpenDatabase(Path("QsRemu.db"));
    EXPECT_EQ(CorrigeBase(db_).status, UpgradeStatus::Ok);
    db_->Close();
    EXPECT_TRUE(test::ReadFileBytes(Path("QsRemu.db")) == before);

    // The common file of the separate layout at the first common step.
    db_ = test::MakeOldestFile(Path("Comun.db"), -1);
    ASSERT_EQ(CorrigeBaseLegacy(db_).status, UpgradeStatus::Ok);
    const DbResult tables = db_->Query("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
    for (size_t i = 0; i < tables.rows; ++i) {
        const TableDef* def = FindTableDef(tables.values[i].Str());
        if (def && def->file == DbFileKind::Company) DropTable(db_, def->name);
    }
    for (const char* view : {"QryMaxAnoMes", "QryLastSueldo"}) db_->Execute(std::string("DROP VIEW ") + view);
    db_->Execute("DELETE FROM Param WHERE Tipo='VERBDEMP'");
    ASSERT_EQ(CorrigeBaseGen(db_).status, UpgradeStatus::Ok);
    NewCommonDatabase(Path("NuevaSep.db"), DbLayout::Separate, "x");
    fresh = OpenDatabase(Path("NuevaSep.db"));
    // Its month table is the template of the companies' own copies, which
    // their ladder brings up.
    ExpectOnlyKnown(test::CompareStructure(db_, fresh),
                    {kKnownDifferences[0], kKnownDifferences[1], kKnownDifferences[2], kKnownDifferences[6],
                     "columns of AnoMesEmpr: idAnoMesEmp:4 idEmpresa:4 AnoMes:4 Cierre:2 Seguro:3 PorcSeguro:6 idCaja:4 "
                     "PorcCaja:6 Mutual:7 TxBono:10(20) DescZona:4 FactorZona:6 TopeZona:4 AsigFamPorTramo:2 "
                     "RangoSIS:2 |"});
    fresh->Close();
    for (const auto& s : test::Sink().shown) ADD_FAILURE() << s.text;
}

}  // namespace
}  // namespace qsr
