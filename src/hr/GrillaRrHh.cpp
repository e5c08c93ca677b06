// What the human-resources grids share (see GrillaRrHh.h).
#include "hr/GrillaRrHh.h"

#include <exception>

#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "db/DbValue.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr {

bool PuedeEditarRrHh(const PayrollContext& ctx) { return TienePriv(ctx, PrivRrHh | PrivIngRemu); }

// A cell of spaces only counts as empty, and an empty column list gives true.
bool FilaVaciaRrHh(const GridModel& g, int32_t fila, const std::vector<int32_t>& cols) {
    for (int32_t c : cols)
        if (!TrimBlanks(g.TextMatrix(fila, c)).empty()) return false;
    return true;
}

// Only new rows with a name are tested, and the first refusal found ends the check.
FallaRrHh ChequeaEmpleadosNuevos(PayrollContext& ctx, const GridModel& g, const std::string& tabla,
                                 int32_t colIdEmpl, int32_t colNombre, int32_t colEstado, const std::string& que) {
    for (int32_t r = g.FixedRows(); r < g.Rows(); ++r) {
        if (g.TextMatrix(r, colEstado) != "I" || g.TextMatrix(r, colNombre).empty()) continue;
        const int32_t idEmpl = CeldaEntero(g, r, colIdEmpl);
        const std::string& nombre = g.TextMatrix(r, colNombre);
        // Any other visible named row counts, stored or new: with employee 7 stored in row 2 and
        // added again in row 4, row 4 is refused.
        for (int32_t o = g.FixedRows(); o < g.Rows(); ++o) {
            if (o == r || g.RowHeight(o) <= 0 || g.TextMatrix(o, colNombre).empty()) continue;
            if (CeldaEntero(g, o, colIdEmpl) == idEmpl) return {r, colNombre, kMsgEmpleadoRepetido};
        }
        // A stored row of the employee that this save deletes first frees the key.
        bool borrada = false;
        // Any "D" row of the employee, visible or not, skips the database count.
        for (int32_t o = g.FixedRows(); o < g.Rows(); ++o)
            if (g.TextMatrix(o, colEstado) == "D" && CeldaEntero(g, o, colIdEmpl) == idEmpl) borrada = true;
        if (borrada) continue;
        // Only the table's own name reaches the statement; both values are bound.
        Consulta q("SELECT Count(*) as N FROM " + tabla + " WHERE idEmpresa=? And idEmpl=?",
                   DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)});
        // A count with no result row is taken as no stored row.
        if (!q.Eof() && q.Lng("N") > 0)
            return {r, colNombre,
                    "El empleado " + nombre + " ya tiene " + que +
                        " registrados, aunque la búsqueda actual no los muestre." + "\r\n" +
                        "Búsquelo para modificarlos en lugar de agregarlo de nuevo."};
    }
    return {};
}

// A whitespace-only busqueda adds no name condition. The ORDER BY goes last, so every WHERE
// condition must already be in sql before this call.
void FiltroNombreRrHh(std::string& sql, const PayrollContext& ctx, const std::string& busqueda) {
    if (!TrimBlanks(busqueda).empty()) sql += " AND " + SqlLike(DbSession.Db, busqueda, SqlNombreEmpl(false), 3);
    sql += FiltroRolPrivado(ctx, true);
    sql += " ORDER BY ApPaterno, Nombres, ApMaterno, RUT";
}

CargaRrHh CargaFilasRrHh(GridModel& g, const std::string& sql, const DbParams& p, int32_t colId,
                         int32_t colIdEmpl, int32_t colNombre,
                         const std::function<void(const Consulta& q, int32_t fila)>& llena, int32_t filasVacias) {
    CargaRrHh r;
    g.SetRedraw(false);
    // Rows are cut back to the fixed ones before reading, so no row of an earlier load survives.
    g.SetRows(g.FixedRows());
    try {
        for (Consulta q(sql, p); !q.Eof(); q.MoveNext()) {
            // The new row's index is the count before growing: with two fixed rows the first
            // record lands in row 2.
            const int32_t f = g.Rows();
            g.SetRows(f + 1);
            g.SetTextMatrix(f, colId, std::to_string(q.Lng("Id")));
            g.SetTextMatrix(f, colIdEmpl, std::to_string(q.Lng("IdEmpl")));
            g.SetTextMatrix(f, colNombre, ProperCase(q.Txt("Nombre")));
            // llena runs after Id, IdEmpl and Nombre are written, so it may read them from the
            // row.
            llena(q, f);
            ++r.filas;
        }
        r.ok = true;
    } catch (const std::exception& e) {
        g.SetRows(g.FixedRows());
        r.filas = 0;
        r.error = e.what();
    }
    // Empty entry rows only follow a good load, and the default -1 adds none.
    if (r.ok && filasVacias >= 0) GridAddRow(g, filasVacias);
    g.SetRedraw(true);
    return r;
}

void TomaMostradasRrHh(FilasCargadas& cargadas, const GridModel& g, int32_t colId) {
    std::vector<int64_t> claves;
    for (int32_t f = g.FixedRows(); f < g.Rows(); ++f)
        if (CeldaEntero(g, f, colId) > 0) claves.push_back(CeldaEntero(g, f, colId));
    cargadas.TomaClaves(claves);
}

void VigilaRrHh(PlanGrabacion& plan, FilasCargadas& cargadas, const GridModel& g, int32_t colId, int32_t colNombre,
                int32_t colEstado) {
    // The plan keeps a pointer to cargadas, so cargadas must outlive the plan's save.
    plan.cargadas = &cargadas;
    for (int32_t f = g.FixedRows(); f < g.Rows(); ++f) {
        const std::string estado = TrimBlanks(g.TextMatrix(f, colEstado));
        // Each watched row pairs its stored key with its grid row.
        if ((estado == "U" || estado == "D") && !g.TextMatrix(f, colNombre).empty() && CeldaEntero(g, f, colId) > 0)
            plan.vigiladas.push_back({CeldaEntero(g, f, colId), f});
    }
}

PlanGrabacion PlanTablaRrHh(const PayrollContext& ctx, const GridModel& g, const TablaRrHh& t,
                            const std::function<DbParams(int32_t fila)>& valores) {
    const auto numero = [&g](int32_t fila, int32_t col) {
        const double v = ValDbl(g.TextMatrix(fila, col));
        return v > 0 ? static_cast<int32_t>(v) : 0;
    };
    PlanGrabacion plan;
    plan.origen = t.origen;
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    std::vector<SentenciaGrilla> cambios;
    // Deletions go straight into plan.sentencias while inserts and updates wait in cambios and are
    // appended afterwards: with row 2 "U", row 3 "D" and row 4 "I", the order is row 3, row 2, row
    // 4.
    for (int32_t f = g.FixedRows(); f < g.Rows(); ++f) {
        const std::string& estado = g.TextMatrix(f, t.colEstado);
        if (estado.empty() || g.TextMatrix(f, t.colNombre).empty()) continue;
        const int32_t id = numero(f, t.colId);
        if (estado == "D") {
            // A "D" row without a stored Id has nothing to delete.
            if (id <= 0) continue;
            SentenciaGrilla s = BorraPorClave(t.tabla, "Id", id, idEmpresa);
            s.fila = f;
            plan.sentencias.push_back(std::move(s));
            continue;
        }
        SentenciaGrilla s;
        s.fila = f;
        if (estado == "I") {
            const DbParams v = valores(f);
            s.sql = t.insert;
            // The insert's first two values are the employee and the company, matching
            // TablaRrHh::insert.
            s.params = {DbValue(numero(f, t.colIdEmpl)), DbValue(idEmpresa)};
            s.params.insert(s.params.end(), v.begin(), v.end());
        } else if (estado == "U") {
            s.sql = t.update;
            s.params = valores(f);
            s.params.push_back(DbValue(id));
            s.params.push_back(DbValue(idEmpresa));
            // Marks that the update should touch one row.
            s.filasEsperadas = 1;
        } else {
            // Any other state text yields no statement.
            continue;
        }
        cambios.push_back(std::move(s));
    }
    for (SentenciaGrilla& s : cambios) plan.sentencias.push_back(std::move(s));
    return plan;
}

}  // namespace qsr
