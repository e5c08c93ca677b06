// The advanced cost-centre structure: the company tables CCostosAdv (the
// tree) and EmplCCostosAdv (monthly shares), and the two columns of the
// common table Empresas that configure the tree.  Both routines make what
// the catalogue holds and may run again: a table, column or index already
// there counts as made.
#pragma once

#include "db/DbEngine.h"

namespace qsr {

// Creates CCostosAdv and EmplCCostosAdv with their indexes; on a table that
// is there only its missing fields and indexes are added.  A failure other
// than "already there" is shown as a warning ("Error n, text" and the
// qualified field) and the rest goes on.  True when nothing failed.
bool CreaTablasCCostosAdv(const DbRef& db);

// Adds NivMaxCCostosAdv and VerNCCostosPorEmpl to Empresas (existing
// companies hold NULL, read as 5 and 10).  Same failure rule.
bool CreaColsCCostosAdv(const DbRef& db);

}  // namespace qsr
