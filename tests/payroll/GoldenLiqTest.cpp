// Whole payslips of March 2024 worked out by hand from Chilean law and the
// program's payroll rules, with the month's published values (listed in
// CalcFixture.h).  Every figure below was computed on paper before the
// program ran; rounding is to the nearest peso, halves up, unless said.
//
// Common to every case: a 30-day contract month (March has 31 days), 45
// hours a week on 5 days unless said, the employer pays the SIS (company
// with 100 or more workers, or any company since August 2011), no Caja.
#include <gtest/gtest.h>

#include "CalcFixture.h"
#include "payroll/SqlLiq.h"

using namespace qsr;
using namespace qsr::test;

namespace {

class GoldenLiq : public MesMarzo2024 {};

// Monthly salary, AFP Modelo, Fonasa, indefinite contract, legal
// gratification at its cap, meal and transport allowances.
//
//   base salary                              1.200.000
//   gratification: 25 % x 1.200.000 = 300.000, capped at
//     4,75 x 460.000 / 12 = 182.083,33      182.083
//   taxable total (and contribution base)    1.382.083   below the 84,3 UF cap
//   meal 50.000 + transport 40.000             90.000   non-taxable
//   total earnings                           1.472.083
//   AFP 10 % + 0,58 % = 10,58 % x 1.382.083 = 146.224,38   146.224
//     (10 % 138.208 + commission 8.016: the same total)
//   Fonasa 7 % x 1.382.083 = 96.745,81          96.746
//   unemployment insurance 0,6 % = 8.292,50 ->  8.292   (8.292,498)
//   income-tax base 1.382.083 - 146.224 - 8.292 - 96.746 = 1.130.821
//     4 % x 1.130.821 = 45.232,84 - 34.988,22 = 10.244,62   10.245
//   deductions 146.224 + 96.746 + 8.292 + 10.245 = 261.507
//   net pay 1.472.083 - 261.507 =            1.210.576
//   employer: SIS 1,49 % = 20.593,04 -> 20.593; AFC 2,4 % = 33.169,99 -> 33.170;
//             accident 0,93 % = 12.853,37 -> 12.853
TEST_F(GoldenLiq, MonthlyAfpFonasaIndefinite) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 1200000, -1, ", Colac, Moviliz", ", 50000, 40000");
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.Gratif, 182083);
    EXPECT_EQ(l.TotTribut, 1382083);
    EXPECT_EQ(l.TotNoTribut, 90000);
    EXPECT_EQ(l.TotalHaberes, 1472083);
    EXPECT_EQ(l.ImponPrev, 1382083);
    EXPECT_EQ(l.AFP, 146224);
    EXPECT_EQ(l.CotAFP10, 138208);
    EXPECT_EQ(l.ComisAFPPs, 8016);
    EXPECT_EQ(l.Isapre, 96746);
    EXPECT_EQ(l.SegCes, 8292);
    EXPECT_EQ(l.BImponImpUnic, 1130821);
    EXPECT_EQ(l.Impto, 10245);
    EXPECT_EQ(l.TotDescuentos, 261507);
    EXPECT_EQ(l.Liquido, 1210576);
    EXPECT_EQ(l.CotSISEmpr, 20593);
    EXPECT_EQ(l.SegCesEmpl, 33170);
    EXPECT_EQ(l.SegAcc, 12853);
    EXPECT_EQ(l.TopeImpPs, 3126984);
    EXPECT_EQ(l.TopeAFCPs, 4696040);
    // The title names the month in the style that joins name and year with
    // " de " (the month-text routine's style for any style but 0 and 2).
    EXPECT_EQ(l.Titulo, "Liquidación de Sueldo del mes de Marzo de 2024");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

// Isapre plan of 4,5 UF, above the legal 7 %; AFP Habitat; no gratification
// that month (the company pays it yearly).
//
//   base salary = taxable total = contribution base      1.500.000
//   AFP 10 % + 1,27 % = 11,27 % x 1.500.000 =              169.050
//   health: plan 4,5 UF x 37.093,52 = 166.920,84 ->       166.921
//     legal 7 % x 1.500.000 = 105.000; additional 61.921
//     (7 % of the cap: 3.126.984 x 7 % = 218.888,88 -> 218.889, less 105.000
//      = 113.889 still free under the cap)
//   unemployment insurance 0,6 % x 1.500.000 =               9.000
//   income-tax base: the whole health contribution is deductible, since it is
//     below 7 % of the cap (218.888,88):
//     1.500.000 - 169.050 - 9.000 - 166.921 = 1.155.029
//     4 % x 1.155.029 = 46.201,16 - 34.988,22 = 11.212,94  11.213
//   deductions 169.050 + 166.921 + 9.000 + 11.213 = 356.184
//   net pay 1.500.000 - 356.184 =                        1.143.816
//   employer: SIS 1,49 % = 22.350; AFC 2,4 % = 36.000; accident 0,93 % = 13.950
TEST_F(GoldenLiq, IsaprePlanInUfAboveTheLegalSeven) {
    Empleado e;
    e.idAFP = idHabitat;
    e.idIsapre = kBanmedica;
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 1500000, 0);
    Salud(id, kBanmedica, 4.5);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.Gratif, 0);
    EXPECT_EQ(l.ImponPrev, 1500000);
    EXPECT_EQ(l.AFP, 169050);
    EXPECT_EQ(l.Isapre, 166921);
    EXPECT_EQ(l.Salud7, 105000);
    EXPECT_EQ(l.AdicIsapre, 61921);
    EXPECT_EQ(l.DifTope7, 113889);
    EXPECT_EQ(l.SaludPlan, 166921);
    EXPECT_EQ(l.SaludDeducible, 166921);
    EXPECT_EQ(l.SegCes, 9000);
    EXPECT_EQ(l.BImponImpUnic, 1155029);
    EXPECT_EQ(l.Impto, 11213);
    EXPECT_EQ(l.TotDescuentos, 356184);
    EXPECT_EQ(l.Liquido, 1143816);
    EXPECT_EQ(l.CotSISEmpr, 22350);
    EXPECT_EQ(l.SegCesEmpl, 36000);
    EXPECT_EQ(l.SegAcc, 13950);
    EXPECT_EQ(l.IsapreNombre, "Banmédica");
    EXPECT_EQ(l.AFPNombre, "Habitat");
}

// Salary of 5.000.000 (above the 84,3 UF pension cap and the 126,6 UF
// unemployment cap), AFP Modelo, Isapre plan of $250.000 in pesos.
//
//   taxable total = contribution base before caps         5.000.000
//   pension base: the cap, 3.126.984
//   AFP 10,58 % x 3.126.984 = 330.834,91 ->                 330.835
//     (10 % 312.698 + commission 18.137: the same total)
//   health: plan 250.000; legal 7 % x 3.126.984 = 218.888,88 -> 218.889;
//     additional 31.111
//   unemployment base: the cap 4.696.040; 0,6 % = 28.176,24 -> 28.176
//   income-tax base: health deductible only up to 7 % of the cap:
//     3.126.984 x 7 % = 218.888,88 -> 218.889
//     5.000.000 - 330.835 - 28.176 - 218.889 = 4.422.100
//     13,5 % x 4.422.100 = 596.983,50 - 290.920,57 = 306.062,93  306.063
//   deductions 330.835 + 250.000 + 28.176 + 306.063 = 915.074
//   net pay 5.000.000 - 915.074 =                         4.084.926
//   employer: SIS 1,49 % x 3.126.984 = 46.592,06 -> 46.592;
//     AFC 2,4 % x 4.696.040 = 112.704,96 -> 112.705;
//     accident 0,93 % x 3.126.984 = 29.080,95 -> 29.081
TEST_F(GoldenLiq, SalaryAboveThePensionAndUnemploymentCaps) {
    Empleado e;
    e.idIsapre = kConsalud;
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 5000000, 0);
    Salud(id, kConsalud, 250000);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.ImponTotal, 5000000);
    EXPECT_EQ(l.ImponPrev, 3126984);
    EXPECT_EQ(l.AFP, 330835);
    EXPECT_EQ(l.Isapre, 250000);
    EXPECT_EQ(l.Salud7, 218889);
    EXPECT_EQ(l.AdicIsapre, 31111);
    EXPECT_EQ(l.SaludDeducible, 218889);
    EXPECT_EQ(l.ImponSegCesEmpl, 4696040);
    EXPECT_EQ(l.ImpSegCes, 4696040);
    EXPECT_EQ(l.SegCes, 28176);
    EXPECT_EQ(l.BImponImpUnic, 4422100);
    EXPECT_EQ(l.Impto, 306063);
    EXPECT_EQ(l.TotDescuentos, 915074);
    EXPECT_EQ(l.Liquido, 4084926);
    EXPECT_EQ(l.ImponSIS, 3126984);
    EXPECT_EQ(l.CotSISEmpr, 46592);
    EXPECT_EQ(l.SegCesEmpl, 112705);
    EXPECT_EQ(l.SegAcc, 29081);
}

// Fixed-term contract (2 January to 30 June 2024, more than 30 days, so the
// legal gratification applies), AFP Habitat, Fonasa, one dependant in
// family-allowance bracket 2.
//
//   base salary 600.000; gratification 25 % = 150.000, below the cap 182.083
//   taxable total 750.000; meal 30.000 + transport 30.000 non-taxable
//   total earnings 810.000
//   AFP 11,27 % x 750.000 =                                   84.525
//   Fonasa 7 % =                                              52.500
//   unemployment insurance: a fixed-term worker pays nothing; the employer
//     3 % x 750.000 = 22.500
//   income-tax base 750.000 - 84.525 - 52.500 = 612.975, exempt (below 874.705,50)
//   deductions 84.525 + 52.500 = 137.025
//   sub-total 810.000 - 137.025 = 672.975
//   family allowance: 750.000 lies in bracket 2 (515.880 to 753.496): 12.475
//   net pay 672.975 + 12.475 =                               685.450
TEST_F(GoldenLiq, FixedTermContractWithFamilyAllowance) {
    Empleado e;
    e.idAFP = idHabitat;
    e.indefinido = 0;
    e.fIngreso = Dia(2024, 1, 2);
    e.fTermino = Dia(2024, 6, 30);
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 600000, -1, ", Colac, Moviliz, NCargasFam, TramoAsigFam", ", 30000, 30000, 1, 2");
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.GratifLegal, 1);
    EXPECT_EQ(l.Gratif, 150000);
    EXPECT_EQ(l.TotTribut, 750000);
    EXPECT_EQ(l.TotalHaberes, 810000);
    EXPECT_EQ(l.AFP, 84525);
    EXPECT_EQ(l.Isapre, 52500);
    EXPECT_EQ(l.SegCes, 0);
    EXPECT_EQ(l.SegCesEmpl, 22500);
    EXPECT_EQ(l.BImponImpUnic, 612975);
    EXPECT_EQ(l.Impto, 0);
    EXPECT_EQ(l.TotDescuentos, 137025);
    EXPECT_EQ(l.SubLiquido, 672975);
    EXPECT_EQ(l.AsigFamiliar, 12475);
    EXPECT_EQ(l.Liquido, 685450);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

// Part time of 20 hours a week: the gratification cap is taken in
// proportion to 45 hours.
//
//   base salary 400.000 (the minimum for 20 hours is 460.000 / 45 x 20 = 204.444)
//   gratification: 25 % = 100.000; cap 182.083,33 x 20/45 = 80.925,93 -> 80.926
//   taxable total 480.926
//   AFP 10,58 % x 480.926 = 50.881,97 ->                        50.882
//     (10 % 48.093 + commission 2.789: the same total)
//   Fonasa 7 % = 33.664,82 ->                                    33.665
//   unemployment insurance 0,6 % = 2.885,56 ->                    2.886
//   income-tax base 480.926 - 50.882 - 2.886 - 33.665 = 393.493, exempt
//   deductions 50.882 + 33.665 + 2.886 = 87.433
//   net pay 480.926 - 87.433 =                                  393.493
TEST_F(GoldenLiq, PartTimeGratificationCap) {
    const int32_t id = NuevoEmpleado({});
    Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, Gratific, TSueldo, HorasSem, DiasMensuales, "
         "DiasSemana) VALUES (1, 202403, " + std::to_string(id) + ", 400000, -1, 1, 20, 30, 5)");
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.Gratif, 80926);
    EXPECT_EQ(l.TotTribut, 480926);
    EXPECT_EQ(l.AFP, 50882);
    EXPECT_EQ(l.Isapre, 33665);
    EXPECT_EQ(l.SegCes, 2886);
    EXPECT_EQ(l.BImponImpUnic, 393493);
    EXPECT_EQ(l.Impto, 0);
    EXPECT_EQ(l.Liquido, 393493);
    EXPECT_NE(l.Notas.find("Jornada parcial de 30 horas o menos (20)."), std::string::npos) << l.Notas;
}

// Ten hours of overtime at 50 %.  The hourly value of a monthly salary of
// 45 hours a week: 900.000 / 30 x 28 / (4 x 45) = 4.666,67; with the 50 %
// surcharge 7.000 an hour; 10 hours = 70.000 (the labour directorate's
// factor 0,0077777 x 900.000 x 10 gives the same).
//
//   base 900.000 + overtime 70.000 = 970.000; 25 % = 242.500, cap 182.083
//   taxable total 900.000 + 70.000 + 182.083 = 1.152.083
//   AFP 10,58 % = 121.890,38 ->                                 121.890
//   Fonasa 7 % = 80.645,81 ->                                    80.646
//   unemployment insurance 0,6 % = 6.912,50 -> 6.912 (6.912,498)
//   income-tax base 1.152.083 - 121.890 - 6.912 - 80.646 = 942.635
//     4 % = 37.705,40 - 34.988,22 = 2.717,18 ->                   2.717
//   deductions 121.890 + 80.646 + 6.912 + 2.717 = 212.165
//   net pay 1.152.083 - 212.165 =                               939.918
TEST_F(GoldenLiq, OvertimeAtFiftyPercent) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 900000, -1, ", HorasExt", ", 10");
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.HorasExt, 70000);
    EXPECT_EQ(l.Gratif, 182083);
    EXPECT_EQ(l.TotTribut, 1152083);
    EXPECT_EQ(l.AFP, 121890);
    EXPECT_EQ(l.Isapre, 80646);
    EXPECT_EQ(l.SegCes, 6912);
    EXPECT_EQ(l.BImponImpUnic, 942635);
    EXPECT_EQ(l.Impto, 2717);
    EXPECT_EQ(l.Liquido, 939918);
}

// Medical leave of 10 days from 11 March, none paid by the employer, and no
// earlier month stored: the leave days' contribution bases come from the
// base salary plus the legal gratification.  The company pays the days
// worked in 31-day months: 31 - 10 = 21 days paid.
//
//   days paid 21 of 30: base salary 900.000 x 21/30 = 630.000
//     (days not worked 900.000 x 9/30 = 270.000)
//   gratification: 25 % x 630.000 = 157.500; the cap prorated by the days
//     without leave, 182.083,33 x 21/30 = 127.458,33 -> 127.458 (smaller)
//   taxable total 630.000 + 127.458 = 757.458 (all under the caps)
//   AFP 10,58 % = 80.139,06 ->                                    80.139
//   Fonasa 7 % = 53.022,06 ->                                      53.022
//   unemployment insurance, worker: 0,6 % x 757.458 = 4.544,75 ->   4.545
//   income-tax base 757.458 - 80.139 - 4.545 - 53.022 = 619.752, exempt
//   deductions 80.139 + 53.022 + 4.545 = 137.706; net pay 619.752
//   The employer keeps paying unemployment insurance and SIS for the leave
//   days on the reference pay: 900.000 + 182.083 (the gratification at its
//   cap) = 1.082.083 a month, 1.082.083 / 30 x 10 = 360.694,33, plus the
//   month's own base 757.458 = 1.118.152,33 -> 1.118.152;
//     AFC 2,4 % = 26.835,65 -> 26.836; SIS 1,49 % = 16.660,46 -> 16.660.
//   Accident insurance 0,93 % x 757.458 = 7.044,36 -> 7.044, plus the SANNA
//   contribution of the leave days 0,03 % x 1.082.083 x 10/30 = 108,21 -> 108:
//   7.152.
TEST_F(GoldenLiq, MedicalLeaveInTheMonth) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 900000, -1);
    Salud(id, kFonasa, 0);
    Exec("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES (1, 202403, " +
         std::to_string(id) + ", 11, 10, 0)");
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.DiasLic, 10);
    EXPECT_EQ(l.DiasPago, 21);
    EXPECT_EQ(l.ValNoTrab, 270000);
    EXPECT_EQ(l.Gratif, 127458);
    EXPECT_EQ(l.TotTribut, 757458);
    EXPECT_EQ(l.AFP, 80139);
    EXPECT_EQ(l.Isapre, 53022);
    EXPECT_EQ(l.SegCes, 4545);
    EXPECT_EQ(l.Impto, 0);
    EXPECT_EQ(l.TotDescuentos, 137706);
    EXPECT_EQ(l.Liquido, 619752);
    EXPECT_EQ(l.ImpSegCes, 1118152);
    EXPECT_EQ(l.ImponSegCes, 1118152);
    EXPECT_EQ(l.ImponSegCesGrabar, 1118152);
    EXPECT_EQ(l.SegCesEmpl, 26836);
    EXPECT_EQ(l.ImponSIS, 1118152);
    EXPECT_EQ(l.CotSISEmpr, 16660);
    EXPECT_EQ(l.ImponSanna, 1082083);
    EXPECT_EQ(l.SegAccSanna, 108);
    EXPECT_EQ(l.SegAcc, 7152);
    EXPECT_TRUE(Mostrado("se usa el Sueldo Base + Gratificación ($1.082.083)")) << Sink().Last();
}

// An advance, a loan instalment in UF, a loan already paid off and another
// deduction.
//
//   base 700.000; gratification 25 % = 175.000 (below the cap)
//   taxable total 875.000
//   AFP 10,58 % = 92.575; Fonasa 7 % = 61.250; unemployment 0,6 % = 5.250
//   income-tax base 875.000 - 92.575 - 5.250 - 61.250 = 715.925, exempt
//   advance 150.000
//   loan instalment 2,5 UF x 37.093,52 = 92.733,80 ->           92.734
//   the loan at instalment 11 of 10 is not deducted
//   other deduction 20.000
//   deductions 92.575 + 61.250 + 5.250 + 150.000 + 92.734 + 20.000 = 421.809
//   net pay 875.000 - 421.809 =                                453.191
//   Article 58: loans and other deductions 112.734 stay below 15 % of the
//   earnings (131.250): no warning.
TEST_F(GoldenLiq, AdvanceAndLoanInstalment) {
    const int32_t id = NuevoEmpleado({});
    const std::string s = std::to_string(id);
    Sueldo(id, 700000, -1);
    Salud(id, kFonasa, 0);
    Exec("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Monto) VALUES (1, 202403, " + s + ", 150000)");
    Exec("INSERT INTO Prestamos (idEmpresa, AnoMes, idEmpl, Monto, TipoValor, NCuotas, CuotaActual) VALUES "
         "(1, 202403, " + s + ", 2.5, 3, 10, 3), (1, 202403, " + s + ", 50000, 2, 10, 11)");
    Exec("INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Monto, TipoValor, Proporc) VALUES (1, 202403, " + s +
         ", 20000, 2, 0)");
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.TotTribut, 875000);
    EXPECT_EQ(l.TotPrevision, 159075);
    EXPECT_EQ(l.Anticipo, 150000);
    EXPECT_EQ(l.Prestamo, 92734);
    EXPECT_EQ(l.OtrosDesc, 20000);
    EXPECT_EQ(l.TotOtrosDesc, 262734);
    EXPECT_EQ(l.TotDescuentos, 421809);
    EXPECT_EQ(l.Liquido, 453191);
    // The pesos of the month are written back to the rows.
    EXPECT_EQ(Num("SELECT Valor as N FROM Prestamos WHERE CuotaActual=3"), 92734);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos WHERE CuotaActual=11 And Valor<>0"), 0);
    EXPECT_EQ(Num("SELECT Valor as N FROM Descuentos"), 20000);
    EXPECT_FALSE(Mostrado("artículo 58"));
}

// A negative sub-total: the advance exceeds the pay.  The family allowance
// (bracket 1: 500.000 is below 515.879, 20.328 a dependant) is still paid
// in full.
//
//   base 500.000, no gratification; AFP 10,58 % = 52.900; Fonasa 35.000;
//   unemployment 0,6 % = 3.000; income-tax base 409.100, exempt
//   deductions 52.900 + 35.000 + 3.000 + advance 600.000 = 690.900
//   sub-total 500.000 - 690.900 = -190.900
//   net pay: the family allowance alone, 20.328
TEST_F(GoldenLiq, NegativeNetPaysTheFamilyAllowance) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 500000, 0, ", NCargasFam, TramoAsigFam", ", 1, 1");
    Salud(id, kFonasa, 0);
    Exec("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Monto) VALUES (1, 202403, " + std::to_string(id) +
         ", 600000)");
    Sink().answers.push_back(vbNo);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.TotDescuentos, 690900);
    EXPECT_EQ(l.SubLiquido, -190900);
    EXPECT_EQ(l.AsigFamiliar, 20328);
    EXPECT_EQ(l.Liquido, 20328);
    ASSERT_TRUE(Mostrado("El Sub Total Líquido de esta remuneración es negativo (-190.900)."));
    // Declined: nothing is carried over.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos"), 0);
}


// A minimum-wage salary with a commission of 200.000 that counts for the
// weekly-rest pay and the gratification.  March 2024 has 21 weekdays, less
// Good Friday (29th) = 20 working days, and 5 Sundays plus Good Friday = 6
// Sundays and holidays (Holy Saturday falls on a Saturday of a five-day
// week).  Weekly-rest pay (Labour Code art. 45): 200.000 / 20 = 10.000 a
// day x 6 = 60.000.
//
//   gratification base 460.000 + 200.000 + 60.000 = 720.000; 25 % = 180.000
//     (below the cap 182.083)
//   taxable total 460.000 + 200.000 + 60.000 + 180.000 = 900.000
//   AFP 10,58 % = 95.220; Fonasa 7 % = 63.000; unemployment 0,6 % = 5.400
//   income-tax base 900.000 - 95.220 - 5.400 - 63.000 = 736.380, exempt
//   net pay 900.000 - 163.620 =                                736.380
TEST_F(GoldenLiq, CommissionWithWeeklyRestPay) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 460000, -1);
    Salud(id, kFonasa, 0);
    Exec("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Monto, Imponible, TipoValor, SemCorrida, Gratif, "
         "HExtra, Proporc, CodLRE) VALUES (1, 202403, " + std::to_string(id) +
         ", 'Comisión', 200000, 1, 2, -1, -1, 0, 0, 0)");
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.Bono, 200000);
    EXPECT_EQ(l.BonosSemCorr, 200000);
    EXPECT_EQ(l.ValSemCorr, 60000);
    EXPECT_EQ(l.BaseGratif, 720000);
    EXPECT_EQ(l.Gratif, 180000);
    EXPECT_EQ(l.TotTribut, 900000);
    EXPECT_EQ(l.AFP, 95220);
    EXPECT_EQ(l.Isapre, 63000);
    EXPECT_EQ(l.SegCes, 5400);
    EXPECT_EQ(l.Impto, 0);
    EXPECT_EQ(l.Liquido, 736380);
    EXPECT_EQ(Num("SELECT Valor as N FROM Bonos"), 200000);
}

// Voluntary savings (APV) of 2 UF under regime B lower the income-tax base
// (Income Tax Law art. 42 bis, at most 50 UF a month).  The same month
// computed twice gives the same record.
//
//   base 2.000.000, no gratification; AFP 10,58 % = 211.600;
//   Fonasa 7 % = 140.000; unemployment 0,6 % = 12.000
//   APV 2 x 37.093,52 = 74.187,04 -> 74.187 (below 50 UF = 1.854.676)
//   income-tax base 2.000.000 - 211.600 - 12.000 - 140.000 - 74.187 = 1.562.213
//     4 % = 62.488,52 - 34.988,22 = 27.500,30 ->                   27.500
//   deductions 211.600 + 140.000 + 12.000 + 74.187 + 27.500 = 465.287
//   net pay 2.000.000 - 465.287 =                              1.534.713
TEST_F(GoldenLiq, VoluntarySavingsRegimeBAndRecomputedIdentically) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 2000000, 0);
    Salud(id, kFonasa, 0);
    Exec("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idRegimen) VALUES (1, 202403, " +
         std::to_string(id) + ", 1, 3, 2, 2)");
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.APV, 74187);
    EXPECT_EQ(l.APVRegB, 74187);
    EXPECT_EQ(l.BImponImpUnic, 1562213);
    EXPECT_EQ(l.Impto, 27500);
    EXPECT_EQ(l.TotPrevision, 437787);
    EXPECT_EQ(l.TotDescuentos, 465287);
    EXPECT_EQ(l.Liquido, 1534713);
    EXPECT_EQ(Num("SELECT ValorAPVPs as N FROM APVEmp"), 74187);

    const RegLiquidacion otra = Calcula(id, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(otra == l);
}

}  // namespace
