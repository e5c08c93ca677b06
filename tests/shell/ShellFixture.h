// A data folder (see DataFolderFixture.h) and a common database (company
// data in the same file) for each test, the built-in superuser with a known
// password, helpers that add users and companies, and the login's state put
// back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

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
#include "support/db/DataFolderFixture.h"
#include "users/Usuarios.h"

namespace qsr::test {

// Few iterations: these hashes guard nothing, and the tests stay quick.
inline std::string Hash(const std::string& clave) { return HashPassword(clave, 1000); }

inline constexpr const char* kClaveSuper = "Clave1";

class ShellTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        ResetShell();
        NombreSuperusuario = kSuperUserName;
        OpenNewCommon(DbLayout::Combined, Hash(kClaveSuper));
    }

    void TearDown() override {
        ResetShell();
        DataFolderTest::TearDown();
    }

    // What the login leaves beyond the session.
    static void ResetShell() {
        Payroll().usuario = SesionUsuarioRecord{};
        Payroll().empresa = EmpresaActualRecord{};
        LoginResult = kLoginNone;
    }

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

};

}  // namespace qsr::test
