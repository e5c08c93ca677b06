// Vacation days earned and progressive days (Labour Code art. 67 and 68:
// 15 working days a year; after 10 years of work, at most 10 of them with
// earlier employers, one more day for every 3 further years).
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/Fechas.h"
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

// Hires late in the month, the service counted by the calendar (Civil Code
// art. 48: a month runs from the hire day's number to the day before it in
// the next month, and a month that lacks the number ends on its last day),
// 15 days a year (art. 67), 1,25 a month and the days of the month in
// progress as thirtieths of it (art. 73), 1,25/30 a day.  The table gives
// the last day served; the count stops the day after it.
//  - hired 28 Jan 2023: the first month to 27 Feb; to 28 Feb a month and a
//    day, 1,2917; to 1 Mar a month and 2 days, 1,3333;
//  - hired 29 Jan 2023: February 2023 lacks the 29th, the first month ends
//    on 28 Feb: 1,25; to 1 Mar a month and a day, 1,2917;
//  - hired 29 Jan 2024 (leap): the first month to 28 Feb, to 29 Feb a month
//    and a day, 1,2917;
//  - hired 30 or 31 Jan 2024: the first month ends on 29 Feb, 1,25; to
//    28 Feb (31 Jan) 29 days, less than a month, nothing; to 1 Mar a month
//    and a day, 1,2917;
//  - hired 30 Nov 2022: months to 29 Dec, 29 Jan and 28 Feb (February lacks
//    the 30th): 3 months, 3,75; to 1 Mar and a day, 3,7917; the year to
//    29 Nov 2023, 15;
//  - hired 31 Oct 2023: months to 30 Nov, 30 Dec, 30 Jan, 29 Feb (4, 5,00),
//    30 Mar, 30 Apr (6, 7,50); to 1 May 6 months and a day, 7,5417; the
//    11th month ends on 30 Sep 2024, so to 29 Oct 11 months and 29 days,
//    14,9583; to 30 Oct, the eve of the anniversary, 12 months, 15; to
//    1 Nov 12 months and 2 days, 15,0833;
//  - hired 29 Feb 2024: February 2025 lacks the 29th, the year ends on
//    28 Feb 2025: 15.
TEST(Vacaciones, HiresLateInTheMonthCountByTheCalendar) {
    struct Case {
        int32_t desde, ultimo;
        double dias;
    } cases[] = {
        {DiaVacaciones(2023, 1, 28), DiaVacaciones(2023, 2, 28), 1.29},
        {DiaVacaciones(2023, 1, 28), DiaVacaciones(2023, 3, 1), 1.33},
        {DiaVacaciones(2023, 1, 29), DiaVacaciones(2023, 2, 28), 1.25},
        {DiaVacaciones(2023, 1, 29), DiaVacaciones(2023, 3, 1), 1.29},
        {DiaVacaciones(2024, 1, 29), DiaVacaciones(2024, 2, 29), 1.29},
        {DiaVacaciones(2024, 1, 30), DiaVacaciones(2024, 2, 29), 1.25},
        {DiaVacaciones(2024, 1, 31), DiaVacaciones(2024, 2, 28), 0},
        {DiaVacaciones(2024, 1, 31), DiaVacaciones(2024, 2, 29), 1.25},
        {DiaVacaciones(2024, 1, 31), DiaVacaciones(2024, 3, 1), 1.29},
        {DiaVacaciones(2022, 11, 30), DiaVacaciones(2023, 2, 28), 3.75},
        {DiaVacaciones(2022, 11, 30), DiaVacaciones(2023, 3, 1), 3.79},
        {DiaVacaciones(2022, 11, 30), DiaVacaciones(2023, 11, 29), 15},
        {DiaVacaciones(2023, 10, 31), DiaVacaciones(2024, 2, 29), 5},
        {DiaVacaciones(2023, 10, 31), DiaVacaciones(2024, 4, 30), 7.5},
        {DiaVacaciones(2023, 10, 31), DiaVacaciones(2024, 5, 1), 7.54},
        {DiaVacaciones(2023, 10, 31), DiaVacaciones(2024, 10, 29), 14.96},
        {DiaVacaciones(2023, 10, 31), DiaVacaciones(2024, 10, 30), 15},
        {DiaVacaciones(2023, 10, 31), DiaVacaciones(2024, 11, 1), 15.08},
        {DiaVacaciones(2024, 2, 29), DiaVacaciones(2025, 2, 28), 15},
    };
    for (const auto& c : cases) {
        int32_t prog = -1;
        EXPECT_DOUBLE_EQ(CalcDiasVacaciones(c.desde, 0, 0, c.ultimo + 1, 0, 15, prog), c.dias)
            << c.desde << " to " << c.ultimo;
        EXPECT_EQ(prog, 0);
    }
}

// With nothing taken the balance grows day by day and never falls: from
// one day to the next it gains at most the three thirtieths of a month of 28
// days that close it (0,125 days, and a cent of rounding), whatever the hire
// day at the month's end, over four years (once the first month is earned).
TEST(Vacaciones, TheBalanceNeverFalls) {
    for (int32_t ano = 2023; ano <= 2024; ++ano) {
        for (int mes = 1; mes <= 12; ++mes) {
            for (int dia = 28; dia <= DaysInMonth(ano, mes); ++dia) {
                const int32_t desde = DiaVacaciones(ano, mes, dia);
                double antes = 0;
                for (int32_t hasta = desde + 1; hasta <= desde + 4 * 366; ++hasta) {
                    int32_t prog = 0;
                    const double dias = CalcDiasVacaciones(desde, 0, 0, hasta, 0, 15, prog);
                    ASSERT_GE(dias, antes) << desde << " to " << hasta;
                    if (antes > 0) {
                        ASSERT_LE(dias - antes, 0.135) << desde << " to " << hasta;
                    }
                    antes = dias;
                }
            }
        }
    }
}
