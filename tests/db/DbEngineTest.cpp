// Engine layer: opening files, errors mapped to DAO numbers, values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "db/DbEngine.h"
#include "db/SqlBuilders.h"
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

TEST(DbEngine, ReadOnlyMissingAndForeignFiles) {
    test::TempDir dir;
    const std::string path = (dir / "a.db").string();
    DbOpenOptions opt;
    opt.create = true;
    opt.connect = ";PWD=secreto;";
    DbRef db = OpenDatabase(path, opt);
    db->Execute("CREATE TABLE t (x INTEGER)");
    EXPECT_EQ(DbVersion(db).find("secreto"), std::string::npos);
    db->Close();
    DbOpenOptions ro;
    ro.readOnly = true;
    DbRef reader = OpenDatabase(path, ro);
    try {
        reader->Execute("INSERT INTO t VALUES (1)");
        FAIL();
    } catch (const DbException& e) {
        EXPECT_EQ(e.Number(), kDaoReadOnly);
        ASSERT_EQ(DbErrors().size(), 1u);
        EXPECT_EQ(DbErrors()[0].Number, kDaoReadOnly);
    }
    const struct {
        std::string path;
        std::string bytes;
        int32_t number;
    } cases[] = {
        {(dir / "falta.db").string(), "", kDaoFileNotFound},
        {(dir / "otro.mdb").string(), std::string(4096, 'J'), kDaoBadFormat},
    };
    for (const auto& c : cases) {
        if (!c.bytes.empty()) test::WriteFileBytes(c.path, c.bytes);
        try {
            OpenDatabase(c.path);
            FAIL() << c.path;
        } catch (const DbException& e) {
            EXPECT_EQ(e.Number(), c.number) << c.path;
        }
    }
    DbOpenOptions server;
    server.connect = "host=localhost dbname=qsremu";
    EXPECT_THROW(OpenDatabase(path, server), DbException);
}

TEST(DbEngine, CompactsIntoNewOwnerOnlyFile) {
    test::TempDir dir;
    const std::string path = (dir / "a.db").string();
    DbOpenOptions opt;
    opt.create = true;
    DbRef db = OpenDatabase(path, opt);
    db->Execute("CREATE TABLE t (x INTEGER)");
    db->Execute("INSERT INTO t VALUES (7)");
    db->Close();
    const std::string copy = (dir / "b.db").string();
    CompactDatabase(path, copy);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(OpenDatabase(copy)->Query("SELECT x FROM t").values.at(0).Lng(), 7);
    EXPECT_THROW(CompactDatabase(path, copy), DbException);
}

TEST(DbEngine, DbValueConversions) {
    EXPECT_EQ(DbValue(2.5).Lng(), 2);  // half to even
    EXPECT_EQ(DbValue(3.5).Lng(), 4);
    EXPECT_EQ(DbValue(" 12.5kg").Dbl(), 12.5);
    EXPECT_EQ(DbValue(1234.5).Str(), "1234,5");
    EXPECT_EQ(DbValue().Str(), "");
    EXPECT_EQ(DbValue::Empty().Lng(), 0);
    EXPECT_EQ(DbValue::FromBool(true).Lng(), -1);
    EXPECT_EQ(DbValue(5), DbValue(5.0));
}

}  // namespace
}  // namespace qsr
