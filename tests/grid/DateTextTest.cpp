/*
 * Checks that ValFecha reads dates in their shown and typed forms, giving 0 for blank, unreadable
 * or impossible text, and that FmtFecha writes a day back in the box and edit formats.
 */
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "grid/DateText.h"

using namespace qsr;

TEST(DateText, ValFechaReadsShownAndTypedDates) {
    SetClockForTests(DaysFromCivil(2024, 6, 12));
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"05 mar 2024", 45356},
        {"5 MARZO 2024", 45356},
        {"5 de Marzo de 2024", 45356},
        {"mar 2024", 45352},
        {"05/03/2024", 45356},
        {"5-3-24", 45356},
        {"2024-03-05", 45356},
        {"050324", 45356},
        {"  ", 0},
        {"abc", 0},
        {"31 feb 2024", 0},
        {"05 xyz 2024", 0},
        {"05/03/2024 10:30", 45356},
    };
    // 45356 is 5 March 2024, as the format checks below show; "mar 2024" gives 45352, four days
    // earlier, the month's first.
    for (const auto& c : cases) EXPECT_EQ(ValFecha(c.text), c.expected) << c.text;
    EXPECT_EQ(FmtFecha(45356, kFmtFechaBox), "05 mar 2024");
    EXPECT_EQ(FmtFecha(45356, kFmtFechaEdit), "05/03/2024");
    EXPECT_EQ(FmtFecha(0, kFmtFechaBox), "");
    SetClockForTests(std::nullopt);
}
