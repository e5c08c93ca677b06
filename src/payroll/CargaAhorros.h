// Loaders of the month's voluntary savings, voluntary-affiliate
// contributions, Caja credit instalments and re-liquidation differences of
// one employee into the payslip record.
//
// Amounts come in one of three kinds: 1 a fraction of a base (1 is 100 %),
// 2 pesos, 3 UF.  Computing (bCalc true, the calculation) each row is
// turned into pesos and the pesos are written back to the row, so that
// reports, files and the stored-payslip loader read the pesos of that month.
// Stored (bCalc false, the stored-payslip loader and the file writers) the
// pesos of the last calculation are taken as the rows hold them, and no
// table is written.
//
// A row of an unexpected kind is left out of the month's totals with a log
// line (and, computing, its pesos written back as 0); the rows after it are
// still loaded.  A UF or fraction value beyond 2^30 pesos ends the loader
// with false after its message.
#pragma once

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Individual savings (APV) with their agreed deposits, and collective
// savings (APVC).  Needs TotTribut, BonoTribNoImp, BonoImpNoTrib, ReliqFijo
// and the pension contribution AFP: recomputes BaseAPV from them, sets the
// lists and APV, APVRegB, DepConv, APVCEmpl, APVCRegB, APVCEmpr.
// Computing, it also sums the agreed deposits of the year's earlier months
// in UF into DConv and counts the month's deposits in TotNoTribut.  False,
// after a message, for an employer's salary (Patronal) that pays no AFP
// contribution, whose list is then emptied.
bool LoadAPV(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc);

// Savings in the second AFP account: ListaCuenta2 and AFPCuenta2.
bool LoadCta2(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc);

// The contributions the employee pays for a voluntary affiliate (first row
// of the month): AfVolAFP, AfVolCodAFP, TipoAfVol, the typed values and,
// computing, AfVolCap and AfVolAhorro in pesos (nothing is written back).
bool LoadAfilVol(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc);

// Instalments of Caja credits still running (current instalment within the
// number of instalments, or open-ended): ListaCredCaja and CredCCAFValor.
bool LoadCredCaja(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc);

// Sums of the re-liquidations paid in the record's month: nReliq, RelMonto
// and the differences (0 when there are none).  Always true.
bool SumDifReliq(PayrollContext& ctx, RegLiquidacion& liq);

}  // namespace qsr
