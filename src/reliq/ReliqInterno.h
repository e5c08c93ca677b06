// What the re-liquidation grids and the differences report share below
// their windows: column tables with two heading rows, and the selection of
// a payment month's re-liquidations as the user may see them.
#pragma once

#include <cstdint>
#include <string>

#include "grid/GridFormat.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// One column: its two heading rows, its width (-1: the grid's default) and
// its alignment.
struct ColumnaReliq {
    const char* arriba;
    const char* abajo;
    int32_t ancho;
    int16_t alineacion = kAlignRightCenter;
};

// Sets the n columns' widths, alignments and heading rows 0 and 1.
void PonColumnasReliq(GridModel& grid, const ColumnaReliq* cols, int32_t n);

// The WHERE and ORDER BY of a payment month's re-liquidations (re, with
// Empleados joined; bound parameters: the month, then the company): the
// private roll hidden from a user without it, only the cost centre idCCosto
// of the month's salary row (the table or alias tablaSueldos) when one is
// chosen, sorted by employee name, then the employee and ordenFinal.
std::string FiltroReliqMes(const PayrollContext& ctx, int32_t idCCosto, const std::string& tablaSueldos,
                           const std::string& ordenFinal);

}  // namespace qsr
