// Law 21.227 months: a full-month suspension with the fund's payment
// estimated from the average of the last regular months, a reduction of
// working time with days off and an Isapre plan, a partial suspension of an
// old-regime employee, and the fund's payment rules, limits and notices.
// Figures are worked out by hand from the rules of the law as the program
// applies them.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "payroll/Ley21227Calc.h"
#include "payroll/MesEmpr.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;

namespace {

class Ley21227CalcTest : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        AvisosLey21227() = AvisosDS2097{};
        me.PorcSeguro = 0.0093;
        me.PorcCaja = 0.006;
        me.NDiasMes = 31;
    }
    void Resumen(int mes, int prev, int segCes, int afp21227, int diasLic = 0) {
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, ImponPrev, ImponSegCesEmpl, ImponAfp21227, ImponSC21227, "
             "DiasLic, DiasNoTrab) VALUES (1, " +
             std::to_string(mes) + ", 1, " + std::to_string(prev) + ", " + std::to_string(segCes) + ", " +
             std::to_string(afp21227) + ", 0, " + std::to_string(diasLic) + ", 0)");
    }
    // The payslip history of the suspension: April 2020 already carries
    // movement bases; March and February are regular, January has no base.
    void Historia() {
        Resumen(202004, 500000, 500000, 250000);
        Resumen(202003, 1000000, 1000000, 0);
        Resumen(202002, 800000, 850000, 0);
        Resumen(202001, 0, 0, 0);
        Resumen(201912, 700000, 700000, 0);      // beyond the three rows looked at
        Resumen(201911, 2000000, 2000000, 0, 5); // a leave month never counts
        // The movement row: it started in April, so its first day in May is
        // the 1st.
        Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov, Desde, Hasta, PagoAFC21227) VALUES "
             "(1, 1, 202005, 13, " +
             std::to_string(Dia(2020, 4, 20)) + ", " + std::to_string(Dia(2020, 6, 30)) + ", 70)");
    }
    // Suspension of the whole of May 2020 (31 days), AFP employee with SIS,
    // Fonasa and a Caja, indefinite contract.
    RegLiquidacion Suspension() {
        RegLiquidacion l;
        l.idEmpl = 1;
        l.AnoMes = 202005;
        l.FIngreso = Dia(2018, 1, 15);
        l.Nombre = "JUAN PEREZ";
        l.TSueldo = 1;
        l.SueldoBase = 800000;
        l.DiasPactados = 30;
        l.DiasCalMes = 31;
        l.TopeImpPs = 2303000;
        l.TopeAFCPs = 3452000;
        l.TieneSIS = true;
        l.idAFP = 3;
        l.ComSIS = 0.0153;
        l.ComisAFP = 0.0144;
        l.idCajaLiq = 2;
        l.idIsapre = 1;
        l.ValorUF = 28716.52;
        l.FactorSinLic = 1;
        l.FactorDias = 1;
        l.OptSegCes = 1;
        l.TipoPlazo = 1;
        l.TipoMov21227 = 13;
        l.Desde21227 = Dia(2020, 5, 1);
        l.DiaDesde21227 = 1;
        l.Hasta21227 = 31;
        l.Dias21227 = 31;
        l.PRenta21227 = 0.5;
        l.PagoAFC21227 = 70;
        return l;
    }
    // Reduction of working time for all of August 2020 with three days of
    // unpaid leave inside it; Isapre plan of 3 UF, 2 UF during the movement.
    static RegLiquidacion Reduccion() {
        RegLiquidacion l;
        l.idEmpl = 1;
        l.AnoMes = 202008;
        l.DiasPactados = 30;
        l.DiasCalMes = 31;
        l.TipoMov21227 = 15;
        l.Desde21227 = Dia(2020, 8, 1);
        l.DiaDesde21227 = 1;
        l.Hasta21227 = 31;
        l.Dias21227 = 31;
        l.ImponPactado21227 = 600000;
        l.DiasNT21227 = 3;
        l.TotTribut = 400000;
        l.ImponSIS = 400000;
        l.ImponSegCes = 400000;
        l.ImponSegCesEmpl = 400000;
        l.ImponPrev = 400000;
        l.TopeImpPs = 2303000;
        l.TopeAFCPs = 3452000;
        l.TieneSIS = true;
        l.ComSIS = 0.0153;
        l.idAFP = 3;
        l.ComisAFP = 0.0144;
        l.idIsapre = 5;
        l.IsapreUF = 3;
        l.PlanUF21227 = 2;
        l.ValorUF = 28700;
        l.SaludPlan = 86100;  // 3 UF
        l.Isapre = 86100;
        l.Salud7 = 28000;     // 7 % of 400,000
        l.AdicIsapre = 58100;
        l.TotPrevision = 150000;
        l.FactorSinLic = 1;
        l.FactorDias = 1;
        l.OptSegCes = 1;
        l.TipoPlazo = 1;
        return l;
    }
    int32_t PagoGuardado() { return static_cast<int32_t>(Num("SELECT PagoAFC21227 as N FROM MovPersonal")); }

    MesEmpr me;
};

const char* const kPreguntaEstimacion70 =
    "ATENCIÓN\r\nEl sistema puede calcular el 70% del promedio del imponible de los últimos 3 meses como "
    "\"estimación\" de lo pagado por la AFC a JUAN PEREZ, este valor se usará para el cálculo de la cotización de la "
    "AFP y el SIS.\r\nEste valor se guardará en los Movimientos de Personal y reemplazará el 70%.\r\n¿Desea que el "
    "sistema haga esta estimación, considerando que ésta puede ser diferente de lo entregado por la AFC?";

}  // namespace

TEST_F(Ley21227CalcTest, FullMonthSuspensionWithTheFundsPaymentEstimated) {
    Historia();
    RegLiquidacion l = Suspension();
    Sink().answers = {vbYes};
    ASSERT_TRUE(CalcLey21227(ctx, l, me, true));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, kPreguntaEstimacion70);

    // Newest regular month March (1,000,000), then February (800,000) and
    // January (no base): reference 1,000,000, average 900,000.  31 covered
    // days count as 30 of 30: factor 1.
    EXPECT_EQ(l.ImponPactado21227, 1000000);
    EXPECT_EQ(l.ImponAfp21227, 500000);     // 1,000,000 x 0.5
    EXPECT_EQ(l.PagoAFC21227, 630000);      // 70 % of 900,000
    EXPECT_EQ(PagoGuardado(), 630000);
    EXPECT_EQ(l.ImponSC21227, 500000);
    EXPECT_EQ(l.ImponSCTrab21227, 500000);
    EXPECT_EQ(l.ImponAcc21227, 500000);
    EXPECT_EQ(l.CotAcc21227, 150);          // SANNA 0.03 % of 500,000
    EXPECT_EQ(l.CotAfp21227, 72072);        // 630,000 x (1.44 % + 10 %)
    EXPECT_EQ(l.CotSis21227, 9639);         // 630,000 x 1.53 %
    EXPECT_EQ(l.CotCCAF21227, 3000);        // 0.6 % of 500,000 (Fonasa with a Caja)
    EXPECT_EQ(l.CotSalud21227, 35000);      // 7 % of 500,000
    EXPECT_EQ(l.SaludPlan, 28716520);       // 1,000 UF: no plan limit
    EXPECT_EQ(l.CotSCesTrab21227, 3000);    // 0.6 % of 500,000
    EXPECT_EQ(l.CotSCesEmpr21227, 12000);   // 2.4 % of 500,000
    EXPECT_EQ(l.TotPrevision, 0);           // a suspension adds nothing to the worker's deductions
    EXPECT_EQ(l.TotTribut, 0);
    for (const char* clave : {"IMPON", "AFP", "SALUD", "SCTRAB", "VALNOTRAB"}) EXPECT_EQ(GetValLey21227(l, clave), 0);

    // The next calculation reads the stored estimate as an amount: no
    // question, the same figures.
    RegLiquidacion otra = Suspension();
    otra.PagoAFC21227 = PagoGuardado();
    Sink().Clear();
    ASSERT_TRUE(CalcLey21227(ctx, otra, me, true));
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(otra.PagoAFC21227, 630000);
    EXPECT_EQ(otra.CotAfp21227, 72072);
    EXPECT_EQ(otra.CotSis21227, 9639);
}

TEST_F(Ley21227CalcTest, ReducedWorkingTimeWithDaysOffAndAnIsaprePlan) {
    RegLiquidacion l = Reduccion();
    ASSERT_TRUE(CalcLey21227(ctx, l, me, true));
    EXPECT_TRUE(Sink().shown.empty());

    // 3 days off of min(30, 31): 600,000 x 3 / 30.
    EXPECT_EQ(l.ValNoTrab21227, 60000);
    EXPECT_EQ(l.TotTribut, 940000);           // 400,000 + 600,000 - 60,000
    EXPECT_EQ(l.ImponAfp21227, 540000);
    EXPECT_EQ(l.PagoAFC21227, 540000);
    EXPECT_EQ(l.ImponSCTrab21227, 540000);
    EXPECT_EQ(l.ImponAcc21227, 540000);
    EXPECT_EQ(l.CotAcc21227, 5022);           // 0.93 % of 540,000 (no leave: no SANNA part)
    EXPECT_EQ(l.ImponSC21227, 480000);        // 540,000 - 60,000
    EXPECT_EQ(l.ImponSis21227, 480000);
    EXPECT_EQ(l.CotSis21227, 7344);           // 480,000 x 1.53 %
    EXPECT_EQ(l.CotAfp21227, 61776);          // 540,000 x 11.44 %
    // Health: 7 % is 37,800; the movement's plan 2 UF = 57,400 is below the
    // month's 3 UF plan, so it stands; the month's own contribution gives
    // way to 86,100 - 57,400.
    EXPECT_EQ(l.PlanPs21227, 57400);
    EXPECT_EQ(l.CotSalud21227, 57400);
    EXPECT_EQ(l.SaludPlan, 86100);
    EXPECT_EQ(l.Isapre, 28700);
    EXPECT_EQ(l.Salud7, 28000);
    EXPECT_EQ(l.AdicIsapre, 700);
    EXPECT_EQ(l.CotSCesTrab21227, 3240);      // 0.6 % of 540,000
    EXPECT_EQ(l.CotSCesEmpr21227, 11520);     // 2.4 % of 480,000
    // 150,000 - 86,100 + 28,700 + 57,400 + 61,776 + 3,240
    EXPECT_EQ(l.TotPrevision, 215016);

    EXPECT_EQ(GetValLey21227(l, "impon"), 600000);
    EXPECT_EQ(GetValLey21227(l, "Afp"), 61776);
    EXPECT_EQ(GetValLey21227(l, "SALUD"), 57400);
    EXPECT_EQ(GetValLey21227(l, "sctrab"), 3240);
    EXPECT_EQ(GetValLey21227(l, "ValNoTrab"), 60000);
    EXPECT_EQ(GetValLey21227(l, "otro"), 0);
}

TEST_F(Ley21227CalcTest, PartialSuspensionOfAnOldRegimeEmployee) {
    // 15 of 31 days with 30 agreed days: factor 0.5; agreed income given.
    RegLiquidacion l = Suspension();
    l.Hasta21227 = 15;
    l.Dias21227 = 15;
    l.ImponPactado21227 = 1000000;
    l.PRenta21227 = 1;
    l.PagoAFC21227 = 400000;  // an amount
    l.ImponSIS = 300000;      // the days worked
    l.ImponSegCes = 300000;
    l.ImponSegCesEmpl = 300000;
    l.Regimen = 1;
    l.PorcRegAnt = 0.1884;
    l.idAFP = -2;  // no AFP
    l.TieneSIS = false;
    l.idCajaLiq = 0;
    l.OptSegCes = 0;
    ASSERT_TRUE(CalcLey21227(ctx, l, me, true));
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(l.ImponAfp21227, 500000);
    EXPECT_EQ(l.PagoAFC21227, 400000);
    EXPECT_EQ(l.ImponSC21227, 500000);
    EXPECT_EQ(l.ImponSCTrab21227, 500000);
    // The old regime pays its rate on the movement's pension base (500,000),
    // not on the fund's payment.
    EXPECT_EQ(l.CotAfp21227, 94200);
    EXPECT_EQ(l.CotSis21227, 0);
    EXPECT_EQ(l.CotCCAF21227, 0);
    EXPECT_EQ(l.CotSalud21227, 35000);
    EXPECT_EQ(l.CotSCesEmpr21227, 0);

    // The same partial month with a percentage cannot be estimated, even
    // without questions.
    RegLiquidacion p = Suspension();
    p.Hasta21227 = 15;
    p.Dias21227 = 15;
    p.PagoAFC21227 = 50;
    EXPECT_FALSE(CalcLey21227(ctx, p, me, false));
    EXPECT_EQ(Sink().Last(),
              "En el caso de una Suspensión Parcial es necesario que ingrese el monto pagado por la AFC al trabajador en "
              "la ventana Movimientos de Personal.");
}

TEST_F(Ley21227CalcTest, TheFundsPaymentRules) {
    Historia();
    // Declined: the payslip stops and nothing is stored.
    RegLiquidacion l = Suspension();
    Sink().answers = {vbNo};
    EXPECT_FALSE(CalcLey21227(ctx, l, me, true));
    EXPECT_EQ(PagoGuardado(), 70);

    // A re-liquidation estimates without asking; a negative value means 70 %
    // for an employee with SIS.
    l = Suspension();
    l.PagoAFC21227 = -5;
    Sink().Clear();
    ASSERT_TRUE(CalcLey21227(ctx, l, me, false));
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(l.PagoAFC21227, 630000);
    EXPECT_EQ(PagoGuardado(), 630000);

    // No payment for an employee with SIS: the warning, and nothing charged
    // on the payment.
    l = Suspension();
    l.PagoAFC21227 = 0;
    ASSERT_TRUE(CalcLey21227(ctx, l, me, false));
    EXPECT_EQ(Sink().Last(),
              "ATENCIÓN\r\nNo se ha ingresado el monto pagado por la AFC. Las cotizaciones basadas en este monto "
              "quedarán en cero.");
    EXPECT_EQ(l.CotAfp21227, 0);
    EXPECT_EQ(l.CotSis21227, 0);
    EXPECT_EQ(l.CotSalud21227, 35000);  // health is on the movement's base

    // 100 is still a percentage; 101 an amount.
    l = Suspension();
    l.PagoAFC21227 = 100;
    ASSERT_TRUE(CalcLey21227(ctx, l, me, false));
    EXPECT_EQ(l.PagoAFC21227, 900000);
    l = Suspension();
    l.PagoAFC21227 = 101;
    ASSERT_TRUE(CalcLey21227(ctx, l, me, false));
    EXPECT_EQ(l.PagoAFC21227, 101);

    // An amount that with the month's base passes the cap: asked, and Yes
    // fits it under the cap.
    l = Suspension();
    l.ImponSIS = 2000000;
    l.PagoAFC21227 = 500000;
    Sink().Clear();
    Sink().answers = {vbYes};
    ASSERT_TRUE(CalcLey21227(ctx, l, me, false));
    EXPECT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(l.PagoAFC21227, 303000);
    // The pension base is capped too: 2,303,000 - 2,000,000.
    EXPECT_EQ(l.ImponAfp21227, 303000);
}

TEST_F(Ley21227CalcTest, ReferenceIncomeAndShareRules) {
    // No regular month since the hire: this month's own pay, with a note.
    Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, ImponPrev, ImponSegCesEmpl, ImponAfp21227, ImponSC21227, "
         "DiasLic) VALUES (1, 202001, 1, 900000, 900000, 0, 0, 0)");
    RegLiquidacion l = Suspension();
    l.FIngreso = Dia(2020, 2, 3);  // January is before the hire month
    l.Gratif = 50000;
    l.PagoAFC21227 = 300000;
    l.PRenta21227 = 0.3;           // below 0.5 from May 2020: 1
    ASSERT_TRUE(CalcLey21227(ctx, l, me, true));
    EXPECT_EQ(Sink().Last(), "Como no tiene sueldo anterior, se usa el sueldo base de este mes más la gratificación.");
    EXPECT_EQ(l.ImponPactado21227, 850000);  // 800,000 + 50,000
    EXPECT_EQ(l.PRenta21227, 1.0);
    EXPECT_EQ(l.ImponAfp21227, 850000);

    // In April 2020 a share below 0.5 counts as 0.5, and above 1 as 1; the
    // fund's payment is the pension base.
    l = Suspension();
    l.AnoMes = 202004;
    l.ImponPactado21227 = 600000;
    l.PRenta21227 = 0.3;
    ASSERT_TRUE(CalcLey21227(ctx, l, me, false));
    EXPECT_EQ(l.PRenta21227, 0.5);
    EXPECT_EQ(l.ImponAfp21227, 300000);
    EXPECT_EQ(l.PagoAFC21227, 300000);
    l = Suspension();
    l.ImponPactado21227 = 600000;
    l.PRenta21227 = 1.2;
    l.PagoAFC21227 = 200000;
    ASSERT_TRUE(CalcLey21227(ctx, l, me, false));
    EXPECT_EQ(l.PRenta21227, 1.0);
    EXPECT_EQ(l.ImponAfp21227, 600000);

    // A daily-paid employee with an agreed income of 1: reference 1, factor 1.
    l = Suspension();
    l.TSueldo = 2;
    l.ImponPactado21227 = 1;
    l.Hasta21227 = 15;
    l.Dias21227 = 15;
    l.PagoAFC21227 = 300000;
    ASSERT_TRUE(CalcLey21227(ctx, l, me, false));
    EXPECT_EQ(l.ImponPactado21227, 1);
    EXPECT_EQ(l.ImponAfp21227, 0);      // 1 x 0.5, halves to even
    EXPECT_EQ(l.ImponSCTrab21227, 0);
    // The unemployment-insurance reference stays the January income.
    EXPECT_EQ(l.ImponSC21227, 450000);
}

TEST_F(Ley21227CalcTest, MonthsWithoutAMovementAndNoAgreedDays) {
    RegLiquidacion l = Suspension();
    l.DiaDesde21227 = 0;
    ASSERT_TRUE(CalcLey21227(ctx, l, me, true));
    EXPECT_EQ(l.ImponAfp21227, 0);
    l = Suspension();
    l.AnoMes = 202003;
    ASSERT_TRUE(CalcLey21227(ctx, l, me, true));
    EXPECT_EQ(l.ImponAfp21227, 0);
    EXPECT_TRUE(Sink().shown.empty());

    // A record without agreed days counts 30 of them instead of dividing by
    // zero: the same figures as with 30.
    RegLiquidacion r = Reduccion();
    r.DiasPactados = 0;
    ASSERT_TRUE(CalcLey21227(ctx, r, me, false));
    EXPECT_EQ(r.ValNoTrab21227, 60000);
    EXPECT_EQ(r.ImponSC21227, 480000);
    RegLiquidacion s = Suspension();
    s.DiasPactados = 0;
    s.Hasta21227 = 15;
    s.Dias21227 = 15;
    s.ImponPactado21227 = 1000000;
    s.PagoAFC21227 = 400000;
    ASSERT_TRUE(CalcLey21227(ctx, s, me, false));
    EXPECT_EQ(s.ImponAfp21227, 250000);  // 1,000,000 x 15 / 30 x 0.5
}

TEST_F(Ley21227CalcTest, DecreeNoticesAtMostFiveTimes) {
    for (int i = 0; i < 7; ++i) {
        RegLiquidacion r = Reduccion();
        r.AnoMes = 202201;
        ASSERT_TRUE(CalcLey21227(ctx, r, me, false));  // shown whatever bMsg says
    }
    ASSERT_EQ(Sink().shown.size(), 5u);
    EXPECT_EQ(Sink().shown[0].text,
              "Atención\r\nSegún el DS 2097 la Reducción de Jornada sólo se puede aplicar hasta el 31 de diciembre de "
              "2021, por favor, verifique si hubo un cambio en la ley.");

    Sink().Clear();
    RegLiquidacion s = Suspension();
    s.AnoMes = 202106;
    s.Hasta21227 = 10;
    s.Dias21227 = 10;
    s.DiasCalMes = 30;
    s.ImponPactado21227 = 600000;
    s.PagoAFC21227 = 200000;
    ASSERT_TRUE(CalcLey21227(ctx, s, me, false));
    EXPECT_TRUE(Sink().shown.empty());  // a re-liquidation is not told
    ASSERT_TRUE(CalcLey21227(ctx, s, me, true));
    EXPECT_EQ(Sink().Last(),
              "Atención\r\nSegún el DS 2097 los Pactos de Suspensión del Contrato sólo se pueden aplicar hasta el 6 de "
              "junio de 2021, por favor, verifique si hubo un cambio en la ley.");
    // Up to the 6th of June it is within the decree.
    Sink().Clear();
    s.Hasta21227 = 6;
    s.Dias21227 = 6;
    ASSERT_TRUE(CalcLey21227(ctx, s, me, true));
    EXPECT_TRUE(Sink().shown.empty());
}
