// The checks of the re-liquidation grid before it is stored, and its save:
// new rows inserted, changed rows updated, deleted rows removed with their
// month detail, and the stored result of the payment month of every
// employee touched cleared (DelLiqEmpl), so that it is computed again
// before it is issued.  All of it in one transaction: a statement that fails
// leaves the database as it was.
#pragma once

#include <cstdint>
#include <string>

#include "grid/GridModel.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

// Every row with an employee that is not deleted, in grid order: a
// description, an amount above 0, both months, a start month not before 24
// months back, an end month not before the start nor after the payment
// month.  The first failure shows its warning, selects its cell and gives
// false.
bool ValidaReliqGrid(GridModel& grid, int32_t anoMesPago);

// Checks (ValidaReliqGrid) and stores the rows of the grid that carry a
// state.  True when stored: new rows then hold their key and the state "U".
// False when a check refused a row or a statement failed; then nothing was
// stored, the grid is as it was and the user has been told.  False too when
// the commit's answer never came: the user is told only that nobody knows
// whether it was stored, and the grid keeps its rows as typed.  origen names
// the window in the log; with bMsg each employee's cleared result is told
// after the save (otherwise only the certificate notices are).  Announces
// Cambio::Reliquidaciones when something was stored.  cargadas: the rows as
// LoadReliqGrid read them; a changed or deleted row that the save would
// update or delete refuses it with the message naming the employee (and
// the offer to load the stored rows with the window's own carga), and a
// stored save keeps what it wrote there.
bool SaveReliqGrid(PayrollContext& ctx, GridModel& grid, int32_t anoMesPago, const std::string& origen, bool bMsg,
                   FilasCargadas* cargadas = nullptr, const CargaGuardados& carga = {});

}  // namespace qsr
