// Weekly-rest pay (semana corrida): what an employee with variable pay earns
// for the Sundays and holidays of the month, the daily average of the
// variable pay times those days; for a daily-paid employee, the average
// daily pay, fixed and variable, times the Sundays and holidays worked.
#pragma once

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Sets ValSemCorr (and, for daily pay, a note with the days counted).  Needs
// the day counts and the bonus bases of the record (BonosSemCorr).  Monthly
// pay gets it only with variable pay and a week of 5 or 6 days.  bSinAvisos
// leaves out the warning on a contract ended before the month and the
// question that offers to count the Sundays and holidays as working days
// when there are fewer of these.
void CalcSemanaCorrida(PayrollContext& ctx, RegLiquidacion& liq, bool bSinAvisos);

}  // namespace qsr
