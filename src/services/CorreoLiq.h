// The payslip e-mail: the payslip PDF, and the office's file with the
// detail of the calculation when there is one for the employee-month, sent
// to the employee's address from the user's mail account, the body taken
// from the office's template or a built-in text.
//
// Files, under the work folder:
//   DetalleLiq/<company RUT number>/<yyyymm>_<employee RUT number> with the
//     first of .pdf .xlsx .xls .docx .doc .zip that exists;
//   Planillas/<company RUT number>/CorreoLiq.txt, else Planillas/CorreoLiq.txt
//     (UTF-8 or Windows-1252).
// Placeholders of the body, exact case: <Nombre> <Rut> <oa> <AnoMes>
// <Empresa> <RutEmpr>.
#pragma once

#include <cstdint>
#include <string>

#include "payroll/PayrollContext.h"
#include "services/MailAccount.h"

namespace qsr {

// The detail file of the employee-month without its extension.
std::string BaseDetalleLiq(const PayrollContext& ctx, const RegLiquidacion& liq);
// The extension (".pdf", ...) of the first detail file found, "" when none.
std::string ExtDetalleLiq(const std::string& base);

// The body of the payslip mail: the template's text, or the built-in one
// when no template exists, with the placeholders filled; "" when the
// template holds fewer than 10 characters.  extension: the detail file's
// (the built-in text then mentions the detail), "" when there is none.
std::string TextoCorreoLiq(const PayrollContext& ctx, const RegLiquidacion& liq, const std::string& base,
                           const std::string& extension);

// Sends the payslip PDF (full path) to liq.email from the account; bMsg lets
// the sender show its failures.  Returns -1 without sending when the
// employee has no valid address; -2 after the warning "No se pudo generar el
// texto del correo." when the body is too short; else SendMail5's answer (0
// sent).  A copy goes to the account's own address when its Copy flag is on
// and that address is valid.
int32_t EnviaLiqMail(const PayrollContext& ctx, const RegLiquidacion& liq, const std::string& pdf, bool bMsg,
                     const MailAccount& cuenta = UserMailAccount);

}  // namespace qsr
