// Shared pieces of the re-liquidation grids and report (see ReliqInterno.h).
#include "reliq/ReliqInterno.h"

#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"

namespace qsr {

// Fills heading rows 0 and 1 of the first n columns from the table; cols must hold at least n
// entries.
void PonColumnasReliq(GridModel& grid, const ColumnaReliq* cols, int32_t n) {
    for (int32_t c = 0; c < n; ++c) {
        const ColumnaReliq& d = cols[c];
        // A negative width keeps the grid's default, as the tables mark it with -1; a width of 0
        // is still set.
        if (d.ancho >= 0) grid.SetColWidth(c, d.ancho);
        grid.SetColAlignment(c, d.alineacion);
        grid.SetTextMatrix(0, c, d.arriba);
        grid.SetTextMatrix(1, c, d.abajo);
    }
}

std::string FiltroReliqMes(const PayrollContext& ctx, int32_t idCCosto, const std::string& tablaSueldos,
                           const std::string& ordenFinal) {
    // Employee name comes first, then idEmpl so namesakes stay apart, and ordenFinal orders each
    // employee's rows.
    return " WHERE re.AnoMes=? AND re.idEmpresa=?" + FiltroRolPrivado(ctx, true) +
           SqlFiltroCCosto(ctx, idCCosto, tablaSueldos) +
           " ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, re.idEmpl, " + ordenFinal;
}

}  // namespace qsr
