// The legal causes of an employee's terminations: for every termination
// movement (MovPersonal of kind 2, its end the termination date) one row of
// CausaFiniq with the article invoked (CausalesFin.CodCausal) and the date of
// the written notice.  The severance proposal reads the row to decide which
// indemnities apply and later stores its amounts in the same row; here only
// the movement, the notice date, the cause and the month are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"

namespace qsr {

struct PayrollContext;

// The employee the causes belong to.
struct EmpleadoCausas {
    bool existe = false;
    int32_t rut = 0;        // RUT number without check digit
    std::string nombre;     // display name with the code
    int32_t fIngreso = 0;   // 0 when the row is missing
};
EmpleadoCausas LeeEmpleadoCausas(const PayrollContext& ctx, int32_t idEmpl);

// The termination movements ending on or after the hire date, latest first.
struct FechaTermino {
    int32_t hasta = 0;
    int32_t idMovPersonal = 0;
};
std::vector<FechaTermino> FechasTermino(const PayrollContext& ctx, int32_t idEmpl, int32_t fIngreso);

// The stored causes whose movement still exists, latest termination first.
struct CausaTermino {
    int32_t hasta = 0;
    int32_t idMovPersonal = 0;
    int32_t fAvisoEscr = 0;
    int32_t codArtic = 0;
    int32_t idCausa = 0;
    std::string articulo;   // CausalesFin.Causa ("" for an unknown code)
    std::string causal;     // CausalesFin.Descrip
};
std::vector<CausaTermino> LeeCausas(const PayrollContext& ctx, int32_t idEmpl);

// The list of causes: text the article, key the code, second column the wording.
inline constexpr const char* kSqlCausales = "SELECT Causa, CodCausal, Descrip FROM CausalesFin ORDER BY Causa";

// One row to write: "I" a new cause (stored under anoMes), "U" a stored one
// (its idCausa; the month stays).
struct CausaGrabar {
    std::string estado;
    int32_t idCausa = 0;
    int32_t idMovPersonal = 0;
    int32_t fAvisoEscr = 0;
    int32_t codArtic = 0;
};
// Writes the rows in one transaction: a row the database refuses (a second
// cause for one movement) rolls every row back.  False after the message.
bool GrabaCausas(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl, int32_t anoMes,
                 const std::vector<CausaGrabar>& filas);

}  // namespace qsr
