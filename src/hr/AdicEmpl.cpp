// The complementary employee data grid without its window (see AdicEmpl.h).
#include "hr/AdicEmpl.h"

#include <algorithm>
#include <exception>

#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbValue.h"
#include "db/SqlBuilders.h"
#include "grid/GridFormat.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"
#include "hr/ListasRrHh.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// A null column reads as 0, so a stored row without that value gets code 0 and, for the shoe size,
// an empty cell.
int32_t Entero(const Consulta& q, const char* campo) { return q.IsNull(campo) ? 0 : q.Lng(campo); }

// Looks the code up in the visa list and takes the first item whose dato matches; codes of 0 or
// below, and codes the list lacks, give an empty text.
std::string TextoVisa(const ItemsLista& visas, int32_t codigo) {
    if (codigo <= 0) return "";
    for (const ItemLista& it : visas.items)
        if (it.dato == codigo) return it.texto;
    return "";
}

// A whole number from a cell as the save reads it (the leading number).
int32_t Numero(const GridModel& g, int32_t fila, int32_t col) {
    // Zero and negative values become 0, and fractions are cut, so "7.9" saves as 7.
    const double v = ValDbl(g.TextMatrix(fila, col));
    return v > 0 ? static_cast<int32_t>(v) : 0;
}

// Columns whose emptiness makes a row blank for the top-down fill rule.
const std::vector<int32_t> kColsFila = {kAdicNombre,  kAdicEstCivil, kAdicCalzado,  kAdicTalla,
                                        kAdicSangre, kAdicAlergico, kAdicDestacado, kAdicObs};

}  // namespace

// Redraw stays off while the columns are built, so the grid is painted once at the end.
void PreparaGrillaAdicEmpl(GridModel& g) {
    g.SetRedraw(false);
    g.SetCols(kAdicColumnas);
    // Three rows at first leave one data row below the two fixed heading rows.
    g.SetRows(3);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    GridAlign(g, true);
    struct Col {
        int32_t ancho;
        const char* arriba;
        const char* abajo;
        bool centro;
    };
    // One entry per column, in column order, giving width and the upper and lower heading lines. A
    // width of 0 hides the column: the code columns that back the visible texts, and the key and
    // state columns.
    static const Col cols[kAdicColumnas] = {
        {0, "", "", false},          {3000, "", "Empleado", false},   {1000, "País", "Origen", false},
        {1000, "", "Pasaporte", false}, {900, "Estado", "Civil", false}, {0, "", "", false},
        {1500, "", "Tipo Visa", false}, {900, "", "Nº Calzado", true}, {900, "Talla", "Ropa", true},
        {0, "", "", false},          {1200, "Grupo", "Sanguíneo", true}, {0, "", "", false},
        {900, "", "Alérgico", true}, {900, "Personal", "Destacado", true}, {8000, "", "Observaciones", false},
        {0, "", "", false},          {0, "", "", false},              {0, "", "", false},
    };
    for (int32_t c = 0; c < kAdicColumnas; ++c) {
        g.SetColWidth(c, cols[c].ancho);
        if (cols[c].centro) g.SetColAlignment(c, kAlignCenterCenter);
        g.SetTextMatrix(0, c, cols[c].arriba);
        g.SetTextMatrix(1, c, cols[c].abajo);
    }
    // The sample data row is dropped, then empty rows are added until they fill the grid's height.
    g.SetRows(g.FixedRows());
    GridAddRow(g, 0);
    g.SetRedraw(true);
}

// The company is always the first bound value, and the employee is the second only when idEmpl >
// 0. FiltroNombreRrHh receives the SQL but not the parameter list, so whatever it appends cannot
// carry a "?" placeholder.
CargaRrHh CargaAdicEmpl(PayrollContext& ctx, GridModel& g, int32_t idEmpl, const std::string& busqueda,
                        const ItemsLista& visas) {
    std::string sql = "SELECT a.Id, a.IdEmpl, " + SqlNombreEmpl(true) +
                      ", EstadoCivil, NroCalzado, TallaRopa, GrupoSangre, Alergico, PersonalDestacado, a.Obs,"
                      " a.TipoVisa, a.Pais, a.Pasaporte"
                      " FROM RH_AdicEmpl as a INNER JOIN Empleados ON a.idEmpresa=Empleados.idEmpresa"
                      " And a.idEmpl=Empleados.idEmpl WHERE a.idEmpresa=?";
    DbParams p{DbValue(ctx.empresa.idEmpresa)};
    if (idEmpl > 0) {
        sql += " AND Empleados.idEmpl=?";
        p.push_back(DbValue(idEmpl));
    }
    FiltroNombreRrHh(sql, ctx, busqueda);

    // Each row keeps its stored codes in hidden columns and the readable texts in visible ones.
    // The save reads the codes back, not the texts.
    return CargaFilasRrHh(g, sql, p, kAdicId, kAdicIdEmpl, kAdicNombre, [&](const Consulta& q, int32_t f) {
        g.SetTextMatrix(f, kAdicPais, TrimBlanks(q.Txt("Pais")));
        g.SetTextMatrix(f, kAdicPasaporte, TrimBlanks(q.Txt("Pasaporte")));
        const int32_t civil = Entero(q, "EstadoCivil");
        g.SetTextMatrix(f, kAdicCodEstCivil, std::to_string(civil));
        g.SetTextMatrix(f, kAdicEstCivil, TextoRh(RhEstCivil, civil));
        const int32_t calzado = Entero(q, "NroCalzado");
        g.SetTextMatrix(f, kAdicCalzado, calzado > 0 ? std::to_string(calzado) : "");
        const int32_t talla = Entero(q, "TallaRopa");
        g.SetTextMatrix(f, kAdicCodTalla, std::to_string(talla));
        g.SetTextMatrix(f, kAdicTalla, TextoRh(RhTallas, talla));
        const int32_t sangre = Entero(q, "GrupoSangre");
        g.SetTextMatrix(f, kAdicCodSangre, std::to_string(sangre));
        g.SetTextMatrix(f, kAdicSangre, TextoRh(RhGruposSangre, sangre));
        g.SetTextMatrix(f, kAdicAlergico, SiNoRh(Entero(q, "Alergico")));
        g.SetTextMatrix(f, kAdicDestacado, SiNoRh(Entero(q, "PersonalDestacado")));
        g.SetTextMatrix(f, kAdicObs, TrimBlanks(q.Txt("Obs")));
        const int32_t visa = Entero(q, "TipoVisa");
        g.SetTextMatrix(f, kAdicCodVisa, std::to_string(visa));
        g.SetTextMatrix(f, kAdicVisa, TextoVisa(visas, visa));
    });
}

// Returns the editor kind and its maximum length, or an empty editor when the cell may not be
// typed into. Heading rows never take an editor.
EditorCelda EditorAdicEmpl(const GridModel& g, int32_t fila, int32_t col, bool unEmpleado) {
    if (fila < g.FixedRows()) return {};
    if (col == kAdicNombre) {
        // An employee can be picked only on a row not yet stored, and not when the window shows a
        // single employee.
        if (unEmpleado || !g.TextMatrix(fila, kAdicId).empty()) return {};
        // The top-down fill rule applies. The first data row may always take a name, but a later
        // row may take one only when the row above is not blank in kColsFila.
        if (fila > g.FixedRows() && FilaVaciaRrHh(g, fila - 1, kColsFila)) return {};
        return {kEditorLista, 0};
    }
    // Every other column waits until an employee has been picked for the row.
    if (g.TextMatrix(fila, kAdicIdEmpl).empty()) return {};
    switch (col) {
        case kAdicPais: return {kEditorCombo, kAdicLargoPais};
        case kAdicPasaporte: return {kEditorTexto, kAdicLargoPasaporte};
        case kAdicEstCivil:
        case kAdicVisa:
        case kAdicTalla:
        case kAdicSangre: return {kEditorLista, 0};
        case kAdicCalzado: return {kEditorTexto, 2};
        case kAdicObs: return {kEditorTexto, kAdicLargoObs};
        default: return {};
    }
}

FallaRrHh ChequeaAdicEmpl(PayrollContext& ctx, const GridModel& g) {
    return ChequeaEmpleadosNuevos(ctx, g, "RH_AdicEmpl", kAdicIdEmpl, kAdicNombre, kAdicEstado,
                                  "datos complementarios");
}

// The lambda gives only the ten values the two statements share, in the same order in the INSERT's
// column list and the UPDATE's SET list. The values at either end, idEmpl and IdEmpresa for the
// INSERT and Id and idEmpresa for the UPDATE, are not part of it.
PlanGrabacion PlanAdicEmpl(const PayrollContext& ctx, const GridModel& g, bool unEmpleado, const std::string& obs) {
    static const TablaRrHh kTabla{
        kAdicCaption, "RH_AdicEmpl", kAdicId, kAdicIdEmpl, kAdicNombre, kAdicEstado,
        "INSERT INTO RH_AdicEmpl (idEmpl, IdEmpresa, EstadoCivil, NroCalzado, TallaRopa, GrupoSangre,"
        " Alergico, PersonalDestacado, Obs, TipoVisa, Pais, Pasaporte)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        // The stored row keeps its employee: the key is its Id.
        "UPDATE RH_AdicEmpl SET EstadoCivil=?, NroCalzado=?, TallaRopa=?, GrupoSangre=?, Alergico=?,"
        " PersonalDestacado=?, Obs=?, TipoVisa=?, Pais=?, Pasaporte=? WHERE Id=? And idEmpresa=?"};
    return PlanTablaRrHh(ctx, g, kTabla, [&](int32_t f) {
        // The shoe size is capped, so 300 saves as 255. With unEmpleado the observation comes from
        // the caller's obs text instead of the grid cell.
        return DbParams{
            DbValue(Numero(g, f, kAdicCodEstCivil)),
            DbValue(std::min(Numero(g, f, kAdicCalzado), 255)),
            DbValue(Numero(g, f, kAdicCodTalla)),
            DbValue(Numero(g, f, kAdicCodSangre)),
            DbValue(FlagSiNoRh(g.TextMatrix(f, kAdicAlergico))),
            DbValue(FlagSiNoRh(g.TextMatrix(f, kAdicDestacado))),
            TextoGrabado(unEmpleado ? obs : g.TextMatrix(f, kAdicObs), kAdicLargoObs),
            DbValue(Numero(g, f, kAdicCodVisa)),
            TextoGrabado(g.TextMatrix(f, kAdicPais), kAdicLargoPais),
            TextoGrabado(g.TextMatrix(f, kAdicPasaporte), kAdicLargoPasaporte),
        };
    });
}

}  // namespace qsr
