// Checking and saving the salary-detail grid.  The checks run over every
// named, visible row (unchanged rows too: one wrong stored row blocks the
// month); the first that fails stops the save before anything is written.
// The save is one transaction over the LOADED month: the rows a copy
// replaces, each marked row (insert, update or delete, with the month's
// history snapshot and daily attendance of a deleted row), the personnel
// movements Previred needs (days not worked, pay after termination), the
// invalidation of each written employee's stored result, the cost centre
// carried into earlier months, and the check that no employee passes 30
// monthly days.  Anything that fails rolls all of it back and leaves the
// grid and its row states as they were; only a committed save clears the
// states, keeps the new ids and spends the copy's replacement list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

// The window's state the save works on.
struct EstadoSueldos {
    int32_t anoMes = 0;                // the month loaded by the last search
    bool asigFamPorTramo = false;      // the loaded month gives the family allowance by bracket
    bool copiaMesAnt = false;          // the grid holds the previous month's copy
    std::vector<int32_t> emplReemplazo;  // employees whose stored rows the copy replaces
    bool cCostoMesesAnt = false;       // carry each row's cost centre into earlier months without one
    bool variosCCostos = false;        // the cost-centre filter lists more than one entry
    std::string origen;                // the window's caption, for the log
    // The month's stored rows as the search read them: a row another user
    // changed or deleted since refuses the save (the message names the
    // employee); a committed save keeps what it stored.
    FilasCargadas cargadas{"Sueldos", "idSueldos"};
};

struct ResultadoValidaSueldos {
    bool ok = false;
    int32_t fila = -1;   // the row to select: the failing one, or the last warned one
};

// The checks of the save; messages and the one question (days not worked
// above the monthly days) through the typed doors.
ResultadoValidaSueldos ValidaSueldos(PayrollContext& ctx, const GridModel& g, const EstadoSueldos& e);

struct ResultadoGrabaSueldos {
    bool ok = false;
    int32_t fila = -1;                 // the row to select after a refusal
    std::string error;                 // why nothing was written ("" after a refused check)
    bool filaCambiada = false;         // refused: another user changed a row since the window loaded it
    int32_t filas = 0;                 // rows written or deleted
    std::vector<std::string> liqBorradas;  // employees whose stored result of the month was removed
    bool reliq = false;                // ... and re-liquidations covering the month were reset
};

// Checks, then saves in one transaction.  On success the grid's states are
// cleared, new rows carry their ids and e.emplReemplazo is emptied.
ResultadoGrabaSueldos GrabaSueldos(PayrollContext& ctx, GridModel& g, EstadoSueldos& e);

// The one notice of a save that removed stored results: "" when none.
std::string AvisoLiqBorradas(const ResultadoGrabaSueldos& r, int32_t anoMes);

}  // namespace qsr
