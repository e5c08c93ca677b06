// A data folder of its own for each test: the command line names it, the
// settings files live beside it, and the process-wide state is put back
// afterwards.  Common databases are made directly from the catalogue (fast),
// unless a test wants OpenComDb to make one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "support/TestSupport.h"

namespace qsr::test {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCfg_ = CfgFile;
        savedIni_ = IniFile;
        CfgFile = (dir_ / "QsRemu.cfg").string();
        IniFile = (dir_ / "QsRemu.ini").string();
        SetCmdLine(std::vector<std::string>{"--dir=" + DataDir()});
        ResetState();
    }

    void TearDown() override {
        CloseObj(DbSession.Db);
        ResetState();
        SetCmdLine(std::vector<std::string>{});
        CfgFile = savedCfg_;
        IniFile = savedIni_;
    }

    static void ResetState() {
        DbSession.Db.reset();
        DbSession.ConnectStr.clear();
        DbSession.DataDir.clear();
        EmpresaActual = EmpresaActualRecord{};
        SesionUsuario = SesionUsuarioRecord{};
        EmpConfig = EmpConfigRecord{};
        EmprSeparadas = false;
        FechaDb = 0;
    }

    std::string DataDir() const { return (dir_ / "Datos").string() + "/"; }
    std::string ComPath() const { return DataDir() + kComDbName; }

    // A common database of the layout, opened as the session's database.
    void OpenCommon(DbLayout layout = DbLayout::Separate) {
        std::filesystem::create_directories(DataDir() + "Empresas");
        NewCommonDatabase(ComPath(), layout, "x");
        ASSERT_TRUE(OpenComDb());
        LoadEmpSep();
    }

    // Adds a company row to the open database and returns its id.
    int32_t AddCompany(const std::string& rut, const std::string& name = "Empresa de Prueba") {
        DbSession.Db->Execute("INSERT INTO Empresas (Rut, RazonSoc) VALUES (?, ?)", {rut, name});
        return static_cast<int32_t>(DbSession.Db->LastInsertId());
    }

    int32_t Int(const std::string& sql) {
        const DbResult r = DbSession.Db->Query(sql);
        return r.rows ? r.values.at(0).Lng() : -999;
    }
    std::string Text(const std::string& sql) {
        const DbResult r = DbSession.Db->Query(sql);
        return r.rows ? r.values.at(0).Str() : std::string("<none>");
    }

    TempDir dir_;
    std::string savedCfg_;
    std::string savedIni_;
};

}  // namespace qsr::test
