// Display texts of recordset fields.
#include "db/FieldFormat.h"

#include <cmath>

#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"

namespace qsr {

namespace {

// A value that must be a number for the formatter: the platform raised a
// type error for texts that are not numbers.
double NumberOf(const DbValue& v) {
    // A text with no digit that reads as 0 throws (for example "abc"). A text that holds any digit
    // passes with whatever Val reads from it.
    if (v.IsNumber() || v.IsEmpty() || v.IsNull()) return v.Dbl();
    const std::string t = v.Str();
    const double d = Val(t);
    if (d == 0 && t.find_first_of("0123456789") == std::string::npos)
        throw QsrError(kErrTypeMismatch, "No coinciden los tipos (" + t + ").");
    return d;
}

}  // namespace

// !(p > 0) also drops NaN. With no format and factor 1 the value's own text is returned, so a text
// field is never checked as a number. Otherwise the number is scaled first: 0.15 with factor 100
// is formatted as 15.
std::string FmtFld(const Field& field, const std::string& fmt, bool positiveOnly, int16_t factor) {
    if (field.IsNull()) return std::string();
    const DbValue v = GetField(field);
    if (positiveOnly) {
        const double p = v.IsNumber() ? v.Dbl() : Val(v.Str());
        if (!(p > 0)) return std::string();
    }
    if (fmt.empty() && factor == 1) return v.Str();
    return Format(NumberOf(v) * factor, fmt);
}

std::string FmtFldNum(const Field& field, const std::string& fmt) {
    // Unlike the other formatters, NULL is formatted as 0 instead of giving "". Texts never throw
    // here.
    if (field.IsNull()) return Format(0, fmt);
    const DbValue v = GetField(field);
    // The value's text read back as a leading number with "." as point.
    const double x = v.IsNumber() ? v.Dbl() : Val(v.Str());
    return Format(x, fmt);
}

std::string FmtFldDate(const Field& field, const std::string& fmt) {
    if (field.IsNull()) return std::string();
    const double d = std::nearbyint(NumberOf(GetField(field)));
    // A whole value of 1000 or less, or NaN, gives "".
    if (!(d > 1000)) return std::string();
    return FormatDate(d, fmt);
}

std::string FmtFldHHMM(const Field& field) {
    if (field.IsNull()) return std::string();
    const double n = std::nearbyint(NumberOf(GetField(field)));
    if (n < 0 || n > 2399) return std::string();
    const long v = static_cast<long>(n);
    // Minutes above 59 carry into the hours (1275 is 13:15).
    const double t = (v / 100) / 24.0 + (v % 100) / 1440.0;
    return FormatDate(t, "hh:nn");
}

std::string FmtFldRut(const Field& field) {
    if (field.IsNull()) return std::string();
    const DbValue v = GetField(field);
    return v.Str() + "-" + DigitoRut(NumberOf(v));
}

std::string FmtFldSiNo(const Field& field, bool showValue, const std::string& valueText) {
    if (field.IsNull()) return std::string();
    const int16_t code = CIntVb(NumberOf(GetField(field)));
    return FmtSiNoVal(code, showValue ? 1 : 0, valueText);
}

FieldCtlValue FldCtlValue(const Field& field) {
    FieldCtlValue out;
    if (field.Type() == static_cast<int16_t>(JetType::Text)) out.maxLength = field.Size();
    // maxLength is set only for text fields. NULL gives "" here without going through GetField.
    out.text = field.IsNull() ? std::string() : field.Value().Str();
    return out;
}

}  // namespace qsr
