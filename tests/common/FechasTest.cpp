/*
 * Checks the date helpers that count days from 30 December 1899 as day 0, with the time of day as
 * the fraction: calendar arithmetic, parsing of typed dates, times and years, yyyymm month keys,
 * and Spanish date texts. The fixture pins the clock at 0.4 of 20 June 2024, so the defaults for a
 * missing day, month or year are known, and releases it after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Clock.h"
#include "common/Fechas.h"

using namespace qsr;

namespace {

// DaysFromCivil as a double, the same type the parsers return.
double D(int y, int m, int d) { return static_cast<double>(DaysFromCivil(y, m, d)); }

// Today is Thursday 20 June 2024 for every test here.
class Fechas : public ::testing::Test {
protected:
    void SetUp() override { SetClockForTests(D(2024, 6, 20) + 0.4); }
    void TearDown() override { SetClockForTests(std::nullopt); }
};

}  // namespace

TEST_F(Fechas, CalendarArithmeticCarries) {
    EXPECT_EQ(D(2024, 3, 15), 45366);  // anchor worked from 1 January 2024 = 45292
    // Months outside 1..12 and day 0 roll over: month 14 of 2024 is February 2025, and month 0,
    // day 0 of 2024 is the day before 1 December 2023.
    EXPECT_EQ(DateSerialVb(2024, 14, 1), D(2025, 2, 1));
    EXPECT_EQ(DateSerialVb(2024, 0, 0), D(2023, 11, 30));
    EXPECT_EQ(DateSerialVb(2024, -1, 1), D(2023, 11, 1));
    EXPECT_EQ(DateSerialVb(2024, -12, 1), D(2022, 12, 1));
    EXPECT_EQ(DateSerialVb(2024, 2, 30), D(2024, 3, 1));
    // Weekdays run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(WeekdayVb(D(2024, 3, 15)), 6);  // Friday
    EXPECT_EQ(WeekdayVb(0), 7);               // 30 December 1899, a Saturday
    // 10:23:45 is added as a fraction of the 86400-second day; every part must come back exact,
    // not one less through rounding.
    const double t = D(2024, 3, 15) + (10 * 3600 + 23 * 60 + 45) / 86400.0;
    EXPECT_EQ(HourVb(t), 10);
    EXPECT_EQ(MinuteVb(t), 23);
    EXPECT_EQ(SecondVb(t), 45);
    EXPECT_EQ(DayVb(t), 15);
    EXPECT_EQ(MonthVb(t), 3);
    EXPECT_EQ(YearVb(t), 2024);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    // 1900 is no leap year: it divides by 100 but not by 400.
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
}

// ParseFecha gives a day number for a valid date, -1 for a date that cannot exist or lies out of
// range, -2 when the text does not begin with a positive number, and 0 when it cannot be split
// into parts.
TEST_F(Fechas, ParseFechaDayMonthYear) {
    struct Case {
        std::string text;
        double expected;
    };
    // Two-digit years follow a pivot: 49 gives 2049 and 50 gives 1950.
    const Case cases[] = {
        {"15/03/2024", D(2024, 3, 15)},
        {"15-03-2024", D(2024, 3, 15)},
        {"15032024", D(2024, 3, 15)},
        {"150324", D(2024, 3, 15)},
        {"15/3/24", D(2024, 3, 15)},
        {" 15/3/24 ", D(2024, 3, 15)},
        {"15/3", D(2024, 3, 15)},          // current year
        {"1503", D(2024, 3, 15)},
        {"15", D(2024, 6, 15)},            // current month and year
        {"5", D(2024, 6, 5)},
        {"15/0/2024", D(2024, 6, 15)},     // month 0 is the current month
        {"15/3/49", D(2049, 3, 15)},
        {"15/3/50", D(1950, 3, 15)},
        {"15/3/0", D(2024, 3, 15)},        // year 0 is the current year
        {"29/02/2024", D(2024, 2, 29)},
        {"15/03/2024 10:30", D(2024, 3, 15)},  // the time is dropped
        // Impossible dates are refused, never rolled over.
        {"31/02/2024", -1},
        {"29/02/2023", -1},
        {"15/13/2024", -1},
        {"31/04/2024", -1},
        {"15/03/1900", -1},
        {"15/1000/2024", -1},
        {"15/03/99999", -1},
        // Not starting with a positive number.
        {"0/03/2024", -2},
        {"abc", -2},
        {"-5/03/2024", -2},
        // Cannot be split.
        {"15.03.2024", 0},
        {"123", 0},
        {"", 0},
        {"   ", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseFecha(c.text, "dmy"), c.expected) << "'" << c.text << "'";
}

// Order letters match in any case; in two-part orders a missing day is 1 and a missing year is the
// current one, while in the my order a year of 0 gives 2000, not the current year, and an unknown
// order gives 0.
TEST_F(Fechas, ParseFechaOtherOrders) {
    struct Case {
        std::string text;
        std::string order;
        double expected;
    };
    const Case cases[] = {
        {"2024/03/15", "ymd", D(2024, 3, 15)},
        {"2024-03-15", "ymd", D(2024, 3, 15)},
        {"24/03/15", "ymd", -1},   // no short years in this order
        {"2024/03", "ymd", -1},    // day 0 is no day
        {"03/15/2024", "mdy", D(2024, 3, 15)},
        {"03/15/24", "MDY", D(2024, 3, 15)},
        {"3/24", "my", D(2024, 3, 1)},
        {"0324", "my", D(2024, 3, 1)},
        {"032024", "my", D(2024, 3, 1)},
        {"32024", "my", D(2024, 3, 1)},
        {"3/0", "my", D(2000, 3, 1)},
        {"13/24", "my", -1},
        {"2024/3", "ym", D(2024, 3, 1)},
        {"15/3", "dm", D(2024, 3, 15)},
        {"15/03/2024", "xyz", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFecha(c.text, c.order), c.expected) << "'" << c.text << "' " << c.order;
}

// 10:30 adds 10.5/24 of a day only when the third argument asks for it; a text without a time adds
// nothing.
TEST_F(Fechas, ParseFechaAddsTheTimeOnlyWhenAsked) {
    EXPECT_EQ(ParseFecha("15/03/2024 10:30", "dmy", true), D(2024, 3, 15) + 10.5 / 24);
    EXPECT_EQ(ParseFecha("15/03/2024", "dmy", true), D(2024, 3, 15));
}

// Times come back as fractions of a day; an hour alone is accepted, and blank text gives -1.
TEST_F(Fechas, ParseHoraAndParseAno) {
    EXPECT_DOUBLE_EQ(ParseHora("10:30"), 10.5 / 24);
    EXPECT_DOUBLE_EQ(ParseHora("8:30 PM"), 20.5 / 24);
    EXPECT_DOUBLE_EQ(ParseHora("8:30 pm"), 20.5 / 24);
    EXPECT_DOUBLE_EQ(ParseHora("12 PM"), 0.5);
    EXPECT_DOUBLE_EQ(ParseHora("12 AM"), 0.5);
    EXPECT_DOUBLE_EQ(ParseHora("7"), 7.0 / 24);
    EXPECT_DOUBLE_EQ(ParseHora("10:30:15"), (36000 + 1800 + 15) / 86400.0);
    EXPECT_EQ(ParseHora(""), -1);
    EXPECT_EQ(ParseHora("  "), -1);

    struct Case {
        std::string text;
        int32_t expected;
    };
    // Up to two digits, 0..89 go to the 2000s and 90..99 to the 1900s; three digits add 2000; four
    // digits above 2074 give 0; a minus sign is ignored.
    const Case years[] = {{"24", 2024},   {"89", 2089}, {"90", 1990}, {"123", 2123}, {"2024", 2024},
                          {"2074", 2074}, {"2075", 0},  {"-24", 2024}, {"0", 2000}};
    for (const Case& c : years) EXPECT_EQ(ParseAno(c.text), c.expected) << c.text;
}

TEST_F(Fechas, WholeDatesMonthsAndWorkingDays) {
    EXPECT_EQ(FechaYMD(2024, 3, 15), D(2024, 3, 15));
    EXPECT_EQ(FechaYMD(2024, 13, 1), D(2025, 1, 1));
    // A zero year or day gives 0 instead of rolling over, while a month past 12 still carries.
    EXPECT_EQ(FechaYMD(0, 3, 15), 0);
    EXPECT_EQ(FechaYMD(2024, 3, 0), 0);

    EXPECT_EQ(FechaSerial(2024, 2, 31), D(2024, 3, 2));
    EXPECT_EQ(FechaSerial(2024, 0, 1), D(2023, 12, 1));
    // FechaSerial rolls over like DateSerialVb but answers -1 for the year 1900, for 9901 and for
    // a month of 901.
    EXPECT_EQ(FechaSerial(1900, 1, 1), -1);
    EXPECT_EQ(FechaSerial(9901, 1, 1), -1);
    EXPECT_EQ(FechaSerial(2024, 901, 1), -1);

    int32_t first = 0, last = 0;
    // The time fraction is ignored: both bounds are the whole day numbers of the month that holds
    // the date.
    RangoMes(D(2024, 2, 10) + 0.5, first, last);
    EXPECT_EQ(first, D(2024, 2, 1));
    EXPECT_EQ(last, D(2024, 2, 29));

    // SigDiaHabil gives the next working day after the one given: Wednesday 13 March gives
    // Thursday 14, and Friday, Saturday and Sunday all give Monday 18.
    const int32_t friday = static_cast<int32_t>(D(2024, 3, 15));
    EXPECT_EQ(SigDiaHabil(friday), D(2024, 3, 18));
    EXPECT_EQ(SigDiaHabil(friday + 1), D(2024, 3, 18));
    EXPECT_EQ(SigDiaHabil(friday + 2), D(2024, 3, 18));
    EXPECT_EQ(SigDiaHabil(friday - 2), D(2024, 3, 14));
}

// Style 0 uses the short month, 1 the full month with "de", 2 the full month alone, and 7 gives
// the style-1 text with the time dropped; day numbers 0 and 1000 give the empty text.
TEST_F(Fechas, DateAndMonthTexts) {
    const double jan5 = D(2024, 1, 5);
    EXPECT_EQ(FmtFechaTexto(jan5, 0), "5 Ene 2024");
    EXPECT_EQ(FmtFechaTexto(jan5, 1), "5 de Enero de 2024");
    EXPECT_EQ(FmtFechaTexto(jan5, 2), "5 Enero 2024");
    EXPECT_EQ(FmtFechaTexto(jan5 + 0.75, 7), "5 de Enero de 2024");
    EXPECT_EQ(FmtFechaTexto(1000, 1), "");
    EXPECT_EQ(FmtFechaTexto(0, 1), "");

    EXPECT_EQ(FmtAnoMes(202403, 0), "Mar 2024");
    EXPECT_EQ(FmtAnoMes(202403, 1), "Marzo de 2024");
    EXPECT_EQ(FmtAnoMes(202403, 2), "Marzo 2024");
    EXPECT_EQ(FmtAnoMes(202412, 0), "Dic 2024");
    EXPECT_EQ(FmtAnoMes(0, 1), "???");
    EXPECT_EQ(FmtAnoMes(-5, 0), "???");
    EXPECT_EQ(FmtAnoMes(202400, 0), " 2024");
    EXPECT_EQ(FmtAnoMes(202413, 0), "???");

    EXPECT_EQ(FmtMesAno(D(2024, 3, 15), 2), "Marzo 2024");
    EXPECT_EQ(FmtMesAno(D(2024, 9, 1), 1), "Septiembre de 2024");
    EXPECT_EQ(FmtMesAno(0, 0), "???");
}

TEST_F(Fechas, MonthKeys) {
    struct AddCase {
        int32_t key, months, expected;
    };
    // Adding months carries across years both ways: 202411 plus 3 is 202502, and 202401 minus 13
    // is 202212.
    const AddCase adds[] = {{202411, 3, 202502},  {202402, -3, 202311}, {202412, 1, 202501},
                            {202401, -1, 202312}, {202401, 0, 202401},  {202401, 24, 202601},
                            {202401, -13, 202212}};
    for (const AddCase& c : adds) EXPECT_EQ(AnoMesAdd(c.key, c.months), c.expected) << c.key << " " << c.months;

    EXPECT_EQ(AnoMesDe(D(2024, 3, 15)), 202403);
    EXPECT_EQ(AnoMesDe(D(2019, 12, 31) + 0.75), 201912);

    // Both ends count, the later month first: 202401 to 202403 is 3, and a reversed range gives 0.
    EXPECT_EQ(NumMeses(202403, 202401), 3);
    EXPECT_EQ(NumMeses(202401, 202401), 1);
    EXPECT_EQ(NumMeses(202501, 202412), 2);
    EXPECT_EQ(NumMeses(202312, 202401), 0);

    EXPECT_EQ(AnoMesAnterior(2020, 1), 201912);
    EXPECT_EQ(AnoMesAnterior(2024, 3), 202402);

    EXPECT_EQ(DiasDelMes(202402), 29);
    EXPECT_EQ(DiasDelMes(202302), 28);
    EXPECT_EQ(DiasDelMes(202412), 31);
    EXPECT_EQ(DiasDelMes(202404), 30);
    // DiasMes takes either a day number or a yyyymm key, as these two calls show.
    EXPECT_EQ(DiasMes(static_cast<int32_t>(D(2024, 2, 10))), 29);
    EXPECT_EQ(DiasMes(202304), 30);
}

// The list runs from the high year down; a selection below explicit bounds moves up to the lower
// bound (2010 becomes 2015), and with small arguments a later selection such as 2030 raises the
// top of the list.
TEST_F(Fechas, YearPickerList) {
    auto range = [](const std::vector<int32_t>& v) {
        return v.empty() ? std::string("empty") : std::to_string(v.front()) + ".." + std::to_string(v.back());
    };
    int32_t sel = 2023;
    EXPECT_EQ(range(ListaAnos(sel, 5, 1)), "2025..2019");
    EXPECT_EQ(sel, 2023);
    sel = -1;
    EXPECT_EQ(range(ListaAnos(sel, -1, -1)), "2025..2020");
    EXPECT_EQ(sel, -1);
    sel = 2030;
    EXPECT_EQ(range(ListaAnos(sel, 2, 0)), "2030..2022");
    sel = 2010;
    EXPECT_EQ(range(ListaAnos(sel, 2015, 2020)), "2020..2015");
    EXPECT_EQ(sel, 2015);
}
