// Re-liquidations: a retroactive amount of one employee, paid in one month
// (the payment month) but belonging to a range of earlier months.  Its
// contributions and income tax are settled as if it had been paid in those
// months: the amount is spread evenly over the range, each month is computed
// twice (without and with its share) and the differences are stored, month
// by month in DetReliq and as totals in the Reliquidacion row, where the
// payment month's payslip picks them up.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;

// Computes the open company's re-liquidation idReliq of employee idEmpl.
// True when the row is calculated (now, or already before and bForce is
// false); false when it was refused or stopped, with the reason shown.
// nombre (may be empty) names the employee in the messages.
//
// The run is all or nothing: when a month cannot be computed the detail
// rows and the totals stay as the previous run left them.  The one refusal
// that is stored is a range whose Fonasa months have different Caja rates:
// its detail rows are removed and the row marked uncalculated.  The date
// written to Fecha is the database date of ctx.empresa.  No box waits on
// the clerk with the run's transaction open (CajasDiferidas.h): a question
// of the engine is asked once the run is rolled back, and the run goes
// again with the answer (one still new in the last run stops it, nothing
// stored, told); the notices met in the run (a month without UTM, the
// Fonasa and CCAF refusal) are shown after it.
bool CalcReliquidacion(PayrollContext& ctx, int32_t idReliq, int32_t idEmpl, bool bForce, const std::string& nombre);

}  // namespace qsr
