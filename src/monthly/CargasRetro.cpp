// The month's retroactive family-allowance payments (see CargasRetro.h).
#include "monthly/CargasRetro.h"

#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {

// The parameter list is cleared before CondicionesMes appends its values, so the list holds only
// this statement's values, in the order of its placeholders. Rows come in employee order and then
// by key, so one employee's rows keep the order in which they were entered.
std::string SqlCargasRetro(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    params.clear();
    return "SELECT cr.IdCargaRetroactiva, Empleados.idEmpl, cr.AnoMes, cr.Descrip, cr.NumCargas, cr.Monto, "
           "Empleados.Rut, " +
           SqlNombreEmpl(true, "Empleados", false) +
           " FROM (CargasRetroactivas as cr INNER JOIN Empleados ON cr.idEmpresa=Empleados.idEmpresa And "
           "cr.idEmpl=Empleados.idEmpl)" +
           JoinSueldosMes("cr") + CondicionesMes(ctx, "cr", f, params) + CondicionCopia(f, true) + kOrdenEmpleados +
           ", cr.IdCargaRetroactiva";
}

PropuestaCargas MontoCargasRetro(int32_t idEmpl, int32_t anoMes, double nCargas) {
    PropuestaCargas p;
    p.tramo = GetTramoAsigFam(idEmpl, anoMes);
    // The proposal multiplies the per-load amount of the employee's bracket for that month by the
    // number of loads, which may be fractional. For example, a per-load amount of 10,000 and 2.5
    // loads give 25,000.
    p.monto = GetMontoTramoAF(p.tramo, anoMes) * nCargas;
    return p;
}

SentenciaGrilla InsertaCargasRetro(int32_t idEmpresa, int32_t anoMes, const FilaCargasRetro& c) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO CargasRetroactivas (AnoMes, idEmpl, Descrip, NumCargas, Monto, idEmpresa) "
            "VALUES (?, ?, ?, ?, ?, ?)";
    // The values follow the column list in order, with the company last.
    s.params = {DbValue(anoMes), DbValue(c.idEmpl), TextoGrabado(c.Descrip), DbValue(c.NumCargas), DbValue(c.Monto),
                DbValue(idEmpresa)};
    return s;
}

SentenciaGrilla ActualizaCargasRetro(int32_t idEmpresa, int32_t id, const FilaCargasRetro& c) {
    SentenciaGrilla s;
    s.sql = "UPDATE CargasRetroactivas SET NumCargas=?, Monto=?, idEmpl=?, Descrip=? "
            "WHERE IdCargaRetroactiva=? And idEmpresa=?";
    s.params = {DbValue(c.NumCargas), DbValue(c.Monto), DbValue(c.idEmpl), TextoGrabado(c.Descrip), DbValue(id),
                DbValue(idEmpresa)};
    // The row is found by its key within the company, so the update should touch exactly one row.
    s.filasEsperadas = 1;
    return s;
}

}  // namespace qsr
