// Small services that many windows share and that hold no window: the
// years a year picker offers, the display text of an amount by its unit,
// the notice that some monthly data reach only the outside files, and the
// test whether a date lies in a month before a given one.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// The years of a year picker (from desde to hasta) and the year to select.
struct RangoAnos {
    int32_t desde = 0;
    int32_t hasta = 0;
    int32_t ano = 0;
};
// With a company open (a working month set): from the year of its first
// month - 10 - nAnosExtra to the year of its last month + 3; with none: the
// current year - 10 to + 1.  ano -1 selects the working month's year, or
// the current year when no company is open.
RangoAnos RangoCbAno(int32_t ano, int32_t nAnosExtra);

// An amount as its unit shows it (Chilean separators): 1 a percentage
// ("#,##0.00", a value below 1 taken as a fraction), 3 UF ("#,##0." and
// nDec zeros), any other unit "#,##0".
std::string FmtValorTipo(int32_t tipo, double valor, int32_t nDec);

// The information notice of the windows whose data only the outside files
// carry; bSinCcaf: the text for data Previred takes only with a Caja.
void AvisoSoloExport(bool bSinCcaf);

// The date is set (not 0) and its month lies before anoMes (yyyymm).
bool FechaAntesDeMes(int32_t fecha, int32_t anoMes);

}  // namespace qsr
