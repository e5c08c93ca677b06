// Daily attendance of the employees paid by the day (see Asistencia.h).
#include "monthly/Asistencia.h"

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "monthly/GrabaMes.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// The values EditorCeldaAsistencia returns: no editor, or a text box.
constexpr int32_t kEditNone = 0;
constexpr int32_t kEditText = 1;
constexpr int32_t kAnchoDia = 220;
// Marcado tests for any non-empty text, so "x" is only what a toggle writes.
constexpr const char* kMarca = "x";

// Monday 1 ... Sunday 7.
int DiaSemanaLunes(int32_t fecha) { return (WeekdayVb(fecha) + 5) % 7 + 1; }

struct DefCol {
    const char* t0;
    const char* t1;
    const char* t2;
    int32_t ancho;
    int16_t alineacion;
};
// Indexed by column number, one entry for each column before the first day. The four hidden
// columns get width 0.
constexpr DefCol kColumnas[kAsPrimerDia] = {
    {"", "", "Empleado", 2500, kAlignLeftCenter},
    {"", "", "Rut", 1050, kAlignRightCenter},
    {"", "Días", "Labor.", 600, kAlignCenterCenter},
    {"Domin.", "y", "Festiv.", 600, kAlignCenterCenter},
    {"", "Días", "Trab.", 600, kAlignCenterCenter},
    {"", "", "", 0, kAlignGeneral},
    {"", "", "", 0, kAlignGeneral},
    {"", "", "", 0, kAlignGeneral},
    {"", "", "", 0, kAlignGeneral},
};

// Day d of the month is column kAsPrimerDia + d - 1. Any text in that cell counts as a tick.
bool Marcado(const GridModel& g, int32_t r, int32_t d) { return !g.TextMatrix(r, kAsPrimerDia + d - 1).empty(); }

std::string Nombre(const GridModel& g, int32_t r) { return g.TextMatrix(r, kAsEmpleado); }

// A count typed or stored: NULL when blank, else its leading number.
DbValue Cuenta(const GridModel& g, int32_t r, int32_t c) {
    // A blank cell is stored as NULL rather than 0, so an untyped count stays distinct from a
    // typed zero.
    if (TrimBlanks(g.TextMatrix(r, c)).empty()) return DbValue();
    return DbValue(CLngVb(Val(g.TextMatrix(r, c))));
}

}  // namespace

MesAsistencia LeeMesAsistencia(int32_t anoMes) {
    MesAsistencia m;
    m.anoMes = anoMes;
    const int ano = anoMes / 100;
    const int mes = anoMes % 100;
    m.primerDia = static_cast<int32_t>(DateSerialVb(ano, mes, 1));
    // Day 0 of the next month is the last day of this one; December's month 13 rolls into January.
    // Example: 202402 gives 1 to 29 February, nDias 29.
    m.ultimoDia = static_cast<int32_t>(DateSerialVb(ano, mes + 1, 0));
    m.nDias = m.ultimoDia - m.primerDia + 1;
    for (int32_t f = m.primerDia; f <= m.ultimoDia; ++f)
        if (DiaSemanaLunes(f) == 7) m.domFest[static_cast<size_t>(f - m.primerDia + 1)] = true;
    for (const int32_t f : LeeFestivos(m.primerDia, m.ultimoDia))
        if (f >= m.primerDia && f <= m.ultimoDia) m.domFest[static_cast<size_t>(f - m.primerDia + 1)] = true;
    for (int32_t d = 1; d <= m.nDias; ++d)
        if (m.domFest[static_cast<size_t>(d)]) ++m.domFestMes;
    return m;
}

int32_t CuentaDomFest(const MesAsistencia& m, int32_t dDesde, int32_t dHasta) {
    const bool desdeEnMes = dDesde >= m.primerDia && dDesde <= m.ultimoDia;
    // The 1000 test treats an empty or zero end date as no end date.
    const bool hastaEnMes = dHasta > 1000 && dHasta >= m.primerDia && dHasta <= m.ultimoDia;
    // Employed the whole month: the month's count.
    if (!desdeEnMes && !hastaEnMes) return m.domFestMes;
    const int32_t desde = desdeEnMes ? dDesde : m.primerDia;
    const int32_t hasta = hastaEnMes ? dHasta : m.ultimoDia;
    int32_t n = 0;
    // Example: hired on the 10th of a month whose Sundays fall on 2, 9, 16, 23 and 30, with no
    // holidays: the loop counts 16, 23 and 30, giving 3.
    for (int32_t f = desde; f <= hasta; ++f)
        if (m.domFest[static_cast<size_t>(f - m.primerDia + 1)]) ++n;
    return n;
}

std::string LetraDia(int32_t fecha) {
    static constexpr const char* kLetras[] = {"", "L", "M", "M", "J", "V", "S", "D"};
    // DiaSemanaLunes gives 1 to 7, so slot 0 is never used. Martes and Miércoles share "M".
    return kLetras[DiaSemanaLunes(fecha)];
}

void SetupGridAsistencia(GridModel& g) {
    g.SetRedraw(false);
    // Only the fixed columns at first: ColumnasDias adds the days once the month is known. The
    // grid starts with the three heading rows and one empty data row.
    g.SetCols(kAsPrimerDia);
    g.SetRows(kAsPrimeraFila + 1);
    g.SetFixedRows(kAsPrimeraFila);
    g.SetFixedCols(1);
    GridAlign(g, false);
    for (int32_t c = 0; c < kAsPrimerDia; ++c) {
        const DefCol& d = kColumnas[c];
        g.SetColWidth(c, d.ancho);
        g.SetColAlignment(c, d.alineacion);
        g.SetFixedAlignment(c, kAlignCenterCenter);
        g.SetTextMatrix(0, c, d.t0);
        g.SetTextMatrix(1, c, d.t1);
        g.SetTextMatrix(2, c, d.t2);
    }
    // The names are the fixed column: left-aligned under a centred heading.
    g.SetFixedAlignment(kAsEmpleado, kAlignLeftCenter);
    for (int32_t r = 0; r < kAsPrimeraFila; ++r) {
        g.SetRow(r);
        g.SetCol(kAsEmpleado);
        g.SetCellAlignment(kAlignCenterCenter);
    }
    // Leaves the cursor on the first data row, at the monthly days.
    g.SetRow(kAsPrimeraFila);
    g.SetCol(kAsDiasLabor);
    g.SetRedraw(true);
}

void ColumnasDias(GridModel& g, const MesAsistencia& m) {
    const bool redraw = g.Redraw();
    g.SetRedraw(false);
    const int32_t fila = g.Row();
    const int32_t col = g.Col();
    // Shrinking to the fixed columns before growing rebuilds every day column. A month with fewer
    // days then keeps no column from the previous one.
    g.SetCols(kAsPrimerDia);
    g.SetCols(kAsPrimerDia + m.nDias);
    for (int32_t d = 1; d <= m.nDias; ++d) {
        const int32_t c = kAsPrimerDia + d - 1;
        g.SetTextMatrix(0, c, LetraDia(m.primerDia + d - 1));
        // Day 17 puts "1" in the tens row and "7" in the units row; day 5 leaves the tens row
        // empty.
        g.SetTextMatrix(1, c, d >= 10 ? std::to_string(d / 10) : std::string());
        g.SetTextMatrix(2, c, std::to_string(d % 10));
        g.SetColWidth(c, kAnchoDia);
        g.SetColAlignment(c, kAlignCenterCenter);
        g.SetFixedAlignment(c, kAlignCenterCenter);
        const uint32_t color = m.domFest[static_cast<size_t>(d)] ? kColorRed : 0;
        for (int32_t r = 0; r < kAsPrimeraFila; ++r) GridForeColor(g, r, c, color);
    }
    // The saved cursor is restored only if it still exists. It may have stood on a day column that
    // a shorter month removed.
    if (fila < g.Rows()) g.SetRow(fila);
    if (col < g.Cols()) g.SetCol(col);
    g.SetRedraw(redraw);
}

int32_t LoadAsistencia(PayrollContext& ctx, GridModel& g, const MesAsistencia& m, int32_t idCCosto,
                       FilasCargadas* cargadas) {
    // Read before the grid's own query: a change in between refuses a save
    // instead of being written over.
    if (cargadas) {
        *cargadas = FilasCargadas("AsistDiario", "idAsist");
        cargadas->Toma("AnoMes=? AND idEmpresa=?", {DbValue(m.anoMes), DbValue(ctx.empresa.idEmpresa)});
    }
    // TSueldo=2 picks the month's daily salary rows. The LEFT JOIN keeps employees with no
    // AsistDiario row; their fields come back NULL.
    std::string sql = "SELECT a.idAsist, Empleados.idEmpl," + SqlNombreEmpl(true, "Empleados") +
                      ", Empleados.Rut, s.DiasMensuales, a.DiasTrab, a.DiasFest, a.Diario, Empleados.FIngreso,"
                      " Empleados.FTermino"
                      " FROM (Sueldos as s INNER JOIN Empleados ON s.idEmpresa=Empleados.idEmpresa AND"
                      " s.idEmpl=Empleados.idEmpl)"
                      " LEFT JOIN AsistDiario as a ON s.AnoMes = a.AnoMes And s.idEmpl = a.idEmpl And"
                      " s.idEmpresa = a.idEmpresa"
                      " WHERE s.AnoMes=? And s.TSueldo=2 AND s.idEmpresa=?" +
                      SqlFiltroCCosto(ctx, idCCosto, "s");
    // The private roll stays out of sight here as in every employee list.
    if (!TienePriv(ctx, PrivRolPrivado)) sql += " AND (RolPrivado = 0 OR RolPrivado IS NULL)";
    sql += " ORDER BY ApPaterno, Nombres, ApMaterno, RUT";
    const bool redraw = g.Redraw();
    g.SetRedraw(false);
    // Cutting back to the headings drops the previous load's rows, even when the query returns
    // nothing.
    g.SetRows(kAsPrimeraFila);
    int32_t r = kAsPrimeraFila;
    for (Consulta q(sql, {DbValue(m.anoMes), DbValue(ctx.empresa.idEmpresa)}); !q.Eof(); q.MoveNext(), ++r) {
        g.SetRows(r + 1);
        auto pon = [&g, r](int32_t c, const std::string& t) { g.SetTextMatrix(r, c, t); };
        pon(kAsEmpleado, ProperCase(q.Txt("Nombre")));
        pon(kAsRut, FmtRut(NumeroRutTexto(q.Txt("Rut"))));
        pon(kAsDiasLabor, Format(q.Dbl("DiasMensuales"), ""));
        pon(kAsIdEmpl, std::to_string(q.Lng("idEmpl")));
        pon(kAsIdAsist, q.IsNull("idAsist") ? std::string() : std::to_string(q.Lng("idAsist")));
        // A stored count wins. Otherwise it is counted from the hire and end dates.
        const int32_t domFest =
            q.IsNull("DiasFest") ? CuentaDomFest(m, q.Lng("FIngreso"), q.Lng("FTermino")) : q.Lng("DiasFest");
        pon(kAsDomFest, std::to_string(domFest));
        // The hidden copy lets ValorCeldaAsistencia restore this value when the cell is cleared.
        pon(kAsDomFestIni, std::to_string(domFest));
        pon(kAsDiasTrab, q.IsNull("DiasTrab") ? std::string() : std::to_string(q.Lng("DiasTrab")));
        // Bit j stands for day j + 1. Example: Diario 5 (binary 101) ticks days 1 and 3.
        const int64_t diario = q.IsNull("Diario") ? 0 : static_cast<int64_t>(q.Dbl("Diario"));
        for (int32_t j = 0; j < m.nDias; ++j)
            if (diario & (int64_t{1} << j)) pon(kAsPrimerDia + j, kMarca);
    }
    g.SetRedraw(redraw);
    // r ends one past the last filled row, so this is the number of employees loaded.
    return r - kAsPrimeraFila;
}

int32_t DiarioFila(const GridModel& g, int32_t row, int32_t nDias) {
    int32_t diario = 0;
    // Capped at 31, so the highest bit is 30 and the set stays a positive int32.
    for (int32_t d = 1; d <= nDias && d <= 31; ++d)
        if (Marcado(g, row, d)) diario |= int32_t{1} << (d - 1);
    return diario;
}

int32_t MarcasFila(const GridModel& g, int32_t row, int32_t nDias) {
    int32_t n = 0;
    for (int32_t d = 1; d <= nDias; ++d)
        if (Marcado(g, row, d)) ++n;
    return n;
}

void MarcaFilaAsistencia(GridModel& g, int32_t row) { GridRowDel(g, row, "U", kAsIdAsist, kAsEstado, false); }

int32_t EditorCeldaAsistencia(GridModel& g, int32_t row, int32_t col, const MesAsistencia& m, int32_t& largo) {
    largo = 0;
    // The name and RUT columns, the heading rows, and rows whose monthly days are 0 or blank open
    // nothing.
    if (row < kAsPrimeraFila || row >= g.Rows() || col < kAsDiasLabor) return kEditNone;
    if (Val(g.TextMatrix(row, kAsDiasLabor)) <= 0) return kEditNone;
    if (col == kAsDomFest || col == kAsDiasTrab) {
        largo = 2;
        return kEditText;
    }
    const int32_t d = col - kAsPrimerDia + 1;
    if (d < 1 || d > m.nDias) return kEditNone;
    // A click ticks or clears the day; the days worked follow the marks.
    const int32_t k = MarcasFila(g, row, m.nDias);
    const bool marcado = Marcado(g, row, d);
    g.SetTextMatrix(row, col, marcado ? "" : kMarca);
    g.SetTextMatrix(row, kAsDiasTrab, std::to_string(marcado ? k - 1 : k + 1));
    MarcaFilaAsistencia(g, row);
    return kEditNone;
}

bool ValorCeldaAsistencia(GridModel& g, int32_t row, int32_t col, std::string& texto, const MesAsistencia& m) {
    if (col != kAsDomFest && col != kAsDiasTrab) return true;
    const std::string nombre = Nombre(g, row);
    if (col == kAsDomFest && TrimBlanks(texto).empty()) {
        // Cleared: back to the count as loaded, or the month's.
        texto = g.TextMatrix(row, kAsDomFestIni);
        // An empty loaded value falls back to the month's count.
        if (texto.empty()) texto = std::to_string(m.domFestMes);
    }
    const double v = Val(texto);
    // Only a warning: the value is still accepted.
    if (v > kAsDiasAviso)
        Informa({TipoAviso::Advertencia,
                 "La cantidad de días supera a los " + std::to_string(kAsDiasAviso) + " para " + nombre});
    if (col == kAsDiasTrab) {
        const int32_t marcas = MarcasFila(g, row, m.nDias);
        // Only when ticks exist and differ from the typed count. Refusing returns false before the
        // row is marked, so neither the ticks nor the row's state change. Accepting clears the
        // ticks, and the typed count stands alone.
        if (marcas > 0 && marcas != v) {
            if (!Confirma("La cantidad de días trabajados no calza con los días marcados como tales.\r\n"
                          "¿ Desea quitar las marcas ?",
                          true))
                return false;
            for (int32_t d = 1; d <= m.nDias; ++d) g.SetTextMatrix(row, kAsPrimerDia + d - 1, "");
        }
        const std::string labor = g.TextMatrix(row, kAsDiasLabor);
        // Days worked above the monthly days are warned about but still kept.
        if (Val(labor) < v)
            Informa({TipoAviso::Advertencia, "La cantidad de días supera a los " + labor + " para " + nombre +
                                                 ", la diferencia debería ser cancelada como Horas Extra."});
    }
    MarcaFilaAsistencia(g, row);
    return true;
}

ResultadoValidaAsistencia ValidaAsistencia(const GridModel& g, const MesAsistencia& m) {
    ResultadoValidaAsistencia res;
    int32_t faltan = 0;
    for (int32_t r = kAsPrimeraFila; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, kAsIdEmpl).empty()) continue;
        // Records the cell in res and returns a copy with ok still false, for the window to
        // select.
        auto para = [&](const char* texto, int32_t col) {
            Informa({TipoAviso::Advertencia, texto});
            res.fila = r;
            res.col = col;
            return res;
        };
        // A row without days worked is only counted, and its other checks are skipped. The rows
        // after it are still checked.
        if (TrimBlanks(g.TextMatrix(r, kAsDiasTrab)).empty()) {
            ++faltan;
            continue;
        }
        if (TrimBlanks(g.TextMatrix(r, kAsDomFest)).empty())
            return para("Falta ingresar los días domingo o festivos que le correspondan para el cálculo de la semana "
                        "corrida.",
                        kAsDomFest);
        if (Val(g.TextMatrix(r, kAsDiasTrab)) > m.nDias)
            return para("La cantidad de días trabajados es inválida.", kAsDiasTrab);
        if (Val(g.TextMatrix(r, kAsDomFest)) > m.domFestMes)
            return para("La cantidad de días domingos y festivos es inválida.", kAsDomFest);
    }
    // Answering yes returns ok false with no cell chosen, so the user can fill the rows in.
    // Answering no lets the save go ahead with those counts NULL.
    if (faltan >= 1 &&
        Confirma("Falta ingresar los días trabajados de " + std::to_string(faltan) +
                 " empleados.\r\nPuede hacerlo marcando cada día o ingresando el valor.\r\n¿ Desea ingresar los datos "
                 "faltantes ahora ?"))
        return res;
    res.ok = true;
    return res;
}

ResultadoGrabaAsistencia SaveAsistencia(PayrollContext& ctx, GridModel& g, const MesAsistencia& m,
                                        const std::string& origen, FilasCargadas* cargadas) {
    ResultadoGrabaAsistencia res;
    const int32_t empresa = ctx.empresa.idEmpresa;
    // Pairs a written grid row with the key an insert returned (0 for an update). The grid is
    // changed only after the commit.
    struct Escrita {
        int32_t fila;
        int32_t id;
    };
    std::vector<Escrita> escritas;
    int32_t fila = -1;
    std::vector<int64_t> vigiladas;
    for (int32_t r = kAsPrimeraFila; r < g.Rows(); ++r)
        if (g.TextMatrix(r, kAsEstado) == "U" && SuId(g, r, kAsIdAsist) > 0) vigiladas.push_back(SuId(g, r, kAsIdAsist));
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, vigiladas);
        LiqsInvalidadas liqs(ctx, m.anoMes);
        for (int32_t r = kAsPrimeraFila; r < g.Rows(); ++r) {
            const std::string estado = g.TextMatrix(r, kAsEstado);
            if (estado.empty() || g.TextMatrix(r, kAsIdEmpl).empty()) continue;
            // Remembered so a failure can name the employee whose row was being written.
            fila = r;
            const int32_t idEmpl = SuId(g, r, kAsIdEmpl);
            const int32_t diario = DiarioFila(g, r, m.nDias);
            int32_t nuevo = 0;
            if (estado == "I") {
                const std::string sql = "INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario)"
                                        " VALUES (?,?,?,?,?,?)";
                const DbParams p{DbValue(m.anoMes),          DbValue(idEmpl),
                                 DbValue(empresa),           Cuenta(g, r, kAsDiasTrab),
                                 Cuenta(g, r, kAsDomFest),   DbValue(diario)};
                nuevo = static_cast<int32_t>(t.InsertaOFalla(sql, "idAsist", p));
            } else if (estado == "U") {
                // The key is matched together with the employee and the company, so an idAsist
                // from another employee or company changes nothing.
                t.Escribe("UPDATE AsistDiario SET DiasTrab=?,DiasFest=?,Diario=? WHERE idAsist=? And idEmpl=?"
                          " And idEmpresa=?",
                          {Cuenta(g, r, kAsDiasTrab), Cuenta(g, r, kAsDomFest), DbValue(diario),
                           DbValue(SuId(g, r, kAsIdAsist)), DbValue(idEmpl), DbValue(empresa)});
            }
            escritas.push_back({r, nuevo});
            // The stored result no longer matches the attendance.
            liqs.Invalida(ctx, origen, idEmpl, Nombre(g, r));
        }
        t.Commit();
        // Confirmada runs only after a successful commit. An exception before it skips both.
        liqs.Confirmada();
        res.liqBorradas = liqs.Nombres();
        res.reliq = liqs.Reliq();
    } catch (const std::exception& ex) {
        // Before the first row is reached (for example, a refusal from GrabacionVigilada), the
        // generic message is used.
        const bool deFila = fila >= kAsPrimeraFila;
        const FallaGrilla f = ExplicaFallaGrilla(
            ex, avisa, g, kAsPrimeraFila, kAsIdAsist, fila, "SaveAsistencia",
            "No se pudo grabar la asistencia; no se guardó ningún cambio.",
            deFila ? "No se pudo grabar la asistencia de " + Nombre(g, fila) + "; no se guardó ningún cambio."
                   : std::string());
        res.fila = f.fila;
        res.error = f.error;
        res.filaCambiada = f.filaCambiada;
        return res;
    }
    for (const Escrita& w : escritas) {
        // Only inserts return a key above 0. Updated rows keep theirs. Clearing the state means
        // the next save skips the row.
        if (w.id > 0) g.SetTextMatrix(w.fila, kAsIdAsist, std::to_string(w.id));
        g.SetTextMatrix(w.fila, kAsEstado, "");
    }
    // Inserted and updated rows together.
    res.filas = static_cast<int32_t>(escritas.size());
    res.ok = true;
    return res;
}

}  // namespace qsr
