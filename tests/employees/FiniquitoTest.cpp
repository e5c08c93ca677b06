// The severance proposal computed without a window, on the termination
// worked by hand in FiniquitoFixture.h: every figure of the fixture, the
// causes that change it, the years indemnified, the stops with their
// messages, the clerk's corrections, the 64-bit amounts and the save.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/Numbers.h"
#include "employees/Finiquito.h"
#include "employees/FiniquitoFixture.h"
#include "payroll/Empleado.h"
#include "payroll/RegLiquidacion.h"

namespace qsr::test {
namespace {

class CalcFiniquitoTest : public FiniquitoTest {
protected:
    RegLiquidacion Empl() {
        RegLiquidacion e;
        e.idEmpl = idEmpl;
        EXPECT_TRUE(LeeEmpleado(Payroll(), e));
        return e;
    }
    ResultadoFiniquito Calcula(bool calcular = true, bool bVar = false, const PideCausalFn& pide = {}) {
        Sink().Clear();
        return CalcFiniquito(Payroll(), Empl(), calcular, bVar, pide);
    }
    bool Mostro(const std::string& texto) const {
        for (const auto& m : Sink().shown)
            if (m.text.find(texto) != std::string::npos) return true;
        return false;
    }
    // Hired on ingreso, indefinite, nothing of the vacation taken, dismissed
    // under Art. 161 with its last day on termino, and computed.
    ResultadoFiniquito DespedidoPorNecesidades(int32_t ingreso, int32_t termino) {
        Exec("DELETE FROM CausaFiniq");
        TerminaEl(termino);
        Causa(kCausalNecesidades, 0, AnoMesDe(termino));
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(ingreso) +
             ", Indefinido=1, VacaUsadas=0 WHERE idEmpl=" + Id());
        return Calcula();
    }
};

TEST_F(CalcFiniquitoTest, FiguresOfTheFixtureWorkedByHand) {
    Causa(kCausalNecesidades);
    const ResultadoFiniquito r = Calcula();
    ASSERT_TRUE(r.ok) << Sink().Last();
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    const PropFiniquito& p = r.prop;
    EXPECT_EQ(p.AnoMesRetiro, kRetiro);
    // The latest complete month up to the termination, not November.
    EXPECT_EQ(p.UAnoMes, kAgosto);
    EXPECT_TRUE(r.mesCompleto);
    EXPECT_EQ(p.idMov, idMov);
    EXPECT_EQ(p.SBase, 800000);
    EXPECT_EQ(p.BFijos, 50000);
    EXPECT_EQ(p.Colac, 30000);
    EXPECT_EQ(p.Moviliz, 20000);
    EXPECT_EQ(p.BVariab, 0);
    EXPECT_EQ(p.Gratif, 133396);
    EXPECT_EQ(p.SalarioVac, 800000);
    EXPECT_EQ(p.SalarioIndem, 1033396);
    EXPECT_EQ(p.TopeAnual, 2700000);
    EXPECT_DOUBLE_EQ(p.AnosServ, (78 + 15.0 / 30) / 12);
    EXPECT_EQ(p.AnosIndem, 7);
    EXPECT_EQ(p.IndemAnosServ, 7233772);
    EXPECT_EQ(p.IndAnos, 7233772);
    EXPECT_TRUE(p.bAviso);
    EXPECT_EQ(p.IndAviso, 1033396);
    EXPECT_TRUE(r.vacaciones);
    EXPECT_EQ(p.DiasAdeudados, 3);
    EXPECT_EQ(p.TopeDiasVac, 0);
    EXPECT_NEAR(p.DiasVacPagar, 6.13, 1e-5);
    EXPECT_EQ(p.IndFeriado, 163467);
    EXPECT_TRUE(p.bAFC);
    EXPECT_EQ(p.AFC, -44800);
    EXPECT_EQ(p.RetAlimentos, 0);
    EXPECT_EQ(p.Finiquito, 8385835);
    EXPECT_EQ(p.Descrip, "Necesidades de la empresa, establecimiento o servicio.");
    EXPECT_EQ(p.AnoMes, kRetiro);
    EXPECT_FALSE(r.conRetAlimentos);
}

// What each cause changes: the notice indemnity only for 18 without 30
// days' notice, the discount for 18 and 19, nothing of the indemnities and
// no discount row at or below 7, a discount row of 0 for other causes.
TEST_F(CalcFiniquitoTest, CausesThatChangeTheProposal) {
    struct Caso {
        int32_t codigo;
        int32_t aviso;
        bool bAviso;
        int64_t indAviso;
        int32_t anosIndem;
        bool bAFC;
        int64_t afc;
        int64_t finiquito;
    };
    const int32_t avisoA30 = Dia(2021, 8, 16);
    const int32_t avisoA29 = Dia(2021, 8, 17);
    const Caso casos[] = {
        {kCausalNecesidades, 0, true, 1033396, 7, true, -44800, 8385835},
        {kCausalNecesidades, avisoA29, true, 1033396, 7, true, -44800, 8385835},
        {kCausalNecesidades, avisoA30, false, 0, 7, true, -44800, 7233772 + 163467 - 44800},
        {kCausalDesahucio, 0, false, 0, 7, true, -44800, 7233772 + 163467 - 44800},
        {4, 0, false, 0, 0, false, 0, 163467},   // resignation, Art. 159 No. 2
        {24, 0, false, 0, 0, true, 0, 163467},   // Art. 160: the discount row shows 0
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.codigo) + " aviso " + std::to_string(c.aviso));
        Exec("DELETE FROM CausaFiniq");
        Causa(c.codigo, c.aviso);
        const ResultadoFiniquito r = Calcula();
        ASSERT_TRUE(r.ok) << Sink().Last();
        EXPECT_EQ(r.prop.bAviso, c.bAviso);
        EXPECT_EQ(r.prop.IndAviso, c.indAviso);
        EXPECT_EQ(r.prop.AnosIndem, c.anosIndem);
        EXPECT_EQ(r.prop.bAFC, c.bAFC);
        EXPECT_EQ(r.prop.AFC, c.afc);
        EXPECT_EQ(r.prop.Finiquito, c.finiquito);
    }
}

// Years indemnified (Art. 163): at most 11, a fraction only when over six
// months, nothing for a contract that lasted less than a year.  Service
// from the hire day to 15 September 2021, both worked:
//  - from 16 March 2018: 3 years and 6 months exactly, 3;
//  - from 15 March 2018: 3 years, 6 months and 1 day, 4;
//  - from 16 March 2019: 2 years and 6 months, 2 (none on a fixed term);
//  - from 29 May 2009: 12 years, 3 months (to 28 August) and 18 days of
//    the month from 29 August to 28 September, thirtieths of a month
//    whatever its length: (147 + 18/30) / 12 = 12,3, at most 11;
//  - from 10 February 2011: 10 years, 7 months and 6 days, (127 + 6/30) / 12
//    = 10,6, 11;
//  - from 16 March 2021: 6 months, none;
//  - from 5 September 2021: 11 days, none.
TEST_F(CalcFiniquitoTest, YearsIndemnifiedByServiceContractAndCause) {
    struct Caso {
        int32_t ingreso;
        int32_t indefinido;
        int32_t codigo;
        double anosServ;
        int32_t anosIndem;
    };
    const Caso casos[] = {
        {Dia(2018, 3, 16), 1, kCausalNecesidades, 3.5, 3},
        {Dia(2018, 3, 15), 1, kCausalNecesidades, 3.5 + 1.0 / 360, 4},
        {Dia(2019, 3, 16), 1, kCausalDesahucio, 2.5, 2},
        {Dia(2009, 5, 29), 1, kCausalNecesidades, 12.3, 11},
        {Dia(2011, 2, 10), 1, kCausalDesahucio, 10.6, 11},
        {Dia(2021, 3, 16), 0, kCausalNecesidades, 0.5, 0},  // under a year: none (Art. 163)
        {Dia(2019, 3, 16), 0, kCausalDesahucio, 2.5, 0},
        {Dia(2021, 9, 5), 1, kCausalNecesidades, 11.0 / 360, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.anosServ));
        Exec("DELETE FROM CausaFiniq");
        Causa(c.codigo);
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(c.ingreso) +
             ", Indefinido=" + std::to_string(c.indefinido) + " WHERE idEmpl=" + Id());
        const ResultadoFiniquito r = Calcula();
        ASSERT_TRUE(r.ok) << Sink().Last();
        EXPECT_NEAR(r.prop.AnosServ, c.anosServ, 1e-9);
        EXPECT_EQ(r.prop.AnosIndem, c.anosIndem);
    }
    // The last one has 11 days, the termination day among them: told, and
    // computed from September's data.
    EXPECT_TRUE(Mostro("El trabajador leva menos de un mes en la empresa (11 días)")) << Sink().Last();
}

// The service of Art. 163 runs from the first day to the last, both
// worked.  Dismissed under Art. 161 on Sunday 30 June 2024 on an
// indefinite contract; May 2024 is the data month: base 800.000, meal
// 30.000, transport 20.000, the gratification 25 % of the base within
// 337.000 x 4,75 / 12 = 133.396: a salary of 983.396, below 90 UF.
//  - hired 1 July 2023: one year to 30 June 2024, 1 year: 983.396.
//    Vacation: the year completed owes 15 working days, laid from Monday
//    1 July 2024 over the weekends and the holiday of Tuesday 16 July:
//    1-5, 8-12, 15, 17-19 and 22 July, 22 calendar days.
//  - hired 30 December 2021: two years to 29 December 2023, six months to
//    29 June 2024 and 30 June: a fraction above six months, 3 years, 3 x
//    983.396 = 2.950.188.
//  - hired 1 January 2022: two years and six months exactly, 2 years.
//  - hired 1 January 2021: three years and six months exactly, 3 years.
//  - hired 15 January 2024: five months to 14 June and 16 days, no year.
//    Vacation: 1,25 x 5 + 1,25 x 16/30 = 6,9167 -> 6,92 working days, 7
//    laid from 1 July (1-5, 8 and 9 July): 9 calendar days less the 0,08
//    not owed, 8,92.
TEST_F(CalcFiniquitoTest, ServiceCountsTheTerminationDay) {
    TerminaEl(Dia(2024, 6, 30));
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 7, 16)) + ")");
    Causa(kCausalNecesidades, 0, 202406);
    struct Caso {
        int32_t ingreso;
        double anosServ;
        int32_t anosIndem;
        int64_t indAnos;
        double diasVacPagar;  // < 0: not looked at
    };
    const Caso casos[] = {
        {Dia(2023, 7, 1), 1, 1, 983396, 22},
        {Dia(2021, 12, 30), (30 + 1.0 / 30) / 12, 3, 2950188, -1},
        {Dia(2022, 1, 1), 2.5, 2, 1966792, -1},
        {Dia(2021, 1, 1), 3.5, 3, 2950188, -1},
        {Dia(2024, 1, 15), (5 + 16.0 / 30) / 12, 0, 0, 8.92},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(FmtFechaTexto(c.ingreso, 0));
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(c.ingreso) +
             ", Indefinido=1, VacaUsadas=0 WHERE idEmpl=" + Id());
        const ResultadoFiniquito r = Calcula();
        ASSERT_TRUE(r.ok) << Sink().Last();
        EXPECT_EQ(r.prop.UAnoMes, 202405);
        EXPECT_EQ(r.prop.SalarioIndem, 983396);
        EXPECT_NEAR(r.prop.AnosServ, c.anosServ, 1e-9);
        EXPECT_EQ(r.prop.AnosIndem, c.anosIndem);
        EXPECT_EQ(r.prop.IndAnos, c.indAnos);
        if (c.diasVacPagar >= 0) {
            EXPECT_NEAR(r.prop.DiasVacPagar, c.diasVacPagar, 1e-5);
        }
    }
}

// Service by the calendar at month ends (Civil Code art. 48), dismissed
// under Art. 161 on an indefinite contract, the month before the
// termination as data month: a salary of 983.396 as above.
//  - hired 1 August 2022, last day 30 July 2023: 11 months and 30 days of
//    July's 31, 364 days: no year (Art. 163 needs a year), so no indemnity
//    and nothing to discount of the unemployment contributions.  The years
//    shown count the month begun short of its end, at most 29 thirtieths:
//    (11 + 29/30) / 12 = 0,997, not a whole year.
//    Vacation (Art. 73): 1,25 x 11 + 1,25/30 x 30 = 15 days, laid from
//    Monday 31 July 2023 over the weekends and the holiday of Tuesday 15
//    August: 31 July, 1-4, 7-11, 14, 16-18 and 21 August, 22 calendar days.
//  - hired 31 October 2020, last day 30 April 2022: April lacks the 31st,
//    its last day ends the 18th month: 1 year and 6 months exactly, a
//    fraction not over six months: 1 year, 983.396.
//  - hired 29 February 2016, last day 28 February 2017: February lacks the
//    29th, 12 months exactly: 1 year, 983.396.  Vacation: 15 days, laid
//    from Wednesday 1 March 2017 to Tuesday 21 March: 21 calendar days; no
//    holiday stored for 2017, which the proposal names.
TEST_F(CalcFiniquitoTest, ServiceByTheCalendarAtMonthEnds) {
    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2017, 1, 1)) + " AND " +
         std::to_string(Dia(2017, 12, 31)));
    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2023, 1, 1)) + " AND " +
         std::to_string(Dia(2023, 12, 31)));
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2023, 8, 15)) + ")");
    struct Caso {
        int32_t ingreso, termino;
        double anosServ;
        int32_t anosIndem;
        int64_t indAnos;
        double diasVacPagar;  // < 0: not looked at
        std::vector<int32_t> sinFestivos;
    };
    const Caso casos[] = {
        {Dia(2022, 8, 1), Dia(2023, 7, 30), (11 + 29.0 / 30) / 12, 0, 0, 22, {}},
        {Dia(2020, 10, 31), Dia(2022, 4, 30), 1.5, 1, 983396, -1, {}},
        {Dia(2016, 2, 29), Dia(2017, 2, 28), 1, 1, 983396, 21, {2017}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(FmtFechaTexto(c.ingreso, 0));
        const ResultadoFiniquito r = DespedidoPorNecesidades(c.ingreso, c.termino);
        ASSERT_TRUE(r.ok) << Sink().Last();
        EXPECT_EQ(r.prop.SalarioIndem, 983396);
        EXPECT_NEAR(r.prop.AnosServ, c.anosServ, 1e-9);
        EXPECT_EQ(r.prop.AnosIndem, c.anosIndem);
        EXPECT_EQ(r.prop.IndAnos, c.indAnos);
        if (c.indAnos == 0) {
            EXPECT_EQ(r.prop.AFC, 0);
        }
        if (c.diasVacPagar >= 0) {
            EXPECT_NEAR(r.prop.DiasVacPagar, c.diasVacPagar, 1e-5);
            EXPECT_EQ(r.anosSinFestivos, c.sinFestivos);
        }
    }
}

// The vacation of the month begun is paid in thirtieths of a month (1,25
// working days a month, 1,25/30 a day) whatever the month's length.
// Dismissed under Art. 161 on an indefinite contract, nothing taken, no
// holiday in the days laid, the month before the termination as data
// month: 800.000 a month for the vacation, 26.666,67 a day.
//  - hired 1 September 2023, last day Friday 30 August 2024: 11 months to
//    31 July and 30 days of August: 13,75 + 1,25 = 15 days; laid from
//    Saturday 31 August: 2-6, 9-13 and 16-20 September, 21 calendar days,
//    560.000.  Not a year: (11 + 29/30) / 12 shown, no indemnity.
//  - hired 1 January 2024, last day Saturday 12 October 2024: 9 months to
//    30 September and 12 days of October: 11,25 + 0,5 = 11,75 days, 12
//    laid from Sunday 13 October: 14-18, 21-25, 28 and 29 October, 17
//    calendar days less the 0,25 not owed: 16,75, 446.666,67 -> 446.667.
TEST_F(CalcFiniquitoTest, VacationOfTheMonthBegunInThirtieths) {
    struct Caso {
        int32_t ingreso, termino;
        double anosServ;
        double diasVacPagar;
        int64_t indFeriado;
    };
    const Caso casos[] = {
        {Dia(2023, 9, 1), Dia(2024, 8, 30), (11 + 29.0 / 30) / 12, 21, 560000},
        {Dia(2024, 1, 1), Dia(2024, 10, 12), (9 + 12.0 / 30) / 12, 16.75, 446667},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(FmtFechaTexto(c.ingreso, 0));
        Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(c.termino + 1) + " AND " +
             std::to_string(c.termino + 31));
        const ResultadoFiniquito r = DespedidoPorNecesidades(c.ingreso, c.termino);
        ASSERT_TRUE(r.ok) << Sink().Last();
        EXPECT_EQ(r.prop.SalarioVac, 800000);
        EXPECT_NEAR(r.prop.AnosServ, c.anosServ, 1e-9);
        EXPECT_EQ(r.prop.AnosIndem, 0);
        EXPECT_NEAR(r.prop.DiasVacPagar, c.diasVacPagar, 1e-5);
        EXPECT_EQ(r.prop.IndFeriado, c.indFeriado);
    }
}

// A vacation entered past the last day worked was taken only up to it; the
// rest is owed (Art. 73).  Hired 1 March 2023, dismissed under Art. 161,
// last day Wednesday 13 March 2024: 12 months and 13 days earn
// 15 + 1,25 x 13/30 = 15,5417 -> 15,54.  Of the vacation entered for 11-15
// March (5 working days) the 11th, 12th and 13th were taken: 12,54 owed, 12
// whole days laid from Thursday 14 March over the weekends and Good Friday
// 29 March (14, 15, 18-22, 25-28 March and 1 April), 19 calendar days plus
// 0,54: 19,54, at 800.000 / 30 a day 521.066,67 -> 521.067.
TEST_F(CalcFiniquitoTest, AVacationRunningPastTheLastDayIsOwedForTheDaysAfterIt) {
    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2024, 3, 14)) + " AND " +
         std::to_string(Dia(2024, 4, 30)));
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 3, 29)) + ")");
    Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, nHoras, Tipo, Ano) VALUES (" +
         Emp() + ", " + Id() + ", 202403, 11, 5, 5, 0, 1, 2024)");
    const ResultadoFiniquito r = DespedidoPorNecesidades(Dia(2023, 3, 1), Dia(2024, 3, 13));
    ASSERT_TRUE(r.ok) << Sink().Last();
    EXPECT_EQ(r.prop.SalarioVac, 800000);
    EXPECT_EQ(r.prop.DiasAdeudados, 13);
    EXPECT_NEAR(r.prop.DiasVacPagar, 19.54, 1e-5);
    EXPECT_EQ(r.prop.IndFeriado, 521067);
}

// The severance table worked from the Labour Code, cause 18 without notice,
// terminated 15 September 2021 (cap 90 UF of August = 2.700.000; minimum
// wage 337.000, gratification cap 337.000 x 4,75 / 12 = 133.396):
//  - hired 15 January 2021, 8 months and a day: no years indemnity (Art.
//    163 needs a year); the notice month is paid: 1.033.396.
//  - hired 15 February 2014, 7 years 7 months and a day, base 3.000.000: the fraction
//    is over six months, 8 years; the salary is over the cap, so 8 x
//    2.700.000 = 21.600.000 and the notice 2.700.000.
//  - hired 15 September 2009, 12 years and a day, base 1.500.000 and no other pay:
//    with the gratification paid monthly the salary is 1.500.000 + 133.396 =
//    1.633.396, 11 x = 17.967.356; with months that carry none it is
//    1.500.000, 11 x = 16.500.000 (Art. 172 counts only what is paid month
//    by month).
TEST_F(CalcFiniquitoTest, SeveranceTableOfCases) {
    struct Caso {
        const char* nombre;
        int32_t ingreso;
        double sueldo;
        double bono;       // the fixed severance bonus of August
        double gratif;     // the gratification stored with each month
        int32_t anosIndem;
        int64_t salario;   // monthly salary for indemnities
        int64_t indAnos;
        int64_t indAviso;
    };
    const Caso casos[] = {
        {"8 meses", Dia(2021, 1, 15), 800000, 50000, 133396, 0, 1033396, 0, 1033396},
        {"7 años 7 meses sobre 90 UF", Dia(2014, 2, 15), 3000000, 0, 133396, 8, 3133396, 21600000, 2700000},
        {"12 años con gratificación mensual", Dia(2009, 9, 15), 1500000, 0, 133396, 11, 1633396, 17967356, 1633396},
        {"12 años sin gratificación mensual", Dia(2009, 9, 15), 1500000, 0, 0, 11, 1500000, 16500000, 1500000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Exec("DELETE FROM CausaFiniq");
        Causa(kCausalNecesidades);
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(c.ingreso) + ", Indefinido=1 WHERE idEmpl=" + Id());
        Exec("UPDATE Sueldos SET SueldoBase=" + std::to_string(c.sueldo) + ", Colac=" +
             std::string(c.bono > 0 ? "30000" : "0") + ", Moviliz=" + std::string(c.bono > 0 ? "20000" : "0") +
             " WHERE idEmpl=" + Id());
        Exec("UPDATE BonosAdm SET Valor=" + std::to_string(c.bono) + " WHERE idEmpl=" + Id());
        Exec("UPDATE Resumen SET Gratif=" + std::to_string(c.gratif) + " WHERE idEmpl=" + Id());
        const ResultadoFiniquito r = Calcula();
        ASSERT_TRUE(r.ok) << Sink().Last();
        EXPECT_EQ(r.prop.AnosIndem, c.anosIndem);
        EXPECT_EQ(r.prop.SalarioIndem, c.salario);
        EXPECT_EQ(r.prop.IndAnos, c.indAnos);
        EXPECT_EQ(r.prop.IndAviso, c.indAviso);
    }
}

// The discount is the employer's 1,6 % into the individual account, on the
// months of the indefinite contract only: twelve stored months of 4.000.000
// give 768.000 (the whole 2,4 % would be 1.152.000); a month on a
// fixed-term contract adds nothing.
TEST_F(CalcFiniquitoTest, UnemploymentDiscountIsTheIndividualAccountShare) {
    Causa(kCausalNecesidades);
    Exec("DELETE FROM Resumen WHERE idEmpl=" + Id() + " And AnoMes<>" + std::to_string(kAgosto));
    Exec("UPDATE Resumen SET ImponSegCes=4000000, SegCesEmpl=96000 WHERE idEmpl=" + Id());
    for (int32_t m = 202009; m <= 202109; ++m) {
        if (m % 100 > 12) m = (m / 100 + 1) * 100 + 1;
        if (m == kAgosto) continue;
        MesGuardado(m, 4000000, m == kRetiro ? 400000 : 0);
    }
    // Thirteen months September 2020 to September 2021; the first one on a
    // fixed-term contract.
    Exec("UPDATE Resumen SET ContrIndef=0 WHERE idEmpl=" + Id() + " And AnoMes=202009");
    const ResultadoFiniquito r = Calcula();
    ASSERT_TRUE(r.ok) << Sink().Last();
    EXPECT_EQ(r.prop.AFC, -768000);
}

TEST_F(CalcFiniquitoTest, StopsWithItsMessage) {
    Causa(kCausalNecesidades);
    // Load mode before anything was stored.
    ResultadoFiniquito r = Calcula(false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Sink().Last(), "No se encontró el cálculo de finiquito, recuerde que debe guardarlo después de calcular "
                             "o hacer modificaciones.");

    // Without the UF of the month before the termination there is no cap:
    // nothing is proposed (it would have been a cap of -90 pesos).
    Exec("UPDATE Empleados SET FTermino=" + std::to_string(Dia(2021, 10, 5)) + " WHERE idEmpl=" + Id());
    Exec("DELETE FROM UF WHERE AnoMes=202109");
    r = Calcula();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.ocultaMod);
    EXPECT_EQ(Sink().Last(), "Falta el valor de la UF de Septiembre 2021, necesario para el tope de las "
                             "indemnizaciones (90 UF).\r\nIngréselo y vuelva a calcular.");

    // No termination date.
    Exec("UPDATE Empleados SET FTermino=0 WHERE idEmpl=" + Id());
    r = Calcula();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Sink().Last(), "Este trabajador no está finiquitado.");
}

TEST_F(CalcFiniquitoTest, MissingCauseIsAskedForAndEntered) {
    int llamadas = 0;
    const PideCausalFn pide = [&](int32_t anoMes, int32_t empl) {
        ++llamadas;
        EXPECT_EQ(anoMes, kRetiro);
        EXPECT_EQ(empl, idEmpl);
        Causa(kCausalDesahucio);
        return int32_t(1);
    };
    Sink().answers = {vbNo};
    ResultadoFiniquito r = CalcFiniquito(Payroll(), Empl(), true, false, pide);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(llamadas, 0);
    EXPECT_EQ(Sink().Last(), "Falta indicar la causal de término de contrato.\r\n¿Desea ingresarla?");
    Sink().Clear();
    Sink().answers = {vbYes};
    r = CalcFiniquito(Payroll(), Empl(), true, false, pide);
    EXPECT_EQ(llamadas, 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.prop.CodArtic, kCausalDesahucio);
    EXPECT_EQ(r.prop.IndAviso, 0);
}

TEST_F(CalcFiniquitoTest, VariableBonusesAndWeeklyRest) {
    Causa(kCausalNecesidades);
    Exec("UPDATE Resumen SET ValSemCorr=30000 WHERE AnoMes IN (202108, 202109)");
    // Fixed mode: no variable bonus in September.
    Bono("PROD", 202107, 90000);
    ResultadoFiniquito r = Calcula(true, false);
    EXPECT_EQ(r.prop.BVariab, 0);
    EXPECT_EQ(r.prop.SemCorr, 0);

    // Variable mode without variable bonuses in July to September? July has
    // one: averaged over July alone (the months from the first to the last
    // that has one), and the weekly rest over those months too.
    r = Calcula(true, true);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(r.prop.nMeses, 1);
    EXPECT_EQ(r.prop.BVariab, 90000);
    EXPECT_EQ(r.prop.SemCorr, 60000);
    EXPECT_EQ(r.prop.SalarioVac, 800000 + 90000 + 60000);

    // A variable bonus in September: fixed mode tells it and still counts it.
    Bono("PROD", kRetiro, 45000);
    r = Calcula(true, false);
    EXPECT_EQ(Sink().Last(), "Hay 1 bonos variables.");
    EXPECT_EQ(r.prop.BVariab, 45000);
    EXPECT_EQ(r.prop.SalarioIndem, 1033396 + 45000);

    // Variable mode without any: told, the weekly rest over 3 months.
    Exec("DELETE FROM BonosAdm WHERE idTBono IN (SELECT idTBono FROM TiposBono WHERE CodTBono='PROD')");
    r = Calcula(true, true);
    EXPECT_EQ(Sink().Last(), "No hay bonos variables.");
    EXPECT_EQ(r.prop.nMeses, 3);
    EXPECT_EQ(r.prop.SemCorr, 20000);
}

// The clerk's corrections of the input rows.
TEST(AsignaEntradaTest, LimitsSignsAndRounding) {
    test::Sink().Clear();
    PropFiniquito p;
    p.AnosServ = 5.3;
    p.DiasAdeudados = 10;
    struct Caso {
        int16_t codigo;
        const char* texto;
        const char* muestra;
        double valor;
        bool aviso;
    };
    const Caso casos[] = {
        {kFqSBase, "812345", "812.345", 812345, false},
        {kFqAnosIndem, "45", "40", 40, true},
        {kFqAnosIndem, "9", "9", 9, true},
        {kFqAnosIndem, "5", "5", 5, false},
        {kFqDiasVacPagar, "500", "400,00", 400, true},
        {kFqDiasVacPagar, "20,5", "20,50", 20.5, true},
        {kFqDiasVacPagar, "12,25", "12,25", 12.25, false},
        {kFqAFC, "12000", "-12.000", -12000, false},
        {kFqAFC, "-12000", "-12.000", -12000, false},
        {kFqRetAlimentos, "150000", "-150.000", -150000, false},
        {kFqRetAlimentos, "", "", 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.codigo) + " " + c.texto);
        test::Sink().Clear();
        EXPECT_EQ(AsignaEntrada(p, c.codigo, c.texto), c.muestra);
        EXPECT_DOUBLE_EQ(ValorCodigo(p, c.codigo), c.valor);
        EXPECT_EQ(!test::Sink().shown.empty(), c.aviso);
    }
}

TEST(RecalcFiniquitoTest, CapAndSixtyFourBitAmounts) {
    test::Sink().Clear();
    PropFiniquito p;
    p.SBase = 3000000;
    p.TopeAnual = 2700000;
    p.AnosIndem = 7;
    p.bAviso = true;
    p.DiasVacPagar = 3;
    RecalcFiniquito(p);
    // Above 90 UF both indemnities take the cap; vacation stays on the salary.
    EXPECT_EQ(p.IndemAnosServ, 7 * 2700000);
    EXPECT_EQ(p.IndAviso, 2700000);
    EXPECT_EQ(p.IndFeriado, 300000);

    // Amounts past 32 bits are kept whole.
    p.SBase = 3000000000;
    p.TopeAnual = 3000000000;
    p.AnosIndem = 11;
    p.DiasVacPagar = 0;
    RecalcFiniquito(p);
    EXPECT_EQ(p.IndemAnosServ, int64_t{33000000000});
    EXPECT_EQ(p.Finiquito, int64_t{36000000000});
    EXPECT_GT(p.Finiquito, int64_t{std::numeric_limits<int32_t>::max()});

    // A day's value too large to price is told and paid as 0.
    p.DiasVacPagar = 400;
    RecalcFiniquito(p);
    EXPECT_EQ(p.IndFeriado, 0);
    EXPECT_EQ(test::Sink().Last(), "Valor inválidos");
}

// Law 19.728 Art. 13: the employer's contributions come off the
// years-of-service indemnity only, never above it.  Worked by hand:
//  - 8 months under Art. 161, salary 1.000.000 below 90 UF: no years
//    indemnity, the notice month 1.000.000, 11,96 vacation days x
//    1.000.000 / 30 = 398.666,67 -> 398.667; a discount of 128.000 has
//    nothing to come off: 1.000.000 + 398.667 = 1.398.667.
//  - 1 year on 100.000: the indemnity 100.000 bounds a 128.000 discount.
//  - 3 years on 1.000.000: 3.000.000 - 128.000 = 2.872.000.
//  - a cause without the discount ignores the amount typed.
TEST(RecalcFiniquitoTest, UnemploymentDiscountOnlyFromTheYearsIndemnity) {
    struct Caso {
        const char* nombre;
        int64_t sueldo;
        int32_t anos;
        bool aviso;
        double diasVac;
        bool bAFC;
        int64_t afc;
        int64_t finiquito;
    };
    const Caso casos[] = {
        {"8 meses art. 161", 1000000, 0, true, 11.96, true, 0, 1398667},
        {"indemnización menor que el descuento", 100000, 1, false, 0, true, -100000, 0},
        {"3 años", 1000000, 3, false, 0, true, -128000, 2872000},
        {"causal sin descuento", 1000000, 0, false, 0, false, -128000, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PropFiniquito p;
        p.SBase = c.sueldo;
        p.TopeAnual = 2700000;
        p.AnosIndem = c.anos;
        p.bAviso = c.aviso;
        p.DiasVacPagar = c.diasVac;
        p.bAFC = c.bAFC;
        AsignaEntrada(p, kFqAFC, "128000");
        RecalcFiniquito(p);
        EXPECT_EQ(p.AFC, c.afc);
        EXPECT_EQ(p.Finiquito, c.finiquito);
    }
    // The row stays an input: once years are given, a typed discount counts.
    PropFiniquito p;
    p.SBase = 1000000;
    p.TopeAnual = 2700000;
    p.bAFC = true;
    RecalcFiniquito(p);
    AsignaEntrada(p, kFqAnosIndem, "2");
    AsignaEntrada(p, kFqAFC, "50000");
    RecalcFiniquito(p);
    EXPECT_EQ(p.AFC, -50000);
    EXPECT_EQ(p.Finiquito, 1950000);
}

// The discount is worked from the contributions each time the indemnity
// changes, up as well as down: 128.000 of contributions, a salary below 90
// UF (cap 2.700.000), nothing else paid:
//  - no years on 100.000: nothing to discount, nothing to pay;
//  - 1 year: the indemnity 100.000 bounds it, 100.000 - 100.000 = 0;
//  - the salary raised to 1.000.000: the whole 128.000, 872.000;
//  - 2 years: 2.000.000 - 128.000 = 1.872.000;
//  - back to no years: nothing again;
//  - 1 year again: 1.000.000 - 128.000 = 872.000.
TEST(RecalcFiniquitoTest, DiscountFollowsTheIndemnity) {
    test::Sink().Clear();
    PropFiniquito p;
    p.TopeAnual = 2700000;
    p.bAFC = true;
    AsignaEntrada(p, kFqAFC, "128000");
    const struct {
        int16_t codigo;
        const char* texto;
        int64_t afc;
        int64_t finiquito;
    } pasos[] = {
        {kFqAnosIndem, "0", 0, 0},
        {kFqAnosIndem, "1", -100000, 0},
        {kFqSBase, "1000000", -128000, 872000},
        {kFqAnosIndem, "2", -128000, 1872000},
        {kFqAnosIndem, "0", 0, 0},
        {kFqAnosIndem, "1", -128000, 872000},
    };
    p.SBase = 100000;
    for (const auto& paso : pasos) {
        SCOPED_TRACE(std::to_string(paso.codigo) + " " + paso.texto);
        AsignaEntrada(p, paso.codigo, paso.texto);
        RecalcFiniquito(p);
        EXPECT_EQ(p.AFC, paso.afc);
        EXPECT_EQ(p.Finiquito, paso.finiquito);
    }
}

// The fixture's termination moved to a hire of 15 January 2021: 8 months,
// no years indemnity, so the 44.800 of contributions is not discounted.
TEST_F(CalcFiniquitoTest, NoDiscountWithoutYearsIndemnity) {
    Causa(kCausalNecesidades);
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2021, 1, 15)) + ", Indefinido=1 WHERE idEmpl=" + Id());
    const ResultadoFiniquito r = Calcula();
    ASSERT_TRUE(r.ok) << Sink().Last();
    EXPECT_EQ(r.prop.AnosIndem, 0);
    EXPECT_TRUE(r.prop.bAFC);
    EXPECT_EQ(r.prop.AFC, 0);
    EXPECT_EQ(r.calculada.AFC, 0);
    EXPECT_EQ(r.prop.IndAviso, 1033396);
    EXPECT_EQ(r.prop.Finiquito, 1033396 + r.prop.IndFeriado);
}

// The clerk gives the years the calculation did not: hired 15 January
// 2021, 8 months and a day, no years computed and so no discount, though
// the contributions are 44.800 (the fixture's).  One year given: the
// indemnity 1.033.396 and the discount 44.800 come in together, the amount
// to pay up by 1.033.396 - 44.800 = 988.596.  Stored and loaded again, the
// discount still follows the years; a discount the clerk typed (30.000) is
// the one that follows from then on.
TEST_F(CalcFiniquitoTest, DiscountFollowsTheYearsTheClerkGives) {
    Causa(kCausalNecesidades);
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2021, 1, 15)) + ", VacaUsadas=0 WHERE idEmpl=" + Id());
    ResultadoFiniquito r = Calcula();
    ASSERT_TRUE(r.ok) << Sink().Last();
    PropFiniquito p = r.prop;
    ASSERT_EQ(p.AnosIndem, 0);
    ASSERT_EQ(p.AFC, 0);
    const int64_t sinAnos = p.Finiquito;
    AsignaEntrada(p, kFqAnosIndem, "1");
    RecalcFiniquito(p);
    EXPECT_EQ(p.IndAnos, 1033396);
    EXPECT_EQ(p.AFC, -44800);
    EXPECT_EQ(p.Finiquito, sinAnos + 988596);

    std::array<std::optional<double>, kFqUltimaEntrada + 1> entradas{};
    entradas[kFqAnosIndem] = 1;
    const std::string fila = " FROM CausaFiniq WHERE idEmpl=" + Id();
    const struct {
        const char* afc;  // typed by the clerk before the save, "" none
        int64_t descuento;
    } casos[] = {{"", 44800}, {"30000", 30000}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.afc);
        if (*c.afc) {
            AsignaEntrada(p, kFqAFC, c.afc);
            RecalcFiniquito(p);
        }
        ASSERT_TRUE(GrabaFiniquito(Payroll(), DbSession.Db, idEmpl, p, entradas, true));
        EXPECT_EQ(Num("SELECT AFC as N" + fila), -c.descuento);
        r = Calcula(false);
        ASSERT_TRUE(r.ok) << Sink().Last();
        p = r.prop;
        EXPECT_EQ(p.AnosIndem, 1);
        EXPECT_EQ(p.AFC, -c.descuento);
        AsignaEntrada(p, kFqAnosIndem, "0");
        RecalcFiniquito(p);
        EXPECT_EQ(p.AFC, 0);
        AsignaEntrada(p, kFqAnosIndem, "1");
        RecalcFiniquito(p);
        EXPECT_EQ(p.AFC, -c.descuento);
    }
}

TEST_F(CalcFiniquitoTest, SaveAndLoadPutTheClerksInputsBack) {
    Causa(kCausalNecesidades);
    ResultadoFiniquito r = Calcula();
    ASSERT_TRUE(r.ok);
    PropFiniquito p = r.prop;
    AsignaEntrada(p, kFqSBase, "900000");
    RecalcFiniquito(p);
    std::array<std::optional<double>, kFqUltimaEntrada + 1> entradas{};
    entradas[kFqSBase] = 900000;
    ASSERT_TRUE(GrabaFiniquito(Payroll(), DbSession.Db, idEmpl, p, entradas, true));
    const std::string fila = " FROM CausaFiniq WHERE idEmpl=" + Id();
    EXPECT_EQ(Num("SELECT SBase as N" + fila), 900000);
    EXPECT_EQ(Num("SELECT count(*) as N" + fila + " And BFijos IS NULL And TopeAnual IS NULL And DiasVacPagar IS NULL"),
              1);
    EXPECT_EQ(Num("SELECT Modif as N" + fila), 1);
    EXPECT_EQ(Num("SELECT FCalc as N" + fila), Dia(2024, 5, 15));
    EXPECT_EQ(Num("SELECT UAnoMes as N" + fila), kAgosto);
    EXPECT_EQ(Num("SELECT Finiquito as N" + fila), static_cast<double>(p.Finiquito));
    EXPECT_EQ(Num("SELECT AFC as N" + fila), -44800);

    r = Calcula(false);
    ASSERT_TRUE(r.ok) << Sink().Last();
    EXPECT_TRUE(r.modif);
    EXPECT_TRUE(r.guardado[kFqSBase]);
    EXPECT_FALSE(r.guardado[kFqBFijos]);
    EXPECT_EQ(r.prop.SBase, 900000);
    EXPECT_EQ(r.calculada.SBase, 800000);
    EXPECT_EQ(r.prop.Finiquito, p.Finiquito);

    // A cause row gone: nothing stored, and told.
    Exec("DELETE FROM CausaFiniq");
    Sink().Clear();
    EXPECT_FALSE(GrabaFiniquito(Payroll(), DbSession.Db, idEmpl, p, entradas, true));
    EXPECT_NE(Sink().Last().find("la propuesta no se guardó"), std::string::npos);
}

}  // namespace
}  // namespace qsr::test
