// The electronic payroll book of a month: one grid row per employee of the
// open company with a stored result and a salary row, built from the stored
// payslip (reloaded, never computed again) by the passes of LreFilas.h.
// Employees on the private roll are left out, once told, for a user without
// the private-roll right; so are, for a user limited to some cost centres,
// the employees of the others.
//
// Messages of the run are kept in the result, in the order they arose, each
// kind within its limit per run: missing institution codes 6, unclassified
// bonus groups 3, unclassified deduction groups 3, the private roll once.
// Nothing is shown while the run's transaction is open; the window shows
// them.  A question met then is asked once the reading is over, and the
// book read again with the answer (CajasDiferidas); one still new in the
// last reading stops the run (error, the question told among the
// notices).  A missing code never leaves an employee out: the cell keeps its
// default.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Msg.h"

namespace qsr {

class GridModel;
struct PayrollContext;

struct ResultadoLre {
    bool ok = false;
    int32_t filas = 0;     // employee rows in the grid
    std::string error;     // why the run stopped, when it did
    // Institutions of the month without a directorate code ("AFP Habitat",
    // "Isapre Colmena", "Caja de Compensación Los Andes"...): the book is
    // shown, but its file would be rejected, so it is not exported.
    std::vector<std::string> sinCodigo;
    // What the run has to tell (the notices of its passes and of the
    // payslips it reads), in order; for the window to show, also when the
    // run stopped.
    std::vector<Aviso> avisos;
};

// The one message that stops the export while institutions lack their
// directorate code: every one of them, and where to enter the codes.
std::string MensajeSinCodigoLre(const std::vector<std::string>& sinCodigo);

// Fills the data rows of the book grid (laid out by InitLreGrid) for the
// month of the context's open company, looking item codes up in the grid's
// code row, and pads the grid with empty rows to its height.  avance is
// called every ten rows with the rows done.  A query that fails ends the
// run: the grid is left without data rows and the result says why.
ResultadoLre CalcLreRows(PayrollContext& ctx, GridModel& grid, int32_t anoMes,
                         const std::function<void(int32_t filas)>& avance = {});

}  // namespace qsr
