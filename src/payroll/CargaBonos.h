// The bonus loader: the month's bonus lines of one employee (typed for the
// employee in Bonos, or given through the company's bonus types in BonosAdm)
// valued in pesos and added to the payslip record by tax class and to the
// bases of the weekly-rest pay, the gratification and the overtime hourly
// value.  The loader adds to the record; the caller resets it and loads the
// salary row first, so that Bono already holds the salary row's bonus.
#pragma once

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Reads the bonus lines of the record's employee-month in the open company.
// bGrabar writes each line's peso amount back to its Valor column (the
// calculation); bAjuste leaves out the stored adjustment bonus (Bonos lines
// with bInverso set) while the adjustment-bonus search runs.  False, after
// a message, when a line cannot be valued (a UF amount or a typed amount
// beyond 2^30, a fraction of the base salary outside 0 to 1); the lines
// before it stay added and written.
bool LeeBonosLiq(PayrollContext& ctx, RegLiquidacion& liq, bool bGrabar, bool bAjuste);

}  // namespace qsr
