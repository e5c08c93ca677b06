// The payroll journal entry (Asiento de Remuneraciones): the stored month
// results of the open company, for one month or a whole year, as one line
// per journal-entry code with its amount in "Debe" (earnings and employer
// costs) or "Haber" (what is owed to the institutions, the tax office and
// the employees), for one cost centre or all.  The net pay payable, line
// 290, is what is left after every other credit, so the entry balances by
// construction.  Not a window: the report window calls it.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// Columns of the entry grid.
enum ColAsiento : int32_t {
    kAsCodigo = 0,    // the line code (hidden)
    kAsConcepto = 1,
    kAsDebe = 2,
    kAsHaber = 3,
    kAsRut = 4,       // per-employee detail rows
    kAsAnoMes = 5,    // detail rows of an annual entry
    kColsAsiento = 6,
};

// The name of a journal-entry line code; "" for a code without a line.
const std::string& NombreAsiento(int32_t codigo);

// What the window asks the entry for.
struct OpcionesAsiento {
    int32_t ano = 0;
    int32_t mes = 0;          // 1 to 12 (ignored in annual mode)
    bool anual = false;       // the whole calendar year
    int32_t idCCosto = -1;    // -1 all, -2 without a cost centre, else one cost centre
    bool detEmpl = false;     // net pay payable as one line per employee (and month)
    bool porRut = false;      // per-employee net pay and deduction rows labelled by RUT instead of name
    bool detAfp = false;      // pension funds (line 90) as one line per fund (and month)
    bool detIsapre = false;   // health (lines 92 and 100) as one line per insurer (and month)
    bool detAPV = false;      // voluntary savings (200, 210, 230) per employee and institution
    bool detDesctos = false;  // deductions, advances, loans (260, 281, 282) per employee
};

// Whether the entry opens the RUT column (a per-employee detail) and the
// month column (an annual entry with a detail that fills it).
bool ConRutAsiento(const OpcionesAsiento& op);
bool ConMesAsiento(const OpcionesAsiento& op);

struct ResultadoAsiento {
    bool hecho = false;       // false: nothing built (the user declined)
    double totDebe = 0;       // the exact sums; only the display rounds
    double totHaber = 0;
};

// Lays out the entry grid: one fixed heading row, six columns.
void IniGridAsiento(GridModel& grid);

// Builds the entry into grid (data rows of an earlier run removed) and
// returns its two totals.  Asks whether to go on when the month has salary
// rows without a payslip (declined: grid untouched, hecho false); tells the
// user of a month whose UF value is missing (its UF termination deductions
// stay among the other deductions) and of re-liquidations of the period.
// The detail options write rows in place of their lines (per fund, insurer,
// employee, month), each line's rows adding up to it; the totals stay those
// of the lines.  A statement that cannot be read raises QsrError (already
// told by the database layer); the rows written so far stay.
ResultadoAsiento CalcAsiento(PayrollContext& ctx, const DbRef& db, const OpcionesAsiento& op, GridModel& grid);

}  // namespace qsr
