// Checking and saving the health-plan grid (see IsapreEmpGraba.h).
#include "monthly/IsapreEmpGraba.h"

#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "monthly/GrabaGrilla.h"
#include "monthly/GrabaMes.h"
#include "monthly/IsapreEmp.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// The visible name cell; GrabaIsapre skips rows where it is empty, while ValidaIsapre tests the
// hidden idEmpl column instead.
std::string Nombre(const GridModel& g, int32_t r) { return g.TextMatrix(r, kIsEmpleado); }

// An amount cell: NULL when blank, else the typed number.
DbValue Monto(const GridModel& g, int32_t r, int32_t c) {
    // A cell that is blank after trimming becomes NULL, so an unset GES, unit or additional amount
    // is stored as NULL and not as 0; otherwise ValDbl reads the cell text.
    if (TrimBlanks(g.TextMatrix(r, c)).empty()) return DbValue();
    return DbValue(ValDbl(g.TextMatrix(r, c)));
}

// The contract number as stored: trimmed, one blank when there is none.
DbValue Contrato(const GridModel& g, int32_t r) { return TextoGrabado(g.TextMatrix(r, kIsContrato)); }

// A row counts as having an employee by its hidden idEmpl column, not by its visible name.
bool ConEmpleado(const GridModel& g, int32_t r) { return !g.TextMatrix(r, kIsIdEmpl).empty(); }

// Inserts one row through the watched transaction and returns the new idIsapreEmp key; the caller
// writes that key into the grid only after the commit.
int32_t Inserta(GrabacionVigilada& t, const GridModel& g, int32_t r, int32_t idEmpresa, int32_t anoMes) {
    // The ten values must match the placeholders one by one: the plan goes to ValorUf, the GES to
    // Valor, its unit to TipoValor, and the additional amount and its unit to AdicSalud and
    // monAdicSalud.
    const DbParams p{DbValue(anoMes),           DbValue(SuId(g, r, kIsIdEmpl)),    DbValue(SuId(g, r, kIsIdIsapre)),
                     Monto(g, r, kIsPlan),      Monto(g, r, kIsGes),              Monto(g, r, kIsTipoValor),
                     DbValue(idEmpresa),        Contrato(g, r),                   Monto(g, r, kIsAdic),
                     Monto(g, r, kIsMonAdic)};
    const std::string sql =
        "INSERT INTO IsapreEmp (AnoMes,idEmpl,idIsapre,ValorUf, Valor, TipoValor, idEmpresa, NumContrato, AdicSalud,"
        " monAdicSalud) VALUES (?,?,?,?,?,?,?,?,?,?)";
    return static_cast<int32_t>(t.InsertaOFalla(sql, "idIsapreEmp", p));
}

}  // namespace

// Walks the rows in order and returns at the first failure, with the cell to select, leaving
// res.ok false; rows without idEmpl and rows marked "D" are skipped.
ResultadoValidaIsapre ValidaIsapre(const GridModel& g, const std::map<int32_t, std::string>& isapres) {
    ResultadoValidaIsapre res;
    for (int32_t r = kIsPrimeraFila; r < g.Rows(); ++r) {
        if (!ConEmpleado(g, r) || g.TextMatrix(r, kIsEstado) == "D") continue;
        const std::string nombre = Nombre(g, r);
        // para records the failing cell in res and returns a copy, so each refusal is a single
        // return.
        auto para = [&](int32_t col) {
            res.fila = r;
            res.col = col;
            return res;
        };
        // Only an empty plan cell is refused, so "0", the legal percentage, passes.
        if (g.TextMatrix(r, kIsPlan).empty()) {
            Informa({TipoAviso::Advertencia, "Debe ingresar valor UF para " + nombre});
            return para(kIsPlan);
        }
        // A positive GES needs a unit; a GES that is 0 or blank passes without one.
        if (ValDbl(g.TextMatrix(r, kIsGes)) > 0 && SuVal(g, r, kIsTipoValor) == 0) {
            Informa({TipoAviso::Advertencia, "Debe seleccionar el tipo de valor del Ges para " + nombre});
            return para(kIsNomTipoGes);
        }
        // When the row's insurer differs from the record's, the user is asked, and No selects the
        // plan cell; the record's name is empty when its id is not among isapres.
        const int32_t ficha = SuId(g, r, kIsIdIsapreFicha);
        if (SuId(g, r, kIsIdIsapre) != ficha) {
            const auto i = isapres.find(ficha);
            const std::string deFicha = i == isapres.end() ? std::string() : i->second;
            if (!Confirma("La Isapre de '" + nombre + "', no corresponde a la indicada en su ficha, que es '" + deFicha +
                              "'.\r\n¿ Está seguro que para este mes es la correcta ?",
                          true, TipoAviso::Advertencia))
                return para(kIsPlan);
        }
    }
    res.ok = true;
    return res;
}

ResultadoGrabaIsapre GrabaIsapre(PayrollContext& ctx, GridModel& g, EstadoIsapre& e) {
    ResultadoGrabaIsapre res;
    const int32_t empresa = ctx.empresa.idEmpresa;
    const int32_t anoMes = e.anoMes;
    struct Escrita {
        int32_t fila;
        int32_t id;  // above 0: a new row's id
    };
    std::vector<Escrita> escritas;
    // The row being written when a failure hits; -1 means the failure came before any row, for
    // example in the copy's bulk delete.
    int32_t fila = -1;
    // The stored rows the save updates or deletes, as the grid loaded them.
    std::vector<int64_t> vigiladas;
    // A row is watched only with state U or D, a name and a stored key above 0; new rows have no
    // stored key.
    for (int32_t r = kIsPrimeraFila; r < g.Rows(); ++r) {
        const std::string estado = g.TextMatrix(r, kIsEstado);
        if ((estado == "U" || estado == "D") && !Nombre(g, r).empty() && SuId(g, r, kIsIdIsapreEmp) > 0)
            vigiladas.push_back(SuId(g, r, kIsIdIsapreEmp));
    }
    // In a copy, the stored keys of the employees whose rows the bulk delete removes are watched
    // too, taken from the rows kept at load.
    if (e.copiado)
        for (int64_t c : e.cargadas.ClavesDe(e.emplBorrar)) vigiladas.push_back(c);
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(&e.cargadas, vigiladas);
        // liqs gathers the employees whose stored results are invalidated; its names and reliq
        // flag are read only after Confirmada, which follows the commit.
        LiqsInvalidadas liqs(ctx, anoMes);
        // The stored rows the copy replaces, then the deleted rows, go first,
        // so that an employee deleted and chosen again in a new row is
        // stored anew.
        if (e.copiado && !e.emplBorrar.empty()) {
            // One statement removes every stored row of the month, in the open company, for the
            // employees in emplBorrar.
            t.Escribe(DeleteJoinSql(DbSession.Dialect, "IsapreEmp",
                                    " WHERE AnoMes=? And idEmpresa=? AND idEmpl IN(" +
                                        SqlIntList(ListaIds(e.emplBorrar)) + ")"),
                      {DbValue(anoMes), DbValue(empresa)});
        }
        // A deleted row that was never stored (empty key) writes nothing to IsapreEmp, but it is
        // still counted and its employee's result is still invalidated.
        for (int32_t r = kIsPrimeraFila; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, kIsEstado) != "D" || Nombre(g, r).empty()) continue;
            fila = r;
            if (!g.TextMatrix(r, kIsIdIsapreEmp).empty())
                t.Escribe(DeleteJoinSql(DbSession.Dialect, "IsapreEmp",
                                        " WHERE AnoMes=? And idEmpresa=? AND idIsapreEmp=?"),
                          {DbValue(anoMes), DbValue(empresa), DbValue(SuId(g, r, kIsIdIsapreEmp))});
            escritas.push_back({r, 0});
            liqs.Invalida(ctx, e.origen, SuId(g, r, kIsIdEmpl), Nombre(g, r));
        }
        for (int32_t r = kIsPrimeraFila; r < g.Rows(); ++r) {
            const std::string estado = g.TextMatrix(r, kIsEstado);
            if (estado.empty() || estado == "D" || Nombre(g, r).empty()) continue;
            fila = r;
            int32_t nuevo = 0;
            if (estado == "I") {
                // nuevo keeps the new key so that the grid row can receive it after the commit.
                nuevo = Inserta(t, g, r, empresa, anoMes);
            } else if (estado == "U") {
                // The eight SET values come first, then month, key and company for the WHERE, in
                // that order.
                t.Escribe("UPDATE IsapreEmp SET ValorUf=?, AdicSalud=?, monAdicSalud=?, Valor=?, TipoValor=?,"
                          " idEmpl=?, idIsapre=?, NumContrato=? WHERE AnoMes=? AND idIsapreEmp=? And idEmpresa=?",
                          {Monto(g, r, kIsPlan), Monto(g, r, kIsAdic), Monto(g, r, kIsMonAdic),
                           Monto(g, r, kIsGes), Monto(g, r, kIsTipoValor), DbValue(SuId(g, r, kIsIdEmpl)),
                           DbValue(SuId(g, r, kIsIdIsapre)), Contrato(g, r), DbValue(anoMes),
                           DbValue(SuId(g, r, kIsIdIsapreEmp)), DbValue(empresa)});
            }
            escritas.push_back({r, nuevo});
            // The stored result no longer matches the health plan.
            liqs.Invalida(ctx, e.origen, SuId(g, r, kIsIdEmpl), Nombre(g, r));
        }
        t.Commit();
        liqs.Confirmada();
        res.liqBorradas = liqs.Nombres();
        res.reliq = liqs.Reliq();
    } catch (const std::exception& ex) {
        // The failing row is named in the message only when the failure came while writing a row;
        // otherwise only the general message is given.
        const bool deFila = fila >= kIsPrimeraFila;
        const FallaGrilla f = ExplicaFallaGrilla(
            ex, avisa, g, kIsPrimeraFila, kIsIdIsapreEmp, fila, "GrabaIsapre",
            "No se pudieron grabar las cotizaciones de salud; no se guardó ningún cambio.",
            deFila ? "No se pudo grabar la fila de " + Nombre(g, fila) + "; no se guardó ningún cambio."
                   : std::string());
        // Nothing was committed, so escritas is dropped and the grid, emplBorrar and copiado stay
        // as they were for another try.
        res.fila = f.fila;
        res.error = f.error;
        res.filaCambiada = f.filaCambiada;
        return res;
    }
    // Committed: the grid takes the stored state.
    for (const Escrita& w : escritas) {
        // Only inserted rows receive their new key, so a later edit marks them "U" instead of
        // inserting them again.
        if (w.id > 0) g.SetTextMatrix(w.fila, kIsIdIsapreEmp, std::to_string(w.id));
        // A cleared state makes the next save skip the row.
        g.SetTextMatrix(w.fila, kIsEstado, "");
    }
    // The copy is finished: the next save neither deletes by employee nor watches those keys.
    e.emplBorrar.clear();
    e.copiado = false;
    // The count includes deleted rows, even those never stored.
    res.filas = static_cast<int32_t>(escritas.size());
    res.ok = true;
    return res;
}

int32_t CuentaIsapreMes(const PayrollContext& ctx, int32_t anoMes) {
    Consulta q("SELECT Count(*) as n FROM IsapreEmp WHERE AnoMes=? AND idEmpresa=?",
               {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)});
    // Zero when the query returns no row.
    return q.Eof() ? 0 : q.Lng("n");
}

}  // namespace qsr
