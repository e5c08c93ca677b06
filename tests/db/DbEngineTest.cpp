// Engine layer: opening files, errors mapped to DAO numbers, values.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <map>

#include "db/DbEngine.h"
#include "db/SqlBuilders.h"
#include "db/TextoConexion.h"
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

// The engine's own files, seen as it opens them: the default file layer
// with the permissions of every file under a name recorded right after the
// file is opened or made.
class ModosAlAbrir {
public:
    explicit ModosAlAbrir(std::string prefijo) {
        prefijo_ = std::move(prefijo);
        modos_.clear();
        base_ = sqlite3_vfs_find(nullptr);
        capa_ = *base_;
        capa_.zName = "qsr_modos";
        capa_.pNext = nullptr;
        capa_.xOpen = Abre;
        sqlite3_vfs_register(&capa_, 1);
    }
    ~ModosAlAbrir() {
        sqlite3_vfs_unregister(&capa_);
        sqlite3_vfs_register(base_, 1);
    }
    const std::map<std::string, unsigned>& Modos() const { return modos_; }

private:
    static int Abre(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
        const int rc = base_->xOpen(base_, name, f, flags, out);
        struct stat st {};
        if (rc == SQLITE_OK && name && std::string(name).rfind(prefijo_, 0) == 0 && ::stat(name, &st) == 0)
            modos_[name] = st.st_mode & 0777;
        return rc;
    }
    static inline sqlite3_vfs* base_ = nullptr;
    static inline sqlite3_vfs capa_{};
    static inline std::string prefijo_;
    static inline std::map<std::string, unsigned> modos_;
};

// The compacted copy and its journal are the owner's alone from the moment
// the engine opens them, whatever the process's mask lets through.
TEST(DbEngine, CompactedCopyIsTheOwnersWhileItIsWritten) {
    test::TempDir dir;
    const std::string path = (dir / "a.db").string();
    DbOpenOptions opt;
    opt.create = true;
    DbRef db = OpenDatabase(path, opt);
    db->Execute("CREATE TABLE t (x TEXT)");
    db->BeginTrans();
    for (int i = 0; i < 200; ++i) db->Execute("INSERT INTO t VALUES (hex(randomblob(400)))");
    db->CommitTrans();
    db->Close();
    const std::string copy = (dir / "a.db.compactando").string();
    const mode_t mask = ::umask(022);
    std::map<std::string, unsigned> modos;
    {
        ModosAlAbrir capa(copy);
        CompactDatabase(path, copy);
        modos = capa.Modos();
    }
    ::umask(mask);
    ASSERT_TRUE(modos.count(copy)) << "the copy was not seen being made";
    ASSERT_TRUE(modos.count(copy + "-journal")) << "its journal was not seen";
    for (const auto& [name, modo] : modos) EXPECT_EQ(modo, 0600u) << name;
    EXPECT_FALSE(std::filesystem::exists(copy + "-journal"));
}

// An address of the data server is taken only as it was meant: an "@",
// ":" or "/" of a password written as it stands would have libpq take
// pieces of the password for the server, its port or the base.
TEST(DbEngine, ServerAddressesAreReadAsWrittenOrRefused) {
    auto valor = [](const ParesConexion& pares, const std::string& palabra) {
        for (const auto& [p, v] : pares)
            if (p == palabra) return v;
        return std::string("(falta)");
    };
    const struct {
        const char* texto;
        const char* host;      // nullptr: refused
        const char* clave;
    } casos[] = {
        {"postgresql://ana:s3c%40r%3Aeto9@10.0.0.5:5432/qsremu", "10.0.0.5", "s3c@r:eto9"},
        {"postgresql://ana:r:eto9@10.0.0.5:5432/qsremu", "10.0.0.5", "r:eto9"},  // ":" after the first is the password's
        {"postgres://ana@servidor/qsremu?sslmode=require", "servidor", "(falta)"},
        {"postgresql://uno:5432,dos:5433/qsremu", "uno,dos", "(falta)"},
        {"postgresql://[::1]:5432/qsremu", "::1", "(falta)"},
        {"host=servidor port=5432 password='a@b:c/d'", "servidor", "a@b:c/d"},
        {"postgresql://ana:s3c@r:eto9@10.0.0.5:5432/qsremu", nullptr, nullptr},
        {"postgresql://ana:clave@secreta@10.0.0.5/qsremu", nullptr, nullptr},
        {"postgresql://ana:r:et/o9@10.0.0.5/qsremu", nullptr, nullptr},
        {"postgresql://ana:ab/c@10.0.0.5/qsremu", nullptr, nullptr},
        {"postgresql://ana:r:eto9", nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ParesConexion pares;
        const bool leida = LeeTextoConexion(c.texto, pares);
        EXPECT_EQ(leida, c.host != nullptr);
        if (!leida) {
            EXPECT_TRUE(pares.empty());
            continue;
        }
        EXPECT_EQ(valor(pares, "host"), c.host);
        EXPECT_EQ(valor(pares, "password"), c.clave);
    }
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
