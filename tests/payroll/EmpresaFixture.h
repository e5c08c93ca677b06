// Fixture of the company operations: a data folder of its own (see
// DataFolderFixture.h) with the common database in the chosen layout
// (combined file, or one file per company), a logged-in superuser in the
// payroll context, and the process-wide state put back afterwards.  When
// the folder's tests run on the server engine the combined layout is a
// database of its own on the test server, opened as the program opens it
// (DataBase/Conexion in the settings); company files stay files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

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
#include "support/db/DataFolderFixture.h"
#include "support/pg/TestServer.h"

namespace qsr::test {

class EmpresaTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        Reset();
        Sink().Clear();
    }

    void TearDown() override {
        Reset();
        DataFolderTest::TearDown();
        SetClockForTests(std::nullopt);
        if (server_) DbSession.Dialect = kDialectSqlite;
        server_.reset();
    }

    // The company services and a superuser in the payroll context.
    static void Reset() {
        ServiciosEmpresa() = ServiciosEmpresaRecord{};
        PayrollContext& ctx = Payroll();
        ctx.empresa = EmpresaActualRecord{};
        ctx.usuario = SesionUsuarioRecord{};
        ctx.usuario.Privilegios = kPrivSuperusuario;
        ctx.usuario.RolPrivado = true;
        ctx.gMesEmpr = MesEmpr{};
    }

    std::string EmpPath(int32_t rut, int32_t id) const {
        return DataDir() + kEmpresasFolder + EmpFileName(std::to_string(rut), id);
    }

    // The common database of the layout, opened as the session's database.
    void Abre(DbLayout layout) {
        if (OnServer() && layout == DbLayout::Combined) {
            server_ = std::make_unique<ServerDb>();
            std::filesystem::create_directories(DataDir() + "Empresas");
            DbOpenOptions opt;
            opt.connect = server_->Connect();
            DbRef nueva = OpenDatabase("", opt);
            NewServerDatabase(nueva, "x");
            nueva->Close();
            WriteIni(CfgFile, "DataBase", "Conexion", server_->Connect());
            ASSERT_TRUE(OpenComDb());
            LoadEmpSep();
        } else {
            OpenNewCommon(layout, "x");
        }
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
    std::string Txt(const std::string& sql) { return Text(sql); }

    static int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

    // Another clerk's connection to the session's database: the same file,
    // or the same database on the server.
    DbRef OtraSesion() const {
        DbOpenOptions opt;
        opt.connect = server_ ? server_->Connect() : DbSession.Db->Connect();
        return OpenDatabase(server_ ? std::string() : DbSession.Db->Name(), opt);
    }
    // Runs what the other clerk does, on that clerk's connection.
    template <class F>
    static void ComoOtro(const DbRef& otra, F&& hace) {
        struct Vuelve {
            DbRef mia = DbSession.Db;
            ~Vuelve() { DbSession.Db = mia; }
        } vuelve;
        DbSession.Db = otra;
        hace();
    }

    std::unique_ptr<ServerDb> server_;
};

// Both layouts for the tests that must hold in each.
class EmpresaLayoutTest : public EmpresaTest, public ::testing::WithParamInterface<DbLayout> {};

inline std::string NombreLayout(const ::testing::TestParamInfo<DbLayout>& info) {
    return info.param == DbLayout::Combined ? "Combinada" : "Separadas";
}

}  // namespace qsr::test
