// Schema API, column changes, new rows with their identity and saved queries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/Env.h"
#include "db/DbLinks.h"
#include "db/DbText.h"
#include "db/SchemaApi.h"
#include "db/SchemaChanges.h"
#include "DbFixture.h"

namespace qsr {
namespace {

using test::DbFixture;

class Schema : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        TableDef t;
        t.name = "Bonos";
        t.fields = {{"idBono", JetType::Long, 0, true},
                    {"Codigo", JetType::Text, 20, false, true, "' '"},
                    {"Monto", JetType::Long},
                    {"MontoTotal", JetType::Double},
                    {"Activo", JetType::Boolean, 0, false, false, "0"}};
        t.indexes = {{"Prim", {"idBono"}, true, true},
                     {"idx_Cod", {"Codigo"}, false, true},
                     {"idx_Tot", {"MontoTotal", "-Monto"}}};
        CreateTable(db, t);
        for (int i = 1; i <= 3; ++i)
            ASSERT_EQ(ExecSql(db, "INSERT INTO Bonos (Codigo, Monto, MontoTotal) VALUES ('C" + std::to_string(i) +
                                      "', " + std::to_string(i * 100) + ", " + std::to_string(i) + ".5)"),
                      1);
    }
    const IndexDef* Index(const TableDef& def, const std::string& name) {
        for (const IndexDef& i : def.indexes)
            if (i.name == name) return &i;
        return nullptr;
    }
};

TEST_F(Schema, TableReadsBackAsDefined) {
    TableDef def;
    ASSERT_TRUE(ReadTableDef(db, "bonos", def));
    EXPECT_EQ(def.name, "Bonos");
    ASSERT_EQ(def.fields.size(), 5u);
    EXPECT_TRUE(def.fields[0].autoIncrement);
    EXPECT_EQ(def.fields[1].type, JetType::Text);
    EXPECT_EQ(def.fields[1].size, 20);
    EXPECT_TRUE(def.fields[1].notNull);
    EXPECT_EQ(def.fields[1].defaultValue, "' '");
    EXPECT_EQ(def.fields[4].type, JetType::Boolean);
    ASSERT_NE(Index(def, "Prim"), nullptr);
    EXPECT_TRUE(Index(def, "Prim")->primary);
    ASSERT_NE(Index(def, "idx_Tot"), nullptr);
    EXPECT_EQ(Index(def, "idx_Tot")->fields, (std::vector<std::string>{"MontoTotal", "-Monto"}));
    EXPECT_TRUE(IndexExists(db, "Bonos", "IDX_COD"));
    EXPECT_TRUE(FieldExists(db, "Bonos", "montototal"));
    // Index names are per table: another table may use the same ones.
    TableDef other;
    other.name = "Otros";
    other.fields = {{"Codigo", JetType::Text, 5}};
    other.indexes = {{"idx_Cod", {"Codigo"}, false, true}};
    EXPECT_NO_THROW(CreateTable(db, other));
    try {
        CreateIndex(db, "Bonos", IndexDef{"idx_Cod", {"Monto"}});
        FAIL();
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kDaoIndexExists);
    }
    try {
        CreateIndex(db, "Bonos", IndexDef{"Otra", {"Monto"}, true, true});
        FAIL();
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kDaoPrimaryExists);
    }
}

TEST_F(Schema, AlterFieldWidensTextKeepingDataOrderAndIndexes) {
    ASSERT_EQ(ExecSql(db, "DELETE FROM Bonos WHERE Codigo = 'C3'"), 1);  // id 3 must not come back
    EXPECT_EQ(AlterField(db, "Bonos", "Codigo", static_cast<int16_t>(JetType::Text), 40), 0);
    TableDef def;
    ASSERT_TRUE(ReadTableDef(db, "Bonos", def));
    ASSERT_EQ(def.fields.size(), 5u);
    EXPECT_EQ(def.fields[1].name, "Codigo");
    EXPECT_EQ(def.fields[1].size, 40);
    EXPECT_TRUE(def.fields[1].notNull);
    EXPECT_EQ(def.fields[1].defaultValue, "' '");
    EXPECT_EQ(def.fields[2].name, "Monto");
    ASSERT_NE(Index(def, "idx_Cod"), nullptr);
    EXPECT_TRUE(Index(def, "idx_Cod")->unique);
    ASSERT_NE(Index(def, "idx_Tot"), nullptr);
    EXPECT_EQ(Index(def, "idx_Tot")->fields, (std::vector<std::string>{"MontoTotal", "-Monto"}));
    EXPECT_EQ(Scalar("SELECT Monto FROM Bonos WHERE Codigo = 'c2'").Lng(), 200);
    EXPECT_EQ(Scalar("SELECT MontoTotal FROM Bonos WHERE idBono = 1").Dbl(), 1.5);
    // The unique index still holds, and the numbering goes on.
    EXPECT_EQ(ExecSql(db, "INSERT INTO Bonos (Codigo) VALUES ('C1')", false), -1);
    EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Bonos (Codigo) VALUES ('un código de más de veinte letras')"), 1);
    // The server's sequence gives a number to the refused row as well.
    EXPECT_EQ(Scalar("SELECT max(idBono) FROM Bonos").Lng(), test::OnServer() ? 5 : 4);
}

TEST_F(Schema, AlterFieldRetypesAndRefusesWhatNeedsNoChange) {
    EXPECT_EQ(AlterField(db, "Bonos", "Monto", static_cast<int16_t>(JetType::Double), 0), 0);
    EXPECT_EQ(Scalar("SELECT sum(Monto) FROM Bonos").Dbl(), 600);
    TableDef def;
    ASSERT_TRUE(ReadTableDef(db, "Bonos", def));
    EXPECT_EQ(def.fields[2].type, JetType::Double);
    // MontoTotal's index is untouched by the change of Monto.
    EXPECT_EQ(Index(def, "idx_Tot")->fields, (std::vector<std::string>{"MontoTotal", "-Monto"}));

    NivelDebug = 1;
    EXPECT_EQ(AlterField(db, "Bonos", "Codigo", static_cast<int16_t>(JetType::Text), 20), -3);
    EXPECT_EQ(AlterField(db, "Bonos", "Monto", static_cast<int16_t>(JetType::Double), 0), -3);
    EXPECT_EQ(AlterField(db, "Bonos", "NoHay", static_cast<int16_t>(JetType::Long), 0), -3);
    NivelDebug = 0;
    const std::string log = NewLog();
    EXPECT_NE(log.find("2057: << AlterField: No cambia el tipo ni tama\xC3\xB1o."), std::string::npos);
    EXPECT_NE(log.find("2061: << AlterField: No cambia el tipo."), std::string::npos);
    EXPECT_NE(log.find("2049: AlterField: No existe el campo Bonos.NoHay"), std::string::npos);
}

TEST_F(Schema, AlterFieldFailureChangesNothing) {
    // The copy fails: a required column filled with NULL.
    EXPECT_EQ(AlterField(db, "Bonos", "Monto", static_cast<int16_t>(JetType::Double), 0, "NULL", 2, "", true), -1);
    EXPECT_NE(NewLog().find("2118: AlterField: Update, Rc=-1, para 'Bonos.Monto."), std::string::npos);
    // One box, once the rebuild is rolled back, naming the cause.
    ASSERT_EQ(test::Sink().shown.size(), 1u);
    EXPECT_EQ(test::Sink().Last().rfind("No se pudo cambiar el campo Bonos.Monto; no se cambió nada.\r\n\r\n", 0), 0u)
        << test::Sink().Last();
    // The indexes cannot be made again: three codes that become one number.
    EXPECT_EQ(AlterField(db, "Bonos", "Codigo", static_cast<int16_t>(JetType::Long), 0, "1"), kDaoDuplicateKey);
    EXPECT_NE(NewLog().find("2161: AlterField: Error 3022, "), std::string::npos);
    TableDef def;
    ASSERT_TRUE(ReadTableDef(db, "Bonos", def));
    EXPECT_EQ(def.fields[1].type, JetType::Text);
    EXPECT_EQ(def.fields[2].type, JetType::Long);
    EXPECT_EQ(Scalar("SELECT sum(Monto) FROM Bonos").Lng(), 600);
    EXPECT_EQ(Scalar("SELECT Codigo FROM Bonos WHERE idBono = 2").Str(), "C2");
}

// A text column that becomes a number keeps its default only when the
// default is a number: a blank no number column holds.
TEST_F(Schema, AlterFieldToANumberKeepsOnlyANumberDefault) {
    TableDef t;
    t.name = "Cods";
    t.fields = {{"A", JetType::Text, 5, false, false, "' '"},
                {"B", JetType::Text, 5, false, false, "'5'"},
                {"C", JetType::Text, 5, false, false, "'-1.5'"},
                {"D", JetType::Text, 5, false, false, "'x'"}};
    CreateTable(db, t);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Cods (A, B, C, D) VALUES ('1', '2', '3.5', '4')"), 1);
    const struct {
        const char* field;
        JetType type;
        const char* kept;
    } cases[] = {{"A", JetType::Long, ""}, {"B", JetType::Integer, "5"}, {"C", JetType::Double, "-1.5"},
                 {"D", JetType::Text, "'x'"}};
    for (const auto& c : cases)
        EXPECT_EQ(AlterField(db, "Cods", c.field, static_cast<int16_t>(c.type), c.type == JetType::Text ? 10 : 0), 0)
            << c.field;
    TableDef def;
    ASSERT_TRUE(ReadTableDef(db, "Cods", def));
    ASSERT_EQ(def.fields.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(def.fields[i].defaultValue, cases[i].kept) << cases[i].field;
    EXPECT_EQ(Scalar("SELECT A + B + C FROM Cods").Dbl(), 6.5);
    // A row written later gets the defaults kept.
    ASSERT_EQ(ExecSql(db, "INSERT INTO Cods (D) VALUES ('y')"), 1);
    EXPECT_TRUE(Scalar("SELECT A IS NULL FROM Cods WHERE D = 'y'").Bool());
    EXPECT_EQ(Scalar("SELECT B + C FROM Cods WHERE D = 'y'").Dbl(), 3.5);
}

TEST_F(Schema, AddFieldAndDropIndex) {
    AddField(db, "Bonos", FieldDef{"Nota", JetType::Memo});
    EXPECT_TRUE(Scalar("SELECT Nota IS NULL FROM Bonos WHERE idBono = 1").Bool());
    // A default is for rows written later: the rows already there hold NULL,
    // also when the field is placed and the table rebuilt.
    AddField(db, "Bonos", FieldDef{"Cuota", JetType::Integer, 0, false, false, "0"});
    AddField(db, "Bonos", FieldDef{"Tasa", JetType::Single, 0, false, false, "-1"}, 1);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Bonos WHERE Cuota IS NULL AND Tasa IS NULL").Lng(), 3);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Bonos (Codigo) VALUES ('C9')"), 1);
    EXPECT_EQ(Scalar("SELECT Cuota FROM Bonos WHERE Codigo = 'C9'").Lng(), 0);
    EXPECT_EQ(Scalar("SELECT Tasa FROM Bonos WHERE Codigo = 'C9'").Lng(), -1);
    // An identity added to a table numbers its rows and goes first.
    TableDef t;
    t.name = "Sin";
    t.fields = {{"Nombre", JetType::Text, 10}};
    CreateTable(db, t);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Sin (Nombre) VALUES ('a')"), 1);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Sin (Nombre) VALUES ('b')"), 1);
    AddField(db, "Sin", FieldDef{"idSin", JetType::Long, 0, true}, 0);
    TableDef def;
    ASSERT_TRUE(ReadTableDef(db, "Sin", def));
    EXPECT_EQ(def.fields[0].name, "idSin");
    EXPECT_EQ(Scalar("SELECT idSin FROM Sin WHERE Nombre = 'b'").Lng(), 2);
    EXPECT_EQ(TbAddNew(db, "Sin", "idSin"), 3);

    DropIndex(db, "Bonos", "idx_Cod");
    EXPECT_FALSE(IndexExists(db, "Bonos", "idx_Cod"));
    EXPECT_EQ(ExecSql(db, "INSERT INTO Bonos (Codigo) VALUES ('C1')"), 1);
    try {
        DropIndex(db, "Bonos", "idx_Cod");
        FAIL();
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kDaoItemNotFound);
    }
}

TEST_F(Schema, NewRowsReturnTheirIdentity) {
    EXPECT_EQ(TbAddNew(db, "Bonos", "idBono"), 4);
    EXPECT_EQ(TbAddNew(db, "Bonos", "idBono", "Codigo", "K5"), 5);
    EXPECT_EQ(Scalar("SELECT Codigo FROM Bonos WHERE idBono = 5").Str(), "K5");
    EXPECT_EQ(Scalar("SELECT Activo FROM Bonos WHERE idBono = 4").Lng(), 0);  // defaults applied
    EXPECT_EQ(DbSession.LastErr, 0);
    // A failed save returns -1 and is logged (the key is taken), not shown.
    EXPECT_EQ(TbAddNew(db, "Bonos", "idBono", "Codigo", "K5"), -1);
    EXPECT_EQ(DbSession.LastErr, kDaoDuplicateKey);
    EXPECT_NE(NewLog().find("TbAddNew: Bonos, error: 3022"), std::string::npos);
    EXPECT_TRUE(test::Sink().shown.empty());
    // A table that cannot be opened is logged and shown.
    EXPECT_EQ(TbAddNew(db, "NoHay", "id"), -1);
    EXPECT_EQ(DbSession.LastErr, kDaoObjectNotFound);
    EXPECT_NE(NewLog().find("TbAddNew: error: 3011, "), std::string::npos);
    EXPECT_NE(NewLog().find("en OpenRecorset/Execute con NoHay"), std::string::npos);
    EXPECT_EQ(test::Sink().shown.size(), 1u);
    // The next save goes on after every number given (the server's sequence
    // also spent one on the refused row).
    const int32_t next = TbAddNew(db, "Bonos", "idBono", "Codigo", "K6");
    EXPECT_EQ(next, test::OnServer() ? 7 : 6);
    EXPECT_EQ(DbSession.LastErr, 0);
    EXPECT_EQ(Scalar("SELECT idBono FROM Bonos WHERE Codigo = 'k6'").Lng(), next);

    const int32_t placeholder = NewIdRow(db, "Bonos", "idBono", "Codigo", "");
    EXPECT_EQ(placeholder, next + 1);
    EXPECT_EQ(Scalar("SELECT substr(Codigo, 1, 1) FROM Bonos WHERE idBono = " + std::to_string(placeholder)).Str(),
              "[");
    EXPECT_EQ(NewIdRowNumber(45000.0, 0.0), 1000000);
    EXPECT_EQ(NewIdRowNumber(45000.5, 0.5), 1000000 + 5000000 + 67108864);

    // The server form only: nothing runs on the embedded engine.
    DbSession.Dialect = db->Dialect();
    const int32_t inserted = InsertId(db, "INSERT INTO Bonos (Codigo) VALUES ('z')", "idBono", true);
    if (test::OnServer()) {
        EXPECT_EQ(inserted, placeholder + 1);
        EXPECT_EQ(Scalar("SELECT idBono FROM Bonos WHERE Codigo = 'z'").Lng(), inserted);
    } else {
        EXPECT_EQ(inserted, 0);
        EXPECT_EQ(Scalar("SELECT count(*) FROM Bonos WHERE Codigo = 'z'").Lng(), 0);
    }
    EXPECT_EQ(InsertIdSql("INSERT INTO T (a) VALUES (1);", "idT"), "INSERT INTO T (a) VALUES (1) RETURNING idT");
}

// A table recordset knows the identity of a row as soon as it is started,
// and the numbering goes on after it.
TEST_F(Schema, TableRecordsetKnowsTheNewRowsIdentity) {
    TableRecordsetPtr rs = OpenLinkDb(db, "Bonos");
    ASSERT_TRUE(rs);
    rs->AddNew();
    const int32_t id = GetField(rs->Fields("idBono")).Lng();
    EXPECT_EQ(id, 4);  // known before the row is stored
    rs->SetValue("Codigo", DbValue("nuevo"));
    rs->Update();
    CloseRs(rs);
    EXPECT_EQ(Scalar("SELECT idBono FROM Bonos WHERE Codigo = 'NUEVO'").Lng(), 4);
    EXPECT_EQ(TbAddNew(db, "Bonos", "idBono"), 5);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Bonos (Codigo) VALUES ('otro')"), 1);
    EXPECT_EQ(Scalar("SELECT idBono FROM Bonos WHERE Codigo = 'otro'").Lng(), 6);
}

TEST_F(Schema, SavedQueriesAreViews) {
    EXPECT_TRUE(CreateQry(db, "QTot", "SELECT sum(Monto) AS Total FROM Bonos"));
    EXPECT_EQ(Scalar("SELECT Total FROM QTot").Lng(), 600);
    EXPECT_TRUE(CreateQry(db, "QTot", "SELECT count(*) AS Total FROM Bonos"));
    EXPECT_EQ(Scalar("SELECT Total FROM QTot").Lng(), 3);
    EXPECT_FALSE(CreateQry(db, "Bonos", "SELECT 1"));  // a table is no query
    EXPECT_EQ(db->FindObject("QTot").schema, "main");
}

// A rebuilt table keeps the saved queries over it, those over them too, and
// they answer with the column's new type.
TEST_F(Schema, SavedQueriesOverARebuiltTableKeepAnswering) {
    ASSERT_TRUE(CreateQry(db, "QMontos", "SELECT idBono, Codigo, Monto FROM Bonos WHERE Monto >= 200"));
    ASSERT_TRUE(CreateQry(db, "QSuma", "SELECT sum(Monto) AS Total, count(*) AS Filas FROM QMontos"));
    db->Execute("CREATE INDEX idxMonto ON Bonos (Monto)");
    EXPECT_EQ(AlterField(db, "Bonos", "Monto", static_cast<int16_t>(JetType::Double), 0), 0);
    ASSERT_EQ(ExecSql(db, "UPDATE Bonos SET Monto = 250.5 WHERE idBono = 2"), 1);
    RecordsetPtr rs = OpenRs(db, "SELECT Monto FROM QMontos WHERE idBono = 2");
    ASSERT_TRUE(rs);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("Monto").Type(), static_cast<int16_t>(JetType::Double));
    EXPECT_EQ(rs->Value("Monto").Dbl(), 250.5);
    CloseRs(rs);
    EXPECT_EQ(Scalar("SELECT Total FROM QSuma").Dbl(), 550.5);
    // Each query kept its own text: the filter of the first still holds.
    EXPECT_EQ(Scalar("SELECT Filas FROM QSuma").Lng(), 2);
    ASSERT_EQ(ExecSql(db, "INSERT INTO Bonos (Codigo, Monto) VALUES ('C4', 199.5)"), 1);
    EXPECT_EQ(Scalar("SELECT Filas FROM QSuma").Lng(), 2);
    EXPECT_EQ(db->FindObject("QMontos").type, "view");
    EXPECT_EQ(db->FindObject("QSuma").type, "view");
    // Widened text through the same rebuild.
    EXPECT_EQ(AlterField(db, "Bonos", "Codigo", static_cast<int16_t>(JetType::Text), 40), 0);
    EXPECT_EQ(Scalar("SELECT Codigo FROM QMontos WHERE Monto = 300").Str(), "C3");
    EXPECT_EQ(Scalar("SELECT Total FROM QSuma").Dbl(), 550.5);

    // The server cannot make a query again without a column it reads: the
    // rebuild fails whole there.  (A file keeps the query's text, which
    // then no longer answers.)
    if (test::OnServer()) {
        AddField(db, "Bonos", FieldDef{"Nota", JetType::Text, 10});
        ASSERT_TRUE(CreateQry(db, "QNotas", "SELECT idBono, Nota FROM Bonos"));
        try {
            DropField(db, "Bonos", "Nota");
            ADD_FAILURE() << "a query still reads the field";
        } catch (const QsrError&) {
        }
        EXPECT_TRUE(FieldExists(db, "Bonos", "Nota"));
        EXPECT_EQ(Scalar("SELECT count(*) FROM QNotas").Lng(), 4);
        EXPECT_EQ(Scalar("SELECT Filas FROM QSuma").Lng(), 2);
        EXPECT_EQ(DbSession.Db->TransLevel(), 0);
    }
}

TEST(SchemaNames, TmpTbName) {
    const std::string saved = QelEnv.PcName;
    QelEnv.PcName = "PC-01 'x'";
    const std::string name = TmpTbName(" qSue ", false);
    EXPECT_EQ(name.rfind("tmp_PC_01x_qSue_", 0), 0u) << name;
    EXPECT_EQ(name.find('_', 16), std::string::npos);
    const std::string timed = TmpTbName("", true);
    EXPECT_EQ(std::count(timed.begin(), timed.end(), '_'), 4) << timed;
    QelEnv.PcName = saved;
}

// ---- Linked tables -------------------------------------------------------------

class Links : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        commonPath = (dir / "comun.db").string();
        DbOpenOptions opt;
        opt.create = true;
        DbRef common = OpenDatabase(commonPath, opt);
        TableDef param;
        param.name = "Param";
        param.fields = {{"idEmpresa", JetType::Long}, {"Tipo", JetType::Text, 10},
                        {"Codigo", JetType::Long},    {"Valor", JetType::Text, 100}};
        CreateTable(common, param);
        common->Execute("INSERT INTO Param VALUES (-1, 'ARTICFIN', 1, 'Art. 159 N°1##Mutuo acuerdo')");
        common->Execute("INSERT INTO Param VALUES (-1, 'OTRO', 2, 'x')");
        TableDef anoMes;
        anoMes.name = "AnoMesEmpr";
        anoMes.fields = {{"idEmpresa", JetType::Long}, {"AnoMes", JetType::Long}};
        CreateTable(common, anoMes);
        common->Close();
        TableDef local;
        local.name = "AnoMesEmpr";
        local.fields = {{"idEmpresa", JetType::Long}, {"AnoMes", JetType::Long}};
        CreateTable(db, local);
    }
    std::string commonPath;
};

TEST_F(Links, LinkedTablesAreReachedByBareName) {
    bool relink = false;
    std::string pwd = ";PWD=secreto;";
    ASSERT_TRUE(LinkMdb(db, commonPath, "Param", "", relink, true, pwd));
    EXPECT_EQ(pwd, "PWD=secreto;");
    EXPECT_FALSE(relink);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Param").Lng(), 2);
    EXPECT_EQ(TableConnect(db, "param"), ";DATABASE=" + ResolveDbPath(commonPath) + ";");
    // Written through the link, stored in the common file.
    EXPECT_EQ(ExecSql(db, "UPDATE Param SET Codigo = 5 WHERE Tipo = 'OTRO'"), 1);
    // A correct link is kept; a different password rebuilds it and says so.
    EXPECT_TRUE(LinkMdb(db, commonPath, "Param", "Param", relink, true, pwd));
    EXPECT_FALSE(relink);
    std::string other = "PWD=otra;";
    EXPECT_TRUE(LinkMdb(db, commonPath, "Param", "", relink, true, other));
    EXPECT_TRUE(relink);
    // A local table of that name is left alone.
    relink = false;
    EXPECT_FALSE(LinkMdb(db, commonPath, "AnoMesEmpr", "", relink, true, pwd));
    EXPECT_EQ(TableConnect(db, "AnoMesEmpr"), "");
    // Under another name the link is a view of the source table.
    EXPECT_TRUE(LinkMdb(db, commonPath, "AnoMesEmpr", "AnoMesEmpr_gen", relink, true, pwd));
    EXPECT_EQ(Scalar("SELECT count(*) FROM AnoMesEmpr_gen").Lng(), 0);
    EXPECT_TRUE(DropLink(db, "AnoMesEmpr_gen"));
    EXPECT_TRUE(DropLink(db, "NoHay"));
    EXPECT_FALSE(DropLink(db, "AnoMesEmpr"));
    EXPECT_TRUE(TableExists(db, "AnoMesEmpr"));
    // Dropping the link never drops the common table.
    EXPECT_TRUE(DropLink(db, "Param"));
    EXPECT_EQ(OpenRs(db, "SELECT * FROM Param", false), nullptr);
    DbRef common = OpenDatabase(commonPath);
    EXPECT_EQ(common->Query("SELECT Codigo FROM Param WHERE Tipo = 'OTRO'").values.at(0).Lng(), 5);
    EXPECT_TRUE(test::Sink().shown.empty());
}

TEST_F(Links, FailedLinkIsReported) {
    bool relink = false;
    std::string pwd;
    EXPECT_FALSE(LinkMdb(db, (dir / "falta.db").string(), "Param", "", relink, true, pwd));
    EXPECT_NE(test::Sink().Last().find("Error al vincular la tabla 'Param' ubicada en "), std::string::npos);
    EXPECT_NE(NewLog().find("LinkMdb: Error al vincular la tabla 'Param'"), std::string::npos);
    EXPECT_FALSE(LinkMdb(db, commonPath, "NoHay", "", relink, false, pwd));
    EXPECT_EQ(OpenRs(db, "SELECT * FROM NoHay", false), nullptr);
}

TEST_F(Links, QueryOverAttachedFileIsATemporaryView) {
    bool relink = false;
    std::string pwd;
    ASSERT_TRUE(LinkMdb(db, commonPath, "Param", "", relink, true, pwd));
    const int64_t schemaVersion = db->Query("PRAGMA main.schema_version").values.at(0).I64();
    ASSERT_TRUE(CreateQry(db, "QArticFin",
                          "SELECT Codigo, left(Valor, InStr(Param.Valor,'##')-1) as Artic, Mid(Valor, "
                          "InStr(Valor,'##')+2) as Causa FROM Param WHERE idEmpresa=-1 And Tipo='ARTICFIN'"));
    EXPECT_EQ(db->FindObject("QArticFin").schema, "temp");
    // Made at every company opening: the company file itself is not written.
    EXPECT_EQ(db->Query("PRAGMA main.schema_version").values.at(0).I64(), schemaVersion);
    RecordsetPtr rs = OpenRs(db, "SELECT * FROM QArticFin");
    ASSERT_TRUE(rs);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value("Artic").Str(), "Art. 159 N\xC2\xB0" "1");
    EXPECT_EQ(rs->Value("Causa").Str(), "Mutuo acuerdo");
    CloseRs(rs);
    // A table recordset on a linked table adds the row in the common file.
    TableRecordsetPtr trs = OpenLinkDb(db, "Param");
    ASSERT_TRUE(trs);
    trs->AddNew();
    trs->SetValue("idEmpresa", DbValue(-1));
    trs->SetValue("Tipo", DbValue("NUEVO"));
    trs->Update();
    CloseRs(trs);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Param").Lng(), 3);
}

// Several tables linked together end as each linked on its own would: the
// common table reached by its bare name in the common file, the company's own
// table of that name kept, an existing link kept, a missing table reported,
// a temporary object of that name in the way reported.
TEST_F(Links, SeveralTablesLinkedTogetherEndAsLinkedOneByOne) {
    {
        DbRef common = OpenDatabase(commonPath);
        common->Execute("CREATE TABLE Bancos (idBanco INTEGER, Banco TEXT)");
        common->Execute("INSERT INTO Bancos VALUES (1, 'Banco Uno'), (2, 'Banco Dos')");
        common->Execute("CREATE TABLE Sombra (x INTEGER)");
        common->Close();
    }
    db->Execute("CREATE TEMP TABLE Sombra (y INTEGER)");
    bool relink = true;
    std::string pwd = ";PWD=clave;";
    ASSERT_TRUE(LinkMdb(db, commonPath, "Param", "", relink, true, pwd));
    test::Sink().shown.clear();

    struct Caso {
        const char* tabla;
        bool vinculada;
        const char* archivo;  // the file the bare name reaches ("" none or the company's)
    };
    const std::string comun = ";DATABASE=" + ResolveDbPath(commonPath) + ";";
    const Caso casos[] = {
        {"Bancos", true, comun.c_str()},
        {"AnoMesEmpr", false, ""},
        {"Param", true, comun.c_str()},
        {"NoHay", false, ""},
        {"Sombra", false, ""},
    };
    std::vector<std::string> tablas;
    for (const Caso& c : casos) tablas.push_back(c.tabla);
    pwd = ";PWD=clave;";
    const std::vector<bool> hecho = LinkTables(db, commonPath, tablas, true, pwd);
    ASSERT_EQ(hecho.size(), tablas.size());
    EXPECT_EQ(pwd, "PWD=clave;");
    for (size_t i = 0; i < tablas.size(); ++i) {
        SCOPED_TRACE(tablas[i]);
        EXPECT_EQ(hecho[i], casos[i].vinculada);
        EXPECT_EQ(TableConnect(db, tablas[i]), casos[i].archivo);
    }
    EXPECT_EQ(Scalar("SELECT group_concat(Banco, '/') FROM Bancos").Str(), "Banco Uno/Banco Dos");
    // One link per linked table, each with the password of the connect text.
    int bancos = 0;
    for (const DbLink& l : db->Links()) {
        EXPECT_EQ(l.password, "clave") << l.localName;
        bancos += EqualNoCase(l.localName, "Bancos") ? 1 : 0;
    }
    EXPECT_EQ(bancos, 1);
    // The company's own months stay the ones read.
    db->Execute("INSERT INTO AnoMesEmpr VALUES (1, 202404)");
    EXPECT_EQ(Scalar("SELECT count(*) FROM AnoMesEmpr").Lng(), 1);
    // The two that could not be linked were reported, each by its name.
    const std::string log = NewLog();
    EXPECT_NE(log.find("Error al vincular la tabla 'NoHay'"), std::string::npos);
    EXPECT_NE(log.find("Error al vincular la tabla 'Sombra'"), std::string::npos);
    EXPECT_EQ(test::Sink().shown.size(), 2u);
    // A link made together is dropped like any other, the table left.
    EXPECT_TRUE(DropLink(db, "Bancos"));
    EXPECT_EQ(TableConnect(db, "Bancos"), "");
    EXPECT_EQ(OpenDatabase(commonPath)->Query("SELECT count(*) FROM Bancos").values.at(0).Lng(), 2);
}

TEST(LinkTexts, SecuritySettingGivesTheConnectText) {
    test::TempDir dir;
    const std::string cfg = (dir / "QsRemu.cfg").string();
    const std::string file = (dir / "a.db").string();
    test::WriteFileBytes(file, "");
    ::chmod(file.c_str(), 0644);
    std::string connect = "x";
    SetDbSecurity(file, "clave", cfg, "RT904M15C8", connect);  // no setting: protected
    EXPECT_EQ(connect, ";PWD=clave;");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const struct {
        const char* setting;
        const char* connect;
    } cases[] = {{"[Config]\nSecur=rt904m15c8\n", ";PWD=clave;"}, {"[Config]\nSecur=RT904M15C8\n", ""}};
    for (const auto& c : cases) {  // only the exact code unprotects
        test::WriteFileBytes(cfg, c.setting);
        SetDbSecurity(file, "clave", cfg, "RT904M15C8", connect);
        EXPECT_EQ(connect, c.connect) << c.setting;
    }
}

// Protected, a data file loses every bit of group and others and its
// owner's execute bit; the owner's read and write stay as they were (a
// read-only file is not made writable).  Unprotected, the file is left as
// it is; a folder is never touched.
TEST(LinkTexts, ProtectionKeepsTheFileToItsOwner) {
    test::TempDir dir;
    const std::string cfg = (dir / "QsRemu.cfg").string();
    const std::string file = (dir / "a.db").string();
    test::WriteFileBytes(file, "");
    const struct {
        ::mode_t antes;
        bool protegido;
        ::mode_t despues;
    } cases[] = {{0644, true, 0600}, {0666, true, 0600}, {0755, true, 0600}, {0444, true, 0400},
                 {0600, true, 0600}, {0640, true, 0600}, {0644, false, 0644}};
    for (const auto& c : cases) {
        test::WriteFileBytes(cfg, c.protegido ? "[Config]\nSecur=otro\n" : "[Config]\nSecur=RT904M15C8\n");
        ASSERT_EQ(::chmod(file.c_str(), c.antes), 0);
        std::string connect;
        SetDbSecurity(file, "clave", cfg, "RT904M15C8", connect);
        EXPECT_EQ(test::ModoArchivo(file), static_cast<int>(c.despues)) << std::oct << c.antes;
    }
    const std::string carpeta = (dir / "carpeta").string();
    std::filesystem::create_directory(carpeta);
    ::chmod(carpeta.c_str(), 0755);
    std::string connect;
    SetDbSecurity(carpeta, "clave", cfg, "otro", connect);
    EXPECT_EQ(test::ModoArchivo(carpeta), 0755);
}

TEST(LinkTexts, ConnValueAndSameDbFile) {
    const struct {
        const char* connect;
        const char* key;
        const char* value;
    } cases[] = {
        {";DATABASE=/datos/QsRemu.db;PWD=x;", "pwd", "x"},
        {";DATABASE= /a b/c.db ;", "Database", "/a b/c.db"},
        {"PWD=x;DATABASE=y", "PWD", ""},
        {";DATABASE=y", "DATABASE", "y"},
        {";DATABASE=y;", "PWD", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ConnValue(c.connect, c.key), c.value) << c.connect;

    test::TempDir dir;
    EXPECT_TRUE(SameDbFile((dir / "a.db").string(), (dir / "b.db").string(), true));  // both missing
    test::WriteFileBytes(dir / "a.db", "x");
    test::WriteFileBytes(dir / "b.db", "x");
    EXPECT_FALSE(SameDbFile((dir / "a.db").string(), (dir / "b.db").string(), true));
    std::filesystem::create_directory(dir / "sub");
    EXPECT_TRUE(SameDbFile((dir / "a.db").string(), (dir / "sub/../a.db").string(), true));
    EXPECT_EQ(ResolveDbPath("/x/y/../z.db"), "/x/z.db");
}

}  // namespace
}  // namespace qsr
