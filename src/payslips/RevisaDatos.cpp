// The pre-issue data check (see RevisaDatos.h).
#include "payslips/RevisaDatos.h"


#include <cmath>

#include "common/Fechas.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/Empleado.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

// Employees a table check names at most: a table badly out of step gives a
// handful of lines, not hundreds.
constexpr int kMaxNombres = 6;

// Turns ids and year-months into text to splice into the SQL strings.
std::string N(int64_t n) { return std::to_string(n); }

// A table and the name the lines give it.
struct TablaMes {
    // Spliced as-is into the FROM clause of the checks.
    const char* tabla;
    // The name the issued lines give the table.
    const char* caption;
};

// Monthly rows that should hang from a salary row.
constexpr TablaMes kConSueldo[] = {
    {"Bonos", "Bonos"},
    {"Anticipos", "Anticipos"},
    {"Descuentos", "Descuentos"},
    {"Cuenta2Emp", "Cuenta2 AFP"},
    {"APVEmp", "APV"},
    {"AfiliadoVoluntario", "Afiliado Voluntario"},
    {"HorasDomingo", "Horas Domingo"},
    {"AsistDiario", "Asistencia"},
    {"IsapreEmp", "Cotizaciones Salud"},
    {"CredCaja", "Desctos CCAF"},
    {"DiasLibres", "Días No Trabajados"},
    {"Licencias", "Licencias"},
};

// Monthly tables a month normally has rows in.
constexpr TablaMes kDelMes[] = {
    {"Anticipos", "Anticipos"},
    {"Descuentos", "Descuentos Varios"},
    {"CredCaja", "Créditos CCAF"},
    {"Cuenta2Emp", "Cuenta2 AFP"},
    {"CargasRetroactivas", "Cargas Retroactivas"},
    {"AfiliadoVoluntario", "Afiliado Voluntario"},
};

// Runs every check of one month in a fixed order, collecting text lines in r_. Only Problema marks
// the month as having problems; lines added with Add are notes that still let the month pass.
class Revision {
public:
    // c_ holds the company id as text for the SQL strings, and mesAnt_ is the month before anoMes,
    // used by the carry-over and APV checks.
    Revision(const PayrollContext& ctx, int32_t anoMes)
        : ctx_(ctx), m_(anoMes), c_(N(ctx.empresa.idEmpresa)), mesAnt_(AnoMesAdd(anoMes, -1)) {
        // The private roll stays out of sight of a user who may not see it.
        if (!ctx.usuario.RolPrivado) {
            // This spelling is for queries that name the Empleados table in full.
            sinRolEmpl_ = " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
            // The same filter for queries that alias Empleados as e.
            sinRolE_ = " AND (e.RolPrivado = 0 OR e.RolPrivado IS NULL)";
        }
        // An empty list leaves filtroCC_ empty, so no cost-centre filter applies.
        const std::string cc = ListaCCostosUsuario(ctx.usuario.CCostos);
        // Uses the alias s, so it is appended only to queries that join Sueldos as s (Arrastre and
        // ChkSinDatosMes). Rows with no matching salary have a NULL s.idCCosto and fail the IN.
        if (!cc.empty()) filtroCC_ = " And s.idCCosto IN (" + cc + ")";
    }

    // The order of the calls is the order of the lines the user sees, starting with the month and
    // its caps. Corre moves r_ out, so RevisaDatos builds a fresh Revision for each call.
    RevisionDatos Corre() {
        Topes();
        TasaSeguro();
        Conteo("SELECT Count(*) as n FROM ComisAFP WHERE AnoMes=" + N(m_), "Falta ingresar comisión de AFP.");
        Conteo("SELECT Count(*) as n FROM TramosAsigFam WHERE AnoMes=" + N(m_),
               "Falta ingresar Tramos de Asignación Familiar.");
        ValoresMes();
        Conteo("SELECT Count(*) as n FROM Impuestos WHERE AnoMes=" + N(m_), "Falta ingresar rangos de impuesto.");
        // Base salaries are checked only from the company's working month onward.
        if (m_ >= ctx_.empresa.AnoMes) SueldosBase();
        Arrastre("Prestamos", "Prestamos: hay ");
        Arrastre("CredCaja", "Descuentos CCAF: hay ");
        // This company-size question is asked only for months from 200907 through 201106.
        if (m_ >= 200907 && m_ <= 201106) RangoSis();
        TasaAfp();
        // Only an Isapre has a plan to enter each month; Fonasa and no health
        // insurer have nothing in that table.
        ChkFaltaEnTabla("IsapreEmp", "Cotización Salud", " And e.idIsapre > 1");  // 1 is Fonasa
        Apv();
        Alertas();
        for (const TablaMes& t : kConSueldo) ChkSinSueldo(t.tabla, t.caption);
        for (const TablaMes& t : kDelMes) ChkSinDatosMes(t.tabla, t.caption);
        // kDatosListos closes the list only when no check called Problema; notes alone do not
        // block it.
        if (!r_.problemas) Add(kDatosListos);
        return std::move(r_);
    }

private:
    void Add(const std::string& linea) { r_.lineas.push_back(linea); }
    // Every missing-data line that blocks issuing goes through here.
    void Problema(const std::string& linea) {
        Add(linea);
        r_.problemas = true;
    }
    // The query must return its count in a column named n.
    void Conteo(const std::string& sql, const std::string& falta) {
        if (LeeNumero(sql, "n") == 0) Problema(falta);
    }

    // Adds informational lines only and never a problem.
    void Topes() {
        const double uf = GetValorUF(m_);
        const double afp = TopeImpAFP(m_, 0);
        const double afc = TopeImpAFC(m_);
        const double sanna = TasaSanna(m_);
        // Without the month's UF the caps have no peso value to show.
        auto pesos = [uf](double tope) { return uf > 0 ? "  -  $" + Format(uf * tope, "#,##0") : std::string(); };
        Add("Mes: " + FmtAnoMes(m_, 1));
        Add("Tope Imponible AFP:  UF " + Format(afp, "#,##0.00") + pesos(afp));
        Add("Tope Imponible Seguro Cesantía:  UF " + Format(afc, "#,##0.00") + pesos(afc));
        if (sanna > 0) Add("Cotizización Ley Sanna: " + Format(sanna * 100, "#,##0.000") + "%");
        Add("");
    }

    // The accident rate of the month checked (not of whichever month was
    // last loaded): a month without its parameters gives no note here.
    void TasaSeguro() {
        // Reads this month's row by parameters. A missing row ends the check silently.
        Consulta q("SELECT PorcSeguro FROM AnoMesEmpr WHERE AnoMes=? AND idEmpresa=?",
                   {DbValue(m_), DbValue(ctx_.empresa.idEmpresa)});
        if (q.Eof()) return;
        const auto tasa = static_cast<float>(q.Dbl("PorcSeguro"));
        const std::string base = Format(static_cast<double>(kTasaSeguroBase), "0.00%");
        // For January and February 2018, a rate above the base only draws a reminder to correct
        // it.
        if ((m_ == 201801 || m_ == 201802) && tasa > kTasaSeguroBase)
            Add("En enero 2018 la tasa del Seguro de Accidente básica bajó de 0,95% a " + base +
                ", corrija si es necesario.");
        // Both rate checks are notes rather than problems, so they never withhold kDatosListos.
        if (tasa < kTasaSeguroBase)
            Add("La tasa del Seguro de Accidentes accidente no debería ser inferior a " + base + ", verifique.");
    }

    // A missing row gives one combined line. Otherwise each value is checked on its own, and !(x >
    // 0) also flags zero and negative values.
    void ValoresMes() {
        Consulta q("SELECT ValorUF, ValorUTM, IMM, IMM18 FROM UF WHERE AnoMes=?", {DbValue(m_)});
        if (q.Eof()) {
            Problema("Falta ingresar última UF, UTM e IMM del mes.");
            return;
        }
        if (!(q.Dbl("ValorUF") > 0)) Problema("Falta ingresar última UF del mes.");
        if (!(q.Dbl("ValorUTM") > 0)) Problema("Falta ingresar la UTM del mes.");
        if (!(q.Dbl("IMM") > 0) || !(q.Dbl("IMM18") > 0))
            Problema("Falta ingresar el Ingreso Mínimo Mensual (IMM) del mes.");
    }

    void SueldosBase() {
        // The LEFT JOIN keeps active employees who have no Sueldos row this month, so they are
        // checked too.
        for (Consulta q("SELECT Empleados.Nombre, q.SueldoBase, Empleados.idEmpl FROM Empleados LEFT JOIN"
                        " (SELECT idEmpresa, idEmpl, SueldoBase FROM Sueldos WHERE AnoMes=" +
                        N(m_) + " And idEmpresa=" + c_ +
                        ") q ON Empleados.idEmpresa=q.idEmpresa And Empleados.idEmpl=q.idEmpl"
                        " WHERE Empleados.idEmpresa=" + c_ + " AND Activo=1" + sinRolEmpl_ +
                        " ORDER BY Empleados.idEmpl");
             !q.Eof(); q.MoveNext()) {
            // The value is rounded first, so a base of 0.4 counts as 0 and is flagged unless it is
            // one of the salary codes.
            const double base = std::nearbyint(q.Dbl("SueldoBase"));
            // -1 (the minimum wage) and -2 (the pension cap) are salaries too.
            if (base < 1 && !EsSueldoCod(base))
                Problema("Para " + ProperCase(q.Txt("Nombre")) + " (Vigente) falta sueldo base en detalle de Sueldos.");
        }
    }

    // Loans (or Caja credits) of last month with instalments left, against
    // this month's carried ones.
    void Arrastre(const std::string& tabla, const std::string& inicio) {
        // The same count is run twice: last month's rows that still have instalments left, and
        // this month's rows past their first instalment.
        const std::string base = "SELECT Count(*) as N FROM " + tabla +
                                 " as p LEFT JOIN Sueldos as s ON p.idEmpresa=s.idEmpresa And p.idEmpl=s.idEmpl And "
                                 "p.AnoMes=s.AnoMes WHERE p.idEmpresa=" + c_ + " And p.AnoMes=";
        const auto p = static_cast<int64_t>(LeeNumero(base + N(mesAnt_) + " And CuotaActual < NCuotas" + filtroCC_, "N"));
        const auto n = static_cast<int64_t>(LeeNumero(base + N(m_) + " And CuotaActual > 1" + filtroCC_, "N"));
        // Only a shortfall is reported. For example, p=3 and n=1 gives "hay 3 prestamos del mes
        // pasado ... sólo hay 1."
        if (p > n)
            Add(inicio + N(p) + (tabla == "Prestamos" ? " prestamos" : " descuentos") +
                " del mes pasado que deberían estar y pero" +
                (n != 0 ? " sólo hay " + N(n) + "." : std::string(" no hay ninguno.")));
    }

    void RangoSis() {
        // Reads the same per-month parameter row as TasaSeguro.
        Consulta q("SELECT RangoSis FROM AnoMesEmpr WHERE AnoMes=? AND idEmpresa=?",
                   {DbValue(m_), DbValue(ctx_.empresa.idEmpresa)});
        // A month without its parameters has no size either.
        if (q.Eof() || !(q.Dbl("RangoSis") > 0))
            Problema("Falta indicar si la empresa tiene más o menos de 100 trabajadores.");
    }

    void TasaAfp() {
        // From 201801 the query also fetches the employer fields.
        const bool ley20894 = m_ >= 201801;
        std::string sql = "SELECT " + SqlNombreEmpl(true) + ", q.Comision, Empleados.idEmpresa, AFP";
        // These columns exist only when ley20894 holds. Because && short-circuits, the Flag reads
        // below happen only in that case too.
        if (ley20894) sql += ", Empleados.Patronal, Empleados.SegAccPat";
        sql += " FROM (Empleados LEFT JOIN (SELECT Comision, idAFP FROM ComisAFP WHERE AnoMes =" + N(m_) +
               ") q ON Empleados.idAFP = q.idAFP) LEFT JOIN AFP ON Empleados.idAFP=AFP.idAFP"
               " WHERE idEmpresa=" + c_ + " AND Regimen<>1 AND Activo=1 AND Empleados.idAFP<>-2" + sinRolEmpl_ +
               " ORDER BY " + SqlNombreEmpl(false);
        for (Consulta q(sql); !q.Eof(); q.MoveNext()) {
            const std::string nombre = ProperCase(q.Txt("Nombre"));
            // A zero commission for the employee's AFP this month is a problem.
            if (q.Dbl("Comision") == 0)
                Problema("Para " + nombre + " no existe porcentaje para calcular imposición de AFP " + q.Txt("AFP") +
                         ".");
            // Flags an employee who has Patronal set but not SegAccPat.
            if (ley20894 && q.Flag("Patronal") && !q.Flag("SegAccPat"))
                Problema("Para " + nombre +
                         " Ley 20894. Art. trigesimo. ( a partir del año 2018 obligatorio, para trabajadores "
                         "independientes del art.89 DL 3500).");
        }
    }

    // Every active employee with savings rows last month and none this one.
    void Apv() {
        // Groups by employee and month over the two months, ordered so that an employee's
        // last-month row comes before this month's.
        const std::string nombre = SqlNombreEmpl(false);
        // recordado is the employee seen last month and not yet matched by a row for this month; 0
        // means none is pending.
        int32_t recordado = 0;
        std::string nombreRecordado;
        auto linea = [&] { Add("Para " + nombreRecordado + " no se han definido los pagos APV para este mes."); };
        for (Consulta q("SELECT APVEmp.idEmpl, APVEmp.AnoMes, " + nombre + " as Nombre, Count(*) AS N FROM APVEmp"
                        " INNER JOIN Empleados ON APVEmp.idEmpl = Empleados.idEmpl And APVEmp.idEmpresa = "
                        "Empleados.idEmpresa WHERE APVEmp.AnoMes BETWEEN " + N(mesAnt_) + " AND " + N(m_) +
                        " AND Activo=1 AND APVEmp.idEmpresa=" + c_ + sinRolEmpl_ +
                        " GROUP BY APVEmp.idEmpl, APVEmp.AnoMes, " + nombre +
                        " ORDER BY APVEmp.idEmpl, APVEmp.AnoMes");
             !q.Eof(); q.MoveNext()) {
            const int32_t id = q.Lng("idEmpl");
            // A new last-month row means the pending employee had no row this month, so the
            // pending line is added before the new employee is remembered.
            if (q.Lng("AnoMes") == mesAnt_) {
                if (recordado != 0) linea();
                recordado = id;
                nombreRecordado = ProperCase(q.Txt("Nombre"));
            } else {
                // A this-month row clears the pending employee. It adds the line only when the row
                // belongs to someone else.
                if (recordado != 0 && recordado != id) linea();
                recordado = 0;
            }
        }
        // The last employee of the scan may still be pending.
        if (recordado != 0) linea();
    }

    void Alertas() {
        for (Consulta q("SELECT a.idAlerta, a.idEmpl, a.Mensaje, " + SqlNombreEmpl(true) +
                        " FROM Alertas a LEFT JOIN Empleados ON a.idEmpresa=Empleados.idEmpresa And "
                        "a.idEmpl=Empleados.idEmpl WHERE a.idEmpresa=" + c_ + " AND a.AnoMes=" + N(m_) + sinRolEmpl_ +
                        " ORDER BY ApPaterno, Nombres, ApMaterno, idAlerta");
             !q.Eof(); q.MoveNext())
            Add("Alerta " + (q.Lng("idEmpl") != 0 ? TrimBlanks(q.Txt("Nombre")) : std::string("(todos)")) + ": " +
                q.Txt("Mensaje"));
    }

    // Names of the first employees of a check, in order of RUT and name.
    void Nombres(const std::string& sql, const std::string& antes, const std::string& despues) {
        int n = 0;
        // Stops after kMaxNombres lines even when the query returns more rows.
        for (Consulta q(sql); !q.Eof() && n < kMaxNombres; q.MoveNext(), ++n)
            Add(antes + ProperCase(q.Txt("Nombre")) + despues);
    }

    void ChkSinSueldo(const std::string& t, const std::string& k) {
        // Monthly rows of t whose employee has no Sueldos row for the same month.
        Nombres("SELECT DISTINCT e.Rut, e.Nombre FROM (" + t +
                    " as t INNER JOIN Empleados e ON t.idEmpresa=e.idEmpresa And t.idEmpl=e.idEmpl)"
                    " LEFT JOIN Sueldos s ON t.idEmpresa=s.idEmpresa And t.AnoMes=s.AnoMes And t.idEmpl=s.idEmpl"
                    " WHERE t.idEmpresa=" + c_ + " And t.AnoMes=" + N(m_) + " And s.idEmpresa IS NULL" + sinRolE_ +
                    " ORDER BY e.Rut, e.Nombre",
                "Para ", " hay " + k + " que no están asociados a un Sueldo.");
    }

    void ChkFaltaEnTabla(const std::string& t, const std::string& k, const std::string& condicion = "") {
        // The reverse of ChkSinSueldo: salary rows of the month with no row in t. condicion
        // narrows which employees count.
        Nombres("SELECT DISTINCT e.Rut, e.Nombre FROM (Sueldos as s INNER JOIN Empleados e ON "
                    "s.idEmpresa=e.idEmpresa And s.idEmpl=e.idEmpl) LEFT JOIN " + t +
                    " as t ON s.idEmpresa=t.idEmpresa And s.AnoMes=t.AnoMes And s.idEmpl=t.idEmpl"
                    " WHERE s.idEmpresa=" + c_ + " And s.AnoMes=" + N(m_) + " And t.idEmpresa IS NULL" + condicion +
                    sinRolE_ + " ORDER BY e.Rut, e.Nombre",
                "Para ", " falta " + k + ".");
    }

    void ChkSinDatosMes(const std::string& t, const std::string& k) {
        // Counts the month's rows of t, filtered by the user's cost centres when filtroCC_ is set.
        const double n = LeeNumero("SELECT Count(*) as n FROM " + t +
                                       " as p LEFT JOIN Sueldos as s ON p.idEmpresa=s.idEmpresa And p.idEmpl=s.idEmpl "
                                       "And p.AnoMes=s.AnoMes WHERE p.idEmpresa=" + c_ + " And p.AnoMes=" + N(m_) +
                                       filtroCC_,
                                   "n");
        // A month with no rows is only a note.
        if (n <= 0) Add("En este mes no se registran datos en " + k + ".");
    }

    // Borrowed from the caller, so it must outlive this Revision.
    const PayrollContext& ctx_;
    const int32_t m_;
    const std::string c_;
    const int32_t mesAnt_;
    std::string sinRolEmpl_;
    std::string sinRolE_;
    std::string filtroCC_;
    // The lines and the problem flag; Corre moves it out.
    RevisionDatos r_;
};

}  // namespace

// Builds a one-off Revision for the month and returns what its checks collected.
RevisionDatos RevisaDatos(const PayrollContext& ctx, int32_t anoMes) { return Revision(ctx, anoMes).Corre(); }

}  // namespace qsr
