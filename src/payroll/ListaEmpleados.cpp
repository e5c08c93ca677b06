// Employee display names, picker statements, name getters and lookups.
#include "payroll/ListaEmpleados.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "app/EmpConfig.h"
#include "common/Fechas.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Builds SQL text for employee names in the session's dialect: surnames and given names, with the
// code in parentheses when there is one. It also builds the statements that fill employee pickers,
// filtered by company, active flag, regime, private role, voluntary affiliation, cost centre,
// period and payroll-book flag. Small getters read one field of one employee and return 0, false
// or an empty string when no row is found. A parser takes the number from a RUT text. Each builder
// asks for the session dialect again when it is called.
int16_t Dialecto() { return CheckDialect(SessionDialect()); }

// A value from 1001 to 2999 is taken as a whole year. A larger one is taken as a single year-month
// of six digits.
bool EsAno(int32_t anoMes) {
    return anoMes >= 1001 && anoMes <= 2999;
}

// A year Y gives "campo between Y01 And Y12", which covers the twelve months stored as year-month
// numbers.
std::string EntreMesesDelAno(const std::string& campo, int32_t ano) {
    const std::string a = std::to_string(ano);
    return campo + " between " + a + "01 And " + a + "12";
}

// With given names first the result is "Nombres ApPaterno ApMaterno". Otherwise it is "ApPaterno
// ApMaterno, Nombres", the order the lists sort by.
std::string ParteNombre(int16_t dia, const std::string& t, bool bNombresPrimero) {
    if (bNombresPrimero) return SqlConcat(dia, t + ".Nombres", "' '", t + ".ApPaterno", "' '", t + ".ApMaterno");
    return SqlConcat(dia, t + ".ApPaterno", "' '", t + ".ApMaterno", "', '", t + ".Nombres");
}

// " (code)", or one blank for an employee without a code: the code of one
// blank means none, and so does a missing one, which would otherwise show
// as "()".
std::string ParteCodigo(int16_t dia, const std::string& t, bool bTrim) {
    std::string codigo = t + ".Codigo";
    // The server dialect always right-trims the code. Other dialects trim both ends only when
    // bTrim is set: SqlNombreEmpl passes false and SqlNombreCodEmpl passes true.
    if (dia == kDialectServer) {
        codigo = "RTrim(" + codigo + ")";
    } else if (bTrim) {
        codigo = "Trim(" + codigo + ")";
    }
    return SqlIIf(dia, "Coalesce(" + t + ".Codigo, ' ') = ' '", "' '", SqlConcat(dia, "' ('", codigo, "')'"));
}

// A Yes/No column read as off when NULL (rows written without the flag).
const char* const kEnLibro = " AND (Empleados.NoLibroRemu=0 OR Empleados.NoLibroRemu IS NULL)";

// Filters by both the employee id and the context's company. Each caller maps an empty result to 0
// or false.
std::string CampoEmpleado(const PayrollContext& ctx, const std::string& campo, int32_t idEmpl) {
    return "SELECT " + campo + " FROM Empleados WHERE IdEmpl=" + std::to_string(idEmpl) +
           " And idEmpresa=" + std::to_string(ctx.empresa.idEmpresa);
}

}  // namespace

// Returns an empty string when hiding is not asked for or the user has the private role. Otherwise
// it excludes employees marked private, and a NULL mark counts as not private.
std::string FiltroRolPrivado(const PayrollContext& ctx, bool bOcultarRolPrivado) {
    if (!bOcultarRolPrivado || ctx.usuario.RolPrivado) return "";
    return " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
}

std::string SqlNombreEmpl(bool bAsNombre, const std::string& sTabla, bool bNombresPrimero) {
    const int16_t dia = Dialecto();
    std::string s = SqlConcat(dia, ParteNombre(dia, sTabla, bNombresPrimero), ParteCodigo(dia, sTabla, false));
    if (bAsNombre) s += " as Nombre";
    return s;
}

std::string SqlNombreEmplSimple(bool bAsNombre) {
    std::string s = ParteNombre(Dialecto(), "Empleados", true);
    if (bAsNombre) s += " as Nombre";
    return s;
}

std::string SqlNombreCodEmpl(bool bAsNombre, const std::string& sTabla) {
    const int16_t dia = Dialecto();
    const std::string nombre = ParteNombre(dia, sTabla, false);
    // When CodEmplSep is set, the code comes back as a separate column after the name, so the
    // caller reads two columns instead of one.
    if (EmpConfig.CodEmplSep != 0) {
        std::string s = nombre;
        if (bAsNombre) s += " As Nombre";
        return s + ", " + sTabla + ".Codigo";
    }
    std::string s = SqlConcat(dia, nombre, ParteCodigo(dia, sTabla, true));
    if (bAsNombre) s += " as Nombre";
    return s;
}

std::string SqlNombreAfVol() {
    return SqlConcat(Dialecto(), "Empleados.ApPaternoAfVol", "' '", "Empleados.ApMaternoAfVol", "', '",
                     "Empleados.NombresAfVol") +
           " as NombreAfVol";
}

std::string SqlOrdenEs(const std::string& expresion) {
    // A computed name has no column collation of its own: without this the
    // engine sorts by bytes (capitals first, accented and ñ names last).
    return expresion + " COLLATE ES";
}

std::string SqlFillListaEmpl(const PayrollContext& ctx, bool bSoloActivos, bool bSoloRegimen0, bool bOcultarRolPrivado,
                             int32_t idEmpl, int32_t idCCosto, int32_t anoMes, bool bConNoLibro, bool bSoloAfVol,
                             bool bSinPatronal, bool bSinSueldos) {
    const std::string emp = std::to_string(ctx.empresa.idEmpresa);

    // Does the period have salary rows?  Without them the list falls back to
    // the active employees and never joins the salary rows.
    bool hayFilas = false;
    // The probe runs only when a period or cost centre is given, salaries are not excluded, and no
    // single employee is asked for. Each other case keeps hayFilas false.
    if ((anoMes > 1000 || idCCosto > 0) && !bSinSueldos && idEmpl == 0) {
        std::string probe = "SELECT idEmpl FROM Sueldos WHERE idEmpresa=" + emp;
        probe += EsAno(anoMes) ? " And " + EntreMesesDelAno("AnoMes", anoMes) : " And AnoMes=" + std::to_string(anoMes);
        Consulta q(probe);
        hayFilas = !q.Eof();
        if (!hayFilas) bSoloActivos = true;
    }

    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    const std::string nombre = SqlNombreEmpl(false, "Empleados", false);

    // The join can return one row per salary row. GROUP BY folds them into one row per employee,
    // and N counts the joined rows.
    std::string sql = "SELECT " + nombre + " as Nombre, Empleados.idEmpl, Empleados.RUT, Count(*) as N FROM Empleados";
    // A user limited to some cost centres gets an INNER JOIN, so only employees with a salary row
    // in an allowed centre remain. Other users get a LEFT JOIN, and only when the period has rows.
    if (!permitidos.empty()) {
        sql += " INNER JOIN Sueldos ON Empleados.idEmpresa=Sueldos.idEmpresa And Empleados.idEmpl=Sueldos.idEmpl";
    } else if (hayFilas) {
        sql += " LEFT JOIN Sueldos ON Empleados.idEmpresa=Sueldos.idEmpresa And Empleados.idEmpl=Sueldos.idEmpl";
    }
    sql += " WHERE Empleados.idEmpresa=" + emp;
    // Asking for one employee skips the active filter, so an inactive employee can still be shown
    // by id.
    if (idEmpl >= 1) {
        sql += " AND Empleados.IdEmpl = " + std::to_string(idEmpl);
    } else if (bSoloActivos) {
        sql += " AND Empleados.Activo=1";
    }
    if (bSoloRegimen0) sql += " AND Empleados.Regimen = 0";
    sql += FiltroRolPrivado(ctx, bOcultarRolPrivado);
    if (bSoloAfVol)
        sql += " AND Not Empleados.RutAfVol IS NULL And Empleados.RutAfVol <> ' ' And Empleados.RutAfVol <> '0'";
    // A chosen cost centre takes the place of the user's allowed list, but only when the period
    // has rows. Without rows, the allowed list applies alone.
    if (idCCosto > 0 && hayFilas) {
        sql += " AND Sueldos.IdCCosto= " + std::to_string(idCCosto);
    } else if (!permitidos.empty()) {
        sql += " AND Sueldos.idCCosto IN ( " + permitidos + " )";
    }
    if (bSinPatronal) sql += " And (Empleados.Patronal IS NULL Or Empleados.Patronal = 0)";
    // With no period (anoMes of 1000 or less), no month filter is added and every joined salary
    // row counts.
    if (hayFilas && anoMes > 1000) {
        if (EsAno(anoMes)) {
            sql += " AND (" + EntreMesesDelAno("Sueldos.AnoMes", anoMes) + ")";
        } else {
            // The NULL arm keeps the employees that have no salary row at all.
            sql += " AND (Sueldos.AnoMes IS NULL Or Sueldos.AnoMes = " + std::to_string(anoMes) + ")";
        }
    }
    if (!bConNoLibro) sql += kEnLibro;
    sql += " GROUP BY " + nombre + ", Empleados.idEmpl, Empleados.RUT ORDER BY " + SqlOrdenEs(nombre) + ", RUT";
    return sql;
}

std::string SqlListaEmplSelect(const PayrollContext& ctx, bool bSoloActivos, bool bSoloRegimen0,
                               bool bOcultarRolPrivado, int32_t idEmpl, int32_t idCCosto, int32_t anoMes,
                               bool bConNoLibro, const std::string& sCampos) {
    std::string campos = TrimBlanks(sCampos);
    // Extra fields get a leading comma when it is missing: "Cargo" becomes ", Cargo". An empty or
    // blank string adds nothing.
    if (!campos.empty() && campos.front() != ',') campos = ", " + campos;
    const std::string nombre = SqlNombreEmpl(false, "Empleados", false);
    const std::string emp = std::to_string(ctx.empresa.idEmpresa);

    std::string sql = "SELECT " + nombre + " as Nombre, Empleados.idEmpl, Empleados.Rut " + campos +
                      " FROM Empleados WHERE Empleados.idEmpresa=" + emp;
    if (bSoloActivos) sql += " AND Empleados.Activo=1";
    if (bSoloRegimen0) sql += " AND Empleados.Regimen = 0";
    sql += FiltroRolPrivado(ctx, bOcultarRolPrivado);
    if (idEmpl != 0) sql += " AND Empleados.IdEmpl = " + std::to_string(idEmpl);
    if (idCCosto > 0 && anoMes > 0) {
        // The employees whose cost centre was this one in the period (for a
        // month: the month or the month before).  Asked as a set of ids, so
        // an employee with rows in both months is listed once.
        std::string periodo;
        // Below 10000 the value is a year. Otherwise it is a year-month that is split into year
        // and month, so the previous month can be included as well.
        if (anoMes < 10000) {
            periodo = EntreMesesDelAno("Sueldos.AnoMes", anoMes);
        } else {
            periodo = "Sueldos.AnoMes IN (" + std::to_string(anoMes) + "," +
                      std::to_string(AnoMesAnterior(anoMes / 100, anoMes % 100)) + ")";
        }
        sql += " AND Empleados.idEmpl IN (SELECT Sueldos.idEmpl FROM Sueldos WHERE Sueldos.idEmpresa=" + emp +
               " AND (" + periodo + ") AND Sueldos.IdCCosto= " + std::to_string(idCCosto) + ")";
    }
    if (!bConNoLibro) sql += kEnLibro;
    // idEmpl follows the name so that two employees with the same name keep a stable order.
    sql += " ORDER BY " + SqlOrdenEs(nombre) + ", Empleados.idEmpl, Empleados.Rut";
    return sql;
}

std::string NombreCompleto(const std::string& nombres, const std::string& apPaterno, const std::string& apMaterno,
                           bool bTitulo) {
    // Trimming each part and then the joined text means a missing maternal surname leaves no
    // trailing blank. The comma is added only before non-empty given names.
    std::string s = TrimBlanks(TrimBlanks(apPaterno) + " " + TrimBlanks(apMaterno));
    const std::string n = TrimBlanks(nombres);
    if (!n.empty()) s += ", " + n;
    return bTitulo ? ProperCase(s) : s;
}

std::string GetNombreEmpl(int32_t idEmpl) {
    // A zero or negative id returns an empty string without querying. The lookup is by id alone,
    // with no company filter.
    if (idEmpl <= 0) return "";
    Consulta q("SELECT " + SqlNombreEmpl(true, "Empleados", false) + " FROM Empleados WHERE IdEmpl = " +
               std::to_string(idEmpl));
    return q.Eof() ? std::string() : q.Txt("Nombre");
}

std::string GetNombreAfVol(int32_t idEmpl, bool& bActivo) {
    // bActivo is cleared first, so it is false on every early return. A name is returned only for
    // an active voluntary affiliate.
    bActivo = false;
    if (idEmpl <= 0) return "";
    Consulta q("SELECT AfVolActivo, NombresAfVol, ApPaternoAfVol, ApMaternoAfVol FROM Empleados WHERE IdEmpl = " +
               std::to_string(idEmpl));
    if (q.Eof()) return "";
    bActivo = q.Flag("AfVolActivo");
    if (!bActivo) return "";
    const std::string apellidos =
        TrimBlanks(TrimBlanks(q.Txt("ApPaternoAfVol")) + " " + TrimBlanks(q.Txt("ApMaternoAfVol")));
    const std::string nombres = TrimBlanks(q.Txt("NombresAfVol"));
    // The comma and blank are written even without given names.
    if (nombres.empty()) return ProperCase(apellidos) + ", ";
    return ProperCase(apellidos + ", " + nombres);
}

int32_t GetRutEmpl(const PayrollContext& ctx, int32_t idEmpl) {
    Consulta q(CampoEmpleado(ctx, "RUT", idEmpl));
    return q.Eof() ? 0 : NumeroRutTexto(q.Txt("RUT"));
}

int32_t GetFDesdeSindic(const PayrollContext& ctx, int32_t idEmpl) {
    Consulta q(CampoEmpleado(ctx, "FDesdeSindic", idEmpl));
    return q.Eof() ? 0 : q.Lng("FDesdeSindic");
}

bool GetColMovFija(const PayrollContext& ctx, int32_t idEmpl) {
    Consulta q(CampoEmpleado(ctx, "ColMovFija", idEmpl));
    return !q.Eof() && q.Flag("ColMovFija");
}

int32_t GetPatronal(const PayrollContext& ctx, int32_t idEmpl) {
    Consulta q("SELECT Patronal FROM Empleados WHERE idEmpresa=" + std::to_string(ctx.empresa.idEmpresa) +
               " And idEmpl=" + std::to_string(idEmpl));
    // Returns the absolute value of the stored mark, so a negative mark reads the same as a
    // positive one. With no row it returns 0.
    return q.Eof() ? 0 : std::abs(q.Lng("Patronal"));
}

// Reads digits from the start and skips dots and blanks. It stops at the first other character,
// such as the hyphen before the check digit: "7.654.321-K" gives 7654321. Empty text or text
// starting with a letter gives 0.
int32_t NumeroRutTexto(const std::string& rut) {
    int64_t n = 0;
    for (char c : rut) {
        if (c == '.' || c == ' ') continue;
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        n = n * 10 + (c - '0');
        // The sum is kept in 64 bits so that it cannot wrap before this check. A number past the
        // 32-bit range gives 0.
        if (n > 2147483647) return 0;
    }
    return static_cast<int32_t>(n);
}

}  // namespace qsr
