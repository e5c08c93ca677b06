// Single rules of the calculation's stages, each on a whole payslip of March
// 2024 with figures worked by hand: an entered gratification in a month of
// hire, a contract that became indefinite during the month, the company's
// extreme-zone rebate, the family allowance of fewer than 25 days and its
// boundary, the days of a daily wage, the legal 7 % floor of the health
// contribution, the gratification cap of a worker with the lower minimum
// income and of a part-time worker.
#include <gtest/gtest.h>

#include "CalcFixture.h"

using namespace qsr;
using namespace qsr::test;

namespace {

class CalcEtapas : public MesMarzo2024 {};

// Hired on 11 March: 10 days outside the contract.  An entered
// gratification of 50.000 follows the days: (1 - 10/30) x 50.000 =
// 33.333,33 -> 33.333; with the company option of fixed gratifications it
// stays 50.000.
TEST_F(CalcEtapas, EnteredGratificationFollowsTheContractDays) {
    Empleado e;
    e.fIngreso = Dia(2024, 3, 11);
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 800000, 50000);
    Salud(id, kFonasa, 0);
    bool ok = false;
    EXPECT_EQ(Calcula(id, &ok).Gratif, 33333);
    EXPECT_TRUE(ok);
    ctx.opciones.GratFija = 1;
    EXPECT_EQ(Calcula(id, &ok).Gratif, 50000);
}

// A fixed-term contract became indefinite on 11 March (Law 19.728): for
// the 10 fixed-term days the employer pays the whole 3 %, for the rest
// 2,4 % and the worker 0,6 %.
//   employer 2,4 % x 900.000 = 21.600 + 900.000 / 30 x 10 x 0,6 % = 1.800
//     = 23.400
//   worker 0,6 % x 900.000 x 20/30 = 0,6 % x 600.000 = 3.600
TEST_F(CalcEtapas, ContractBecameIndefiniteDuringTheMonth) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 900000, 0);
    Salud(id, kFonasa, 0);
    Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (1, " +
         std::to_string(id) + ", 202403, 8, " + std::to_string(Dia(2024, 3, 11)) + ", 0)");
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.DiasAntesIndef, 10);
    EXPECT_EQ(l.SegCesEmpl, 23400);
    EXPECT_EQ(l.ImponSegCesEmpl, 600000);
    EXPECT_EQ(l.SegCes, 3600);
    EXPECT_NE(l.Notas.find("Hubo cambio de contrato de Fijo a Indefinido desde el día 11."), std::string::npos);
}

// The company is in an extreme zone with a 40 % zone allowance (DL 889):
// the rebate is the allowance contained in the tax base.
//   1.600.000: AFP 10,58 % 169.280, Fonasa 112.000, AFC 0,6 % 9.600
//   base 1.600.000 - 169.280 - 9.600 - 112.000 = 1.309.120
//   rebate 0,4 x 1.309.120 / 1,4 = 374.034,29 -> 374.034; base 935.086
//   tax 4 % = 37.403,44 - 34.988,22 = 2.415,22 -> 2.415
//   net pay 1.600.000 - 290.880 - 2.415 = 1.306.705
TEST_F(CalcEtapas, CompanyZoneRebateLowersTheTaxBase) {
    Exec("INSERT INTO ParamZonas (IdZona, Porc, Tope, AnoMes) VALUES (1, 0.4, 2000000, 202403)");
    Exec("UPDATE AnoMesEmpr SET idZona=1");
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 1600000, 0);
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.idZona, 1);
    EXPECT_EQ(l.RebZona, 374034);
    EXPECT_EQ(l.BImponImpUnic, 935086);
    EXPECT_EQ(l.Impto, 2415);
    EXPECT_EQ(l.Liquido, 1306705);
}

// Hired on 22 March: 21 days outside the contract, of which the company
// pays the days worked of a 31-day month, 10 days paid.  With fewer than 25
// days the family allowance is prorated: 2 dependants x 20.328 = 40.656
// x 10/30 = 13.552.
TEST_F(CalcEtapas, FamilyAllowanceOfFewerThanTwentyFiveDays) {
    Empleado e;
    e.fIngreso = Dia(2024, 3, 22);
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 460000, 0, ", NCargasFam, TramoAsigFam", ", 2, 1");
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.DiasPago, 10);
    EXPECT_EQ(l.AsigFamiliar, 13552);
    EXPECT_NE(l.Notas.find("Se proporciona la Asignación Familiar porque trabajó menos de 25 días."),
              std::string::npos);
}

// The proration stops at 25 days: with 25 days paid the allowance is
// whole, with 24 it follows the days.  2 dependants x 20.328 = 40.656;
// hired on 7 March: 7 to 31 March, 25 days, 40.656 whole and no note;
// hired on 8 March: 24 days, 40.656 x 24/30 = 32.524,8 -> 32.525.
TEST_F(CalcEtapas, FamilyAllowanceIsWholeFromTwentyFiveDays) {
    struct Caso {
        int dia;            // day of March the employee was hired
        int32_t diasPago;
        int32_t asigFam;
        bool nota;
    };
    const Caso casos[] = {{7, 25, 40656, false}, {8, 24, 32525, true}};
    for (const Caso& k : casos) {
        Empleado e;
        e.fIngreso = Dia(2024, 3, k.dia);
        const int32_t id = NuevoEmpleado(e);
        Sueldo(id, 460000, 0, ", NCargasFam, TramoAsigFam", ", 2, 1");
        Salud(id, kFonasa, 0);
        bool ok = false;
        const RegLiquidacion l = Calcula(id, &ok);
        ASSERT_TRUE(ok) << Sink().Last();
        EXPECT_EQ(l.DiasPago, k.diasPago) << k.dia;
        EXPECT_EQ(l.AsigFamiliar, k.asigFam) << k.dia;
        EXPECT_EQ(l.Notas.find("Se proporciona la Asignación Familiar") != std::string::npos, k.nota) << k.dia;
    }
}

// An Isapre plan of 1 UF on a taxable 1.000.000: the plan, 1 x 37.093,52 =
// 37.094, is below the legal 7 % (70.000), so the contribution is the 7 %
// and there is no additional.
//   AFP 10,58 % 105.800; health 70.000; AFC 0,6 % 6.000
//   tax base 1.000.000 - 105.800 - 6.000 - 70.000 = 818.200, exempt
//   net pay 1.000.000 - 181.800 = 818.200
TEST_F(CalcEtapas, HealthIsNeverBelowTheLegalSevenPercent) {
    Empleado e;
    e.idIsapre = kBanmedica;
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 1000000, 0);
    Salud(id, kBanmedica, 1);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.ImponPrev, 1000000);
    EXPECT_EQ(l.SaludPlan, 37094);
    EXPECT_EQ(l.Salud7, 70000);
    EXPECT_EQ(l.Isapre, 70000);
    EXPECT_EQ(l.AdicIsapre, 0);
    EXPECT_EQ(l.SaludDeducible, 70000);
    EXPECT_EQ(l.BImponImpUnic, 818200);
    EXPECT_EQ(l.TotDescuentos, 181800);
    EXPECT_EQ(l.Liquido, 818200);
}

// A worker of 74 has the lower minimum income (343.149), but the legal
// gratification's cap is 4,75 general minimum incomes a year for everyone:
// 25 % x 1.000.000 = 250.000, capped at 4,75 x 460.000 / 12 = 182.083,33
// -> 182.083 (his own minimum would give 135.829,81 -> 135.830).
TEST_F(CalcEtapas, GratificationCapComesFromTheGeneralMinimumIncome) {
    Empleado e;
    e.fNacim = Dia(1950, 2, 1);
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 1000000, -1);
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.Edad, 74);
    EXPECT_DOUBLE_EQ(l.IMM, 343149);
    EXPECT_EQ(l.GratifLegal, 1);
    EXPECT_EQ(l.Gratif, 182083);
    EXPECT_EQ(l.TotTribut, 1182083);
}

// Part time is 30 weekly hours or less (two thirds of the 45-hour week):
// the gratification cap follows the hours in proportion to 45; from 31
// hours the whole cap applies.  25 % x 1.000.000 = 250.000 is above every
// cap, so the gratification is the cap:
//   whole cap  4,75 x 460.000 / 12         = 182.083,33 -> 182.083
//   30 hours   182.083,33 x 30/45          = 121.388,89 -> 121.389
//   20 hours   182.083,33 x 20/45          =  80.925,93 ->  80.926
TEST_F(CalcEtapas, PartTimeGratificationCapUpToThirtyHours) {
    struct Caso {
        int horas;
        int32_t gratif;
        bool jornadaParcial;
    };
    const Caso casos[] = {{20, 80926, true}, {30, 121389, true}, {31, 182083, false}, {45, 182083, false}};
    for (const Caso& k : casos) {
        const int32_t id = NuevoEmpleado({});
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, Gratific, TSueldo, HorasSem, "
             "DiasMensuales, DiasSemana) VALUES (1, 202403, " + std::to_string(id) + ", 1000000, -1, 1, " +
             std::to_string(k.horas) + ", 30, 5)");
        Salud(id, kFonasa, 0);
        bool ok = false;
        const RegLiquidacion l = Calcula(id, &ok);
        ASSERT_TRUE(ok) << Sink().Last();
        EXPECT_EQ(l.GratifLegal, 1) << k.horas;
        EXPECT_EQ(l.Gratif, k.gratif) << k.horas;
        EXPECT_EQ(l.Notas.find("Jornada parcial de 30 horas o menos") != std::string::npos, k.jornadaParcial)
            << k.horas;
    }
}

// Law 21.561 brought the legal week to 44 hours from 26 April 2024, and the
// part-time line (two thirds of it) to 29,33 hours.  November 2024, minimum
// income 500.000: the cap is 500.000 x 4,75 / 12 = 197.916,67 a month.
//   20 hours: part time, 197.916,67 x 20 / 44 = 89.962,12 -> 89.962 (in
//     March, on 45 hours, 80.926 above).
//   30 hours: over the line, full time: the whole cap, 197.917 (a quarter
//     of 1.000.000 is above it).
TEST_F(CalcEtapas, PartTimeLineUnderTheFortyFourHourWeek) {
    constexpr int32_t kNov = 202411;
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202410, 37900, 66561, 500000, 372989)");
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202411, 38000, 66561, 500000, 372989)");
    UpdImpuestos(kNov, 66561);
    Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) SELECT IdAFP, 202411, Comision, ComPens,"
         " ComSIS FROM ComisAFP WHERE AnoMes=202403");
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, AsigFamPorTramo,"
         " RangoSIS, idZona) VALUES (1, 202411, 0, 1, 0.0093, 0, 0, 1, 2, 0)");
    Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) SELECT 202411, NumTramo, Monto,"
         " RentaDesde, RentaHasta FROM TramosAsigFam WHERE AnoMes=202403");
    ctx.empresa.AnoMes = kNov;
    struct Caso {
        int horas;
        int32_t gratif;
        bool jornadaParcial;
    };
    const Caso casos[] = {{20, 89962, true}, {30, 197917, false}};
    for (const Caso& k : casos) {
        const int32_t id = NuevoEmpleado({});
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, Gratific, TSueldo, HorasSem, "
             "DiasMensuales, DiasSemana) VALUES (1, 202411, " + std::to_string(id) + ", 1000000, -1, 1, " +
             std::to_string(k.horas) + ", 30, 5)");
        Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, Valor, TipoValor, AdicSalud, "
             "monAdicSalud) VALUES (1, 202411, " + std::to_string(id) + ", 1, 0, 0, 2, 0, 2)");
        RegLiquidacion l;
        l.idEmpl = id;
        l.AnoMes = kNov;
        ASSERT_TRUE(CalcLiquidacion(ctx, l, 0, false, false, false)) << Sink().Last();
        EXPECT_EQ(l.GratifLegal, 1) << k.horas;
        EXPECT_EQ(l.Gratif, k.gratif) << k.horas;
        EXPECT_EQ(l.Notas.find("Jornada parcial de 29,33 horas o menos (20).") != std::string::npos,
                  k.jornadaParcial)
            << k.horas << ": " << l.Notas;
        EXPECT_EQ(l.Notas.find("30 horas o menos"), std::string::npos) << l.Notas;
    }
    // The minimum-income check follows the same week: 340.000 for 30 hours
    // is measured as a full week, 7 / 30 x 340.000 / 30 = 2.644 a unit
    // against 500.000 / 30 x 7 / 44 = 2.651 + 100, and told; as a part
    // time of 45 hours it would have passed (500.000 / 45 x 30 = 333.333).
    const int32_t id = NuevoEmpleado({});
    Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, Gratific, TSueldo, HorasSem, DiasMensuales,"
         " DiasSemana) VALUES (1, 202411, " + std::to_string(id) + ", 340000, -1, 1, 30, 30, 5)");
    Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, Valor, TipoValor, AdicSalud, "
         "monAdicSalud) VALUES (1, 202411, " + std::to_string(id) + ", 1, 0, 0, 2, 0, 2)");
    Sink().Clear();
    RegLiquidacion l;
    l.idEmpl = id;
    l.AnoMes = kNov;
    ASSERT_TRUE(CalcLiquidacion(ctx, l, 0, false, false, false)) << Sink().Last();
    bool avisado = false;
    for (const auto& m : Sink().shown) avisado = avisado || m.text.find("es menor que el IMM, verifique") != std::string::npos;
    EXPECT_TRUE(avisado) << Sink().Last();
}

}  // namespace

// A daily wage of 30.000 with 20 days and 5 Sundays and holidays in the
// month's attendance: the days come from the attendance and the base salary
// is 20 x 30.000 = 600.000.  Without an attendance row the calculation stops
// with its message, shown once.
TEST_F(CalcEtapas, DailyWageTakesTheDaysFromTheAttendance) {
    const int32_t id = NuevoEmpleado({});
    const std::string s = std::to_string(id);
    Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, Gratific, TSueldo, HorasSem, DiasMensuales, "
         "DiasSemana) VALUES (1, 202403, " + s + ", 30000, 0, 2, 45, 30, 5)");
    Salud(id, kFonasa, 0);

    bool ok = true;
    Calcula(id, &ok);
    EXPECT_FALSE(ok);
    int mensajes = 0;
    for (const auto& m : Sink().shown)
        if (m.text.find("No se ha ingresado la asistencia diaria de Sr. Perez Soto Juan") != std::string::npos)
            ++mensajes;
    EXPECT_EQ(mensajes, 1);

    Exec("INSERT INTO AsistDiario (idEmpl, AnoMes, idEmpresa, DiasTrab, DiasFest) VALUES (" + s + ", 202403, 1, 20, 5)");
    const RegLiquidacion l = Calcula(id, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(l.DiasTrab, 20);
    EXPECT_EQ(l.DiasFest, 5);
    EXPECT_EQ(l.SueldoDiario, 30000);
    EXPECT_DOUBLE_EQ(l.SueldoBase, 600000);
}
