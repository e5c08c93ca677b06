// Numbers: the payroll rounding rule, reading the amounts users type (Chilean
// regional format, whatever the computer's locale), writing numbers as point
// literals for SQL and files, the whole-number conversions (round half to
// even) and the small yes/no and sign routines of the grids.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// Rounds half away from zero to the given decimals, with a bias of
// 0.5000000000001 so that decimals the double holds a hair low (1.005, 2.675)
// still round up.  15 or more decimals leave the value as it is.  Throws
// QsrError 6 (overflow) when the scaled value leaves the range of a double.
double Redondea(double value, uint8_t decimals);

// A typed number in the user's regional format: "." thousands, "," decimals
// (1.234,5), blanks around, a sign, "$", brackets for negatives and an
// exponent.  An empty or blank text is 0.  False, value 0, for any other
// text that is no number ("8500,,7", "12a", "1.2.3,4,5", "-"): a box that
// stores a figure refuses it instead of storing 0.
bool LeeMonto(const std::string& text, double& value);
// The refusal of such a text in a box or a cell that stores a figure.
inline constexpr const char* kMsgNumeroInvalido = "El valor ingresado no es un número válido.";
// The same, 0 for anything that cannot be read.
double ValDbl(const std::string& text);

// The number as a locale-free literal with "." as decimal separator and up to
// 15 significant digits (1234.5, -0.25, 1E+15 for magnitudes that need an
// exponent).  Infinity and NaN raise QsrError 6 (overflow).
std::string StrDbl(double value);

// StrDbl of ValDbl: a typed number as a point literal, "0" when unreadable.
std::string TxtToSqlNum(const std::string& text);

// The lenient leading-number reading: blanks are ignored,
// then an optional sign, digits, one "." and an exponent are read up to the
// first character that cannot continue the number; 0 when there is none.
double Val(const std::string& text);

// A number written plainly, as import files and plain-number fields carry
// it whatever the computer's locale: blanks around, an optional sign, digits
// and at most one "." as the decimal point (no thousands separator, no ","
// as decimal point).  False for anything else, the empty text included, so
// that "1,5" or "12abc" is refused instead of read up to its first stray
// character; entero refuses the point as well.
bool LeeNumeroPlano(const std::string& text, double& value, bool entero = false);

// x minus the largest whole number not above it (always 0 <= result < 1).
double FracPart(double x);
double MinVal(double a, double b);
double MaxVal(double a, double b);
int32_t SgnLong(int32_t n);

// Whole-number conversions: round half to even, QsrError 6 (overflow)
// outside the type's range.
int32_t CLngVb(double value);
int16_t CIntVb(double value);

// 1 for a text starting (after blanks) with S/s, 0 for N/n or the empty text,
// deflt for anything else.
uint8_t SNtoBool(const std::string& text, int16_t deflt = 0);
// The opposite yes/no word: "No" for a text starting with S, "Si" otherwise.
std::string SNtoSiNo(const std::string& text);
// Display text of an off / on / on-with-value setting: "No" for kind 0, "Si"
// for kind 1 or when showValue is 0, else the value ("?" when empty).
std::string FmtSiNoVal(int16_t kind, int16_t showValue, const std::string& value);

}  // namespace qsr
