// The shared conditions of the monthly loads (see FiltroMensual.h).
#include "monthly/FiltroMensual.h"

#include "common/Fechas.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"

namespace qsr {

// The key is split by division: 202403 gives year 2024 and month 3, and FechaYMD turns day 1 of
// that month into a day number.
int32_t PrimerDia(int32_t anoMes) { return FechaYMD(anoMes / 100, anoMes % 100, 1); }

std::string JoinSueldosMes(const std::string& alias) {
    return " LEFT JOIN Sueldos as s ON " + alias + ".idEmpresa=s.idEmpresa AND " + alias + ".idEmpl=s.idEmpl AND " +
           alias + ".AnoMes=s.AnoMes";
}

// Values are pushed in the order their placeholders appear, so params must already hold any
// earlier ones; the cost-centre test is on alias s, so the query needs JoinSueldosMes, and the
// employee test needs Empleados joined.
std::string CondicionesMes(const PayrollContext& ctx, const std::string& alias, const FiltroMensual& f,
                           DbParams& params) {
    std::string s = " WHERE " + alias + ".AnoMes=? AND " + alias + ".idEmpresa=?";
    params.push_back(DbValue(f.anoMes));
    params.push_back(DbValue(ctx.empresa.idEmpresa));
    if (f.idEmpl > 0) {
        s += " AND Empleados.idEmpl=?";
        params.push_back(DbValue(f.idEmpl));
    }
    s += FiltroRolPrivado(ctx, true);
    s += SqlFiltroCCosto(ctx, f.idCCosto, "s");
    return s;
}

std::string CondicionCopia(const FiltroMensual& f, bool vigente) {
    // Outside a copy nothing is added; with vigente, f.primerDia must already be set.
    if (!f.copia) return std::string();
    std::string s = " AND Empleados.Activo=1";
    if (vigente) s += SqlFiltroVigente(f.primerDia, "Empleados");
    return s;
}

}  // namespace qsr
