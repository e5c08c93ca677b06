// The month-by-month view of one re-liquidation: the amount spread over the
// months of its period, each month that the last calculation stored
// (DetReliq) computed by the payroll engine without and with its share, and
// a line per month with the tax base, the income tax, the employee's and
// the employer's contributions before and after, their differences, the tax
// difference in UTM and its value at the UTM of the payment month; then the
// totals line and the balance left for the employee.
//
// It stores nothing: the engine's runs are rolled back.  A month whose UTM
// is 0 (or missing) is named in the result's notices and left out, so
// nothing is divided by zero.  No box waits on the clerk while the engine's
// writes are held: its questions are asked after a rolled-back run, which
// goes again with the answers (one still new in the last run leaves no
// month shown, told), and its notices are shown after the run.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Msg.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// Columns of the detail grid and its totals line.
enum ColDetReliq : int32_t {
    kDrMes = 0,
    kDrBaseOrig = 1,
    kDrBaseNueva = 2,
    kDrImptoOrig = 3,
    kDrImptoNuevo = 4,
    kDrDifImpto = 5,
    kDrDifUtm = 6,      // the tax difference in UTM of its month
    kDrDifPesos = 7,    // the same at the UTM of the payment month
    kDrAfpOrig = 8,
    kDrAfpNueva = 9,
    kDrDifAfp = 10,
    kDrSaludOrig = 11,
    kDrSaludNueva = 12,
    kDrDifSalud = 13,
    kDrSegCesOrig = 14,
    kDrSegCesNuevo = 15,
    kDrDifSegCes = 16,
    kDrRetOrig = 17,
    kDrRetNueva = 18,
    kDrDifRet = 19,
    kDrSegAccOrig = 20,
    kDrSegAccNuevo = 21,
    kDrDifSegAcc = 22,
    kDrSisOrig = 23,
    kDrSisNuevo = 24,
    kDrDifSis = 25,
    kDrSegCesEmprOrig = 26,
    kDrSegCesEmprNuevo = 27,
    kDrDifSegCesEmpr = 28,
    kDrUtm = 29,
    kDrFormato = 30,    // always empty: no line carries a print format
    kColsDetReliq = 31,
};

// The detail grid's columns, widths and two heading rows, the month column
// fixed and every column right-aligned.
void SetUpDetReliq(GridModel& grid);

// What a run leaves for the window and its report.
struct ResultadoReliquidar {
    bool hecho = false;      // false: the payment month has no UTM; nothing was changed
    int32_t utm = 0;         // the UTM of the payment month, whole pesos
    int32_t nMeses = 0;      // months of the period
    double montoUTM = 0;     // the whole amount in UTM, unrounded
    double cuotaUTM = 0;     // the monthly share in UTM (2 decimals)
    int32_t cuotaPesos = 0;  // the monthly share in pesos, rounded as the computation rounds it
    int32_t rut = 0;         // the employee's RUT number
    int64_t saldo = 0;       // the amount less the employee's differences
    // The months without a UTM value, in order, for the window to tell
    // (the payment month's alone when it has none).
    std::vector<Aviso> avisos;
};

// Fills the detail grid (and the one-line totals grid) for re-liquidation
// idReliq of employee idEmpl: the months desde to hasta (yyyymm) of an
// amount paid in mesAct, of kind tipo (1 taxable and contributory, 3
// taxable, 4 contributory).  Only months whose detail the calculation stored
// are shown; a month the engine cannot compute without the amount ends the
// run with the months shown so far.  The payment month without a UTM value
// is named in the notices and leaves both grids as they were.
ResultadoReliquidar Reliquidar(PayrollContext& ctx, int32_t idReliq, int32_t idEmpl, int32_t mesAct, int32_t desde,
                               int32_t hasta, int32_t monto, int32_t tipo, GridModel& grid, GridModel& totales);

}  // namespace qsr
