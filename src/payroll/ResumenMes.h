// The month-result read model: the stored Resumen row of an employee-month,
// one member per column that the result writer stores (ColumnasResumen.h),
// named as the column and typed as the payslip field it comes from.
// Reports, files and journal entries read these rows instead of rebuilding
// whole payslips; they load the whole payslip (LeeLiquidacion) only when
// they need what the month result does not keep.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/DbSession.h"
#include "payroll/ColumnasResumen.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {

struct PayrollContext;

struct ResumenMes {
    int32_t idEmpresa = 0;
    int32_t idEmpl = 0;
    int32_t AnoMes = 0;
    int32_t FVersion = 0;  // build date of the program that stored it
#define QSR_CAMPO_RESUMEN(col, campo, tipo) decltype(RegLiquidacion::campo) col{};
    QSR_COLUMNAS_RESUMEN(QSR_CAMPO_RESUMEN)
#undef QSR_CAMPO_RESUMEN
};

// Which rows of the month: all by default.
struct FiltroResumen {
    int32_t idEmpl = 0;        // one employee; 0 all
    int32_t idCCosto = -1;     // one cost centre (0 included); -1 all
    // The rows every user may see: without the private-roll right the
    // private roll is left out, and a user limited to some cost centres
    // sees only theirs.  false: every row, whoever asks (the calculation's
    // own reads).
    bool segunUsuario = true;
};

// The month's stored results of the context's open company, in employee
// order, read with bound values.  A query that cannot be read raises
// QsrError (its message already shown by the database layer).
std::vector<ResumenMes> LeeResumenes(const PayrollContext& ctx, const DbRef& db, int32_t anoMes,
                                     const FiltroResumen& filtro = {});

// The same rows, each handed to `cada` in turn with only the named columns
// read (the others keep their defaults): a reader that needs a figure or
// two of a month of thousands of employees neither brings the hundred
// others from the database nor holds a whole row per employee.
void RecorreResumenes(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, const std::vector<std::string>& columnas,
                      const FiltroResumen& filtro, const std::function<void(const ResumenMes&)>& cada);

// The column list the reader selects ("r.SueldoBase, r.Fecha, ..."),
// prefixed by the table alias.
std::string ColumnasResumenSql(const std::string& alias);

}  // namespace qsr
