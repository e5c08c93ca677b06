// The refresh of the labour-directorate codes (CodDT) of the institution
// tables from the reference rows of this program.  Each release carries the
// directorate's current codes in its reference rows; a common database
// opened by a newer release than the one that last refreshed it receives the
// codes it lacks.
#pragma once

#include <string>

#include "db/DbEngine.h"

namespace qsr {

// When the program's build date is newer (to 6 decimals) than the date kept
// in Config/UpdDT of the configuration file, refreshes AFP, Cajas,
// ExCajasReg, Isapres and Mutual; once every update went in, stores the
// build date there and writes "UpdCodigosDT: se actualizan código de la
// DT." to the log.  A failed update leaves the date as it was (logged), so
// that the next opening refreshes again, and gives false; true otherwise
// (a refresh not due included).  The tables must hold their CodDT columns.
bool UpdCodigosDT(const DbRef& db);

// One table: a row whose CodDT is NULL or 0 receives the positive code of
// the reference row with the same CodPrevired; codes already set are never
// overwritten and rows are matched by CodPrevired only.  Failures are only
// logged; false when an update failed.
bool UpdCodDTTabla(const DbRef& db, const std::string& table);

}  // namespace qsr
