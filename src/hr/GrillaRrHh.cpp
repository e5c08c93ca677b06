// What the human-resources grids share (see GrillaRrHh.h).
#include "hr/GrillaRrHh.h"

#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbValue.h"
#include "grid/GridModel.h"
#include "monthly/GrabaGrilla.h"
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

}  // namespace qsr
