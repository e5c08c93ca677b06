// The re-liquidation list grid (see ListaReliq.h).
#include "reliq/ListaReliq.h"

#include <array>
#include <cmath>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/EstadoLiq.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Reliquidacion.h"
#include "reliq/ReliqInterno.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// Each entry of kCols gives a column's upper heading, lower heading, width and alignment, in
// column-index order: ColumnaPorLlenar reads a heading by column index, so an entry moved here
// names the wrong column. The last seven entries have width 0.
constexpr int16_t kIzq = kAlignLeftCenter;
constexpr int16_t kDer = kAlignRightCenter;
constexpr std::array<ColumnaReliq, kColsReliq> kCols = {{
    {"", "", 300, kAlignCenterCenter},
    {"", "Empleado", 2500, kIzq},
    {"", "Rut", 1050, kDer},
    {"", "Descripción", 2000, kIzq},
    {"", "Monto", 1050, kDer},
    {"Impon.", "Trib.", -1, kIzq},
    {"", "Desde", 900, kDer},
    {"", "Hasta", 900, kDer},
    {"", "UTM/Mes", 900, kDer},
    {"", "$/Mes", 900, kDer},
    {"Difer.", "Impto.", 900, kDer},
    {"Difer.", "AFP", 900, kDer},
    {"Difer.", "Salud", 900, kDer},
    {"Difer.", "CCAF", 900, kDer},
    {"Dif. Trab.", "Seg Ces", 1000, kDer},
    {"Difer.", "Retenc 3%", 1000, kDer},
    {"", "Saldo", 1050, kDer},
    {"Difer", "SIS", 1000, kDer},
    {"Difer.", "Seg. Acc.", 1000, kDer},
    {"Difer. Empr", "Seg Ces.", 1000, kDer},
    {"", "", 0, kAlignGeneral},
    {"", "", 0, kAlignGeneral},
    {"", "", 0, kAlignGeneral},
    {"", "", 0, kAlignGeneral},
    {"", "", 0, kAlignGeneral},
    {"", "", 0, kAlignGeneral},
    {"", "", 0, kAlignGeneral},
}};

// Appended to every refusal of a typed month, so the clerk sees the expected format.
const char* const kEntradaMes = "\r\nDebe ingresar mm/aaaa";

std::string Celda(const GridModel& g, int32_t r, int32_t c) { return g.TextMatrix(r, c); }
// Val then CLngVb: an empty or non-numeric cell reads as 0, so the hidden key and month columns
// read 0 when unset.
int32_t Entero(const GridModel& g, int32_t r, int32_t c) { return CLngVb(Val(g.TextMatrix(r, c))); }
// Amounts are shown grouped with no decimals; the save and the totals read them back with ValDbl.
std::string Pesos(double v) { return Format(v, "#,##0"); }

// A month typed alone: digits with an optional sign.
bool EsEntero(const std::string& t) {
    // An optional leading sign is skipped. For example, "3" and "-5" pass, while "+", "" and
    // "3/24" fail, so only a bare number is read as a month of the selected year.
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// The warning is shown first, then the offending cell is selected so the clerk lands on it.
void Rechaza(GridModel& g, int32_t row, int32_t col, const std::string& aviso) {
    Informa({TipoAviso::Advertencia, aviso});
    GridSelRange(g, row, col);
}

// The results of the last calculation no longer hold for a changed row.
void VaciaResultados(GridModel& g, int32_t row) {
    // Empties every column from kRqUtmMes to kRqSaldo. The save then writes the empty Caja
    // difference as NULL, and CalcReliqGrid takes an empty Caja cell as a row to calculate again.
    for (int32_t c = kRqUtmMes; c <= kRqSaldo; ++c) g.SetTextMatrix(row, c, "");
}

void Marca(GridModel& g, int32_t row, const GridPicturePtr& marca) {
    GridCellPicAlign(g, row, kRqMarca, marca, 0, kAlignCenterCenter);
}

// A row counts as calculated when its $/Mes cell holds a non-zero number; an empty cell reads as
// 0, so it counts as not calculated.
bool Calculada(const GridModel& g, int32_t row) { return ValDbl(Celda(g, row, kRqFijoMes)) != 0; }

// A row is filled from the employee on, left to right: the heading of the
// first empty cell before col is where the clerk has to start.
std::string ColumnaPorLlenar(const GridModel& g, int32_t row, int32_t col) {
    int32_t c = kRqEmpleado;
    while (c < col - 1 && !TrimBlanks(Celda(g, row, c)).empty()) ++c;
    const std::string arriba = kCols[static_cast<size_t>(c)].arriba;
    const std::string abajo = kCols[static_cast<size_t>(c)].abajo;
    return arriba.empty() ? abajo : arriba + " " + abajo;
}

}  // namespace

// Any stored value other than the two single kinds, including 0 from an unset column, becomes
// kTipoImpTrib. Load, edit and bulk entry all pass through here, so the grid only ever holds one
// of three codes.
int32_t TipoReliq(int32_t guardado) {
    return guardado == kTipoTrib || guardado == kTipoImpon ? guardado : kTipoImpTrib;
}

std::string EtiquetaTipoReliq(int32_t tipo) {
    switch (TipoReliq(tipo)) {
        case kTipoTrib: return "Tribut";
        case kTipoImpon: return "Impon.";
        default: return "Imp. y Trib.";
    }
}

// The oldest month a re-liquidation may start in, 24 months back: for payment month 202406 it is
// 202206. Both the cell edit and ValidaReliqGrid use this.
int32_t MesMinimoReliq(int32_t anoMesPago) { return AnoMesAdd(anoMesPago, -24); }

void SetUpReliqGrid(GridModel& grid) {
    grid.SetCols(kColsReliq);
    // Rows are grown before they are fixed, so at least one data row always follows the heading
    // rows.
    if (grid.Rows() < kFilaDatosReliq + 1) grid.SetRows(kFilaDatosReliq + 1);
    grid.SetFixedRows(kFilaDatosReliq);
    grid.SetFixedCols(0);
    PonColumnasReliq(grid, kCols.data(), kColsReliq);
    GridAlign(grid, false);
}

FilasCargadas ReliqCargadas() { return FilasCargadas("Reliquidacion", "idReliq", "una reliquidación"); }

// Fills the grid with the payment month's re-liquidations, ordered by start month and then key,
// and returns how many it read. The LEFT JOIN to the salary row of that month is what
// FiltroReliqMes filters the cost centre on. A recordset that cannot be opened raises QsrError.
int32_t LoadReliqGrid(const PayrollContext& ctx, const DbRef& db, int32_t anoMesPago, int32_t idCCosto,
                      GridModel& grid, FilasCargadas* cargadas) {
    // Read before the grid's own query: a change in between refuses a save
    // instead of being written over.
    if (cargadas) {
        *cargadas = ReliqCargadas();
        // The snapshot covers every re-liquidation of the month for the company, whatever the cost
        // centre shown.
        cargadas->Toma("AnoMes=? AND idEmpresa=?", {DbValue(anoMesPago), DbValue(ctx.empresa.idEmpresa)});
    }
    const std::string sql =
        "SELECT re.idReliq, re.idEmpl, re.AnoMesInicio, re.AnoMesTermino, re.Descrip, re.ImpTrib, re.Monto,"
        " re.UTMsMes, re.FijoMes, re.DifImpuesto, re.DifAFP, re.DifIsapre, re.DifSegCesEmpl, re.DifRetenc3P,"
        " re.Saldo, re.DifSegCesEmpr, re.DifSegAcc, re.DifSISEmpr, re.DifCCAF, Empleados.Rut, " +
        SqlNombreEmpl(true) +
        " FROM (Reliquidacion as re INNER JOIN Empleados ON re.idEmpresa=Empleados.idEmpresa And"
        " re.idEmpl=Empleados.idEmpl)"
        " LEFT JOIN Sueldos ON re.idEmpresa=Sueldos.idEmpresa AND re.idEmpl=Sueldos.idEmpl AND"
        " re.AnoMes=Sueldos.AnoMes" +
        FiltroReliqMes(ctx, idCCosto, "Sueldos", "re.AnoMesInicio, re.idReliq");
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(anoMesPago), DbValue(ctx.empresa.idEmpresa)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las reliquidaciones");
    RsCloser cierra(rs);

    grid.SetRedraw(false);
    // Cutting the grid back to its fixed rows drops the rows of any earlier load, including typed
    // rows that were never saved.
    grid.SetRows(grid.FixedRows());
    // A new load shows no row marked, so the heading's "all marked" goes too.
    GridCellPicture(grid, 1, kRqMarca);
    int32_t n = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const Recordset& q = *rs;
        auto num = [&q](const char* campo) { return q.Value(campo).Dbl(); };
        const int32_t r = grid.Rows();
        grid.SetRows(r + 1);
        grid.SetTextMatrix(r, kRqEmpleado, ProperCase(q.Value("Nombre").Str()));
        const int32_t rut = NumeroRutTexto(q.Value("Rut").Str());
        // A RUT whose number reads as 0 or less is shown empty rather than formatted.
        grid.SetTextMatrix(r, kRqRut, rut > 0 ? FmtRut(rut) : std::string());
        grid.SetTextMatrix(r, kRqDescrip, TrimBlanks(q.Value("Descrip").Str()));
        grid.SetTextMatrix(r, kRqMonto, Pesos(num("Monto")));
        const int32_t tipo = TipoReliq(q.Value("ImpTrib").Lng());
        // kRqImpTrib keeps the code that the save writes, and kRqTipo the label the clerk sees.
        grid.SetTextMatrix(r, kRqImpTrib, std::to_string(tipo));
        grid.SetTextMatrix(r, kRqTipo, EtiquetaTipoReliq(tipo));
        const int32_t inicio = q.Value("AnoMesInicio").Lng();
        const int32_t termino = q.Value("AnoMesTermino").Lng();
        // The hidden yyyymm numbers are what the checks and the save read; Desde and Hasta are
        // only their display.
        grid.SetTextMatrix(r, kRqInicio, std::to_string(inicio));
        grid.SetTextMatrix(r, kRqDesde, FmtAnoMes(inicio, 0));
        grid.SetTextMatrix(r, kRqTermino, std::to_string(termino));
        grid.SetTextMatrix(r, kRqHasta, FmtAnoMes(termino, 0));
        grid.SetTextMatrix(r, kRqUtmMes, Format(num("UTMsMes"), "#,##0.00"));
        grid.SetTextMatrix(r, kRqFijoMes, Pesos(num("FijoMes")));
        grid.SetTextMatrix(r, kRqDifImpto, Pesos(num("DifImpuesto")));
        grid.SetTextMatrix(r, kRqDifAfp, Pesos(num("DifAFP")));
        // The save writes health plus Caja into DifIsapre, so the Caja part is taken out here. For
        // example, a stored 15000 with DifCCAF 3000 shows 12000, and saving adds the 3000 back.
        grid.SetTextMatrix(r, kRqDifSalud, Pesos(num("DifIsapre") - num("DifCCAF")));
        // An empty Caja difference is what marks a row as not calculated.
        grid.SetTextMatrix(r, kRqDifCcaf, q.Fields("DifCCAF").IsNull() ? std::string() : Pesos(num("DifCCAF")));
        grid.SetTextMatrix(r, kRqDifSegCes, Pesos(num("DifSegCesEmpl")));
        // A NULL retention shows empty rather than 0.
        grid.SetTextMatrix(r, kRqDifRetenc,
                           q.Fields("DifRetenc3P").IsNull() ? std::string() : Pesos(num("DifRetenc3P")));
        grid.SetTextMatrix(r, kRqSaldo, Pesos(num("Saldo")));
        grid.SetTextMatrix(r, kRqDifSegCesEmpr, Pesos(num("DifSegCesEmpr")));
        grid.SetTextMatrix(r, kRqDifSegAcc, Pesos(num("DifSegAcc")));
        grid.SetTextMatrix(r, kRqDifSis, Pesos(num("DifSISEmpr")));
        grid.SetTextMatrix(r, kRqIdEmpl, std::to_string(q.Value("idEmpl").Lng()));
        grid.SetTextMatrix(r, kRqIdReliq, std::to_string(q.Value("idReliq").Lng()));
        ++n;
    }
    GridAddRow(grid, 3);
    grid.SetRedraw(true);
    return n;
}

// Prepares a cell for editing and returns the editor it needs. The editor is left as
// default-constructed whenever editing is refused: outside the data area, in a closed month, on
// the RUT (which is filled from the employee), or out of column order.
EditorCeldaReliq ReliqBeforeEdit(GridModel& grid, int32_t row, int32_t col, bool mesCerrado,
                                 const GridPicturePtr& marca) {
    EditorCeldaReliq e;
    if (row < kFilaDatosReliq || row >= grid.Rows() || col < 0 || col >= kColsReliq) return e;
    if (mesCerrado || col == kRqRut) return e;
    // Rows are entered one after another.
    if (col == kRqEmpleado && TrimBlanks(Celda(grid, row - 1, kRqMonto)).empty()) return e;
    // Each cell needs the one to its left filled, so a row is entered from the employee
    // rightwards.
    if (col > kRqEmpleado && TrimBlanks(Celda(grid, row, col - 1)).empty()) {
        Informa({TipoAviso::Advertencia, "Debe ingresar ordenadamente por columna los datos: primero " +
                                             ColumnaPorLlenar(grid, row, col) + "."});
        return e;
    }
    switch (col) {
        case kRqMarca:
            // The mark toggles: a marked row is cleared, and an unmarked row is marked only when
            // it has an employee and has been calculated.
            if (FilaMarcadaReliq(grid, row)) {
                GridCellPicture(grid, row, kRqMarca);
            } else if (!TrimBlanks(Celda(grid, row, kRqIdEmpl)).empty() && Calculada(grid, row)) {
                Marca(grid, row, marca);
            }
            break;
        case kRqEmpleado:
            e.tipo = NoCambiarEmpl(Celda(grid, row, kRqIdReliq));
            break;
        case kRqDescrip:
            e = {kReliqEditorTexto, 50};
            break;
        case kRqMonto: {
            const std::string t = TrimBlanks(Celda(grid, row, kRqMonto));
            // The grouped amount is rewritten as a bare number, so the editor opens on digits
            // only.
            if (!t.empty()) grid.SetTextMatrix(row, kRqMonto, Format(ValDbl(t), "0"));
            e = {kReliqEditorTexto, 10};
            break;
        }
        case kRqTipo:
            e.tipo = kReliqEditorLista;
            break;
        case kRqDesde:
        case kRqHasta: {
            const int32_t mes = Entero(grid, row, col == kRqDesde ? kRqInicio : kRqTermino);
            // The month opens as mm/yyyy from its hidden number, for example 202403 as "03/2024",
            // a form that LeeMesReliq reads back.
            if (mes > 0) grid.SetTextMatrix(row, col, MesBarraAno(mes));
            e = {kReliqEditorTexto, 7};
            break;
        }
        default:
            break;
    }
    return e;
}

// A bare number up to 12 is a month of anoSel: "3" with anoSel 2024 gives 202403. Anything else,
// "13" included, is parsed as month and year.
int32_t LeeMesReliq(const std::string& texto, int32_t anoSel) {
    const std::string t = TrimBlanks(texto);
    double fecha = 0;
    if (EsEntero(t) && Val(t) <= 12) {
        fecha = DateSerialVb(anoSel, CLngVb(Val(t)), 1);
    } else {
        fecha = ParseFecha(t, "my");
    }
    // A text that gives no date reads as the day before every month.
    if (fecha <= 0) fecha = 0;
    return AnoMesDe(fecha);
}

// Splits yyyymm into month and year: 202403 gives "03/2024".
std::string MesBarraAno(int32_t anoMes) { return Format(anoMes % 100, "00") + "/" + std::to_string(anoMes / 100); }

// Applies an edited value to its row and returns false when the edit is refused, leaving the row
// untouched; texto comes back as the text the cell should show. An accepted change flags the row
// as modified, empties its results and removes its mark.
bool ReliqAfterEdit(const PayrollContext& ctx, GridModel& grid, int32_t row, int32_t col, std::string& texto,
                    int32_t anoSel, int32_t anoMesPago, const EleccionReliq& eleccion) {
    texto = TrimBlanks(texto);
    bool cambia = false;
    switch (col) {
        case kRqMonto:
            // An emptied amount is left as typed and counts as no change.
            if (!texto.empty()) {
                texto = Pesos(ValDbl(texto));
                cambia = true;
            }
            break;
        case kRqEmpleado: {
            if (eleccion.idEmpl <= 0) return false;
            // Choosing the same employee again is no change, yet the RUT is rewritten from the
            // employee either way.
            cambia = eleccion.idEmpl != Entero(grid, row, kRqIdEmpl);
            grid.SetTextMatrix(row, kRqIdEmpl, std::to_string(eleccion.idEmpl));
            grid.SetTextMatrix(row, kRqRut, FmtRut(GetRutEmpl(ctx, eleccion.idEmpl)));
            // A row gets the combined kind only when it has none, so re-choosing the employee
            // keeps a kind already chosen.
            if (TrimBlanks(Celda(grid, row, kRqImpTrib)).empty()) {
                grid.SetTextMatrix(row, kRqImpTrib, std::to_string(kTipoImpTrib));
                grid.SetTextMatrix(row, kRqTipo, EtiquetaTipoReliq(kTipoImpTrib));
            }
            break;
        }
        case kRqTipo:
            // Choosing a kind always counts as a change, even when it is the same kind.
            grid.SetTextMatrix(row, kRqImpTrib, std::to_string(TipoReliq(eleccion.tipo)));
            texto = EtiquetaTipoReliq(eleccion.tipo);
            cambia = true;
            break;
        case kRqDesde: {
            if (texto.empty()) {
                Rechaza(grid, row, col, "Debe ingresar un mes de inicio (mm/aaaa).");
                return false;
            }
            const int32_t mes = LeeMesReliq(texto, anoSel);
            if (mes < MesMinimoReliq(anoMesPago)) {
                Rechaza(grid, row, col, "El mes ingresado " + MesBarraAno(mes) + " es muy antiguo." + kEntradaMes);
                return false;
            }
            // The start must fall strictly before the payment month, while the end may equal it.
            // With payment month 202406, a start of 202405 passes and 202406 is refused.
            if (mes >= anoMesPago) {
                Rechaza(grid, row, col,
                        "El mes ingresado " + MesBarraAno(mes) + " debe ser anterior al mes de reliquidación." +
                            kEntradaMes);
                return false;
            }
            grid.SetTextMatrix(row, kRqInicio, std::to_string(mes));
            texto = FmtAnoMes(mes, 0);
            cambia = true;
            break;
        }
        case kRqHasta: {
            if (texto.empty()) {
                Rechaza(grid, row, col, "Debe ingresar un mes de término (mm/aaaa).");
                return false;
            }
            const int32_t mes = LeeMesReliq(texto, anoSel);
            // The end is checked here only against the start; an end after the payment month is
            // refused later by ValidaReliqGrid when saving.
            if (mes < Entero(grid, row, kRqInicio)) {
                Rechaza(grid, row, col,
                        "El mes ingresado " + MesBarraAno(mes) + " debe ser igual o posterior al mes inicial." +
                            kEntradaMes);
                return false;
            }
            grid.SetTextMatrix(row, kRqTermino, std::to_string(mes));
            texto = FmtAnoMes(mes, 0);
            cambia = true;
            break;
        }
        default:
            break;
    }
    if (cambia) {
        // The "M" flag is what makes CalcReliqGrid calculate the row again, even when it has
        // results.
        grid.SetTextMatrix(row, kRqCambio, "M");
        VaciaResultados(grid, row);
        GridCellPicture(grid, row, kRqMarca);
    }
    GridRowDel(grid, row, "U", kRqIdReliq, kRqEstado, false);
    GridAddRows(grid, row, 5);
    return true;
}

bool BorraFilaReliq(GridModel& grid, int32_t row) {
    // Rows out of range and rows with no employee give false without change.
    if (row < kFilaDatosReliq || row >= grid.Rows()) return false;
    if (TrimBlanks(Celda(grid, row, kRqEmpleado)).empty()) return false;
    // New rows too are kept, hidden: the save still clears the employee's
    // result of the payment month.
    grid.SetTextMatrix(row, kRqEstado, "D");
    // A zero height hides the row. It stays in the grid, and TotalesReliq still sums its cells.
    grid.SetRowHeight(row, 0);
    grid.SetRows(grid.Rows() + 1);
    return true;
}

// Writes the amount, months and kind into a row and empties its results. The months are written as
// given, with none of the checks a typed month gets.
void EscribeDetalleReliq(GridModel& grid, int32_t row, int32_t desde, int32_t hasta, int32_t monto, int32_t tipo) {
    grid.SetTextMatrix(row, kRqMonto, Pesos(monto));
    grid.SetTextMatrix(row, kRqInicio, std::to_string(desde));
    grid.SetTextMatrix(row, kRqDesde, FmtAnoMes(desde, 0));
    grid.SetTextMatrix(row, kRqTermino, std::to_string(hasta));
    grid.SetTextMatrix(row, kRqHasta, FmtAnoMes(hasta, 0));
    grid.SetTextMatrix(row, kRqImpTrib, std::to_string(TipoReliq(tipo)));
    grid.SetTextMatrix(row, kRqTipo, EtiquetaTipoReliq(tipo));
    VaciaResultados(grid, row);
    GridRowDel(grid, row, "U", kRqIdReliq, kRqEstado, false);
}

// Returns the first problem as a message, or an empty string when the entry can be applied. There
// is no 24-month lower bound here: an older start is refused only by ValidaReliqGrid when saving.
std::string ChkModMasiva(const ModMasiva& m, int32_t anoMesPago) {
    if (m.monto <= 0) return "Ingrese un monto a aplicar.";
    if (m.desde < 1 || m.hasta < 1) return "Debe ingresar el mes de inicio y mes de término.";
    if (m.hasta < m.desde) return "El orden de los meses es incorrecto.";
    if (m.hasta > anoMesPago) return "El mes final debe ser anterior o igual al mes de reliquidación.";
    if (TrimBlanks(m.descrip).empty()) return "Ingrese una descripción.";
    return "";
}

int32_t AplicaModMasiva(const PayrollContext& ctx, GridModel& grid, const ModMasiva& m,
                        const std::vector<EmpleadoReliq>& empleados) {
    const std::string descrip = TrimBlanks(m.descrip);
    int32_t r = kFilaDatosReliq;
    int32_t n = 0;
    grid.SetRedraw(false);
    for (const EmpleadoReliq& e : empleados) {
        while (r < grid.Rows() && !TrimBlanks(Celda(grid, r, kRqIdEmpl)).empty()) ++r;
        if (r >= grid.Rows()) grid.SetRows(r + 1);
        grid.SetTextMatrix(r, kRqEmpleado, ProperCase(e.nombre));
        // The RUT and the kind as choosing the employee in the grid gives
        // them, so the row reads and edits like one typed by hand.
        grid.SetTextMatrix(r, kRqRut, FmtRut(GetRutEmpl(ctx, e.idEmpl)));
        grid.SetTextMatrix(r, kRqIdEmpl, std::to_string(e.idEmpl));
        grid.SetTextMatrix(r, kRqInicio, std::to_string(m.desde));
        grid.SetTextMatrix(r, kRqDesde, FmtAnoMes(m.desde, 0));
        grid.SetTextMatrix(r, kRqTermino, std::to_string(m.hasta));
        grid.SetTextMatrix(r, kRqHasta, FmtAnoMes(m.hasta, 0));
        grid.SetTextMatrix(r, kRqMonto, Pesos(m.monto));
        grid.SetTextMatrix(r, kRqDescrip, descrip);
        grid.SetTextMatrix(r, kRqImpTrib, std::to_string(kTipoImpTrib));
        grid.SetTextMatrix(r, kRqTipo, EtiquetaTipoReliq(kTipoImpTrib));
        // Flagged as modified so CalcReliqGrid calculates the row once it has been saved and has a
        // key.
        grid.SetTextMatrix(r, kRqCambio, "M");
        GridRowDel(grid, r, "I", kRqIdReliq, kRqEstado, false);
        ++n;
    }
    GridAddRow(grid, 3);
    grid.SetRedraw(true);
    return n;
}

// Calculates each stored row that needs it and returns how many it tried, failed ones included.
// Rows with no key are skipped. A row is tried when its Caja cell is empty, when it is flagged as
// modified, or when it follows a tried row of the same employee. For example, with employee A
// changed, A, A, then B unchanged: all three A rows are tried and B is not.
int32_t CalcReliqGrid(PayrollContext& ctx, GridModel& grid, bool bForce, const CalculaReliqFn& calcula) {
    int32_t ultimo = 0;
    int32_t n = 0;
    for (int32_t r = kFilaDatosReliq; r < grid.Rows(); ++r) {
        if (TrimBlanks(Celda(grid, r, kRqIdReliq)).empty()) continue;
        const int32_t idEmpl = Entero(grid, r, kRqIdEmpl);
        const bool calcular = Celda(grid, r, kRqDifCcaf).empty() || !Celda(grid, r, kRqCambio).empty() ||
                              (ultimo > 0 && idEmpl == ultimo);
        if (!calcular) {
            ultimo = 0;
            continue;
        }
        ultimo = idEmpl;
        ++n;
        const int32_t idReliq = Entero(grid, r, kRqIdReliq);
        const std::string nombre = Celda(grid, r, kRqEmpleado);
        const bool ok = calcula ? calcula(ctx, idReliq, idEmpl, bForce, nombre)
                                : CalcReliquidacion(ctx, idReliq, idEmpl, bForce, nombre);
        // Only a successful calculation clears the flag, so a failed row is tried again next time.
        if (ok) grid.SetTextMatrix(r, kRqCambio, "");
    }
    return n;
}

bool FilaMarcadaReliq(const GridModel& grid, int32_t row) {
    // A row counts as marked when its mark cell holds a picture; rows out of range count as
    // unmarked.
    return row >= 0 && row < grid.Rows() && grid.CellFormat(row, kRqMarca).picture != nullptr;
}

void MarcaTodasReliq(GridModel& grid, const GridPicturePtr& marca) {
    grid.SetRedraw(false);
    // The heading's mark cell in row 1 acts as the toggle: when it is set, every mark is cleared;
    // otherwise calculated rows are marked.
    const bool quitar = FilaMarcadaReliq(grid, 1);
    Marca(grid, 1, quitar ? nullptr : marca);
    for (int32_t r = kFilaDatosReliq; r < grid.Rows(); ++r) {
        // The loop stops at the first row with no employee, so rows after a gap are not reached.
        if (TrimBlanks(Celda(grid, r, kRqIdEmpl)).empty()) break;
        if (quitar)
            GridCellPicture(grid, r, kRqMarca);
        else if (!FilaMarcadaReliq(grid, r) && Calculada(grid, r))
            Marca(grid, r, marca);
    }
    grid.SetRedraw(true);
}

// Returns one string per column: "Totales" under the name, and sums of every column from
// kRqDifImpto to kRqDifSegCesEmpr over all data rows. Empty cells add 0, and every other column is
// left empty.
std::vector<std::string> TotalesReliq(const GridModel& grid) {
    std::vector<std::string> t(static_cast<size_t>(kColsReliq));
    // In the name column: the mark column is too narrow for the word, and
    // the grid printer cuts a text to its column.
    t[kRqEmpleado] = "Totales";
    for (int32_t c = kRqDifImpto; c <= kRqDifSegCesEmpr; ++c) {
        double suma = 0;
        for (int32_t r = kFilaDatosReliq; r < grid.Rows(); ++r) suma += ValDbl(Celda(grid, r, c));
        t[size_t(c)] = Pesos(suma);
    }
    return t;
}

}  // namespace qsr
