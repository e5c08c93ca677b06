// Service time and ages between two dates (day numbers), the way the payroll
// counts them: completed years for an age, calendar-month boundaries for the
// years of service, whole months plus thirtieths of a month for the vacation
// account.
#pragma once

#include <cstdint>

namespace qsr {

struct RegLiquidacion;

// Completed years from fromDate to toDate (an age): the anniversary day
// itself completes the year.  0 when fromDate is not a date (1000 or less);
// toDate 0 or less means today.  A toDate before fromDate gives a negative
// count.
int32_t CalcAnos(int32_t fromDate, double toDate);

// Length of service in years with a fraction: the whole months from fromDate
// to the anchor (toDate's month on fromDate's day, the month before when
// toDate's day is smaller; days beyond a month's end carry into the next)
// plus the days from the anchor to toDate as thirtieths of a month, all over
// 12.  meses receives the whole months.  0, meses untouched, when fromDate is
// not a date (1000 or less) or toDate is before it; toDate 0 or less means
// today.
double CalcMeses(int32_t fromDate, int32_t& meses, int32_t toDate);

// Service from the first day to the last, both worked (a contract that ends
// on the eve of an anniversary has completed the year): CalcMeses up to the
// day after lastDay.  The count of a termination's severance and
// proportional vacation.  0, meses untouched, when fromDate is not a date or
// lastDay is before it.
double CalcMesesServidos(int32_t fromDate, int32_t& meses, int32_t lastDay);

// Service counted by the calendar from the first day to the last, both
// worked (Civil Code art. 48): a month runs from the hire day's number to the
// day before that number in the next month, and a month that lacks that
// number ends on its last day; the days after the last whole month are the
// part of the month in progress (diasMes long) already served.
struct TiempoServido {
    int32_t meses = 0;     // whole months (whole years = meses / 12)
    int32_t dias = 0;      // days served of the month in progress, below diasMes
    int32_t diasMes = 30;  // length of the month in progress

    int32_t Anos() const { return meses / 12; }
    // The years with the fraction of the last one: the days in proportion
    // to their month.
    double AnosConFraccion() const { return (meses + static_cast<double>(dias) / diasMes) / 12.0; }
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
