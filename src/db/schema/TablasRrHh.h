// The human-resources tables of a company file: the eight register tables
// with their columns, and their indexes, as the catalogue holds them.  The
// company ladder calls them at two of its steps; they leave what exists.
#pragma once

#include "db/DbEngine.h"

namespace qsr {

// Creates the register tables that are missing (no index), then adds
// Bonos.bInverso, Sueldos.LiquidoEsp and Sueldos.LiquidoObt when missing.
// A column that cannot be added shows "Error n, text" and table.column and
// the rest goes on (LiquidoEsp is passed over silently).
void CreaTablasRrHh(const DbRef& db);
// Makes the indexes of the register tables that are missing; failures are
// logged only.
void CreaIndicesRrHh(const DbRef& db);

}  // namespace qsr
