// Exact halves in the payroll: contributions whose legal figure is a rate or
// a UF value times pesos that ends in exactly ,5 must round up to the next
// peso, whatever the binary form of the rate.  Figures worked by hand from
// the law and the March 2024 values of CalcFixture.h.
#include <gtest/gtest.h>

#include <string>

#include "CalcFixture.h"

using namespace qsr;
using namespace qsr::test;

namespace {

class GoldenRedondeo : public MesMarzo2024 {};

// Fixed-term contract (2 January to 30 June 2024), base salary 650.050, AFP
// Modelo, Fonasa, no gratification that month (the company pays it yearly),
// no allowances or dependants.  Two contributions land on an exact half.
//
//   base salary = taxable total = contribution base         650.050
//   AFP 10 % + 0,58 % = 10,58 % x 650.050 = 68.775,29 ->      68.775
//     (10 % 65.005 + commission 3.770)
//   Fonasa 7 % x 650.050 = 45.503,50, a half ->               45.504
//   unemployment insurance: a fixed-term worker pays nothing; the employer
//     3 % x 650.050 = 19.501,50, a half ->                    19.502
//   income-tax base 650.050 - 68.775 - 45.504 = 535.771, exempt
//     (below 874.705,50)
//   deductions 68.775 + 45.504 = 114.279
//   net pay 650.050 - 114.279 =                               535.771
//   employer: SIS 1,49 % = 9.685,745 -> 9.686;
//             accident 0,93 % = 6.045,465 -> 6.045
TEST_F(GoldenRedondeo, FixedTermEmployerUnemploymentInsuranceOnAnExactHalf) {
    Empleado e;
    e.indefinido = 0;
    e.fIngreso = Dia(2024, 1, 2);
    e.fTermino = Dia(2024, 6, 30);
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 650050, 0);
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.Gratif, 0);
    EXPECT_EQ(l.TotTribut, 650050);
    EXPECT_EQ(l.TotalHaberes, 650050);
    EXPECT_EQ(l.ImponPrev, 650050);
    EXPECT_EQ(l.AFP, 68775);
    EXPECT_EQ(l.CotAFP10, 65005);
    EXPECT_EQ(l.ComisAFPPs, 3770);
    EXPECT_EQ(l.Isapre, 45504);
    EXPECT_EQ(l.SegCes, 0);
    EXPECT_EQ(l.ImpSegCes, 650050);
    EXPECT_EQ(l.SegCesEmpl, 19502);
    EXPECT_EQ(l.BImponImpUnic, 535771);
    EXPECT_EQ(l.Impto, 0);
    EXPECT_EQ(l.TotDescuentos, 114279);
    EXPECT_EQ(l.Liquido, 535771);
    EXPECT_EQ(l.CotSISEmpr, 9686);
    EXPECT_EQ(l.SegAcc, 6045);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

// One contribution per row whose legal figure is an exact half, on a monthly
// salary with no gratification (the salary is the contribution base):
//
//   3 %    employer, fixed term     700.150 x 3 %    = 21.004,5 -> 21.005
//   0,6 %  worker, indefinite       600.250 x 0,6 %  =  3.601,5 ->  3.602
//   7 %    Fonasa                   600.250 x 7 %    = 42.017,5 -> 42.018
//   0,95 % accident insurance       651.000 x 0,95 % =  6.184,5 ->  6.185
//   0,93 % accident insurance       655.000 x 0,93 % =  6.091,5 ->  6.092
//   0,90 % accident insurance       669.500 x 0,90 % =  6.025,5 ->  6.026
//   2,55 % accident insurance       557.000 x 2,55 % = 14.203,5 -> 14.204
//   Isapre plan of 6,25 UF          6,25 x 37.093,52 = 231.834,5 -> 231.835
//     (above the 7 % of 1.000.000, so the plan is what is paid)
//
// The employer's 2,4 % (and the 0,8 % after eleven years) of whole pesos is
// 3 x base / 125 (base / 125): it never ends in a half, so it has no row.
TEST_F(GoldenRedondeo, RatesAndUfValuesTimesPesosRoundExactHalvesUp) {
    struct Caso {
        const char* que;
        int32_t indefinido;
        const char* porcSeguro;
        double sueldo;
        int32_t idIsapre;
        double planUF;
        int32_t RegLiquidacion::*campo;
        int32_t esperado;
    } casos[] = {
        {"3 % employer", 0, "0.0093", 700150, kFonasa, 0, &RegLiquidacion::SegCesEmpl, 21005},
        {"0,6 % worker", 1, "0.0093", 600250, kFonasa, 0, &RegLiquidacion::SegCes, 3602},
        {"7 % Fonasa", 1, "0.0093", 600250, kFonasa, 0, &RegLiquidacion::Isapre, 42018},
        {"0,95 % accident", 1, "0.0095", 651000, kFonasa, 0, &RegLiquidacion::SegAcc, 6185},
        {"0,93 % accident", 1, "0.0093", 655000, kFonasa, 0, &RegLiquidacion::SegAcc, 6092},
        {"0,90 % accident", 1, "0.009", 669500, kFonasa, 0, &RegLiquidacion::SegAcc, 6026},
        {"2,55 % accident", 1, "0.0255", 557000, kFonasa, 0, &RegLiquidacion::SegAcc, 14204},
        {"6,25 UF plan", 1, "0.0093", 1000000, kBanmedica, 6.25, &RegLiquidacion::Isapre, 231835},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Exec(std::string("UPDATE AnoMesEmpr SET PorcSeguro=") + c.porcSeguro);
        ctx.CambioEmpresa();
        Empleado e;
        e.indefinido = c.indefinido;
        e.idIsapre = c.idIsapre;
        if (c.indefinido == 0) {
            e.fIngreso = Dia(2024, 1, 2);
            e.fTermino = Dia(2024, 6, 30);
        }
        const int32_t id = NuevoEmpleado(e);
        Sueldo(id, c.sueldo, 0);
        Salud(id, c.idIsapre, c.planUF);
        bool ok = false;
        const RegLiquidacion l = Calcula(id, &ok);
        ASSERT_TRUE(ok) << Sink().Last();
        EXPECT_EQ(l.ImponPrev, c.sueldo);
        EXPECT_EQ(l.*c.campo, c.esperado);
    }
}

// Overtime typed with a decimal that binary cannot hold: 2,3 hours at 50 % on
// a salary of 900.643 for 45 hours a week.
//   hourly value 900.643 / 30 x 7 / 45 = 4.670,0015 -> 4.670,00
//   overtime 2,3 x 4.670 x 1,5 = 16.111,5, a half ->           16.112
TEST_F(GoldenRedondeo, OvertimeHoursWithADecimalOnAnExactHalf) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 900643, 0, ", HorasExt", ", 2.3");
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.nHorasExt, 2.3);
    EXPECT_EQ(l.HorasExt, 16112);
}

}  // namespace
