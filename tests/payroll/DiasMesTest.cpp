// Working days, Saturdays and Sundays-and-holidays of an employee's month
// (April 2024: 30 days, starting on a Monday).
#include <gtest/gtest.h>

#include <functional>

#include "common/Clock.h"
#include "payroll/DiasMes.h"
#include "payroll/RegLiquidacion.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

// Converts a civil date to the day number held by the record's date fields and the holiday list,
// narrowed to int32_t.
int32_t Dia(int y, int m, int d) {
    return static_cast<int32_t>(DaysFromCivil(y, m, d));
}

// Baseline record: April 2024, hired in 2020 so no day falls before the contract, no termination,
// and a week of diasSemana days; each case then changes only what its lambda sets.
RegLiquidacion Abril(float diasSemana = 5) {
    RegLiquidacion r;
    r.AnoMes = 202404;
    r.FIngreso = Dia(2020, 1, 1);
    r.DiasSemana = diasSemana;
    r.Nombre = "Sr. Juan Perez";
    return r;
}

}  // namespace

TEST(DiasMes, CalendarOfAnEmployeeMonth) {
    // Whole April 2024 from Monday the 1st: four full weeks plus Monday 29 and Tuesday 30 give 22
    // weekdays, 4 Saturdays and 4 Sundays; hired on the 16th leaves 16–19, 22–26 and 29–30, so 11,
    // 2 and 2.
    struct Case {
        const char* que;
        std::function<void(RegLiquidacion&, DatosCalendarioMes&)> prepara;
        double habiles;
        int32_t sabados, domFest;
    } cases[] = {
        {"whole month", [](auto&, auto&) {}, 22, 4, 4},
        {"holiday on Wednesday the 10th", [](auto&, DatosCalendarioMes& d) { d.festivos = {Dia(2024, 4, 10)}; }, 21, 4, 5},
        // A holiday on Saturday the 13th: five-day week drops it, six-day
        // week counts it as a holiday, four-day week keeps a Saturday.
        {"holiday on Saturday, 5-day week", [](auto&, DatosCalendarioMes& d) { d.festivos = {Dia(2024, 4, 13)}; }, 22, 3, 4},
        {"holiday on Saturday, 6-day week",
         [](RegLiquidacion& r, DatosCalendarioMes& d) { r.DiasSemana = 6; d.festivos = {Dia(2024, 4, 13)}; }, 22, 3, 5},
        {"holiday on Saturday, 4-day week",
         [](RegLiquidacion& r, DatosCalendarioMes& d) { r.DiasSemana = 4; d.festivos = {Dia(2024, 4, 13)}; }, 22, 4, 4},
        {"hired on the 16th: earlier holidays are not read",
         [](RegLiquidacion& r, DatosCalendarioMes& d) { r.FIngreso = Dia(2024, 4, 16); d.festivos = {Dia(2024, 4, 10)}; },
         11, 2, 2},
        {"terminated on the 12th",
         [](RegLiquidacion& r, auto&) { r.FTermino = Dia(2024, 4, 12); }, 10, 1, 1},
        {"terminated before the month", [](RegLiquidacion& r, auto&) { r.FTermino = Dia(2024, 3, 20); }, 0, 0, 0},
        {"hired after the month, with days not worked",
         [](RegLiquidacion& r, DatosCalendarioMes& d) { r.FIngreso = Dia(2024, 5, 2); d.sueldoDiasNoTrab = 1; }, -1, 0, 0},
        {"leave from Friday the 5th clears the weekend",
         [](auto&, DatosCalendarioMes& d) { d.licencias = {{5, 3}}; }, 21, 3, 3},
        {"vacation of 2.5 days from Monday the 8th",
         [](auto&, DatosCalendarioMes& d) { d.libres = {{8, 2.5}}; }, 19.5, 4, 4},
        {"days not worked of the salary row", [](auto&, DatosCalendarioMes& d) { d.sueldoDiasNoTrab = 2; }, 20, 4, 4},
        // A leave that runs into May is clipped to April.
        {"leave from the 29th for 5 days", [](auto&, DatosCalendarioMes& d) { d.licencias = {{29, 5}}; }, 20, 4, 4},
    };
    for (const auto& c : cases) {
        RegLiquidacion r = Abril();
        DatosCalendarioMes d;
        c.prepara(r, d);
        // Seeded with -1 so that even the zero expectations prove ContarDiasMesDatos wrote both
        // outputs.
        int32_t sab = -1, dom = -1;
        Sink().Clear();
        // Working days can be fractional (2.5 vacation days give 22 − 2.5 = 19.5) or negative (no
        // day in the month less 1 day not worked gives −1).
        EXPECT_DOUBLE_EQ(ContarDiasMesDatos(r, d, sab, dom), c.habiles) << c.que;
        EXPECT_EQ(sab, c.sabados) << c.que;
        EXPECT_EQ(dom, c.domFest) << c.que;
        EXPECT_TRUE(Sink().shown.empty()) << c.que;
    }
}

// Day 35 and day 0 both lie outside April's 1–30, so neither period is counted and the result
// stays 22, with one message for each.
TEST(DiasMes, PeriodStartingOutsideTheMonthIsLeftOutWithAMessage) {
    RegLiquidacion r = Abril();
    DatosCalendarioMes d;
    d.licencias = {{35, 2}};
    d.libres = {{0, 1.5}};
    int32_t sab = 0, dom = 0;
    Sink().Clear();
    EXPECT_DOUBLE_EQ(ContarDiasMesDatos(r, d, sab, dom), 22);
    // ASSERT stops before shown[0] is read from a shorter list.
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_NE(Sink().shown[0].text.find("comienza el día 35"), std::string::npos);
}
