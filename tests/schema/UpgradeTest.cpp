// The upgrade engines of both databases: files at the current structure run
// no step, files of a newer program are refused without a byte changed, the
// step rule (ranges, counted failures, the version row's "Upd: " form), the
// combined-file start-up upgrade and the directorate code refresh.
#include <gtest/gtest.h>

#include <vector>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SchemaChanges.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/SeedData.h"
#include "db/schema/UpgradeBase.h"
#include "db/schema/UpgradeCodigosDT.h"
#include "db/schema/UpgradeEmpr.h"
#include "db/schema/UpgradeGen.h"
#include "db/schema/UpgradeLegacy.h"
#include "OldFiles.h"
#include "support/TestSupport.h"
#include "support/db/WriteFaults.h"

namespace qsr {
namespace {

const char kNewerCommon[] =
    "¡ATENCIÓN!\r\n\r\nDebe bajar la última actualización de esta aplicación, la versión de la base de "
    "datos es superior a la que soporta este programa.\r\nSi no lo hace puede dañar la información.";
const char kNewerCompany[] =
    "¡ATENCIÓN!\r\n\r\nDebe bajar la última actualización de esta aplicación,\r\n"
    "la versión de la base de datos es superior a la que soporta este programa.\r\n"
    "Si no lo hace puede dañar la información.";

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCfg_ = CfgFile;
        CfgFile = (dir_ / "QsRemu.cfg").string();
    }
    void TearDown() override {
        if (db_ && db_->IsOpen()) db_->Close();
        CfgFile = savedCfg_;
        SetLegacyLadder(nullptr);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    DbRef Open(const std::string& path) {
        db_ = OpenDatabase(path);
        return db_;
    }

    DbRef NewCommon(DbLayout layout) {
        const std::string path = Path("QsRemu.db");
        NewCommonDatabase(path, layout, "x");
        return Open(path);
    }

    DbRef NewCompany() {
        const std::string path = Path("76123456_7.db");
        NewCompanyDatabase(path);
        return Open(path);
    }

    static int32_t Int(const DbRef& db, const std::string& sql) {
        const DbResult r = db->Query(sql);
        return r.rows ? r.values.at(0).Lng() : -999;
    }
    static std::string Text(const DbRef& db, const std::string& sql) {
        const DbResult r = db->Query(sql);
        return r.rows ? r.values.at(0).Str() : std::string("<none>");
    }

    static std::string LogText() { return test::ReadFileBytes(LogFilePath(Now())); }

    test::TempDir dir_;
    DbRef db_;
    std::string savedCfg_;
};

TEST_F(UpgradeTest, FilesAtTheCurrentVersionRunNoStep) {
    DbRef company = NewCompany();
    UpgradeResult r = CorrigeBaseEmpr(company, 7, true);
    EXPECT_EQ(r.status, UpgradeStatus::Ok);
    EXPECT_EQ(r.oldVersion, 120);
    EXPECT_EQ(r.version, 120);
    EXPECT_EQ(Text(company, "SELECT Valor FROM ParamEmp WHERE Tipo='VERBDEMP'"), "Versión B.D. Empr");
    EXPECT_EQ(Int(company, "SELECT Codigo FROM ParamEmp WHERE Tipo='VERSION'"), QelEnv.AppExeDate);
    EXPECT_NE(LogText().find("CorrigeBaseEmpr: oVersion=120, Version=120, Last=120"), std::string::npos);
    company->Close();

    DbRef common = NewCommon(DbLayout::Separate);
    r = CorrigeBaseGen(common);
    EXPECT_EQ(r.status, UpgradeStatus::Ok);
    EXPECT_EQ(r.version, 146);
    EXPECT_EQ(Int(common, "SELECT Codigo FROM Param WHERE Tipo='VERSIONBD'"), 146);
    EXPECT_EQ(Text(common, "SELECT Valor FROM Param WHERE idEmpresa=-1 AND Tipo='VERSION'"), QelEnv.AppVersion);
    EXPECT_NE(LogText().find("CorrigeBaseGen: oVersion=146, Version=146, Last=146"), std::string::npos);
    EXPECT_TRUE(test::Sink().shown.empty());
}

// A file of a newer program: refused with the critical message, the
// end-of-run log line written, and the file left as it was to the byte
// (no program-version row, no code refresh, no version row).
TEST_F(UpgradeTest, NewerFilesAreRefusedUnchanged) {
    struct Case {
        const char* name;
        std::function<DbRef()> make;
        const char* versionSql;
        std::function<UpgradeResult(const DbRef&)> run;
        const char* message;
    };
    const Case cases[] = {
        {"common", [&] { return NewCommon(DbLayout::Separate); },
         "UPDATE Param SET Codigo=147 WHERE Tipo='VERSIONBD'", [](const DbRef& db) { return CorrigeBaseGen(db); },
         kNewerCommon},
        {"company", [&] { return NewCompany(); }, "UPDATE ParamEmp SET Codigo=121 WHERE Tipo='VERBDEMP'",
         [](const DbRef& db) { return CorrigeBaseEmpr(db, 7, true); }, kNewerCompany},
        {"combined", [&] { return NewCommon(DbLayout::Combined); },
         "UPDATE Param SET Codigo=121 WHERE Tipo='VERBDEMP'", [](const DbRef& db) { return CorrigeBase(db); },
         kNewerCompany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Sink().Clear();
        DbRef db = c.make();
        const std::string path = db->Name();
        db->Execute(c.versionSql);
        // Codes a refresh would fill in, and an old program-version row.
        if (TableExists(db, "Isapres")) db->Execute("UPDATE Isapres SET CodDT=NULL");
        WriteIni(CfgFile, "Config", "UpdDT", "0");
        db->Close();
        const std::string before = test::ReadFileBytes(path);

        db = Open(path);
        const UpgradeResult r = c.run(db);
        db->Close();
        EXPECT_EQ(r.status, UpgradeStatus::Newer);
        ASSERT_EQ(test::Sink().shown.size(), 1u);
        EXPECT_EQ(test::Sink().shown[0].text, c.message);
        EXPECT_EQ(test::Sink().shown[0].style, 16);
        EXPECT_TRUE(test::ReadFileBytes(path) == before);
        std::filesystem::remove(path);
    }
    EXPECT_NE(LogText().find("CorrigeBaseGen: oVersion=147, Version=147, Last=146"), std::string::npos);
    EXPECT_NE(LogText().find("CorrigeBaseEmpr: oVersion=121, Version=121, Last=120"), std::string::npos);
    EXPECT_EQ(ReadIni(CfgFile, "Config", "UpdDT", ""), "0");
}

FieldDef LongField(const std::string& name) {
    FieldDef f;
    f.name = name;
    f.type = JetType::Long;
    return f;
}

// Ranges, the successor of each block, the "Upd: " form from version 59 on,
// an existing column counting as added, and a counted failure that stops
// every later block and leaves the version at the failed step.
TEST_F(UpgradeTest, StepRuleOfTheCompanyLadder) {
    DbRef db = NewCompany();
    db->Execute("UPDATE ParamEmp SET Codigo=12 WHERE Tipo='VERBDEMP'");
    std::vector<int> ran;
    auto mark = [&](int n) { return [&ran, n](UpgradeRun&) { ran.push_back(n); }; };
    const UpgradeSteps steps = {
        {11, 12, 13, mark(11)},
        {13, 13, 14, [&](UpgradeRun& run) {
             ran.push_back(13);
             run.AddColumn("Empleados", LongField("NuevaCol"));
             run.AddColumn("Empleados", LongField("NuevaCol"));  // there already: counts as added
         }},
        {14, 57, 58, mark(14)},
        {58, 58, 59, mark(58)},
        {59, 59, 60, [&](UpgradeRun& run) {
             ran.push_back(59);
             run.AddColumn("NoHayTabla", LongField("X"));
             ran.push_back(590);  // the failed step finishes its operations
         }},
        {60, 60, 61, mark(60)},
    };
    const UpgradeResult r = CorrigeBaseEmpr(db, 7, true, steps);
    EXPECT_EQ(r.status, UpgradeStatus::StepFailed);
    EXPECT_EQ(ran, (std::vector<int>{11, 13, 14, 58, 59, 590}));
    EXPECT_EQ(r.oldVersion, 12);
    EXPECT_EQ(r.version, 59);
    EXPECT_TRUE(FieldExists(db, "Empleados", "NuevaCol"));
    EXPECT_EQ(Int(db, "SELECT Codigo FROM ParamEmp WHERE Tipo='VERBDEMP'"), 59);
    EXPECT_EQ(Text(db, "SELECT Valor FROM ParamEmp WHERE Tipo='VERBDEMP'").rfind("Upd: ", 0), 0u);
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    EXPECT_EQ(test::Sink().shown[0].text.rfind("Error 3265, ", 0), 0u);
    EXPECT_NE(test::Sink().shown[0].text.find("\nNoHayTabla.X"), std::string::npos);

    // The next run starts again at the failed step.
    ran.clear();
    test::Sink().Clear();
    const UpgradeResult again = CorrigeBaseEmpr(db, 7, true, steps);
    EXPECT_EQ(again.oldVersion, 59);
    EXPECT_EQ(ran, (std::vector<int>{59, 590}));
}

// The columns a step adds to a table stand, once it ends, where each would
// have gone had it been placed as it came: a column placed before another
// the same step added, and one placed first.  A column with a default holds
// NULL in the rows that were there, keeps what the step wrote into it, and
// the default goes to the rows added without it, in the step and after.
TEST_F(UpgradeTest, AStepsColumnsStandInTheirPlaces) {
    DbRef db = NewCompany();
    db->Execute("UPDATE ParamEmp SET Codigo=12 WHERE Tipo='VERBDEMP'");
    TableDef t;
    t.name = "Pruebas";
    t.fields = {LongField("A"), LongField("C")};
    CreateTable(db, t);
    for (int a = 1; a <= 3; ++a)
        db->Execute("INSERT INTO Pruebas (A, C) VALUES (?, ?)", {DbValue(a), DbValue(a * 10)});
    FieldDef b = LongField("B");
    b.defaultValue = "5";
    const UpgradeSteps steps = {
        {12, 12, 13, [&](UpgradeRun& run) {
             EXPECT_TRUE(run.AddColumn("Pruebas", b, 1));
             EXPECT_TRUE(run.AddColumn("Pruebas", LongField("E")));
             EXPECT_TRUE(run.AddColumn("Pruebas", LongField("D"), 0));
             EXPECT_EQ(run.Exec("UPDATE Pruebas SET B = 7 WHERE A = 1", false), 1);
             EXPECT_EQ(run.Exec("INSERT INTO Pruebas (A, C) VALUES (4, 40)", false), 1);
             EXPECT_EQ(Int(run.db, "SELECT Count(*) FROM Pruebas WHERE A <= 3 AND B IS NULL"), 2);
         }},
    };
    EXPECT_EQ(CorrigeBaseEmpr(db, 7, true, steps).version, 13);
    std::vector<std::string> order;
    for (const auto& c : db->TableColumns("Pruebas", "main")) order.push_back(c.name);
    EXPECT_EQ(order, (std::vector<std::string>{"D", "A", "B", "C", "E"}));
    db->Execute("INSERT INTO Pruebas (A, C) VALUES (5, 50)");
    const DbResult r = db->Query("SELECT A, B FROM Pruebas ORDER BY A");
    std::vector<std::string> bs;
    for (size_t i = 0; i < r.rows; ++i) bs.push_back(r.values[i * 2 + 1].IsNull() ? "NULL" : r.values[i * 2 + 1].Str());
    EXPECT_EQ(bs, (std::vector<std::string>{"7", "NULL", "NULL", "5", "5"}));
    TableDef leida;
    ASSERT_TRUE(ReadTableDef(db, "Pruebas", leida));
    ASSERT_EQ(leida.fields.size(), 5u);
    EXPECT_EQ(leida.fields[2].name, "B");
    EXPECT_EQ(leida.fields[2].defaultValue, "5");
}

// The test table Pruebas (A, C) with rows A = 1 to 3, C = 10 A, in a new
// company file at version 12.
DbRef PruebasAt12(const DbRef& db, const std::vector<FieldDef>& extra = {}, const std::vector<IndexDef>& indexes = {}) {
    db->Execute("UPDATE ParamEmp SET Codigo=12 WHERE Tipo='VERBDEMP'");
    TableDef t;
    t.name = "Pruebas";
    t.fields = {LongField("A"), LongField("C")};
    t.fields.insert(t.fields.end(), extra.begin(), extra.end());
    t.indexes = indexes;
    CreateTable(db, t);
    for (int a = 1; a <= 3; ++a)
        db->Execute("INSERT INTO Pruebas (A, C) VALUES (?, ?)", {DbValue(a), DbValue(a * 10)});
    return db;
}

std::vector<std::string> ColumnsOf(const DbRef& db, const std::string& table) {
    std::vector<std::string> names;
    for (const auto& c : db->TableColumns(table, "main")) names.push_back(c.name);
    return names;
}

// A column of Pruebas row by row in the order of A, "NULL" for no value.
std::vector<std::string> ByA(const DbRef& db, const std::string& column) {
    const DbResult r = db->Query("SELECT " + column + " FROM Pruebas ORDER BY A");
    std::vector<std::string> values;
    for (size_t i = 0; i < r.rows; ++i) values.push_back(r.values[i].IsNull() ? "NULL" : r.values[i].Str());
    return values;
}

// A column of a table as the file describes it (no name when missing).
FieldDef FieldIn(const DbRef& db, const std::string& table, const std::string& name) {
    TableDef def;
    if (ReadTableDef(db, table, def))
        for (const FieldDef& f : def.fields)
            if (f.name == name) return f;
    return FieldDef{};
}

// A column with a default: the rows there before hold NULL, and every row
// added afterwards without a value for it gets the default, also one that
// takes the number of a row deleted since, in the step that added the
// column or in a later one; nothing of the ladder's own stays in the file.
TEST_F(UpgradeTest, RowsAddedAfterOthersWereDeletedGetTheNewColumnsDefault) {
    FieldDef b = LongField("B");
    b.defaultValue = "5";
    const auto agrega = [&](UpgradeRun& run) { EXPECT_TRUE(run.AddColumn("Pruebas", b, 1)); };
    const auto borraYAgrega = [](UpgradeRun& run) {
        EXPECT_EQ(run.Exec("DELETE FROM Pruebas WHERE A >= 2", false), 2);
        run.Exec("INSERT INTO Pruebas (A, C) VALUES (4, 40)", false);
        run.Exec("INSERT INTO Pruebas (A, B, C) VALUES (5, 9, 50)", false);
        run.Exec("INSERT INTO Pruebas (A, C) VALUES (6, 60)", false);
    };
    const struct {
        const char* caso;
        UpgradeSteps steps;
        int16_t version;
    } casos[] = {
        {"mismo paso", {{12, 12, 13, [&](UpgradeRun& run) { agrega(run); borraYAgrega(run); }}}, 13},
        {"paso siguiente", {{12, 12, 13, agrega}, {13, 13, 14, borraYAgrega}}, 14},
    };
    for (const auto& c : casos) {
        const std::string path = Path(std::string(c.caso) + ".db");
        NewCompanyDatabase(path);
        DbRef db = PruebasAt12(Open(path));
        EXPECT_EQ(CorrigeBaseEmpr(db, 7, true, c.steps).version, c.version) << c.caso;
        EXPECT_EQ(ByA(db, "B"), (std::vector<std::string>{"NULL", "5", "9", "5"})) << c.caso;
        EXPECT_EQ(FieldIn(db, "Pruebas", "B").defaultValue, "5") << c.caso;
        EXPECT_EQ(Int(db, "SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger'"), 0) << c.caso;
        db->Close();
    }
}

// What else changes a table finds the columns earlier steps of the same
// commit added to it in their places, with their defaults: a column added
// at a position counts them, and after a type change the rows added still
// get the default.
TEST_F(UpgradeTest, ChangesOfATableFindTheColumnsEarlierStepsAddedInPlace) {
    DbRef db = PruebasAt12(NewCompany());
    FieldDef b = LongField("B");
    b.defaultValue = "5";
    const UpgradeSteps steps = {
        {12, 12, 13, [&](UpgradeRun& run) { EXPECT_TRUE(run.AddColumn("Pruebas", b, 1)); }},
        {13, 13, 14, [](UpgradeRun& run) { AddField(run.db, "Pruebas", LongField("E"), 2); }},
        {14, 14, 15, [](UpgradeRun& run) {
             AlterField(run.db, "Pruebas", "C", static_cast<int16_t>(JetType::Double), 0);
             run.Exec("INSERT INTO Pruebas (A, C) VALUES (4, 40)", false);
         }},
    };
    EXPECT_EQ(CorrigeBaseEmpr(db, 7, true, steps).version, 15);
    EXPECT_EQ(ColumnsOf(db, "Pruebas"), (std::vector<std::string>{"A", "B", "E", "C"}));
    EXPECT_EQ(ByA(db, "B"), (std::vector<std::string>{"NULL", "NULL", "NULL", "5"}));
    EXPECT_EQ(FieldIn(db, "Pruebas", "C").type, JetType::Double);
}

// A step's type changes of one table go with its pending columns; one that
// cannot be made leaves its column as it was, logged as AlterField logs it,
// while the others are made and the step goes on.
TEST_F(UpgradeTest, ATypeChangeThatCannotBeMadeLeavesItsColumnAndTheOthersAreMade) {
    FieldDef k;
    k.name = "K";
    k.type = JetType::Text;
    k.size = 10;
    DbRef db = PruebasAt12(NewCompany(), {k}, {IndexDef{"UnK", {"K"}, false, true}});
    // '01' and '1' are one number: K cannot become one and stay unique.
    db->Execute("UPDATE Pruebas SET K = CASE A WHEN 1 THEN '01' WHEN 2 THEN '1' ELSE 'x' END");
    const UpgradeSteps steps = {
        {12, 12, 13, [](UpgradeRun& run) {
             EXPECT_TRUE(run.AddColumn("Pruebas", LongField("B"), 1));
             run.Alter("Pruebas", {{"K", JetType::Long}, {"C", JetType::Double}});
             EXPECT_EQ(run.Exec("INSERT INTO Pruebas (A, K, C) VALUES (4, 'y', 40)", false), 1);
         }},
    };
    EXPECT_EQ(CorrigeBaseEmpr(db, 7, true, steps).version, 13);
    EXPECT_EQ(ColumnsOf(db, "Pruebas"), (std::vector<std::string>{"A", "B", "C", "K"}));
    EXPECT_EQ(ByA(db, "K"), (std::vector<std::string>{"01", "1", "x", "y"}));
    EXPECT_EQ(FieldIn(db, "Pruebas", "K").type, JetType::Text);
    EXPECT_EQ(FieldIn(db, "Pruebas", "C").type, JetType::Double);
    EXPECT_NE(LogText().find("AlterField: Error"), std::string::npos);
}

// Failures in blocks that do not count show nothing and stop nothing; a run
// that reaches the last version is Ok.  A file that no block brings to the
// last version is reported, not passed as current.
TEST_F(UpgradeTest, UncountedBlocksAndIncompleteFiles) {
    DbRef db = NewCompany();
    db->Execute("UPDATE ParamEmp SET Codigo=117 WHERE Tipo='VERBDEMP'");
    const UpgradeSteps steps = {
        {117, 117, 118, [](UpgradeRun& run) { run.AddColumn("NoHayTabla", LongField("X")); }, false},
        {118, 119, 120, [](UpgradeRun&) {}, false},
    };
    UpgradeResult r = CorrigeBaseEmpr(db, 7, true, steps);
    EXPECT_EQ(r.status, UpgradeStatus::Ok);
    EXPECT_EQ(r.version, 120);
    EXPECT_TRUE(test::Sink().shown.empty());

    // No version row at all: it is created at 0, step 0 finds IsapreEmp.Valor
    // there already and moves on; nothing brings the file further.
    db->Execute("DELETE FROM ParamEmp WHERE Tipo='VERBDEMP'");
    r = CorrigeBaseEmpr(db, 7, true, {});
    EXPECT_EQ(r.status, UpgradeStatus::Incomplete);
    EXPECT_EQ(r.oldVersion, 0);
    EXPECT_EQ(r.version, 1);
    EXPECT_EQ(Int(db, "SELECT Codigo FROM ParamEmp WHERE Tipo='VERBDEMP'"), 1);
    EXPECT_EQ(Text(db, "SELECT Valor FROM ParamEmp WHERE Tipo='VERBDEMP'"), "Versión B.D. Empr");
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    EXPECT_NE(test::Sink().shown[0].text.find("desde la versión 1 a la 120"), std::string::npos);
}

// The clerk before the ladder's boxes: each box's text, the transaction
// level and the stored structure version when it came up; never answers a
// question by its default.
struct Vigia : MsgSink {
    DbRef db;
    std::vector<std::string> textos;
    std::vector<int> niveles;
    std::vector<int32_t> versiones;
    void Beep(int32_t) override {}
    int16_t Show(const std::string& texto, int32_t estilo) override {
        test::CompruebaCajaSinTransaccion(texto);
        textos.push_back(texto);
        niveles.push_back(db->TransLevel());
        const DbResult r = db->Query("SELECT Codigo FROM ParamEmp WHERE Tipo='VERBDEMP'");
        versiones.push_back(r.rows ? r.values.at(0).Lng() : -1);
        return DefaultAnswer(estilo) == vbNo ? vbYes : vbNo;
    }
};

// The boxes of the steps wait until the transaction they are met in is
// over (the steps' tables stay locked until it is): a notice is shown
// then, in order; a question is asked then, and its step taken back and
// run again with the answer.  A step that meets a new question every time
// stops the ladder there, the question told, none answered by default.
TEST_F(UpgradeTest, TheStepsBoxesWaitForTheirTransactionToEnd) {
    DbRef db = NewCompany();
    Vigia vigia;
    vigia.db = db;
    std::vector<bool> respuestas;
    int vez = 0;
    bool cambiante = false;
    const UpgradeSteps steps = {
        {117, 117, 118,
         [&](UpgradeRun&) {
             ++vez;
             MsgLog("Aviso del paso 117", vbExclamation);
             respuestas.push_back(
                 Confirma(cambiante ? "¿Paso 117, vez " + std::to_string(vez) + "?" : "¿Seguir con el paso 117?", true));
         }},
        {118, 119, 120, [](UpgradeRun& run) { run.AddColumn("NoHayTabla", LongField("X")); }},
    };
    MsgSink& antes = GetMsgSink();
    SetMsgSink(&vigia);

    db->Execute("UPDATE ParamEmp SET Codigo=117 WHERE Tipo='VERBDEMP'");
    UpgradeResult r = CorrigeBaseEmpr(db, 7, true, steps);
    EXPECT_EQ(r.status, UpgradeStatus::StepFailed);
    EXPECT_EQ(r.version, 118);
    ASSERT_EQ(vigia.textos.size(), 3u);
    EXPECT_EQ(vigia.textos[0], "¿Seguir con el paso 117?");
    EXPECT_EQ(vigia.textos[1], "Aviso del paso 117");
    EXPECT_NE(vigia.textos[2].find("NoHayTabla.X"), std::string::npos) << vigia.textos[2];
    EXPECT_EQ(vigia.niveles, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(respuestas, (std::vector<bool>{false, true}));

    cambiante = true;
    vez = 0;
    respuestas.clear();
    vigia.textos.clear();
    vigia.niveles.clear();
    db->Execute("UPDATE ParamEmp SET Codigo=117 WHERE Tipo='VERBDEMP'");
    r = CorrigeBaseEmpr(db, 7, true, steps);
    SetMsgSink(&antes);
    EXPECT_EQ(r.status, UpgradeStatus::StepFailed);
    EXPECT_EQ(r.version, 117);
    EXPECT_EQ(Int(db, "SELECT Codigo FROM ParamEmp WHERE Tipo='VERBDEMP'"), 117);
    ASSERT_GE(vez, 2);
    ASSERT_EQ(vigia.textos.size(), size_t(vez));
    for (int i = 1; i < vez; ++i) EXPECT_EQ(vigia.textos[size_t(i - 1)], "¿Paso 117, vez " + std::to_string(i) + "?");
    const std::string& detenida = vigia.textos.back();
    EXPECT_NE(detenida.find("se detuvo en el paso 117"), std::string::npos) << detenida;
    EXPECT_NE(detenida.find("¿Paso 117, vez " + std::to_string(vez) + "?"), std::string::npos) << detenida;
    EXPECT_EQ(vigia.niveles, std::vector<int>(size_t(vez), 0));
}

// Step 117 gives a notice and is committed with its group; step 118, in
// the same group, gives a notice and asks.  Step 117's notice is shown
// once, with its step stored and no transaction open, before the question;
// step 118's once, of the run that stands, after it.  A step 118 that asks
// anew at every run stops the ladder; step 117's notice is still shown,
// once, and then the stop.
TEST_F(UpgradeTest, TheNoticesOfTheStepsCommittedOutliveALaterStepsQuestion) {
    DbRef db = NewCompany();
    const struct {
        bool cambiante;
        int16_t version;
    } casos[] = {{false, 120}, {true, 118}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cambiante ? "a new question at every run" : "one question");
        Vigia vigia;
        vigia.db = db;
        int corridas117 = 0, corridas118 = 0;
        const UpgradeSteps steps = {
            {117, 117, 118,
             [&](UpgradeRun&) {
                 ++corridas117;
                 MsgLog("Aviso del paso 117", vbExclamation);
             }},
            {118, 118, 119,
             [&](UpgradeRun&) {
                 ++corridas118;
                 MsgLog("Aviso del paso 118", vbExclamation);
                 Confirma(c.cambiante ? "¿Paso 118, vez " + std::to_string(corridas118) + "?" : "¿Seguir con el paso 118?",
                          true);
             }},
            {119, 119, 120, nullptr},
        };
        db->Execute("UPDATE ParamEmp SET Codigo=117 WHERE Tipo='VERBDEMP'");
        MsgSink& antes = GetMsgSink();
        SetMsgSink(&vigia);
        const UpgradeResult r = CorrigeBaseEmpr(db, 7, true, steps);
        SetMsgSink(&antes);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(Int(db, "SELECT Codigo FROM ParamEmp WHERE Tipo='VERBDEMP'"), c.version);
        EXPECT_EQ(corridas117, 1);
        ASSERT_FALSE(vigia.textos.empty());
        EXPECT_EQ(vigia.textos[0], "Aviso del paso 117");
        EXPECT_EQ(vigia.versiones[0], 118);  // shown once its step is stored
        EXPECT_EQ(vigia.niveles, std::vector<int>(vigia.textos.size(), 0));
        std::vector<std::string> esperados = {"Aviso del paso 117"};
        if (!c.cambiante) {
            EXPECT_EQ(r.status, UpgradeStatus::Ok);
            EXPECT_EQ(corridas118, 2);
            esperados.push_back("¿Seguir con el paso 118?");
            esperados.push_back("Aviso del paso 118");
            EXPECT_EQ(vigia.textos, esperados);
            continue;
        }
        EXPECT_EQ(r.status, UpgradeStatus::StepFailed);
        ASSERT_GE(corridas118, 2);
        for (int i = 1; i < corridas118; ++i) esperados.push_back("¿Paso 118, vez " + std::to_string(i) + "?");
        ASSERT_EQ(vigia.textos.size(), esperados.size() + 1);
        const std::string detenida = vigia.textos.back();
        EXPECT_NE(detenida.find("se detuvo en el paso 118"), std::string::npos) << detenida;
        EXPECT_NE(detenida.find("¿Paso 118, vez " + std::to_string(corridas118) + "?"), std::string::npos) << detenida;
        vigia.textos.pop_back();
        EXPECT_EQ(vigia.textos, esperados);
    }
}

TEST_F(UpgradeTest, CombinedFilesAndTheLegacyLadder) {
    DbRef db = NewCommon(DbLayout::Combined);
    EXPECT_EQ(CorrigeBase(db).status, UpgradeStatus::Ok);
    EXPECT_TRUE(test::Sink().shown.empty());
    EXPECT_NE(LogText().find("CorrigeBaseEmpr: oVersion=120, Version=120, Last=120"), std::string::npos);

    // A version no legacy step knows (between the two parts of the old
    // ladder): reported, nothing run on it.
    db->Execute("UPDATE Param SET Codigo=45 WHERE Tipo='VERSIONBD'");
    UpgradeResult r = CorrigeBase(db);
    EXPECT_EQ(r.status, UpgradeStatus::Incomplete);
    EXPECT_EQ(Int(db, "SELECT Codigo FROM Param WHERE Tipo='VERSIONBD'"), 45);
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    EXPECT_NE(test::Sink().shown[0].text.find("desde la versión 45 a la 112"), std::string::npos);
    test::Sink().Clear();

    // An installed legacy ladder runs first, then the two ladders.
    bool legacy = false;
    SetLegacyLadder([&](const DbRef& d) {
        legacy = true;
        d->Execute("UPDATE Param SET Codigo=146 WHERE Tipo='VERSIONBD'");
        return UpgradeResult{};
    });
    EXPECT_EQ(CorrigeBase(db).status, UpgradeStatus::Ok);
    EXPECT_TRUE(legacy);

    // A file converted from a server database is left alone.
    db->Execute("UPDATE Param SET Codigo=100 WHERE Tipo='VERSIONBD'");
    db->Execute("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'FROMSQL', 1, ' ')");
    legacy = false;
    EXPECT_EQ(CorrigeBase(db).status, UpgradeStatus::Ok);
    EXPECT_FALSE(legacy);
}

// Missing codes come from the reference rows matched by Previred code;
// codes already set stay; the refresh runs once per program build.
TEST_F(UpgradeTest, DirectorateCodeRefresh) {
    const InstitutionSeed* withCode = nullptr;
    for (const InstitutionSeed& i : SeedIsapres())
        if (i.codDT > 0 && i.codPrevired) withCode = &i;
    ASSERT_NE(withCode, nullptr);
    const std::string where = " WHERE CodPrevired='" + std::string(withCode->codPrevired) + "'";

    DbRef db = NewCommon(DbLayout::Separate);
    db->Execute("UPDATE Isapres SET CodDT=NULL");
    db->Execute("UPDATE Isapres SET CodDT=0" + where);
    db->Execute("INSERT INTO Isapres (Isapre, CodPrevired, CodDT) VALUES ('Otra', NULL, NULL)");
    WriteIni(CfgFile, "Config", "UpdDT", "");

    UpdCodigosDT(db);
    EXPECT_EQ(Int(db, "SELECT CodDT FROM Isapres" + where), withCode->codDT);
    EXPECT_EQ(Int(db, "SELECT count(*) FROM Isapres WHERE Isapre='Otra' AND CodDT IS NULL"), 1);
    EXPECT_EQ(ReadIni(CfgFile, "Config", "UpdDT", ""), std::to_string(QelEnv.AppExeDate));
    EXPECT_NE(LogText().find("UpdCodigosDT: se actualizan código de la DT."), std::string::npos);

    // A set code is never overwritten; the marker stops a second refresh.
    db->Execute("UPDATE Isapres SET CodDT=7" + where);
    UpdCodDTTabla(db, "Isapres");
    EXPECT_EQ(Int(db, "SELECT CodDT FROM Isapres" + where), 7);
    db->Execute("UPDATE Isapres SET CodDT=NULL" + where);
    UpdCodigosDT(db);
    EXPECT_EQ(Int(db, "SELECT count(*) FROM Isapres" + where + " AND CodDT IS NULL"), 1);
}

// The first reference row with a directorate code of each table the
// refresh fills.
struct CodigoReferencia {
    const char* tabla;
    const char* columna;  // the name column
    InstitutionSeed fila;
};
std::vector<CodigoReferencia> CodigosReferencia() {
    std::vector<CodigoReferencia> v;
    auto primera = [&](const char* tabla, const char* columna, auto filas, auto inst) {
        for (const auto& f : filas) {
            const InstitutionSeed& i = inst(f);
            if (i.codDT > 0 && i.codPrevired && *i.codPrevired) {
                v.push_back({tabla, columna, i});
                return;
            }
        }
        ADD_FAILURE() << "no reference row with a code in " << tabla;
    };
    const auto mismo = [](const InstitutionSeed& i) -> const InstitutionSeed& { return i; };
    primera("AFP", "AFP", SeedAfp(), [](const AfpSeed& a) -> const InstitutionSeed& { return a.inst; });
    primera("Cajas", "Caja", SeedCajas(), mismo);
    primera("Isapres", "Isapre", SeedIsapres(), mismo);
    primera("Mutual", "Mutual", SeedMutuales(), mismo);
    return v;
}

// A file whose upgrade stopped before the step that adds the code columns
// (a step that fails: a full disk), or whose refresh had one write refused,
// does not count the refresh as done: the run is no success (a refused
// write is told), and the next opening that can write them gives every row
// its code.
TEST_F(UpgradeTest, DirectorateCodesAfterAStoppedUpgrade) {
    const std::vector<CodigoReferencia> referencias = CodigosReferencia();
    const auto codigo = [&](const DbRef& db, const CodigoReferencia& c) {
        return Int(db, std::string("SELECT coalesce(CodDT, 0) FROM ") + c.tabla + " WHERE CodPrevired='" +
                           c.fila.codPrevired + "'");
    };

    // The ladder stops at step 130 of a file brought up from the oldest
    // structure, whose institution rows have no code column yet.
    {
        SCOPED_TRACE("ladder stopped before the code columns");
        db_ = test::MakeOldestFile(Path("Viejo.db"), -1);
        ASSERT_EQ(CorrigeBaseLegacy(db_).status, UpgradeStatus::Ok);
        for (const CodigoReferencia& c : referencias)
            db_->Execute(std::string("INSERT INTO ") + c.tabla + " (" + c.columna + ", CodPrevired) VALUES (?, ?)",
                         {DbValue(std::string("Prueba ") + c.tabla), DbValue(c.fila.codPrevired)});
        WriteIni(CfgFile, "Config", "UpdDT", "");
        UpgradeSteps detenida = CommonUpgradeSteps();
        for (UpgradeStep& s : detenida)
            if (s.first == 130) s.run = [](UpgradeRun&) { throw QsrError(kErrInternal, "disco lleno"); };
        const UpgradeResult r = CorrigeBaseGen(db_, detenida);
        EXPECT_EQ(r.status, UpgradeStatus::StepFailed);
        ASSERT_EQ(r.version, 130);
        EXPECT_EQ(ReadIni(CfgFile, "Config", "UpdDT", ""), "");
        test::Sink().Clear();

        EXPECT_EQ(CorrigeBaseGen(db_).status, UpgradeStatus::Ok);
        for (const CodigoReferencia& c : referencias) EXPECT_EQ(codigo(db_, c), c.fila.codDT) << c.tabla;
        EXPECT_EQ(ReadIni(CfgFile, "Config", "UpdDT", ""), std::to_string(QelEnv.AppExeDate));
        for (const auto& m : test::Sink().shown) ADD_FAILURE() << m.text;
        db_->Close();
    }

    // One table refuses the refresh's write: the other tables get their
    // codes, the run is no success, and the next opening fills the one left.
    for (const CodigoReferencia& refusada : referencias) {
        SCOPED_TRACE(std::string("refused write in ") + refusada.tabla);
        const std::string path = Path(std::string("Comun") + refusada.tabla + ".db");
        NewCommonDatabase(path, DbLayout::Separate, "x");
        DbRef db = Open(path);
        for (const CodigoReferencia& c : referencias) db->Execute(std::string("UPDATE ") + c.tabla + " SET CodDT=NULL");
        WriteIni(CfgFile, "Config", "UpdDT", "");
        test::RefuseWrites(db, "codigos", refusada.tabla, "UPDATE");
        EXPECT_EQ(CorrigeBaseGen(db).status, UpgradeStatus::StepFailed);
        EXPECT_EQ(ReadIni(CfgFile, "Config", "UpdDT", ""), "");
        // The session goes on without that code: the clerk is told, once
        // the upgrade is over, and when it is written.
        ASSERT_EQ(test::Sink().shown.size(), 1u);
        EXPECT_EQ(test::Sink().shown[0].text,
                  "No se pudieron grabar los códigos de la Dirección del Trabajo de las instituciones (A.F.P., "
                  "Isapres, Cajas de Compensación, Mutuales de Seguridad, Cajas ex Régimen); se grabarán la "
                  "próxima vez que se abra el programa.");
        test::Sink().Clear();
        for (const CodigoReferencia& c : referencias)
            EXPECT_EQ(codigo(db, c), &c == &refusada ? 0 : c.fila.codDT) << c.tabla;

        test::DropRefusal(db, "codigos", refusada.tabla);
        EXPECT_EQ(CorrigeBaseGen(db).status, UpgradeStatus::Ok);
        for (const CodigoReferencia& c : referencias) EXPECT_EQ(codigo(db, c), c.fila.codDT) << c.tabla;
        EXPECT_EQ(ReadIni(CfgFile, "Config", "UpdDT", ""), std::to_string(QelEnv.AppExeDate));
        db->Close();
    }
    for (const auto& m : test::Sink().shown) ADD_FAILURE() << m.text;
}

}  // namespace
}  // namespace qsr
