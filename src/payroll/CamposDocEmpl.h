// The values of the document merge fields for one employee: today's date,
// the open company, the employee's personal, contract and bank data, the
// latest termination up to a month and the latest salary month up to it.
// The vacation-certificate and advance/loan fields are the requesting
// windows' own and are left as those windows set them.
#pragma once

#include <cstdint>

#include "payroll/CamposDoc.h"

namespace qsr {

struct PayrollContext;

// Fills the employee's fields of the table.  Every field it fills is first
// reset to the no-data marker, so nothing of an earlier employee or month
// survives: an unknown employee leaves them all at the marker, a month
// without a salary row leaves the salary fields at it, and a text of blanks
// or a RUT of 0 is no datum either.  The salary month is the latest up to
// anoMes whose payslip was worked out (an open month not worked out yet
// is passed over); a worker without one takes his latest salary row up to
// anoMes, with his current fund and insurer.  anoMes below 101
// means no month: the salary fields stay at the marker.  estilo is the date
// style of FmtFechaTexto.  A failing query throws QsrError (already logged);
// the fields set before it keep their values.
void SetCamposDoc(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, uint8_t estilo,
                  TablaCamposDoc& t = CamposDoc);

}  // namespace qsr
