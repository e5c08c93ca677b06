// The health-plan grid: layout, lists, load and cell rules (see IsapreEmp.h).
#include "monthly/IsapreEmp.h"

#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/SqlBuilders.h"
#include "monthly/GrabaGrilla.h"
#include "monthly/SueldosColumnas.h"
#include "monthly/SueldosEdicion.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// The editors of the grid's cells.
constexpr int32_t kEditNone = 0;
// EditorCeldaIsapre's answers: 0 no editor, 1 a text box, 3 a list.
constexpr int32_t kEditText = 1;
constexpr int32_t kEditList = 3;

// Appended where the user lacks PrivRolPrivado. A NULL RolPrivado counts as not private.
constexpr const char* kSinRolPrivado = " AND (RolPrivado = 0 OR RolPrivado IS NULL)";

// One column's header text, width in the grid's units and alignment. SetupGridIsapre applies them
// by column index.
struct DefCol {
    const char* titulo;
    int32_t ancho;
    int16_t alineacion;
};
// Indexed by the kIs column numbers. The last seven entries have no title and width 0, which hides
// the columns holding ids, units and the row state.
constexpr DefCol kColumnas[kIsCols] = {
    {"Empleado", 3000, kAlignLeftCenter},
    {"RUT", 1050, kAlignRightCenter},
    {"Isapre / FONASA", 2100, kAlignLeftCenter},
    {"Plan en UF", 900, kAlignRightCenter},
    {"Adicional", 1000, kAlignRightCenter},
    {"$/UF", 500, kAlignCenterCenter},
    {"GES", 1000, kAlignRightCenter},
    {"$/UF", 500, kAlignCenterCenter},
    {"N° Contrato (FUN)", 1600, kAlignLeftCenter},
    {"", 0, kAlignGeneral},
    {"", 0, kAlignGeneral},
    {"", 0, kAlignGeneral},
    {"", 0, kAlignGeneral},
    {"", 0, kAlignGeneral},
    {"", 0, kAlignGeneral},
    {"", 0, kAlignGeneral},
};

// The conditions of the copy of the previous month: active employees not
// terminated before the month searched, and, keeping the month's rows,
// none of the employees that have one.
std::string CondicionesCopia(const CargaIsapre& p) {
    // Without a copy nothing is added, so a plain search is not limited to active or current
    // employees.
    if (!p.copia) return "";
    const int32_t anoMes = p.filtro.anoMes;
    std::string c = " AND Empleados.Activo=1" + SqlFiltroVigente(FechaYMD(anoMes / 100, anoMes % 100, 1), "Empleados");
    // With mantener, the employees whose rows are kept are excluded. The copy then cannot add a
    // second row for them.
    if (p.mantener && !p.conservados.empty()) c += " And NOT Empleados.idEmpl IN (" + ListaIds(p.conservados) + ")";
    return c;
}


// The month's active employees of the current pension regime with a salary
// row and without a row in the grid.
std::vector<EmplRestante> LeeRestantes(const PayrollContext& ctx, const CargaIsapre& p, int32_t mesOrigen,
                                       const std::vector<int32_t>& cargados) {
    // Lists candidates for new rows. The salary row must be of mesOrigen, so in a copy it is the
    // previous month's salary that qualifies an employee.
    const std::string nombre = SqlNombreEmpl(false, "Empleados");
    std::string sql = "SELECT " + nombre +
                      " as Nombre, Empleados.idEmpl, Empleados.RUT, Empleados.idIsapre, Isapres.Isapre"
                      " FROM (Empleados INNER JOIN Isapres ON Empleados.idIsapre = Isapres.idIsapre)"
                      " INNER JOIN Sueldos s ON Empleados.idEmpresa=s.idEmpresa And Empleados.idEmpl=s.idEmpl"
                      " WHERE Empleados.Activo=1 AND Empleados.idEmpresa=? AND Empleados.Regimen=0 And s.AnoMes=?";
    if (!TienePriv(ctx, PrivRolPrivado)) sql += kSinRolPrivado;
    // A cost centre is added only when one is chosen (above 0). The user's own centres, when he
    // has a list, restrict further.
    if (p.filtro.idCCosto > 0) sql += " AND s.idCCosto=" + std::to_string(p.filtro.idCCosto);
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    if (!permitidos.empty()) sql += " AND s.idCCosto IN ( " + permitidos + " )";
    // cargados is never empty here, because LoadIsapreEmp calls this only when it loaded rows.
    // Every employee already in the grid is excluded.
    sql += " AND NOT Empleados.idEmpl IN (" + ListaIds(cargados) + ")";
    // In a copy the same active, current and kept-row conditions as the main load apply.
    sql += CondicionesCopia(p);
    sql += " ORDER BY " + SqlOrdenEs(nombre) + ", Empleados.idEmpl";
    std::vector<EmplRestante> r;
    // The parameters follow the two "?" in order: company first, then the month.
    for (Consulta q(sql, {DbValue(ctx.empresa.idEmpresa), DbValue(mesOrigen)}); !q.Eof(); q.MoveNext())
        r.push_back({q.Lng("idEmpl"), q.Txt("Nombre"), q.Txt("RUT"), q.Lng("idIsapre"), q.Txt("Isapre")});
    return r;
}

}  // namespace

// Redraw stays off while the layout changes. The grid gets the fixed header rows plus one empty
// data row, and each column's width, alignment and title from kColumnas in row 0.
void SetupGridIsapre(GridModel& g) {
    g.SetRedraw(false);
    g.SetCols(kIsCols);
    g.SetFixedCols(0);
    g.SetRows(kIsPrimeraFila + 1);
    g.SetFixedRows(kIsPrimeraFila);
    GridAlign(g, false);
    for (int32_t c = 0; c < kIsCols; ++c) {
        const DefCol& d = kColumnas[c];
        g.SetColWidth(c, d.ancho);
        g.SetColAlignment(c, d.alineacion);
        g.SetTextMatrix(0, c, d.titulo);
    }
    g.SetRedraw(true);
}

// A value at or above kPlanEnPesos is a plan in pesos, shown whole. Anything below is UF with four
// decimals.
std::string FmtPlanIsapre(double valor) { return Format(valor, valor >= kPlanEnPesos ? "#,##0" : "#,##0.0000"); }

// UF amounts get four decimals. Every other unit, pesos included, is shown whole.
std::string FmtUnidadIsapre(int32_t unidad, double valor) {
    return Format(valor, unidad == kUnidadUF ? "#,##0.0000" : "#,##0");
}

std::string NombreUnidad(int32_t unidad) {
    // A unit outside TiposValor, such as 0 from an empty or null column, gets an empty name
    // instead of an out-of-range read.
    if (unidad < 0 || unidad >= static_cast<int32_t>(TiposValor.size())) return "";
    return std::string(TiposValor[static_cast<size_t>(unidad)]);
}

std::string NotaPlanIsapre() {
    // The "%" of the message is replaced by the legal rate 0.07 formatted as a percentage. The
    // second sentence repeats the threshold FmtPlanIsapre uses.
    return StrReplace("Para asignar una imposición igual al porcentaje legal (%), ingrese cero en la columna 'Plan en "
                      "UF'.",
                      "%", Format(0.07, "0%"), 0) +
           "\nSi el valor de la columna 'Plan en UF' es mayor que " + Format(kPlanEnPesos, "") +
           ", se entiende que es un plan en pesos.";
}

std::vector<IsapreOfrecida> LeeIsapresOfrecidas() {
    std::vector<IsapreOfrecida> r;
    // Isapres whose name begins with "-" are not offered. Names are shown proper-cased, ordered by
    // the stored name.
    for (Consulta q("SELECT Isapre, idIsapre FROM Isapres WHERE " + SqlLeft("Isapre", 1) + " <> '-' ORDER BY Isapre");
         !q.Eof(); q.MoveNext())
        r.push_back({ProperCase(q.Txt("Isapre")), q.Lng("idIsapre")});
    return r;
}

std::string SqlEmplIsapre(const PayrollContext& ctx, const FiltroIsapre& f) {
    const std::string nombre = SqlNombreEmpl(false, "Empleados");
    std::string sql = "SELECT " + nombre +
                      " as Nombre, Empleados.idEmpl, Isapre, Empleados.idIsapre, Empleados.Rut"
                      " FROM Empleados INNER JOIN Isapres ON Empleados.idIsapre=Isapres.idIsapre"
                      " WHERE Empleados.idEmpresa=" +
                      std::to_string(ctx.empresa.idEmpresa) + " AND Activo=1";
    if (f.idEmplFiltro != 0) sql += " AND Empleados.IdEmpl = " + std::to_string(f.idEmplFiltro);
    if (!TienePriv(ctx, PrivRolPrivado)) sql += kSinRolPrivado;
    // A salary row of the month or the month before, in the cost centre
    // chosen (or, for a restricted user choosing none, in one of his).
    std::string sueldo = " AND EXISTS (SELECT 1 FROM Sueldos WHERE Sueldos.idEmpresa=Empleados.idEmpresa"
                         " And Sueldos.idEmpl=Empleados.idEmpl";
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    // The user's centres restrict the salary row only when no single centre is chosen (idCCosto
    // below 1). A chosen centre is tested on its own below.
    if (!permitidos.empty() && f.idCCosto < 1) sueldo += " AND Sueldos.idCCosto IN ( " + permitidos + " )";
    // An anoMes of 0 or less adds no month condition, so a salary row of any month qualifies.
    if (f.anoMes > 0)
        sueldo += " AND Sueldos.AnoMes IN (" + std::to_string(f.anoMes) + "," +
                  std::to_string(AnoMesAnterior(f.anoMes / 100, f.anoMes % 100)) + ")";
    if (f.idCCosto > 0) sueldo += " AND Sueldos.IdCCosto= " + std::to_string(f.idCCosto);
    sql += sueldo + ")";
    sql += " ORDER BY " + SqlOrdenEs(nombre) + ", Empleados.RUT";
    return sql;
}

ResultadoCargaIsapre LoadIsapreEmp(PayrollContext& ctx, GridModel& g, const CargaIsapre& p) {
    ResultadoCargaIsapre res;
    const int32_t anoMes = p.filtro.anoMes;
    // A copy reads the previous month's rows. AnoMesAnterior takes year and month split from
    // year*100+month.
    const int32_t mesOrigen = p.copia ? AnoMesAnterior(anoMes / 100, anoMes % 100) : anoMes;
    // Read before the grid's own query: a change in between refuses a save
    // instead of being written over.
    if (p.cargadas && !p.copia) {
        *p.cargadas = FilasCargadas("IsapreEmp", "idIsapreEmp");
        p.cargadas->Toma("AnoMes=? AND idEmpresa=?", {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)});
    }

    // Where the rows go: keeping the month's rows, after the stored ones.
    int32_t inicio = kIsPrimeraFila;
    // Keeping the month's rows, the copy starts at the first row without a stored idIsapreEmp, or
    // after the last row if every row is stored. SetRows(inicio) below drops that row and
    // everything after it. Without a kept copy the whole grid from kIsPrimeraFila is replaced.
    if (p.copia && p.mantener) {
        inicio = g.Rows();
        for (int32_t r = kIsPrimeraFila; r < g.Rows(); ++r)
            if (g.TextMatrix(r, kIsIdIsapreEmp).empty()) {
                inicio = r;
                break;
            }
    }

    const std::string nombre = SqlNombreEmpl(true, "Empleados");
    std::string sql =
        "SELECT m.idIsapreEmp, m.idEmpl, m.AnoMes, Empleados.RUT, Empleados.Nacional, Empleados.idIsapre as idIsapreO,"
        " m.idIsapre,ValorUF, Valor, TipoValor," +
        nombre +
        ",Isapre, NumContrato, AdicSalud, monAdicSalud"
        " FROM ((IsapreEmp m INNER JOIN Empleados ON m.idEmpl=Empleados.idEmpl And m.idEmpresa=Empleados.idEmpresa)"
        " INNER JOIN Isapres i ON i.idIsapre=m.idIsapre)"
        " LEFT JOIN Sueldos s ON m.idEmpl=s.idEmpl And m.AnoMes = s.AnoMes And m.idEmpresa=s.idEmpresa"
        " WHERE m.AnoMes=? AND m.idEmpresa=?";
    // The parameters follow the "?" in order: month and company, then the employee only when his
    // condition is appended.
    DbParams params{DbValue(mesOrigen), DbValue(ctx.empresa.idEmpresa)};
    if (p.filtro.idEmplFiltro != 0) {
        sql += " AND Empleados.IdEmpl = ?";
        params.push_back(DbValue(p.filtro.idEmplFiltro));
    }
    sql += SqlFiltroCCosto(ctx, p.filtro.idCCosto, "s");
    if (!TienePriv(ctx, PrivRolPrivado)) sql += kSinRolPrivado;
    sql += CondicionesCopia(p);
    sql += " ORDER BY ApPaterno, Nombres, ApMaterno, RUT";

    // The caller's redraw setting is restored at the end, so a caller that had redraw off keeps it
    // off.
    const bool redraw = g.Redraw();
    g.SetRedraw(false);
    std::vector<int32_t> cargados;
    {
        Consulta q(sql, params);
        g.SetRows(inicio);
        // Each record grows the grid by one row before its cells are written.
        for (int32_t r = inicio; !q.Eof(); q.MoveNext(), ++r) {
            g.SetRows(r + 1);
            auto pon = [&g, r](int32_t c, const std::string& t) { g.SetTextMatrix(r, c, t); };
            const int32_t idEmpl = q.Lng("idEmpl");
            const int32_t idIsapre = q.Lng("idIsapre");
            const int32_t idIsapreO = q.Lng("idIsapreO");
            const std::string nom = ProperCase(q.Txt("Nombre"));
            // A copied row gets the state "I" and no idIsapreEmp. A searched row keeps its stored
            // id, which ties it to the snapshot taken above.
            if (p.copia) {
                pon(kIsEstado, "I");
            } else {
                pon(kIsIdIsapreEmp, std::to_string(q.Lng("idIsapreEmp")));
            }
            // Every loaded employee is listed, so LeeRestantes leaves him out of the rows it
            // offers.
            cargados.push_back(idEmpl);
            pon(kIsIdEmpl, std::to_string(idEmpl));
            pon(kIsIdIsapre, std::to_string(idIsapre));
            // The Isapre of the employee's card is kept apart from the row's, for the mismatch
            // warning below.
            pon(kIsIdIsapreFicha, std::to_string(idIsapreO));
            pon(kIsEmpleado, nom);
            pon(kIsRut, FmtRut(NumeroRutTexto(q.Txt("RUT"))));
            pon(kIsIsapre, q.Txt("Isapre"));
            pon(kIsContrato, q.Txt("NumContrato"));
            double plan = q.Dbl("ValorUF");
            if (idIsapre == kIdFonasa && plan != 0) {
                // FONASA has no plan: the stored value is wrong and the next
                // save stores 0.
                plan = 0;
                res.avisos.push_back({TipoAviso::Informacion, "Se corrige valor cotización de " + nom + "."});
                // Marked as MarcaFilaIsapre marks an edited row, so the 0 shown is what the save
                // writes.
                GridRowDel(g, r, "U", kIsIdIsapreEmp, kIsEstado, false);
            }
            pon(kIsPlan, FmtPlanIsapre(plan));
            const int32_t tipoValor = q.Lng("TipoValor");
            pon(kIsTipoValor, std::to_string(tipoValor));
            pon(kIsNomTipoGes, NombreUnidad(tipoValor));
            // A null GES leaves the cell empty. EditorCeldaIsapre then keeps both unit lists
            // closed.
            pon(kIsGes, q.IsNull("Valor") ? std::string() : FmtUnidadIsapre(tipoValor, q.Dbl("Valor")));
            // The additional amount and its unit are shown only when positive. Otherwise the three
            // cells stay empty.
            if (q.Dbl("AdicSalud") > 0) {
                const int32_t mon = q.Lng("monAdicSalud");
                pon(kIsMonAdic, std::to_string(mon));
                pon(kIsNomMonAdic, NombreUnidad(mon));
                pon(kIsAdic, FmtUnidadIsapre(mon, q.Dbl("AdicSalud")));
            }
            // The warning is only given in an open month, where the row can still be corrected.
            if (!p.mesCerrado && idIsapreO != idIsapre)
                res.avisos.push_back({TipoAviso::Advertencia, "La Isapre de '" + nom +
                                                                  "', no corresponde a la indicada en su ficha.\r\n"
                                                                  "Verifique cuál es la correcta."});
        }
    }
    // Counts only the rows this query added, not the rows kept from before a copy.
    res.cargadas = static_cast<int32_t>(cargados.size());
    if (p.copia && p.mantener) {
        // The kept rows are stored again with the copy (the save first
        // removes the month's rows of these employees); a row deleted
        // before the copy stays deleted.
        for (int32_t r = kIsPrimeraFila; r < inicio; ++r)
            if (!g.TextMatrix(r, kIsIdIsapreEmp).empty() && g.RowHeight(r) > 0 && g.TextMatrix(r, kIsEstado) != "D")
                g.SetTextMatrix(r, kIsEstado, "I");
    }
    // Remaining employees are offered only after something was loaded, in an open month and
    // without a one-employee filter. This also keeps LeeRestantes' id list non-empty.
    if (res.cargadas > 0 && !p.mesCerrado && p.filtro.idEmplFiltro == 0)
        res.restantes = LeeRestantes(ctx, p, mesOrigen, cargados);
    g.SetRedraw(redraw);
    return res;
}

int32_t AgregaRestantesIsapre(GridModel& g, const std::vector<EmplRestante>& restantes) {
    if (restantes.empty()) return 0;
    const bool redraw = g.Redraw();
    g.SetRedraw(false);
    // The new rows start right after the last used row. SetRows(r) drops any empty rows past it
    // first.
    int32_t r = kIsPrimeraFila + FilasIsapre(g);
    g.SetRows(r);
    for (const EmplRestante& e : restantes) {
        g.SetRows(r + 1);
        g.SetTextMatrix(r, kIsIdEmpl, std::to_string(e.idEmpl));
        g.SetTextMatrix(r, kIsIdIsapre, std::to_string(e.idIsapre));
        // The card's Isapre is also the row's, so a new row starts without the mismatch warning's
        // difference.
        g.SetTextMatrix(r, kIsIdIsapreFicha, std::to_string(e.idIsapre));
        g.SetTextMatrix(r, kIsEmpleado, ProperCase(e.nombre));
        g.SetTextMatrix(r, kIsRut, FmtRut(NumeroRutTexto(e.rut)));
        g.SetTextMatrix(r, kIsIsapre, e.isapre);
        if (e.idIsapre == kIdFonasa) g.SetTextMatrix(r, kIsPlan, FmtPlanIsapre(0));
        // Each added row is marked changed, so the save stores it as typed.
        MarcaFilaIsapre(g, r);
        ++r;
    }
    g.SetRedraw(redraw);
    return static_cast<int32_t>(restantes.size());
}

int32_t FilasIsapre(const GridModel& g) {
    int32_t n = 0;
    for (int32_t r = kIsPrimeraFila; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, kIsEmpleado).empty() || !g.TextMatrix(r, kIsIdEmpl).empty()) n = r - kIsPrimeraFila + 1;
    return n;
}

int32_t EditorCeldaIsapre(GridModel& g, int32_t row, int32_t col, bool mesCerrado, int32_t& largo) {
    largo = 0;
    // Checked in this order: closed month, header rows and the hidden columns past the contract
    // number admit no editor. Then a row without an employee opens only the employee cell, and one
    // without an Isapre nothing past the Isapre column.
    if (mesCerrado || row < kIsPrimeraFila || col > kIsContrato) return kEditNone;
    if (g.TextMatrix(row, kIsIdEmpl).empty() && col != kIsEmpleado) return kEditNone;
    if (g.TextMatrix(row, kIsIdIsapre).empty() && col > kIsIsapre) return kEditNone;
    const bool fonasa = SuId(g, row, kIsIdIsapre) == kIdFonasa;
    switch (col) {
        case kIsRut:
            return kEditNone;
        case kIsEmpleado:
            // Employees are entered one after the other, each with his plan.
            if (row > kIsPrimeraFila && g.RowHeight(row - 1) > 0 && g.TextMatrix(row - 1, kIsPlan).empty())
                return kEditNone;
            return kEditList;
        case kIsIsapre:
            return kEditList;
        case kIsPlan:
        case kIsGes:
            if (fonasa) return kEditNone;
            // The cell is rewritten as a plain number before editing, so the text box holds a
            // value ValorCeldaIsapre can read back. It allows up to 9 characters.
            g.SetTextMatrix(row, col, NumeroPlano(g.TextMatrix(row, col)));
            largo = 9;
            return kEditText;
        case kIsNomMonAdic:
        case kIsNomTipoGes:
            // Both units open only while the GES cell holds a value.
            return g.TextMatrix(row, kIsGes).empty() ? kEditNone : kEditList;
        case kIsContrato:
            largo = 16;
            return kEditText;
        case kIsAdic:
            return kEditText;
        default:
            return kEditNone;
    }
}

bool EligeEmpleadoIsapre(GridModel& g, int32_t row, const EmplElegido& e, std::string& texto) {
    // A duplicate employee is refused with a warning and the row is left unchanged.
    if (EmpleadoEnOtraFila(g, row, kIsEmpleado, kIsIdEmpl, e.idEmpl)) {
        Informa({TipoAviso::Advertencia, "Ya existe este empleado en la lista"});
        return false;
    }
    g.SetTextMatrix(row, kIsIdEmpl, std::to_string(e.idEmpl));
    g.SetTextMatrix(row, kIsIdIsapre, std::to_string(e.idIsapre));
    g.SetTextMatrix(row, kIsIdIsapreFicha, std::to_string(e.idIsapre));
    g.SetTextMatrix(row, kIsEmpleado, e.nombre);
    g.SetTextMatrix(row, kIsIsapre, e.isapre);
    g.SetTextMatrix(row, kIsRut, FmtRut(NumeroRutTexto(e.rut)));
    texto = e.nombre;
    // FONASA takes the legal rate: the plan and GES are set to 0 at once.
    if (e.idIsapre == kIdFonasa) {
        g.SetTextMatrix(row, kIsPlan, FmtPlanIsapre(0));
        g.SetTextMatrix(row, kIsGes, Format(0, "#,##0"));
    }
    return true;
}

void EligeIsapre(GridModel& g, int32_t row, int32_t idIsapre) {
    g.SetTextMatrix(row, kIsIdIsapre, std::to_string(idIsapre));
    // Only the id changes for an Isapre other than FONASA, and the amounts typed stay.
    if (idIsapre != kIdFonasa) return;
    // FONASA: the legal percentage, no GES and no additional amount.
    g.SetTextMatrix(row, kIsPlan, FmtPlanIsapre(0));
    // Clears both amounts and their unit ids and names, so the unit lists close again.
    for (const int32_t c : {kIsGes, kIsNomTipoGes, kIsTipoValor, kIsAdic, kIsNomMonAdic, kIsMonAdic})
        g.SetTextMatrix(row, c, "");
}

bool ValorCeldaIsapre(GridModel& g, int32_t row, int32_t col, std::string& texto, int32_t unidad) {
    // The amount columns refuse a text CifraDeCelda rejects, and false leaves the cell as it was.
    if ((col == kIsPlan || col == kIsGes || col == kIsAdic) && !CifraDeCelda(texto)) return false;
    // A typed amount whose unit follows the value until one is chosen.
    auto monto = [&](int32_t colUnidad, int32_t colNombre) {
        const double v = ValDbl(texto);
        int32_t u = SuId(g, row, colUnidad);
        // With no unit chosen yet (id below 1), a value under kPlanEnPesos is taken as UF,
        // anything else as pesos. The unit id and name are written too.
        if (u < 1) {
            u = v < kPlanEnPesos ? kUnidadUF : kUnidadPesos;
            g.SetTextMatrix(row, colUnidad, std::to_string(u));
            g.SetTextMatrix(row, colNombre, NombreUnidad(u));
        }
        // An amount in UF or pesos follows FmtUnidadIsapre. Any other unit is shown with Format's
        // empty pattern.
        texto = u == kUnidadUF || u == kUnidadPesos ? FmtUnidadIsapre(u, v) : Format(v, "");
    };
    // A unit chosen: its amount follows it.
    auto unidadElegida = [&](int32_t colUnidad, int32_t colMonto) {
        // unidad is the unit chosen in the list. An amount already typed is reformatted to it.
        g.SetTextMatrix(row, colUnidad, std::to_string(unidad));
        const std::string m = g.TextMatrix(row, colMonto);
        if (!TrimBlanks(m).empty()) g.SetTextMatrix(row, colMonto, FmtUnidadIsapre(unidad, ValDbl(m)));
    };
    switch (col) {
        case kIsPlan: {
            const double v = ValDbl(texto);
            texto = FmtPlanIsapre(v);
            // The plan is accepted either way; the notice only tells that it is read as pesos.
            if (v >= kPlanEnPesos)
                Informa({TipoAviso::Informacion, "El valor es mayor que " + Format(kPlanEnPesos, "") +
                                                     ", se asume que el plan es en pesos."});
            break;
        }
        case kIsAdic:
            monto(kIsMonAdic, kIsNomMonAdic);
            break;
        case kIsNomMonAdic:
            unidadElegida(kIsMonAdic, kIsAdic);
            break;
        case kIsGes:
            monto(kIsTipoValor, kIsNomTipoGes);
            break;
        case kIsNomTipoGes:
            unidadElegida(kIsTipoValor, kIsGes);
            break;
        default:
            break;  // the contract number stands as typed
    }
    return true;
}

// Marks the row as changed, the same marking the FONASA correction applies during the load.
void MarcaFilaIsapre(GridModel& g, int32_t row) { GridRowDel(g, row, "U", kIsIdIsapreEmp, kIsEstado, false); }

}  // namespace qsr
