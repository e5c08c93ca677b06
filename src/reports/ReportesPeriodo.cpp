// The period reports (see ReportesPeriodo.h).
#include "reports/ReportesPeriodo.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <vector>
#include <cstdlib>

#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "grid/DateText.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "payroll/DiasMes.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/Vacaciones.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"

namespace qsr {

// The three filters LlenaFiltroEmpleados accepts, each with its list label. Any other code makes
// it return -1.
const OpcionFiltro kOpcionesFiltro[3] = {
    {"Retenc. 3%", kFiltroRetenc3P}, {"Seg. Covid", kFiltroSegCovid}, {"Seguro Censantía", kFiltroSegCesantia}};

namespace {

// One column of a grid: heading, width and alignment. A width of 0 hides the column.
struct ColDef {
    const char* titulo;
    int32_t ancho;
    int16_t alineacion;
};

// Lays a grid out from its column table: N columns, one heading row, no fixed column. It keeps at
// least two rows so one data row exists under the heading.
template <size_t N>
void IniGrid(GridModel& grid, const std::array<ColDef, N>& cols) {
    grid.SetCols(static_cast<int32_t>(N));
    if (grid.Rows() < 2) grid.SetRows(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    GridAlign(grid, false);
    for (size_t c = 0; c < N; ++c) {
        grid.SetColWidth(static_cast<int32_t>(c), cols[c].ancho);
        grid.SetColAlignment(static_cast<int32_t>(c), cols[c].alineacion);
        grid.SetTextMatrix(0, static_cast<int32_t>(c), cols[c].titulo);
    }
}

// Hides the private roll (alias e) from a user without its right.
std::string SinRolPrivado(const PayrollContext& ctx) {
    // The condition assumes the employees table is aliased e. It is empty for a user who holds the
    // private-roll right.
    return ctx.usuario.RolPrivado ? std::string() : " AND (e.RolPrivado = 0 OR e.RolPrivado IS NULL)";
}

// A RUT that does not parse to a positive number shows as empty text.
std::string RutTexto(const std::string& rut) {
    const int32_t n = NumeroRutTexto(rut);
    return n > 0 ? FmtRut(n) : std::string();
}

// Grows the grid so that row r and a few more exist.
void Espacio(GridModel& grid, int32_t r) {
    // Grows the grid once r reaches the last row, keeping four rows spare. For example, with 10
    // rows and r at 9 it sets 14 rows. Each filler later trims the grid back with SetRows(r).
    if (r >= grid.Rows() - 1) grid.SetRows(r + 5);
}

// LlenaFiltroEmpleados sets the heading of the fifth column, which holds the withholding for the
// 3% filter and is blank for the others.
constexpr std::array<ColDef, kColsFiltro> kColsFiltroDef = {{
    {"RUT", 1100, kAlignRightCenter},
    {"Nombre", 3000, kAlignLeftCenter},
    {"Ingreso", 1100, kAlignRightCenter},
    {"Término", 1100, kAlignRightCenter},
    {"", 1100, kAlignRightCenter},
}};

constexpr std::array<ColDef, kColsVenc> kColsVencDef = {{
    {"Nombre", 3000, kAlignLeftCenter},
    {"RUT", 1050, kAlignRightCenter},
    {"Fecha", 1050, kAlignRightCenter},
    {"Descripción", 4200, kAlignLeftCenter},
    {"", 0, kAlignGeneral},
}};

constexpr std::array<ColDef, kColsDias> kColsDiasDef = {{
    {"Empleado", 3500, kAlignLeftCenter},
    {"Rut", 1050, kAlignRightCenter},
    {"Desde", 1050, kAlignRightCenter},
    {"Días", 700, kAlignRightCenter},
    {"Hábiles", 700, kAlignRightCenter},
    {"", 0, kAlignGeneral},
}};

constexpr std::array<ColDef, kColsSucursal> kColsSucursalDef = {{
    {"N°", 500, kAlignRightCenter},
    {"Tipo", 700, kAlignCenterCenter},
    {"Sucursal", 2000, kAlignLeftCenter},
    {"Comuna", 1500, kAlignLeftCenter},
    {"N° Trab.", 900, kAlignRightCenter},
}};

constexpr std::array<ColDef, kColsGratif> kColsGratifDef = {{
    {"Empleado", 3200, kAlignLeftCenter},
    {"RUT", 1050, kAlignRightCenter},
    {"Pagado", 1000, kAlignRightCenter},
    {"Actualizado", 1000, kAlignRightCenter},
    {"Período", 1000, kAlignRightCenter},
    {"Diferencia", 900, kAlignRightCenter},
    {"Meses", 700, kAlignRightCenter},
    {"Ult. Mes", 900, kAlignRightCenter},
    {"", 0, kAlignGeneral},
}};

constexpr std::array<ColDef, kColsVacaciones> kColsVacacionesDef = {{
    {"Nombre", 2800, kAlignLeftCenter},
    {"RUT", 1050, kAlignRightCenter},
    {"F. Rec. Vac.", 1100, kAlignRightCenter},
    {"F. Ingreso", 1100, kAlignRightCenter},
    {"F. Termino", 1100, kAlignRightCenter},
    {"+ Deveng.", 1000, kAlignRightCenter},
    {"+ Progresiv.", 1000, kAlignRightCenter},
    {"- Usa. Prev.", 1000, kAlignRightCenter},
    {"- Usados", 1000, kAlignRightCenter},
    {"= Saldo", 1000, kAlignRightCenter},
    {"", 0, kAlignGeneral},
}};

// The two hidden columns carry the print marker "." and the format marker "B" that LlenaRentas
// writes.
constexpr std::array<ColDef, kColsRentas> kColsRentasDef = {{
    {"Nombre", 2800, kAlignLeftCenter},
    {"RUT", 1050, kAlignRightCenter},
    {"Fecha Ingreso", 1200, kAlignLeftCenter},
    {"Centro Costo", 2000, kAlignLeftCenter},
    {"Cargo", 2500, kAlignLeftCenter},
    {"Renta", 1200, kAlignRightCenter},
    {"", 0, kAlignLeftCenter},
    {"", 0, kAlignLeftCenter},
}};

// The third column is the month, whose width LlenaDesctos sets for a whole year; the last column
// keeps the employee id.
constexpr std::array<ColDef, kColsDesctos> kColsDesctosDef = {{
    {"Empleado", 2900, kAlignLeftCenter},
    {"Rut", 1050, kAlignRightCenter},
    {"", 0, kAlignGeneral},
    {"Descripción", 4000, kAlignLeftCenter},
    {"Tipo", 500, kAlignCenterCenter},
    {"Monto", 1200, kAlignRightCenter},
    {"", 0, kAlignGeneral},
}};

// The labels of the branch types (1 head office, 2 branch).
constexpr std::array<const char*, 3> kTiposSucursal = {"", "Matriz", "Sucursal"};

}  // namespace

// ---- filtered employee list ----

void IniGridFiltro(GridModel& grid) { IniGrid(grid, kColsFiltroDef); }

// Lists one row per salary row of the employee in anoMes that meets the chosen condition. An
// unknown filter returns -1 before the grid is touched.
int32_t LlenaFiltroEmpleados(const PayrollContext& ctx, const DbRef& db, int32_t filtro, int32_t anoMes,
                             GridModel& grid) {
    std::string condicion;
    switch (filtro) {
    case kFiltroRetenc3P: condicion = " And s.Retenc3P <> 0"; break;
    case kFiltroSegCovid: condicion = " And s.SegCovid <> 0"; break;
    // Unlike the other two filters, this condition is on the employee record and not on the
    // month's salary row.
    case kFiltroSegCesantia: condicion = " And e.ConSegCes IN (1,7)"; break;
    default: return -1;
    }
    const bool retencion = filtro == kFiltroRetenc3P;
    grid.SetTextMatrix(0, kFeValor, retencion ? "Retención 3%" : "");
    std::string sql = "SELECT e.idEmpl, e.RUT, e.Nombre, e.FIngreso, e.FTermino";
    // Only the 3% filter joins Resumen, by the same employee and month, to read the two
    // withholding amounts.
    if (retencion) sql += ", r.Retenc3P, r.RelRetenc3P";
    sql += " FROM (Empleados as e INNER JOIN Sueldos as s ON e.idEmpresa = s.idEmpresa AND e.idEmpl = s.idEmpl)";
    if (retencion)
        sql += " LEFT JOIN Resumen as r ON s.idEmpresa=r.idEmpresa And s.idEmpl = r.idEmpl AND s.AnoMes = r.AnoMes";
    sql += " WHERE e.idEmpresa=? And s.AnoMes=?";
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    // An empty list of the user's centres adds no centre condition.
    if (!permitidos.empty()) sql += " AND s.idCCosto IN ( " + permitidos + " )";
    sql += SinRolPrivado(ctx) + condicion + " ORDER BY e.Nombre, e.idEmpl";

    // The two values are bound in order: the company, then the month.
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)});
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer la lista de trabajadores");
    RsCloser cierra(rs);
    grid.SetRedraw(false);
    grid.SetRows(grid.FixedRows());
    int32_t r = grid.FixedRows();
    double total = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++r) {
        Espacio(grid, r);
        grid.SetTextMatrix(r, kFeRut, RutTexto(rs->Value("RUT").Str()));
        grid.SetTextMatrix(r, kFeNombre, ProperCase(TrimBlanks(rs->Value("Nombre").Str())));
        grid.SetTextMatrix(r, kFeIngreso, FmtFecha(rs->Value("FIngreso").Dbl(), "dd mmm yyyy"));
        grid.SetTextMatrix(r, kFeTermino, FmtFecha(rs->Value("FTermino").Dbl(), "dd mmm yyyy"));
        if (retencion) {
            // The cell shows the sum of the worker's 3% withholding and the related withholding;
            // the listing's total adds these sums.
            const double monto = rs->Value("Retenc3P").Dbl() + rs->Value("RelRetenc3P").Dbl();
            grid.SetTextMatrix(r, kFeValor, Format(monto, "#,##0"));
            total += monto;
        }
    }
    const int32_t n = r - grid.FixedRows();
    // The total row is written only when there are at least two workers, since a single row is
    // already its own total.
    if (retencion && n > 1) {
        Espacio(grid, r);
        grid.SetTextMatrix(r, kFeNombre, "Total");
        grid.SetTextMatrix(r, kFeValor, Format(total, "#,##0"));
        GridBackColor(grid, r, -1, 0);
        ++r;
    }
    // Drops the spare rows Espacio added past the last written row.
    grid.SetRows(r);
    GridAddRow(grid, 0);
    if (grid.Rows() > grid.FixedRows()) grid.SetTopRow(grid.FixedRows());
    grid.SetRedraw(true);
    return n;
}

// ---- dates falling due ----

void PeriodoVencimientos(int32_t anoMes, int32_t& desde, int32_t& hasta) {
    // The span runs from the first day of two months before to the last day of the next month. For
    // example, 202305 runs from 1 March 2023 to 30 June 2023.
    const int32_t inicio = AnoMesAdd(anoMes, -2);
    const int32_t fin = AnoMesAdd(anoMes, 1);
    desde = static_cast<int32_t>(DateSerialVb(inicio / 100, inicio % 100, 1));
    hasta = static_cast<int32_t>(DateSerialVb(fin / 100, fin % 100, DiasDelMes(fin)));
}

std::string TextoPeriodoVencimientos(int32_t anoMes) {
    int32_t desde = 0, hasta = 0;
    PeriodoVencimientos(anoMes, desde, hasta);
    return "Fechas entre " + FmtFechaTexto(desde, 0) + " y " + FmtFechaTexto(hasta, 0);
}

void IniGridVencimientos(GridModel& grid) { IniGrid(grid, kColsVencDef); }

// The days are fecha minus hoy. A date equal to today gives "vence en 0 días."; a date three days
// past gives "venció hace 3 días.".
std::string FraseVencimiento(int32_t fecha, int32_t hoy) {
    const int32_t dias = fecha - hoy;
    return (dias >= 0 ? "vence en " : "venció hace ") + std::to_string(dias >= 0 ? dias : -dias) + " días.";
}

// Reads four sources in turn: contract end dates of employees that are not indefinite, dependants'
// end dates, driving-licence expiries and medical-exam expiries. Rows are listed source after
// source, each sorted by date and then by employee. The strict bounds leave out dates equal to
// desde or hasta. Only active employees are listed.
int32_t LlenaVencimientos(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t hoy, GridModel& grid) {
    int32_t desde = 0, hasta = 0;
    PeriodoVencimientos(anoMes, desde, hasta);
    const std::string nombre = "SELECT " + SqlNombreEmpl(true, "e");
    const std::string privado = SinRolPrivado(ctx);
    const std::string unido = " INNER JOIN Empleados as e ON g.idEmpresa = e.idEmpresa And g.IdEmpl = e.idEmpl";
    struct Fuente {
        std::string sql;
        const char* fecha;
        int32_t clase;
    };
    const Fuente fuentes[] = {
        {nombre + ", e.RUT, e.FTermino, e.idEmpl FROM Empleados as e WHERE e.idEmpresa=? And e.Indefinido<>1"
                  " And e.Activo=1 And e.FTermino > ? And e.FTermino < ?" + privado + " ORDER BY e.FTermino, e.idEmpl",
         "FTermino", 0},
        {nombre + ", e.RUT, g.NombreCarga, g.FechaTermino, g.IdEmpl as idEmpl FROM RH_GrupoFamiliar as g" + unido +
             " WHERE g.idEmpresa=? And e.Activo=1 And g.FechaTermino > ? And g.FechaTermino < ?" + privado +
             " ORDER BY g.FechaTermino, g.idEmpl",
         "FechaTermino", 1},
        {nombre + ", e.RUT, g.FechaVencim, g.IdEmpl as idEmpl FROM RH_AntecedConducir as g" + unido +
             " WHERE g.idEmpresa=? And e.Activo=1 And g.FechaVencim > ? And g.FechaVencim < ?" + privado +
             " ORDER BY g.FechaVencim, g.idEmpl",
         "FechaVencim", 2},
        {nombre + ", e.RUT, g.FechaVenc, g.IdEmpl as idEmpl, g.TipoExamen FROM RH_ExamenMutual as g" + unido +
             " WHERE g.idEmpresa=? And e.Activo=1 And g.FechaVenc > ? And g.FechaVenc < ?" + privado +
             " ORDER BY g.FechaVenc, g.idEmpl",
         "FechaVenc", 3},
    };
    grid.SetRedraw(false);
    grid.SetRows(grid.FixedRows());
    int32_t r = grid.FixedRows();
    // Each source binds the same three values in order: the company, desde and hasta.
    for (const Fuente& f : fuentes) {
        RecordsetPtr rs =
            OpenRs(db, f.sql, DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(desde), DbValue(hasta)});
        // Redrawing is turned back on before throwing. Rows from earlier sources stay in the grid.
        if (!rs) {
            grid.SetRedraw(true);
            throw QsrError(kErrInternal, "no se pudieron leer las fechas por vencer");
        }
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext(), ++r) {
            Espacio(grid, r);
            // The date field is read as a number and truncated to its day serial.
            const int32_t fecha = static_cast<int32_t>(rs->Value(f.fecha).Dbl());
            std::string frase;
            // Class 3, the exams, falls to the default case and quotes the exam type.
            switch (f.clase) {
            case 0: frase = "Contrato "; break;
            case 1: frase = "La carga " + ProperCase(TrimBlanks(rs->Value("NombreCarga").Str())) + " "; break;
            case 2: frase = "La licencia de conducir "; break;
            default: frase = "El examen '" + rs->Value("TipoExamen").Str() + "' "; break;
            }
            grid.SetTextMatrix(r, kFvNombre, ProperCase(TrimBlanks(rs->Value("Nombre").Str())));
            grid.SetTextMatrix(r, kFvRut, RutTexto(rs->Value("RUT").Str()));
            grid.SetTextMatrix(r, kFvFecha, FmtFechaTexto(fecha, 0));
            grid.SetTextMatrix(r, kFvDescrip, frase + FraseVencimiento(fecha, hoy));
            grid.SetTextMatrix(r, kFvIdEmpl, std::to_string(rs->Value("idEmpl").Lng()));
        }
    }
    grid.SetRows(r);
    GridAddRow(grid, 2);
    grid.SetRedraw(true);
    // The count covers the rows of all four sources.
    return r - grid.FixedRows();
}

// ---- leaves and days off ----

void IniGridDias(GridModel& grid) { IniGrid(grid, kColsDiasDef); }

// With kDiasLicencias, reads the leaves and counts their working days over each span. Any other
// tipo reads the DiasLibres rows of that Tipo and takes the stored nHabiles. The totals add the
// days and working days of every listed row.
TotalesDias LlenaDias(const PayrollContext& ctx, const DbRef& db, int32_t tipo, int32_t desde, int32_t hasta,
                      GridModel& grid) {
    const bool licencias = tipo == kDiasLicencias;
    std::string sql = "SELECT " + SqlNombreEmpl(true, "e") + ", e.Rut, e.idEmpl, l.AnoMes, l.DiaInicio, l.nDias";
    DbParams p;
    if (licencias) {
        sql += " FROM Licencias as l INNER JOIN Empleados as e ON l.idEmpresa=e.idEmpresa And l.idEmpl=e.idEmpl"
               " WHERE l.idEmpresa=?";
        p.emplace_back(ctx.empresa.idEmpresa);
    } else {
        sql += ", l.nHabiles FROM DiasLibres as l INNER JOIN Empleados as e ON l.idEmpresa=e.idEmpresa"
               " And l.idEmpl=e.idEmpl WHERE l.idEmpresa=? And l.Tipo=?";
        p.emplace_back(ctx.empresa.idEmpresa);
        p.emplace_back(tipo);
    }
    // Only the rows wholly inside the period.
    const int32_t mesDesde = AnoMesDe(desde), mesHasta = AnoMesDe(hasta);
    sql += " And l.AnoMes >= ? And l.AnoMes <= ?"
           " And (l.AnoMes > ? Or l.DiaInicio >= ?)"
           " And (l.AnoMes < ? Or l.DiaInicio + l.nDias - 1 <= ?)";
    // Six values, bound in the order of the placeholders above.
    for (int32_t v : {mesDesde, mesHasta, mesDesde, DayVb(desde), mesHasta, DayVb(hasta)}) p.emplace_back(v);
    sql += SinRolPrivado(ctx);
    sql += " ORDER BY " + SqlOrdenEs(SqlNombreEmpl(false, "e")) + ", e.Rut, l.AnoMes, l.DiaInicio";

    RecordsetPtr rs = OpenRs(db, sql, p);
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los días del período");
    RsCloser cierra(rs);
    grid.SetRedraw(false);
    grid.SetRows(grid.FixedRows());
    TotalesDias t;
    std::string rutAnterior = "###";
    int32_t r = grid.FixedRows();
    for (; !rs->Eof(); rs->MoveNext(), ++r) {
        Espacio(grid, r);
        const std::string rut = rs->Value("Rut").Str();
        // Counts a new employee each time the RUT changes between consecutive rows. The ordering
        // keeps one RUT's rows together under one name.
        if (rut != rutAnterior) {
            ++t.empleados;
            rutAnterior = rut;
        }
        const int32_t anoMes = rs->Value("AnoMes").Lng();
        const int32_t inicio =
            static_cast<int32_t>(DateSerialVb(anoMes / 100, anoMes % 100, rs->Value("DiaInicio").Lng()));
        const int32_t dias = rs->Value("nDias").Lng();
        // The working days of a leave are counted from its first day through its last day
        // inclusive, that is inicio + dias - 1.
        const int32_t habiles = licencias ? ContarDiasHabiles(inicio, inicio + dias - 1) : rs->Value("nHabiles").Lng();
        grid.SetTextMatrix(r, kLdEmpleado, ProperCase(TrimBlanks(rs->Value("Nombre").Str())));
        grid.SetTextMatrix(r, kLdRut, RutTexto(rut));
        grid.SetTextMatrix(r, kLdDesde, FmtFecha(inicio, "dd mmm yyyy"));
        grid.SetTextMatrix(r, kLdDias, std::to_string(dias));
        grid.SetTextMatrix(r, kLdHabiles, std::to_string(habiles));
        t.dias += dias;
        t.habiles += habiles;
    }
    grid.SetRows(r);
    GridAddRow(grid, 0);
    if (grid.Rows() > grid.FixedRows()) grid.SetTopRow(grid.FixedRows());
    grid.SetRedraw(true);
    return t;
}

// ---- employees by branch ----

void IniGridSucursales(GridModel& grid) { IniGrid(grid, kColsSucursalDef); }

// Counts each employee of the year once, under the branch where he had the most salary months,
// with a tie going to the latest month. Rows are keyed by idComuna, so an employee of another
// branch in the same commune adds to the first branch's row and keeps that row's labels. Returns
// the number of rows written.
int32_t LlenaEmplSucursal(const PayrollContext& ctx, const DbRef& db, int32_t ano, GridModel& grid) {
    std::string sql =
        "SELECT c.idComuna, c.CodComuna, c.Comuna, suc.Tipo, suc.Sucursal, Sueldos.idEmpl, Count(*) AS N,"
        " Max(Sueldos.AnoMes) AS AnoMes"
        " FROM (Sueldos INNER JOIN Sucursales as suc ON Sueldos.idEmpresa = suc.idEmpresa"
        " AND Sueldos.idSucursal = suc.idSucursal) INNER JOIN Comunas as c ON suc.CodComuna = c.CodComuna"
        " WHERE Sueldos.idEmpresa=? And Sueldos.AnoMes BETWEEN ? And ? And Sueldos.idSucursal > 0";
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    if (!permitidos.empty()) sql += " And Sueldos.idCCosto IN ( " + permitidos + " )";
    sql += " GROUP BY c.idComuna, c.CodComuna, c.Comuna, suc.Tipo, suc.Sucursal, Sueldos.idEmpl"
           " ORDER BY Sueldos.idEmpl, Count(*) Desc, Max(Sueldos.AnoMes) Desc";
    RecordsetPtr rs =
        OpenRs(db, sql, DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(ano * 100 + 1), DbValue(ano * 100 + 12)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los sueldos por sucursal");
    RsCloser cierra(rs);
    struct Comuna {
        int32_t idComuna;
        int32_t tipo;
        std::string sucursal, comuna;
        int32_t nTrab;
    };
    std::vector<Comuna> comunas;
    bool primero = true;
    int32_t anterior = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t idEmpl = rs->Value("idEmpl").Lng();
        // The ORDER BY puts each employee's chosen branch on his first row, so the rows after it
        // are skipped.
        if (!primero && idEmpl == anterior) continue;  // his branch is the first row
        primero = false;
        anterior = idEmpl;
        const int32_t idComuna = rs->Value("idComuna").Lng();
        auto it = std::find_if(comunas.begin(), comunas.end(), [&](const Comuna& c) { return c.idComuna == idComuna; });
        if (it != comunas.end())
            ++it->nTrab;
        else
            comunas.push_back({idComuna, rs->Value("Tipo").Lng(), TrimBlanks(rs->Value("Sucursal").Str()),
                               TrimBlanks(rs->Value("Comuna").Str()), 1});
    }
    // Orders the rows by branch name as a byte-wise string comparison. The sort is stable, so
    // equal names keep the order they were first seen in.
    std::stable_sort(comunas.begin(), comunas.end(),
                     [](const Comuna& a, const Comuna& b) { return a.sucursal < b.sucursal; });
    grid.SetRedraw(false);
    grid.SetRows(grid.FixedRows());
    int32_t r = grid.FixedRows();
    for (const Comuna& c : comunas) {
        Espacio(grid, r);
        // A type outside the labels shows empty. The first three letters show "Mat" or "Suc".
        const std::string tipo =
            c.tipo >= 0 && size_t(c.tipo) < kTiposSucursal.size() ? kTiposSucursal[size_t(c.tipo)] : "";
        grid.SetTextMatrix(r, kSuN, std::to_string(r - grid.FixedRows() + 1));
        grid.SetTextMatrix(r, kSuTipo, tipo.substr(0, 3));
        grid.SetTextMatrix(r, kSuSucursal, c.sucursal);
        grid.SetTextMatrix(r, kSuComuna, c.comuna);
        grid.SetTextMatrix(r, kSuNTrab, std::to_string(c.nTrab));
        ++r;
    }
    grid.SetRows(r);
    GridAddRow(grid, 1);
    grid.SetRedraw(true);
    return static_cast<int32_t>(comunas.size());
}

// ---- gratification differences ----

void IniGridGratif(GridModel& grid) { IniGrid(grid, kColsGratifDef); }

// For each employee, compares the year's paid gratification, brought to current value, with the
// share of the cap for the months paid. GratifU sums each month's gratification in UTM units, and
// that sum is multiplied by the UTM of the employee's last month. The cap is 4.75 times that
// month's IMM, divided by 12 and multiplied by the number of months. Only months that have a UF
// row and a base salary are counted. The first last month missing its UTM or IMM fills aviso and
// stops the listing, and the rows already written stay.
int32_t LlenaDiferGratif(const PayrollContext& ctx, const DbRef& db, int32_t ano, GridModel& grid,
                         std::string& aviso) {
    aviso.clear();
    const std::string orden = SqlOrdenEs(SqlNombreEmpl(false, "e"));
    // A month whose UTM is 0 is left out of the update (it cannot divide);
    // the last month's own UTM is checked below.
    const std::string sql =
        "SELECT e.Rut, " + SqlNombreEmpl(true, "e") +
        ", e.idEmpl, Sum(r.Gratif) as Gratif,"
        " Sum(CASE WHEN UF.ValorUTM > 0 THEN r.Gratif * 1.0 / UF.ValorUTM ELSE 0 END) as GratifU,"
        " Count(*) as N, Max(r.AnoMes) as xAnoMes"
        " FROM (Resumen as r INNER JOIN Empleados as e ON r.idEmpresa = e.idEmpresa and r.idEmpl = e.idEmpl)"
        " INNER JOIN UF ON r.AnoMes=UF.AnoMes"
        " WHERE r.idEmpresa=? And r.AnoMes BETWEEN ? And ? And r.SueldoBase > 0" + SinRolPrivado(ctx) +
        " GROUP BY e.Rut, e.idEmpl, " + SqlNombreEmpl(false, "e") +
        " HAVING Sum(r.Gratif) > 0 ORDER BY " + orden + ", e.Rut, e.idEmpl";
    RecordsetPtr rs =
        OpenRs(db, sql, DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(ano * 100 + 1), DbValue(ano * 100 + 12)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las gratificaciones");
    RsCloser cierra(rs);
    grid.SetRedraw(false);
    grid.SetRows(grid.FixedRows());
    int32_t r = grid.FixedRows();
    int32_t mes = -1;
    double utm = 0, tope = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t xAnoMes = rs->Value("xAnoMes").Lng();
        // The UTM and the IMM are fetched again only when the last month differs from the previous
        // row's.
        if (xAnoMes != mes) {
            mes = xAnoMes;
            utm = std::nearbyint(GetValorUTM(mes));
            if (utm <= 0) {
                aviso = "Falta la UTM de " + FmtAnoMes(mes, 0);
                break;
            }
            const int32_t imm = GetIMM(mes);
            // A negative IMM stands for a missing one. An IMM of 0 passes and gives a cap of 0.
            if (imm < 0) {
                aviso = "Falta el IMM de " + FmtAnoMes(mes, 0);
                break;
            }
            // For example, an IMM of 400,000 gives a cap of 1,900,000.
            tope = std::nearbyint(4.75 * imm);
        }
        Espacio(grid, r);
        const int32_t n = rs->Value("N").Lng();
        // For example, 10.5 UTM times a UTM of 60,000 gives 630,000.
        const double actualizado = std::nearbyint(utm * rs->Value("GratifU").Dbl());
        // With a cap of 1,900,000 and 6 months, 1,900,000 / 12 * 6 gives 950,000. The difference
        // is this amount minus the updated one.
        const double periodo = std::nearbyint(tope / 12 * n);
        grid.SetTextMatrix(r, kGrEmpleado, ProperCase(TrimBlanks(rs->Value("Nombre").Str())));
        grid.SetTextMatrix(r, kGrRut, RutTexto(rs->Value("Rut").Str()));
        grid.SetTextMatrix(r, kGrPagado, Format(rs->Value("Gratif").Dbl(), "#,##0"));
        grid.SetTextMatrix(r, kGrActualizado, Format(actualizado, "#,##0"));
        grid.SetTextMatrix(r, kGrPeriodo, Format(periodo, "#,##0"));
        grid.SetTextMatrix(r, kGrDiferencia, Format(periodo - actualizado, "#,##0"));
        grid.SetTextMatrix(r, kGrMeses, std::to_string(n));
        grid.SetTextMatrix(r, kGrUltMes, FmtAnoMes(mes, 0));
        grid.SetTextMatrix(r, kGrIdEmpl, std::to_string(rs->Value("idEmpl").Lng()));
        ++r;
    }
    grid.SetRows(r);
    GridAddRow(grid, 0);
    grid.SetRedraw(true);
    return r - grid.FixedRows();
}

// ---- vacation balance ----

void IniGridVacaciones(GridModel& grid) { IniGrid(grid, kColsVacacionesDef); }

// The cut is the last day of the month.
std::string TextoCorteVacaciones(int32_t anoMes) {
    const int32_t corte = static_cast<int32_t>(DateSerialVb(anoMes / 100, anoMes % 100, DiasDelMes(anoMes)));
    return "Vacaciones hasta " + FmtFechaTexto(corte, 1);
}

// Lists the employees in the payroll book with an entry date, not terminated before 1 January of
// the year, and with a salary row in anoMes; the three values are bound in that order. Each row
// gives the days earned, the progressive days, the days used before being recorded, the days taken
// and the balance. With soloVigentes, only active employees are listed.
int32_t LlenaVacaciones(PayrollContext& ctx, const DbRef& db, int32_t anoMes, bool soloVigentes, GridModel& grid) {
    const int32_t ano = anoMes / 100;
    const int32_t corte = static_cast<int32_t>(DateSerialVb(ano, anoMes % 100, DiasDelMes(anoMes)));
    std::string sql = "SELECT Empleados.idEmpl, " + SqlNombreEmpl(true, "Empleados") +
                      ", RUT, AnosPrevios, MesesPrevios, FIngreso, FTermino, FRecVacac, VacaUsadas, AjVacaProg,"
                      " BaseVacaAnual FROM Empleados LEFT JOIN Sueldos as s ON Empleados.idEmpresa=s.idEmpresa"
                      " And Empleados.idEmpl=s.idEmpl WHERE Empleados.idEmpresa=? AND NoLibroRemu=0 And FIngreso > 100"
                      " And (FTermino IS NULL OR FTermino =0 OR FTermino >=?) And s.AnoMes=?";
    if (!ctx.usuario.RolPrivado) sql += " AND (RolPrivado = 0 OR RolPrivado IS NULL)";
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    if (!permitidos.empty()) sql += " AND s.idCCosto IN ( " + permitidos + " )";
    if (soloVigentes) sql += " AND Empleados.Activo <> 0";
    sql += " ORDER BY " + SqlOrdenEs(SqlNombreEmpl(false, "Empleados")) + ", RUT";
    RecordsetPtr rs = OpenRs(db, sql,
                             DbParams{DbValue(ctx.empresa.idEmpresa),
                                      DbValue(static_cast<int32_t>(DateSerialVb(ano, 1, 1))), DbValue(anoMes)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las vacaciones");
    RsCloser cierra(rs);
    grid.SetRedraw(false);
    grid.SetRows(grid.FixedRows());
    int32_t r = grid.FixedRows();
    // Rounds a numeric field to the nearest whole number.
    auto entero = [&rs](const char* campo) { return static_cast<int32_t>(std::nearbyint(rs->Value(campo).Dbl())); };
    for (; !rs->Eof(); rs->MoveNext(), ++r) {
        Espacio(grid, r);
        const int32_t fIngreso = entero("FIngreso");
        const int32_t fTermino = entero("FTermino");
        const int32_t fRec = entero("FRecVacac");
        grid.SetTextMatrix(r, kVaNombre, ProperCase(TrimBlanks(rs->Value("Nombre").Str())));
        grid.SetTextMatrix(r, kVaRut, RutTexto(rs->Value("RUT").Str()));
        grid.SetTextMatrix(r, kVaFRec, fRec > 0 ? FmtFechaTexto(fRec, 0) : std::string());
        grid.SetTextMatrix(r, kVaFIngreso, fIngreso > 0 ? FmtFechaTexto(fIngreso, 0) : std::string());
        grid.SetTextMatrix(r, kVaFTermino, fTermino > 0 ? FmtFechaTexto(fTermino, 0) : std::string());
        const bool sinUsadas = rs->Fields("VacaUsadas").IsNull();
        const double vacaUsadas = sinUsadas ? 0 : rs->Value("VacaUsadas").Dbl();
        // A NULL count shows empty and counts as 0 in the balance.
        grid.SetTextMatrix(r, kVaUsaPrev, sinUsadas ? std::string() : Format(vacaUsadas, ""));
        // Accrual starts at the vacation-recognition date when that serial is over 1000, otherwise
        // at the entry date.
        const int32_t desde = fRec > 1000 ? fRec : fIngreso;
        // A contract ended by the cut has served its last day too, as its
        // termination counts it: the account then is what the termination pays.
        const bool terminado = fTermino > 100 && fTermino <= corte;
        const int32_t hasta = terminado ? fTermino + 1 : corte;
        // The days taken over the span earned: none before the start of
        // accrual, none after the last day worked.
        const double tomados =
            SumDiasLibres(ctx, rs->Value("idEmpl").Lng(), desde, terminado ? fTermino : corte, terminado);
        // CalcDiasVacaciones writes the progressive days into prog as an output.
        int32_t prog = 0;
        const double devengados = CalcDiasVacaciones(desde, entero("AnosPrevios"), entero("MesesPrevios"), hasta,
                                                     entero("AjVacaProg"), entero("BaseVacaAnual"), prog);
        grid.SetTextMatrix(r, kVaDeveng, Format(devengados, "#,##0.00"));
        grid.SetTextMatrix(r, kVaProgresiv, std::to_string(prog));
        grid.SetTextMatrix(r, kVaUsados, Format(tomados, ""));
        // The days used before being recorded are taken as stored, halves too.
        grid.SetTextMatrix(r, kVaSaldo, Format(prog + devengados - vacaUsadas - tomados, "#,##0.00"));
    }
    grid.SetRows(r);
    GridAddRow(grid, 0);
    grid.SetRedraw(true);
    return r - grid.FixedRows();
}

// ---- income listing ----

void IniGridRentas(GridModel& grid) { IniGrid(grid, kColsRentasDef); }

// Lists the active employees with their month's summary row or with none. A row without one still
// counts, but it shows no income and no centre. With kCCostoSubtotales, rows are grouped by
// centre, and each group ends with a bold count-and-sum row and a blank row. tot receives the
// one-line grand total. Returns the number of employees.
int32_t LlenaRentas(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idCCosto, GridModel& grid,
                    GridModel& tot) {
    const bool subtotales = idCCosto == kCCostoSubtotales;
    std::string sql = "SELECT " + SqlNombreEmpl(true, "Empleados") +
                      ", RUT , FIngreso, SueldoBase, Cargo, Resumen.idCCosto, CCostos.CCosto"
                      " FROM (Empleados LEFT JOIN Resumen ON Resumen.idEmpl = Empleados.idEmpl"
                      " AND Resumen.idEmpresa = Empleados.idEmpresa)"
                      " LEFT JOIN CCostos ON Resumen.idEmpresa = CCostos.idEmpresa"
                      " And Resumen.idCCosto = CCostos.idCCosto"
                      " WHERE Empleados.idEmpresa=? AND (AnoMes=? OR AnoMes IS NULL) AND Activo=1";
    // The user's own centres apply in every case (SqlFiltroCCosto adds them
    // for "all").
    sql += SqlFiltroCCosto(ctx, subtotales ? -1 : idCCosto, "Resumen");
    // Choosing a single centre also restricts the rows to the user's own centres.
    if (idCCosto != -1 && !subtotales) {
        const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
        if (!permitidos.empty()) sql += " AND Resumen.idCCosto IN ( " + permitidos + " )";
    }
    if (!ctx.usuario.RolPrivado) sql += " AND (RolPrivado = 0 OR RolPrivado IS NULL)";
    const std::string nombre = SqlOrdenEs(SqlNombreEmpl(false, "Empleados"));
    // Grouping sorts by centre name first, so each centre's rows come together.
    sql += subtotales ? " ORDER BY CCostos.CCosto, " + nombre + ", RUT" : " ORDER BY " + nombre + ", RUT";
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)});
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer el listado de rentas");
    RsCloser cierra(rs);
    grid.SetRedraw(false);
    grid.SetRows(grid.FixedRows());
    int32_t r = grid.FixedRows();
    int32_t n = 0;
    double suma = 0;
    // The centre being grouped and its running count and sum.
    int32_t centro = 0;
    std::string codigo;
    int32_t nCentro = 0;
    double sumaCentro = 0;
    // Writes two rows, hence the room for r + 1. The first row puts the count in the RUT column
    // and "Total" in the date column, marks itself with "." and "B" and is set in bold. The second
    // row carries only the "." marker. The centre's count and sum then start again at 0.
    auto subtotal = [&] {
        Espacio(grid, r + 1);
        grid.SetTextMatrix(r, kReRut, std::to_string(nCentro));
        grid.SetTextMatrix(r, kReFIngreso, "Total");
        grid.SetTextMatrix(r, kReCCosto, codigo);
        grid.SetTextMatrix(r, kReRenta, Format(sumaCentro, "#,##0"));
        grid.SetTextMatrix(r, kRePrint, ".");
        grid.SetTextMatrix(r, kReFmt, "B");
        for (int32_t c = kReFIngreso; c < kColsRentas; ++c) GridBoldRow(grid, r, c, true);
        ++r;
        grid.SetTextMatrix(r, kRePrint, ".");
        ++r;
        nCentro = 0;
        sumaCentro = 0;
    };
    for (; !rs->Eof(); rs->MoveNext()) {
        const bool conRenta = !rs->Fields("SueldoBase").IsNull();
        const int32_t idCentro = rs->Value("idCCosto").Lng();
        // The first group opens without a subtotal because centro starts at 0. A group whose
        // centre id is 0 never gets a subtotal row, though its rows still count in the grand
        // total.
        if (subtotales && idCentro != centro) {
            if (centro > 0) subtotal();
            centro = idCentro;
            nCentro = 0;
            sumaCentro = 0;
            codigo = TrimBlanks(rs->Value("CCosto").Str());
        }
        Espacio(grid, r);
        ++n;
        ++nCentro;
        grid.SetTextMatrix(r, kReNombre, ProperCase(TrimBlanks(rs->Value("Nombre").Str())));
        grid.SetTextMatrix(r, kReRut, RutTexto(rs->Value("RUT").Str()));
        grid.SetTextMatrix(r, kReFIngreso, FmtFecha(rs->Value("FIngreso").Dbl(), "dd mmm yyyy"));
        grid.SetTextMatrix(r, kReCargo, ProperCase(TrimBlanks(rs->Value("Cargo").Str())));
        grid.SetTextMatrix(r, kRePrint, ".");
        if (conRenta) {
            const double renta = rs->Value("SueldoBase").Dbl();
            grid.SetTextMatrix(r, kReRenta, Format(renta, "#,##0"));
            grid.SetTextMatrix(r, kReCCosto, TrimBlanks(rs->Value("CCosto").Str()));
            suma += renta;
            sumaCentro += renta;
        }
        ++r;
    }
    if (subtotales && centro > 0) subtotal();
    grid.SetRows(r);
    // Enlarges the totals grid only when it has fewer columns or rows than needed.
    if (tot.Cols() < kColsRentas) tot.SetCols(kColsRentas);
    if (tot.Rows() < 1) tot.SetRows(1);
    tot.SetTextMatrix(0, kReNombre, "TOTAL");
    tot.SetTextMatrix(0, kReRut, Format(n, "#,##0") + " ");
    tot.SetTextMatrix(0, kReRenta, Format(suma, "#,##0"));
    GridAddRow(grid, 0);
    grid.SetRedraw(true);
    return n;
}

// ---- miscellaneous deductions ----

void IniGridDesctos(GridModel& grid) { IniGrid(grid, kColsDesctosDef); }

// Lists the deductions of a month or a year in the same layout as the bonus listing. It writes
// subtotal rows when ordered by name or by description, and a total row when anything matched.
// Returns the rows above the total row.
int32_t LlenaDesctos(const PayrollContext& ctx, const DbRef& db, int32_t ano, int32_t mes, int32_t idCCosto,
                     int32_t idEmpl, int32_t orden, GridModel& grid) {
    const bool anual = mes < 1;
    grid.SetColWidth(kDeMes, anual ? 500 : 0);
    grid.SetTextMatrix(0, kDeMes, anual ? "Mes" : "");
    std::string sql = "SELECT b.idDescuento, Empleados.idEmpl, Empleados.Rut, b.AnoMes, b.Descrip, b.TipoValor,"
                      " b.Monto, b.Valor, " +
                      SqlNombreEmpl(true, "Empleados") + ", s.TSueldo, Empleados.FTermino";
    // Ord is the grouping key: the RUT by name, the description by deduction, NULL otherwise.
    switch (orden) {
    case kDesctosPorNombre: sql += ", Empleados.Rut as Ord"; break;
    case kDesctosPorDescto: sql += ", b.Descrip as Ord"; break;
    default: sql += ", NULL as Ord"; break;
    }
    sql += " FROM (Descuentos as b INNER JOIN Empleados ON b.idEmpresa=Empleados.idEmpresa"
           " And b.idEmpl=Empleados.idEmpl)"
           " LEFT JOIN Sueldos as s ON b.idEmpresa=s.idEmpresa AND b.idEmpl=s.idEmpl AND b.AnoMes=s.AnoMes"
           " WHERE b.idEmpresa=?";
    // The values are bound in placeholder order: the company, the month or the year's two bounds,
    // then the employee when one is chosen.
    DbParams params{DbValue(ctx.empresa.idEmpresa)};
    if (anual) {
        sql += " And (b.AnoMes BETWEEN ? And ?)";
        params.push_back(DbValue(ano * 100 + 1));
        params.push_back(DbValue(ano * 100 + 12));
    } else {
        sql += " And b.AnoMes=?";
        params.push_back(DbValue(ano * 100 + mes));
    }
    sql += SqlFiltroCCosto(ctx, idCCosto, "s");
    if (idEmpl != 0) {
        sql += " AND Empleados.idEmpl=?";
        params.push_back(DbValue(idEmpl));
    }
    if (!ctx.usuario.RolPrivado) sql += " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
    // Names are sorted by paternal surname, given names and maternal surname, and ties are broken
    // by employee id and RUT.
    const std::string nombres = SqlOrdenEs("ApPaterno") + ", " + SqlOrdenEs("Nombres") + ", " +
                                SqlOrdenEs("ApMaterno") + ", b.idEmpl, Empleados.Rut";
    sql += orden == kDesctosPorNombre ? " ORDER BY " + nombres + ", b.AnoMes, b.Descrip, b.idDescuento"
                                      : " ORDER BY b.Descrip, b.idDescuento, " + nombres + ", b.AnoMes";

    RecordsetPtr rs = OpenRs(db, sql, params);
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer los descuentos");
    RsCloser cierra(rs);
    grid.SetRedraw(false);
    grid.SetRows(grid.FixedRows());
    int32_t r = grid.FixedRows();
    // Only these two orders write subtotal rows. Otherwise a single running sum becomes the total.
    const bool agrupa = orden == kDesctosPorNombre || orden == kDesctosPorDescto;
    bool primero = true;
    std::string grupo;
    double subtotal = 0, total = 0;
    bool subSinCalcular = false, totSinCalcular = false;
    // The employee's name and RUT repeat on his subtotal row.
    auto escribeSubtotal = [&] {
        Espacio(grid, r);
        // The FixedRows test keeps the copy from reading the heading row.
        if (orden == kDesctosPorNombre && r > grid.FixedRows()) {
            grid.SetTextMatrix(r, kDeEmpleado, grid.TextMatrix(r - 1, kDeEmpleado));
            grid.SetTextMatrix(r, kDeRut, grid.TextMatrix(r - 1, kDeRut));
        }
        grid.SetTextMatrix(r, kDeDescrip, "Sub Total");
        grid.SetTextMatrix(r, kDeTipo, std::string(TiposValor[2]));
        if (subSinCalcular) {
            grid.SetTextMatrix(r, kDeMonto, "no calculado");
            totSinCalcular = true;
        } else {
            grid.SetTextMatrix(r, kDeMonto, Format(subtotal, "#,##0"));
            total += subtotal;
        }
        GridBackColor(grid, r, -1, 0);
        ++r;
    };
    for (; !rs->Eof(); rs->MoveNext()) {
        Espacio(grid, r);
        const std::string ord = rs->Value("Ord").Str();
        // Without grouping every Ord is the same NULL, so only the first record opens a group.
        if (primero || ord != grupo) {
            if (!primero && agrupa) escribeSubtotal();
            primero = false;
            grupo = ord;
            subtotal = 0;
            subSinCalcular = false;
        }
        // Ensures room again, since the subtotal may have advanced r.
        Espacio(grid, r);
        grid.SetTextMatrix(r, kDeEmpleado, ProperCase(TrimBlanks(rs->Value("Nombre").Str())));
        if (anual) grid.SetTextMatrix(r, kDeMes, std::to_string(rs->Value("AnoMes").Lng() % 100));
        grid.SetTextMatrix(r, kDeRut, RutTexto(rs->Value("Rut").Str()));
        grid.SetTextMatrix(r, kDeIdEmpl, std::to_string(rs->Value("idEmpl").Lng()));
        grid.SetTextMatrix(r, kDeDescrip, rs->Value("Descrip").Str());
        const double valor = rs->Value("Valor").Dbl();
        if (valor > 0) {
            grid.SetTextMatrix(r, kDeTipo, std::string(TiposValor[2]));
            grid.SetTextMatrix(r, kDeMonto, Format(valor, "#,##0"));
            subtotal += valor;
        } else {
            // Not computed yet: the amount as entered, in its unit.  A unit
            // outside the list has no label and counts as not computed.
            const int32_t tipo = rs->Value("TipoValor").Lng();
            const double monto = rs->Value("Monto").Dbl();
            grid.SetTextMatrix(r, kDeTipo,
                               tipo >= 0 && tipo < static_cast<int32_t>(TiposValor.size())
                                   ? std::string(TiposValor[size_t(tipo)])
                                   : std::string());
            if (tipo == 2) {
                grid.SetTextMatrix(r, kDeMonto, Format(monto, "#,##0"));
                subtotal += monto;
            } else {
                // Type 4 is shown times 100: a Monto of 0.05 shows 5.00.
                grid.SetTextMatrix(r, kDeMonto, Format(tipo == 4 ? monto * 100 : monto, "#,##0.00"));
                subSinCalcular = true;
            }
        }
        ++r;
    }
    int32_t n = 0;
    if (!primero) {
        if (agrupa) {
            escribeSubtotal();
        } else {
            // Without groups the total is the peso sum of the whole listing.
            total = subtotal;
        }
        // n is counted before the total row, so it covers the deduction rows and the subtotal
        // rows. It stays 0 when nothing matched.
        n = r - grid.FixedRows();
        Espacio(grid, r);
        grid.SetTextMatrix(r, kDeDescrip, "Total");
        grid.SetTextMatrix(r, kDeTipo, std::string(TiposValor[2]));
        grid.SetTextMatrix(r, kDeMonto, totSinCalcular ? "no calculado" : Format(total, "#,##0"));
        GridBackColor(grid, r, -1, 0);
        ++r;
    }
    grid.SetRows(r);
    GridAddRow(grid, 5);
    grid.SetRedraw(true);
    return n;
}

}  // namespace qsr
