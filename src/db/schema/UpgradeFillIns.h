// Fill-ins the ladders run once when they add key or code columns to tables
// that already hold data: the location codes of companies or employees from
// their address texts, the company key of a monthly table's rows from their
// employee, and the Previred codes of the institutions of an old combined
// file (with the columns that go with them).
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

// Fills CodComuna, CodCiudad and CodRegion of Empresas (empresas true) or
// Empleados from the texts Comuna, Ciudad and (companies) Region, matched
// trimmed against the seeded division.  Codes already set stay; a missing
// code ends as 0, never NULL.  idEmpresa > 0 limits the pass to that company.
void UpdCodComunas(const DbRef& db, bool empresas, int32_t idEmpresa);

// Gives every row of the monthly table the company of its employee; rows
// whose employee is missing keep what they hold.
void UpdIdEmpresa(const DbRef& db, const std::string& table);

// The Previred-code step of the old combined ladder: the CodPrevired
// columns of the five institution tables, the codes of the institutions
// recognised by words of their names (a code already there is kept), then
// APVEmp.NumContrato, APVEmp.FormaPago, IsapreEmp.NumContrato and
// Resumen.ImponSegCes.  False when a column could not be added (its warning
// has been shown).
bool CorrBasePrevired(const DbRef& db);

}  // namespace qsr
