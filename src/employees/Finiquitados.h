// The employees of the open company hired ("Contratados") or terminated
// ("Finiquitados") in a month, with their net pay of that month, the legal
// cause of the termination and the severance total stored for it, filled
// into the grid model the list window shows, prints and copies.  Only
// employees with a stored month result are listed (it supplies the net
// pay); the private roll and cost centres outside the user's are left out
// as in every month-result report.
#pragma once

#include <cstdint>

#include "db/DbEngine.h"

namespace qsr {

struct PayrollContext;
class GridModel;

enum ColFiniquitados : int32_t {
    kFdRut = 0, kFdNombre, kFdIngreso, kFdTermino, kFdLiquido, kFdCausal, kFdFiniquito, kFdId, kFdCols,
};

// Headings, widths and alignments of the list.
void InitGridFiniquitados(GridModel& g);

// Replaces the grid's data rows by the month's employees hired (contratados)
// and/or terminated (finiquitados), ordered by name; an employee both hired
// and terminated in the month is listed once.  The cause and the severance
// total only with finiquitados.  The number listed.  A query that cannot be
// read raises QsrError (its message already shown).
int32_t LlenaFiniquitados(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, bool contratados,
                          bool finiquitados, GridModel& g);

}  // namespace qsr
