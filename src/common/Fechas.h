// Dates and payroll months: reading dates and times users type, Spanish
// texts of dates and months, the month key AnoMes (year * 100 + month) and
// its arithmetic, days of a month, next working day.  Dates are day numbers
// (1899-12-30 is day 0, the time of day is the fraction).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

// ---- Calendar arithmetic (out-of-range months and days carry) ----
// Day number of a year, month and day; months outside 1..12 carry into other
// years, days outside the month into other months (day 0 is the last day of
// the month before).
long DateSerialVb(int year, int month, int day);
// Fraction of a day of a time; hours of 24 or more give a day or more.
double TimeSerialVb(int hour, int minute, int second);
int YearVb(double serial);
int MonthVb(double serial);
int DayVb(double serial);
// 1 Sunday ... 7 Saturday.
int WeekdayVb(double serial);
int HourVb(double serial);
int MinuteVb(double serial);
int SecondVb(double serial);
// Days of a month (month 1..12).
int DaysInMonth(int year, int month);

// ---- Typed dates and times ----
// A typed date read in the given order ("dmy", "mdy", "ymd", "my", "ym",
// "dm"): the day number; 0 for an empty text or one that cannot be split
// into parts; -1 for parts that make no date (impossible days and months are
// refused, never rolled over); -2 for a text that does not start with a
// positive number.  With withTime a typed time after a blank is added.
double ParseFecha(const std::string& text, const std::string& order = "dmy", bool withTime = false);
// A typed year of one or two digits: 0-49 are 2000-2049, 50-99 are
// 1950-1999; any other year stays as it is.
int TwoDigitYear(int y);
// Day number of year, month and day with the platform's carries, or -1 when
// the year is outside 1901..9900 or month or day outside 0..900.
double FechaSerial(int year, int month, int day);
// Time of day ("10:30", "8:30 PM", "10:30:15") as a fraction of a day; -1 for
// the empty text.
double ParseHora(const std::string& text);
// A typed year: 0..89 are 2000 + n, 90..99 are 1900 + n, 100..999 are
// 2000 + n; 0 when more than 50 years ahead of today.
int32_t ParseAno(const std::string& text);
// Whole day number of year, month, day (with carries); 0 when a part is 0 or
// below.
int32_t FechaYMD(int year, int month, int day);
// First and last whole day number of the date's month.
void RangoMes(double date, int32_t& firstDay, int32_t& lastDay);
// The next Monday-to-Friday after the date (holidays not considered).
int32_t SigDiaHabil(int32_t date);

// ---- Texts ----
// Style 0 "5 Ene 2024", 2 "5 Enero 2024", other "5 de Enero de 2024"; empty
// when the date is not above 1000 (no date).
std::string FmtFechaTexto(double date, uint8_t style);
// Style 0 "Mar 2024", 2 "Marzo 2024", other "Marzo de 2024"; "???" when the
// key is 0 or below (or its month is above 12).
std::string FmtAnoMes(int32_t anoMes, uint8_t style);
// FmtAnoMes of a date's month; "???" when the date is 0 or below.
std::string FmtMesAno(double date, uint8_t style);

// ---- Month keys ----
// The key of a date's month (15 Mar 2024 gives 202403).
int32_t AnoMesDe(double fecha);
// The key that many months later (earlier when negative): 202411 + 3 = 202502.
int32_t AnoMesAdd(int32_t anoMes, int32_t months);
// Months from b to a, both counted: (202403, 202401) = 3; same month = 1.
int32_t NumMeses(int32_t a, int32_t b);
// The key of the month before month mes of year ano (2020, 1 gives 201912).
int32_t AnoMesAnterior(int ano, int mes);
// Days of the month of a key.
int32_t DiasDelMes(int32_t anoMes);
// Days of the month of a key (above 190001) or of a whole day number.
int32_t DiasMes(int32_t keyOrDate);

// ---- Year picker ----
// The years a year picker lists, latest first, for the caller's selYear and
// the from/to specifications (below 0: defaults; 0..99: years back from / on
// from the current year; 100 and above: the year itself).  selYear is
// adjusted as the picker does (raised to fromSpec when below it).
std::vector<int32_t> ListaAnos(int32_t& selYear, int32_t fromSpec, int32_t toSpec);

}  // namespace qsr
