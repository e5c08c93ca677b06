// Display texts of recordset fields, with one rule for a NULL field: dates
// (day numbers above 1000), times stored as hhmm, RUT numbers, yes/no codes
// and numbers in the program's formats.
#pragma once

#include <cstdint>
#include <string>

#include "db/Recordset.h"

namespace qsr {

// "" for NULL; else the value (times factor) formatted with fmt, or in the
// general form when fmt is empty; with positiveOnly "" for a value not above 0.
std::string FmtFld(const Field& field, const std::string& fmt, bool positiveOnly = false, int16_t factor = 1);
// The leading number of the value's text formatted; NULL formats 0.
std::string FmtFldNum(const Field& field, const std::string& fmt);
// A day number above 1000 formatted as a date; "" otherwise.
std::string FmtFldDate(const Field& field, const std::string& fmt);
// hhmm (0..2399, minutes above 59 carried into the hours) as "hh:nn"; "" otherwise.
std::string FmtFldHHMM(const Field& field);
// RUT number + "-" + check digit; "" for NULL.
std::string FmtFldRut(const Field& field);
// Yes/no word of a code (see FmtSiNoVal); "" for NULL.
std::string FmtFldSiNo(const Field& field, bool showValue, const std::string& valueText);

// What a text box shows for a field: its text ("" for NULL), and for a
// text field the most characters it accepts (0: leave the box's limit).
struct FieldCtlValue {
    std::string text;
    int32_t maxLength = 0;
};
FieldCtlValue FldCtlValue(const Field& field);

}  // namespace qsr
