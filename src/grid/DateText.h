// Dates as the date boxes show and read them: the shown form "dd mmm yyyy"
// (05 mar 2024), the editing form "dd/mm/yyyy", and the reading of a box's
// text back into a day number.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

inline constexpr const char* kFmtFechaBox = "dd mmm yyyy";
inline constexpr const char* kFmtMesBox = "mmm yyyy";
inline constexpr const char* kFmtFechaEdit = "dd/mm/yyyy";

// The whole day number of a date text as the regional date conversion reads
// it: a shown date ("05 mar 2024", "5 marzo 2024", "mar 2024" is the 1st),
// a typed date in day-month-year order ("05/03/2024", "5-3-24", "050324")
// or year first ("2024-03-05"); 0 for an empty text or one that is no date.
int32_t ValFecha(const std::string& text);
// The date in the format when it is above 0, else "".
std::string FmtFecha(double date, const std::string& fmt);

// Today as the start-up found it on the program clock: year, month, day.
struct FechaInicio {
    int32_t Ano = 0;
    int16_t Mes = 0;
    int16_t Dia = 0;
};
extern FechaInicio HoyInicio;
// Stores today's year, month and day in HoyInicio (once, at start-up).
void InitFecha();

}  // namespace qsr
