// One worker's pay over a calendar year (Remuneraciones mensuales): twelve
// month rows of base salary, other taxable pay, taxable income, pension
// base, contributions, income subject to and exempt from the single tax,
// the tax, non-taxable pay and days worked, with a totals line that adds
// the figures as shown.  Not a window: the summary's window (ui/reports)
// lays the grids out, keeps the worker list and calls it.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// Rows 0 to 2 headings, row 3 January to row 14 December.
inline constexpr int32_t kRsFilasFijas = 3;
inline constexpr int32_t kRsCols = 11;

// The year the summary opens on: the working month's, or the one before
// while the working month is January to April (the year still being
// declared).
int32_t AnoResumenSueldos(int32_t anoMesTrabajo);

// Lays out the grid (15 rows, 11 columns, headings) and the totals grid
// under it.
void IniGridResumenSueldos(GridModel& grid, GridModel& gridTot);

struct ResultadoResumenSueldos {
    bool encontrado = false;  // the worker's row was read
    std::string rut;          // the worker's RUT, formatted
    bool sinImpto = false;    // tax exempt: the taxable income goes to the exempt column
};

// Blanks the month rows and the totals, writes the month names and, for a
// worker (idEmpl 1 or more) of the open company, fills the year's month
// results (of the user's cost centres only) and the totals.  A statement
// that cannot be read raises QsrError (already told); the grids stay as
// they are at that point.
ResultadoResumenSueldos LoadResumenSueldos(PayrollContext& ctx, const DbRef& db, int32_t idEmpl, int32_t ano,
                                           GridModel& grid, GridModel& gridTot);

}  // namespace qsr
