// The Law 21.227 part of a payslip (employment protection, 2020-2021): for
// a month with a suspension of the contract (movement types 13 and 14) or a
// reduction of working time (type 15), the bases of the movement, the
// unemployment fund's (AFC) payment, estimated and stored when the clerk
// gave only a percentage, and the contributions that fall on those bases.
// The payslip calculation runs it once per payslip, after the regular
// contributions and before the income tax.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct MesEmpr;
struct PayrollContext;
struct RegLiquidacion;

// The notices that the decree DS 2097 ended the measures are shown at most
// five times each while the program runs.
struct AvisosDS2097 {
    int32_t reduccion = 0;
    int32_t suspension = 0;
};
AvisosDS2097& AvisosLey21227();

// Computes the movement's bases, the fund's payment and the contributions
// into the payslip record (the movement loaded by LoadMovLey21227).  mesEmpr
// gives the accident-insurance and Caja rates and the month's days.  bMsg:
// the user may be asked and told (an ordinary month computed in full).
// False when a partial suspension lacks the fund's payment or the user
// declines its estimate; true otherwise, also without a movement.  An amount
// beyond the 32-bit range throws QsrError 6.
bool CalcLey21227(PayrollContext& ctx, RegLiquidacion& liq, const MesEmpr& mesEmpr, bool bMsg);

// One amount of a reduction of working time for the payslip print, by key
// (any case): "IMPON", "AFP", "SALUD", "SCTRAB", "VALNOTRAB"; 0 for another
// key or a month without a reduction.
int32_t GetValLey21227(const RegLiquidacion& liq, const std::string& clave);

}  // namespace qsr
