// Seeders of the common database's reference rows, as the upgrade ladder
// runs them on an existing file: the territorial division, the Ñuble region,
// the termination causes, and the insert of one settings row.  Each row is
// its own statement and relies on the tables' keys to refuse a row that is
// there already, so running a seeder again adds nothing.  A new common file
// gets the same rows, in their final form, from SeedCommonRows.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

// Inserts the 16 regions, 57 provinces and 346 communes in list order, the
// communes of Ñuble under province 84.  Statements run quietly: a refused
// row is only logged.
void CargaComunas(const DbRef& db);
// Region XVI Ñuble with provinces 162, 163 and 161 (moved into region 16
// when they exist), then the 21 communes of province 84 moved to their new
// provinces and codes.  Quiet as CargaComunas.
void CargaRegionNuble(const DbRef& db);
// The twenty 'ARTICFIN' rows of Param ("article##cause"); a row that exists
// already is refused with the database layer's warning.
void CargaArticFin(const DbRef& db);
// Inserts one Param row: company (-1 for the whole installation), kind, code
// and value.  The kind is the plain code ("TIPOVISA") and, like the value,
// reaches the statement as an escaped literal.  Returns ExecSql's result:
// the rows inserted, or -1 after its warning.
int32_t InsParam(const DbRef& db, int16_t idEmpresa, const std::string& tipo, int32_t codigo,
                 const std::string& valor);

// Every reference row a new common file holds at the current structure:
// settings rows of the termination causes and visa kinds, sample document
// templates, institutions with their outside codes and the sample fund's
// rates, COVID insurers, banks, the territorial division, countries and
// termination causes.  Throws DbException on the first refused row (the
// caller's transaction then leaves nothing behind).
void SeedCommonRows(const DbRef& db);

}  // namespace qsr
