// The differences file of re-liquidations and gratifications: when past
// months are re-liquidated and the differences paid in a later month, the
// contributions on those differences are declared to Previred apart from
// the month's payroll, as payment type "02" for the period the
// re-liquidation covers.  One line per re-liquidation paid in the month
// (marked FijoMes) with a contribution difference, in the 105 fields of the
// Previred record; each institution's taxable base is derived back from the
// difference and the month's rate (the AFP's, or the accident insurance's
// for a worker without AFP; the unemployment insurance's 3 %).
//
// Always a Previred file (".txt", "_Gratif" in its name).  Workers that
// cannot be declared (an institution without its Previred code, no accident
// rate to derive the base from) are listed in the observations and left
// out; private-roll workers are skipped for a user without the right.
// Notices go through the message sink; the file is written in Windows-1252
// with CRLF under a temporary name and renamed when complete.
#pragma once

#include "filings/GenPrevired.h"

namespace qsr {

// Writes the month's differences file of the open company.  op.receptor is
// not read (the file is Previred's).  ok is false when a check before the
// run stops it (no re-liquidation of the month, a Caja or mutual without
// its code) or the file cannot be written; the reason was told.
ResultadoArchivo GenFileReliq(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs);

}  // namespace qsr
