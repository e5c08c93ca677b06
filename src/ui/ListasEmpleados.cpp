// The employee pickers (see ListasEmpleados.h).
#include "ui/ListasEmpleados.h"

#include <QWidget>

#include "db/DbSession.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "ui/ClsCombo.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"

namespace qsr {

// The box is cleared, then FillList selects the first item, title-cases the names and applies no
// item limit. Its result is not used, so a query that fails leaves the box empty.
void FillListaEmpl(QWidget* cb, const PayrollContext& ctx, bool bSoloActivos, bool bSoloRegimen0,
                   bool bOcultarRolPrivado, int32_t idEmpl, int32_t idCCosto, int32_t anoMes, bool bConNoLibro,
                   bool bSoloAfVol, bool bSinPatronal, bool bSinSueldos) {
    const std::string sql = SqlFillListaEmpl(ctx, bSoloActivos, bSoloRegimen0, bOcultarRolPrivado, idEmpl, idCCosto,
                                             anoMes, bConNoLibro, bSoloAfVol, bSinPatronal, bSinSueldos);
    ListCtl(cb).Clear();
    FillList(cb, DbSession.Db, sql, -1, true, 0, "");
}

// sCampos goes into the SELECT that SqlListaEmplSelect builds. Without bLimpiar the rows are
// appended to what the wrapper already holds.
void SqlListaEmpl(ClsCombo& cb, const PayrollContext& ctx, bool bSoloActivos, bool bSoloRegimen0,
                  bool bOcultarRolPrivado, int32_t idEmpl, int32_t idCCosto, int32_t anoMes, bool bConNoLibro,
                  const std::string& sCampos, bool bLimpiar) {
    const std::string sql = SqlListaEmplSelect(ctx, bSoloActivos, bSoloRegimen0, bOcultarRolPrivado, idEmpl, idCCosto,
                                               anoMes, bConNoLibro, sCampos);
    if (bLimpiar) cb.Clear();
    cb.FillCombo(DbSession.Db, sql, "-1", true, 0);
}

}  // namespace qsr
