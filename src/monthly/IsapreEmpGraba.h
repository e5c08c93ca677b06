// Checking and saving the health-plan grid.  The checks run over every row
// with an employee that is not deleted (unchanged rows too); the first that
// fails stops the save before anything is written.  The save is one
// transaction over the month of the last search: the stored rows a copy of
// the previous month replaces, each deleted row, each new or changed row,
// and the invalidation of each written employee's stored result.  Anything
// that fails rolls all of it back, names the row and leaves the grid as it
// was; only a committed save clears the row states and the copy's list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

// The window's state the save works on.
struct EstadoIsapre {
    int32_t anoMes = 0;               // the month of the last search
    bool copiado = false;             // the grid holds a copy of the previous month
    std::vector<int32_t> emplBorrar;  // employees whose stored rows of the month the copy replaces
    std::string origen;               // the window's caption, for the log
    // The month's stored rows as the search read them: one another user
    // changed or deleted since refuses the save; a committed save keeps
    // what it stored.
    FilasCargadas cargadas{"IsapreEmp", "idIsapreEmp"};
};

struct ResultadoValidaIsapre {
    bool ok = false;
    int32_t fila = -1;  // the cell to select after a refusal
    int32_t col = -1;
};

// The checks of the save; the insurer of a row that differs from the
// employee record's is asked about (Yes goes on).  isapres: the names of
// the insurers offered, by idIsapre.
ResultadoValidaIsapre ValidaIsapre(const GridModel& g, const std::map<int32_t, std::string>& isapres);

struct ResultadoGrabaIsapre {
    bool ok = false;
    int32_t fila = -1;                     // the row that failed
    std::string error;                     // why nothing was written
    bool filaCambiada = false;             // refused: another user changed a row since the window loaded it
    int32_t filas = 0;                     // rows written or deleted
    std::vector<std::string> liqBorradas;  // employees whose stored result of the month went
    bool reliq = false;                    // ... and re-liquidations covering the month were reset
};

// Saves the checked grid in one transaction (see above).
ResultadoGrabaIsapre GrabaIsapre(PayrollContext& ctx, GridModel& g, EstadoIsapre& e);

// Rows of the open company's health plans in a month (the copy's source).
int32_t CuentaIsapreMes(const PayrollContext& ctx, int32_t anoMes);

}  // namespace qsr
