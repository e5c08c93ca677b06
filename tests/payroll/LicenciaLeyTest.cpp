// Law 21.227 movements and the reference bases of months with medical leave.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "payroll/BaseSinLicencia.h"
#include "payroll/Ley21227.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;

namespace {

class Ley21227Test : public BaseDatosLiq {
protected:
    void Mov(int32_t mes, int32_t tipo, int32_t desde, int32_t hasta, double pactado = 0) {
        Exec("INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa, Reduc21227, ImponPactado, "
             "PRenta21227, PlanUF21227, PagoAFC21227) VALUES (5, " + std::to_string(mes) + ", " + std::to_string(tipo) +
             ", " + std::to_string(desde) + ", " + std::to_string(hasta) + ", 1, 0.5, " + std::to_string(pactado) +
             ", 0.7, 2.5, 30)");
    }
    void Licencia(int32_t mes, int32_t inicio, double dias, bool parcial = false) {
        Exec("INSERT INTO Licencias (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Parcial) VALUES (5, " +
             std::to_string(mes) + ", " + std::to_string(inicio) + ", " + std::to_string(dias) + ", 1, " +
             (parcial ? "-1" : "0") + ")");
    }
    void Libre(int32_t mes, int32_t tipo, int32_t inicio, double dias) {
        Exec("INSERT INTO DiasLibres (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Tipo) VALUES (5, " +
             std::to_string(mes) + ", " + std::to_string(inicio) + ", " + std::to_string(dias) + ", 1, " +
             std::to_string(tipo) + ")");
    }
    // A stored payslip and its salary row.
    void Mes(int32_t mes, int32_t imponPrev, int32_t imponSC, double diasLic, double diasNoTrab,
             double diasMensuales = 30) {
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, ImponPrev, ImponSegCesEmpl, DiasLic, DiasNoTrab) "
             "VALUES (1, " + std::to_string(mes) + ", 5, " + std::to_string(imponPrev) + ", " + std::to_string(imponSC) +
             ", " + std::to_string(diasLic) + ", " + std::to_string(diasNoTrab) + ")");
        Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, DiasMensuales) VALUES (" + std::to_string(mes) +
             ", 5, 1, " + std::to_string(diasMensuales) + ")");
    }
    RegLiquidacion Liq(int32_t mes) {
        RegLiquidacion r;
        r.idEmpl = 5;
        r.AnoMes = mes;
        r.DiasPactados = 30;
        r.FIngreso = Dia(2019, 1, 1);
        r.Nombre = "SR. JUAN PEREZ";
        return r;
    }
};

}  // namespace

TEST_F(Ley21227Test, MovementOfTheMonth) {
    Mov(202006, 14, Dia(2020, 6, 1), Dia(2020, 6, 30), 10);
    RegLiquidacion r = Liq(202006);
    ASSERT_TRUE(LoadMovLey21227(ctx, r));
    EXPECT_EQ(r.TipoMov21227, 14);
    EXPECT_EQ(r.Desde21227, Dia(2020, 6, 1));
    EXPECT_EQ(r.DiaDesde21227, 1);
    EXPECT_EQ(r.Hasta21227, 30);
    EXPECT_EQ(r.Dias21227, 30);
    EXPECT_EQ(r.Reduc21227, 0.5);
    EXPECT_EQ(r.ImponPactado21227, 10);
    EXPECT_FALSE(r.TienePactado21227);  // 10 is not an agreed income
    EXPECT_EQ(r.PlanUF21227, 2.5);
    EXPECT_EQ(r.PRenta21227, 0.7);  // as stored, not 0.7f
    EXPECT_EQ(r.PagoAFC21227, 30);

    Exec("UPDATE MovPersonal SET ImponPactado=11");
    RegLiquidacion s = Liq(202006);
    ASSERT_TRUE(LoadMovLey21227(ctx, s));
    EXPECT_TRUE(s.TienePactado21227);

    // Before April 2020 the law does not exist.
    Mov(202003, 13, Dia(2020, 3, 10), Dia(2020, 3, 20));
    RegLiquidacion antes = Liq(202003);
    ASSERT_TRUE(LoadMovLey21227(ctx, antes));
    EXPECT_EQ(antes.DiaDesde21227, 0);
}

TEST_F(Ley21227Test, DatesOutsideTheMonthAreClippedOrRefused) {
    // From 15 May to 14 July, loaded in June: the whole of June.
    Mov(202006, 13, Dia(2020, 5, 15), Dia(2020, 7, 14));
    RegLiquidacion r = Liq(202006);
    ASSERT_TRUE(LoadMovLey21227(ctx, r));
    EXPECT_EQ(r.DiaDesde21227, 1);
    EXPECT_EQ(r.Hasta21227, 30);
    EXPECT_EQ(r.Dias21227, 30);

    // Ending before it starts.
    Mov(202007, 13, Dia(2020, 7, 20), Dia(2020, 7, 5));
    RegLiquidacion m = Liq(202007);
    EXPECT_FALSE(LoadMovLey21227(ctx, m));
    EXPECT_EQ(m.DiaDesde21227, 0);
    EXPECT_NE(Sink().Last().find("no tiene días dentro del mes"), std::string::npos);
}

TEST_F(Ley21227Test, DaysNotWorkedInsideAReduction) {
    // Reduction from the 1st to the 20th of a 30-day month, agreed income
    // 600,000.  Inside: partial leave of 4 days (2), unpaid permit of 2 and
    // an absence of 1; outside or not counted: a leave on the 25th, a paid
    // permit and a vacation.
    Mov(202009, 15, Dia(2020, 9, 1), Dia(2020, 9, 20), 600000);
    Licencia(202009, 3, 4, true);
    Licencia(202009, 25, 3);
    Libre(202009, 4, 8, 2);
    Libre(202009, 6, 12, 1);
    Libre(202009, 5, 14, 1);
    Libre(202009, 1, 16, 2);
    RegLiquidacion r = Liq(202009);
    ASSERT_TRUE(LoadMovLey21227(ctx, r));
    EXPECT_FLOAT_EQ(r.DiasLic21227, 2);
    EXPECT_FLOAT_EQ(r.DiasNT21227, 3);
    // 600,000 * (3 + 2) / 20 = 150,000.
    EXPECT_EQ(r.ValNoTrab21227, 150000);

    // Days not worked reaching the movement's days cost the whole agreed income.
    Libre(202009, 4, 17, 20);
    RegLiquidacion t = Liq(202009);
    ASSERT_TRUE(LoadMovLey21227(ctx, t));
    EXPECT_EQ(t.ValNoTrab21227, 600000);
}

TEST_F(Ley21227Test, ReferenceBasesOfLeaveInsideAReduction) {
    Mes(202005, 800000, 820000, 0, 0);
    Mes(202006, 900000, 900000, 5, 0);  // had leave: skipped
    Mov(202007, 15, Dia(2020, 7, 1), Dia(2020, 7, 31));
    Mes(202007, 950000, 950000, 0, 0);  // had a movement: skipped
    RegLiquidacion r = Liq(202008);
    r.DiasLic21227 = 6;
    GetImponRef21227(ctx, r, true);
    // May: 820,000 / 30 * 6 and 800,000 / 30 * 6.
    EXPECT_EQ(r.ImponRefSC21227, 164000);
    EXPECT_EQ(r.ImponRefPrev21227, 160000);
    EXPECT_EQ(Sink().Last(), "Como Sr. Juan Perez tiene licencia, se usa el imponible de May 2020 ($800.000) para la ley 21227.");

    // The salary row's manual bases go first, and then nothing is said.
    Sink().Clear();
    r.ImpSegCesSueldo = 500000;
    r.ImpSISSueldo = 400000;
    GetImponRef21227(ctx, r, true);
    EXPECT_EQ(r.ImponRefSC21227, 500000);
    EXPECT_EQ(r.ImponRefPrev21227, 400000);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(Ley21227Test, ReferenceMonthWithoutMonthlyDaysCountsThirty) {
    Mes(202005, 900000, 900000, 0, 0, 0);
    RegLiquidacion r = Liq(202008);
    r.DiasLic21227 = 10;
    GetImponRef21227(ctx, r, false);
    EXPECT_EQ(r.ImponRefPrev21227, 300000);

    RegLiquidacion sin = Liq(202008);
    sin.FIngreso = Dia(2020, 8, 1);
    sin.DiasLic21227 = 10;
    GetImponRef21227(ctx, sin, true);
    EXPECT_EQ(sin.ImponRefPrev21227, 0);
    EXPECT_EQ(Sink().Last(), "Sr. Juan Perez no tiene un mes anterior sin licencia, debe ingresar el imponible que se "
                             "debe usar en la ficha de sueldos.");
}

// Days not worked keep a month from being the reference of the leave
// bases, not of the leave inside a reduction: June (600.000, 3 days not
// worked) for the reduction, 600.000 / 30 x 6 = 120.000; May for the leave.
TEST_F(Ley21227Test, DaysNotWorkedCountOnlyAgainstTheLeaveReference) {
    Mes(202005, 800000, 800000, 0, 0);
    Mes(202006, 600000, 600000, 0, 3);
    RegLiquidacion r = Liq(202008);
    r.DiasLic21227 = 6;
    GetImponRef21227(ctx, r, false);
    EXPECT_EQ(r.ImponRefPrev21227, 120000);

    RegLiquidacion l = Liq(202008);
    l.bSegCes = true;
    int32_t dias = 0;
    BaseSinLicencia(ctx, l, 0, dias, false);
    EXPECT_EQ(l.ImpSegCesRef, 800000);
}

// ---- contribution bases of a month with medical leave ----

TEST_F(Ley21227Test, LeaveMonthTakesTheLastCompleteMonth) {
    Mes(202402, 700000, 700000, 0, 0);
    Mes(202403, 800000, 810000, 0, 0, 28);
    Mes(202404, 850000, 850000, 0, 2);  // two days not worked: not complete
    RegLiquidacion r = Liq(202405);
    r.bSegCes = true;
    r.TieneSIS = true;
    r.TopeImpPs = 3000000;
    int32_t dias = 0;
    BaseSinLicencia(ctx, r, 0, dias, true);
    EXPECT_EQ(dias, 28);
    EXPECT_EQ(r.ImpSegCesRef, 810000);
    EXPECT_EQ(r.ImponSIS, 810000);
    EXPECT_EQ(r.ImponSanna, 810000);
    EXPECT_EQ(r.Notas, "Imponible de Mar 2024 = $810.000\r\n");
    EXPECT_EQ(Sink().Last(), "Como Sr. Juan Perez tiene licencia,\r\npara el Seguro de Cesantía, SIS y Ley Sanna se usa "
                             "el imponible de Mar 2024 ($810.000).");

    // The pension cap limits the SIS and SANNA bases, not the unemployment one.
    RegLiquidacion c = Liq(202405);
    c.bSegCes = true;
    c.TieneSIS = true;
    c.TopeImpPs = 750000;
    BaseSinLicencia(ctx, c, 7, dias, true);
    EXPECT_EQ(c.ImpSegCesRef, 810000);
    EXPECT_EQ(c.ImponSIS, 750000);
    EXPECT_EQ(c.ImponSanna, 750000);
    EXPECT_TRUE(c.Notas.empty());  // a re-liquidation writes no note
}

TEST_F(Ley21227Test, LeaveMonthWithoutACompleteMonthBefore) {
    // Hired in the leave month, December 2018 on: base salary plus the legal
    // gratification, 25 % of 400,000 (under 4.75 minimum incomes a year).
    RegLiquidacion r = Liq(201905);
    r.FIngreso = Dia(2019, 5, 1);
    r.bSegCes = true;
    r.TieneSIS = true;
    r.SueldoBase = 400000;
    r.GratifLegal = 1;
    r.IMMGeneral = 301000;
    r.ValorUF = 27600;
    r.TopeImpPs = 2000000;
    int32_t dias = 0;
    BaseSinLicencia(ctx, r, 0, dias, true);
    EXPECT_EQ(dias, 30);
    EXPECT_EQ(r.ImpSegCesRef, 500000);
    EXPECT_EQ(r.ImponSIS, 500000);
    EXPECT_EQ(r.ImponSanna, 500000);
    EXPECT_TRUE(r.Notas.empty());
    EXPECT_NE(Sink().Last().find("se usa el Sueldo Base + Gratificación ($500.000)."), std::string::npos);

    // The gratification is capped at 4.75 minimum incomes a year:
    // 301,000 * 4.75 / 12 = 119,145.83 -> 119,146.  Without SIS the SIS base
    // is 0, and SANNA stays below the pension cap at the month's UF
    // (79.2 UF * 27,600 = 2,185,920).
    RegLiquidacion alto = r;
    alto.SueldoBase = 3000000;
    alto.TieneSIS = false;
    alto.ImpSegCesRef = alto.ImponSIS = alto.ImponSanna = 0;
    BaseSinLicencia(ctx, alto, 0, dias, false);
    EXPECT_EQ(alto.ImpSegCesRef, 3119146);
    EXPECT_EQ(alto.ImponSIS, 0);
    EXPECT_EQ(alto.ImponSanna, 2185920);

    // Before December 2018 only the base salary.
    RegLiquidacion viejo = Liq(201805);
    viejo.FIngreso = Dia(2018, 5, 1);
    viejo.bSegCes = true;
    viejo.SueldoBase = 400000;
    viejo.GratifLegal = 1;
    viejo.ValorUF = 27000;
    BaseSinLicencia(ctx, viejo, 0, dias, false);
    EXPECT_EQ(viejo.ImpSegCesRef, 400000);
}
