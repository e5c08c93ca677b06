// Fixture of the company operations: a data folder of its own with the
// common database in the chosen layout (combined file, or one file per
// company), the settings files beside it, a logged-in superuser in the
// payroll context, and the process-wide state put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "app/EmpDb.h"
#include "app/EmpresaServicios.h"
#include "common/Clock.h"
#include "common/Ini.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/EmpresaMantDatos.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "support/TestSupport.h"

namespace qsr::test {

class EmpresaTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCfg_ = CfgFile;
        savedIni_ = IniFile;
        CfgFile = (dir_ / "QsRemu.cfg").string();
        IniFile = (dir_ / "QsRemu.ini").string();
        SetCmdLine(std::vector<std::string>{"--dir=" + DataDir()});
        Reset();
        Sink().Clear();
    }

    void TearDown() override {
        CloseObj(DbSession.Db);
        Reset();
        SetCmdLine(std::vector<std::string>{});
        CfgFile = savedCfg_;
        IniFile = savedIni_;
        SetClockForTests(std::nullopt);
    }

    static void Reset() {
        DbSession.Db.reset();
        DbSession.ConnectStr.clear();
        DbSession.DataDir.clear();
        EmpresaActual = EmpresaActualRecord{};
        SesionUsuario = SesionUsuarioRecord{};
        EmpConfig = EmpConfigRecord{};
        EmprSeparadas = false;
        FechaDb = 0;
        ServiciosEmpresa() = ServiciosEmpresaRecord{};
        PayrollContext& ctx = Payroll();
        ctx.empresa = EmpresaLiq{};
        ctx.usuario = UsuarioLiq{};
        ctx.usuario.privilegios = kPrivSuperusuario;
        ctx.usuario.rolPrivado = true;
        ctx.gMesEmpr = MesEmpr{};
    }

    std::string DataDir() const { return (dir_ / "Datos").string() + "/"; }
    std::string ComPath() const { return DataDir() + kComDbName; }
    std::string EmpPath(int32_t rut, int32_t id) const {
        return DataDir() + kEmpresasFolder + EmpFileName(std::to_string(rut), id);
    }

    // The common database of the layout, opened as the session's database.
    void Abre(DbLayout layout) {
        std::filesystem::create_directories(DataDir() + "Empresas");
        NewCommonDatabase(ComPath(), layout, "x");
        ASSERT_TRUE(OpenComDb());
        LoadEmpSep();
        ASSERT_EQ(EmprSeparadas, layout == DbLayout::Separate);
    }

    // A company made as the company window makes it.
    int32_t Nueva(int32_t rut, const std::string& nombre, int32_t anoMes) {
        DatosEmpresa d;
        d.Rut = rut;
        d.RazonSoc = nombre;
        d.AnoMes = anoMes;
        const int32_t id = CreaEmpresa(d, {});
        EXPECT_GT(id, 0) << Sink().Last();
        return id;
    }

    // With separate files, back to the common database alone.
    void VuelveComun() {
        if (!EmprSeparadas) return;
        CloseObj(DbSession.Db);
        ASSERT_TRUE(OpenComDb());
    }

    void Exec(const std::string& sql) {
        ASSERT_GE(ExecSql(DbSession.Db, sql, false), 0) << sql << "\n" << DbSession.LastErrText;
    }
    double Num(const std::string& sql) { return LeeNumero(sql, "N"); }
    std::string Txt(const std::string& sql) {
        const DbResult r = DbSession.Db->Query(sql);
        return r.rows ? r.values.at(0).Str() : std::string("<none>");
    }

    static int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

    TempDir dir_;
    std::string savedCfg_;
    std::string savedIni_;
};

// Both layouts for the tests that must hold in each.
class EmpresaLayoutTest : public EmpresaTest, public ::testing::WithParamInterface<DbLayout> {};

inline std::string NombreLayout(const ::testing::TestParamInfo<DbLayout>& info) {
    return info.param == DbLayout::Combined ? "Combinada" : "Separadas";
}

}  // namespace qsr::test
