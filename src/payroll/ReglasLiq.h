// The small rules the engine and the stored-payslip loader apply to a payslip
// record once its inputs are loaded: day factors and proration by days, the
// guarded product of a value and a factor, the pension contribution with its
// SIS part, the unemployment-insurance rates and the young-worker subsidy
// checks.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// The limit of MontoPorFactor: a product beyond it is refused as a typing
// error rather than paid.
inline constexpr double kMaxMontoPorFactor = 1073741824.0;  // 2^30

// FactorDiasTrab = DiasTrab / DiasPactados and FactorSinLic =
// (DiasPactados - DiasLic) / DiasPactados, 6 decimals, within 0 and 1; leave
// reaching the days of the month (company-month) gives FactorSinLic 0.  Both
// are 1 when the days worked reach the agreed days.  A factor below 1 notes
// "Días sin licencia: " with the percentage.
void CalcFactorDias(PayrollContext& ctx, RegLiquidacion& liq);

// Prorates an amount by the record's days.  modo 0: the amount whole, dias =
// days worked; 1: amount / DiasPactados * days to pay; 2: the same less the
// vacation days (dias too, neither below 0); modes above 100 (a stored true)
// count as 1.  Returns whole pesos (Redondea).
int32_t ProporcDias(const RegLiquidacion& liq, double monto, int32_t& dias, int32_t modo);

// monto = valor * factor in whole pesos.  False, with monto 0 and a message
// naming the concept (detalle, usually the employee's name, in front), when
// the product is beyond 2^30 either way.
bool MontoPorFactor(const std::string& concepto, double valor, double factor, int32_t& monto,
                    const std::string& detalle);

// The pesos of a health-plan amount (GES, additional health): typed in UF
// (kValorUF) at the cap's UF, ValorUFAnt; otherwise pesos.  A UF product
// that MontoPorFactor refuses gives 0 after its message.
int32_t PesosPlanSalud(const RegLiquidacion& liq, const std::string& concepto, double valor, int32_t tipo);

// The pension contribution: AFP with its 10 %, commission, additional 1 % and
// the SIS part the worker pays; or the employer's SIS.  False only when the
// company-month does not say who pays the SIS (after a message).  From
// August 2011 the employer always pays it: the company-month's RangoSIS is
// set to 2 and stays so for the following employees.
bool ChkMas100Trab(PayrollContext& ctx, RegLiquidacion& liq);

// Unemployment-insurance option (OptSegCes) of a worker with more than eleven
// years contributing.
inline constexpr int32_t kOptSegCesMas11Anos = 7;

// Unemployment insurance applies: options 1 and 7.
bool TieneSegCes(int32_t optSegCes);
// Sets bSegCes and the worker's and employer's unemployment-insurance rates
// by option, month, contract and severance-insurance rate.
void SetTasasSegCes(RegLiquidacion& liq);

// True when the employee is marked for the young-worker subsidy and meets
// its age (18 to 35), pay (at most 1.5 minimum incomes) and contribution
// (at most 24) conditions; with bAviso the failed condition is shown.
bool ChkSubTrabJoven(const RegLiquidacion& liq, bool bAviso);

}  // namespace qsr
