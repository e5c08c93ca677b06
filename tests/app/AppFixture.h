// A data folder of its own for each test (see DataFolderFixture.h).  Common
// databases are made directly from the catalogue (fast), unless a test wants
// OpenComDb to make one.
#pragma once

#include <gtest/gtest.h>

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

namespace qsr::test {

class AppTest : public DataFolderTest {
protected:
    // A common database of the layout, opened as the session's database.
    void OpenCommon(DbLayout layout = DbLayout::Separate) { OpenNewCommon(layout, "x"); }

    // Adds a company row to the open database and returns its id.
    int32_t AddCompany(const std::string& rut, const std::string& name = "Empresa de Prueba") {
        DbSession.Db->Execute("INSERT INTO Empresas (Rut, RazonSoc) VALUES (?, ?)", {rut, name});
        return static_cast<int32_t>(DbSession.Db->LastInsertId());
    }
};

}  // namespace qsr::test
