// Vacation days earned and progressive days (Labour Code art. 67 and 68:
// 15 working days a year; after 10 years of work, at most 10 of them with
// earlier employers, one more day for every 3 further years).
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "payroll/Vacaciones.h"

using namespace qsr;

namespace {

int32_t DiaVacaciones(int y, int m, int d) {
    return static_cast<int32_t>(DaysFromCivil(y, m, d));
}

}  // namespace

TEST(Vacaciones, DaysEarnedBetweenTwoDates) {
    struct Case {
        const char* que;
        int32_t desde, hasta, base;
        double dias;
    } cases[] = {
        {"start after end", DiaVacaciones(2020, 5, 1), DiaVacaciones(2020, 4, 1), 15, 0},
        {"same day", DiaVacaciones(2020, 5, 1), DiaVacaciones(2020, 5, 1), 15, 0},
        {"less than the first month", DiaVacaciones(2020, 1, 1), DiaVacaciones(2020, 1, 30), 15, 0},
        {"exactly one year", DiaVacaciones(2019, 3, 15), DiaVacaciones(2020, 3, 15), 15, 15.00},
        // 11 months and 28 days: 15 * (28 / 30 + 11) / 12.
        {"one day short of a year", DiaVacaciones(2019, 3, 15), DiaVacaciones(2020, 3, 14), 15, 14.92},
        {"a base below 15 is 15", DiaVacaciones(2019, 3, 15), DiaVacaciones(2020, 3, 15), 12, 15.00},
        {"a base of 20 days", DiaVacaciones(2019, 3, 15), DiaVacaciones(2021, 3, 15), 20, 40.00},
        // Six months and 10 days: 15 * (10 / 30 + 6) / 12 = 7.9166...
        {"six months and ten days", DiaVacaciones(2023, 1, 1), DiaVacaciones(2023, 7, 11), 15, 7.92},
    };
    for (const auto& c : cases) {
        int32_t prog = -1;
        EXPECT_DOUBLE_EQ(CalcDiasVacaciones(c.desde, 0, 0, c.hasta, 0, c.base, prog), c.dias) << c.que;
        EXPECT_EQ(prog, 0) << c.que;
    }
}

TEST(Vacaciones, ProgressiveDays) {
    struct Case {
        const char* que;
        int32_t anosPrevios, mesesPrevios, ajuste;
        int32_t desde, hasta;
        int32_t prog, ultimo;
    } cases[] = {
        // 10 years here and 12 before, of which 10 count: 20 years of
        // service, years 13 to 20 add 1+1+1+2+2+2+3+3.
        {"20 years of service", 12, 0, 0, DiaVacaciones(2010, 1, 1), DiaVacaciones(2020, 1, 1), 15, 3},
        {"adjustment above the days", 12, 0, 20, DiaVacaciones(2010, 1, 1), DiaVacaciones(2020, 1, 1), 0, 3},
        {"adjustment below the days", 12, 0, 4, DiaVacaciones(2010, 1, 1), DiaVacaciones(2020, 1, 1), 11, 3},
        // 10 years here and 5 before: 15 years, years 13 to 15.
        {"15 years of service", 5, 0, 0, DiaVacaciones(2010, 1, 1), DiaVacaciones(2020, 1, 1), 3, 1},
        {"12 years and 11 months", 0, 11, 0, DiaVacaciones(2008, 1, 1), DiaVacaciones(2020, 1, 1), 0, 0},
        {"exactly 13 years", 1, 0, 0, DiaVacaciones(2008, 1, 1), DiaVacaciones(2020, 1, 1), 1, 1},
        {"earlier months count with the years", 0, 12, 0, DiaVacaciones(2008, 1, 1), DiaVacaciones(2020, 1, 1), 1, 1},
    };
    for (const auto& c : cases) {
        int32_t prog = -1, ultimo = -1;
        CalcDiasVacaciones(c.desde, c.anosPrevios, c.mesesPrevios, c.hasta, c.ajuste, 15, prog, &ultimo);
        EXPECT_EQ(prog, c.prog) << c.que;
        EXPECT_EQ(ultimo, c.ultimo) << c.que;
    }
}
