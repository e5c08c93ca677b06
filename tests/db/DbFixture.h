// A fresh database per test, installed as the session's database: a file
// of the embedded engine, or a database of its own on the test server when
// the folder's tests run on the server engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Clock.h"
#include "common/Log.h"
#include "db/DbSession.h"
#include "support/TestSupport.h"
#include "support/pg/TestServer.h"

namespace qsr::test {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DbOpenOptions opt;
        opt.create = true;
        if (OnServer()) {
            server = std::make_unique<ServerDb>();
            opt.connect = server->Connect();
        }
        db = OpenDatabase((dir / "datos.db").string(), opt);
        DbSession = DbSessionRecord{};
        DbSession.Db = db;
        logBefore = ReadFileBytes(LogFilePath(Now()));
    }
    void TearDown() override {
        DbSession = DbSessionRecord{};
        if (db) db->Close();
        server.reset();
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
    std::unique_ptr<ServerDb> server;
    DbRef db;
    std::string logBefore;
};

}  // namespace qsr::test
