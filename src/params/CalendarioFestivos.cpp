// The holiday calendar (see CalendarioFestivos.h).
#include "params/CalendarioFestivos.h"

#include <string>
#include <vector>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "params/Invalidacion.h"
#include "payroll/EmpresaMant.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "grid/GridFormat.h"
#include "grid/GridModel.h"

namespace qsr {
namespace {

// Column 0 is hidden (width 0), so columns 1 to 7 are Monday to Sunday and a column number is the
// same weekday number computed below.
constexpr int32_t kColumnas = 8;
constexpr int32_t kFilas = 7;
// Column 7 is Sunday, which is painted red when the month is drawn and refused by MarcaDia.
constexpr int32_t kColDomingo = 7;
// The first three letters of the weekday names, Monday first.
constexpr const char* kDias[] = {"", "Lun", "Mar", "Mié", "Jue", "Vie", "Sáb", "Dom"};

// The holiday as the clerk knows it.
std::string NombreFestivo(int32_t fecha) { return "el feriado del " + FmtFechaTexto(fecha, 1); }

// Any non-zero text colour counts as marked, so the cell's colour is the mark that MarcaDia
// toggles.
bool EsRojo(const GridModel& g, int32_t fila, int32_t col) { return g.CellFormat(fila, col).foreColor != 0; }

}  // namespace

void PreparaCalendario(GridModel& grid) {
    grid.SetCols(kColumnas);
    grid.SetRows(kFilas);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    GridAlign(grid, false);
    grid.SetColWidth(0, 0);
    for (int32_t c = 1; c < kColumnas; ++c) {
        grid.SetColWidth(c, 800);
        grid.SetColAlignment(c, kAlignCenterCenter);
        grid.SetFixedAlignment(c, kAlignCenterCenter);
        grid.SetTextMatrix(0, c, kDias[c]);
    }
}

void LlenaCalendario(GridModel& grid, int32_t ano, int32_t mes, DiasCalendario& dias) {
    const int32_t primero = static_cast<int32_t>(DateSerialVb(ano, mes, 1));
    // Monday 1 to Sunday 7.
    const int32_t w = (WeekdayVb(primero) + 5) % 7 + 1;
    const int32_t n = DaysInMonth(ano, mes);

    // Dropping to the header row and growing back to seven rows clears the previous month's
    // numbers and colours from the body.
    grid.SetRows(grid.FixedRows());
    grid.SetRows(kFilas);
    // The "Dom" heading is painted red as well.
    GridForeColor(grid, 0, kColDomingo, kColorFestivo);
    // Resetting the table zeroes fecha for the days past the month's end, which
    // HayCambiosCalendario and GrabaCalendario then skip.
    dias = DiasCalendario{};
    int32_t fila = 1;
    // Day 1 starts in its weekday's column of the first body row, and each Sunday wraps to Monday
    // of the next row. For a 31-day month starting on a Sunday, day 31 lands on row 6, column 2,
    // so six week rows are enough.
    int32_t col = w;
    for (int32_t d = 1; d <= n; ++d) {
        DiaCalendario& x = dias[static_cast<size_t>(d)];
        // Each day keeps its date serial, counted on from the first of the month.
        x.fecha = primero + d - 1;
        x.fila = fila;
        x.col = col;
        grid.SetTextMatrix(fila, col, std::to_string(d));
        if (col == kColDomingo) GridForeColor(grid, fila, col, kColorFestivo);
        if (++col > kColDomingo) {
            col = 1;
            ++fila;
        }
    }
}

void CargaCalendario(GridModel& grid, int32_t ano, int32_t mes, DiasCalendario& dias, FilasCargadas* cargadas) {
    LlenaCalendario(grid, ano, mes, dias);
    int32_t desde = 0, hasta = 0;
    RangoMes(DateSerialVb(ano, mes, 1), desde, hasta);
    if (cargadas) {
        *cargadas = FilasCargadas("Festivos", "Fecha");
        cargadas->Toma("Fecha >= ? AND Fecha <= ?", {DbValue(desde), DbValue(hasta)});
    }
    for (int32_t f : LeeFestivos(desde, hasta)) {
        // desde is the month's first day, so a holiday on the 18th gives f − desde = 17 and lands
        // in entry 18.
        DiaCalendario& x = dias[static_cast<size_t>(f - desde + 1)];
        // Both flags are set, so the day shows as marked but does not count as a change.
        x.festivo = x.guardado = true;
        if (cargadas) cargadas->Nombra(f, NombreFestivo(f));
        GridForeColor(grid, x.fila, x.col, kColorFestivo);
    }
}

bool MarcaDia(GridModel& grid, int32_t fila, int32_t col, DiasCalendario& dias) {
    // Every Sunday is a rest day already.
    if (fila < 1 || fila >= grid.Rows() || col < 1 || col >= kColDomingo) return false;
    const std::string& t = grid.TextMatrix(fila, col);
    const int32_t d = static_cast<int32_t>(Val(t));
    // A cell whose text is not a day number from 1 to 31 is refused.
    if (d < 1 || d > 31) return false;
    DiaCalendario& x = dias[static_cast<size_t>(d)];
    const bool rojo = EsRojo(grid, fila, col);
    // A red cell goes back to colour 0 and loses its mark; any other cell turns red and is marked.
    GridForeColor(grid, fila, col, rojo ? 0 : kColorFestivo);
    x.festivo = !rojo;
    return true;
}

bool HayCambiosCalendario(const DiasCalendario& dias) {
    for (const DiaCalendario& x : dias)
        if (x.fecha > 0 && x.festivo != x.guardado) return true;
    return false;
}

GrabacionFestivos GrabaCalendario(PayrollContext& ctx, int32_t anoMes, DiasCalendario& dias, FilasCargadas* cargadas) {
    GrabacionFestivos g;
    PendientesDelLiq pendientes;
    std::vector<int64_t> quitados;
    for (const DiaCalendario& x : dias)
        if (x.fecha > 0 && x.guardado && !x.festivo) quitados.push_back(x.fecha);
    std::vector<int64_t> cambiados;
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        // The window stays on the month: its next save is checked against
        // what this one stores.
        GrabacionVigilada t(cargadas, quitados);
        // Newly marked days are checked against rows another user added since the snapshot was
        // taken.
        for (const DiaCalendario& x : dias)
            if (x.fecha > 0 && x.festivo && !x.guardado)
                t.CompruebaNueva("Fecha=?", {DbValue(x.fecha)}, NombreFestivo(x.fecha));
        for (const DiaCalendario& x : dias) {
            if (x.fecha <= 0 || x.festivo == x.guardado) continue;
            cambiados.push_back(x.fecha);
            if (x.festivo)
                t.Escribe("INSERT INTO Festivos (Fecha) VALUES (?)", {DbValue(x.fecha)});
            else
                t.Escribe("DELETE FROM Festivos WHERE Fecha=?", {DbValue(x.fecha)});
            ++g.cambios;
        }
        // Results are removed only when some day changed, and inside the same transaction, so a
        // failed save keeps them.
        if (g.cambios > 0)
            g.resultadosBorrados =
                BorraResultados(ctx, "Festivos", {anoMes, FiltroResultados::SemanaCorrida, {}}, pendientes);
        t.Commit();
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        g.cambios = 0;
        g.resultadosBorrados = 0;
        const std::optional<std::string> porque = CausaFallaGrabacion(avisa, e);
        if (!porque) throw;
        g.error = *porque;
        return g;
    }
    // The notices gathered by BorraResultados are published only after the commit has succeeded.
    pendientes.Publica();
    if (cargadas)
        for (int64_t f : cambiados) cargadas->Nombra(f, NombreFestivo(static_cast<int32_t>(f)));
    // Only now are the marks what the table holds.
    for (DiaCalendario& x : dias) x.guardado = x.festivo;
    g.ok = true;
    return g;
}

int32_t CopiaFestivosAnoAnterior(int32_t ano) {
    const int32_t desde = static_cast<int32_t>(DateSerialVb(ano - 1, 1, 1));
    const int32_t hasta = static_cast<int32_t>(DateSerialVb(ano - 1, 12, 31));
    int32_t agregadas = 0;
    DbTransaction t(DbSession.Db);
    for (int32_t f : LeeFestivos(desde, hasta)) {
        // Built from the year, month and day, so 29 February rolls into 1
        // March of a year without it.
        const int32_t nueva = static_cast<int32_t>(DateSerialVb(ano, MonthVb(f), DayVb(f)));
        // The NOT EXISTS guard makes the insert count 0 for a date the year already holds, so
        // agregadas counts only added dates. For example, a 29 February moved onto a 1 March that
        // is already stored adds nothing.
        const int32_t n = ExecSql(DbSession.Db,
                                  "INSERT INTO Festivos (Fecha) SELECT ? WHERE NOT EXISTS"
                                  " (SELECT 1 FROM Festivos WHERE Fecha=?)",
                                  {DbValue(nueva), DbValue(nueva)}, true);
        // This returns before Commit, so the inserts already run are not committed.
        if (n < 0) return -1;
        agregadas += n;
    }
    t.Commit();
    return agregadas;
}

DescargaFestivos DescargaFestivosAno(const PayrollContext& ctx, int32_t ano) {
    DescargaFestivos d;
    // Replacing a whole year of a table every company reads is the
    // administrator's.
    d.permitido = TienePriv(ctx, PrivDatosBasicos);
    if (!d.permitido) return d;
    // The guard is built before the download, so a failure inside UpdFestivos is held back from
    // showing its own box and is read back through Callo and Frase.
    GuardadoQueAvisa avisa;
    d.obtenidas = UpdFestivos(ano, d.ultima, true);
    if (avisa.Callo()) d.noGrabadas = avisa.Frase();
    return d;
}

}  // namespace qsr
