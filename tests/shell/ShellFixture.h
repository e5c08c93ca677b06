// A data folder and a common database (company data in the same file) for
// each test, the built-in superuser with a known password, helpers that add
// users and companies, and the process-wide state put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "common/Hash.h"
#include "common/Ini.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/SeedData.h"
#include "payroll/PayrollContext.h"
#include "support/TestSupport.h"
#include "ui/shell/Usuarios.h"

namespace qsr::test {

// Few iterations: these hashes guard nothing, and the tests stay quick.
inline std::string Hash(const std::string& clave) { return HashPassword(clave, 1000); }

inline constexpr const char* kClaveSuper = "Clave1";

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCfg_ = CfgFile;
        savedIni_ = IniFile;
        CfgFile = (dir_ / "QsRemu.cfg").string();
        IniFile = (dir_ / "QsRemu.ini").string();
        SetCmdLine(std::vector<std::string>{"--dir=" + DataDir()});
        ResetState();
        NombreSuperusuario = kSuperUserName;
        std::filesystem::create_directories(DataDir() + "Empresas");
        NewCommonDatabase(DataDir() + kComDbName, DbLayout::Combined, Hash(kClaveSuper));
        ASSERT_TRUE(OpenComDb());
        LoadEmpSep();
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
        Payroll().usuario = UsuarioLiq{};
        Payroll().empresa = EmpresaLiq{};
        EmprSeparadas = false;
        LoginResult = kLoginNone;
    }

    std::string DataDir() const { return (dir_ / "Datos").string() + "/"; }

    int32_t AddUser(const std::string& nombre, const std::string& clave, int32_t priv, int filtro = 0) {
        DbSession.Db->Execute(
            "INSERT INTO Usuarios (Nombre, Clave, idPerfil, Privilegios, FiltroEmpresa) VALUES (?, ?, 0, ?, ?)",
            {nombre, Hash(clave), priv, filtro});
        return static_cast<int32_t>(DbSession.Db->LastInsertId());
    }

    int32_t AddCompany(const std::string& rut, const std::string& nombre, int32_t anoMes = 202403) {
        DbSession.Db->Execute("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES (?, ?, ?)", {rut, nombre, anoMes});
        return static_cast<int32_t>(DbSession.Db->LastInsertId());
    }

    void AddPrivEmpresa(int32_t idUsuario, int32_t idEmpresa, int32_t priv, const std::string& ccostos = "") {
        DbSession.Db->Execute(
            "INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, TieneAccesoEmpresa, Privilegios, CCostos) "
            "VALUES (?, ?, 1, ?, ?)",
            {idUsuario, idEmpresa, priv, ccostos});
    }

    // Logs the user in as the login window does.
    void Login(const std::string& nombre, const std::string& clave) {
        SesionUsuarioRecord s;
        ASSERT_EQ(ValidaLogin(nombre, clave, s), ResultadoClave::Ok);
        SetSesionUsuario(s);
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
