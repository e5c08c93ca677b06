// The month recalculation that the company ladder asks for when it adds the
// unworked-time value of the Law 21.227 reduced working hours to the month
// results: each chosen employee-month is worked out again quietly and stored
// when that value is not 0.
#pragma once

#include <cstdint>

#include "db/DbEngine.h"

namespace qsr {

// Works out one stored month of a company in db, the database the ladder is
// bringing up (the calculation and the store run on it, inside the ladder's
// transaction): legal amounts only, idReliq 0, with the company's options and
// working month read from db without writing anything; a past month is
// computed from its stored employee snapshot, as any recalculation of a past
// month is.  Stored (GrabaResumen) when the calculation succeeds and its
// unworked-time value is not 0; otherwise the month is left as it was.  The
// calculation's notices wait until the ladder's transaction is over (the
// ladder keeps the boxes met with it open: RunUpgradeSteps).  The
// session database, the program's open company and the engine's context are
// the same afterwards.
void RecalculaMesEscalera(const DbRef& db, int32_t idEmpresa, int32_t anoMes, int32_t idEmpl);

// Installs RecalculaMesEscalera as the company ladder's month recalculation.
void InstalaRecalculoEscalera();

}  // namespace qsr
