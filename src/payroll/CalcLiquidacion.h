// The payslip calculation: one employee's month computed into the payslip
// record (earnings, contribution bases and contributions, income tax,
// deductions, net pay and the notes that explain special cases).  It is the
// engine's single entry point.
//
// The caller sets idEmpl and AnoMes of the record (and, for a re-liquidation
// month, ReliqUTM, ReliqFijo and bRetenc3P; for the adjustment-bonus search,
// BonoAjuste) and calls CalcLiquidacion.  The calculation reads the open
// company's data and never stores the month result: the caller stores the
// record (GrabaResumen) when the result is true.  While it runs it writes a
// few rows back, which stay even when the result is false: the peso values
// of bonuses, savings, Caja credits, loan instalments and other deductions,
// the month's negative-balance bonus (deleted, and made again through the
// carry-over), and, for an ordinary month, every re-liquidation paid in it.
//
// Questions and warnings go through the message sink (Confirma, Informa), which a batch
// run or a test answers.  A database error or an amount beyond the 32-bit
// range stops the calculation and is shown once (MsgErr); a full or failing
// disk, or a transaction the database rolled back, is thrown to the caller
// instead, which gives up its whole run with one message.
#pragma once

#include <cstdint>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Computes the record's employee-month.  True when every check passed; the
// record then holds the complete payslip.  False when a stage stopped (the
// record holds what was computed up to there) or when a check only marked
// the run (a missing health plan value, health contribution row or daily
// attendance): the payslip is then complete but not to be stored.
//   idReliq     0 for an ordinary month; otherwise the re-liquidation being
//               computed: the marked warnings end with "(reliquidación)",
//               the ordinary-month notices are left out, the month carries
//               the re-liquidation amounts and no negative-net carry-over is
//               made.
//   bSoloLegal  legal amounts only: no advances, loans, other deductions,
//               Caja credits, voluntary savings or 3 % withholding, health at
//               the legal 7 %, and the optional notices left out.
//   bNoSegCes   the worker's unemployment insurance is left at 0.
//   bNoBonos    no bonus lines and no weekly-rest pay: only the salary row's
//               bonus counts.
// The company-month parameters of the record's month are left loaded in
// ctx.gMesEmpr.
bool CalcLiquidacion(PayrollContext& ctx, RegLiquidacion& liq, int32_t idReliq = 0, bool bSoloLegal = false,
                     bool bNoSegCes = false, bool bNoBonos = false);

}  // namespace qsr
