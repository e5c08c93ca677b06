// A company for the salary-detail tests: a combined database in a temporary
// data folder, one company whose working month is April 2024 (30 days) with
// March before it, the two months' UF and minimum income, a superuser, and
// named builders for employees and salary rows with the defaults in one
// place.  Today is fixed at 15 April 2024.
#pragma once

#include <string>

#include "common/Clock.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/EmpresaFixture.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"

namespace qsr::test {

// An employee row; the defaults are an active, insured Chilean employee of
// the current pension regime.
struct EmpleadoPrueba {
    std::string paterno;
    std::string materno;
    std::string nombres;
    // Stored without its check digit. The grid shows it formatted, as 12345678 shows as
    // 12.345.678-5.
    int32_t rut = 0;
    bool activo = true;
    int32_t conSegCes = 1;
    int32_t nacional = 0;
    // Marks the employer, whose copied salary follows the pension cap in the copy tests.
    bool patronal = false;
    int32_t regimen = 0;
    // A day number as Dia returns it; 0 by default.
    int32_t fTermino = 0;
    bool rolPrivado = false;
};

// A salary row as the grid would have stored it: a monthly salary of
// 500.000 for 30 days and 45 hours a week.
struct SueldoPrueba {
    // Under 3000 a base shows with two decimals as an amount in UF (2.5 shows "2,50"). -1 shows as
    // "-1,00".
    double base = 500'000;
    int32_t tSueldo = 1;
    double dias = 30;
    double horas = 45;
    double diasSemana = 5;
    int32_t idCCosto = 0;
    int32_t tramo = 0;
    double diasNoTrab = 0;
    // Bono, colac and moviliz at 0 are written as NULL, not as 0.
    double bono = 0;
    double ptPesado = 0;
    int32_t idZona = 0;
    double colac = 0;
    double moviliz = 0;
};

class SueldosTest : public EmpresaTest {
protected:
    static constexpr int32_t kMes = 202404;
    static constexpr int32_t kMesAnt = 202403;

    // The base is set up first, then the clock is fixed and the combined database opened before
    // the company is created. EmpresaActual and the options globals are filled or reset here
    // because the code under test reads them.
    void SetUp() override {
        EmpresaTest::SetUp();
        // DaysFromCivil counts whole days; the added 0.4 places the fixed moment within 15 April.
        SetClockForTests(DaysFromCivil(2024, 4, 15) + 0.4);
        Abre(DbLayout::Combined);
        idEmp_ = Nueva(76111222, "COMERCIAL LOS ROBLES LTDA.", kMes);
        EmpresaActual.idEmpresa = idEmp_;
        EmpresaActual.Rut = 76111222;
        EmpresaActual.RazonSoc = "COMERCIAL LOS ROBLES LTDA.";
        EmpresaActual.AnoMes = kMes;
        EmpresaActual.MinAnoMes = kMesAnt;
        EmpresaActual.MaxAnoMes = kMes;
        Payroll().opciones = EmpConfigRecord{};
        OpcVer = OpcVerRecord{};
        // Family allowance goes by amount on every month of the company, which hides the bracket
        // columns in a normal load.
        Exec("UPDATE AnoMesEmpr SET AsigFamPorTramo=0 WHERE idEmpresa=" + E());
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo) VALUES (" + E() + ", " +
             std::to_string(kMesAnt) + ", 1, 0)");
        Indicadores(kMesAnt, 37'000, 460'000);
        Indicadores(kMes, 37'200, 500'000);
    }
    // OpcVer and the options are reset again because these globals outlive the fixture.
    void TearDown() override {
        OpcVer = OpcVerRecord{};
        Payroll().opciones = EmpConfigRecord{};
        EmpresaTest::TearDown();
    }

    std::string E() const { return std::to_string(idEmp_); }
    static std::string S(double v) { return StrDbl(v); }

    // Deleting first lets a test call it again for a month already set and replace its values
    // instead of adding a second row. UTM and IMM18 stay fixed at 65000 and 340000.
    void Indicadores(int32_t anoMes, double uf, double imm) {
        Exec("DELETE FROM UF WHERE AnoMes=" + std::to_string(anoMes));
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + std::to_string(anoMes) + ", " + S(uf) +
             ", 65000, " + S(imm) + ", 340000)");
    }
    // The largest id is taken to be the row just inserted, which holds as long as inserts are not
    // interleaved.
    int32_t UltimoId(const std::string& campo, const std::string& tabla) {
        return static_cast<int32_t>(Num("SELECT Max(" + campo + ") as N FROM " + tabla));
    }

    // FIngreso is fixed at 2 January 2020, Codigo at a single space, and idAFP at 1.
    int32_t Empleado(const EmpleadoPrueba& e) {
        Exec("INSERT INTO Empleados (idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, FIngreso, FTermino, Activo,"
             " Regimen, RolPrivado, ConSegCes, Nacional, Patronal, idAFP) VALUES (" +
             E() + ", '" + std::to_string(e.rut) + "', ' ', '" + e.nombres + "', '" + e.paterno + "', '" + e.materno +
             "', " + std::to_string(Dia(2020, 1, 2)) + ", " + std::to_string(e.fTermino) + ", " + (e.activo ? "1" : "0") +
             ", " + std::to_string(e.regimen) + ", " + (e.rolPrivado ? "1" : "0") + ", " + std::to_string(e.conSegCes) +
             ", " + std::to_string(e.nacional) + ", " + (e.patronal ? "1" : "0") + ", 1)");
        return UltimoId("idEmpl", "Empleados");
    }

    // Gratific is always stored as -1, which a load shows unchanged as "-1".
    int32_t Sueldo(int32_t idEmpl, int32_t anoMes, const SueldoPrueba& s = {}) {
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, TSueldo, DiasMensuales, HorasSem, DiasSemana,"
             " idCCosto, TramoAsigFam, DiasNoTrab, Bono, PTPesado, idZona, Colac, Moviliz, Gratific) VALUES (" +
             E() + ", " + std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + S(s.base) + ", " +
             std::to_string(s.tSueldo) + ", " + S(s.dias) + ", " + S(s.horas) + ", " + S(s.diasSemana) + ", " +
             std::to_string(s.idCCosto) + ", " + std::to_string(s.tramo) + ", " + S(s.diasNoTrab) + ", " +
             (s.bono != 0 ? S(s.bono) : std::string("NULL")) + ", " + S(s.ptPesado) + ", " + std::to_string(s.idZona) +
             ", " + (s.colac != 0 ? S(s.colac) : std::string("NULL")) + ", " +
             (s.moviliz != 0 ? S(s.moviliz) : std::string("NULL")) + ", -1)");
        return UltimoId("idSueldos", "Sueldos");
    }

    int32_t CCosto(const std::string& codigo, const std::string& descrip) {
        Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (" + E() + ", '" + codigo + "', '" +
             descrip + "', 1)");
        return UltimoId("idCCosto", "CCostos");
    }

    void Resumen(int32_t idEmpl, int32_t anoMes) {
        // Liquido is always 400000.
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (" + E() + ", " + std::to_string(anoMes) +
             ", " + std::to_string(idEmpl) + ", 400000)");
    }

    // cond is placed after WHERE exactly as given.
    int32_t Cuenta(const std::string& tabla, const std::string& cond) {
        return static_cast<int32_t>(Num("SELECT count(*) as N FROM " + tabla + " WHERE " + cond));
    }

    // Every stored salary row of the company, one line each, to compare a
    // table before and after.
    std::string Volcado() {
        std::string t;
        for (Consulta q("SELECT * FROM Sueldos WHERE idEmpresa=" + E() + " ORDER BY idSueldos"); !q.Eof(); q.MoveNext())
            t += std::to_string(q.Lng("idSueldos")) + ":" + std::to_string(q.Lng("AnoMes")) + ":" +
                 std::to_string(q.Lng("idEmpl")) + ":" + S(q.Dbl("SueldoBase")) + ":" + S(q.Dbl("DiasMensuales")) +
                 ":" + S(q.Dbl("HorasSem")) + ":" + S(q.Dbl("DiasNoTrab")) + ":" + S(q.Dbl("Colac")) + "\n";
        return t;
    }

    // The grid row of an employee, -1 when none.
    static int32_t FilaDe(const GridModel& g, int32_t idEmpl) {
        // Scans from the first data row and returns the first match.
        for (int32_t r = kSuPrimeraFila; r < g.Rows(); ++r)
            if (SuId(g, r, kSuIdEmpl) == idEmpl) return r;
        return -1;
    }

    // Set in SetUp; E() turns it into SQL text.
    int32_t idEmp_ = 0;
};

}  // namespace qsr::test
