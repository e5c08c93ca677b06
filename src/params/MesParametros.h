// What the monthly legal-table editors share below their windows: the years
// their year lists offer, the failing row a check of all rows reports, and
// the outcome of a save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payroll/AyudasVentanas.h"

namespace qsr {

struct PayrollContext;

// The years of a monthly editor's year list and the one to select (ano):
// the working month's year, or the current year when no company has a
// working month.  With a working month the list runs from the year of the
// company's first month − 10 − extra to the year of its last month + 3;
// without one from the current year − 10 − extra to the current year + 1;
// the selected year always lies within.
RangoAnos AnosEditorMes(const PayrollContext& ctx, int32_t extra);

// The first row a check of every row refused: its index among the rows the
// caller gave, the column to select and the message already shown; fila -1
// when every row passed.
struct FallaFila {
    int32_t fila = -1;
    int32_t columna = 0;
    std::string mensaje;
    bool Ok() const { return fila < 0; }
};

// What a save did: ok when the rows were written (in one transaction; a
// failure leaves the table as it was), and how many stored month results
// it removed.  A save that failed tells why in error, in the clerk's words,
// for the window's one box (no box of the database's was shown); error is
// empty when the clerk has been told already (a row refused by its check).
struct GrabacionTabla {
    bool ok = false;
    int32_t resultadosBorrados = 0;
    std::string error;
};

}  // namespace qsr
