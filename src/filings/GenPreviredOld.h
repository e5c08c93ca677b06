// The older form of the month's Previred file (and of its labour-directorate
// twin): the same 105-field lines at the same path as GenFilePrevired, built
// the way the file was first built: one main line per worker and further
// lines for personnel movements, Law 21.227 suspensions and second and later
// savings institutions and Cajas, printed main line first, then the further
// lines of type "01", then those of type "02".  No menu reaches it; the
// window keeps it beside its current generation for tests and for a
// developer who compares both on one stored month (tools/previred_old).
//
// It writes nothing to the database.  The file is built whole in memory, in
// Windows-1252 with CRLF line ends, and written through the shared writer
// (temporary name, then rename): a run that fails (a query that cannot be
// read, a folder or file that cannot be written) says so, shows no success
// and leaves the previous file as it was.  Notices go through Informa, the
// employer-salary question through Confirma; workers that cannot be
// declared are listed in the observations and left out of the file.
#pragma once

#include "filings/GenPrevired.h"

namespace qsr {

struct PayrollContext;

// ok is false when a start check stops the run (Caja without its code,
// family allowance not by bracket, mutual without its code) or when a query
// or the writing fails; the reason was told through the message sink.
// trabajadores counts the rows read (private-roll ones skipped for a user
// without the right are not counted).
ResultadoArchivo GenFilePreviredOld(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs);

}  // namespace qsr
