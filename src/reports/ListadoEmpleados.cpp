// The staff listing builder (see ListadoEmpleados.h).
#include "reports/ListadoEmpleados.h"

#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "payroll/Empleado.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

// One column of the listing: its heading, its width in the grid's units and whether its cells are
// right-aligned.
struct Col {
    const char* titulo;
    int32_t ancho;  // 0: the grid's default width
    bool derecha;
};
// Indexed by column number, so the order must agree with the ColEmpleados constants: entry 7 is
// "Término" for kLeTermino, entry 18 "Salud" for kLeSalud and entry 24 "C. Costo" for kLeCCosto.
const Col kCols[kColsEmpleados] = {
    {"RUT", 1050, true},        {"Nombres", 1100, false},  {"A. Paterno", 1100, false}, {"A. Materno", 1100, false},
    {"Código", 800, false},     {"Cargo", 1500, false},    {"Ingreso", 1100, true},     {"Término", 1100, true},
    {"T. Contr.", 1000, false}, {"Dirección", 2400, false}, {"Comuna", 1100, false},    {"Provincia", 1100, false},
    {"email", 2000, false},     {"Teléfono", 0, false},    {"Celular", 0, false},       {"F. Nacim", 1100, true},
    {"Nacion.", 900, false},    {"País", 1100, false},     {"Salud", 1200, false},      {"A.F.P.", 1200, false},
    {"F. Sindic", 1100, true},  {"S. Base", 1100, true},   {"Colación", 900, true},     {"Moviliz", 900, true},
    {"C. Costo", 1000, false},
};

// Unlike Fecha and Monto, which test IsNull themselves and give an empty string for a null field,
// Texto leaves the null case to GetField.
std::string Texto(const Recordset& rs, const char* campo) { return GetField(rs[campo]).Str(); }
std::string Fecha(const Recordset& rs, const char* campo) {
    const Field f = rs[campo];
    if (f.IsNull()) return "";
    return FormatDate(f.Value().Dbl(), "dd mmm yyyy");
}
// Whole numbers with thousands separators; a null amount, as for an employee with no row in the
// salary joins, gives an empty cell rather than a zero.
std::string Monto(const Recordset& rs, const char* campo) {
    const Field f = rs[campo];
    return f.IsNull() ? "" : Format(f.Value().Dbl(), "#,##0");
}

}  // namespace

// Keeps at least one data row under the heading row and fixes columns 0 to 2 (RUT, Nombres, A.
// Paterno). Per-column alignment is applied after GridAlign so it overrides the common one; a
// width of 0 keeps the grid's default.
void IniGridEmpleados(GridModel& grid) {
    grid.SetCols(kColsEmpleados);
    if (grid.Rows() < 2) grid.SetRows(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(3);
    GridAlign(grid, false);
    for (int32_t c = 0; c < kColsEmpleados; ++c) {
        grid.SetColAlignment(c, kCols[c].derecha ? kAlignRightCenter : kAlignLeftCenter);
        if (kCols[c].ancho > 0) grid.SetColWidth(c, kCols[c].ancho);
        grid.SetTextMatrix(0, c, kCols[c].titulo);
    }
}

ResultadoEmpleados LoadEmpleados(const PayrollContext& ctx, const DbRef& db, int32_t idCCosto, bool conInactivos,
                                 GridModel& grid) {
    // The salary fields, their three joins and the active and cost-centre filter are added only
    // under this flag, and the row loop reads those fields under the same flag, so the two places
    // must change together.
    const bool activos = !conInactivos;
    std::string sql =
        "SELECT e.Rut, e.Nombres, e.ApPaterno, e.ApMaterno, e.Cargo, e.idAFP, e.Nacional, e.Indefinido"
        ",Isapres.Isapre,AFP.Afp, e.Direc, e.DirecNro, e.DirecDpto, e.Tel, e.Cel, e.Codigo, e.Email, pa.Pais"
        ",e.FIngreso,e.FTermino, e.FNacim, co.Comuna, ci.Ciudad, e.FDesdeSindic";
    if (activos) sql += ", s.AnoMes, s.SueldoBase, s.Colac, s.Moviliz, cc.CCosto";
    std::string fuente = "Empleados as e LEFT JOIN Isapres ON e.idIsapre=Isapres.idIsapre";
    // Each call wraps the source built so far in parentheses, so after two calls it reads
    // "((Empleados as e LEFT JOIN Isapres ...) LEFT JOIN AFP ...)".
    auto une = [&fuente](const char* join) { fuente = "(" + fuente + ") " + join; };
    une("LEFT JOIN AFP ON e.idAFP=AFP.idAFP");
    une("LEFT JOIN Ciudades as ci ON e.CodCiudad=ci.CodCiudad");
    une("LEFT JOIN Comunas as co ON e.CodComuna=co.CodComuna");
    une("LEFT JOIN Paises as pa ON e.idPais=pa.idPais");
    if (activos) {
        // QryLastSueldo gives one AnoMes per company and employee; Sueldos and then CCostos are
        // joined on that month, so the salary columns and the cost centre all come from that
        // single month.
        une("LEFT JOIN QryLastSueldo ON e.idEmpresa=QryLastSueldo.idEmpresa AND e.idEmpl=QryLastSueldo.idEmpl");
        une("LEFT JOIN Sueldos as s ON QryLastSueldo.idEmpresa=s.idEmpresa AND QryLastSueldo.idEmpl=s.idEmpl AND"
            " QryLastSueldo.AnoMes=s.AnoMes");
        une("LEFT JOIN CCostos as cc ON s.idEmpresa=cc.idEmpresa AND s.idCCosto=cc.idCCosto");
    }
    sql += " FROM " + fuente + " WHERE e.idEmpresa=?";
    // The cost centre is the latest salary month's, which only the
    // active-only list reads.
    if (activos) sql += " AND e.Activo=1" + SqlFiltroCCosto(ctx, idCCosto, "s");
    // A user without the private-roll right sees only employees whose RolPrivado is 0 or null.
    if (!ctx.usuario.RolPrivado) sql += " AND (e.RolPrivado = 0 OR e.RolPrivado IS NULL)";
    sql += " ORDER BY e.ApPaterno, e.Nombres, e.ApMaterno, e.RUT";

    // The only bound value is the open company's id, for the single placeholder.
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(ctx.empresa.idEmpresa)});
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer el listado de trabajadores");
    RsCloser cierra(rs);
    ResultadoEmpleados res;
    // Cutting back to the heading row drops the rows of an earlier listing; redraw stays off until
    // every row is written.
    grid.SetRows(1);
    grid.SetRedraw(false);
    int32_t row = 1;
    // row counts from 1 under the heading, and the grid gains one row per record before that
    // record's cells are written.
    for (; !rs->Eof(); rs->MoveNext(), ++row) {
        const Recordset& r = *rs;
        grid.SetRows(row + 1);
        grid.SetTextMatrix(row, 0, FmtRut(Val(Texto(r, "Rut"))));
        grid.SetTextMatrix(row, 1, ProperCase(Texto(r, "Nombres")));
        grid.SetTextMatrix(row, 2, ProperCase(Texto(r, "ApPaterno")));
        grid.SetTextMatrix(row, 3, ProperCase(Texto(r, "ApMaterno")));
        grid.SetTextMatrix(row, 4, ProperCase(Texto(r, "Codigo")));
        grid.SetTextMatrix(row, 5, ProperCase(Texto(r, "Cargo")));
        grid.SetTextMatrix(row, 6, Fecha(r, "FIngreso"));
        // The termination date is written only when its value exceeds 10000; any other value
        // writes nothing to the cell.
        if (GetField(r["FTermino"]).Dbl() > 10000) grid.SetTextMatrix(row, kLeTermino, Fecha(r, "FTermino"));
        const int32_t contrato = GetField(r["Indefinido"]).Lng();
        // A code outside the three kinds has no name: the cell stays empty.
        if (contrato >= 0 && contrato < int32_t(TiposContrato.size()))
            grid.SetTextMatrix(row, 8, std::string(TiposContrato[size_t(contrato)]));
        // Street, number and department are joined by single spaces, then trimmed so that a
        // missing number or department leaves no blank at the end.
        grid.SetTextMatrix(row, 9,
                           TrimBlanks(ProperCase(Texto(r, "Direc")) + " " + Texto(r, "DirecNro") + " " +
                                      Texto(r, "DirecDpto")));
        grid.SetTextMatrix(row, 10, ProperCase(Texto(r, "Comuna")));
        grid.SetTextMatrix(row, 11, ProperCase(Texto(r, "Ciudad")));
        grid.SetTextMatrix(row, 12, Texto(r, "Email"));
        grid.SetTextMatrix(row, 13, Texto(r, "Tel"));
        grid.SetTextMatrix(row, 14, Texto(r, "Cel"));
        grid.SetTextMatrix(row, 15, FmtFechaTexto(GetField(r["FNacim"]).Dbl(), 0));
        grid.SetTextMatrix(row, 16, EsExtranjero(GetField(r["Nacional"]).Lng()) ? "Extranjero" : "Chileno");
        grid.SetTextMatrix(row, 17, Texto(r, "Pais"));
        const std::string salud = Texto(r, "Isapre");
        grid.SetTextMatrix(row, kLeSalud, salud.empty() ? "Sin Isapre" : salud);
        const int32_t idAfp = GetField(r["idAFP"]).Lng();
        // idAFP -1 and -2 get fixed texts; any other id shows the name from the AFP join.
        grid.SetTextMatrix(row, kLeAfp, idAfp == -1 ? "Regimen Antiguo" : idAfp == -2 ? "SIN AFP" : Texto(r, "Afp"));
        grid.SetTextMatrix(row, 20, FmtFechaTexto(GetField(r["FDesdeSindic"]).Dbl(), 0));
        if (activos) {
            grid.SetTextMatrix(row, kLeSueldoBase, Monto(r, "SueldoBase"));
            grid.SetTextMatrix(row, 22, Monto(r, "Colac"));
            grid.SetTextMatrix(row, 23, Monto(r, "Moviliz"));
            grid.SetTextMatrix(row, kLeCCosto, Texto(r, "CCosto"));
            // Set on every row, so an empty active list leaves info false, and infoTexto ends with
            // the month of the last row in the ORDER BY.
            res.info = true;
            res.infoTexto = "Sueldos de " + FmtAnoMes(GetField(r["AnoMes"]).Lng(), 0);
        }
    }
    // row stops one past the last filled row: three records leave row at 4 and nEmpl at 3, and no
    // records leave nEmpl at 0.
    res.nEmpl = row - 1;
    GridAddRow(grid, 0);
    grid.SetRedraw(true);
    return res;
}

}  // namespace qsr
