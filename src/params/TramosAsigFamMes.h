// The month's family-allowance brackets (table TramosAsigFam of the common
// database, four rows a month) as the brackets window edits them: reading,
// the save of the typed brackets in one transaction with the stored results
// that carry an allowance, and the fetch, which removes those results too
// when it changed the brackets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "params/MesParametros.h"
#include "payroll/FilasCargadas.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {

struct PayrollContext;

struct FilaTramoAF {
    int32_t idTramo = 0;  // the stored row; 0 when the bracket has none
    int32_t monto = 0;
    int32_t rentaDesde = 0;
    int32_t rentaHasta = 0;
    char estado = 0;      // 'I' or 'U' when typed, 0 untouched
};
// Brackets 1 to 4 (entry 0 unused).
using FilasTramosAF = std::array<FilaTramoAF, 5>;

// The month's stored brackets; rows numbered outside 1 to 4 are left out.
// With cargadas, the month's rows as stored are kept first, for the save's
// check.
FilasTramosAF LeeTramosAF(int32_t anoMes, FilasCargadas* cargadas = nullptr);

// Writes the marked brackets (Estado 0, typed) in one transaction and
// removes the month's stored results that carry a family allowance (every
// company's in a shared database, the open company's with separate files).
// Nothing is written when no bracket is marked.  A failure writes nothing
// and says why in error.
// With cargadas, a changed bracket another user changed or deleted since,
// or a new one another user stored since, throws FilaCambiada inside the
// transaction: nothing is written.
GrabacionTabla GrabaTramosAF(PayrollContext& ctx, int32_t anoMes, const FilasTramosAF& filas,
                             FilasCargadas* cargadas = nullptr);

// "Obtener datos": replaces the month's brackets from Previred, Suseso or
// the estimate (LeeTramosAFObtenidos, its question before anything is
// written).  The brackets and, when they changed, the removal of the stored
// results that carry an allowance (as on a save) go in one transaction, so
// that no result computed with the old brackets outlives them; the notices
// come after its commit.  cambiado tells whether they changed; a failure
// writes nothing and says why in error.
GrabacionTabla ObtieneTramosAF(PayrollContext& ctx, int32_t anoMes, bool& cambiado);

}  // namespace qsr
