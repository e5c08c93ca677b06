// Law 21.227 (employment protection): the suspension or reduction of working
// time of an employee-month, recorded as a personnel movement (types 13 and
// 14 suspensions, 15 reduction), loaded into the payslip record; for a
// reduction, the leave and days not worked inside it with their value, and
// the reference bases for leave days inside it.  The amounts are worked out
// by the calculation from these fields.
#pragma once

#include <cstdint>

namespace qsr {

// The movement types: suspension by an act of authority, suspension by
// agreement and reduction of working time.
inline constexpr int32_t kMovSuspAutoridad21227 = 13;
inline constexpr int32_t kMovSuspPacto21227 = 14;
inline constexpr int32_t kMovReduccion21227 = 15;

// Either kind of suspension.
inline constexpr bool EsSuspension21227(int32_t tipoMov) {
    return tipoMov == kMovSuspAutoridad21227 || tipoMov == kMovSuspPacto21227;
}
// The law took effect in April 2020.
inline constexpr int32_t kUltimoMesSinLey21227 = 202003;

struct PayrollContext;
struct RegLiquidacion;

// Loads the employee's movement of the month (months after 202003; at most
// one movement per employee-month is used).  A movement whose dates reach
// outside the month is clipped to it.  False, after a message, when its
// dates do not leave a single day in the month (it ends before it starts, or
// lies in another month): the calculation must stop rather than count a
// negative number of days.
bool LoadMovLey21227(PayrollContext& ctx, RegLiquidacion& liq);

// Reference bases of the leave days inside a reduction of working time:
// the last complete month before, without leave and without a movement,
// prorated to the leave days; the salary row's manual bases go first.  With
// bMsg the user is told which month was used, or that there is none.
void GetImponRef21227(PayrollContext& ctx, RegLiquidacion& liq, bool bMsg);

}  // namespace qsr
