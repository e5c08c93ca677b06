/*
 * Checks number and date formatting in Visual Basic pattern syntax with Spanish conventions: a dot
 * groups thousands, a comma marks decimals, and month and day names are Spanish. Format takes up
 * to three ';'-separated sections, for positive, negative and zero values, and throws QsrError for
 * values that are not finite. FormatDate takes a serial day number with the time as its fraction,
 * as built from DaysFromCivil.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/Clock.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"

using namespace qsr;

TEST(VbFormat, Numbers) {
    struct Case {
        double value;
        std::string pattern;
        std::string expected;
    };
    const Case cases[] = {
        {1234567, "#,##0", "1.234.567"},
        {1234567890123, "#,##0", "1.234.567.890.123"},
        {0, "#,##0", "0"},
        {-1234.4, "#,##0", "-1.234"},
        {999.5, "#,##0", "1.000"},
        {-0.4, "#,##0", "0"},  // rounds to zero: no "-0"
        {1234.5, "#,##0.00", "1.234,50"},
        {1.005, "#,##0.00", "1,01"},
        {2.675, "0.00", "2,68"},
        {1234.5678, "#,##0.0000", "1.234,5678"},
        {1234.56785, "#,##0.000", "1.234,568"},
        {2.25, "0.0", "2,3"},
        {-2.25, "0.0", "-2,3"},
        {0.5, "0", "1"},
        {2.5, "0", "3"},
        {0, "#,###", ""},
        {0.4, "#,###", ""},
        {1500, "#,###", "1.500"},
        {0.07, "0.00%", "7,00%"},
        {0.07, "0%", "7%"},
        {0.5, " 0%", " 50%"},
        {0.12345, "0.000%", "12,345%"},
        {0.125, "0.00##%", "12,50%"},
        {0.123456, "0.00##%", "12,3456%"},
        {0.1234567, "0.00##%", "12,3457%"},
        {0.5, "#,##0.00%", "50,00%"},
        {7, "00", "07"},
        {123, "00", "123"},
        {5, "0000", "0005"},
        {42, "000000", "000042"},
        {12345678, "00000000", "12345678"},
        {201906, "0000-00", "2019-06"},
        {5, "_00", "_05"},
        {12.34, "00.00", "12,34"},
        {5.5, "00.00", "05,50"},
        {1234.56789, "$#,##0.00", "$1.234,57"},
        {-5, "$#,##0", "-$5"},
        {2500, "$ #,###", "$ 2.500"},
        {1500, "#,##0;(#,##0)", "1.500"},
        {-1500, "#,##0;(#,##0)", "(1.500)"},
        {0, "#,##0;(#,##0)", "0"},
        {-0.4, "#,##0;(#,##0)", "0"},
        {-1500, "#,###;(#,###)", "(1.500)"},
        {1500, "$ #,###;#;#", "$ 1.500"},
        {-1500, "$ #,###;#;#", "1500"},  // the second section has no grouping
        {0, "$ #,###;#;#", ""},
        {37.25, "#,###.00;#,###.00;#,###.##", "37,25"},
        {0.5, "#,###.00;#,###.00;#,###.##", ",50"},
        {0, "#,###.00;#,###.00;#,###.##", ","},
        {1234, "#,##0.", "1.234,"},
        {5.25, "#,###.##", "5,25"},
        {5, "#,###.##", "5,"},
        {1234.5, "#,###.##", "1.234,5"},
        {3.456, "0.##", "3,46"},
        {7, "\"N° \"0", "N° 7"},
        {1234567.891, "", "1234567,891"},
        {-0.25, "", "-0,25"},
    };
    // Value and pattern are streamed so a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

// 1e300 is written out in full with grouping rather than in exponent form; infinity and NaN throw
// even with an empty pattern.
TEST(VbFormat, HugeAndNonFiniteNumbers) {
    const std::string huge = Format(1e300, "#,##0.00");
    EXPECT_EQ(huge.substr(0, 21), "1.000.000.000.000.000");
    EXPECT_EQ(huge.substr(huge.size() - 3), ",00");
    EXPECT_THROW(Format(std::numeric_limits<double>::infinity(), "#,##0"), QsrError);
    EXPECT_THROW(Format(std::numeric_limits<double>::quiet_NaN(), ""), QsrError);
}

TEST(VbFormat, Dates) {
    // Tuesday 5 March 2024, 09:07:03.
    const double t = static_cast<double>(DaysFromCivil(2024, 3, 5)) + (9 * 3600 + 7 * 60 + 3) / 86400.0;
    struct Case {
        std::string pattern;
        std::string expected;
    };
    // mmm and ddd give lowercase abbreviations, while mmmm and dddd give capitalised full names.
    // mm right after an hour means minutes, a backslash or double quotes make literal text, and y
    // alone is the day of the year.
    const Case cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"dd\\/mm\\/yyyy", "05/03/2024"},
        {"mm\\/yyyy", "03/2024"},
        {"d mmm yyyy", "5 mar 2024"},
        {"dd mmm yyyy", "05 mar 2024"},
        {"d-mmm-yyyy", "5-mar-2024"},
        {"mmm d, yyyy", "mar 5, 2024"},
        {"yyyymm", "202403"},
        {"yyyymmdd", "20240305"},
        {"yymmdd", "240305"},
        {"mmdd", "0305"},
        {"yyyy", "2024"},
        {"mmm", "mar"},
        {"mmmm yyyy", "Marzo 2024"},
        {"d mmmm yyyy hh:nn", "5 Marzo 2024 09:07"},
        {"mmmm, dddd ", "Marzo, Martes "},
        {"ddd", "mar"},
        {"hh:nn", "09:07"},
        {" hh:nn", " 09:07"},
        {"hh:mm", "09:07"},  // minutes after an hour
        {"h:nn:ss", "9:07:03"},
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 09:07:03"},
        {"dhnnss", "590703"},
        {"hnnss", "90703"},
        {"hhmms", "09073"},
        {"y", "65"},  // day of the year: 31 + 29 + 5
        {"\"Día\" d", "Día 5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDate(t, c.pattern), c.expected) << c.pattern;

    // With no pattern a date and time is "dd-mm-yyyy h:nn:ss"; a whole day number drops the time
    // and a value below one day drops the date.
    EXPECT_EQ(FormatDate(t, ""), "05-03-2024 9:07:03");
    EXPECT_EQ(FormatDate(static_cast<double>(DaysFromCivil(2024, 3, 5)), ""), "05-03-2024");
    EXPECT_EQ(FormatDate(0.5, ""), "12:00:00");

    // A time that rounds up to midnight belongs to the next day.
    EXPECT_EQ(FormatDate(static_cast<double>(DaysFromCivil(2024, 3, 5)) + 0.99999999, "dd/mm/yyyy hh:nn:ss"),
              "06/03/2024 00:00:00");
}

// The abbreviations from FormatDate and MesAbrev must agree for every month; MesAbrev returns an
// empty string outside 1 to 12.
TEST(VbFormat, MonthAbbreviations) {
    const char* expected[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(FormatDate(static_cast<double>(DaysFromCivil(2023, m, 1)), "mmm"), expected[m - 1]);
        EXPECT_EQ(MesAbrev(m), expected[m - 1]);
    }
    EXPECT_EQ(MesAbrev(0), "");
    EXPECT_EQ(MesAbrev(13), "");
}
