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

bool FilaVaciaRrHh(const GridModel& g, int32_t fila, const std::vector<int32_t>& cols) {
    for (int32_t c : cols)
        if (!TrimBlanks(g.TextMatrix(fila, c)).empty()) return false;
    return true;
}

bool NombreEnOtraFila(const GridModel& g, int32_t fila, int32_t colNombre, const std::string& nombre) {
    for (int32_t r = g.FixedRows(); r < g.Rows(); ++r) {
        if (r == fila || g.RowHeight(r) <= 0) continue;
        const std::string& otro = g.TextMatrix(r, colNombre);
        if (!otro.empty() && otro == nombre) return true;
    }
    return false;
}

FallaRrHh ChequeaEmpleadosNuevos(PayrollContext& ctx, const GridModel& g, const std::string& tabla,
                                 int32_t colIdEmpl, int32_t colNombre, int32_t colEstado, const std::string& que) {
    for (int32_t r = g.FixedRows(); r < g.Rows(); ++r) {
        if (g.TextMatrix(r, colEstado) != "I" || g.TextMatrix(r, colNombre).empty()) continue;
        const int32_t idEmpl = CeldaEntero(g, r, colIdEmpl);
        const std::string& nombre = g.TextMatrix(r, colNombre);
        for (int32_t o = g.FixedRows(); o < g.Rows(); ++o) {
            if (o == r || g.RowHeight(o) <= 0 || g.TextMatrix(o, colNombre).empty()) continue;
            if (CeldaEntero(g, o, colIdEmpl) == idEmpl) return {r, colNombre, kMsgEmpleadoRepetido};
        }
        // A stored row of the employee that this save deletes first frees the key.
        bool borrada = false;
        for (int32_t o = g.FixedRows(); o < g.Rows(); ++o)
            if (g.TextMatrix(o, colEstado) == "D" && CeldaEntero(g, o, colIdEmpl) == idEmpl) borrada = true;
        if (borrada) continue;
        // Only the table's own name reaches the statement; both values are bound.
        Consulta q("SELECT Count(*) as N FROM " + tabla + " WHERE idEmpresa=? And idEmpl=?",
                   DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)});
        if (!q.Eof() && q.Lng("N") > 0)
            return {r, colNombre,
                    "El empleado " + nombre + " ya tiene " + que +
                        " registrados, aunque la búsqueda actual no los muestre." + "\r\n" +
                        "Búsquelo para modificarlos en lugar de agregarlo de nuevo."};
    }
    return {};
}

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
    g.SetRows(g.FixedRows());
    try {
        for (Consulta q(sql, p); !q.Eof(); q.MoveNext()) {
            const int32_t f = g.Rows();
            g.SetRows(f + 1);
            g.SetTextMatrix(f, colId, std::to_string(q.Lng("Id")));
            g.SetTextMatrix(f, colIdEmpl, std::to_string(q.Lng("IdEmpl")));
            g.SetTextMatrix(f, colNombre, ProperCase(q.Txt("Nombre")));
            llena(q, f);
            ++r.filas;
        }
        r.ok = true;
    } catch (const std::exception& e) {
        g.SetRows(g.FixedRows());
        r.filas = 0;
        r.error = e.what();
    }
    if (r.ok && filasVacias >= 0) GridAddRow(g, filasVacias);
    g.SetRedraw(true);
    return r;
}

}  // namespace qsr
