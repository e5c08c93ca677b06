// The program's clock as day numbers: days since 30 December 1899 (day 0),
// the time of day as the fraction.  Every "now" and "today" of the program
// comes from here so that tests can fix the date (month rollover of the log,
// the backup reminder, working month defaults).
#pragma once

#include <optional>

namespace qsr {

// Local date and time now, as a day number with the time as fraction.
double Now();
// Local date now, as a whole day number.
double Today();

// Fixes the clock for tests; std::nullopt returns to the computer's clock.
void SetClockForTests(std::optional<double> serial);

// Day number of a civil date (no range checks; month and day must be valid).
long DaysFromCivil(int year, int month, int day);
// Civil date of a day number.
void CivilFromDays(long serialDay, int& year, int& month, int& day);

}  // namespace qsr
