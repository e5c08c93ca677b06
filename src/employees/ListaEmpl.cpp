// The employee lists, their RUT repair, duplicate and delete (see ListaEmpl.h).
#include "employees/ListaEmpl.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SchemaChanges.h"
#include "db/SqlBuilders.h"
#include "db/schema/Catalogue.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "grid/DateText.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// Condition that hides the private roll; a NULL RolPrivado counts as public, so employees never
// given a value stay visible.
constexpr const char* kRolPublico = " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";

// Case-insensitive comparison through LCase, used for table and field names.
bool MismoNombre(const std::string& a, const std::string& b) { return LCase(a) == LCase(b); }

// True when the table definition has the field, whatever its case.
bool TieneCampo(const TableDef& t, const std::string& campo) {
    return std::any_of(t.fields.begin(), t.fields.end(), [&](const FieldDef& f) { return MismoNombre(f.name, campo); });
}

// The condition naming the employee's rows of a table (and the company's,
// where the table keeps it).
std::string CondicionEmpleado(const std::string& tabla, const PayrollContext& ctx, int32_t idEmpl, DbParams& p) {
    // p is overwritten, not appended to. Example: for a table whose definition has idEmpresa this
    // gives " WHERE idEmpl=? And idEmpresa=?" with {idEmpl, idEmpresa}; for a table FindTableDef
    // does not know, only the idEmpl part and one parameter.
    std::string cond = " WHERE idEmpl=?";
    p = {DbValue(idEmpl)};
    const TableDef* t = FindTableDef(tabla);
    if (t && TieneCampo(*t, "idEmpresa")) {
        cond += " And idEmpresa=?";
        p.push_back(DbValue(ctx.empresa.idEmpresa));
    }
    return cond;
}

// Cost-centre condition on the last salary month's row "s" and the joins
// it needs; no join when there is no condition.
std::string JoinUltimoSueldo(const std::string& cond) {
    // The joins are added only when the cost-centre filter exists, because only that filter refers
    // to "s". Each join ends in ")", which closes one of the parentheses opened by Abre.
    if (cond.empty()) return "";
    return " LEFT JOIN QryLastSueldo as l ON Empleados.idEmpresa=l.idEmpresa and Empleados.idEmpl=l.idEmpl)"
           " LEFT JOIN Sueldos as s ON l.idEmpresa=s.idEmpresa and l.idEmpl=s.idEmpl And l.AnoMes=s.AnoMes)";
}

// With a cost-centre filter, the FROM clause gets three opening parentheses: these two plus the
// one before Empleados. The two joins here and the Isapres join close them. Without the filter,
// only the one before Empleados opens, and the Isapres join closes it.
std::string Abre(const std::string& cond) { return cond.empty() ? "" : "(("; }

// idAFP -1 and -2 are shown by fixed names. The caller gives the wording for -2, because the two
// lists spell it differently.
std::string NombreAfp(int32_t idAFP, const std::string& afp, const char* sinAfp) {
    if (idAFP == -1) return "Regimen Antiguo";
    if (idAFP == -2) return sinAfp;
    return afp;
}

// A blank health-insurer name, or one of spaces only, is shown as "Sin Isapre".
std::string NombreIsapre(const std::string& isapre) {
    return TrimBlanks(isapre).empty() ? std::string("Sin Isapre") : isapre;
}

}  // namespace

// Rewrites the company's Rut and RutAfVol values stored with a hyphen as their bare number. Both
// columns of a matched row are rewritten, even when only one had the hyphen. Returns how many rows
// were rewritten, 0 when none matched, or -1 after logging, with falla set when given.
int32_t ReparaRutEmpleados(const PayrollContext& ctx, const DbRef& db, std::string* falla) {
    struct Fila {
        int32_t id;
        int32_t rut;
        int32_t rutAfVol;
    };
    // The rows are read into memory in their own block, so the query is closed before the updates
    // start.
    std::vector<Fila> filas;
    {
        Consulta q("SELECT idEmpl, Rut, RutAfVol FROM Empleados WHERE idEmpresa=? And (Rut LIKE '%-%' OR RutAfVol LIKE"
                   " '%-%')",
                   {DbValue(ctx.empresa.idEmpresa)});
        for (; !q.Eof(); q.MoveNext())
            filas.push_back({q.Lng("idEmpl"), NumeroRutTexto(q.Txt("Rut")), NumeroRutTexto(q.Txt("RutAfVol"))});
    }
    if (filas.empty()) return 0;
    try {
        DbTransaction t(db);
        for (const Fila& f : filas) {
            // A voluntary-affiliate RUT whose number comes out 0 is stored as NULL, not as "0".
            const DbValue afVol = f.rutAfVol == 0 ? DbValue() : DbValue(std::to_string(f.rutAfVol));
            // A failed update throws, which skips Commit, so no row counts as rewritten.
            if (ExecSql(db, "UPDATE Empleados SET Rut=?, RutAfVol=? WHERE idEmpresa=? And idEmpl=?",
                        {DbValue(std::to_string(f.rut)), afVol, DbValue(ctx.empresa.idEmpresa), DbValue(f.id)},
                        true) < 0)
                throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        }
        t.Commit();
    } catch (const std::exception& e) {
        SetErr(e);
        WriteLog("ReparaRutEmpleados: " + std::string(e.what()));
        if (falla)
            *falla = MensajeFallaGrabacion(
                e, "No se pudieron corregir los RUT guardados con guión; se muestran como están.");
        return -1;
    }
    return static_cast<int32_t>(filas.size());
}

// Builds the employee-list query. Its parameters are pushed in placeholder order: company, then
// the RUT, then contract, then regime. Returns false only for an invalid RUT, after the warning;
// sql and params are then not to be used.
bool SqlListaEmpleados(const PayrollContext& ctx, const FiltroListaEmpl& f, std::string& sql, DbParams& params) {
    params.clear();
    const std::string cc = SqlFiltroCCosto(ctx, f.idCCosto, "s");
    sql = "SELECT Empleados.Rut, " + SqlNombreCodEmpl(true, "Empleados") +
          ", Empleados.FIngreso, Empleados.FTermino, Empleados.Cargo, Isapres.Isapre, AFP.Afp, Empleados.idEmpl,"
          " Empleados.idAFP, Empleados.Sexo, Empleados.Activo FROM " +
          Abre(cc) + "(Empleados" + JoinUltimoSueldo(cc) +
          " LEFT JOIN Isapres ON Empleados.idIsapre=Isapres.idIsapre)"
          " LEFT JOIN AFP ON Empleados.idAFP=AFP.idAFP"
          " WHERE Empleados.idEmpresa=?";
    params.push_back(DbValue(ctx.empresa.idEmpresa));
    // Without inactivos, only active employees (Activo=1) are listed.
    if (!f.inactivos) sql += " AND Empleados.Activo=1";
    if (!ctx.usuario.RolPrivado) sql += kRolPublico;
    const std::string texto = TrimBlanks(f.texto);
    if (!texto.empty()) {
        // A RUT search must pass RutOk. It compares the bare number as text, the same form
        // ReparaRutEmpleados stores. Any other text is matched against the name with SqlLike.
        if (f.porRut) {
            if (!RutOk(texto, true)) {
                Informa({TipoAviso::Advertencia, "RUT inválido."});
                return false;
            }
            sql += " AND Empleados.Rut=?";
            params.push_back(DbValue(std::to_string(RutNum(texto))));
        } else {
            sql += " AND " + SqlLike(DbSession.Db, texto, SqlNombreEmpl(false, "Empleados", false), 3);
        }
    }
    const std::string cargo = TrimBlanks(f.cargo);
    if (!cargo.empty()) sql += " AND " + SqlLike(DbSession.Db, cargo, "Empleados.Cargo", 3);
    sql += cc;
    // A negative contract or regime means no filter on that column.
    if (f.contrato >= 0) {
        sql += " AND Empleados.Indefinido = ?";
        params.push_back(DbValue(f.contrato));
    }
    if (f.regimen >= 0) {
        sql += " AND Empleados.Regimen = ?";
        params.push_back(DbValue(f.regimen));
    }
    // For one person and RUT, the newest record first.
    sql += " ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT, Empleados.idEmpl DESC,"
           " Empleados.Codigo";
    return true;
}

// With no separate employee code (CodEmplSep 0), the code column gets width 0. The name column
// takes its 1000 twips, so the row width stays the same. The last, zero-width column holds idEmpl.
// The grid keeps at least the header row and one more row.
void InitGridListaEmpl(const PayrollContext& ctx, GridModel& g) {
    const bool conCodigo = ctx.opciones.CodEmplSep != 0;
    g.SetCols(kLeCols);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    if (g.Rows() < 2) g.SetRows(2);
    GridAlign(g, false);
    constexpr int16_t kIzq = kAlignLeftCenter;
    constexpr int16_t kDer = kAlignRightCenter;
    DisponeColumnas(g, {{conCodigo ? 2800 : 3800, kIzq, "Nombre"},
                        {1150, kDer, "RUT"},
                        {conCodigo ? 1000 : 0, kIzq, conCodigo ? "Cod. Empl." : ""},
                        {1050, kDer, "Fec. Ingr."},
                        {2000, kIzq, "Cargo"},
                        {1300, kIzq, "Salud"},
                        {1300, kIzq, "A.F.P."},
                        {500, kAlignCenterCenter, "Sexo"},
                        {1050, kDer, "Fec. Term."},
                        {0, kIzq, ""}});
}

// All records are read into memory first. The grid is then sized once, and only non-empty cells
// are written. Drawing stays off meanwhile and is put back to its earlier state. Returns the
// number of employees, or -1 when the recordset did not open; the grid is emptied either way.
int32_t LlenaListaEmpl(const PayrollContext& ctx, const DbRef& db, const std::string& sql, const DbParams& params,
                       GridModel& g) {
    const bool conCodigo = ctx.opciones.CodEmplSep != 0;
    const bool redraw = g.Redraw();
    g.SetRedraw(false);
    // Drops every data row and keeps the header.
    g.SetRows(g.FixedRows());
    RecordsetPtr rs = OpenRs(db, sql, params, true);
    const RsCloser cierra(rs);
    int32_t n = -1;
    if (rs) {
        std::vector<std::array<std::string, kLeCols>> filas;
        for (; !rs->Eof(); rs->MoveNext()) {
            std::array<std::string, kLeCols> f;
            const int32_t idAFP = rs->Value("idAFP").Lng();
            const int32_t sexo = rs->Value("Sexo").Lng();
            f[kLeNombre] = ProperCase(TrimBlanks(rs->Value("Nombre").Str()));
            // Inactive employees are marked by a "* " before their RUT.
            f[kLeRut] = std::string(rs->Value("Activo").Lng() != 1 ? "* " : "") +
                        FmtRut(NumeroRutTexto(rs->Value("Rut").Str()));
            if (conCodigo) f[kLeCodigo] = TrimBlanks(rs->Value("Codigo").Str());
            f[kLeFIngreso] = FmtFechaTexto(rs->Value("FIngreso").Lng(), 0);
            f[kLeCargo] = ProperCase(TrimBlanks(rs->Value("Cargo").Str()));
            f[kLeSalud] = NombreIsapre(rs->Value("Isapre").Str());
            f[kLeAFP] = NombreAfp(idAFP, rs->Value("Afp").Str(), "SIN AFP");
            // A Sexo value outside the Sexos table leaves the cell empty.
            f[kLeSexo] = sexo >= 0 && sexo < static_cast<int32_t>(Sexos.size()) ? std::string(Sexos[sexo]) : "";
            const int32_t fTermino = rs->Value("FTermino").Lng();
            // A termination date of 1000 or below is taken as none, and the cell stays empty.
            if (fTermino > 1000) f[kLeFTermino] = FmtFechaTexto(fTermino, 0);
            f[kLeId] = std::to_string(rs->Value("idEmpl").Lng());
            filas.push_back(std::move(f));
        }
        const int32_t base = g.FixedRows();
        g.SetRows(base + static_cast<int32_t>(filas.size()));
        for (size_t i = 0; i < filas.size(); ++i)
            for (int32_t c = 0; c < kLeCols; ++c)
                if (!filas[i][c].empty()) g.SetTextMatrix(base + static_cast<int32_t>(i), c, filas[i][c]);
        n = static_cast<int32_t>(filas.size());
    }
    GridAddRow(g, 0);
    // Scrolls back to the first data row, when there is one.
    if (g.Rows() > g.FixedRows()) g.SetTopRow(g.FixedRows());
    g.SetRedraw(redraw);
    return n;
}

// The company id is written into the text, not passed as a parameter, because
// LlenaListaCertificados opens the query without parameters. There is no name, RUT, position or
// contract filter here.
std::string SqlListaCertificados(const PayrollContext& ctx, int32_t idCCosto, bool inactivos) {
    const std::string cc = SqlFiltroCCosto(ctx, idCCosto, "s");
    std::string sql = "SELECT Empleados.Rut, " + SqlNombreEmpl(true, "Empleados", false) +
                      ", Empleados.FIngreso, Empleados.Cargo, Isapres.Isapre, AFP.Afp, Empleados.idEmpl,"
                      " Empleados.idAFP FROM " +
                      Abre(cc) + "(Empleados" + JoinUltimoSueldo(cc) +
                      " LEFT JOIN Isapres ON Empleados.idIsapre=Isapres.idIsapre)"
                      " LEFT JOIN AFP ON Empleados.idAFP=AFP.idAFP"
                      " WHERE Empleados.idEmpresa=" +
                      std::to_string(ctx.empresa.idEmpresa);
    if (!inactivos) sql += " AND Empleados.Activo=1";
    // The private roll stays hidden here too from a user without the right.
    if (!ctx.usuario.RolPrivado) sql += kRolPublico;
    sql += cc;
    sql += " ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT, Empleados.Codigo";
    return sql;
}

void InitGridCertificados(GridModel& g) {
    g.SetCols(kCeCols);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    if (g.Rows() < 2) g.SetRows(2);
    GridAlign(g, false);
    constexpr int16_t kIzq = kAlignLeftCenter;
    constexpr int16_t kDer = kAlignRightCenter;
    DisponeColumnas(g, {{1050, kDer, "RUT"},
                        {2800, kIzq, "Nombre"},
                        {1050, kDer, "Fecha Ing."},
                        {2000, kIzq, "Cargo"},
                        {1500, kIzq, "Salud"},
                        {1500, kIzq, "A.F.P."},
                        {0, kIzq, ""}});
}

// Adds one grid row per record. Returns the count (0 when the query opened empty), or -1 when it
// did not open; ctx is not used.
int32_t LlenaListaCertificados(const PayrollContext& ctx, const DbRef& db, const std::string& sql, GridModel& g) {
    (void)ctx;
    const bool redraw = g.Redraw();
    g.SetRedraw(false);
    g.SetRows(g.FixedRows());
    RecordsetPtr rs = OpenRs(db, sql, true);
    const RsCloser cierra(rs);
    int32_t n = -1;
    if (rs) {
        n = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t r = g.Rows();
            g.SetRows(r + 1);
            g.SetTextMatrix(r, kCeRut, FmtRut(NumeroRutTexto(rs->Value("Rut").Str())));
            g.SetTextMatrix(r, kCeNombre, ProperCase(TrimBlanks(rs->Value("Nombre").Str())));
            const int32_t fIngreso = rs->Value("FIngreso").Lng();
            // As in the employee list, an entry date of 1000 or below is left blank.
            if (fIngreso > 1000) g.SetTextMatrix(r, kCeFIngreso, FmtFecha(fIngreso, kFmtFechaBox));
            g.SetTextMatrix(r, kCeCargo, ProperCase(TrimBlanks(rs->Value("Cargo").Str())));
            g.SetTextMatrix(r, kCeSalud, NombreIsapre(rs->Value("Isapre").Str()));
            g.SetTextMatrix(r, kCeAFP, NombreAfp(rs->Value("idAFP").Lng(), rs->Value("Afp").Str(), "Sin AFP"));
            g.SetTextMatrix(r, kCeId, std::to_string(rs->Value("idEmpl").Lng()));
            ++n;
        }
    }
    GridAddRow(g, 0);
    g.SetRedraw(redraw);
    return n;
}

// Copies an employee row under a new code, "D_" plus eight digits. Returns the new idEmpl, -1 when
// the read or insert fails, -2 when the employee is not found, or 0 when all eleven codes tried
// were already in use. codigo is set only when the copy succeeds.
int32_t DuplicaEmpleado(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl, std::string& codigo) {
    codigo.clear();
    // The copy is on its way from the record it reads and the codes it
    // tries until it is stored.
    const GuardadoEnCurso enCurso(db);
    const DbParams clave{DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)};
    std::string rut;
    std::vector<std::string> columnas;
    {
        RecordsetPtr rs = OpenRs(db, "SELECT * FROM Empleados WHERE idEmpresa=? And idEmpl=?", clave, true);
        const RsCloser cierra(rs);
        if (!rs) return -1;
        if (rs->Eof()) return -2;
        rut = rs->Value("Rut").Str();
        // The column list comes from SELECT *, so the copy follows whatever columns the table has.
        for (int32_t i = 0; i < rs->FieldCount(); ++i) columnas.push_back(rs->Fields(i).Name());
    }
    // Dates and counts belong to the first contract, not to the copy.
    const char* const fuera[] = {"idEmpl", "FIngreso", "FTermino", "FFiniquito", "FRecVacac", "VacaUsadas",
                                 "AnosPrevios", "MesesPrevios"};
    std::mt19937 azar(std::random_device{}());
    // Any draw from 0 to 99999999 is padded to eight digits. For example, 4217 gives "D_00004217":
    // ten characters, which fit buf.
    std::uniform_int_distribution<int32_t> ocho(0, 99999999);
    // A code is tried only if this RUT does not already have it in the company. A taken code costs
    // one of the eleven tries.
    for (int intento = 0; intento < 11; ++intento) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "D_%08d", ocho(azar));
        const std::string nuevo = buf;
        {
            Consulta q("SELECT idEmpl FROM Empleados WHERE idEmpresa=? And Rut=? And Codigo=?",
                       {clave[0], DbValue(rut), DbValue(nuevo)});
            if (!q.Eof()) continue;
        }
        std::string lista;
        std::string valores;
        for (const std::string& c : columnas) {
            // The listed columns are left out of both the column list and the SELECT list, so the
            // new row takes the table's defaults for them instead of the original's values.
            if (std::find(std::begin(fuera), std::end(fuera), c) != std::end(fuera)) continue;
            if (!lista.empty()) {
                lista += ",";
                valores += ",";
            }
            lista += c;
            // Only Codigo is bound; every other column is copied by name from the source row in
            // the same statement.
            valores += c == "Codigo" ? std::string("?") : c;
        }
        RecordsetPtr rs = OpenRs(db,
                                 InsertIdSql("INSERT INTO Empleados (" + lista + ") SELECT " + valores +
                                                 " FROM Empleados WHERE idEmpresa=? And idEmpl=?",
                                             "idEmpl"),
                                 {DbValue(nuevo), clave[0], clave[1]}, true);
        int32_t id = 0;
        if (rs && !rs->Eof()) id = GetField(rs->Fields(0)).Lng();
        CloseRs(rs);
        // An insert that returned no positive key counts as a failure, and codigo stays empty.
        if (id <= 0) return -1;
        codigo = nuevo;
        return id;
    }
    return 0;
}

// Tables whose employee rows are deleted together with the employee. The list is built once on
// first use.
const std::vector<std::string>& TablasDelEmpleado() {
    static const std::vector<std::string> tablas = {
        "MovPersonal",      "EmplCCostosAdv",     "Alertas",          "ContrMasiv",
        "RH_AccidenteTrabajo", "RH_AdicEmpl",     "RH_AntecedConducir", "RH_Capacitacion",
        "RH_ExamenMutual",  "RH_GrupoFamiliar",   "RH_HistorialEmpresa", "RH_NivelEstudios",
    };
    return tablas;
}

// Rebuilt on each call: every company table, except Empleados, whose definition has an idEmpl
// field, matched case-insensitively.
std::vector<std::string> TablasConIdEmpl() {
    std::vector<std::string> tablas;
    for (const TableDef& t : CompanyTables())
        if (!MismoNombre(t.name, "Empleados") && TieneCampo(t, "idEmpl")) tablas.push_back(t.name);
    return tablas;
}

// Tables outside TablasDelEmpleado that hold at least one row of the employee, counted table by
// table through Consulta; db is not used. A non-empty result blocks the delete.
std::vector<std::string> DatosDeSueldoEmpleado(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl) {
    (void)db;
    const auto& propias = TablasDelEmpleado();
    std::vector<std::string> con;
    for (const std::string& t : TablasConIdEmpl()) {
        if (std::find(propias.begin(), propias.end(), t) != propias.end()) continue;
        DbParams p;
        const std::string cond = CondicionEmpleado(t, ctx, idEmpl, p);
        Consulta q("SELECT count(*) as N FROM " + t + cond, p);
        if (!q.Eof() && q.Lng("N") > 0) con.push_back(t);
    }
    return con;
}

// Everything runs in one transaction. The blocking check comes first. When it finds data, tablas
// lists those tables, ConDatos is returned without Commit, and nothing is deleted. Otherwise the
// employee's own rows are deleted, then the employee row, and then the transaction commits.
ResultadoBorraEmpl EliminaEmpleado(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl,
                                   std::vector<std::string>& tablas) {
    // A failed statement shows no box while the rows are held: the window
    // tells the failure once, with its cause, after the rollback.
    GuardadoQueAvisa avisa;
    try {
        DbTransaction t(db);
        tablas = DatosDeSueldoEmpleado(ctx, db, idEmpl);
        if (!tablas.empty()) return ResultadoBorraEmpl::ConDatos;
        // The rows of the employee's own tables are deleted before the Empleados row.
        for (const std::string& tabla : TablasDelEmpleado()) {
            DbParams p;
            const std::string cond = CondicionEmpleado(tabla, ctx, idEmpl, p);
            if (ExecSql(db, "DELETE FROM " + tabla + cond, p, true) < 0)
                throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        }
        if (ExecSql(db, "DELETE FROM Empleados WHERE idEmpresa=? And idEmpl=?",
                    {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)}, true) < 0)
            throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        t.Commit();
        return ResultadoBorraEmpl::Borrado;
    } catch (const std::exception& e) {
        WriteLog("EliminaEmpleado: idEmpl " + std::to_string(idEmpl) + ", " + e.what());
        // When the database confirmation of the delete is uncertain, the result is Incierto, so
        // the caller can tell it apart from a plain failure.
        if (EsConfirmacionIncierta(e)) {
            SetErr(e);
            return ResultadoBorraEmpl::Incierto;
        }
        // Any other failure is recorded with its error number and the phrase from avisa, and the
        // result is Fallo.
        SetErr(ErrNumberOf(e), avisa.Frase(e));
        return ResultadoBorraEmpl::Fallo;
    }
}

}  // namespace qsr
