// What the server engine does on its own for the program's statements:
// the numbers it is sent, and the statistics its planner needs.  About the
// server alone (the embedded engine keeps its values as given and plans
// without statistics).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "DbFixture.h"

namespace qsr {
namespace {

using test::DbFixture;

class OnServerEngine : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        for (const char* name : {"Liq", "Otra"}) {
            TableDef t;
            t.name = name;
            t.fields = {{"idEmp", JetType::Long}, {"Mes", JetType::Long}, {"Valor", JetType::Double}};
            t.indexes = {{"PrimaryKey", {"idEmp", "Mes"}, true, true}};
            CreateTable(db, t);
        }
    }
    // Whether the server holds statistics of the table's columns.
    bool HasStatistics(const std::string& table) {
        DbResult r = db->Query("SELECT count(*) AS n FROM pg_stats WHERE schemaname = 'public' AND tablename = ?",
                               {DbValue(table)});
        return r.rows == 1 && r.values[0].I64() > 0;
    }
    void Fill(const std::string& table, int rows) {
        for (int i = 1; i <= rows; ++i)
            db->Execute("INSERT INTO " + table + " (idEmp, Mes, Valor) VALUES (?, 202611, ?)",
                        {DbValue(i), DbValue(1000.0 + i)});
    }
};

// Numbers reach the server and come back with every bit: no decimal text
// between them that could round a double or cut a long.
TEST_F(OnServerEngine, NumbersKeepEveryBit) {
    const double doubles[] = {0.1 + 0.2,
                              1.0 / 3.0,
                              -123456.789,
                              5e-324,  // the smallest denormal
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::min()};
    int id = 0;
    for (double d : doubles)
        db->Execute("INSERT INTO Liq (idEmp, Mes, Valor) VALUES (?, ?, ?)",
                    {DbValue(++id), DbValue(std::numeric_limits<int32_t>::min() + id), DbValue(d)});
    DbResult stored = db->Query("SELECT idEmp, Mes, Valor FROM Liq ORDER BY idEmp", {});
    ASSERT_EQ(stored.rows, std::size(doubles));
    for (size_t i = 0; i < stored.rows; ++i) {
        EXPECT_EQ(stored.values[i * 3 + 1].I64(), std::numeric_limits<int32_t>::min() + static_cast<int>(i) + 1);
        EXPECT_EQ(stored.values[i * 3 + 2].Dbl(), doubles[i]) << i;
    }
    // Whole numbers beyond a double's 53 bits, as the server computes with them.
    const long long longs[] = {9007199254740993LL, std::numeric_limits<long long>::min(),
                               std::numeric_limits<long long>::max()};
    for (long long v : longs) {
        DbResult r = db->Query("SELECT ? AS v", {DbValue(v)});
        ASSERT_EQ(r.rows, 1u);
        EXPECT_EQ(r.values[0].I64(), v);
    }
    DbResult sum = db->Query("SELECT ? + 1 AS v", {DbValue(9007199254740992LL)});
    EXPECT_EQ(sum.values[0].I64(), 9007199254740993LL);
}

// Rows written in bulk and committed are analyzed at once: the program reads
// what it has just written (a month copied, then calculated), and a planner
// without figures takes the table for empty and joins it row by row.  Rows
// rolled back give the server nothing to analyze.
TEST_F(OnServerEngine, BulkWritesLeaveTheirTableAnalyzed) {
    EXPECT_FALSE(HasStatistics("liq"));
    db->BeginTrans();
    db->BeginTrans();  // an employee's save inside a month run
    Fill("Liq", 600);
    db->CommitTrans();
    EXPECT_FALSE(HasStatistics("liq")) << "nothing is committed yet";
    db->CommitTrans();
    EXPECT_TRUE(HasStatistics("liq"));

    db->BeginTrans();
    Fill("Otra", 600);
    db->Rollback();
    EXPECT_FALSE(HasStatistics("otra"));
    // Written outside a transaction, a row at a time, the rows count together.
    Fill("Otra", 600);
    EXPECT_TRUE(HasStatistics("otra"));
}

// A table the server has figures of is analyzed again once the rows written
// since come to a tenth of it, however many statements wrote them (they are
// looked at every 500 rows).
TEST_F(OnServerEngine, RowsWrittenSinceCountUntilATenthOfTheTable) {
    const std::string more = "INSERT INTO Liq (idEmp, Mes, Valor) SELECT g, ?, 0 FROM generate_series(1, ?) g";
    auto known = [&] {
        DbResult r = db->Query("SELECT reltuples::bigint AS n FROM pg_class WHERE oid = 'public.liq'::regclass", {});
        return r.values.at(0).I64();
    };
    db->Execute(more, {DbValue(1), DbValue(6000)});
    EXPECT_EQ(known(), 6000);
    db->Execute(more, {DbValue(2), DbValue(500)});
    EXPECT_EQ(known(), 6000) << "500 rows are less than a tenth of 6000";
    db->BeginTrans();
    db->Execute(more, {DbValue(3), DbValue(500)});
    db->CommitTrans();
    EXPECT_EQ(known(), 7000);
}

}  // namespace
}  // namespace qsr
