// The month's bonuses without a window (see Bonos.h).
#include "monthly/Bonos.h"

#include <array>

#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// The short grid name and the long tool-tip name of one bonus class; kClases keeps them in an
// array indexed by the class number itself.
struct ClaseBono {
    const char* corto;
    const char* largo;
};
// Entry 0 is blank so classes 1 to 4 index the array directly. NombreClaseBono and
// NombreLargoClaseBono check the range before indexing, so 0 and any value outside 1 to 4 never
// read past the fifth entry.
constexpr std::array<ClaseBono, 5> kClases = {{
    {"", ""},
    {"Imp. y Trib.", "Tributable e Imponible"},
    {"No Trib. ni Imp.", "No Tributable ni Imponible"},
    {"Trib. y no Imp.", "Tributable y no Imponible"},
    {"Imp. y no Trib.", "Imponible y no Tributable"},
}};

// An absent Cuota is bound as SQL NULL, not 0. The copy filter and CuotaCopiada both treat NULL
// and 0 as having no end, but the two stay distinct in the table.
DbValue Cuota(const std::optional<int32_t>& c) { return c ? DbValue(*c) : DbValue::Null(); }

// Builds the WHERE tail shared by both loads. Each "?" it adds gets a parameter pushed at the same
// moment, so params must already hold the month and the company, in the order their placeholders
// appear earlier in the query.
std::string CondicionesCarga(const PayrollContext& ctx, const FiltroBonos& f, DbParams& params) {
    std::string s;
    // On a copy, a row with Cuota 1 is in its last month and is dropped. NULL, 0 and counts above
    // 1 come over, and CuotaCopiada then lowers counts above 1 by one.
    if (f.copia) s += " And (b.Cuota is NULL or b.Cuota = 0 or b.Cuota > 1)";
    s += SqlFiltroCCosto(ctx, f.idCCosto, "s");
    // The push must stay beside its "?" text; adding the condition without the parameter would
    // shift every later binding by one.
    if (f.idEmpl > 0) {
        s += " AND Empleados.IdEmpl = ?";
        params.push_back(DbValue(f.idEmpl));
    }
    // A user without RolPrivado sees only employees whose RolPrivado is 0 or NULL.
    if (!ctx.usuario.RolPrivado) s += " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
    return s;
}

// Copies take only active employees who are in force on the filter's first day; a plain load adds
// nothing here.
std::string CondicionesCopia(const FiltroBonos& f) {
    if (!f.copia) return std::string();
    return " AND Empleados.Activo=1" + SqlFiltroVigente(f.primerDia, "Empleados");
}

// A LEFT JOIN, so a bonus still loads when the employee has no salary row for that month;
// s.TSueldo then reads NULL.
const char* const kJoinSueldos =
    " LEFT JOIN Sueldos as s ON b.idEmpresa=s.idEmpresa AND b.idEmpl=s.idEmpl AND b.AnoMes=s.AnoMes";
// RUT closes the order so that employees with equal names still sort the same way each time;
// callers append their own id column to order one employee's rows.
const char* const kOrden = " ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT";

}  // namespace

std::string NombreClaseBono(int32_t clase) {
    return clase >= 1 && clase <= 4 ? kClases[static_cast<size_t>(clase)].corto : "";
}

std::string NombreLargoClaseBono(int32_t clase) {
    return clase >= 1 && clase <= 4 ? kClases[static_cast<size_t>(clase)].largo : "";
}

int32_t ClaseDeLRE(int32_t codLRE) { return codLRE > 0 ? TBonoLRE(codLRE) : 1; }

bool ClaseConcuerdaLRE(int32_t codLRE, int32_t clase) { return codLRE < 1 || TBonoLRE(codLRE) == clase; }

std::string FmtMontoBono(int32_t tipoValor, double monto) {
    // Type 4 is stored as a fraction, so 0.125 shows as 12.50 with the format's separators.
    if (tipoValor == 4) return Format(monto * 100, "#,##0.00");
    return Format(monto, tipoValor == 2 ? "#,##0" : "#,##0.00");
}

double MontoBonoGrabado(int32_t tipoValor, const std::string& texto) {
    const double v = ValDbl(texto);
    // Undoes FmtMontoBono for type 4: a typed 12.5 is stored as 0.125. Every other type is stored
    // as read.
    return tipoValor == 4 ? v / 100 : v;
}

std::optional<int32_t> CuotaCopiada(std::optional<int32_t> cuota) {
    // A count of 3 becomes 2 on the copy. A count of 1 would stay 1, but the copy query has
    // already left such rows out.
    if (cuota && *cuota > 1) return *cuota - 1;
    return cuota;
}

bool CambiaCalculo(const AtributosTipoBono& a, const AtributosTipoBono& d) {
    // Only the six calculation attributes are compared; a change of code, description, Finiq, Fijo
    // or Vigente never makes this true.
    return a.ImponTrib != d.ImponTrib || a.SemCorrida != d.SemCorrida || a.Gratif != d.Gratif ||
           a.HExtra != d.HExtra || a.Proporc != d.Proporc || a.CodLRE != d.CodLRE;
}

SentenciaGrilla InsertaTipoBono(int32_t idEmpresa, const TipoBonoFila& t) {
    SentenciaGrilla s;
    // bInverso is written as a literal 0, so a type created here is never an adjustment type.
    s.sql = "INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, "
            "bInverso, CodLRE, Finiq, Fijo, Vigente) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)";
    s.params = {DbValue(idEmpresa), TextoGrabado(t.CodTBono), TextoGrabado(t.Descrip), DbValue(t.ImponTrib),
                DbValue(t.SemCorrida), DbValue(t.Gratif), DbValue(t.HExtra), DbValue(t.Proporc),
                DbValue(t.CodLRE), DbValue(t.Finiq), DbValue(t.Fijo), DbValue(t.Vigente)};
    return s;
}

SentenciaGrilla ActualizaTipoBono(int32_t idEmpresa, const TipoBonoFila& t) {
    SentenciaGrilla s;
    s.sql = "UPDATE TiposBono SET CodTBono=?, Descrip=?, ImponTrib=?, SemCorrida=?, Gratif=?, HExtra=?, Proporc=?, "
            "CodLRE=?, Finiq=?, Fijo=?, Vigente=? WHERE idEmpresa=? And idTBono=?";
    s.params = {TextoGrabado(t.CodTBono), TextoGrabado(t.Descrip), DbValue(t.ImponTrib), DbValue(t.SemCorrida),
                DbValue(t.Gratif), DbValue(t.HExtra), DbValue(t.Proporc), DbValue(t.CodLRE),
                DbValue(t.Finiq), DbValue(t.Fijo), DbValue(t.Vigente), DbValue(idEmpresa), DbValue(t.idTBono)};
    // The update names a single type by company and id, so exactly one affected row is expected.
    s.filasEsperadas = 1;
    return s;
}

int32_t UltimoMesTipoBono(int32_t idEmpresa, int32_t idTBono) {
    Consulta q("SELECT Max(AnoMes) as N FROM BonosAdm WHERE idEmpresa=? And idTBono=?",
               {DbValue(idEmpresa), DbValue(idTBono)});
    return q.Lng("N");
}

std::vector<MesEmpleado> MesesAbiertosTipoBono(int32_t idEmpresa, int32_t idTBono) {
    std::vector<MesEmpleado> v;
    // The LEFT JOIN on AnoMesEmpr keeps months that have no company-month row. Those months, and
    // months whose Cierre is NULL or at most 0, count as open. DISTINCT turns several bonuses of
    // the type in one employee-month into one entry.
    Consulta q("SELECT DISTINCT b.idEmpl, b.AnoMes, " + SqlNombreEmpl(true, "Empleados", false) +
                   " FROM (BonosAdm as b INNER JOIN Empleados ON b.idEmpresa=Empleados.idEmpresa And "
                   "b.idEmpl=Empleados.idEmpl) LEFT JOIN AnoMesEmpr as a ON a.idEmpresa=b.idEmpresa AND "
                   "a.AnoMes=b.AnoMes WHERE b.idEmpresa=? And b.idTBono=? And (a.Cierre IS NULL OR a.Cierre<=0)"
                   " ORDER BY b.AnoMes, b.idEmpl",
               {DbValue(idEmpresa), DbValue(idTBono)});
    for (; !q.Eof(); q.MoveNext()) v.push_back({q.Lng("idEmpl"), q.Lng("AnoMes"), ProperCase(q.Txt("Nombre"))});
    return v;
}

std::string SqlTiposBono(int32_t estado) {
    std::string s = "SELECT idTBono, CodTBono, Descrip, b.ImponTrib, b.SemCorrida, b.Gratif, b.HExtra, b.Proporc, "
                    "b.bInverso, b.CodLRE, b.Finiq, b.Fijo, b.Vigente FROM TiposBono as b WHERE idEmpresa=?";
    // Any status other than 1 or 2 adds no condition, so 0 and unknown values load every type.
    if (estado == 1) s += " And Vigente<>0";
    else if (estado == 2) s += " And (Vigente IS NULL or Vigente=0)";
    return s + " ORDER BY CodTBono, idTBono";
}

SentenciaGrilla InsertaBono(int32_t idEmpresa, int32_t anoMes, const LineaBono& b) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Monto, Imponible, TipoValor, SemCorrida, Gratif, "
            "HExtra, Proporc, bInverso, CodLRE, Cuota) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)";
    s.params = {DbValue(idEmpresa), DbValue(anoMes), DbValue(b.idEmpl), TextoGrabado(b.Descrip), DbValue(b.Monto),
                DbValue(b.Imponible), DbValue(b.TipoValor), DbValue(b.SemCorrida), DbValue(b.Gratif),
                DbValue(b.HExtra), DbValue(b.Proporc), DbValue(b.CodLRE), Cuota(b.Cuota)};
    return s;
}

SentenciaGrilla ActualizaBono(int32_t idEmpresa, int32_t idBono, const LineaBono& b) {
    SentenciaGrilla s;
    s.sql = "UPDATE Bonos SET TipoValor=?, Monto=?, Valor=NULL, idEmpl=?, Descrip=?, Imponible=?, SemCorrida=?, "
            "Gratif=?, HExtra=?, Proporc=?, CodLRE=?, Cuota=? WHERE idEmpresa=? And idBono=?";
    s.params = {DbValue(b.TipoValor), DbValue(b.Monto), DbValue(b.idEmpl), TextoGrabado(b.Descrip),
                DbValue(b.Imponible), DbValue(b.SemCorrida), DbValue(b.Gratif), DbValue(b.HExtra),
                DbValue(b.Proporc), DbValue(b.CodLRE), Cuota(b.Cuota), DbValue(idEmpresa), DbValue(idBono)};
    s.filasEsperadas = 1;
    return s;
}

SentenciaGrilla InsertaBonoAdm(int32_t idEmpresa, int32_t anoMes, const LineaBono& b) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO BonosAdm (idEmpresa, AnoMes, idEmpl, idTBono, Monto, TipoValor, Cuota) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)";
    s.params = {DbValue(idEmpresa), DbValue(anoMes), DbValue(b.idEmpl), DbValue(b.idTBono),
                DbValue(b.Monto),   DbValue(b.TipoValor), Cuota(b.Cuota)};
    return s;
}

SentenciaGrilla ActualizaBonoAdm(int32_t idEmpresa, int32_t idBonoAdm, const LineaBono& b) {
    SentenciaGrilla s;
    s.sql = "UPDATE BonosAdm SET idEmpl=?, idTBono=?, TipoValor=?, Monto=?, Valor=NULL, Cuota=? "
            "WHERE idEmpresa=? And idBonoAdm=?";
    s.params = {DbValue(b.idEmpl), DbValue(b.idTBono), DbValue(b.TipoValor), DbValue(b.Monto),
                Cuota(b.Cuota),    DbValue(idEmpresa), DbValue(idBonoAdm)};
    s.filasEsperadas = 1;
    return s;
}

SentenciaGrilla LimpiaInversoBonos(int32_t idEmpresa) {
    SentenciaGrilla s;
    // Only NULL flags change; lines already holding 0 or an adjustment kind keep it.
    s.sql = "UPDATE Bonos SET bInverso=0 WHERE bInverso IS NULL And idEmpresa=?";
    s.params = {DbValue(idEmpresa)};
    return s;
}

std::string SqlBonos(const PayrollContext& ctx, const FiltroBonos& f, DbParams& params) {
    // params is replaced, not appended to: month, then company, matching the two placeholders of
    // the WHERE. CondicionesCarga then appends after them.
    params = {DbValue(f.anoMes), DbValue(ctx.empresa.idEmpresa)};
    std::string s = "SELECT b.idBono, Empleados.idEmpl, Empleados.Rut, b.AnoMes, b.Descrip, b.TipoValor, b.Monto, " +
                    SqlNombreEmpl(true, "Empleados", false) +
                    ", b.Imponible, Empleados.FDesdeSindic, b.SemCorrida, b.Gratif, b.HExtra, b.Proporc, b.bInverso, "
                    "b.CodLRE, s.TSueldo, Empleados.FTermino, b.Cuota"
                    " FROM (Bonos as b INNER JOIN Empleados ON b.idEmpresa=Empleados.idEmpresa And "
                    "b.idEmpl=Empleados.idEmpl)" +
                    kJoinSueldos + " WHERE b.AnoMes=? AND b.idEmpresa=?";
    s += CondicionesCarga(ctx, f, params);
    // A copy also drops adjustment lines, meaning any bInverso other than 0 or NULL.
    if (f.copia) s += " AND (b.bInverso IS NULL OR b.bInverso=0)";
    s += CondicionesCopia(f);
    // Ties among one employee's lines are broken by idBono.
    return s + kOrden + ", b.idBono";
}

std::string SqlBonosAdm(const PayrollContext& ctx, const FiltroBonos& f, bool desdeLineas, DbParams& params) {
    params = {DbValue(f.anoMes), DbValue(ctx.empresa.idEmpresa)};
    const std::string nombre = SqlNombreEmpl(true, "Empleados", false);
    const char* const empleados = " INNER JOIN Empleados ON b.idEmpresa=Empleados.idEmpresa And b.idEmpl=Empleados.idEmpl";
    std::string s;
    if (!desdeLineas) {
        s = "SELECT b.idBonoAdm, Empleados.idEmpl, Empleados.Rut, b.AnoMes, b.TipoValor, b.Monto, " + nombre +
            ", Empleados.FDesdeSindic, s.TSueldo, Empleados.FTermino, b.Cuota, b.idTBono, tb.CodTBono, tb.Descrip"
            " FROM ((BonosAdm as b" +
            empleados + ") INNER JOIN TiposBono as tb ON b.idTBono=tb.idTBono AND b.idEmpresa=tb.idEmpresa)" +
            kJoinSueldos + " WHERE b.AnoMes=? AND b.idEmpresa=?";
        s += CondicionesCarga(ctx, f, params) + CondicionesCopia(f);
        // This parameter comes after the ones CondicionesCarga pushed, matching its placeholder at
        // the end of the text.
        if (f.idTBono > 0) {
            s += " AND b.idTbono = ?";
            params.push_back(DbValue(f.idTBono));
        }
        return s + kOrden + ", b.idBonoAdm";
    }
    // The types generated from the bonus lines carry the line's description,
    // a blank and their own id.
    const std::string generado = SqlConcat(0, "b.Descrip", "' '", "CAST(tb.idTBono AS TEXT)");
    // These rows come from Bonos and have no BonosAdm id, hence NULL. A line matches a type only
    // when every attribute is equal and the type's description equals the line's description plus
    // a blank plus the type's id; for example, line "Movilizacion" and type 7 need the description
    // "Movilizacion 7". NULL attributes never match under "=". DISTINCT merges lines that produce
    // identical rows.
    s = "SELECT DISTINCT NULL as idBonoAdm, Empleados.idEmpl, Empleados.Rut, b.AnoMes, b.TipoValor, b.Monto, " +
        nombre +
        ", Empleados.FDesdeSindic, s.TSueldo, Empleados.FTermino, b.Cuota, tb.idTBono, tb.CodTBono, tb.Descrip"
        " FROM ((Bonos as b INNER JOIN TiposBono as tb ON b.CodLRE = tb.CodLRE AND b.bInverso = tb.bInverso AND "
        "b.Proporc = tb.Proporc AND b.HExtra = tb.HExtra AND b.Gratif = tb.Gratif AND b.SemCorrida = tb.SemCorrida "
        "AND b.Imponible = tb.ImponTrib AND " +
        generado + " = tb.Descrip AND b.idEmpresa = tb.idEmpresa)" + empleados + ")" + kJoinSueldos +
        " WHERE b.AnoMes=? AND b.idEmpresa=?";
    // The same load and copy filters as the plain query apply, and they are pushed in the same
    // order after month and company.
    s += CondicionesCarga(ctx, f, params) + CondicionesCopia(f);
    // With one type chosen only that type's stored rows are replaced, so
    // only its lines come over.
    if (f.idTBono > 0) {
        s += " AND tb.idTBono = ?";
        params.push_back(DbValue(f.idTBono));
    }
    // This query orders by the name expression and RUT only, with no id tiebreak, unlike the plain
    // load.
    return s + " ORDER BY " + SqlNombreEmpl(false, "Empleados", false) + ", Empleados.RUT";
}

int32_t CuentaBonosMes(const std::string& tabla, int32_t idEmpresa, int32_t anoMes) {
    // tabla is pasted into the SQL text, so it must be one of the two table names. Only rows of
    // employees with Activo=1 are counted.
    Consulta q("SELECT Count(*) as n FROM " + tabla +
                   " as b INNER JOIN Empleados ON b.idEmpresa=Empleados.idEmpresa And b.idEmpl=Empleados.idEmpl"
                   " WHERE b.AnoMes=? AND b.idEmpresa=? AND Empleados.Activo=1",
               {DbValue(anoMes), DbValue(idEmpresa)});
    return q.Lng("n");
}

}  // namespace qsr
