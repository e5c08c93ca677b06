// The institution annexes (see AnexosInstituciones.h).
#include "reports/AnexosInstituciones.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "grid/GridFormat.h"
#include "payroll/DiasTrab.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/MesEmpr.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/ResumenMes.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

// Appended to a listing query when the user may not see the private roll. A NULL flag counts as
// not private, so such employees stay listed.
constexpr const char* kSinRolPrivado = " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
// Only the IPS annex appends this filter. It drops employees marked as kept out of the payroll
// book, and a NULL mark counts as in the book.
constexpr const char* kEnLibro = " AND (Empleados.NoLibroRemu=0 OR Empleados.NoLibroRemu IS NULL)";

// One column of a listing: the texts of the first and second header rows, the width, and the data
// alignment. The second text is written only when the grid has two fixed rows.
struct ColDef {
    const char* titulo0;
    const char* titulo1;
    int32_t ancho;
    int16_t alineacion;
};

// Sets the column count to N and cuts the rows back to the header rows, which drops any data rows
// of an earlier listing. It then writes each column's width, alignment and headers in array order.
// Each array therefore has to follow its enum's column order.
template <size_t N>
void Columnas(GridModel& grid, const std::array<ColDef, N>& cols, int32_t filasFijas, int32_t colsFijas) {
    grid.SetCols(static_cast<int32_t>(N));
    grid.SetRows(filasFijas);
    grid.SetFixedRows(filasFijas);
    grid.SetFixedCols(colsFijas);
    GridAlign(grid, false);
    for (size_t c = 0; c < N; ++c) {
        const auto col = static_cast<int32_t>(c);
        grid.SetColWidth(col, cols[c].ancho);
        grid.SetColAlignment(col, cols[c].alineacion);
        grid.SetFixedAlignment(col, kAlignCenterCenter);
        grid.SetTextMatrix(0, col, cols[c].titulo0);
        if (filasFijas > 1) grid.SetTextMatrix(1, col, cols[c].titulo1);
    }
}

// A totals grid of one line (row 0), laid out as the listing.
void LineaTotal(const GridModel& grid, GridModel& tot) {
    // The total grid takes the listing's layout. It then has no fixed columns, at least one row,
    // and a blank row 0. The builders still blank row 0 again before writing, because a grid may
    // be reused between runs.
    GridCopyLayout(grid, tot, true);
    tot.SetFixedCols(0);
    if (tot.Rows() < 1) tot.SetRows(1);
    for (int32_t c = 0; c < tot.Cols(); ++c) tot.SetTextMatrix(0, c, "");
}

// An employee count with grouped thousands and a trailing blank, used in the RUT cell of each
// total line. For example, 1234 gives "1,234 ".
std::string Cuenta(int32_t n) { return Format(n, "#,##0") + " "; }
std::string Monto(double v) { return Format(v, "#,##0"); }
// The "#,###" pattern prints zero as an empty text, so zero Sanna amounts leave the cell blank.
// Monto would print "0" instead.
std::string MontoOVacio(double v) { return Format(v, "#,###"); }
// Val takes the number from the stored text, and FmtRut writes it back in display form.
std::string RutTexto(const std::string& rut) { return FmtRut(Val(rut)); }
// A fraction added to a 64-bit total: the nearest whole number, halves to even.
int64_t Entero(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// The month results the user may see, by employee.
std::unordered_map<int32_t, ResumenMes> Resultados(const PayrollContext& ctx, const DbRef& db, int32_t anoMes) {
    // One entry per employee id. If LeeResumenes returned the same id twice, emplace keeps the
    // first result and drops the later one.
    std::unordered_map<int32_t, ResumenMes> m;
    for (auto& r : LeeResumenes(ctx, db, anoMes)) {
        const int32_t id = r.idEmpl;
        m.emplace(id, std::move(r));
    }
    return m;
}

// Turns a failed open into a QsrError. Every caller can then dereference the recordset without a
// null check.
RecordsetPtr Abre(const DbRef& db, const std::string& sql, const DbParams& p) {
    RecordsetPtr rs = OpenRs(db, sql, p);
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer el anexo");
    return rs;
}

std::string DiasTexto(double d) {
    if (d == std::floor(d)) return std::to_string(static_cast<int64_t>(d));
    return Format(d, "0.##");
}

}  // namespace

// The returned reference points into function statics, so it stays valid after the call.
// Out-of-range brackets, including negative ones, get the shared empty string.
const std::string& TramoLetra(int32_t tramo) {
    static const std::array<std::string, 5> letras = {"", "A", "B", "C", "D"};
    static const std::string vacia;
    return tramo >= 0 && tramo < 5 ? letras[static_cast<size_t>(tramo)] : vacia;
}

// The percent pattern multiplies by 100 and shows two to four decimals. For example, 0.0095 gives
// "0.95%" and 0.00125 gives "0.125%".
std::string FmtPorcentaje(double fraccion) {
    // The rate is kept in single precision; printed from it.
    return Format(static_cast<double>(static_cast<float>(fraccion)), "0.00##%");
}

// ---------------------------------------------------------------- IPS ----

const std::array<const char*, 7> kTitulosResumenINP = {
    "Total Imponible:", "Total Cotizaciones:", "Total FONASA:", "Total Seguro Accidentes (ISL):",
    "Total Asignación Familiar:", "Total Asignación Familiar Retroactiva:", "Saldo Total IPS:"};

// Two header rows and one fixed column, the name. The total line copies this layout, so its cells
// line up under the listing's columns.
void IniGridAnexoINP(GridModel& grid, GridModel& tot) {
    // Sized by kColsAnexoINP, so each ColAnexoINP column has exactly one definition, in enum
    // order.
    static const std::array<ColDef, kColsAnexoINP> cols = {{
        {"Nombre", "", 2800, kAlignLeftCenter},
        {"RUT", "", 1050, kAlignRightCenter},
        {"Días", "Trab.", 500, kAlignRightCenter},
        {"Remunerac", "Imponible", 1000, kAlignRightCenter},
        {"Imponible", "L. Sanna", 1000, kAlignRightCenter},
        {"Cotización", "IPS", 900, kAlignRightCenter},
        {"Cotización", "FONASA", 900, kAlignRightCenter},
        {"Seg. Acc.", "Trabajo", 800, kAlignRightCenter},
        {"Ley", "Sanna", 800, kAlignRightCenter},
        {"Tramo", "Asig. Fam.", 900, kAlignCenterCenter},
        {"Cargas", "", 600, kAlignRightCenter},
        {"Asignac.", "Familiar", 900, kAlignRightCenter},
        {"Cargas", "Retro.", 600, kAlignRightCenter},
        {"Asignac.", "Retroac.", 800, kAlignRightCenter},
    }};
    Columnas(grid, cols, 2, 1);
    LineaTotal(grid, tot);
}

// The month parameters decide which columns apply. The query lists candidate employees in name
// order, and each row is filled only for an employee with a visible month result. Per-column
// totals accumulate in res.total and are then written to the total line and the seven summary
// figures.
ResultadoAnexoINP LlenaAnexoINP(PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idCCosto,
                                GridModel& grid, GridModel& tot) {
    ResultadoAnexoINP res;
    // Drops the data rows of an earlier run before anything is appended.
    grid.SetRows(grid.FixedRows());
    MesEmpr mes;
    // When the month has no parameters, no rows are listed. The total line and the summary are
    // still written, with all figures zero.
    res.conParametros = LoadMesEmpr(ctx, anoMes, mes);
    if (res.conParametros) {
        // With no mutual, the accident insurance is paid here. With no Caja, the family allowances
        // are paid here.
        const bool sinMutual = mes.idMutual == 0;
        const bool sinCaja = mes.idCCAF == 0;
        const auto resultados = Resultados(ctx, db, anoMes);
        // The inner join on Sueldos lists only employees with a salary row that month. The left
        // joins keep employees who have no health-plan row or no retroactive charges. nCargas
        // counts missing charge counts as 0.
        std::string sql = "SELECT Empleados.idEmpl, " + SqlNombreEmpl(true, "Empleados") +
                          ", Empleados.Rut, i.idIsapre, s.TramoAsigFam,"
                          " COALESCE(s.nCargasFam, 0) + COALESCE(s.nCargasMat, 0) + COALESCE(s.nCargasInv, 0) as nCargas, c.NumCargas as nRetro,"
                          " c.Monto as ARetro, Resumen.DiasTrabLib"
                          " FROM (((Empleados INNER JOIN Resumen ON Empleados.idEmpresa=Resumen.idEmpresa"
                          " And Empleados.idEmpl=Resumen.idEmpl)"
                          " INNER JOIN Sueldos s ON Resumen.idEmpresa=s.idEmpresa AND Resumen.idEmpl=s.idEmpl"
                          " AND Resumen.AnoMes=s.AnoMes)"
                          " LEFT JOIN IsapreEmp i ON Resumen.idEmpresa=i.idEmpresa AND Resumen.idEmpl=i.idEmpl"
                          " AND Resumen.AnoMes=i.AnoMes)"
                          " LEFT JOIN CargasRetroactivas c ON Resumen.idEmpresa=c.idEmpresa"
                          " AND Resumen.idEmpl=c.idEmpl AND Resumen.AnoMes=c.AnoMes"
                          " WHERE Resumen.AnoMes=? AND Empleados.idEmpresa=?";
        sql += kEnLibro;
        // With a mutual, only public-fund members or employees without a plan row are listed. If
        // there is also no Caja, employees with a family allowance are kept too. Without a mutual,
        // no such filter applies.
        if (!sinMutual)
            sql += std::string(" AND (i.idIsapre = 1 OR i.idIsapre IS NULL") +
                   (sinCaja ? " Or Resumen.AsigFamiliar > 0 )" : " )");
        sql += SqlFiltroCCosto(ctx, idCCosto, "Resumen");
        if (!ctx.usuario.RolPrivado) sql += kSinRolPrivado;
        sql += " ORDER BY " + SqlNombreEmpl(false, "Empleados") + ", Empleados.Rut";
        // The bound values follow the placeholders in order: the month, then the company.
        RecordsetPtr rs = Abre(db, sql, {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)});
        auto& t = res.total;
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t idEmpl = GetField(rs->Fields("idEmpl")).Lng();
            const auto it = resultados.find(idEmpl);
            // Employees without a month result the user may see are skipped. They add no row and
            // no totals.
            if (it == resultados.end()) continue;
            const ResumenMes& r = it->second;
            // Each kept employee is appended as a new last row, so the listing keeps the query's
            // name order.
            const int32_t f = grid.Rows();
            grid.SetRows(f + 1);
            grid.SetTextMatrix(f, kInpNombre, ProperCase(GetField(rs->Fields("Nombre")).Str()));
            grid.SetTextMatrix(f, kInpRut, RutTexto(GetField(rs->Fields("Rut")).Str()));
            // A NULL stored day count falls back to the days computed for the employee and month.
            const Field& dias = rs->Fields("DiasTrabLib");
            grid.SetTextMatrix(f, kInpDias,
                               dias.IsNull() ? std::to_string(GetDiasTrab(ctx, anoMes, idEmpl))
                                             : DiasTexto(GetField(dias).Dbl()));
            grid.SetTextMatrix(f, kInpImponible, Monto(r.ImponPrev));
            // The taxable total adds the unrounded amount. The other columns add per-row rounded
            // amounts.
            t[kInpImponible] += r.ImponPrev;
            grid.SetTextMatrix(f, kInpImponSanna, MontoOVacio(r.ImponSanna));
            // The IPS pension column is filled only for regime 1. The Caja annex puts the same
            // regime under "Reg. Antiguo".
            if (r.Regimen == 1) {
                const double v = r.AFP + r.CotAfp21227;
                grid.SetTextMatrix(f, kInpIps, Monto(v));
                t[kInpIps] += Redondea(v, 0);
            }
            // The FONASA column applies only to insurer 1, the public fund. It is net of the
            // Caja's share, so that share is not paid twice.
            if (GetField(rs->Fields("idIsapre")).Lng() == 1) {
                grid.SetTextMatrix(f, kInpFonasa, Monto(r.Isapre - r.CCAF + r.CotSalud21227 - r.CotCCAF21227));
                t[kInpFonasa] += Redondea(r.Isapre - r.CCAF, 0) + r.CotSalud21227 - r.CotCCAF21227;
            }
            // The Sanna part is taken out of the accident figure and shown on its own. For
            // example, SegAcc 10,000 with Sanna 300 shows 9,700 and 300.
            if (sinMutual) {
                const double acc = r.SegAcc + r.SegAccEmpl - r.SegAccSanna + r.CotAcc21227;
                grid.SetTextMatrix(f, kInpSegAcc, Monto(acc));
                t[kInpSegAcc] += Redondea(acc, 0);
                grid.SetTextMatrix(f, kInpSanna, MontoOVacio(r.SegAccSanna));
                t[kInpSanna] += Redondea(r.SegAccSanna, 0);
            }
            const double nCargas = GetField(rs->Fields("nCargas")).Dbl();
            // When the company has a Caja, the allowance columns stay blank and out of the totals,
            // because the Caja annex carries them.
            if (nCargas > 0 && sinCaja) {
                grid.SetTextMatrix(f, kInpTramo, TramoLetra(GetField(rs->Fields("TramoAsigFam")).Lng()));
                grid.SetTextMatrix(f, kInpCargas, Monto(nCargas));
                t[kInpCargas] += Redondea(nCargas, 0);
                grid.SetTextMatrix(f, kInpAsigFam, Monto(r.AsigFamiliar));
                t[kInpAsigFam] += Redondea(r.AsigFamiliar, 0);
            }
            const double nRetro = GetField(rs->Fields("nRetro")).Dbl();
            if (nRetro > 0 && sinCaja) {
                const double aRetro = GetField(rs->Fields("ARetro")).Dbl();
                grid.SetTextMatrix(f, kInpCargasRetro, Monto(nRetro));
                t[kInpCargasRetro] += Redondea(nRetro, 0);
                grid.SetTextMatrix(f, kInpAsigRetro, Monto(aRetro));
                t[kInpAsigRetro] += Redondea(aRetro, 0);
            }
            ++res.filas;
        }
        CloseRs(rs);
    }
    auto& t = res.total;
    // Set from the totals, so a month with any retroactive charges or amount reports true. This
    // holds even when the amounts are in rows the user filtered by cost centre.
    res.retroactivas = t[kInpCargasRetro] > 0 || t[kInpAsigRetro] > 0;
    // Blanking first keeps a month without parameters from showing an earlier month's totals.
    for (int32_t c = 0; c < tot.Cols(); ++c) tot.SetTextMatrix(0, c, "");
    tot.SetTextMatrix(0, kInpNombre, "TOTAL");
    tot.SetTextMatrix(0, kInpRut, Cuenta(res.filas));
    // Days, Sanna taxable pay and bracket get no total. Each total is formatted with Monto, so it
    // shows 0 rather than blank.
    for (int32_t c : {kInpImponible, kInpIps, kInpFonasa, kInpSegAcc, kInpSanna, kInpCargas, kInpAsigFam,
                      kInpCargasRetro, kInpAsigRetro})
        tot.SetTextMatrix(0, c, Monto(t[static_cast<size_t>(c)]));
    // Follows the caption order of kTitulosResumenINP. The balance is contributions less
    // allowances. For example, IPS 100,000, FONASA 50,000, accident 9,700, Sanna 300 and
    // allowances 20,000 give 140,000.
    res.resumen = {tot.TextMatrix(0, kInpImponible),
                   tot.TextMatrix(0, kInpIps),
                   tot.TextMatrix(0, kInpFonasa),
                   Monto(t[kInpSanna] + t[kInpSegAcc]),
                   tot.TextMatrix(0, kInpAsigFam),
                   tot.TextMatrix(0, kInpAsigRetro),
                   Monto(t[kInpFonasa] + t[kInpIps] + t[kInpSegAcc] - t[kInpAsigFam] - t[kInpAsigRetro] +
                         t[kInpSanna])};
    return res;
}

// --------------------------------------------------------------- Caja ----

void IniGridAnexoCaja(GridModel& grid, GridModel& tot, GridModel& tot1) {
    // Two header rows and no fixed column. Both total lines copy this layout, so the Caja amounts
    // line up under the taxable-pay columns.
    static const std::array<ColDef, kColsAnexoCaja> cols = {{
        {"Nombre", "", 2800, kAlignLeftCenter},
        {"RUT", "", 1050, kAlignRightCenter},
        {"Monto Impon.", "Isapre", 1300, kAlignRightCenter},
        {"Monto Impon.", "AFP/ FONASA", 1300, kAlignRightCenter},
        {"Monto Impon.", "Reg. Antiguo", 1300, kAlignRightCenter},
        {"Tramo", "Asig. Fam.", 900, kAlignCenterCenter},
        {"Cargas", "", 700, kAlignRightCenter},
        {"Asignac.", "Familiar", 900, kAlignRightCenter},
    }};
    Columnas(grid, cols, 2, 0);
    LineaTotal(grid, tot);
    LineaTotal(grid, tot1);
}

// The listing is filled only when the month has parameters and a Caja. Otherwise the total lines
// are written with zeros, and a month without a Caja also gets a warning. Cost centres come only
// from the user's own list, since no choice is passed in.
ResultadoAnexoCaja LlenaAnexoCaja(PayrollContext& ctx, const DbRef& db, int32_t anoMes, GridModel& grid,
                                  GridModel& tot, GridModel& tot1) {
    ResultadoAnexoCaja res;
    grid.SetRows(grid.FixedRows());
    MesEmpr mes;
    if (LoadMesEmpr(ctx, anoMes, mes)) {
        if (mes.idCCAF == 0)
            Informa({TipoAviso::Advertencia, "No hay una CCAF para el mes " + FmtAnoMes(anoMes, 0) + "."});
        else
            res.conCaja = true;
    }
    if (res.conCaja) {
        // The stored rate is kept for the caption, and the rate is multiplied in single precision.
        // The caption and the amounts therefore come from the same value.
        res.porcCaja = mes.PorcCaja;
        const double tasa = static_cast<double>(static_cast<float>(mes.PorcCaja));
        const auto resultados = Resultados(ctx, db, anoMes);
        // All four joins are inner joins, so an employee needs a salary row, a health-plan row and
        // a month snapshot. Snapshots flagged Patronal are left out.
        std::string sql = "SELECT Empleados.idEmpl, " + SqlNombreEmpl(true, "Empleados") +
                          ", Empleados.Rut, IsapreEmp.idIsapre, Sueldos.TramoAsigFam,"
                          " COALESCE(Sueldos.nCargasFam, 0) + COALESCE(Sueldos.nCargasMat, 0)"
                          " + COALESCE(Sueldos.nCargasInv, 0) as nCargas"
                          " FROM (((Empleados INNER JOIN Resumen ON Empleados.idEmpresa=Resumen.idEmpresa"
                          " And Empleados.idEmpl=Resumen.idEmpl)"
                          " INNER JOIN Sueldos ON Resumen.idEmpresa=Sueldos.idEmpresa And Resumen.idEmpl=Sueldos.idEmpl"
                          " AND Resumen.AnoMes=Sueldos.AnoMes)"
                          " INNER JOIN IsapreEmp ON Resumen.idEmpresa=IsapreEmp.idEmpresa"
                          " And Resumen.idEmpl=IsapreEmp.idEmpl AND Resumen.AnoMes=IsapreEmp.AnoMes)"
                          " INNER JOIN EmplHist ON Resumen.idEmpresa=EmplHist.idEmpresa"
                          " AND Resumen.idEmpl=EmplHist.idEmpl AND Resumen.AnoMes=EmplHist.AnoMes"
                          " WHERE Resumen.AnoMes=? AND Empleados.idEmpresa=? AND EmplHist.Patronal = 0";
        if (!ctx.usuario.RolPrivado) sql += kSinRolPrivado;
        const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
        // An empty list of allowed cost centres means no restriction.
        if (!permitidos.empty()) sql += " AND Resumen.idCCosto IN ( " + permitidos + " )";
        sql += " ORDER BY " + SqlNombreEmpl(false, "Empleados") + ", Empleados.Rut";
        RecordsetPtr rs = Abre(db, sql, {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)});
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto it = resultados.find(GetField(rs->Fields("idEmpl")).Lng());
            if (it == resultados.end()) continue;
            const ResumenMes& r = it->second;
            const int32_t f = grid.Rows();
            grid.SetRows(f + 1);
            grid.SetTextMatrix(f, kCjRut, RutTexto(GetField(rs->Fields("Rut")).Str()));
            grid.SetTextMatrix(f, kCjNombre, ProperCase(GetField(rs->Fields("Nombre")).Str()));
            // Each row's taxable pay goes into exactly one column. Regime 1 is checked first, then
            // the public fund (insurer 1), and anything else counts as Isapre.
            const int32_t col = r.Regimen == 1                                       ? kCjRegAntiguo
                                : GetField(rs->Fields("idIsapre")).Lng() == 1 ? kCjFonasa
                                                                                     : kCjIsapre;
            grid.SetTextMatrix(f, col, Monto(r.ImponPrev));
            res.total[static_cast<size_t>(col)] += r.ImponPrev;
            // The Caja amount is rounded per employee before it is summed. For example, 500,000 at
            // a stored 0.006 adds 3,000.
            res.caja[static_cast<size_t>(col)] += Redondea(r.ImponPrev * tasa, 0);
            const double nCargas = GetField(rs->Fields("nCargas")).Dbl();
            // Unlike the IPS annex, the allowance columns here are filled whenever the employee
            // has charges.
            if (nCargas > 0) {
                grid.SetTextMatrix(f, kCjTramo, TramoLetra(GetField(rs->Fields("TramoAsigFam")).Lng()));
                grid.SetTextMatrix(f, kCjCargas, Monto(nCargas));
                grid.SetTextMatrix(f, kCjAsigFam, Monto(r.AsigFamiliar));
                res.total[kCjAsigFam] += Redondea(r.AsigFamiliar, 0);
            }
            ++res.filas;
        }
        CloseRs(rs);
    }
    for (GridModel* g : {&tot, &tot1})
        for (int32_t c = 0; c < g->Cols(); ++c) g->SetTextMatrix(0, c, "");
    tot.SetTextMatrix(0, kCjNombre, "TOTAL");
    tot.SetTextMatrix(0, kCjRut, Cuenta(res.filas));
    for (int32_t c : {kCjIsapre, kCjFonasa, kCjRegAntiguo, kCjAsigFam})
        tot.SetTextMatrix(0, c, Monto(res.total[static_cast<size_t>(c)]));
    // The second line shows the Caja amounts under the FONASA and old-regime columns only.
    tot1.SetTextMatrix(0, kCjNombre, "TOTAL CAJA " + FmtPorcentaje(res.porcCaja));
    for (int32_t c : {kCjFonasa, kCjRegAntiguo}) tot1.SetTextMatrix(0, c, Monto(res.caja[static_cast<size_t>(c)]));
    return res;
}

// ------------------------------------------------------------- Mutual ----

void IniGridAnexoMutual(GridModel& grid, GridModel& tot, GridModel& tot1, GridModel& gr21227) {
    // One header row. The last column has width 0 and holds the employee id of each listed row out
    // of sight.
    static const std::array<ColDef, kColsAnexoMutual> cols = {{
        {"Nombre", "", 2800, kAlignLeftCenter},
        {"RUT", "", 1050, kAlignRightCenter},
        {"Imponible", "", 1400, kAlignRightCenter},
        {"Independiente", "", 1400, kAlignRightCenter},
        {"Impon. Sanna", "", 1300, kAlignRightCenter},
        {"Ley Sanna", "", 1300, kAlignRightCenter},
        {"", "", 0, kAlignGeneral},
    }};
    Columnas(grid, cols, 1, 0);
    LineaTotal(grid, tot);
    LineaTotal(grid, tot1);
    LineaTotal(grid, gr21227);
}

// Employees with any accident-insurance amount are listed. Each row's taxable pay goes either to
// the dependent column or to the self-employed column, and the matching insurance is summed in 64
// bits. When asked, whole-month leaves not already listed are appended after the main listing.
ResultadoAnexoMutual LlenaAnexoMutual(PayrollContext& ctx, const DbRef& db, int32_t anoMes, bool conLicencias,
                                      GridModel& grid, GridModel& tot, GridModel& tot1, GridModel& gr21227) {
    ResultadoAnexoMutual res;
    grid.SetRows(grid.FixedRows());
    MesEmpr mes;
    res.conParametros = LoadMesEmpr(ctx, anoMes, mes);
    if (res.conParametros) {
        // Without a mutual the rate stays 0, and the caption shows 0.00%.
        if (mes.idMutual != 0) res.porcMutual = mes.PorcSeguro;
        const auto resultados = Resultados(ctx, db, anoMes);
        // Only employees with a nonzero amount in any of the four accident fields are selected. No
        // salary row is required.
        std::string sql = "SELECT Empleados.idEmpl, " + SqlNombreEmpl(true, "Empleados") +
                          ", Empleados.Rut, Empleados.SegAccPat"
                          " FROM Empleados INNER JOIN Resumen as r ON Empleados.idEmpresa=r.idEmpresa"
                          " And Empleados.idEmpl=r.idEmpl"
                          " WHERE r.AnoMes=? AND Empleados.idEmpresa=?"
                          " And (r.SegAcc <> 0 OR r.CotAcc21227 <> 0 OR r.SegAccEmpl <> 0 OR r.SegAccSanna <> 0)";
        if (!ctx.usuario.RolPrivado) sql += kSinRolPrivado;
        const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
        if (!permitidos.empty()) sql += " AND r.idCCosto IN ( " + permitidos + " )";
        sql += " ORDER BY " + SqlNombreEmpl(false, "Empleados") + ", Empleados.Rut";
        RecordsetPtr rs = Abre(db, sql, {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)});
        // Holds the ids listed by the main query, so the leave rows below do not repeat them.
        std::unordered_set<int32_t> listados;
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t idEmpl = GetField(rs->Fields("idEmpl")).Lng();
            const auto it = resultados.find(idEmpl);
            if (it == resultados.end()) continue;
            const ResumenMes& r = it->second;
            listados.insert(idEmpl);
            const int32_t f = grid.Rows();
            grid.SetRows(f + 1);
            grid.SetTextMatrix(f, kMuIdEmpl, std::to_string(idEmpl));
            grid.SetTextMatrix(f, kMuRut, RutTexto(GetField(rs->Fields("Rut")).Str()));
            grid.SetTextMatrix(f, kMuNombre, ProperCase(GetField(rs->Fields("Nombre")).Str()));
            // The taxable pay is rounded once, to the nearest whole with halves to even. The cell
            // and the total use that same value, so the column adds up to its total.
            const int64_t impon = Entero(r.ImponPrev);
            // A SegAccPat employee goes to the self-employed column with his own insurance. Any
            // other employee goes to the dependent column, where the mutual amount is rounded per
            // term. For example, SegAcc 10,400, Sanna 300 and law 21.227 0 add 10,100.
            if (GetField(rs->Fields("SegAccPat")).Bool()) {
                grid.SetTextMatrix(f, kMuIndependiente, Monto(static_cast<double>(impon)));
                res.independiente += impon;
                res.accIndependiente += Entero(Redondea(r.SegAccEmpl, 0));
            } else {
                grid.SetTextMatrix(f, kMuImponible, Monto(static_cast<double>(impon)));
                res.imponible += impon;
                res.mutual += Entero(Redondea(r.SegAcc, 0) - Redondea(r.SegAccSanna, 0) + Redondea(r.CotAcc21227, 0));
            }
            grid.SetTextMatrix(f, kMuImponSanna, MontoOVacio(r.ImponSanna));
            grid.SetTextMatrix(f, kMuSanna, MontoOVacio(r.SegAccSanna));
            // Sanna figures add up for every listed employee, whichever column the taxable pay
            // went to.
            res.sanna += Entero(Redondea(r.SegAccSanna, 0));
            res.imponSanna += Entero(Redondea(r.ImponSanna, 0));
            res.ley21227 += Entero(r.CotAcc21227);
            ++res.filas;
        }
        CloseRs(rs);

        // Leave rows need a leave of at least the month's day count. The placeholders take the
        // company first, then the month and the day count.
        if (conLicencias) {
            std::string sqlLic = "SELECT " + SqlNombreEmpl(true, "Empleados") +
                                 ", Empleados.idEmpl, Empleados.Rut FROM Empleados INNER JOIN Licencias"
                                 " ON Empleados.idEmpresa=Licencias.idEmpresa And Empleados.idEmpl=Licencias.idEmpl"
                                 " WHERE Empleados.idEmpresa=? And Licencias.AnoMes=? And Licencias.nDias >=?";
            if (!ctx.usuario.RolPrivado) sqlLic += kSinRolPrivado;
            sqlLic += " ORDER BY " + SqlNombreEmpl(false, "Empleados") + ", Empleados.Rut";
            RecordsetPtr rl =
                Abre(db, sqlLic, {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes), DbValue(mes.NDiasMes)});
            for (; !rl->Eof(); rl->MoveNext()) {
                if (listados.count(GetField(rl->Fields("idEmpl")).Lng())) continue;
                // Leave rows have no id in the hidden column and no amounts except a "0" taxable
                // pay. They raise the row count only.
                const int32_t f = grid.Rows();
                grid.SetRows(f + 1);
                grid.SetTextMatrix(f, kMuRut, RutTexto(GetField(rl->Fields("Rut")).Str()));
                grid.SetTextMatrix(f, kMuNombre, ProperCase(GetField(rl->Fields("Nombre")).Str()));
                grid.SetTextMatrix(f, kMuImponible, "0");
                ++res.filas;
            }
            CloseRs(rl);
        }
    }
    for (GridModel* g : {&tot, &tot1, &gr21227})
        for (int32_t c = 0; c < g->Cols(); ++c) g->SetTextMatrix(0, c, "");
    // Formats a 64-bit total through the same pattern as the listing's amounts.
    auto m = [](int64_t v) { return Monto(static_cast<double>(v)); };
    tot.SetTextMatrix(0, kMuNombre, "TOTAL");
    tot.SetTextMatrix(0, kMuRut, Cuenta(res.filas));
    tot.SetTextMatrix(0, kMuImponible, m(res.imponible));
    tot.SetTextMatrix(0, kMuIndependiente, m(res.independiente));
    // The Sanna caption and the month's law rate appear only when some Sanna amount was summed.
    if (res.sanna > 0) tot.SetTextMatrix(0, kMuSanna, "Sanna " + FmtPorcentaje(TasaSanna(anoMes)));
    tot1.SetTextMatrix(0, kMuNombre, "MUTUAL " + FmtPorcentaje(res.porcMutual));
    tot1.SetTextMatrix(0, kMuImponible, m(res.mutual));
    tot1.SetTextMatrix(0, kMuIndependiente, m(res.accIndependiente));
    tot1.SetTextMatrix(0, kMuSanna, MontoOVacio(static_cast<double>(res.sanna)));
    // The law-21.227 line carries its total under the dependent taxable column.
    gr21227.SetTextMatrix(0, kMuNombre, "Ley 21.227 ");
    gr21227.SetTextMatrix(0, kMuImponible, m(res.ley21227));
    return res;
}

// ---------------------------------------------------------------- APV ----

void IniGridAnexoAPV(GridModel& grid, GridModel& tot) {
    // One header row, no fixed column. The total line takes the same layout.
    static const std::array<ColDef, kColsAnexoAPV> cols = {{
        {"Institución", "", 1200, kAlignLeftCenter},
        {"Nombre", "", 2800, kAlignLeftCenter},
        {"RUT", "", 1050, kAlignRightCenter},
        {"APV", "", 1200, kAlignRightCenter},
        {"Dep. Conv.", "", 1200, kAlignRightCenter},
    }};
    Columnas(grid, cols, 1, 0);
    LineaTotal(grid, tot);
}

// No month parameters are needed here. Rows are listed only for employees with a visible month
// result.
ResultadoAnexoAPV LlenaAnexoAPV(PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idAPV, GridModel& grid,
                                GridModel& tot) {
    ResultadoAnexoAPV res;
    grid.SetRows(grid.FixedRows());
    const auto resultados = Resultados(ctx, db, anoMes);
    // One row per savings contract of the month. Inner joins drop contracts whose institution has
    // no name row, or whose employee has no month result row.
    std::string sql = "SELECT NombresAPV.APV as Entidad, Empleados.Rut, Empleados.idEmpl, " +
                      SqlNombreEmpl(true, "Empleados") +
                      ", APVEmp.ValorAPVPs"
                      " FROM ((APVEmp INNER JOIN Empleados ON APVEmp.idEmpresa = Empleados.idEmpresa"
                      " And APVEmp.idEmpl = Empleados.idEmpl)"
                      " INNER JOIN NombresAPV ON APVEmp.idAPV = NombresAPV.idAPV)"
                      " INNER JOIN Resumen ON Empleados.idEmpresa = Resumen.idEmpresa"
                      " AND Resumen.AnoMes = APVEmp.AnoMes AND Empleados.idEmpl = Resumen.idEmpl"
                      " WHERE Resumen.AnoMes=? AND Empleados.idEmpresa=?";
    DbParams p{DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)};
    // A third placeholder is added only for one institution, and its value is appended to the
    // bound list in the same order.
    if (idAPV > 0) {
        sql += " AND APVEmp.idAPV=?";
        p.emplace_back(idAPV);
    }
    if (!ctx.usuario.RolPrivado) sql += kSinRolPrivado;
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    if (!permitidos.empty()) sql += " AND Resumen.idCCosto IN ( " + permitidos + " )";
    // Institution first, then name and RUT, then contract id. The loop's first row for an employee
    // is therefore his first contract under the first institution in name order.
    sql += " ORDER BY NombresAPV.APV, Empleados.ApPaterno, Empleados.ApMaterno, Empleados.Nombres, Empleados.Rut,"
           " APVEmp.IdAPVEmp";
    RecordsetPtr rs = Abre(db, sql, p);
    std::unordered_set<int32_t> conDeposito;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t idEmpl = GetField(rs->Fields("idEmpl")).Lng();
        const auto it = resultados.find(idEmpl);
        if (it == resultados.end()) continue;
        const int32_t f = grid.Rows();
        grid.SetRows(f + 1);
        grid.SetTextMatrix(f, kApEntidad, GetField(rs->Fields("Entidad")).Str());
        grid.SetTextMatrix(f, kApRut, RutTexto(GetField(rs->Fields("Rut")).Str()));
        grid.SetTextMatrix(f, kApNombre, ProperCase(GetField(rs->Fields("Nombre")).Str()));
        const double apv = GetField(rs->Fields("ValorAPVPs")).Dbl();
        // The insert succeeds only on the employee's first row, so the agreed deposit is counted
        // once. For example, 50,000 with two contracts shows 50,000 and then 0.
        const double dep = conDeposito.insert(idEmpl).second ? it->second.DepConv : 0.0;
        grid.SetTextMatrix(f, kApAPV, Monto(apv));
        grid.SetTextMatrix(f, kApDepConv, Monto(dep));
        // Each amount is rounded to the nearest whole, halves to even, before it goes into the
        // 64-bit totals.
        res.apv += Entero(apv);
        res.depConv += Entero(dep);
        ++res.filas;
    }
    CloseRs(rs);
    // The institution column of the total line stays blank, and the label goes under the name
    // column.
    for (int32_t c = 0; c < tot.Cols(); ++c) tot.SetTextMatrix(0, c, "");
    tot.SetTextMatrix(0, kApNombre, "TOTAL");
    tot.SetTextMatrix(0, kApRut, Cuenta(res.filas));
    tot.SetTextMatrix(0, kApAPV, Monto(static_cast<double>(res.apv)));
    tot.SetTextMatrix(0, kApDepConv, Monto(static_cast<double>(res.depConv)));
    return res;
}

}  // namespace qsr
