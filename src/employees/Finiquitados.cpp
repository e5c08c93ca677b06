// The month's hired and terminated employees (see Finiquitados.h).
#include "employees/Finiquitados.h"

#include <map>
#include <string>
#include <vector>

#include "common/Fechas.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/ResumenMes.h"
#include "payroll/SqlLiq.h"
#include "grid/DateText.h"
#include "grid/GridFormat.h"
#include "grid/GridModel.h"

namespace qsr {

// Only the header row is fixed; at least one empty data row is kept so the grid has a body before
// LlenaFiniquitados fills it.
void InitGridFiniquitados(GridModel& g) {
    g.SetCols(kFdCols);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    if (g.Rows() < 2) g.SetRows(2);
    GridAlign(g, false);
    // The last width, 0, belongs to kFdId, which LlenaFiniquitados fills with the employee's id
    // rather than with text meant to be read.
    const int32_t anchos[kFdCols] = {1100, 3000, 1100, 1100, 1100, 4500, 1100, 0};
    const char* titulos[kFdCols] = {"RUT", "Nombre", "Ingreso", "Término", "Líquido", "Causal Finiquito",
                                    "Finiquito", ""};
    for (int32_t c = 0; c < kFdCols; ++c) {
        g.SetColWidth(c, anchos[c]);
        g.SetTextMatrix(0, c, titulos[c]);
        // Every column is set right-aligned here, and then only the name and cause columns are
        // turned to the left.
        g.SetColAlignment(c, kAlignRightCenter);
    }
    g.SetColAlignment(kFdNombre, kAlignLeftCenter);
    g.SetColAlignment(kFdCausal, kAlignLeftCenter);
}

int32_t LlenaFiniquitados(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, bool contratados,
                          bool finiquitados, GridModel& g) {
    // The net pay of the month's results the user may see: the private roll
    // and other cost centres stay out of the list with their pay.
    std::map<int32_t, int32_t> liquido;
    // Keyed by idEmpl: an employee the query finds but who has no entry here is skipped, so this
    // map decides who can be listed.
    for (const ResumenMes& r : LeeResumenes(ctx, db, anoMes)) liquido[r.idEmpl] = r.Liquido;

    const int32_t primero = static_cast<int32_t>(DateSerialVb(anoMes / 100, anoMes % 100, 1));
    // Day 0 of the next month is the last day of this one, so 202402 gives DateSerialVb(2024, 3,
    // 0) = 29 Feb 2024; month 12 asks for month 13, which rolls over to January of the next year.
    const int32_t ultimo = static_cast<int32_t>(DateSerialVb(anoMes / 100, anoMes % 100 + 1, 0));
    std::string cond;
    DbParams p{DbValue(ctx.empresa.idEmpresa)};
    if (contratados) {
        cond = " e.FIngreso BETWEEN ? And ?";
        p.insert(p.end(), {DbValue(primero), DbValue(ultimo)});
    }
    if (finiquitados) {
        // The two ranges are joined with OR, so an employee both hired and terminated in the month
        // matches one row. The parameters follow the placeholders: company, then the hiring pair,
        // then the termination pair.
        cond += std::string(cond.empty() ? "" : " OR") + " e.FTermino BETWEEN ? And ?";
        p.insert(p.end(), {DbValue(primero), DbValue(ultimo)});
    }

    struct Fila {
        int32_t id, fIngreso, fTermino;
        std::string rut, nombre;
    };
    std::vector<Fila> filas;
    // With neither flag set, no query runs and the grid is left with no data rows.
    if (!cond.empty()) {
        Consulta q("SELECT e.idEmpl, e.RUT, e.Nombre, e.FIngreso, e.FTermino FROM Empleados as e"
                   " WHERE e.idEmpresa=? And (" + cond + ") ORDER BY e.Nombre, e.idEmpl",
                   p);
        for (; !q.Eof(); q.MoveNext()) {
            const int32_t id = q.Lng("idEmpl");
            if (liquido.count(id))
                filas.push_back({id, q.Lng("FIngreso"), q.Lng("FTermino"), q.Txt("RUT"), q.Txt("Nombre")});
        }
    }

    const bool redraw = g.Redraw();
    // Drawing is off while rows are added and is restored to its earlier state afterwards;
    // SetRows(FixedRows()) drops the previous data rows first.
    g.SetRedraw(false);
    g.SetRows(g.FixedRows());
    for (const Fila& f : filas) {
        const int32_t r = g.Rows();
        g.SetRows(r + 1);
        g.SetTextMatrix(r, kFdId, std::to_string(f.id));
        g.SetTextMatrix(r, kFdRut, FmtRut(NumeroRutTexto(f.rut)));
        g.SetTextMatrix(r, kFdNombre, ProperCase(TrimBlanks(f.nombre)));
        if (f.fIngreso != 0) g.SetTextMatrix(r, kFdIngreso, FmtFecha(f.fIngreso, "dd mmm yyyy"));
        if (f.fTermino != 0) g.SetTextMatrix(r, kFdTermino, FmtFecha(f.fTermino, "dd mmm yyyy"));
        g.SetTextMatrix(r, kFdLiquido, Format(liquido[f.id], "#,##0"));
        if (!finiquitados) continue;
        // The cause of the termination movement ending on the termination date.
        Consulta c("SELECT CausaFiniq.CodArtic, CausalesFin.Causa, CausalesFin.Descrip, CausaFiniq.Finiquito"
                   " FROM (MovPersonal as m INNER JOIN CausaFiniq ON m.IdEmpresa = CausaFiniq.idEmpresa AND"
                   " m.IdMovPersonal = CausaFiniq.idMovPersonal) INNER JOIN CausalesFin ON CausaFiniq.CodArtic"
                   " = CausalesFin.CodCausal WHERE m.idEmpresa=? And m.idEmpl=? And m.Hasta=?",
                   {DbValue(ctx.empresa.idEmpresa), DbValue(f.id), DbValue(f.fTermino)});
        // Only the first movement whose end equals the termination date is used; without one, the
        // cause and severance cells stay empty, and a NULL Finiquito leaves that cell empty too.
        if (c.Eof()) continue;
        g.SetTextMatrix(r, kFdCausal, c.Txt("Causa") + ": " + c.Txt("Descrip"));
        if (!c.IsNull("Finiquito")) g.SetTextMatrix(r, kFdFiniquito, Format(c.Dbl("Finiquito"), "#,##0"));
    }
    g.SetRedraw(redraw);
    return static_cast<int32_t>(filas.size());
}

}  // namespace qsr
