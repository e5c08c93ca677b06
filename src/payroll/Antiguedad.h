// Service time and ages between two dates (day numbers), the way the payroll
// counts them: completed years for an age, calendar-month boundaries for the
// years of service of a payslip, and the calendar count (whole months plus
// the days of the month in progress) for the vacation, the seniority shown
// and a termination.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qsr {

struct RegLiquidacion;

// Completed years from fromDate to toDate (an age): the anniversary day
// itself completes the year.  0 when fromDate is not a date (1000 or less);
// toDate 0 or less means today.  A toDate before fromDate gives a negative
// count.
int32_t CalcAnos(int32_t fromDate, double toDate);

// Service counted by the calendar from the first day to the last, both
// worked (Civil Code art. 48): a month runs from the hire day's number to the
// day before that number in the next month, and a month that lacks that
// number ends on its last day; the days after the last whole month are the
// part of the month in progress already served.  Those days count as
// thirtieths of a month whatever the month's length (1,25 vacation days a
// month, 1,25/30 a day): a day of February weighs what a day of March does.
struct TiempoServido {
    int32_t meses = 0;  // whole months (whole years = meses / 12)
    int32_t dias = 0;   // days served of the month in progress (at most 30)

    int32_t Anos() const { return meses / 12; }
    // The years the vacation accrues over: every day of the month in
    // progress a thirtieth of a month, so 30 days of a month of 31 earn a
    // month's share.
    double AnosParaFeriado() const { return (meses + dias / 30.0) / 12.0; }
    // The years of service shown, with the fraction of the last one: the
    // same thirtieths, but a month not yet completed counts at most 29 of
    // them (only a month of 31 has a 30th day before it ends), so the years
    // never reach the next whole year before its anniversary.
    double AnosConFraccion() const { return (meses + std::min(dias, 29) / 30.0) / 12.0; }
};

// The calendar count of the service from fromDate to lastDay, both worked:
// the count of a termination's severance years and proportional vacation.
// False, t untouched, when fromDate is not a date (1000 or less) or lastDay
// is before it.
bool CalcServicio(int32_t fromDate, int32_t lastDay, TiempoServido& t);

// Years of service of the payslip's month: calendar-month boundaries from
// the hire date to the first day of the month after AnoMes (or to FTermino
// when that is set and earlier), over 12.
float AnosServicio(const RegLiquidacion& liq);

}  // namespace qsr
