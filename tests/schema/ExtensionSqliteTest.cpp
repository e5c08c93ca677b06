// A data file made by the program, opened with the plain SQLite library as
// any other tool opens it: without qsremu_sqlite.so the Spanish collation is
// missing; with it, the file reads, sorts, checks and takes rows as the
// program's own connections do.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/schema/NewDatabase.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

struct Conexion {
    sqlite3* db = nullptr;
    explicit Conexion(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~Conexion() { sqlite3_close(db); }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // The first column of every row, or the error text when the statement fails.
    std::vector<std::string> Filas(const std::string& sql, std::string& error) const {
        std::vector<std::string> out;
        error.clear();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return out;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return out;
    }
};

TEST(ExtensionSqlite, UnArchivoDelProgramaSeAbreConLaBibliotecaSqlite) {
    TempDir dir;
    const std::string path = (dir / "QsRemu.db").string();
    NewCommonDatabase(path, DbLayout::Combined, "x");

    Conexion c(path);
    std::string error;
    c.Filas("SELECT AFP FROM AFP ORDER BY AFP", error);
    EXPECT_EQ(error, "no such collation sequence: ES");

    ASSERT_EQ(sqlite3_db_config(c.db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr), SQLITE_OK);
    char* mensaje = nullptr;
    const int rc = sqlite3_load_extension(c.db, QSR_SQLITE_EXT, nullptr, &mensaje);
    ASSERT_EQ(rc, SQLITE_OK) << (mensaje ? mensaje : "");
    sqlite3_free(mensaje);

    EXPECT_EQ(c.Filas("SELECT AFP FROM AFP ORDER BY AFP", error),
              (std::vector<std::string>{"Capital", "Cuprum", "Habitat", "Modelo", "PlanVital", "Provida", "Uno"}));
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.Filas("PRAGMA integrity_check", error), std::vector<std::string>{"ok"});

    // The collation folds case and accents and puts ñ after n, as in the
    // program: the unique name of an AFP refuses another case of it.
    EXPECT_EQ(c.Filas("SELECT Comuna FROM Comunas WHERE Comuna IN ('Ñuñoa', 'Nogales', 'Olmué', 'Ninhue') "
                      "ORDER BY Comuna",
                      error),
              (std::vector<std::string>{"Ninhue", "Nogales", "Ñuñoa", "Olmué"}));
    EXPECT_EQ(c.Filas("SELECT Count(*) FROM AFP WHERE AFP = 'CÁPITAL'", error), std::vector<std::string>{"1"});
    c.Filas("INSERT INTO AFP (AFP) VALUES ('CAPITAL')", error);
    EXPECT_NE(error.find("UNIQUE"), std::string::npos) << error;

    // The program's SQL functions and its LIKE.
    EXPECT_EQ(c.Filas("SELECT UCase('ñandú') || '|' || Len('Ñuñoa') || '|' || InStr('Peñalolén', 'lo')", error),
              std::vector<std::string>{"ÑANDÚ|5|5"});
    EXPECT_EQ(c.Filas("SELECT Comuna FROM Comunas WHERE Comuna LIKE 'ñuñ%'", error), std::vector<std::string>{"Ñuñoa"});
}

}  // namespace
}  // namespace qsr::test
