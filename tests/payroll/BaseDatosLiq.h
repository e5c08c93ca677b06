// Test fixture of the payroll loaders: a new combined database (common and
// company data in one file) in a temporary folder, opened as the session's
// database, and a payroll context for company 1.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/Clock.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "support/TestSupport.h"

namespace qsr::test {

class BaseDatosLiq : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = (dir_ / "QsRemu.db").string();
        NewCommonDatabase(path, DbLayout::Combined, "clave");
        DbSession.Db = OpenDatabase(path);
        ctx.empresa.idEmpresa = 1;
        Sink().Clear();
    }
    void TearDown() override {
        if (DbSession.Db) DbSession.Db->Close();
        DbSession.Db.reset();
    }

    // Runs a statement of the fixture; a failure fails the test.
    void Exec(const std::string& sql) {
        ASSERT_GE(ExecSql(DbSession.Db, sql, false), 0) << sql << "\n" << DbSession.LastErrText;
    }
    double Num(const std::string& sql, const std::string& campo = "N") { return LeeNumero(sql, campo); }

    static int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

    TempDir dir_;
    PayrollContext ctx;
};

}  // namespace qsr::test
