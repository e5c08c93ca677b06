// The stored-payslip loader: rebuilds the payslip record of a past
// employee-month from its month result (Resumen) and snapshot (EmplHist)
// without computing it again, so that a payslip shown, printed or put in a
// file later looks exactly as it was issued.  The detail that the month
// result does not hold (bonus, savings and credit lines, rates, institution
// names, hours, cost centre) is reloaded from the month's input tables
// through the loaders the calculation uses, in their stored mode.
#pragma once

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Fills the record of its idEmpl and AnoMes in the open company.  True when
// the record holds the stored payslip.  bCompleto also reloads the salary
// row with its rates, plan values, hours and names (the payslip windows and
// files); without it they stay empty.  False, with the record partly filled
// and not to be used, when the month values, the employee, the salary row
// (with bCompleto), the month result or the company month's SIS setting is
// missing (the month values, the salary row and the SIS setting with their
// message).
//
// The loader writes nothing: what an older month result lacks (the
// weekly-rest pay, the worker's unemployment-insurance base) is worked out
// for the record only.  The company-month parameters of the payslip's month
// are loaded into ctx.gMesEmpr.  Database errors raise QsrError.
bool LeeLiquidacion(PayrollContext& ctx, RegLiquidacion& liq, bool bCompleto);

}  // namespace qsr
