// The personnel-movement service: the rows of MovPersonal (hires, retirements,
// leave subsidies, permits, fixed-term hires, contract changes, Law 21.227
// suspensions, ...) as the contribution file needs them, one movement code,
// a start and an end date each, filed under the month they lie in.  The
// employee window, the monthly entry windows, the importer and the Caja file
// windows register movements through these functions; the movement window
// edits the table itself.
//
// Two rules of the contribution file on periods are kept here: a leave
// subsidy (code 3) begins and ends in one calendar month, and a fixed-term
// hire (code 7) is one row per calendar month its period touches.  Writing
// is idempotent: the same movement registered twice is one row.
//
// Each function's writing is one transaction.  A movement the calculation
// reads (the change to an indefinite contract, code 8, and the Law 21.227
// movements, 13 to 15) written, changed or deleted in a month that has a
// stored payslip makes that payslip stale (DelLiqEmpl), in the same
// transaction; the clerk is told, and the log written, once it is stored.
// A caller that runs a function inside a transaction of its own passes its
// PendientesDelLiq, publishes it after its commit and drops it on a
// rollback; without one they are published after the function's own
// commit.  Everything works on the open company (ctx.empresa) and the
// session's database.
#pragma once

#include <cstdint>

namespace qsr {

struct PayrollContext;
class PendientesDelLiq;

// Movement codes the service treats apart.
inline constexpr int16_t kMovContratoIndefinido = 1;
inline constexpr int16_t kMovRetiro = 2;
inline constexpr int16_t kMovSubsidio = 3;
inline constexpr int16_t kMovContratoFijo = 7;
inline constexpr int16_t kMovCambioIndefinido = 8;

// True for the codes the monthly calculation reads (8, 13, 14, 15).
bool MovLeidoPorCalculo(int16_t tipoMov);

// Registers a movement.  The id of the row registered or found (for a code
// 7 cut into months, the last month's); 0 when nothing is registered
// (employee or code 0, no start date for a code other than 2, a code 3
// spanning two months); -1 when the row could not be written (nothing of
// the call stays written; a call that ran its own transaction has told it,
// once rolled back, with its cause; inside a caller's transaction it is
// left to the caller, and Err() holds the cause) or when the call's own
// commit got no answer (reported in its own words; the row may be stored
// or not, and Err() holds that error).
int32_t RegMovPersonal(PayrollContext& ctx, int32_t idEmpl, int16_t tipoMov, int32_t desde, int32_t hasta,
                       PendientesDelLiq* pendientes = nullptr);

// One row filed under anoMes: the id of an identical existing row or of
// the new one; -1 when the row could not be added.
int32_t InsMovPersonal(PayrollContext& ctx, int32_t anoMes, int32_t idEmpl, int16_t tipoMov, int32_t desde,
                       int32_t hasta, PendientesDelLiq* pendientes = nullptr);

// Rewrites a row in place, filed under the month of desde (a code 7 is never
// cut here).  -1 invalid arguments (employee, code or start 0) or a failed
// statement, -2 a code 3 spanning two months, else the rows changed (1, or
// 0 when the row does not exist).
int16_t UpdMovPersonal(PayrollContext& ctx, int32_t idMovPersonal, int32_t idEmpl, int16_t tipoMov, int32_t desde,
                       int32_t hasta, PendientesDelLiq* pendientes = nullptr);

// Deletes every fixed-term hire row (code 7) of the employee in each month
// that desde to hasta touches, whatever its dates; a month before the
// working month is warned about (one box each) and deleted all the same.
// Nothing happens unless all three are above 0 and hasta is not before desde.
// False when the deletion failed (reported; nothing deleted).
bool DelMovPlazoFijo(PayrollContext& ctx, int32_t idEmpl, int32_t desde, int32_t hasta);

// Registers the fixed-term hire (code 7) of every per-project employee paid
// in the working month who has no contract movement (1, 7 or 8) there: from
// the hire date or the month's first day, to the end date or the month's
// last day.  False when the writing failed (reported; nothing written).
bool RegMovContratosMes(PayrollContext& ctx);

}  // namespace qsr
