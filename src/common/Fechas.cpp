// Dates and payroll months: calendar arithmetic with carries into the next
// month or year, typed dates and times, Spanish date and month texts, month
// keys.
#include "common/Fechas.h"

#include <algorithm>
#include <cmath>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"

namespace qsr {

namespace {

// Splits a day number into its whole day and the second of that day, the
// time rounded to the nearest second (a time that rounds to midnight moves to
// the next day).  Before day 0 the fraction still counts forward from the
// day: -1.25 is day -1 at 06:00.
void SplitSerial(double serial, long& day, long& seconds) {
    // Non-negative serials are rounded to whole seconds before splitting, so a time that rounds up
    // to 86400 seconds carries into the next day: 1.999999 gives 172800 seconds, which is day 2 at
    // second 0.
    if (serial >= 0) {
        const long long total = std::llround(serial * 86400.0);
        day = static_cast<long>(total / 86400);
        seconds = static_cast<long>(total % 86400);
    } else {
        // Negative serials take the day toward zero and count the fraction's size as seconds,
        // capped at 86399 so rounding never reaches a full day: -1.25 gives day -1 and 21600
        // seconds (06:00).
        day = static_cast<long>(std::trunc(serial));
        seconds = std::min(86399L, std::lround(std::fabs(serial - std::trunc(serial)) * 86400.0));
    }
}

// DayPart and TimeSeconds both run the full split, so a day and its time always agree on the same
// rounding: a time that rounds to midnight shows in the day and as second 0.
long DayPart(double serial) {
    long day, seconds;
    SplitSerial(serial, day, seconds);
    return day;
}

long TimeSeconds(double serial) {
    long day, seconds;
    SplitSerial(serial, day, seconds);
    return seconds;
}

// The civil date comes from the rounded day part, so the time of day is dropped after rounding.
void Civil(double serial, int& y, int& m, int& d) { CivilFromDays(DayPart(serial), y, m, d); }

// The current year and month are the defaults ParseFecha fills in when a typed date leaves them
// out.
int CurrentYear() { return YearVb(Today()); }
int CurrentMonth() { return MonthVb(Today()); }

// A part of a typed date as a 16-bit whole number; false when it does not
// fit (the caller takes such a text as no date).
bool DatePart(const std::string& text, int& out) {
    // A conversion failure is caught here, so ParseFecha can answer -1 instead of passing the
    // error to its caller.
    try {
        out = CIntVb(Val(text));
        return true;
    } catch (const QsrError&) {
        return false;
    }
}

std::string MonthName(int month) {
    // Month 0 is a valid index into the 13 names; any other out-of-range month gives the empty
    // text, whose abbreviation is also empty.
    if (month < 0 || month > 12) return std::string();
    return QelEnv.MesNombre[static_cast<size_t>(month)];
}

}  // namespace

// 7 gives 2007, 49 gives 2049, 50 gives 1950, and 1999 or 2024 stay as they are.
int TwoDigitYear(int y) {
    if (y < 50) return y + 2000;
    if (y < 100) return y + 1900;
    return y;
}

long DateSerialVb(int year, int month, int day) {
    // Months carry into years first, then days run from day 1 of that month.
    long m0 = static_cast<long>(month) - 1;
    // This is floor division of m0 by 12, so months below 1 borrow from earlier years: month 0
    // gives m0 -1, the year before and m0 11 (December); month 14 gives the next year and m0 1
    // (February).
    long y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    m0 -= (y - year) * 12;
    return DaysFromCivil(static_cast<int>(y), static_cast<int>(m0 + 1), 1) + day - 1;
}

// Nothing is range-checked or rounded here: hour 25 gives about 1.0417.
double TimeSerialVb(int hour, int minute, int second) {
    return (static_cast<double>(hour) * 3600 + static_cast<double>(minute) * 60 + second) / 86400.0;
}

int YearVb(double serial) {
    int y, m, d;
    Civil(serial, y, m, d);
    return y;
}

int MonthVb(double serial) {
    int y, m, d;
    Civil(serial, y, m, d);
    return m;
}

int DayVb(double serial) {
    int y, m, d;
    Civil(serial, y, m, d);
    return d;
}

int WeekdayVb(double serial) {
    // Day 0 (30 December 1899) was a Saturday.
    const long w = (DayPart(serial) + 6) % 7;
    return static_cast<int>((w < 0 ? w + 7 : w) + 1);
}

// Hour, minute and second come from the rounded seconds of SplitSerial, so 10:59:59.7 reads as
// 11:00:00.
int HourVb(double serial) { return static_cast<int>(TimeSeconds(serial) / 3600); }
int MinuteVb(double serial) { return static_cast<int>(TimeSeconds(serial) / 60 % 60); }
int SecondVb(double serial) { return static_cast<int>(TimeSeconds(serial) % 60); }

int DaysInMonth(int year, int month) {
    // Month 12 carries into January of the next year through DateSerialVb: (2024, 2) gives 29 and
    // (2023, 12) gives 31.
    return static_cast<int>(DateSerialVb(year, month + 1, 1) - DateSerialVb(year, month, 1));
}

double ParseFecha(const std::string& text, const std::string& order, bool withTime) {
    std::string t = TrimBlanks(text);
    if (t.empty()) return 0;
    double lead = 0;
    try {
        // Val only checks that the text starts with a number here; a leading 0 or a negative
        // number gives -2.
        lead = Val(t);
    } catch (const QsrError&) {
        return -1;
    }
    if (lead <= 0) return -2;

    std::string datePart = t;
    std::string timePart;
    // Only the first blank splits the text: the date comes before it, and the time after it is
    // used only with withTime.
    const auto blank = t.find(' ');
    if (blank != std::string::npos) {
        datePart = TrimBlanks(t.substr(0, blank));
        timePart = TrimBlanks(t.substr(blank + 1));
    }

    const std::string ord = LCase(order);
    char sep = '\0';
    // When the date has both separators, "/" is taken over "-".
    if (datePart.find('/') != std::string::npos) {
        sep = '/';
    } else if (datePart.find('-') != std::string::npos) {
        sep = '-';
    } else {
        // Digits typed without separators: grouped two, two and the rest.
        const size_t len = datePart.size();
        // Three-part orders: "1503" becomes "15/03", "150324" becomes "15/03/24" and "15032024"
        // becomes "15/03/2024"; one or two digits are a day alone, with the current month and year
        // added.
        if (ord.size() == 3) {
            if (len == 4 || len == 6 || len == 8) {
                datePart = datePart.substr(0, 2) + "/" + datePart.substr(2, 2) +
                           (len > 4 ? "/" + datePart.substr(4) : std::string());
            } else if (len == 1 || len == 2) {
                datePart += "/" + std::to_string(CurrentMonth()) + "/" + std::to_string(CurrentYear());
            } else {
                return 0;
            }
        } else if (ord.size() == 2) {
            // Two-part orders split after two digits for even lengths ("032024" becomes "03/2024")
            // and after one digit for odd lengths ("32024" becomes "3/2024").
            if (len == 4 || len == 6) {
                datePart = datePart.substr(0, 2) + "/" + datePart.substr(2);
            } else if (len == 3 || len == 5) {
                datePart = datePart.substr(0, 1) + "/" + datePart.substr(1);
            } else {
                return 0;
            }
        } else {
            return 0;
        }
        sep = '/';
    }

    // When a separator is missing, npos makes substr take the rest of the text, and the parts that
    // are not read stay 0.
    const auto p1 = datePart.find(sep);
    const auto p2 = datePart.find(sep, p1 == std::string::npos ? std::string::npos : p1 + 1);
    int a = 0, b = 0, c = 0;
    if (!DatePart(datePart.substr(0, p1), a)) return -1;
    if (p1 != std::string::npos) {
        if (p2 != std::string::npos) {
            if (!DatePart(datePart.substr(p1 + 1, p2 - p1 - 1), b)) return -1;
            if (!DatePart(datePart.substr(p2 + 1), c)) return -1;
        } else if (!DatePart(datePart.substr(p1 + 1), b)) {
            return -1;
        }
    }

    int year = 0, month = 0, day = 0;
    // In "dmy" and "mdy" a year part of 0 (left out or typed) becomes the current year; only "dmy"
    // also fills in a missing month. "ymd" passes its year through unchanged, so a two-digit year
    // there fails the range check of FechaSerial.
    if (ord == "dmy") {
        year = c == 0 ? CurrentYear() : TwoDigitYear(c);
        month = b == 0 ? CurrentMonth() : b;
        day = a;
    } else if (ord == "mdy") {
        year = c == 0 ? CurrentYear() : TwoDigitYear(c);
        month = a;
        day = b;
    } else if (ord == "ymd") {
        year = a;
        month = b;
        day = c;
    } else if (ord == "my") {
        year = TwoDigitYear(b);
        month = a;
        day = 1;
    } else if (ord == "ym") {
        year = TwoDigitYear(a);
        month = b;
        day = 1;
    } else if (ord == "dm") {
        year = CurrentYear();
        month = b;
        day = a;
    } else {
        return 0;
    }

    // FechaSerial gives -1 when the year is outside 1901..9900, which also happens when a one- or
    // two-digit year was not widened.
    const double serial = FechaSerial(year, month, day);
    if (serial == -1) return -1;
    // A date the user typed must exist: 31/02 or month 13 is refused instead
    // of rolling into the following month or year.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return -1;

    double result = serial;
    // ParseHora gives -1 for a failed time and 0 for midnight; neither changes the date.
    if (withTime && result > 0 && !timePart.empty()) {
        const double hora = ParseHora(timePart);
        if (hora > 0) result += hora;
    }
    return result;
}

double FechaSerial(int year, int month, int day) {
    // Months and days between 0 and 900 still carry: (2024, 13, 1) gives 1 January 2025.
    if (year < 1901 || year > 9900 || month < 0 || month > 900 || day < 0 || day > 900) return -1;
    return static_cast<double>(DateSerialVb(year, month, day));
}

double ParseHora(const std::string& text) {
    const std::string t = TrimBlanks(text);
    if (t.empty()) return -1;
    int hour = 0, minute = 0, second = 0;
    const auto c1 = t.find(':');
    try {
        // Without a colon the whole text is the hour. The second reads at most two characters
        // after the second colon, so "10:30:15 PM" gives 15.
        if (c1 == std::string::npos) {
            hour = CIntVb(Val(t));
        } else {
            hour = CIntVb(Val(t.substr(0, c1)));
            const auto c2 = t.find(':', c1 + 1);
            if (c2 == std::string::npos) {
                minute = CIntVb(Val(t.substr(c1 + 1)));
            } else {
                minute = CIntVb(Val(t.substr(c1 + 1, c2 - c1 - 1)));
                second = CIntVb(Val(t.substr(c2 + 1, 2)));
            }
        }
    } catch (const QsrError&) {
        return -1;
    }
    std::string upper = t;
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    const size_t from = c1 == std::string::npos ? 0 : c1 + 1;
    // "PM" is searched after the first colon and raises only hours below 12: "8:30 pm" gives 20:30
    // and "12:15 PM" stays 12:15. "AM" is not handled and hour values are not range-checked.
    if (hour < 12 && upper.find("PM", from) != std::string::npos) hour += 12;
    return TimeSerialVb(hour, minute, second);
}

int32_t ParseAno(const std::string& text) {
    double n = 0;
    try {
        // Failed input gives 0. The absolute value makes "-24" read like "24" (2024).
        n = std::fabs(static_cast<double>(CIntVb(Val(text))));
    } catch (const QsrError&) {
        return 0;
    }
    // The limit is applied before the year is widened, so "89" passes and gives 2089, "95" gives
    // 1995 and "150" gives 2150.
    if (n > CurrentYear() + 50) return 0;
    const int32_t y = static_cast<int32_t>(n);
    if (y <= 89) return 2000 + y;
    if (y <= 99) return 1900 + y;
    if (y <= 999) return 2000 + y;
    return y;
}

int32_t FechaYMD(int year, int month, int day) {
    // Only parts of 0 or below are refused; larger parts carry, so (2024, 2, 30) gives 1 March
    // 2024.
    if (year <= 0 || month <= 0 || day <= 0) return 0;
    return static_cast<int32_t>(DateSerialVb(year, month, day));
}

void RangoMes(double date, int32_t& firstDay, int32_t& lastDay) {
    int y, m, d;
    Civil(date, y, m, d);
    firstDay = static_cast<int32_t>(DateSerialVb(y, m, 1));
    // The last day is the day before the first of the next month, and December carries into
    // January.
    lastDay = static_cast<int32_t>(DateSerialVb(y, m + 1, 1) - 1);
}

// The search starts the day after, so the date itself is never returned: Friday gives the next
// Monday (+3) and Saturday gives Monday (+2).
int32_t SigDiaHabil(int32_t date) {
    for (int32_t i = 1; i <= 10; ++i) {
        const int w = WeekdayVb(date + i);
        if (w >= 2 && w <= 6) return date + i;
    }
    return 0;
}

std::string FmtFechaTexto(double date, uint8_t style) {
    // The negated test also turns away a NaN date.
    if (!(date > 1000)) return std::string();
    int y, m, d;
    Civil(date, y, m, d);
    const std::string name = MonthName(m);
    const std::string day = std::to_string(d);
    const std::string year = std::to_string(y);
    switch (style) {
        case 0: return day + " " + name.substr(0, 3) + " " + year;
        case 2: return day + " " + name + " " + year;
        default: return day + " de " + name + " de " + year;
    }
}

std::string FmtAnoMes(int32_t anoMes, uint8_t style) {
    // A month part of 0 is not refused: 202400 uses name 0 of the table.
    if (anoMes <= 0) return "???";
    const int32_t month = anoMes % 100;
    if (month > 12) return "???";
    const std::string name = MonthName(month);
    const std::string year = std::to_string(anoMes / 100);
    switch (style) {
        case 0: return name.substr(0, 3) + " " + year;
        case 2: return name + " " + year;
        default: return name + " de " + year;
    }
}

std::string FmtMesAno(double date, uint8_t style) {
    if (!(date > 0)) return "???";
    int y, m, d;
    Civil(date, y, m, d);
    return FmtAnoMes(y * 100 + m, style);
}

int32_t AnoMesDe(double fecha) { return YearVb(fecha) * 100 + MonthVb(fecha); }

int32_t AnoMesAdd(int32_t anoMes, int32_t months) {
    // Months outside 1..12 carry through DateSerialVb: 202401 with -1 is month 0, which gives
    // 202312.
    const long serial = DateSerialVb(anoMes / 100, anoMes % 100 + months, 1);
    int y, m, d;
    CivilFromDays(serial, y, m, d);
    return y * 100 + m;
}

int32_t NumMeses(int32_t a, int32_t b) {
    // Both keys become month counts: 2024 * 12 + 3 - (2024 * 12 + 1) + 1 = 3. When b is after a,
    // the result is 0 or below.
    return (a / 100 * 12 + a % 100) - (b / 100 * 12 + b % 100) + 1;
}

int32_t AnoMesAnterior(int ano, int mes) {
    int y, m, d;
    // Month mes - 1 carries: month 0 of 2020 is December 2019.
    CivilFromDays(DateSerialVb(ano, mes - 1, 1), y, m, d);
    return y * 100 + m;
}

int32_t DiasDelMes(int32_t anoMes) {
    int y, m, d;
    // The last day is the day before the first of the next month: 202402 gives 29.
    CivilFromDays(DateSerialVb(anoMes / 100, anoMes % 100 + 1, 1) - 1, y, m, d);
    return d;
}

int32_t DiasMes(int32_t keyOrDate) {
    // Keys are above 190001, and day numbers of years before about 2420 are below it: 202402 is a
    // key and gives 29, while 45000 is a day in March 2023 and gives 31.
    if (keyOrDate > 190001) return DiasDelMes(keyOrDate);
    int y, m, d;
    CivilFromDays(keyOrDate, y, m, d);
    return DaysInMonth(y, m);
}

std::vector<int32_t> ListaAnos(int32_t& selYear, int32_t fromSpec, int32_t toSpec) {
    const int32_t current = CurrentYear();
    // With a current year of 2024, toSpec -1 gives 2025, toSpec 3 gives 2027 and toSpec 2030 gives
    // 2030.
    int32_t last = toSpec < 0 ? current + 1 : (toSpec < 100 ? current + toSpec : toSpec);
    // A selYear beyond the last year extends the list to it; only otherwise is a selYear below
    // fromSpec raised.
    if (selYear > last) {
        last = selYear;
    } else if (selYear < fromSpec) {
        selYear = fromSpec;
    }
    // The default start is taken from the last year: (-1, -1) in 2024 lists 2025 to 2020, and
    // selYear 2030 lists 2030 to 2025. When first is after last, the list is empty.
    const int32_t first = fromSpec < 0 ? last - 5 : (fromSpec < 100 ? current - fromSpec : fromSpec);
    std::vector<int32_t> years;
    for (int32_t y = last; y >= first; --y) years.push_back(y);
    return years;
}

}  // namespace qsr
