// Test fixture of the payroll loaders: a new combined database (common and
// company data in one file) in a temporary folder, or a database of its own
// on the test server when the folder's tests run on the server engine,
// opened as the session's database, and a payroll context for company 1.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Clock.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "support/TestSupport.h"
#include "support/pg/TestServer.h"

namespace qsr::test {

class BaseDatosLiq : public ::testing::Test {
protected:
    void SetUp() override {
        if (OnServer()) {
            server_ = std::make_unique<ServerDb>();
            DbOpenOptions opt;
            opt.connect = server_->Connect();
            DbSession.Db = OpenDatabase("", opt);
            DbSession.Dialect = kDialectServer;
            NewServerDatabase(DbSession.Db, "clave");
        } else {
            const std::string path = (dir_ / "QsRemu.db").string();
            NewCommonDatabase(path, DbLayout::Combined, "clave");
            DbSession.Db = OpenDatabase(path);
        }
        ctx.empresa.idEmpresa = 1;
        Sink().Clear();
    }
    void TearDown() override {
        if (DbSession.Db) DbSession.Db->Close();
        DbSession.Db.reset();
        if (server_) DbSession.Dialect = kDialectSqlite;
        server_.reset();
    }

    // Runs a statement of the fixture; a failure fails the test.
    void Exec(const std::string& sql) {
        ASSERT_GE(ExecSql(DbSession.Db, sql, false), 0) << sql << "\n" << DbSession.LastErrText;
    }
    double Num(const std::string& sql, const std::string& campo = "N") { return LeeNumero(sql, campo); }

    static int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

    TempDir dir_;
    std::unique_ptr<ServerDb> server_;
    PayrollContext ctx;
};

}  // namespace qsr::test
