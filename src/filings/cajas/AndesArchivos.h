// The three monthly files of Caja Los Andes, in the order the window writes
// them: the remuneration file (72 fields a line, a further line for each
// further personnel movement), then, only when that file was generated with
// workers, the convened-deposit file (26 fields, one line per voluntary
// savings entry) and the collective voluntary-savings file (17 fields, one
// line per collective contribution).  Lines are ";"-joined as in the
// Previred file, in Windows-1252 with CRLF ends, no header.  Files lie in
// <work folder>/CajaLosAndes/yyyy_mm and are named <RUT or company
// name>_Remu_yyyymm.txt, _DepConv_ and _APVC_.
//
// A worker with missing institution codes is listed in the observations
// (the remuneration file clears them first; the other two add theirs below)
// and left out of that file; a value that cannot be read leaves the worker
// out with the reason; a month query that cannot be read stops the file
// with a message and keeps the previous one.  Closing messages go through
// Informa.
#pragma once

#include "filings/GenPrevired.h"
#include "filings/cajas/CajasComun.h"

namespace qsr {

struct PayrollContext;

// File paths of the month.
std::string RutaAndesRemu(const PayrollContext& ctx, const OpcionesCaja& op);
std::string RutaAndesDepConv(const PayrollContext& ctx, const OpcionesCaja& op);
std::string RutaAndesApvc(const PayrollContext& ctx, const OpcionesCaja& op);

ResultadoCaja GenFileRemuAndes(PayrollContext& ctx, const OpcionesCaja& op, ObservacionesSink& obs);
ResultadoCaja GenFileDepConv(PayrollContext& ctx, const OpcionesCaja& op, ObservacionesSink& obs);
ResultadoCaja GenFileAPVC(PayrollContext& ctx, const OpcionesCaja& op, ObservacionesSink& obs);

// Limits of the files, per worker.
inline constexpr int kAndesLineasMovimiento = 20;  // further movement lines
inline constexpr int kAndesDepositosExtra = 19;    // further convened-deposit lines
inline constexpr int kAndesApvcExtra = 20;         // further collective-savings lines

}  // namespace qsr
