// A data folder of its own for each test (see DataFolderFixture.h).  Common
// databases are made directly from the catalogue (fast), unless a test wants
// OpenComDb to make one.  When the folder's tests run on the server engine,
// the configuration file names a fresh database of the test server
// ([DataBase] Conexion), so that OpenComDb opens it as the program would;
// a server database always holds every company (the combined layout).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "support/TestSupport.h"
#include "support/db/DataFolderFixture.h"
#include "support/pg/TestServer.h"

namespace qsr::test {

class AppTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        if (OnServer()) {
            server_ = std::make_unique<ServerDb>();
            WriteIni(CfgFile, "DataBase", "Conexion", server_->Connect());
        }
    }
    void TearDown() override {
        DataFolderTest::TearDown();
        server_.reset();
    }

    // A common database of the layout, opened as the session's database;
    // on the server the structure is made there, in the combined layout.
    void OpenCommon(DbLayout layout = DbLayout::Separate) {
        if (!server_) return OpenNewCommon(layout, "x");
        {
            DbOpenOptions opt;
            opt.connect = server_->Connect();
            const DbRef db = OpenDatabase("", opt);
            NewServerDatabase(db, "x");
            db->Close();
        }
        ASSERT_TRUE(OpenComDb());
        LoadEmpSep();
    }

    // Adds a company row to the open database and returns its id.
    int32_t AddCompany(const std::string& rut, const std::string& name = "Empresa de Prueba") {
        DbSession.Db->Execute("INSERT INTO Empresas (Rut, RazonSoc) VALUES (?, ?)", {rut, name});
        return static_cast<int32_t>(DbSession.Db->LastInsertId());
    }

    std::unique_ptr<ServerDb> server_;
};

}  // namespace qsr::test
