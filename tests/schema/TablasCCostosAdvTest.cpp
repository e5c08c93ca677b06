// The cost-centre tables and company columns are made as the catalogue
// holds them, on an empty file, on a partial one and again on a complete one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"
#include "db/schema/TablasCCostosAdv.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

// Fields are compared by position, so order counts; Text size is checked only for Text columns.
// Indexes are matched by name and checked for field count and flags, not for their field names.
void ExpectAsCatalogue(const DbRef& db, const std::string& table) {
    const TableDef* want = FindTableDef(table);
    ASSERT_NE(want, nullptr);
    TableDef got;
    ASSERT_TRUE(ReadTableDef(db, table, got)) << table;
    ASSERT_EQ(got.fields.size(), want->fields.size()) << table;
    for (size_t i = 0; i < want->fields.size(); ++i) {
        const FieldDef& w = want->fields[i];
        const FieldDef& g = got.fields[i];
        EXPECT_EQ(g.name, w.name) << table;
        EXPECT_EQ(g.type, w.type) << table << "." << w.name;
        if (w.type == JetType::Text) {
            EXPECT_EQ(g.size, w.size) << table << "." << w.name;
        }
        EXPECT_EQ(g.autoIncrement, w.autoIncrement) << table << "." << w.name;
    }
    ASSERT_EQ(got.indexes.size(), want->indexes.size()) << table;
    for (const IndexDef& w : want->indexes) {
        auto g = std::find_if(got.indexes.begin(), got.indexes.end(),
                              [&](const IndexDef& ix) { return ix.name == w.name; });
        ASSERT_NE(g, got.indexes.end()) << table << "." << w.name;
        EXPECT_EQ(g->fields.size(), w.fields.size()) << w.name;
        EXPECT_EQ(g->primary, w.primary) << w.name;
        EXPECT_EQ(g->unique, w.unique) << w.name;
    }
}

// Each test gets a new empty file in its own directory and an emptied sink, so the messages a test
// counts are only its own.
class TablasCCostosAdvTest : public ::testing::Test {
protected:
    void SetUp() override {
        DbOpenOptions o;
        o.create = true;
        db_ = OpenDatabase((dir_ / "empresa.db").string(), o);
        test::Sink().Clear();
    }
    void TearDown() override { db_->Close(); }
    test::TempDir dir_;
    DbRef db_;
};

TEST_F(TablasCCostosAdvTest, EmptyFileGetsBothTablesAndASecondRunChangesNothing) {
    EXPECT_TRUE(CreaTablasCCostosAdv(db_));
    ExpectAsCatalogue(db_, "CCostosAdv");
    ExpectAsCatalogue(db_, "EmplCCostosAdv");
    // A row put in before the second run shows that the run keeps existing data.
    db_->Execute("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nombre, Descripcion, Nivel, Estado) "
                 "VALUES (1, 0, '0100000000', 'A', 'Uno', 1, 1)");

    EXPECT_TRUE(CreaTablasCCostosAdv(db_));
    EXPECT_TRUE(test::Sink().shown.empty()) << test::Sink().Last();
    ExpectAsCatalogue(db_, "CCostosAdv");
    EXPECT_EQ(db_->Query("SELECT Count(*) FROM CCostosAdv").values.at(0).Lng(), 1);
    // The code stays unique within a company.
    EXPECT_ANY_THROW(db_->Execute("INSERT INTO CCostosAdv (IdEmpresa, Codigo) VALUES (1, '0100000000')"));
}

TEST_F(TablasCCostosAdvTest, PartialTableIsCompleted) {
    TableDef partial = *FindTableDef("CCostosAdv");
    // The catalogue lists Estado last and EmpCod as the last index, so pop_back removes exactly
    // those.
    partial.fields.pop_back();    // Estado
    partial.indexes.pop_back();   // EmpCod
    CreateTable(db_, partial);

    EXPECT_TRUE(CreaTablasCCostosAdv(db_));
    EXPECT_TRUE(test::Sink().shown.empty()) << test::Sink().Last();
    ExpectAsCatalogue(db_, "CCostosAdv");
    ExpectAsCatalogue(db_, "EmplCCostosAdv");
}

TEST_F(TablasCCostosAdvTest, CompanyColumnsAreAddedOnceAndHoldNull) {
    TableDef empresas = *FindTableDef("Empresas");
    // Empresas is made without the two cost-centre columns, and a row is added so the new columns
    // must fill existing rows.
    std::erase_if(empresas.fields, [](const FieldDef& f) {
        return f.name == "NivMaxCCostosAdv" || f.name == "VerNCCostosPorEmpl";
    });
    CreateTable(db_, empresas);
    db_->Execute("INSERT INTO Empresas (IdEmpresa, Rut) VALUES (1, '76123456')");

    EXPECT_TRUE(CreaColsCCostosAdv(db_));
    ExpectAsCatalogue(db_, "Empresas");
    const DbResult r = db_->Query("SELECT NivMaxCCostosAdv, VerNCCostosPorEmpl FROM Empresas");
    ASSERT_EQ(r.rows, 1);
    // Values are flat for the single row: index 0 is NivMaxCCostosAdv and index 1 is
    // VerNCCostosPorEmpl.
    EXPECT_TRUE(r.values.at(0).IsNull());
    EXPECT_TRUE(r.values.at(1).IsNull());

    EXPECT_TRUE(CreaColsCCostosAdv(db_));
    EXPECT_TRUE(test::Sink().shown.empty()) << test::Sink().Last();
    ExpectAsCatalogue(db_, "Empresas");
}

TEST_F(TablasCCostosAdvTest, MissingCompanyTableIsReportedAsAWarning) {
    // With no Empresas table each column fails on its own: false is returned and two messages are
    // shown, one per column.
    EXPECT_FALSE(CreaColsCCostosAdv(db_));
    ASSERT_EQ(test::Sink().shown.size(), 2u);
    const std::string& primero = test::Sink().shown.front().text;
    EXPECT_NE(primero.find("Empresas.NivMaxCCostosAdv"), std::string::npos);
    // rfind from position 0 checks that the first message starts with "Error ".
    EXPECT_EQ(primero.rfind("Error ", 0), 0u);
    EXPECT_NE(test::Sink().Last().find("Empresas.VerNCCostosPorEmpl"), std::string::npos);
}

}  // namespace
}  // namespace qsr
