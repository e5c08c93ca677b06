// The monthly remuneration file of Caja La Araucana: for every worker of
// the month with a salary row and a stored payslip (private-roll workers
// included: the Caja needs the whole company) a 657-character record (see
// AraucanaR01.h), a record for each further personnel movement differing
// only in fields 17 to 19, and, for a worker with an active voluntary
// affiliate, the affiliate's record.  Windows-1252, CRLF, no header, in
// <work folder>/CajaLaAraucana/yyyy-mm as <RUT or company
// name>-Remu-yyyymm.R01.
//
// A worker with missing institution codes, or with an amount wider than its
// field, is listed in the observations and left out; capacity limits (21
// movement lines, 5 voluntary-savings rows, 1 collective-savings row) are
// remarked on.  A month query that cannot be read, or a family-allowance
// bracket outside 0 to 4, stops the run and keeps the previous file.
#pragma once

#include "filings/GenPrevired.h"
#include "filings/cajas/CajasComun.h"

namespace qsr {

struct PayrollContext;

std::string RutaAraucana(const PayrollContext& ctx, const OpcionesCaja& op);

ResultadoCaja GenFileRemuAraucana(PayrollContext& ctx, const OpcionesCaja& op, ObservacionesSink& obs);

inline constexpr int kAraucanaMovimientos = 20;  // further movement records
inline constexpr int kAraucanaApv = 5;           // voluntary-savings rows of a record

}  // namespace qsr
