// The structure made in an empty server database: the combined layout, every
// table of the common and company catalogues, the version rows and the
// superuser, in one database.
#include <gtest/gtest.h>

#include <set>

#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"
#include "db/schema/NewDatabase.h"
#include "support/pg/TestServer.h"

using namespace qsr;

namespace {

TEST(OnServerNewDatabase, MakesTheCombinedStructure) {
    test::ServerDb server;
    DbOpenOptions opt;
    opt.connect = server.Connect();
    DbRef db = OpenDatabase("", opt);
    ASSERT_EQ(db->Dialect(), kDialectServer);
    NewServerDatabase(db, "clave-guardada");
    for (const auto* list : {&CommonTables(), &CompanyTables()})
        for (const TableDef& t : *list) EXPECT_TRUE(TableExists(db, t.name)) << t.name;
    auto setting = [&](const char* tipo) {
        DbResult r = db->Query("SELECT Codigo FROM Param WHERE idEmpresa = -1 AND Tipo = ?", {DbValue(tipo)});
        return r.rows ? r.values[0].Lng() : -99;
    };
    EXPECT_EQ(setting("EMPSEP"), 0);
    EXPECT_NE(setting("VERBDEMP"), -99);
    EXPECT_NE(setting("VERSIONBD"), -99);
    DbResult su = db->Query("SELECT Clave FROM Usuarios", {});
    ASSERT_EQ(su.rows, 1u);
    EXPECT_EQ(su.values[0].Str(), "clave-guardada");
    db->Close();
}

}  // namespace
