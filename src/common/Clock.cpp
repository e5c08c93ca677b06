/*
 * Converts between civil dates and day numbers counted from 30 December 1899, and gives the local
 * now and today in that count, or a fixed value once SetClockForTests sets one. Now reads the
 * system clock, splits it into local calendar fields, turns the date into its day number with
 * DaysFromCivil and adds the seconds of the day over 86400. Today keeps only the whole day of Now,
 * so a fixed clock fixes both.
 */
#include "common/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace qsr {

namespace {
// When set, Now returns this value and Today its whole day, in place of the computer's clock.
std::optional<double> gFixedClock;
// Day number of 1970-01-01.
constexpr long kUnixEpochSerial = 25569;
}  // namespace

// Howard Hinnant's civil-from-days algorithm, shifted to the 1899-12-30 epoch.
long DaysFromCivil(int y, int m, int d) {
    // Counts years from March, so January and February belong to the year before and the leap day
    // falls at the end of the counted year.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves the count from the algorithm's March-based origin to 1970-01-01, and
    // kUnixEpochSerial on to this program's day 0. Example: 1970-01-01 gives 25569; 2000-01-01
    // gives 36526.
    return era * 146097 + static_cast<long>(doe) - 719468 + kUnixEpochSerial;
}

// The inverse of DaysFromCivil: 25569 gives 1970, 1, 1 and 36526 gives 2000, 1, 1.
void CivilFromDays(long serialDay, int& year, int& month, int& day) {
    long z = serialDay - kUnixEpochSerial + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

double Now() {
    if (gFixedClock) return *gFixedClock;
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const long day = DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    const double secs = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
    // Example: 18:00:00 on 1 January 2000 gives 36526 + 64800/86400 = 36526.75. The time is
    // counted in whole seconds only.
    return static_cast<double>(day) + secs / 86400.0;
}

// floor drops the fraction, so 36526.75 becomes 36526.
double Today() { return std::floor(Now()); }

void SetClockForTests(std::optional<double> serial) { gFixedClock = serial; }

}  // namespace qsr
