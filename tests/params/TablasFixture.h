// Fixture of the legal-table tests: a combined database (common tables and
// company data in one file, so the tables serve every company) opened as
// the program session's database, with the program's payroll context as
// the windows see it: company 1 open on 202405 and a superuser.
//
// The common tables hold April and May 2024: UF, UTM and minimum incomes,
// the rates of three AFPs (Capital, Habitat, Modelo), two zones with their
// rebates, May's family-allowance brackets and a few holidays.  Stored
// results of May (Resumen, with the AFP snapshot and the salary row's zone):
//   company 1  employee 1  Capital  zone Arica  bonus subject to weekly rest
//              employee 2  Habitat  zone Aysén  family allowance 20.328
//              employee 3  Modelo   no zone     weekly-rest pay 15.000
//   company 2  employee 5  Capital  zone Arica  family allowance 4.000
// and employee 1 of company 1 also has April's result.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppState.h"
#include "app/EmpresaServicios.h"
#include "common/Clock.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "params/FuenteValores.h"
#include "payroll/EmpresaMant.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "support/TestSupport.h"

namespace qsr::test {

class TablasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The empty database is made once and copied for each test.
        static TempDir plantillaDir;
        static const std::string plantilla = [] {
            const std::string p = (plantillaDir / "Plantilla.db").string();
            NewCommonDatabase(p, DbLayout::Combined, "clave");
            return p;
        }();
        const std::string path = (dir_ / "QsRemu.db").string();
        std::filesystem::copy_file(plantilla, path);
        DbSession.Db = OpenDatabase(path);
        EmprSeparadas = false;
        PayrollContext& ctx = Payroll();
        ctx.empresa = EmpresaActualRecord{};
        ctx.empresa.idEmpresa = 1;
        ctx.empresa.AnoMes = 202405;
        ctx.empresa.MinAnoMes = 202001;
        ctx.empresa.MaxAnoMes = 202405;
        ctx.usuario = SesionUsuarioRecord{};
        ctx.usuario.Privilegios = kPrivSuperusuario;
        ctx.usuario.RolPrivado = true;
        ctx.FechaDb = Dia(2024, 5, 20);
        ServiciosEmpresa() = ServiciosEmpresaRecord{};
        ResetFestivosCargados();
        SetClockForTests(Dia(2024, 5, 20) + 0.5);
        DbTransaction t(DbSession.Db);
        Datos();
        t.Commit();
        Sink().Clear();
    }
    void TearDown() override {
        SetFuenteValores(nullptr);
        ServiciosEmpresa() = ServiciosEmpresaRecord{};
        if (DbSession.Db) DbSession.Db->Close();
        DbSession.Db.reset();
        EmprSeparadas = false;
        Payroll().empresa = EmpresaActualRecord{};
        Payroll().usuario = SesionUsuarioRecord{};
        SetClockForTests(std::nullopt);
    }

    void Exec(const std::string& sql) {
        ASSERT_GE(ExecSql(DbSession.Db, sql, false), 0) << sql << "\n" << DbSession.LastErrText;
    }
    double Num(const std::string& sql) { return LeeNumero(sql, "N"); }
    int32_t Id(const std::string& sql) { return static_cast<int32_t>(Num(sql)); }
    static int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

    // The employees of the month whose results are still stored, as
    // "company:employee" joined by blanks.
    std::string Resultados(int32_t anoMes = 202405) {
        std::string s;
        for (Consulta q("SELECT idEmpresa, idEmpl FROM Resumen WHERE AnoMes=? ORDER BY idEmpresa, idEmpl",
                        {DbValue(anoMes)});
             !q.Eof(); q.MoveNext())
            s += (s.empty() ? "" : " ") + std::to_string(q.Lng("idEmpresa")) + ":" + std::to_string(q.Lng("idEmpl"));
        return s;
    }
    static constexpr const char* kTodos = "1:1 1:2 1:3 2:5";

    void SinPrivilegio(int32_t bits) { Payroll().usuario.Privilegios = kPrivSuperusuario & ~bits; }

    int32_t capital = 0, habitat = 0, modelo = 0;
    int32_t arica = 0, aysen = 0;
    TempDir dir_;

private:
    void Datos() {
        capital = Id("SELECT idAFP as N FROM AFP WHERE AFP='Capital'");
        habitat = Id("SELECT idAFP as N FROM AFP WHERE AFP='Habitat'");
        modelo = Id("SELECT idAFP as N FROM AFP WHERE AFP='Modelo'");
        Exec("INSERT INTO Zonas (Zona) VALUES ('Arica')");
        Exec("INSERT INTO Zonas (Zona) VALUES ('Aysén')");
        arica = Id("SELECT idZona as N FROM Zonas WHERE Zona='Arica'");
        aysen = Id("SELECT idZona as N FROM Zonas WHERE Zona='Aysén'");
        Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct) VALUES (202404, 37261.98, " +
             std::to_string(Dia(2024, 4, 30)) + ", 65443, 460000, 343249, 1.004)");
        Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct) VALUES (202405, 37438.91, " +
             std::to_string(Dia(2024, 5, 31)) + ", 65443, 460000, 343249, 1.002)");
        for (int32_t m : {202404, 202405}) {
            const std::string k = std::to_string(m);
            Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(capital) +
                 ", " + k + ", 0.0144, 0.0144, 0.0149)");
            Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(habitat) +
                 ", " + k + ", 0.0127, 0.0127, 0.0149)");
            Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(modelo) +
                 ", " + k + ", 0.0058, 0.0058, 0.0149)");
            Exec("INSERT INTO ParamZonas (IdZona, AnoMes, Porc, Tope) VALUES (" + std::to_string(arica) + ", " + k +
                 ", 0.5, 400000)");
            Exec("INSERT INTO ParamZonas (IdZona, AnoMes, Porc, Tope) VALUES (" + std::to_string(aysen) + ", " + k +
                 ", 0.5, 450000)");
        }
        const int32_t tramos[4][3] = {{20328, 0, 539328}, {12475, 539328, 787746}, {3942, 787746, 1228614},
                                      {0, 1228614, 999999999}};
        for (int n = 0; n < 4; ++n)
            Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES (202405, " +
                 std::to_string(n + 1) + ", " + std::to_string(tramos[n][0]) + ", " + std::to_string(tramos[n][1]) +
                 ", " + std::to_string(tramos[n][2]) + ", 1)");
        for (int32_t f : {Dia(2024, 1, 1), Dia(2024, 2, 29), Dia(2024, 3, 29), Dia(2024, 5, 1), Dia(2024, 5, 21)})
            Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(f) + ")");

        Empleado(1, 1, "ROJAS ANA", capital, arica, 0, 0);
        Empleado(1, 2, "SOTO LUIS", habitat, aysen, 20328, 0);
        Empleado(1, 3, "PEREZ EVA", modelo, 0, 0, 15000);
        Empleado(2, 5, "MUNOZ JOSE", capital, arica, 4000, 0);
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Monto, TipoValor, Imponible, SemCorrida) VALUES "
             "(1, 1, 202405, 50000, 1, 1, -1)");
        Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (1, 1, 202404, 500000)");
    }

    void Empleado(int32_t emp, int32_t id, const std::string& nombre, int32_t afp, int32_t zona, int32_t asigFam,
                  int32_t semCorr) {
        const std::string k = std::to_string(emp) + ", " + std::to_string(id) + ", 202405";
        Exec("INSERT INTO Empleados (idEmpresa, idEmpl, Nombre, idAFP) VALUES (" + std::to_string(emp) + ", " +
             std::to_string(id) + ", '" + nombre + "', " + std::to_string(afp) + ")");
        Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase, idAFP, idZona) VALUES (" + k +
             ", 800000, " + std::to_string(afp) + ", " + std::to_string(zona) + ")");
        Exec("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP) VALUES (" + k + ", " + std::to_string(afp) + ")");
        Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido, AsigFamiliar, ValSemCorr) VALUES (" + k +
             ", 700000, " + std::to_string(asigFam) + ", " + std::to_string(semCorr) + ")");
    }
};

}  // namespace qsr::test
