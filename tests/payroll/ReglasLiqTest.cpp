// Rules applied to a loaded payslip: nationality and SIS, unemployment
// insurance rates, the pension and SIS split, guarded products, proration
// and day factors, young-worker subsidy.
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "payroll/Antiguedad.h"
#include "payroll/Empleado.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/ReglasLiq.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::Sink;

namespace {
int32_t DiaReglasLiq(int y, int m, int d) {
    return static_cast<int32_t>(DaysFromCivil(y, m, d));
}
}  // namespace

TEST(Nacionalidad, CodesAndTheirRules) {
    struct Case {
        int32_t codigo;
        bool extranjero, noCotiza, extNoCotiza, sinSisSinAfp;
    } cases[] = {
        {0, false, false, false, false},
        {16, false, true, false, true},
        {1, true, false, false, false},
        {2, true, true, true, false},
        {3, true, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EsExtranjero(c.codigo), c.extranjero) << c.codigo;
        EXPECT_EQ(NacNoCotiza(c.codigo), c.noCotiza) << c.codigo;
        EXPECT_EQ(ExtNoCotiza(c.codigo), c.extNoCotiza) << c.codigo;
        EXPECT_EQ(NacSinSIS(c.codigo, 0), c.sinSisSinAfp) << c.codigo;
        EXPECT_FALSE(NacSinSIS(c.codigo, 3)) << c.codigo;  // with an AFP the code never drops SIS
    }
}

TEST(Nacionalidad, SalaryCodes) {
    for (double v : {-1.0, -2.0, -0.6, -1.5}) EXPECT_TRUE(EsSueldoCod(v)) << v;
    for (double v : {-2.5, -0.4, 0.0, 1.0}) EXPECT_FALSE(EsSueldoCod(v)) << v;
}

// A base salary below 3000 (monthly) or 100 (daily) is typed in UF.
TEST(Nacionalidad, SalaryTypedInUf) {
    const struct {
        int32_t tSueldo;
        double valor;
        bool uf;
    } casos[] = {{1, 2999.99, true}, {1, 3000, false}, {1, -1, true}, {2, 99.99, true},
                 {2, 100, false},    {3, 5, false},    {0, 5, false}};
    for (const auto& c : casos) EXPECT_EQ(SueldoEnUF(c.tSueldo, c.valor), c.uf) << c.tSueldo << " " << c.valor;
}

TEST(Sis, WhoHasTheDisabilityInsurance) {
    auto base = [] {
        RegLiquidacion r;
        r.AnoMes = 202405;
        r.Edad = 40;
        r.idAFP = 3;
        return r;
    };
    struct Case {
        const char* que;
        void (*cambia)(RegLiquidacion&);
        bool sis;
    } cases[] = {
        {"ordinary", [](RegLiquidacion&) {}, true},
        {"before July 2009", [](RegLiquidacion& r) { r.AnoMes = 200906; }, false},
        {"July 2009", [](RegLiquidacion& r) { r.AnoMes = 200907; }, true},
        {"aged 65", [](RegLiquidacion& r) { r.Edad = 65; }, false},
        {"aged 64", [](RegLiquidacion& r) { r.Edad = 64; }, true},
        {"old regime", [](RegLiquidacion& r) { r.Regimen = 2; }, false},
        {"pensioner", [](RegLiquidacion& r) { r.Pensionado = true; }, false},
        {"nationality 3 without AFP", [](RegLiquidacion& r) { r.Nacional = 3; r.idAFP = 0; }, false},
        {"nationality 3 with AFP", [](RegLiquidacion& r) { r.Nacional = 3; }, true},
        {"nationality 2 without AFP", [](RegLiquidacion& r) { r.Nacional = 2; r.idAFP = -2; }, true},
    };
    for (const auto& c : cases) {
        RegLiquidacion r = base();
        c.cambia(r);
        SetTieneSIS(r);
        EXPECT_EQ(r.TieneSIS, c.sis) << c.que;
        EXPECT_TRUE(r.Notas.empty()) << c.que;
    }
    RegLiquidacion stj = base();
    stj.SubTrabJoven = true;
    SetTieneSIS(stj);
    EXPECT_FALSE(stj.TieneSIS);
    EXPECT_EQ(stj.Notas, "No tiene SIS porque está acogido al STJ.\r\n");

    RegLiquidacion r = base();
    r.TieneSIS = true;
    EXPECT_DOUBLE_EQ(TasaSIS(r, 0.0153456789), 0.015346);
    r.TieneSIS = false;
    EXPECT_EQ(TasaSIS(r, 0.0153456789), 0);
}

TEST(SeguroCesantia, RatesByOptionContractAndSeniority) {
    // Law 19.728: indefinite contract 0.6 % worker + 2.4 % employer; fixed
    // term 3 % employer; over 11 years (from October 2013) 0.8 % employer.
    // Each rate is exactly its decimal (0.03, not 0.03f = 0.0299999993).
    struct Case {
        int32_t opt, mes, plazo;
        double indemTE;
        bool cubre;
        double empr, trab;
    } cases[] = {
        {3, 202405, 1, 0, false, 0, 0},
        {6, 202405, 1, 0, false, 0, 0},
        {7, 201310, 1, 0, true, 0.008, 0},
        {7, 202405, 2, 0, true, 0.008, 0},
        {7, 201309, 1, 0, true, 0.024, 0.006},
        {7, 201309, 2, 0, true, 0.024, 0},
        {1, 202405, 1, 0, true, 0.024, 0.006},
        {1, 202405, 1, 0.0111, true, 0.03, 0},
        {1, 202405, 2, 0, true, 0.03, 0},
    };
    for (const auto& c : cases) {
        RegLiquidacion r;
        r.OptSegCes = c.opt;
        r.AnoMes = c.mes;
        r.TipoPlazo = c.plazo;
        r.TasaIndemTE = c.indemTE;
        SetTasasSegCes(r);
        EXPECT_EQ(r.bSegCes, c.cubre) << c.opt << " " << c.mes;
        EXPECT_EQ(r.TasaSegCesEmpr, c.empr) << c.opt << " " << c.mes << " " << c.plazo;
        EXPECT_EQ(r.TasaSegCesTrab, c.trab) << c.opt << " " << c.mes << " " << c.plazo;
    }
}

namespace {

RegLiquidacion Cotizante(int32_t mes) {
    RegLiquidacion r;
    r.AnoMes = mes;
    r.idAFP = 3;
    r.ImponPrev = 1000000;
    r.ImponSIS = 1000000;
    r.ComisAFP = 0.0144;
    r.ComSIS = 0.0149;
    r.TieneSIS = true;
    return r;
}

}  // namespace

TEST(Pension, AfpContributionAndWhoPaysTheSis) {
    // 10 % + 1.44 % commission of 1,000,000; SIS 1.49 %.
    struct Case {
        const char* que;
        int32_t mes, rango;
        bool patronal, noDescSisPat;
        int32_t afp, sisEmpl, sisEmpr, rangoDespues;
    } cases[] = {
        {"fewer than 100 workers, 2011: the worker pays", 201106, 1, false, true, 129300, 14900, 0, 1},
        {"100 or more, 2011: the employer pays", 201106, 2, false, true, 114400, 0, 14900, 2},
        {"from August 2011 the employer always pays", 201108, 1, false, true, 114400, 0, 14900, 2},
        {"employer's own salary, company does not pay", 201110, 2, true, false, 129300, 14900, 0, 2},
        {"employer's own salary, company pays", 201110, 2, true, true, 114400, 0, 14900, 2},
        {"employer's own salary before October 2011", 201109, 2, true, false, 114400, 0, 14900, 2},
    };
    for (const auto& c : cases) {
        PayrollContext ctx;
        ctx.gMesEmpr.RangoSIS = c.rango;
        ctx.opciones.NoDescSisPat = c.noDescSisPat;
        RegLiquidacion r = Cotizante(c.mes);
        r.Patronal = c.patronal;
        ASSERT_TRUE(ChkMas100Trab(ctx, r)) << c.que;
        EXPECT_EQ(r.AFP, c.afp) << c.que;
        EXPECT_EQ(r.CotAFP10, 100000) << c.que;
        EXPECT_EQ(r.CotSISEmpl, c.sisEmpl) << c.que;
        EXPECT_EQ(r.CotSISEmpr, c.sisEmpr) << c.que;
        EXPECT_EQ(r.ComisAFPPs, 14400) << c.que;
        EXPECT_EQ(ctx.gMesEmpr.RangoSIS, c.rangoDespues) << c.que;
    }
}

TEST(Pension, AdditionalContributionOldRegimeAndUndefinedSisPayer) {
    PayrollContext ctx;
    ctx.gMesEmpr.RangoSIS = 2;
    RegLiquidacion r = Cotizante(202405);
    r.AdicAFP = true;
    ASSERT_TRUE(ChkMas100Trab(ctx, r));
    EXPECT_EQ(r.CotAdicAfp, 10000);
    EXPECT_EQ(r.AFP, 124400);
    EXPECT_EQ(r.ComisAFPPs, 14400);

    RegLiquidacion viejo = Cotizante(202405);
    viejo.Regimen = 3;
    viejo.PorcRegAnt = 0.1884;
    viejo.ImponPrev = 500000;
    ASSERT_TRUE(ChkMas100Trab(ctx, viejo));
    EXPECT_EQ(viejo.AFP, 94200);
    EXPECT_EQ(viejo.ComisAFPPs, 94200);

    RegLiquidacion sinAfp = Cotizante(202405);
    sinAfp.idAFP = -2;
    ASSERT_TRUE(ChkMas100Trab(ctx, sinAfp));
    EXPECT_EQ(sinAfp.AFP, 0);
    EXPECT_EQ(sinAfp.CotSISEmpr, 14900);

    PayrollContext sinRango;
    Sink().Clear();
    RegLiquidacion r2 = Cotizante(201106);
    EXPECT_FALSE(ChkMas100Trab(sinRango, r2));
    EXPECT_EQ(Sink().Last(), "Falta definir si la empresa tiene más o menos de 100 trabajadores para Jun 2011.");
}

TEST(MontoPorFactor, RefusesProductsBeyondTwoToTheThirty) {
    int32_t m = -1;
    EXPECT_TRUE(MontoPorFactor("APV", 2.5, 37000.4, m, ""));
    EXPECT_EQ(m, 92501);
    EXPECT_TRUE(MontoPorFactor("APV", 1073741824, 1, m, ""));
    EXPECT_EQ(m, 1073741824);
    Sink().Clear();
    EXPECT_FALSE(MontoPorFactor("GES", 1073741825, 1, m, "Juan Perez"));
    EXPECT_EQ(m, 0);
    EXPECT_EQ(Sink().Last().rfind("Juan Perez: Valor muy grande en GES\r\n(", 0), 0u) << Sink().Last();
    EXPECT_FALSE(MontoPorFactor("APV", -2e9, 1, m, ""));
}

// Health-plan amounts: UF at the cap's UF (0,5 x 37.093,52 = 18.546,76),
// pesos rounded half to even, and a UF product beyond the limit refused.
TEST(MontoPorFactor, HealthPlanAmountsInUfOrPesos) {
    RegLiquidacion liq;
    liq.ValorUF = 1;
    liq.ValorUFAnt = 37093.52;
    liq.Nombre = "Juan Perez";
    EXPECT_EQ(PesosPlanSalud(liq, "GES", 0.5, kValorUF), 18547);
    EXPECT_EQ(PesosPlanSalud(liq, "GES", 12345.5, kValorPesos), 12346);
    EXPECT_EQ(PesosPlanSalud(liq, "GES", 12344.5, kValorPesos), 12344);
    Sink().Clear();
    EXPECT_EQ(PesosPlanSalud(liq, "Adicional Salud", 1e9, kValorUF), 0);
    EXPECT_EQ(Sink().Last().rfind("Juan Perez: Valor muy grande en Adicional Salud\r\n(", 0), 0u) << Sink().Last();
}

TEST(ProporcDias, ByDaysToPayAndLessVacation) {
    RegLiquidacion r;
    r.DiasPactados = 30;
    r.DiasPago = 15;
    r.DiasTrab = 15;
    r.DiasVacac = 5;
    int32_t dias = 0;
    EXPECT_EQ(ProporcDias(r, 100000, dias, 0), 100000);
    EXPECT_EQ(dias, 15);
    EXPECT_EQ(ProporcDias(r, 100000, dias, 1), 50000);
    EXPECT_EQ(ProporcDias(r, 100000, dias, 2), 33333);
    EXPECT_EQ(dias, 10);
    EXPECT_EQ(ProporcDias(r, 100000, dias, 255), 50000);
    r.DiasVacac = 20;  // never below 0 days
    EXPECT_EQ(ProporcDias(r, 100000, dias, 2), 0);
    EXPECT_EQ(dias, 0);
    r.DiasPactados = 0;  // a record that never went through the day count
    EXPECT_EQ(ProporcDias(r, 90000, dias, 1), 45000);
}

TEST(FactorDias, FactorsAndTheirNote) {
    PayrollContext ctx;
    ctx.gMesEmpr.NDiasMes = 31;
    RegLiquidacion r;
    r.DiasPactados = 30;
    r.DiasTrab = 30;
    CalcFactorDias(ctx, r);
    EXPECT_EQ(r.FactorDiasTrab, 1);
    EXPECT_EQ(r.FactorSinLic, 1);
    EXPECT_TRUE(r.Notas.empty());

    r.DiasTrab = 15;
    r.DiasLic = 15;
    CalcFactorDias(ctx, r);
    EXPECT_DOUBLE_EQ(r.FactorDiasTrab, 0.5);
    EXPECT_DOUBLE_EQ(r.FactorSinLic, 0.5);
    EXPECT_EQ(r.Notas, "Días sin licencia: 50,0%\r\n");

    ctx.gMesEmpr.NDiasMes = 28;
    RegLiquidacion feb;
    feb.DiasPactados = 30;
    feb.DiasTrab = 0;
    feb.DiasLic = 28;
    CalcFactorDias(ctx, feb);
    EXPECT_EQ(feb.FactorSinLic, 0);
    EXPECT_EQ(feb.FactorDiasTrab, 0);

    // No agreed days at all: the days worked reach them, no division by 0.
    RegLiquidacion cero;
    CalcFactorDias(ctx, cero);
    EXPECT_EQ(cero.FactorDiasTrab, 1);
}

TEST(SubTrabJoven, ConditionsOfTheSubsidy) {
    RegLiquidacion r;
    r.SubTrabJoven = true;
    r.Nombre = "SR. JUAN PEREZ";
    r.Edad = 20;
    r.IMM = 500000;
    r.TotTribut = 600000;
    r.AnosServ = 2.0f;  // 24 contributions
    Sink().Clear();
    EXPECT_TRUE(ChkSubTrabJoven(r, true));
    r.AnosServ = 25.0f / 12;
    EXPECT_FALSE(ChkSubTrabJoven(r, true));
    EXPECT_NE(Sink().Last().find("tiene más de 24 cotizaciones"), std::string::npos);
    r.AnosServ = 1;
    r.TotTribut = 750001;
    EXPECT_FALSE(ChkSubTrabJoven(r, false));
    r.TotTribut = 750000;
    r.Edad = 36;
    Sink().Clear();
    EXPECT_FALSE(ChkSubTrabJoven(r, false));
    EXPECT_TRUE(Sink().shown.empty());
    r.SubTrabJoven = false;
    r.Edad = 20;
    EXPECT_FALSE(ChkSubTrabJoven(r, true));
}

TEST(Antiguedad, YearsOfServiceCountCalendarMonths) {
    RegLiquidacion r;
    r.FIngreso = DiaReglasLiq(2010, 3, 1);
    r.FTermino = DiaReglasLiq(2020, 6, 15);
    r.AnoMes = 202006;
    EXPECT_FLOAT_EQ(AnosServicio(r), 123.0f / 12);
    r.FTermino = 0;
    EXPECT_FLOAT_EQ(AnosServicio(r), 124.0f / 12);
    RegLiquidacion e;
    e.FIngreso = DiaReglasLiq(2020, 1, 31);
    e.AnoMes = 202001;
    EXPECT_FLOAT_EQ(AnosServicio(e), 1.0f / 12);
}

TEST(Antiguedad, AgesAndServiceTime) {
    EXPECT_EQ(CalcAnos(DiaReglasLiq(1990, 3, 15), DiaReglasLiq(2020, 3, 14)), 29);
    EXPECT_EQ(CalcAnos(DiaReglasLiq(1990, 3, 15), DiaReglasLiq(2020, 3, 15)), 30);
    EXPECT_EQ(CalcAnos(500, DiaReglasLiq(2020, 3, 15)), 0);
    // 15 March 2020 to 19 June 2021: 15 months to 14 June and 5 days.
    TiempoServido t;
    ASSERT_TRUE(CalcServicio(DiaReglasLiq(2020, 3, 15), DiaReglasLiq(2021, 6, 19), t));
    EXPECT_EQ(t.meses, 15);
    EXPECT_DOUBLE_EQ(t.AnosParaFeriado(), (5.0 / 30 + 15) / 12);
    // 31 January 2020 to 28 February 2021: February lacks the 31st, so the
    // 13th month ends on its last day: 13 months exactly.
    ASSERT_TRUE(CalcServicio(DiaReglasLiq(2020, 1, 31), DiaReglasLiq(2021, 2, 28), t));
    EXPECT_EQ(t.meses, 13);
    EXPECT_EQ(t.dias, 0);
}

// The service of a termination, the last day worked: a contract from 1
// July 2023 to 30 June 2024 is one year; from 30 December 2021 to 30 June
// 2024 two years to 29 December 2023, six months to 29 June 2024 and a
// day; from 1 January 2022 two years and six months exactly; from 1
// January 2021 three years and six months; a contract of one day is a day.
TEST(Antiguedad, ServiceCountsTheLastDay) {
    const struct {
        int32_t desde, hasta;
        int32_t meses;
        double anos;
    } casos[] = {
        {DiaReglasLiq(2023, 7, 1), DiaReglasLiq(2024, 6, 30), 12, 1},
        {DiaReglasLiq(2021, 12, 30), DiaReglasLiq(2024, 6, 30), 30, (30 + 1.0 / 30) / 12},
        {DiaReglasLiq(2022, 1, 1), DiaReglasLiq(2024, 6, 30), 30, 2.5},
        {DiaReglasLiq(2021, 1, 1), DiaReglasLiq(2024, 6, 30), 42, 3.5},
        {DiaReglasLiq(2024, 6, 30), DiaReglasLiq(2024, 6, 30), 0, 1.0 / 30 / 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        TiempoServido t;
        ASSERT_TRUE(CalcServicio(c.desde, c.hasta, t));
        EXPECT_DOUBLE_EQ(t.AnosParaFeriado(), c.anos);
        EXPECT_EQ(t.meses, c.meses);
    }
}

// Service counted by the calendar (Civil Code art. 48), first and last day
// worked: a month runs from the hire day's number to the day before it in
// the next month, and a month that lacks that number ends on its last day.
// The days of the month in progress are thirtieths of a month whatever its
// length (1,25 vacation days a month, 1,25/30 a day); the years shown count
// at most 29 of them, so they never reach a whole year before the
// anniversary.
//  - 1 August 2022 to 30 July 2023: 11 months to 30 June and the 30 days
//    of July 2023 (a month of 31): 364 days, no year, (11 + 29/30) / 12 =
//    359/360 = 0,997 shown;
//  - 31 October 2020 to 30 April 2022: April lacks the 31st, so the 18th
//    month ends on 30 April: 1 year and 6 months exactly, 1,5;
//  - 29 February 2016 to 28 February 2017: February 2017 lacks the 29th,
//    12 months exactly, 1;
//  - 1 July 2023 to 30 June 2024: 12 months, 1;
//  - 30 December 2021 to 30 June 2024: 30 months to 29 June and 30 June, a
//    day: (30 + 1/30) / 12 = 901/360;
//  - 31 January 2021 to 28 February 2021: one month, 1/12;
//  - 30 June 2024 alone: one day, 1/360;
//  - 1 to 10 February 2024 and 1 to 10 March 2024: ten days each, 10/360
//    alike: a February day weighs what a March day does.
TEST(Antiguedad, ServiceByTheCalendar) {
    const struct {
        int32_t desde, hasta;
        int32_t meses, dias;
        double anos;
    } casos[] = {
        {DiaReglasLiq(2022, 8, 1), DiaReglasLiq(2023, 7, 30), 11, 30, 359.0 / 360},
        {DiaReglasLiq(2020, 10, 31), DiaReglasLiq(2022, 4, 30), 18, 0, 1.5},
        {DiaReglasLiq(2016, 2, 29), DiaReglasLiq(2017, 2, 28), 12, 0, 1},
        {DiaReglasLiq(2023, 7, 1), DiaReglasLiq(2024, 6, 30), 12, 0, 1},
        {DiaReglasLiq(2021, 12, 30), DiaReglasLiq(2024, 6, 30), 30, 1, 901.0 / 360},
        {DiaReglasLiq(2021, 1, 31), DiaReglasLiq(2021, 2, 28), 1, 0, 1.0 / 12},
        {DiaReglasLiq(2024, 6, 30), DiaReglasLiq(2024, 6, 30), 0, 1, 1.0 / 360},
        {DiaReglasLiq(2024, 2, 1), DiaReglasLiq(2024, 2, 10), 0, 10, 10.0 / 360},
        {DiaReglasLiq(2024, 3, 1), DiaReglasLiq(2024, 3, 10), 0, 10, 10.0 / 360},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        TiempoServido t;
        ASSERT_TRUE(CalcServicio(c.desde, c.hasta, t));
        EXPECT_EQ(t.meses, c.meses);
        EXPECT_EQ(t.dias, c.dias);
        EXPECT_NEAR(t.AnosConFraccion(), c.anos, 1e-12);
    }
    // 364 days are not a year; the anniversary's eve completes it.
    TiempoServido t;
    ASSERT_TRUE(CalcServicio(DiaReglasLiq(2022, 8, 1), DiaReglasLiq(2023, 7, 30), t));
    EXPECT_EQ(t.Anos(), 0);
    EXPECT_LT(t.AnosConFraccion(), 1);
    ASSERT_TRUE(CalcServicio(DiaReglasLiq(2022, 8, 1), DiaReglasLiq(2023, 7, 31), t));
    EXPECT_EQ(t.Anos(), 1);
    EXPECT_EQ(t.dias, 0);
    // Short of the anniversary the years shown stay under the year, also as
    // shown with three decimals, whatever the hire day (a leap year and
    // every month end among them).
    for (int32_t desde = DiaReglasLiq(2023, 1, 1); desde <= DiaReglasLiq(2024, 12, 31); ++desde) {
        for (int32_t hasta = desde + 330; hasta <= desde + 366; ++hasta) {
            ASSERT_TRUE(CalcServicio(desde, hasta, t));
            if (t.Anos() > 0) break;
            ASSERT_LT(Redondea(t.AnosConFraccion(), 3), 1) << desde << " " << hasta;
        }
    }
    // A last day before the first, or no first day: nothing, t untouched.
    t = TiempoServido{7, 3};
    EXPECT_FALSE(CalcServicio(DiaReglasLiq(2024, 7, 1), DiaReglasLiq(2024, 6, 30), t));
    EXPECT_FALSE(CalcServicio(0, DiaReglasLiq(2024, 6, 30), t));
    EXPECT_EQ(t.meses, 7);
    EXPECT_EQ(t.dias, 3);
}

TEST(Montos, OverflowStopsWithAnError) {
    RegLiquidacion r;
    r.DiasPactados = 30;
    r.DiasPago = 30;
    int32_t dias = 0;
    try {
        ProporcDias(r, 5e12, dias, 1);
        FAIL() << "no error";
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kErrOverflow);
        EXPECT_NE(std::string(e.what()).find("proporción por días"), std::string::npos);
    }
}
