// Contribution bases of a month with medical leave: for the leave days the
// unemployment insurance, the SIS and the SANNA contribution are worked out
// on the pay of the last complete month before the leave.  This finds that
// month (or falls back on the bases entered in the salary row, or the base
// salary plus gratification) and explains the choice.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Fills ImpSegCesRef, ImponSIS and ImponSanna with the bases to prorate over
// the leave days (keeping bases already entered) and diasRef with the days
// those bases cover.  The reference month is the latest one before AnoMes,
// not before the hire month, with a stored payslip without leave or days not
// worked, a salary row and no Law 21.227 movement.  For an ordinary month
// (idReliq 0) a note names the month used; bMsg shows the explanation.
void BaseSinLicencia(PayrollContext& ctx, RegLiquidacion& liq, int32_t idReliq, int32_t& diasRef, bool bMsg);

// The query of the reference month: the newest of the months before AnoMes,
// not before the hire month, with a stored payslip without leave (and, with
// sinDiasNoTrab, without days not worked), a salary row and no Law 21.227
// movement; one row at most, however many months the employee has stored.
// Columns AnoMes, ImponSegCesEmpl, ImponPrev and the salary row's
// DiasMensuales.
std::string SqlMesesReferencia(const PayrollContext& ctx, const RegLiquidacion& liq, bool sinDiasNoTrab);

}  // namespace qsr
