// The bonus report builder (see RepBonos.h).
#include "reports/RepBonos.h"

#include <array>
#include <cstdlib>

#include "app/Vocabularios.h"
#include "common/Env.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// Labels of the bonus classes (Imponible of Bonos, ImponTrib of TiposBono).
constexpr std::array<const char*, 5> kClases = {"", "Trib. e Imp.", "No Trib. ni Imp.", "Trib. y no Imp.",
                                                "Imp. y no Trib."};

// One column of the grid: its heading, its width and its alignment. A width of 0 hides the column.
struct ColDef {
    const char* titulo;
    int32_t ancho;
    int16_t alineacion;
};
// IniGridBonos reads the entries by ColBonos index, so their order has to follow that enum. The
// third column is the month, whose width LlenaBonos sets to 500 for a year and to 0 for a single
// month. The last column holds the employee id and stays hidden.
constexpr std::array<ColDef, kColsBonos> kCols = {{
    {"Empleado", 2900, kAlignLeftCenter},
    {"Rut", 1050, kAlignRightCenter},
    {"", 0, kAlignGeneral},
    {"Sindicaliz.", 800, kAlignCenterCenter},
    {"Descripción", 4000, kAlignLeftCenter},
    {"Tipo", 500, kAlignCenterCenter},
    {"Monto", 1200, kAlignRightCenter},
    {"Tipo bono", 1300, kAlignCenterCenter},
    {"Sem corrid.", 850, kAlignCenterCenter},
    {"Gratific.", 850, kAlignCenterCenter},
    {"Val. Hora", 850, kAlignCenterCenter},
    {"Proporc.", 850, kAlignCenterCenter},
    {"", 0, kAlignGeneral},
}};

// A code's text in a lookup, the empty text outside it.
template <class Tabla>
std::string Busca(const Tabla& tabla, int32_t codigo) {
    // A negative code or one past the end gives the empty text rather than reading outside the
    // table. For example, Imponible 7 against the five class labels shows an empty cell.
    return codigo >= 0 && size_t(codigo) < tabla.size() ? std::string(tabla[size_t(codigo)]) : std::string();
}

// The tail both halves of the statement share, and its values.
std::string Cola(const PayrollContext& ctx, const SeleccionBonos& sel, DbParams& p) {
    // The text opens with a ")" that closes the FROM parenthesis the caller started. Each value is
    // appended to p in the order of its "?". LlenaBonos calls this once per half of the UNION, so
    // p ends up holding the whole set twice, in statement order. The LEFT JOIN to Sueldos supplies
    // the alias s used by the cost-centre filter.
    std::string s =
        " INNER JOIN Empleados ON b.idEmpresa=Empleados.idEmpresa And b.idEmpl=Empleados.idEmpl)"
        " LEFT JOIN Sueldos as s ON b.idEmpresa=s.idEmpresa AND b.idEmpl=s.idEmpl AND b.AnoMes=s.AnoMes"
        " WHERE b.idEmpresa=?";
    p.emplace_back(ctx.empresa.idEmpresa);
    // A single month binds one AnoMes: year 2023 with month 5 gives 202305. The whole year binds
    // 202301 and 202312 as an inclusive range.
    if (sel.mes > 0) {
        s += " And b.AnoMes=?";
        p.emplace_back(sel.ano * 100 + sel.mes);
    } else {
        s += " And ( b.AnoMes BETWEEN ? And ?)";
        p.emplace_back(sel.ano * 100 + 1);
        p.emplace_back(sel.ano * 100 + 12);
    }
    // The cost-centre condition goes on the salary row of the bonus's month, alias s.
    s += SqlFiltroCCosto(ctx, sel.idCCosto, "s");
    // Any id other than 0 becomes a filter, -1 included. An id of 0 leaves every employee in.
    if (sel.idEmpl != 0) {
        s += " AND Empleados.IdEmpl = ?";
        p.emplace_back(sel.idEmpl);
    }
    if (!ctx.usuario.RolPrivado) s += " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
    return s;
}

// Builds the Ord column that Listado::Construye groups by. Ordering by name uses the employee's
// Rut, ordering by bonus uses this half's own description column, and any other order gives NULL,
// so every record falls into one group.
std::string Orden(int32_t orden, const char* descrip) {
    if (orden == kOrdenNombre) return ", Empleados.Rut as Ord";
    if (orden == kOrdenBono) return std::string(", ") + descrip + " as Ord";
    return ", NULL as Ord";
}

// Turns the ordered records into grid rows, writing a subtotal row each time Ord changes and a
// total row at the end. total_, grupo_ and the "not calculated" flags are set only at
// construction, so each object serves one listing.
class Listado {
public:
    Listado(const SeleccionBonos& sel, GridModel& grid) : sel_(sel), grid_(grid) {}
    int32_t Construye(const DbRef& db, const std::string& sql, const DbParams& p);

private:
    // Grows the grid once fila_ is within the last three rows. For example, with 10 rows and fila_
    // at 8, a margin of 8 sets 16 rows.
    void Espacio(int32_t margen) {
        if (fila_ > grid_.Rows() - 3) grid_.SetRows(fila_ + margen);
    }
    void Subtotal();
    void FilaBono(const Recordset& rs);

    const SeleccionBonos& sel_;
    GridModel& grid_;
    int32_t fila_ = 1;
    // "###" means no group has been opened yet, so the first record starts a group without writing
    // a subtotal.
    std::string grupo_ = "###";
    double sumaGrupo_ = 0;
    // Set by a row whose amount is not yet in pesos. Its subtotal then reads "no calculado", and
    // the total does too.
    bool grupoSinCalcular_ = false;
    double total_ = 0;
    bool totalSinCalcular_ = false;
};

// Under the name order the subtotal row repeats the employee and RUT of the row above it. The
// FixedRows test keeps that copy from reading the heading row. Only a group that is fully in pesos
// adds its sum to total_.
void Listado::Subtotal() {
    if (sel_.orden == kOrdenNombre && fila_ > grid_.FixedRows()) {
        grid_.SetTextMatrix(fila_, kBnEmpleado, grid_.TextMatrix(fila_ - 1, kBnEmpleado));
        grid_.SetTextMatrix(fila_, kBnRut, grid_.TextMatrix(fila_ - 1, kBnRut));
        GridFmtCells(grid_, fila_, "AL", kAlignLeftCenter, kBnEmpleado, kBnEmpleado);
    }
    grid_.SetTextMatrix(fila_, kBnDescrip, "Sub Total");
    grid_.SetTextMatrix(fila_, kBnTipo, " $ ");
    if (grupoSinCalcular_) {
        grid_.SetTextMatrix(fila_, kBnMonto, "no calculado");
        totalSinCalcular_ = true;
    } else {
        grid_.SetTextMatrix(fila_, kBnMonto, Format(sumaGrupo_, "#,##0"));
        total_ += sumaGrupo_;
    }
    GridBackColor(grid_, fila_, -1, 0);
    ++fila_;
}

void Listado::FilaBono(const Recordset& rs) {
    auto num = [&rs](const char* campo) { return rs.Value(campo).Dbl(); };
    auto lng = [&rs](const char* campo) { return rs.Value(campo).Lng(); };
    // Yes/No columns are stored -1/0.
    auto flag = [&rs](const char* campo) { return std::abs(rs.Value(campo).Lng()); };
    const int32_t r = fila_++;
    grid_.SetTextMatrix(r, kBnEmpleado, TrimBlanks(ProperCase(rs.Value("Nombre").Str())));
    // The name column is fixed, whose cells take the headings' centring.
    GridFmtCells(grid_, r, "AL", kAlignLeftCenter, kBnEmpleado, kBnEmpleado);
    // A RUT that does not parse to a positive number shows an empty cell.
    const int32_t rut = NumeroRutTexto(rs.Value("Rut").Str());
    grid_.SetTextMatrix(r, kBnRut, rut > 0 ? FmtRut(rut) : std::string());
    // The month column is filled only for a whole year: 202305 % 100 shows 5.
    if (sel_.mes < 1) grid_.SetTextMatrix(r, kBnMes, std::to_string(lng("AnoMes") % 100));
    grid_.SetTextMatrix(r, kBnSindic, lng("FDesdeSindic") > 0 ? "Si" : "No");
    std::string descrip = TrimBlanks(rs.Value("Descrip").Str());
    // The defined-type half selects 0 as bInverso, so only bonus lines can be marked as an
    // adjustment.
    if (lng("bInverso") != 0) descrip += " (ajuste)";
    grid_.SetTextMatrix(r, kBnDescrip, descrip);
    const double valor = num("Valor");
    const int32_t tipo = lng("TipoValor");
    const double monto = num("Monto");
    // A positive Valor is the amount already calculated in pesos, and it takes precedence over
    // Monto.
    if (valor > 0) {
        grid_.SetTextMatrix(r, kBnTipo, " $ ");
        grid_.SetTextMatrix(r, kBnMonto, Format(valor, "#,##0"));
        sumaGrupo_ += valor;
    } else {
        grid_.SetTextMatrix(r, kBnTipo, Busca(TiposValor, tipo));
        // Type 2 is summed as pesos. Any other type sets the group's "not calculated" flag, and
        // type 4 is shown times 100: a Monto of 0.05 shows 5.00.
        if (tipo == 2) {
            grid_.SetTextMatrix(r, kBnMonto, Format(monto, "#,##0"));
            sumaGrupo_ += monto;
        } else {
            // A percentage, UF or share of the base salary that the month's
            // calculation has not turned into pesos yet.
            grid_.SetTextMatrix(r, kBnMonto, Format(tipo == 4 ? monto * 100 : monto, "#,##0.00"));
            grupoSinCalcular_ = true;
        }
    }
    grid_.SetTextMatrix(r, kBnTipoBono, Busca(kClases, lng("Imponible")));
    grid_.SetTextMatrix(r, kBnSemCorrida, Busca(QelEnv.SiNo, flag("SemCorrida")));
    grid_.SetTextMatrix(r, kBnGratif, Busca(QelEnv.SiNo, flag("Gratif")));
    grid_.SetTextMatrix(r, kBnValHora, Busca(QelEnv.SiNo, flag("HExtra")));
    int32_t proporc = lng("Proporc");
    // A Proporc below 0 or above 99 is replaced by 1 before the lookup. Busca still gives "" for
    // any code beyond the table.
    if (proporc < 0 || proporc >= 100) proporc = 1;
    grid_.SetTextMatrix(r, kBnProporc, Busca(OpcProporcional, proporc));
    grid_.SetTextMatrix(r, kBnIdEmpl, std::to_string(lng("idEmpl")));
}

// Throws when the statement cannot be opened. RsCloser then closes the recordset when the function
// leaves. The grid is cut back to its heading, and redrawing stays off while it is rebuilt.
int32_t Listado::Construye(const DbRef& db, const std::string& sql, const DbParams& p) {
    RecordsetPtr rs = OpenRs(db, sql, p);
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los bonos");
    RsCloser cierra(rs);
    grid_.SetRedraw(false);
    grid_.SetRows(grid_.FixedRows());
    fila_ = grid_.FixedRows();
    bool hay = false;
    for (; !rs->Eof(); rs->MoveNext()) {
        hay = true;
        Espacio(8);
        const std::string ord = rs->Value("Ord").Str();
        if (ord != grupo_) {
            if (grupo_ != "###") Subtotal();
            grupo_ = ord;
            sumaGrupo_ = 0;
            grupoSinCalcular_ = false;
        }
        FilaBono(*rs);
    }
    int32_t nRec = 0;
    // With no records, no total row is written and the function returns 0.
    if (hay) {
        Espacio(3);
        if (sel_.orden == kOrdenNombre || sel_.orden == kOrdenBono)
            Subtotal();
        else
            total_ = sumaGrupo_;  // no subtotals: every record shares one key
        // The count is taken before the total row is written, so it covers the bonus rows and the
        // subtotal rows.
        nRec = fila_ - grid_.FixedRows();
        grid_.SetTextMatrix(fila_, kBnDescrip, "Total");
        grid_.SetTextMatrix(fila_, kBnTipo, " $ ");
        grid_.SetTextMatrix(fila_, kBnMonto, totalSinCalcular_ ? "no calculado" : Format(total_, "#,##0"));
        GridBackColor(grid_, fila_, -1, 0);
        ++fila_;
    }
    GridAddRow(grid_, 2);
    // Scrolls back to the first data row.
    if (grid_.Rows() > grid_.FixedRows()) grid_.SetTopRow(grid_.FixedRows());
    grid_.SetRedraw(true);
    return nRec;
}

}  // namespace

// Keeps at least two rows so that one data row sits under the single heading row.
void IniGridBonos(GridModel& grid) {
    grid.SetCols(kColsBonos);
    if (grid.Rows() < 2) grid.SetRows(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int32_t c = 0; c < kColsBonos; ++c) {
        grid.SetColWidth(c, kCols[size_t(c)].ancho);
        grid.SetColAlignment(c, kCols[size_t(c)].alineacion);
        grid.SetTextMatrix(0, c, kCols[size_t(c)].titulo);
    }
    GridAlign(grid, false);
}

// The month column is shown, 500 wide with the heading "Mes", only when a whole year is listed.
int32_t LlenaBonos(const PayrollContext& ctx, const DbRef& db, const SeleccionBonos& sel, GridModel& grid) {
    const bool anual = sel.mes < 1;
    grid.SetColWidth(kBnMes, anual ? 500 : 0);
    grid.SetTextMatrix(0, kBnMes, anual ? "Mes" : "");
    const std::string nombre = SqlNombreEmpl(true, "Empleados");
    DbParams p;
    // The ORDER BY of a UNION names result columns: each one has its alias.
    std::string sql = "SELECT b.idBono as idBono, Empleados.idEmpl as idEmpl, Empleados.Rut as Rut,"
                      " b.AnoMes as AnoMes, b.Descrip as Descrip, b.TipoValor, b.Monto, b.Valor," +
                      nombre + ",Imponible, FDesdeSindic"
                      ", b.SemCorrida, b.Gratif, b.HExtra, b.Proporc, b.bInverso, s.TSueldo, Empleados.FTermino" +
                      Orden(sel.orden, "b.Descrip") + " FROM (Bonos as b" + Cola(ctx, sel, p);
    // UNION ALL: a bonus line and a defined-type bonus alike in every column
    // are two bonuses, not one.
    sql += " UNION ALL SELECT b.idBonoAdm as idBono, Empleados.idEmpl, Empleados.Rut, b.AnoMes, tb.Descrip,"
           " b.TipoValor, b.Monto, b.Valor," + nombre + ",tb.ImponTrib as Imponible, FDesdeSindic"
           ", tb.SemCorrida, tb.Gratif, tb.HExtra, tb.Proporc, 0 as bInverso, s.TSueldo, Empleados.FTermino" +
           Orden(sel.orden, "tb.Descrip") +
           " FROM ((BonosAdm as b INNER JOIN TiposBono as tb ON b.idEmpresa=tb.idEmpresa And b.idTBono=tb.idTBono)" +
           Cola(ctx, sel, p);
    // The name order sorts by name, then idEmpl, Rut and AnoMes; the other orders start with the
    // description. In both cases the ties are broken down to the bonus id, so the order of rows is
    // repeatable.
    if (sel.orden == kOrdenNombre)
        sql += " ORDER BY " + SqlOrdenEs("Nombre") + ", idEmpl, Rut, AnoMes, Descrip, idBono";
    else
        sql += " ORDER BY Descrip, idBono, " + SqlOrdenEs("Nombre") + ", idEmpl, Rut, AnoMes";
    Listado listado(sel, grid);
    return listado.Construye(db, sql, p);
}

// The period and the cost centre pass straight through. The other arguments are the fixed flags of
// SqlListaEmplSelect.
std::string SqlEmpleadosBonos(const PayrollContext& ctx, int32_t periodo, int32_t idCCosto) {
    return SqlListaEmplSelect(ctx, false, false, true, 0, idCCosto, periodo, true, "");
}

}  // namespace qsr
