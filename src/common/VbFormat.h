// Number and date formatting by pattern, for the patterns the program uses
// ("#,##0", "#,##0.00", "0.00%", "00",
// "#,###;(#,###)", "dd/mm/yyyy", "d mmm yyyy", "yyyymm", "hh:nn", ...).
// Output is Chilean whatever the computer's locale: "." thousands, ","
// decimals, Spanish month names.  Numbers round half away from zero
// (Redondea).
#pragma once

#include <string>

namespace qsr {

// Number formatting: digit placeholders "0" and "#", "." decimal point, ","
// grouping, "%" (times 100), literals (quoted, after "\" or any other
// character) and up to three sections positive;negative;zero.  An empty
// pattern gives the general number form with a decimal comma.  Infinity and
// NaN raise QsrError 6 (overflow).
std::string Format(double value, const std::string& pattern);

// Date formatting of a day number: d dd ddd dddd, m mm mmm mmmm (m/mm after
// an hour or before seconds are minutes), yy yyyy, h hh, n nn, s ss, "/" and
// ":" and literals.  Month abbreviations are lower case ("ene", "feb", ...);
// full month and weekday names come from the environment's tables.  An empty
// pattern gives the general form: "05-03-2024 9:07:03", without the time at
// midnight and without the date on day 0.
std::string FormatDate(double serial, const std::string& pattern);

// Lower-case month abbreviation, 1..12 ("ene" ... "dic"); empty otherwise.
const std::string& MesAbrev(int month);

}  // namespace qsr
