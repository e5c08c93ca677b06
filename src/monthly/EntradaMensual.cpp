// The shared conditions of the monthly entry loads (see EntradaMensual.h).
#include "monthly/EntradaMensual.h"

#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"

namespace qsr {

std::string CondicionesEntrada(const PayrollContext& ctx, const FiltroMensual& f, const std::string& aliasSueldos,
                               DbParams& params) {
    std::string s;
    if (f.idEmpl > 0) {
        s += " AND Empleados.IdEmpl = ?";
        params.push_back(DbValue(f.idEmpl));
    }
    s += SqlFiltroCCosto(ctx, f.idCCosto, aliasSueldos);
    if (!ctx.usuario.RolPrivado) s += " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
    if (f.copia) s += " AND Empleados.Activo=1" + SqlFiltroVigente(f.primerDia, "Empleados");
    return s;
}

std::string OrdenEntrada(const std::string& claves) {
    std::string s = " ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT";
    if (!claves.empty()) s += ", " + claves;
    return s;
}

SentenciaGrilla BorraMovimiento(int32_t idEmpresa, int32_t idEmpl, int32_t idMov) {
    SentenciaGrilla s;
    s.sql = DeleteJoinSql(SessionDialect(), "MovPersonal", " WHERE IdMovPersonal = ? And idEmpresa=? And idEmpl=?");
    s.params = {DbValue(idMov), DbValue(idEmpresa), DbValue(idEmpl)};
    return s;
}

}  // namespace qsr
