// The clerk's alerts of a company-month (table Alertas): notes for one
// employee, or for all of them (idEmpl 0, "(todos)"), shown when the month's
// payslips are calculated.  A user without the private-roll privilege
// neither sees nor is offered the alerts of private-roll employees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

inline constexpr int32_t kLargoMensajeAlerta = 150;

struct FilaAlerta {
    int32_t idAlerta = 0;    // 0: not stored yet
    int32_t idEmpl = -1;     // 0 "(todos)"; -1 none chosen
    std::string nombre;      // "(todos)" or the employee's name in title case
    std::string mensaje;
    char estado = 0;         // 'I' new, 'U' changed, 'D' deleted, 0 untouched
};

// The month's alerts the user may see: "(todos)" first, then by employee.
// With cargadas, the month's rows as stored are kept first, for the save's
// check.
std::vector<FilaAlerta> LeeAlertas(const PayrollContext& ctx, int32_t anoMes, FilasCargadas* cargadas = nullptr);

// The employees an alert may be written for: the company's active
// employees the user may see, surnames first, in title case.
struct EmpleadoAlerta {
    int32_t idEmpl = 0;
    std::string nombre;
};
std::vector<EmpleadoAlerta> EmpleadosAlertas(const PayrollContext& ctx);

// The first row with an employee and no message (deleted rows aside), -1
// when none; mensaje is the warning that names it.
int32_t ChequeaAlertas(const std::vector<FilaAlerta>& filas, std::string& mensaje);

// Writes every marked row that has an employee, in one transaction.  False
// when something failed: nothing written, no box of the database's shown,
// and causa (when given) has why in the clerk's words.
// With cargadas, a changed or deleted alert another user changed or
// deleted since throws FilaCambiada and nothing is written.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta): the save may have been stored.
bool GrabaAlertas(const DbRef& db, int32_t idEmpresa, int32_t anoMes, const std::vector<FilaAlerta>& filas,
                  FilasCargadas* cargadas = nullptr, std::string* causa = nullptr);

}  // namespace qsr
