// Engine layer: opening files, errors mapped to DAO numbers, values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "db/DbEngine.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

TEST(DbEngine, OpensAndCreatesOwnerOnly) {
    test::TempDir dir;
    const std::string path = (dir / "a.db").string();
    DbOpenOptions opt;
    opt.create = true;
    DbRef db = OpenDatabase(path, opt);
    db->Execute("CREATE TABLE t (x INTEGER)");
    EXPECT_EQ(db->Execute("INSERT INTO t VALUES (1)"), 1);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace qsr
