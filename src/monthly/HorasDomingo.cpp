// Sunday hours (see HorasDomingo.h).
#include "monthly/HorasDomingo.h"

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "monthly/GrabaGrilla.h"
#include "monthly/GrabaMes.h"
#include "monthly/SueldosColumnas.h"
#include "monthly/SueldosEdicion.h"
#include "payroll/EstadoLiq.h"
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

// The editor kinds EditorCeldaDomingo returns: no editor, a text box and a list.
constexpr int32_t kEditNone = 0;
constexpr int32_t kEditText = 1;
constexpr int32_t kEditList = 3;

// One column's title, width and alignment, as SetupGridDomingo applies them.
struct DefCol {
    const char* titulo;
    int32_t ancho;
    int16_t alineacion;
};
// Indexed by column number, so the entries must follow the order of the kDo column constants; the
// three untitled zero-width entries are columns the clerk does not see.
constexpr DefCol kColumnas[kDoCols] = {
    {"Empleado", 3000, kAlignLeftCenter},      {"Rut", 1050, kAlignRightCenter},
    {"Día", 700, kAlignRightCenter},           {"% Adicional", 1000, kAlignRightCenter},
    {"Horas", 1050, kAlignRightCenter},        {"Hrs. Extra", 1050, kAlignRightCenter},
    {"% Hr. Extra", 1000, kAlignRightCenter},  {"", 0, kAlignGeneral},
    {"", 0, kAlignGeneral},                    {"", 0, kAlignGeneral},
};

// A blank name marks a row as unused, both in the checks and in the save.
std::string Nombre(const GridModel& g, int32_t r) { return g.TextMatrix(r, kDoEmpleado); }

void Advierte(const std::string& t) { Informa({TipoAviso::Advertencia, t}); }

}  // namespace

// Redraw is off while the columns change; one empty data row is left below the fixed rows for the
// first entry, and row 0 gets the titles.
void SetupGridDomingo(GridModel& g) {
    g.SetRedraw(false);
    g.SetCols(kDoCols);
    g.SetFixedCols(0);
    g.SetRows(kDoPrimeraFila + 1);
    g.SetFixedRows(kDoPrimeraFila);
    GridAlign(g, false);
    for (int32_t c = 0; c < kDoCols; ++c) {
        g.SetColWidth(c, kColumnas[c].ancho);
        g.SetColAlignment(c, kColumnas[c].alineacion);
        g.SetTextMatrix(0, c, kColumnas[c].titulo);
    }
    g.SetRedraw(true);
}

// Every day of the month is tested: for March 2024, whose first day is a Friday, the result is 3,
// 10, 17, 24 and 31.
std::vector<int32_t> DomingosMes(int32_t anoMes) {
    std::vector<int32_t> dias;
    const int32_t n = DiasDelMes(anoMes);
    const int32_t primero = FechaYMD(anoMes / 100, anoMes % 100, 1);
    for (int32_t d = 1; d <= n; ++d)
        if (WeekdayVb(primero + d - 1) == 1) dias.push_back(d);  // 1: Sunday
    return dias;
}

int32_t LoadDomingo(PayrollContext& ctx, GridModel& g, const CargaDomingo& p) {
    // Only a copy reads another month; the stored-rows snapshot below always concerns p.anoMes.
    const int32_t mes = p.copia ? AnoMesAnterior(p.anoMes / 100, p.anoMes % 100) : p.anoMes;
    // Read before the grid's own query: a change in between refuses a save
    // instead of being written over.
    if (p.cargadas && !p.copia) {
        *p.cargadas = FilasCargadas("HorasDomingo", "idHrsDomingo");
        // Taken only for a normal load; for a copy the cargadas object is left as it was.
        p.cargadas->Toma("AnoMes=? AND idEmpresa=?", {DbValue(p.anoMes), DbValue(ctx.empresa.idEmpresa)});
    }
    std::string sql = "SELECT h.idHrsDomingo, h.idEmpl, h.AnoMes, h.Dia, h.Horas, h.HrsExtra, h.PorcAdic, h.PorcExtra, " +
                      SqlNombreEmpl(true, "Empleados") +
                      ", Empleados.Rut"
                      " FROM (HorasDomingo as h INNER JOIN Empleados ON h.idEmpl=Empleados.idEmpl And"
                      " h.idEmpresa=Empleados.idEmpresa)"
                      " LEFT JOIN Sueldos ON h.idEmpl=Sueldos.idEmpl AND h.AnoMes=Sueldos.AnoMes And"
                      " h.idEmpresa=Sueldos.idEmpresa"
                      " WHERE h.AnoMes=? AND h.idEmpresa=?";
    // Bound in placeholder order: month, then company, then the optional employee.
    DbParams params{DbValue(mes), DbValue(ctx.empresa.idEmpresa)};
    if (p.idEmplFiltro != 0) {
        sql += " AND h.IdEmpl = ?";
        params.push_back(DbValue(p.idEmplFiltro));
    }
    // The cost-centre test goes on the LEFT JOINed Sueldos row of the same month.
    sql += SqlFiltroCCosto(ctx, p.idCCosto, "Sueldos");
    // Without the privilege, only employees with RolPrivado 0 or NULL remain.
    if (!TienePriv(ctx, PrivRolPrivado)) sql += " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
    if (p.copia) sql += " AND Activo=1";
    // idHrsDomingo last keeps one employee's several Sundays in stored order.
    sql += " ORDER BY ApPaterno, Nombres, ApMaterno, RUT, idHrsDomingo";
    // The caller's redraw state is restored at the end, so a load inside a larger update keeps
    // drawing off.
    const bool redraw = g.Redraw();
    g.SetRedraw(false);
    // Drops every data row and keeps only the fixed ones; each record then adds its own row.
    g.SetRows(kDoPrimeraFila);
    int32_t r = kDoPrimeraFila;
    for (Consulta q(sql, params); !q.Eof(); q.MoveNext(), ++r) {
        g.SetRows(r + 1);
        auto pon = [&g, r](int32_t c, const std::string& t) { g.SetTextMatrix(r, c, t); };
        pon(kDoEmpleado, ProperCase(q.Txt("Nombre")));
        pon(kDoRut, FmtRut(NumeroRutTexto(q.Txt("Rut"))));
        pon(kDoDia, std::to_string(q.Lng("Dia")));
        pon(kDoHoras, Format(q.Dbl("Horas"), "#,##0.00"));
        pon(kDoHrsExtra, Format(q.Dbl("HrsExtra"), "#,##0.00"));
        // Rates are stored as single-precision fractions: shown in percent
        // with the decimal the grid keeps.
        pon(kDoPorcAdic, Format(Redondea(q.Dbl("PorcAdic") * 100, 4), "#,##0.0"));
        pon(kDoPorcExtra, Format(Redondea(q.Dbl("PorcExtra") * 100, 4), "#,##0.0"));
        pon(kDoIdEmpl, std::to_string(q.Lng("idEmpl")));
        if (p.copia) {
            pon(kDoEstado, "I");
        } else {
            pon(kDoIdHrs, std::to_string(q.Lng("idHrsDomingo")));
        }
    }
    g.SetRedraw(redraw);
    // r ends one past the last filled row, so this is the number of records loaded.
    return r - kDoPrimeraFila;
}

int32_t CuentaDomingoActivos(const PayrollContext& ctx, int32_t anoMes) {
    Consulta q("SELECT Count(*) as n FROM HorasDomingo h INNER JOIN Empleados ON h.idEmpresa=Empleados.idEmpresa And"
               " h.idEmpl=Empleados.idEmpl WHERE h.AnoMes=? AND h.idEmpresa=? AND Empleados.Activo=1",
               {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)});
    // Only rows of active employees in the month are counted.
    return q.Eof() ? 0 : q.Lng("n");
}

int32_t EditorCeldaDomingo(GridModel& g, int32_t row, int32_t col, bool mesCerrado, int32_t& largo) {
    largo = 0;
    // Closed months, fixed rows, the Rut column and columns past kDoPorcExtra are never editable.
    if (mesCerrado || row < kDoPrimeraFila || col == kDoRut || col > kDoPorcExtra) return kEditNone;
    // A row without an employee id allows only the employee cell, so an employee is chosen first.
    if (g.TextMatrix(row, kDoIdEmpl).empty() && col != kDoEmpleado) return kEditNone;
    // Columns from kDoPorcAdic on stay locked until the row has a day above 0.
    if (col >= kDoPorcAdic && Val(g.TextMatrix(row, kDoDia)) <= 0) return kEditNone;
    switch (col) {
        case kDoEmpleado:
            // Whether the employee can be changed depends on the row's stored key, through
            // NoCambiarEmpl.
            return NoCambiarEmpl(g.TextMatrix(row, kDoIdHrs));
        case kDoDia:
            return kEditList;
        default:
            // Plain numbers in the regional form, so that accepting the cell
            // reads back the same value.
            g.SetTextMatrix(row, col, NumeroPlano(g.TextMatrix(row, col)));
            // The text box takes at most 5 characters.
            largo = 5;
            return kEditText;
    }
}

void EligeEmpleadoDomingo(const PayrollContext& ctx, GridModel& g, int32_t row, int32_t idEmpl) {
    g.SetTextMatrix(row, kDoIdEmpl, std::to_string(idEmpl));
    g.SetTextMatrix(row, kDoRut, FmtRut(GetRutEmpl(ctx, idEmpl)));
    // Rates are filled with their minimums only when blank, so a rate already typed in a changed
    // row stays.
    if (g.TextMatrix(row, kDoPorcAdic).empty()) g.SetTextMatrix(row, kDoPorcAdic, Format(kDoPorcAdicMin, ""));
    if (g.TextMatrix(row, kDoPorcExtra).empty()) g.SetTextMatrix(row, kDoPorcExtra, Format(kDoPorcExtraMin, ""));
}

bool ValorCeldaDomingo(int32_t col, std::string& texto) {
    // Text that CifraDeCelda refuses ends here without a warning.
    if (!CifraDeCelda(texto)) return false;
    // Read as the single-precision value the table keeps.
    const float v = static_cast<float>(ValDbl(texto));
    switch (col) {
        case kDoPorcAdic:
            // For example, 25 warns and is refused; 30 passes and is rewritten with one decimal.
            if (v < kDoPorcAdicMin) {
                Advierte("El porcentaje adicional por horas en domingo no puede ser menor que 30%.");
                return false;
            }
            if (v > kDoPorcAdicMax) {
                Advierte("El porcentaje adicional por horas en domingo no puede ser mayor que 300%.");
                return false;
            }
            texto = Format(v, "#,##0.0");
            return true;
        case kDoHoras:
        case kDoHrsExtra:
            // Hours below 0, or at or above kDoHorasTope, are refused without a warning.
            if (v < 0 || v >= kDoHorasTope) return false;
            texto = Format(v, "#,##0.00");
            return true;
        case kDoPorcExtra:
            if (v < kDoPorcExtraMin) {
                Advierte("El porcentaje de hora extra no puede ser menor que 50%.");
                return false;
            }
            if (v >= kDoPorcExtraTope) {
                Advierte("El porcentaje de hora extra debe ser menor que 200%.");
                return false;
            }
            texto = Format(v, "#,##0.0");
            return true;
        default:
            // Other columns pass with their text unchanged.
            return true;
    }
}

// Marks the row "U" through GridRowDel, which is given kDoIdHrs and kDoEstado as the key and state
// columns.
void MarcaFilaDomingo(GridModel& g, int32_t row) { GridRowDel(g, row, "U", kDoIdHrs, kDoEstado, false); }

ResultadoValidaDomingo ValidaDomingo(const GridModel& g) {
    ResultadoValidaDomingo res;
    // Rows are checked in grid order and the first failure returns, with its warning already shown
    // and fila and col set; ok stays false.
    for (int32_t r = kDoPrimeraFila; r < g.Rows(); ++r) {
        if (Nombre(g, r).empty() || g.RowHeight(r) <= 0) continue;
        auto para = [&](const char* texto, int32_t col) {
            Advierte(texto);
            res.fila = r;
            res.col = col;
            return res;
        };
        if (Val(g.TextMatrix(r, kDoDia)) <= 0) return para("Debe ingresar un día.", kDoDia);
        // A row needs some hours: either plain or extra hours above 0 is enough.
        if (ValDbl(g.TextMatrix(r, kDoHoras)) <= 0 && ValDbl(g.TextMatrix(r, kDoHrsExtra)) <= 0)
            return para("Debe ingresar una cantidad de horas.", kDoHoras);
        if (ValDbl(g.TextMatrix(r, kDoPorcAdic)) < kDoPorcAdicMin)
            return para("El porcentaje adicional debe ser al menos 30%.", kDoPorcAdic);
        if (ValDbl(g.TextMatrix(r, kDoPorcExtra)) < kDoPorcExtraMin)
            return para("El porcentaje de hora extra debe ser al menos 50%.", kDoPorcExtra);
    }
    res.ok = true;
    return res;
}

ResultadoGrabaDomingo SaveDomingo(PayrollContext& ctx, GridModel& g, EstadoDomingo& e) {
    ResultadoGrabaDomingo res;
    const int32_t empresa = ctx.empresa.idEmpresa;
    const int32_t anoMes = e.anoMes;
    struct Escrita {
        int32_t fila;
        int32_t id;
    };
    std::vector<Escrita> escritas;
    int32_t fila = -1;
    // The stored rows the save updates or deletes, as the grid loaded them.
    std::vector<int64_t> vigiladas(e.idsBorrar.begin(), e.idsBorrar.end());
    for (int32_t r = kDoPrimeraFila; r < g.Rows(); ++r) {
        const std::string estado = g.TextMatrix(r, kDoEstado);
        // Only stored rows (key above 0) with a name and a U or D state are watched; new rows have
        // nothing to compare.
        if ((estado == "U" || estado == "D") && !Nombre(g, r).empty() && SuId(g, r, kDoIdHrs) > 0)
            vigiladas.push_back(SuId(g, r, kDoIdHrs));
    }
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(&e.cargadas, vigiladas);
        LiqsInvalidadas liqs(ctx, anoMes);
        if (!e.idsBorrar.empty()) {
            // The queued ids are written into the SQL as a list rebuilt from numbers; month and
            // company are bound.
            t.Escribe(DeleteJoinSql(DbSession.Dialect, "HorasDomingo",
                                    " WHERE idHrsDomingo IN (" + SqlIntList(ListaIds(e.idsBorrar)) +
                                        ") AND AnoMes=? And idEmpresa=?"),
                      {DbValue(anoMes), DbValue(empresa)});
        }
        // Deleted rows first, so that a day deleted and entered again in a
        // new row is stored anew.
        for (const bool borrar : {true, false}) {
            for (int32_t r = kDoPrimeraFila; r < g.Rows(); ++r) {
                const std::string estado = g.TextMatrix(r, kDoEstado);
                // Each pass takes only its own rows: D rows in the first, every other non-blank
                // state in the second.
                if (estado.empty() || Nombre(g, r).empty() || (estado == "D") != borrar) continue;
                // fila names the row being written if a statement throws.
                fila = r;
                const int32_t idEmpl = SuId(g, r, kDoIdEmpl);
                const DbValue dia(SuId(g, r, kDoDia));
                const DbValue horas(ValDbl(g.TextMatrix(r, kDoHoras)));
                const DbValue extra(ValDbl(g.TextMatrix(r, kDoHrsExtra)));
                // Percent back to the stored fraction: 30.0 becomes 0.3.
                const DbValue adic(ValDbl(g.TextMatrix(r, kDoPorcAdic)) / 100);
                const DbValue porcExtra(ValDbl(g.TextMatrix(r, kDoPorcExtra)) / 100);
                int32_t nuevo = 0;
                if (estado == "I") {
                    const std::string sql =
                        "INSERT INTO HorasDomingo (idEmpresa, AnoMes, idEmpl, Dia, Horas, HrsExtra, PorcAdic, PorcExtra )"
                        " VALUES (?,?,?,?,?,?,?,? )";
                    const DbParams p{DbValue(empresa), DbValue(anoMes), DbValue(idEmpl), dia,
                                     horas,            extra,           adic,            porcExtra};
                    // The new key is kept apart and put into the grid only after the commit.
                    nuevo = static_cast<int32_t>(t.InsertaOFalla(sql, "idHrsDomingo", p));
                } else if (estado == "U") {
                    t.Escribe("UPDATE HorasDomingo SET   idEmpl=?, Dia=?, Horas=?, HrsExtra=?, PorcAdic=?,"
                              " PorcExtra=? WHERE idHrsDomingo=? And idEmpresa=?",
                              {DbValue(idEmpl), dia, horas, extra, adic, porcExtra,
                               DbValue(SuId(g, r, kDoIdHrs)), DbValue(empresa)});
                } else if (estado == "D" && !g.TextMatrix(r, kDoIdHrs).empty()) {
                    // A D row without a stored key writes nothing, but it still goes to escritas
                    // and still invalidates its employee's month.
                    t.Escribe(DeleteJoinSql(DbSession.Dialect, "HorasDomingo",
                                            " WHERE idHrsDomingo=? And idEmpresa=?"),
                              {DbValue(SuId(g, r, kDoIdHrs)), DbValue(empresa)});
                }
                escritas.push_back({r, nuevo});
                // The stored result no longer matches the Sunday hours.
                liqs.Invalida(ctx, e.origen, idEmpl, Nombre(g, r));
            }
        }
        // Commit comes before the log lines and names are taken, so a failed commit publishes
        // neither.
        t.Commit();
        liqs.Confirmada();
        res.liqBorradas = liqs.Nombres();
        res.reliq = liqs.Reliq();
    } catch (const std::exception& ex) {
        // With no row reached yet, only the general sentence is used and no row is named.
        const bool deFila = fila >= kDoPrimeraFila;
        const FallaGrilla f =
            ExplicaFallaGrilla(ex, avisa, g, kDoPrimeraFila, kDoIdHrs, fila, "SaveDomingo",
                               "No se pudieron grabar las horas en domingo; no se guardó ningún cambio.",
                               deFila ? "No se pudieron grabar las horas en domingo de " + Nombre(g, fila) +
                                            " (día " + g.TextMatrix(fila, kDoDia) + "); no se guardó ningún cambio."
                                      : std::string());
        res.fila = f.fila;
        res.error = f.error;
        res.filaCambiada = f.filaCambiada;
        return res;
    }
    // The grid is changed only after the commit: new keys go into kDoIdHrs and each written row's
    // state is cleared, so a second save does not repeat them.
    for (const Escrita& w : escritas) {
        if (w.id > 0) g.SetTextMatrix(w.fila, kDoIdHrs, std::to_string(w.id));
        g.SetTextMatrix(w.fila, kDoEstado, "");
    }
    // The queued deletions are stored, so the queue is emptied.
    e.idsBorrar.clear();
    // Counts every row handled, deletions included.
    res.filas = static_cast<int32_t>(escritas.size());
    res.ok = true;
    return res;
}

}  // namespace qsr
