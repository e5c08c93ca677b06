// Stored results reached by a change of a legal table (see Invalidacion.h).
#include "params/Invalidacion.h"

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "payroll/DelLiq.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// The ids as an SQL list; they are whole numbers already, never text.
std::string ListaIds(const std::vector<int32_t>& ids) {
    std::string s;
    for (int32_t id : ids) s += (s.empty() ? "" : ",") + std::to_string(id);
    return s;
}

// The condition on the result r of the filter.
std::string Condicion(const ResultadosMes& r) {
    switch (r.filtro) {
        case FiltroResultados::Mes:
            return "";
        case FiltroResultados::Afps:
            return " AND EXISTS (SELECT 1 FROM EmplHist h WHERE h.idEmpresa=r.idEmpresa AND h.idEmpl=r.idEmpl"
                   " AND h.AnoMes=r.AnoMes AND h.idAFP IN (" + ListaIds(r.ids) + "))";
        case FiltroResultados::Zonas:
            return " AND EXISTS (SELECT 1 FROM Sueldos s WHERE s.idEmpresa=r.idEmpresa AND s.idEmpl=r.idEmpl"
                   " AND s.AnoMes=r.AnoMes AND s.idZona IN (" + ListaIds(r.ids) + "))";
        case FiltroResultados::AsigFamiliar:
            return " AND r.AsigFamiliar <> 0";
        case FiltroResultados::SemanaCorrida:
            // The weekly-rest pay counts the month's Sundays and holidays:
            // a result that holds it, or an employee whose bonuses of the
            // month are subject to it, was computed on the old holidays.
            return " AND (r.ValSemCorr <> 0"
                   " OR EXISTS (SELECT 1 FROM Bonos b WHERE b.idEmpresa=r.idEmpresa AND b.idEmpl=r.idEmpl"
                   " AND b.AnoMes=r.AnoMes AND b.SemCorrida <> 0)"
                   " OR EXISTS (SELECT 1 FROM BonosAdm ba INNER JOIN TiposBono tb ON ba.idEmpresa=tb.idEmpresa"
                   " AND ba.idTBono=tb.idTBono WHERE ba.idEmpresa=r.idEmpresa AND ba.idEmpl=r.idEmpl"
                   " AND ba.AnoMes=r.AnoMes AND tb.SemCorrida <> 0))";
    }
    return "";
}

bool SinIds(const ResultadosMes& r) {
    return (r.filtro == FiltroResultados::Afps || r.filtro == FiltroResultados::Zonas) && r.ids.empty();
}

}  // namespace

std::vector<ResultadoAfectado> LeeResultadosAfectados(const PayrollContext& ctx, const ResultadosMes& r) {
    std::vector<ResultadoAfectado> v;
    if (SinIds(r)) return v;
    DbParams p{DbValue(r.anoMes)};
    std::string sql = "SELECT r.idEmpresa, r.idEmpl, e.Nombre FROM Resumen r LEFT JOIN Empleados e"
                      " ON e.idEmpresa=r.idEmpresa AND e.idEmpl=r.idEmpl WHERE r.AnoMes=?";
    if (EmprSeparadas) {
        // Only the open company's file is reachable.
        if (ctx.empresa.idEmpresa <= 0) return v;
        sql += " AND r.idEmpresa=?";
        p.push_back(DbValue(ctx.empresa.idEmpresa));
    }
    sql += Condicion(r) + " ORDER BY r.idEmpresa, r.idEmpl";
    for (Consulta q(sql, p); !q.Eof(); q.MoveNext())
        v.push_back({q.Lng("idEmpresa"), q.Lng("idEmpl"), q.Txt("Nombre")});
    return v;
}

int32_t BorraResultados(PayrollContext& ctx, const std::string& origen, const ResultadosMes& r,
                        PendientesDelLiq& pendientes) {
    const std::vector<ResultadoAfectado> v = LeeResultadosAfectados(ctx, r);
    for (const ResultadoAfectado& a : v) {
        const ResultadoDelLiq d = DelLiqEmpl(ctx, origen, a.idEmpresa, a.idEmpl, r.anoMes, a.nombre, {});
        // A result left behind would pass for one computed with the new
        // values: the caller's transaction must not be stored without it.
        if (!d.ok)
            throw QsrError(kErrInternal, "No se pudo eliminar la liquidación de " + a.nombre + " de " +
                                             FmtAnoMes(r.anoMes, 1));
        pendientes.Agrega(d);
    }
    return static_cast<int32_t>(v.size());
}

bool DecideBorrarResultados(const PayrollContext& ctx, const ResultadosMes& r) {
    if (EmprSeparadas) return ctx.empresa.idEmpresa > 0;
    if (LeeResultadosAfectados(ctx, r).empty()) return false;
    return Confirma("Atención\r\nLos cambios pueden afectar las liquidaciones que ya estaban calculadas.\r\n"
                    "¿Desea eliminar las liquidaciones afectadas de " +
                        FmtAnoMes(r.anoMes, 1) + "?",
                    true);
}

void AvisoRecalcularMes(const PayrollContext& ctx, int32_t anoMes) {
    if (!EmprSeparadas) return;
    const std::string m = FmtAnoMes(anoMes, 1);
    Informa({TipoAviso::Informacion,
             "ATENCIÓN\r\n\r\n" + (anoMes < ctx.empresa.AnoMes
                                        ? "Debe re-generar las liquidaciones de " + m
                                        : "Debe volver a ver/imprimir las liquidaciones de " + m) +
                 " para que usen estos nuevos valores."});
}

}  // namespace qsr
