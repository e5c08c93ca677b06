// The vacation account of a worker whose contract ends counts the last day
// worked, as the proportional vacation of the termination does (Labour
// Code, art. 73: the service up to the termination earns its share of the
// fifteen working days a year); a worker still employed accrues up to the
// date asked.  The figures are worked by hand: whole months from the start
// day plus the days left over / 30, over 12, times 15.
#include "monthly/CuentaVacaciones.h"

#include "monthly/MensualFixture.h"
#include "monthly/RepNoTrab.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/Vacaciones.h"

namespace qsr::test {
namespace {

class CuentaVacacionesTerminoTest : public MensualTest {
protected:
    void Empleado(int32_t id, int32_t ingreso, int32_t termino, int32_t anosPrevios) {
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(ingreso) + ", FTermino=" + std::to_string(termino) +
             ", AnosPrevios=" + std::to_string(anosPrevios) +
             ", FRecVacac=0, MesesPrevios=0, VacaUsadas=0, AjVacaProg=0, BaseVacaAnual=15 WHERE idEmpl=" +
             std::to_string(id));
    }
};

TEST_F(CuentaVacacionesTerminoTest, ElUltimoDiaTrabajadoDevenga) {
    struct Caso {
        const char* que;
        int32_t ingreso, termino, fecha, anosPrevios;
        double devengados;
        int32_t progresivos;
        bool finiquitado;
        int32_t hasta;  // the date the account shows it runs to
    };
    const Caso casos[] = {
        // 1 July 2023 to 30 June 2024, both worked: 12 whole months, 15 days.
        {"un año justo", Dia(2023, 7, 1), Dia(2024, 6, 30), Dia(2024, 12, 31), 0, 15.00, 0, true, Dia(2024, 6, 30)},
        // Asked on the last day itself: that day is worked too.
        {"pedida el último día", Dia(2023, 7, 1), Dia(2024, 6, 30), Dia(2024, 6, 30), 0, 15.00, 0, false,
         Dia(2024, 6, 30)},
        // 15 March 2022 to 14 March 2024 (a leap February between): 24
        // months, 30 days.
        {"dos años justos", Dia(2022, 3, 15), Dia(2024, 3, 14), Dia(2024, 5, 31), 0, 30.00, 0, true,
         Dia(2024, 3, 14)},
        // 10 January to 20 April 2024: 3 months and the 11 days from 10 to
        // 20 April; (3 + 11/30) / 12 x 15 = 101/24 = 4.2083.
        {"meses y días", Dia(2024, 1, 10), Dia(2024, 4, 20), Dia(2024, 5, 31), 0, 4.21, 0, true, Dia(2024, 4, 20)},
        // 1 August 2022 to 30 July 2023: 11 months and the 30 days of July,
        // each a thirtieth of a month though July has 31: (11 + 30/30) / 12
        // x 15 = 15.
        {"un día antes del aniversario", Dia(2022, 8, 1), Dia(2023, 7, 30), Dia(2023, 12, 31), 0, 15.00, 0, true,
         Dia(2023, 7, 30)},
        // Ten earlier years and 1 July 2021 to 30 June 2024: 36 + 120 months
        // complete the 13th year, whose progressive day is (13 - 10) / 3 = 1;
        // 3 years x 15 = 45 days.
        {"completa el año 13", Dia(2021, 7, 1), Dia(2024, 6, 30), Dia(2024, 12, 31), 10, 45.00, 1, true,
         Dia(2024, 6, 30)},
        // Still employed: up to the date asked, not counting it, 11 months
        // and 29 days: (11 + 29/30) / 12 x 15 = 359/24 = 14.958.
        {"vigente", Dia(2023, 7, 1), 0, Dia(2024, 6, 30), 0, 14.96, 0, false, Dia(2024, 6, 30)},
        // A contract that ends after the date asked runs to that date alike.
        {"termina después", Dia(2023, 7, 1), Dia(2024, 12, 31), Dia(2024, 6, 30), 0, 14.96, 0, false,
         Dia(2024, 6, 30)},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        Empleado(juan, k.ingreso, k.termino, k.anosPrevios);
        const CuentaVac c = CuentaVacaciones(Payroll(), juan, k.fecha);
        ASSERT_TRUE(c.existe);
        EXPECT_NEAR(c.devengados, k.devengados, 1e-9);
        EXPECT_EQ(c.progresivos, k.progresivos);
        EXPECT_NEAR(c.saldo, k.devengados + k.progresivos, 1e-9);
        EXPECT_EQ(c.finiquitado, k.finiquitado);
        EXPECT_EQ(c.fecha, k.hasta);
        if (k.termino == 0 || k.termino > k.fecha) continue;
        // The proportional vacation of the same termination earns the same.
        RegLiquidacion liq;
        liq.idEmpl = juan;
        liq.FIngreso = k.ingreso;
        liq.FTermino = k.termino;
        liq.AnosPrevios = k.anosPrevios;
        liq.BaseVacaAnual = 15;
        VacaProp prop;
        ASSERT_FALSE(CalcVacaProp(Payroll(), liq, prop));
        EXPECT_NEAR(prop.DiasGanados, k.devengados, 1e-4);
        EXPECT_EQ(prop.DiasProgresivos, k.progresivos);
    }
}

// Hires at the month's end: on the last day worked the account (and the
// report of days not worked showing it) holds what the proportional
// vacation of the termination pays, counted by the calendar (Civil Code
// art. 48: a month that lacks the hire day's number ends on its last day).
//  - 31 March 2023 to 30 September 2024: September lacks the 31st, the 18th
//    month ends on the 30th: 18 months, 1,5 years x 15 = 22,50;
//  - 31 October 2021 to 30 April 2024: April lacks the 31st, 30 months,
//    2,5 x 15 = 37,50;
//  - 31 January to 29 February 2024: the first month, 1,25;
//  - 30 November 2022 to 28 February 2023: months to 29 December, 29
//    January and 28 February, 3 x 1,25 = 3,75;
//  - 29 January to 1 March 2023: a month to 28 February and a day,
//    1,25 + 1,25/30 = 1,2917.
TEST_F(CuentaVacacionesTerminoTest, FinDeMesDevengaLoQueElFiniquitoPaga) {
    struct Caso {
        int32_t ingreso, termino;
        double devengados;
        const char* saldo;  // as the report of days not worked shows it
    };
    const Caso casos[] = {
        {Dia(2023, 3, 31), Dia(2024, 9, 30), 22.50, "22,50"}, {Dia(2021, 10, 31), Dia(2024, 4, 30), 37.50, "37,50"},
        {Dia(2024, 1, 31), Dia(2024, 2, 29), 1.25, "1,25"},   {Dia(2022, 11, 30), Dia(2023, 2, 28), 3.75, "3,75"},
        {Dia(2023, 1, 29), Dia(2023, 3, 1), 1.29, "1,29"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ingreso);
        Empleado(juan, k.ingreso, k.termino, 0);
        const CuentaVac c = CuentaVacaciones(Payroll(), juan, Dia(2024, 12, 31));
        EXPECT_NEAR(c.devengados, k.devengados, 1e-9);
        EXPECT_EQ(TextosCuenta(c).saldo, k.saldo);
        RegLiquidacion liq;
        liq.idEmpl = juan;
        liq.FIngreso = k.ingreso;
        liq.FTermino = k.termino;
        liq.BaseVacaAnual = 15;
        VacaProp prop;
        ASSERT_FALSE(CalcVacaProp(Payroll(), liq, prop));
        EXPECT_NEAR(prop.DiasGanados, k.devengados, 1e-4);
        EXPECT_NEAR(prop.Saldo, k.devengados, 1e-4);
    }
}

}  // namespace
}  // namespace qsr::test
