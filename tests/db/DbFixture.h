// A fresh database file per test, installed as the session's database.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/Clock.h"
#include "common/Log.h"
#include "db/DbSession.h"
#include "support/TestSupport.h"

namespace qsr::test {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DbOpenOptions opt;
        opt.create = true;
        db = OpenDatabase((dir / "datos.db").string(), opt);
        DbSession = DbSessionRecord{};
        DbSession.Db = db;
        logBefore = ReadFileBytes(LogFilePath(Now()));
    }
    void TearDown() override {
        DbSession = DbSessionRecord{};
        if (db) db->Close();
    }
    // What the log received during the test.
    std::string NewLog() const { return ReadFileBytes(LogFilePath(Now())).substr(logBefore.size()); }
    // First column of the first row, through the session.
    DbValue Scalar(const std::string& sql) {
        RecordsetPtr rs = OpenRs(db, sql, false);
        EXPECT_TRUE(rs) << sql;
        DbValue v = rs && !rs->Eof() ? GetField(rs->Fields(0)) : DbValue();
        CloseRs(rs);
        return v;
    }

    TempDir dir;
    DbRef db;
    std::string logBefore;
};

}  // namespace qsr::test
