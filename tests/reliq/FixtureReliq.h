// Test company of the re-liquidations, opened in the program's session (so
// the windows see it as the open company): round legal values (UF 37.000,
// UTM 65.000, minimum income 460.000), AFP Modelo at 0,58 % commission and
// 1,49 % SIS paid by the employer, an accident rate of 0,93 %, no Caja, and
// four monthly-paid employees in Fonasa with unemployment insurance:
//   Araya Soto, Ana      11.111.111-1  ADM  salary Jan-Apr 2024, payslips stored
//   Bravo Lagos, Bruno   22.222.222-2  OPE  salary Jan-Apr 2024, payslips stored
//   Castro Díaz, Carla   33.333.333-3  ADM  salary Jan-Apr 2024, on the private roll
//   Díaz Fuentes, Diego  44.444.444-4  ADM  salary Feb-Mar 2024 only
// The working month is April 2024; March is closed.  The user may enter pay
// data but may not see the private roll nor edit a closed month.
//
// A month of base salary 1.000.000 worked by hand: AFP 10,58 % = 105.800,
// Fonasa 7 % = 70.000, unemployment 0,6 % = 6.000 (employer 2,4 % = 24.000),
// SIS 14.900, accident 9.300; tax base 818.200, below 13,5 UTM (877.500), so
// no tax.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppState.h"
#include "common/Clock.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/CalcMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"
#include "support/TestSupport.h"

namespace qsr::test {

class FixtureReliq : public ::testing::Test {
protected:
    static constexpr int32_t kEnero = 202401;
    static constexpr int32_t kFebrero = 202402;
    static constexpr int32_t kMarzo = 202403;
    static constexpr int32_t kAbril = 202404;
    static constexpr int32_t kAraya = 1, kBravo = 2, kCastro = 3, kDiaz = 4;

    void SetUp() override {
        // The company is built once per test program and copied for each
        // test: its payslips are computed by the engine, which takes time.
        static TempDir plantillaDir;
        static const std::filesystem::path plantilla = plantillaDir / "Plantilla.db";
        if (!std::filesystem::exists(plantilla)) {
            NewCommonDatabase(plantilla.string(), DbLayout::Combined, "clave");
            DbSession.Db = OpenDatabase(plantilla.string());
            Sesion();
            Construye();
            DbSession.Db->Close();
            DbSession.Db.reset();
        }
        const std::filesystem::path path = dir_ / "QsRemu.db";
        std::filesystem::copy_file(plantilla, path);
        DbSession.Db = OpenDatabase(path.string());
        Sesion();
        idAFP = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Modelo'"));
        idMutual = static_cast<int32_t>(Num("SELECT idMutual as N FROM Mutual WHERE CodPrevired='01'"));
        adm = static_cast<int32_t>(Num("SELECT idCCosto as N FROM CCostos WHERE CCosto='ADM'"));
        ope = static_cast<int32_t>(Num("SELECT idCCosto as N FROM CCostos WHERE CCosto='OPE'"));
        Sink().Clear();
    }
    // The open company and the logged-in user in the program's session.
    static void Sesion() {
        PayrollContext& c = ctx();
        c.empresa = EmpresaActualRecord{};
        c.empresa.idEmpresa = 1;
        c.empresa.Rut = 76543210;
        c.empresa.RazonSoc = "Comercial Los Aromos Ltda.";
        c.empresa.AnoMes = kAbril;
        c.empresa.MinAnoMes = kEnero;
        c.empresa.MaxAnoMes = kAbril;
        c.usuario = SesionUsuarioRecord{};
        c.usuario.idUsuario = 1;
        c.usuario.Nombre = "clara";
        c.usuario.Privilegios = kPrivSuperusuario & ~PrivRolPrivado & ~PrivMesCerrado;
        c.usuario.RolPrivado = false;
        c.opciones = EmpConfigRecord{};
        c.FechaDb = Dia(2024, 5, 2);
        c.gMesEmpr = MesEmpr{};
        c.CambioEmpresa();
    }
    void Construye() {
        PayrollContext& c = ctx();
        idAFP = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Modelo'"));
        idMutual = static_cast<int32_t>(Num("SELECT idMutual as N FROM Mutual WHERE CodPrevired='01'"));
        adm = CCosto("ADM", "Administración");
        ope = CCosto("OPE", "Operaciones");
        for (int32_t m : {kEnero, kFebrero, kMarzo, kAbril}) Mes(m);
        Empleado(kAraya, "ARAYA", "SOTO", "ANA", "11111111-1");
        Empleado(kBravo, "BRAVO", "LAGOS", "BRUNO", "22222222-2");
        Empleado(kCastro, "CASTRO", "DÍAZ", "CARLA", "33333333-3", true);
        Empleado(kDiaz, "DÍAZ", "FUENTES", "DIEGO", "44444444-4");
        for (int32_t m : {kEnero, kFebrero, kMarzo, kAbril}) {
            Sueldo(kAraya, m, adm);
            Sueldo(kBravo, m, ope);
            Sueldo(kCastro, m, adm);
        }
        for (int32_t m : {kFebrero, kMarzo}) Sueldo(kDiaz, m, adm);
        for (int32_t m : {kEnero, kFebrero, kMarzo, kAbril})
            for (int32_t id : {kAraya, kBravo}) {
                RegLiquidacion liq;
                liq.idEmpl = id;
                liq.AnoMes = m;
                EXPECT_TRUE(CalcYGrabaLiq(c, liq, "Emitir")) << Sink().Last();
            }
        Exec("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=" + std::to_string(kMarzo));
    }
    void TearDown() override {
        PayrollContext& c = ctx();
        c.empresa = EmpresaActualRecord{};
        c.usuario = SesionUsuarioRecord{};
        c.gMesEmpr = MesEmpr{};
        c.FechaDb = 0;
        if (DbSession.Db) DbSession.Db->Close();
        DbSession.Db.reset();
    }

    static PayrollContext& ctx() { return Payroll(); }

    // The month's legal values, company-month parameters, AFP rates and tax
    // brackets.
    void Mes(int32_t anoMes, double utm = 65000) {
        const std::string m = std::to_string(anoMes);
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + m + ", 37000, " +
             std::to_string(utm) + ", 460000, 343000)");
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS) VALUES (1, " +
             m + ", " + std::to_string(idMutual) + ", 0.0093, 0, 0, 2)");
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idAFP) + ", " +
             m + ", 0.0058, 0.0058, 0.0149)");
        UpdImpuestos(anoMes, utm);
    }

    int32_t CCosto(const std::string& codigo, const std::string& descrip) {
        Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, '" + codigo + "', '" + descrip +
             "', -1)");
        return static_cast<int32_t>(Num("SELECT Max(idCCosto) as N FROM CCostos"));
    }

    // An employee hired in January 2020, born in 1985, in AFP Modelo and Fonasa.
    void Empleado(int32_t id, const std::string& paterno, const std::string& materno, const std::string& nombres,
                  const std::string& rut, bool rolPrivado = false) {
        Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
             "Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, "
             "NoLibroRemu, Patronal, SegAccPat, ColMovFija, RolPrivado) VALUES (" +
             std::to_string(id) + ", 1, '" + rut + "', 'Sr.', '" + paterno + " " + materno + " " + nombres + "', '" +
             nombres + "', '" + paterno + "', '" + materno + "', " + std::to_string(Dia(2020, 1, 2)) + ", 1, 1, 0, " +
             std::to_string(idAFP) + ", 1, 1, " + std::to_string(Dia(1985, 6, 10)) + ", 0, 0, 0, 0, 0, 0, 0, " +
             (rolPrivado ? "1" : "0") + ")");
    }

    // The month's salary row and the Fonasa health row.
    void Sueldo(int32_t id, int32_t anoMes, int32_t idCCosto, double base = 1000000) {
        const std::string k = std::to_string(anoMes) + ", " + std::to_string(id);
        Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, DiasNoTrab, "
             "AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, HorasSem, DiasSemana, "
             "TSueldo, MinAtrasos) VALUES (" +
             k + ", 1, " + std::to_string(base) + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, " + std::to_string(idAFP) + ", " +
             std::to_string(idCCosto) + ", 30, 45, 5, 1, 0)");
        Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (" + k +
             ", 1, 1, 0, 0, 2)");
    }

    // A stored re-liquidation, not calculated.
    int32_t Reliq(int32_t idEmpl, int32_t pago, int32_t inicio, int32_t termino, double monto,
                  const std::string& descrip = "Reajuste", int32_t tipo = 1) {
        Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, ImpTrib, "
             "Descrip) VALUES (" +
             std::to_string(idEmpl) + ", 1, " + std::to_string(pago) + ", " + std::to_string(inicio) + ", " +
             std::to_string(termino) + ", " + std::to_string(monto) + ", " + std::to_string(tipo) + ", '" + descrip +
             "')");
        return static_cast<int32_t>(Num("SELECT Max(IdReliq) as N FROM Reliquidacion"));
    }

    // Runs a statement of the fixture; a failure fails the test.
    void Exec(const std::string& sql) {
        ASSERT_GE(ExecSql(DbSession.Db, sql, false), 0) << sql << "\n" << DbSession.LastErrText;
    }
    double Num(const std::string& sql) { return LeeNumero(sql, "N"); }
    double Col(const std::string& tabla, const std::string& col, const std::string& cond) {
        return Num("SELECT " + col + " as N FROM " + tabla + " WHERE " + cond);
    }
    bool EsNulo(const std::string& tabla, const std::string& col, const std::string& cond) {
        return Num("SELECT Count(*) as N FROM " + tabla + " WHERE " + col + " IS NULL AND " + cond) > 0;
    }
    bool HayResumen(int32_t idEmpl, int32_t anoMes) {
        return Num("SELECT Count(*) as N FROM Resumen WHERE idEmpl=" + std::to_string(idEmpl) +
                   " And AnoMes=" + std::to_string(anoMes)) > 0;
    }

    static int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

    TempDir dir_;
    int32_t idAFP = 0;
    int32_t idMutual = 0;
    int32_t adm = 0;
    int32_t ope = 0;
};

}  // namespace qsr::test
