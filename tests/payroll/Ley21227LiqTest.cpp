// A whole payslip of a month under a reduction of working time, to see the
// Law 21.227 amounts reach the calculation.  March 2024 (values in
// CalcFixture.h): the measure ended in 2021, so the decree notice shows too.
//
//   reduction for the whole month, agreed income 300.000, no days off:
//   the month's own days are all inside the movement, so the regular
//   contribution bases are 0 and the movement carries the month:
//     pension base 300.000, fund's payment 300.000
//     AFP Modelo 10 % + 0,58 % = 10,58 % x 300.000 = 31.740
//     SIS (the reduction's, on the same base) 1,49 % = 4.470
//     Fonasa 7 % x 300.000 = 21.000
//     unemployment insurance: worker 0,6 % = 1.800, employer 2,4 % = 7.200
//     accident 0,93 % x 300.000 = 2.790
//   the worker's deductions: 21.000 + 31.740 + 1.800 = 54.540
#include <gtest/gtest.h>

#include "CalcFixture.h"
#include "payroll/Ley21227Calc.h"

using namespace qsr;
using namespace qsr::test;

namespace {
class Ley21227Liq : public MesMarzo2024 {};
}  // namespace

TEST_F(Ley21227Liq, AWholeMonthOfReducedWorkingTime) {
    AvisosLey21227() = AvisosDS2097{};
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 800000, 0);
    Salud(id, kFonasa, 0);
    Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov, Desde, Hasta, ImponPactado) VALUES (1, " +
         std::to_string(id) + ", 202403, 15, " + std::to_string(Dia(2024, 3, 1)) + ", " +
         std::to_string(Dia(2024, 3, 31)) + ", 300000)");
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_TRUE(Mostrado("Según el DS 2097 la Reducción de Jornada"));
    EXPECT_EQ(l.ImponPrev, 0);
    EXPECT_EQ(l.ImponAfp21227, 300000);
    EXPECT_EQ(l.PagoAFC21227, 300000);
    EXPECT_EQ(l.ImponSC21227, 300000);
    EXPECT_EQ(l.CotAfp21227, 31740);
    EXPECT_EQ(l.CotSis21227, 4470);
    EXPECT_EQ(l.CotSalud21227, 21000);
    EXPECT_EQ(l.CotSCesTrab21227, 1800);
    EXPECT_EQ(l.CotSCesEmpr21227, 7200);
    EXPECT_EQ(l.CotAcc21227, 2790);
    EXPECT_EQ(l.TotPrevision, 54540);
    EXPECT_EQ(GetValLey21227(l, "IMPON"), 300000);
}
