// The driving-records grid without its window (see AntecedConducir.h).
#include "hr/AntecedConducir.h"

#include <exception>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbValue.h"
#include "db/SqlBuilders.h"
#include "grid/DateText.h"
#include "grid/GridFormat.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"
#include "hr/ListasRrHh.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// A null field reads as 0, so a null Hoja Vida flag shows "No" through SiNoRh(0).
int32_t Entero(const Consulta& q, const char* campo) { return q.IsNull(campo) ? 0 : q.Lng(campo); }

// Reads a hidden code or day-number cell: zero or below gives 0 and a fraction is dropped, so
// "4.9" gives 4.
int32_t Numero(const GridModel& g, int32_t fila, int32_t col) {
    const double v = ValDbl(g.TextMatrix(fila, col));
    return v > 0 ? static_cast<int32_t>(v) : 0;
}

std::string Fecha(int32_t dia) { return dia > 0 ? FmtFecha(dia, "dd/mm/yyyy") : std::string(); }

// The visible columns that decide whether a row is blank; the hidden id, code and day columns are
// left out.
const std::vector<int32_t> kColsFila = {kCondNombre, kCondLicencia, kCondMunicipio, kCondControl,
                                        kCondVencim, kCondHojaVida, kCondRestric};

}  // namespace

void PreparaGrillaAntecedConducir(GridModel& g) {
    g.SetRedraw(false);
    g.SetCols(kCondColumnas);
    g.SetRows(3);
    g.SetFixedRows(2);
    g.SetFixedCols(0);
    GridAlign(g, true);
    struct Col {
        int32_t ancho;
        const char* arriba;
        const char* abajo;
        int16_t alinea;  // -1 the default
    };
    // One entry per column in kCond order: width 0 hides Id, IdEmpl, the licence code, both day
    // numbers and the state; a split heading such as "Fecha" over "Vencimiento" fills both fixed
    // rows.
    static const Col cols[kCondColumnas] = {
        {0, "", "", -1},
        {0, "", "", -1},
        {3000, "", "Empleado", -1},
        {900, "Tipo", "Licencia", kAlignLeftCenter},
        {0, "", "", -1},
        {2000, "", "Municipalidad", -1},
        {0, "", "", -1},
        {1000, "Fecha", "Ült. Control", kAlignRightCenter},
        {0, "", "", -1},
        {1000, "Fecha", "Vencimiento", kAlignRightCenter},
        {900, "Hoja Vida", "Conducir", kAlignCenterCenter},
        {8000, "", "Restricciones", -1},
        {0, "", "", -1},
    };
    for (int32_t c = 0; c < kCondColumnas; ++c) {
        g.SetColWidth(c, cols[c].ancho);
        if (cols[c].alinea >= 0) g.SetColAlignment(c, cols[c].alinea);
        g.SetTextMatrix(0, c, cols[c].arriba);
        g.SetTextMatrix(1, c, cols[c].abajo);
    }
    // The third row set above is dropped, leaving only the two heading rows before GridAddRow(g,
    // 0) runs.
    g.SetRows(g.FixedRows());
    GridAddRow(g, 0);
    g.SetRedraw(true);
}

// With idEmpl above 0 the period is ignored; busqueda applies in both cases, since
// FiltroNombreRrHh is always appended.
CargaRrHh CargaAntecedConducir(PayrollContext& ctx, GridModel& g, int32_t idEmpl, int32_t desde, int32_t hasta,
                               const std::string& busqueda) {
    std::string sql = "SELECT RH_AntecedConducir.Id, RH_AntecedConducir.IdEmpl, " + SqlNombreEmpl(true) +
                      ", TipoLicencia, Municipalidad, FechaUltControl, FechaVencim, HojaVidaConducir, Restricciones"
                      " FROM RH_AntecedConducir INNER JOIN Empleados ON"
                      " RH_AntecedConducir.idEmpresa=Empleados.idEmpresa"
                      " And RH_AntecedConducir.idEmpl=Empleados.idEmpl WHERE RH_AntecedConducir.idEmpresa=?";
    DbParams p{DbValue(ctx.empresa.idEmpresa)};
    if (idEmpl > 0) {
        sql += " AND Empleados.idEmpl=?";
        p.push_back(DbValue(idEmpl));
    } else {
        sql += " AND FechaVencim BETWEEN ? AND ?";
        p.push_back(DbValue(desde));
        p.push_back(DbValue(hasta));
    }
    FiltroNombreRrHh(sql, ctx, busqueda);

    // No filasVacias argument is given, so the default -1 adds no empty rows after the load.
    return CargaFilasRrHh(g, sql, p, kCondId, kCondIdEmpl, kCondNombre, [&](const Consulta& q, int32_t f) {
        // The code goes to its hidden column even when 0 (as "0"), while a code outside the list
        // shows a blank text.
        const int32_t clase = Entero(q, "TipoLicencia");
        g.SetTextMatrix(f, kCondCodLicencia, std::to_string(clase));
        g.SetTextMatrix(f, kCondLicencia, TextoRh(RhClasesLicencia, clase));
        g.SetTextMatrix(f, kCondMunicipio, TrimBlanks(q.Txt("Municipalidad")));
        const int32_t control = Entero(q, "FechaUltControl");
        const int32_t vencim = Entero(q, "FechaVencim");
        // Each date keeps its day number hidden for the checks and the save beside its dd/mm/yyyy
        // text; a missing date leaves both cells empty.
        g.SetTextMatrix(f, kCondDiaControl, control > 0 ? std::to_string(control) : "");
        g.SetTextMatrix(f, kCondControl, Fecha(control));
        g.SetTextMatrix(f, kCondDiaVencim, vencim > 0 ? std::to_string(vencim) : "");
        g.SetTextMatrix(f, kCondVencim, Fecha(vencim));
        g.SetTextMatrix(f, kCondHojaVida, SiNoRh(Entero(q, "HojaVidaConducir")));
        g.SetTextMatrix(f, kCondRestric, TrimBlanks(q.Txt("Restricciones")));
    });
}

// A selected blank entry comes first; every entry has data 0, as the municipality is saved as
// text.
ItemsLista ItemsMunicipalidades(const PayrollContext& ctx) {
    ItemsLista r;
    r.items.push_back({" ", 0});
    r.seleccion = 0;
    std::vector<std::string> vistos;
    for (Consulta q("SELECT DISTINCT Municipalidad FROM RH_AntecedConducir WHERE idEmpresa=? ORDER BY Municipalidad",
                    DbParams{DbValue(ctx.empresa.idEmpresa)});
         !q.Eof(); q.MoveNext()) {
        // DISTINCT compares the stored text, so values differing only in spaces or case come back
        // separately; once trimmed and title-cased they can coincide, and the later one is
        // dropped. Blank values are skipped.
        const std::string m = ProperCase(TrimBlanks(q.Txt("Municipalidad")));
        if (m.empty()) continue;
        bool hallado = false;
        TextoNuevoEnLista(vistos, m, hallado);
        if (hallado) continue;
        vistos.push_back(m);
        r.items.push_back({m, 0});
    }
    return r;
}

EditorCelda EditorAntecedConducir(const GridModel& g, int32_t fila, int32_t col, bool unEmpleado) {
    if (fila < g.FixedRows()) return {};
    if (col == kCondNombre) {
        // One-employee mode fixes the employee, and a stored row (non-empty Id) keeps its employee
        // because the update never writes it.
        if (unEmpleado || !g.TextMatrix(fila, kCondId).empty()) return {};
        // The first data row is always open; a lower one only when the row above has some visible
        // text.
        if (fila > g.FixedRows() && FilaVaciaRrHh(g, fila - 1, kColsFila)) return {};
        return {kEditorLista, 0};
    }
    // Other cells wait for an employee; the Hoja Vida cell reaches the default and gets no editor.
    if (g.TextMatrix(fila, kCondIdEmpl).empty()) return {};
    switch (col) {
        case kCondLicencia: return {kEditorLista, 0};
        case kCondMunicipio: return {kEditorCombo, kCondLargoMunicipio};
        case kCondControl:
        // 10 is the length of a dd/mm/yyyy date.
        case kCondVencim: return {kEditorTexto, 10};
        case kCondRestric: return {kEditorTexto, kCondLargoRestric};
        default: return {};
    }
}

void FechaCeldaConducir(GridModel& g, int32_t fila, int32_t colFecha, const std::string& texto) {
    // Any column other than the last-control one is taken as the expiry.
    const int32_t colDia = colFecha == kCondControl ? kCondDiaControl : kCondDiaVencim;
    const std::string t = TrimBlanks(texto);
    // A blank text or a result of 0 or below clears both cells, so the check reports the date as
    // missing.
    const double dia = t.empty() ? 0 : ParseFecha(t, "dmy");
    if (dia > 0) {
        g.SetTextMatrix(fila, colDia, std::to_string(static_cast<int32_t>(dia)));
        g.SetTextMatrix(fila, colFecha, Fecha(static_cast<int32_t>(dia)));
    } else {
        g.SetTextMatrix(fila, colDia, "");
        g.SetTextMatrix(fila, colFecha, "");
    }
}

// The scan stops at the first row without an employee id; rows of height 0 or less are skipped
// without being counted, so with the second data row hidden a failure on the third is reported as
// registro 2.
FallaRrHh ChequeaAntecedConducir(PayrollContext& ctx, const GridModel& g, int32_t hoy) {
    int32_t n = 0;
    for (int32_t f = g.FixedRows(); f < g.Rows(); ++f) {
        if (g.TextMatrix(f, kCondIdEmpl).empty()) break;
        if (g.RowHeight(f) <= 0) continue;
        ++n;
        const auto falla = [&](int32_t col, const char* texto) {
            return FallaRrHh{f, col, "En el registro " + std::to_string(n) + texto};
        };
        if (TrimBlanks(g.TextMatrix(f, kCondLicencia)).empty())
            return falla(kCondLicencia, " falta ingresar el tipo de licencia.");
        if (TrimBlanks(g.TextMatrix(f, kCondMunicipio)).empty())
            return falla(kCondMunicipio, " falta ingresar la municipalidad.");
        if (TrimBlanks(g.TextMatrix(f, kCondControl)).empty())
            return falla(kCondControl, " falta ingresar la fecha del último control.");
        if (TrimBlanks(g.TextMatrix(f, kCondVencim)).empty())
            return falla(kCondVencim, " falta ingresar la fecha de vencimiento.");
        const int32_t control = Numero(g, f, kCondDiaControl);
        const int32_t vencim = Numero(g, f, kCondDiaVencim);
        if (control > hoy) return falla(kCondControl, " la fecha del último control es posterior a hoy.");
        // Equal dates pass; this failure selects the last-control cell, not the expiry.
        if (vencim < control)
            return falla(kCondControl, " la fecha del último control es posterior a la fecha de vencimiento.");
    }
    // The duplicate-employee test runs only after every visible row passes the field checks.
    return ChequeaEmpleadosNuevos(ctx, g, "RH_AntecedConducir", kCondIdEmpl, kCondNombre, kCondEstado,
                                  "antecedentes de conducir");
}

PlanGrabacion PlanAntecedConducir(const PayrollContext& ctx, const GridModel& g, bool unEmpleado,
                                  const std::string& restric) {
    // Built once; PlanTablaRrHh adds idEmpl and IdEmpresa before the row's values for the insert,
    // and Id and IdEmpresa after them for the update, so both statements share the six values
    // below in one order.
    static const TablaRrHh kTabla{
        kCondCaption, "RH_AntecedConducir", kCondId, kCondIdEmpl, kCondNombre, kCondEstado,
        "INSERT INTO RH_AntecedConducir (idEmpl, IdEmpresa, TipoLicencia, Municipalidad,"
        " FechaUltControl, FechaVencim, HojaVidaConducir, Restricciones) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        "UPDATE RH_AntecedConducir SET TipoLicencia=?, Municipalidad=?, FechaUltControl=?,"
        " FechaVencim=?, HojaVidaConducir=?, Restricciones=? WHERE Id=? And IdEmpresa=?"};
    return PlanTablaRrHh(ctx, g, kTabla, [&](int32_t f) {
        return DbParams{
            DbValue(Numero(g, f, kCondCodLicencia)),
            TextoGrabado(g.TextMatrix(f, kCondMunicipio), kCondLargoMunicipio),
            DbValue(Numero(g, f, kCondDiaControl)),
            DbValue(Numero(g, f, kCondDiaVencim)),
            DbValue(FlagSiNoRh(g.TextMatrix(f, kCondHojaVida))),
            TextoGrabado(unEmpleado ? restric : g.TextMatrix(f, kCondRestric), kCondLargoRestric),
        };
    });
}

}  // namespace qsr
