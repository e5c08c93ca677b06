// The monthly cost-centre shares (see PartCCostos.h).
#include "costcentres/PartCCostos.h"

#include <cmath>

#include "common/Fechas.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "costcentres/ModCCostosAdv.h"
#include "db/DbSession.h"
#include "db/Recordset.h"
#include "db/SqlBuilders.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"

namespace qsr {

// Adds the percentages of the pairs that count: a pair marked 'D' or cleared (idCCosto 0) adds
// nothing, so a row whose pairs are all deleted totals 0 and fails the check in
// ValidaParticipaciones.
double FilaPartCCosto::Total() const {
    // Single precision, as the percentages are stored.
    float t = 0;
    for (const ParCCosto& p : pares) {
        if (p.estado != 'D' && p.idCCosto > 0) t += static_cast<float>(p.porcentaje);
    }
    return t;
}

// anoMes is read as year*100+month: 202403 splits into year 2024 and month 3 for AnoMesAnterior
// when copia asks for the month before.
std::vector<FilaPartCCosto> CargaParticipaciones(const PayrollContext& ctx, int32_t anoMes, bool copia,
                                                 const FiltroPartCCosto& filtro) {
    const int32_t mes = copia ? AnoMesAnterior(anoMes / 100, anoMes % 100) : anoMes;
    std::string sql =
        "SELECT Empleados.IdEmpl, " + SqlNombreEmpl(true, "Empleados", false) +
        ", IdEmplCCostoAdv, EmplCCostosAdv.IdCCostoAdv, Porcentaje, CCostosAdv.Descripcion "
        " FROM (EmplCCostosAdv INNER JOIN Empleados ON EmplCCostosAdv.idEmpresa = Empleados.idEmpresa And "
        "EmplCCostosAdv.IdEmpl = Empleados.IdEmpl)"
        " INNER JOIN CCostosAdv ON EmplCCostosAdv.idEmpresa = CCostosAdv.idEmpresa And EmplCCostosAdv.IdCCostoAdv = "
        "CCostosAdv.IdCCostoAdv "
        " WHERE Empleados.idEmpresa=? AND EmplCCostosAdv.AnoMes=?";
    // The bound values follow the placeholders in order (company, then month); the filters added
    // below go in as SQL text and bind nothing.
    DbParams p{DbValue(ctx.empresa.idEmpresa), DbValue(mes)};
    // A copy brings only active employees' shares into the new month.
    if (copia) sql += " AND Activo=1";
    // The clause from FiltroRolPrivado is appended before ORDER BY, so it lands inside the WHERE.
    const std::string rol = FiltroRolPrivado(ctx, true);
    sql += rol;
    // SqlLike writes the typed words escaped.
    if (!TrimBlanks(filtro.nombre).empty())
        sql += " AND " + SqlLike(DbSession.Db, filtro.nombre, SqlNombreEmpl(false, "Empleados", false), 3);
    // A position filter of blanks only is no filter at all.
    if (!TrimBlanks(filtro.cargo).empty()) sql += " AND " + SqlLike(DbSession.Db, filtro.cargo, "Cargo", 3);
    // Grouping each employee's rows together is what lets the loop below start a new row only when
    // IdEmpl changes; IdEmplCCostoAdv keeps an employee's pairs in stored order.
    sql += " ORDER BY ApPaterno, Nombres, ApMaterno, Empleados.IdEmpl, IdEmplCCostoAdv";

    std::vector<FilaPartCCosto> filas;
    // OpenRs may give no recordset; the loop then runs zero times and the result is empty.
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, p, true);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const int32_t idEmpl = rs->Value("IdEmpl").Lng();
        // Rows arrive sorted, so a change of IdEmpl from the last row means a new employee.
        if (filas.empty() || filas.back().idEmpl != idEmpl) {
            FilaPartCCosto f;
            f.idEmpl = idEmpl;
            f.nombre = ProperCase(TrimBlanks(rs->Value("Nombre").Str()));
            // A copied row is marked changed so that PlanParticipaciones writes it into the month
            // shown.
            if (copia) f.estado = 'U';
            filas.push_back(std::move(f));
        }
        // An employee's pairs beyond the tenth are dropped; the cursor still moves past them.
        if (filas.back().pares.size() >= static_cast<size_t>(kMaxParesCCosto)) continue;
        ParCCosto par;
        par.idCCosto = rs->Value("IdCCostoAdv").Lng();
        par.descripcion = TrimBlanks(rs->Value("Descripcion").Str());
        par.porcentaje = static_cast<float>(rs->Value("Porcentaje").Dbl());
        par.conPorcentaje = true;
        // A copied pair has no stored key, so the save inserts it under anoMes; a loaded pair
        // keeps its key for a later update or delete.
        if (copia) {
            par.estado = 'I';
        } else {
            par.idEmplCCosto = rs->Value("IdEmplCCostoAdv").Lng();
        }
        filas.back().pares.push_back(std::move(par));
    }
    return filas;
}

// The trimmed name is upper-cased and compared with UCase(Nombre), only among centres of level
// CCAdv().NivMaxCCAdv; with several matches the first row read wins. On false, id and descripcion
// are left as they were.
bool BuscaCCostoPorNombre(const PayrollContext& ctx, const std::string& nombre, int32_t& id,
                          std::string& descripcion) {
    RecordsetPtr rs = OpenRs(DbSession.Db,
                             "SELECT IdCCostoAdv, Descripcion FROM CCostosAdv WHERE UCase(Nombre) = ? AND Nivel=? AND "
                             "IdEmpresa=?",
                             {DbValue(UCase(TrimBlanks(nombre))), DbValue(CCAdv().NivMaxCCAdv),
                              DbValue(ctx.empresa.idEmpresa)});
    if (!rs || rs->Eof()) return false;
    id = rs->Value("IdCCostoAdv").Lng();
    descripcion = TrimBlanks(rs->Value("Descripcion").Str());
    return true;
}

int32_t CuentaMesAnterior(const PayrollContext& ctx, int32_t anoMes) {
    RecordsetPtr rs = OpenRs(DbSession.Db,
                             "SELECT Count(*) as n FROM EmplCCostosAdv INNER JOIN Empleados ON "
                             "EmplCCostosAdv.idEmpresa=Empleados.idEmpresa And EmplCCostosAdv.idEmpl=Empleados.idEmpl "
                             "WHERE AnoMes=? AND EmplCCostosAdv.idEmpresa=? AND Activo=1",
                             {DbValue(AnoMesAnterior(anoMes / 100, anoMes % 100)), DbValue(ctx.empresa.idEmpresa)});
    // No recordset or no row counts as 0.
    return rs && !rs->Eof() ? rs->Fields(0).Value().Lng() : 0;
}

// Rows unchanged (estado 0) or deleted are not checked. The returned index is zero-based while the
// message counts from 1: a first row with 50 and 49.99 totals 99.99 and returns 0 with "En el
// registro 1 ...".
int32_t ValidaParticipaciones(const std::vector<FilaPartCCosto>& filas, std::string& mensaje) {
    mensaje.clear();
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaPartCCosto& f = filas[i];
        if (f.estado == 0 || f.estado == 'D') continue;
        // Compared as shown: 33.33 + 33.33 + 33.34 in single precision is 100.
        const double total = std::round(f.Total() * 100.0) / 100.0;
        if (total < 100.0) {
            mensaje = "En el registro " + std::to_string(i + 1) + " el porcentaje es inferior a 100%";
        } else if (total > 100.0) {
            mensaje = "ADVERTENCIA: En el registro " + std::to_string(i + 1) + " el porcentaje excede el 100%";
        } else {
            // Only a row totalling exactly 100 after rounding passes.
            continue;
        }
        return static_cast<int32_t>(i);
    }
    return -1;
}

// Statements go in this order: the queued deletion, each row's statements, then the company's pair
// count; the watched keys are collected apart into plan.vigiladas.
PlanGrabacion PlanParticipaciones(const PayrollContext& ctx, int32_t anoMes, const std::vector<FilaPartCCosto>& filas,
                                  const ColaReemplazo& cola, int16_t nCCostosPorEmpl, FilasCargadas* cargadas) {
    PlanGrabacion plan;
    plan.origen = "Ingreso de Participaciones por Centro de Costo";
    const int32_t emp = ctx.empresa.idEmpresa;
    const int16_t d = SessionDialect();
    // Shares do not enter the payslip: nothing here makes one stale.
    if (!cola.Vacia()) {
        SentenciaGrilla s;
        s.sql = DeleteJoinSql(d, "EmplCCostosAdv",
                              " WHERE IdEmpl IN (" + cola.Lista() + ") AND AnoMes=? And IdEmpresa=?");
        s.params = {DbValue(anoMes), DbValue(emp)};
        plan.sentencias.push_back(std::move(s));
    }
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaPartCCosto& f = filas[i];
        const int32_t fila = static_cast<int32_t>(i + 1);
        // A row without an employee writes nothing.
        if (f.idEmpl <= 0) continue;
        // A deleted row removes all of its employee's pairs of the month, whatever each pair's own
        // state.
        if (f.estado == 'D') {
            SentenciaGrilla s;
            s.sql = DeleteJoinSql(d, "EmplCCostosAdv", " WHERE IdEmpl = ? AND IdEmpresa = ? AND AnoMes = ?");
            s.params = {DbValue(f.idEmpl), DbValue(emp), DbValue(anoMes)};
            s.fila = fila;
            plan.sentencias.push_back(std::move(s));
            continue;
        }
        // Unchanged rows write nothing.
        if (f.estado != 'U') continue;
        // Deletions first, so that a centre moved between pairs of the row
        // never meets its own old row on the unique index.
        std::vector<SentenciaGrilla> borra, escribe;
        for (const ParCCosto& p : f.pares) {
            const bool vacio = p.idCCosto <= 0;
            SentenciaGrilla s;
            s.fila = fila;
            // A stored pair marked 'D', or cleared after a change, is deleted by its key alone, so
            // it goes whichever employee the row now holds.
            if ((p.estado == 'D' || (vacio && p.estado != 0)) && p.idEmplCCosto > 0) {
                s.sql = DeleteJoinSql(d, "EmplCCostosAdv", " WHERE IdEmplCCostoAdv = ? And idEmpresa=?");
                s.params = {DbValue(p.idEmplCCosto), DbValue(emp)};
                borra.push_back(std::move(s));
                continue;
            } else if (vacio) {
                continue;
            } else if (p.estado == 'I' || (p.estado == 'U' && p.idEmplCCosto <= 0)) {
                s.sql = "INSERT INTO EmplCCostosAdv(idEmpl, IdEmpresa, AnoMes, IdCCostoAdv, Porcentaje) VALUES "
                        "(?,?,?,?,?)";
                // The percentage is narrowed to float before binding, so the stored value is the
                // one Total summed and the check accepted.
                s.params = {DbValue(f.idEmpl), DbValue(emp), DbValue(anoMes), DbValue(p.idCCosto),
                            DbValue(static_cast<double>(static_cast<float>(p.porcentaje)))};
            } else if (p.estado == 'U') {
                // IdEmpl is rewritten too, so a row whose employee was changed moves its stored
                // pairs to the new one.
                s.sql = "UPDATE EmplCCostosAdv SET IdEmpl = ?, IdCCostoAdv = ?, Porcentaje=? WHERE IdEmplCCostoAdv = ? "
                        "And idEmpresa=? And AnoMes=?";
                s.params = {DbValue(f.idEmpl), DbValue(p.idCCosto),
                            DbValue(static_cast<double>(static_cast<float>(p.porcentaje))), DbValue(p.idEmplCCosto),
                            DbValue(emp), DbValue(anoMes)};
                // Only the update carries filasEsperadas = 1: it names one stored key.
                s.filasEsperadas = 1;
            } else {
                continue;
            }
            escribe.push_back(std::move(s));
        }
        // All of a row's deletions go before its inserts and updates.
        for (auto* v : {&borra, &escribe}) {
            for (SentenciaGrilla& s : *v) plan.sentencias.push_back(std::move(s));
        }
    }
    // Queued employees' keys are watched with row -1, tied to no grid row; a deleted row watches
    // every stored key of its employee; a changed row watches each of its stored pairs, unchanged
    // ones included.
    if (cargadas) {
        plan.cargadas = cargadas;
        std::vector<int32_t> colaEmpl;
        for (const auto& e : cola.Empleados()) colaEmpl.push_back(e.first);
        for (int64_t c : cargadas->ClavesDe(colaEmpl)) plan.vigiladas.push_back({c, -1});
        for (size_t i = 0; i < filas.size(); ++i) {
            const FilaPartCCosto& f = filas[i];
            const int32_t fila = static_cast<int32_t>(i + 1);
            if (f.idEmpl <= 0) continue;
            if (f.estado == 'D') {
                for (int64_t c : cargadas->ClavesDe({f.idEmpl})) plan.vigiladas.push_back({c, fila});
            } else if (f.estado == 'U') {
                for (const ParCCosto& p : f.pares)
                    if (p.idEmplCCosto > 0) plan.vigiladas.push_back({p.idEmplCCosto, fila});
            }
        }
    }
    // The shown pair count is saved for the company on every save, even one with no changed row.
    SentenciaGrilla n;
    n.sql = "UPDATE Empresas SET VerNCCostosPorEmpl = ? WHERE IdEmpresa = ?";
    n.params = {DbValue(nCCostosPorEmpl), DbValue(emp)};
    plan.sentencias.push_back(std::move(n));
    return plan;
}

// The snapshot is keyed by IdEmplCCostoAdv and covers the whole month of the open company, with no
// name or role filter.
FilasCargadas TomaParticipaciones(const PayrollContext& ctx, int32_t anoMes) {
    FilasCargadas c("EmplCCostosAdv", "IdEmplCCostoAdv");
    c.Toma("AnoMes=? AND IdEmpresa=?", {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)});
    return c;
}

}  // namespace qsr
