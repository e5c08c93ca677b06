// Carry-over of a negative net pay: when the deductions of a month exceed its
// earnings, the month can be left at zero with a non-taxable bonus equal to
// the shortfall, and the same amount deducted next month as a one-instalment
// loan.  The pair is recognised by its fixed descriptions and values, not by
// a mark of its own, so a manual bonus or loan is never taken for it.
#pragma once

#include <cstdint>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Descriptions of the two carry-over rows.
inline constexpr const char* kDescBonoSaldoNeg = "(Bono por saldo negativo.)";
inline constexpr const char* kDescPrestSaldoNeg = "(Descuento por saldo negativo en mes anterior.)";

// Books (bCarry true) or removes (false) the carry-over of the record's
// month.  Booking writes the bonus of this month and the loan of the next
// one (both updated in place when they exist) and, when both were written,
// adds the shortfall to TotalHaberes and TotNoTribut and sets SubLiquido to
// 0; the caller works out the net pay again.  A new loan, or a loan whose
// amount changed, makes next month's stored payslip stale: it is deleted and
// the user told.  Removing leaves next month's stored payslip as it is.
//
// Only ordinary calculations call it: a re-liquidation month never carries
// over, and a calculation of the legal figures alone (bSoloLegal) must not
// call it, since it would remove a carry-over the user accepted.
void TraspasaSaldoNeg(PayrollContext& ctx, RegLiquidacion& liq, bool bCarry);

// Removes the carry-over bonus of the record's month (the calculation removes
// it when it starts and books it again at the end when still wanted).  The
// rows removed, -1 on failure (shown with bMsg).
int32_t BorraBonoSaldoNeg(const PayrollContext& ctx, const RegLiquidacion& liq, bool bMsg);

}  // namespace qsr
