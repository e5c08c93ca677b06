// A statement inside a transaction that changes many megabytes of pages that
// were already there: its own journal outgrows memory and must go on in a
// file without the engine taking it for a full disk.
#include <gtest/gtest.h>

#include "db/DbEngine.h"
#include "db/DbFixture.h"

namespace qsr::test {

using DiarioSentencia = DbFixture;

TEST_F(DiarioSentencia, LargeStatementsInsideATransaction) {
    db->Execute("CREATE TABLE s (a INTEGER, b INTEGER, c TEXT, d REAL)");
    db->Execute("CREATE UNIQUE INDEX ix ON s (a, b)");
    db->Execute("CREATE INDEX ix2 ON s (b, a)");
    const char* inserta =
        "WITH RECURSIVE e(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM e WHERE i<400000) "
        "INSERT INTO s SELECT ?, i, 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx', i * 1.5 FROM e";
    db->BeginTrans();
    EXPECT_EQ(db->Execute(inserta, {DbValue(1)}), 400000);
    // The second insert splits the pages the first one filled.
    EXPECT_EQ(db->Execute(inserta, {DbValue(2)}), 400000);
    EXPECT_EQ(db->Execute("UPDATE s SET c = 'y', d = d + 1"), 800000);
    db->CommitTrans();
    EXPECT_EQ(Scalar("SELECT Count(*) FROM s WHERE c = 'y'").Lng(), 800000);
}

}  // namespace qsr::test
