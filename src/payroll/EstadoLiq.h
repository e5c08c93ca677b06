// Checks that export, report and data-entry windows run before they act:
// stored payslips against the month's salary rows, re-liquidations touching a
// report's period, the work-accident insurer's code, warnings after a change
// of legal values, the Covid insurance already paid, an update factor out of
// range, and the refusals of a grid row's employee or of a copy by a user
// who cannot see the private roll.  Each check reads, shows its message and
// answers; none changes data.  A query that cannot be read raises QsrError.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;

// ---- stored payslips against salary rows ----
// True when as many payslips are stored as salary rows declared in the
// month (of the cost centre, when above 0); otherwise asks whether to go on.
bool ChkLiqGeneradas(PayrollContext& ctx, int32_t ano, int32_t mes, int32_t idCCosto);
// Salary rows of the month without a stored payslip; with bMsg and some
// missing, warns that they are left out of the export.
int32_t AvisoSinLiqExport(int32_t idEmpresa, int32_t anoMes, int32_t idCCosto, bool bMsg);
// Salary rows without a stored payslip for the payroll book and the monthly
// sheet, of the month desde (or from desde to hasta when hasta is above 0),
// of the cost centre (-1: any), leaving out employees kept out of the book
// and, for a user without the private-roll right, those on it.  Warns when
// some are missing.
int32_t ChkLiqPendientes(PayrollContext& ctx, int32_t desde, int32_t hasta, int32_t idCCosto);
// True, after telling the user, when re-liquidations are paid in or
// recompute the period: a year (below 10000) or a month (yyyymm).
bool AvisoReliqPeriodo(PayrollContext& ctx, int32_t periodo, int32_t idCCosto);
// Previred code of the company-month's work-accident insurer: "00" without
// one (seguro 0); "" with a warning when its code is missing.  seguro
// receives the insurer's key.
std::string GetCodMutual(PayrollContext& ctx, int32_t anoMes, int32_t& seguro);

// ---- warnings on changes of legal values ----
// The issued payslips of fecha's month must be generated again; with
// bBorrar (and a company open) tells that they will be removed from the
// payroll book (sufijo ends that sentence); with separate company files
// reminds that each company must be recalculated.
void AvisoRegenerarLiq(const PayrollContext& ctx, int32_t fecha, const std::string& sufijo, bool bBorrar);
// Warns when a month's update factor is outside 0 to 2.
void ChkFactorMes(int32_t mes, double factor);

// ---- entry guards ----
// Reminds, or warns, when the Covid insurance marked (bPagar) or not for the
// employee-month does not match its payment twelve months before.
void ChkSeguroCovid(PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, const std::string& nombre, bool bPagar);
// Editor for a grid row's employee column: 3 (the employee list) for a row
// not yet stored; 0, after a notice, for a stored row (its hidden id above 0).
int32_t NoCambiarEmpl(const std::string& id);
// May the copy of the previous month's rows run: always for a user who sees
// the private roll; otherwise only when no active employee is on it.
bool ChkCopiaRolPrivado(PayrollContext& ctx);

}  // namespace qsr
