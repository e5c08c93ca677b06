// The save pass of the monthly entry grids (see GrabaGrilla.h).
#include "monthly/GrabaGrilla.h"

#include <algorithm>
#include <set>
#include <utility>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/DelLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/PayrollContext.h"
#include "grid/GridModel.h"

namespace qsr {

// A blank cell returns 0 before any conversion; any other text goes through Val and then CLngVb.
int32_t CeldaEntero(const GridModel& grid, int32_t fila, int32_t col) {
    const std::string t = TrimBlanks(grid.TextMatrix(fila, col));
    if (t.empty()) return 0;
    return CLngVb(Val(t));
}

bool EmpleadoEnOtraFila(const GridModel& grid, int32_t fila, int32_t colNombre, int32_t colIdEmpl, int32_t idEmpl) {
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r == fila || grid.RowHeight(r) <= 0 || TrimBlanks(grid.TextMatrix(r, colNombre)).empty()) continue;
        // Ids are read with CeldaEntero, so a blank id cell reads as 0 and an idEmpl of 0 matches
        // it.
        if (CeldaEntero(grid, r, colIdEmpl) == idEmpl) return true;
    }
    return false;
}

std::vector<FilaMarcada> FilasMarcadas(const GridModel& grid, int32_t colEmpl, int32_t colClave, int32_t colEstado) {
    std::vector<FilaMarcada> filas;
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::string estado = TrimBlanks(grid.TextMatrix(r, colEstado));
        if (estado.empty() || TrimBlanks(grid.TextMatrix(r, 0)).empty()) continue;
        FilaMarcada f;
        f.fila = r;
        // Only the first letter of the trimmed state counts, so "Ux" is taken as 'U'.
        f.estado = estado[0];
        // A negative colEmpl means the grid has no employee column, and idEmpl stays 0.
        f.idEmpl = colEmpl >= 0 ? CeldaEntero(grid, r, colEmpl) : 0;
        f.clave = CeldaEntero(grid, r, colClave);
        f.nombre = grid.TextMatrix(r, 0);
        if (f.estado != 'I' && f.estado != 'U' && f.estado != 'D') continue;
        if (f.estado == 'D' && f.clave <= 0) continue;
        filas.push_back(std::move(f));
    }
    return filas;
}

ResultadoGrabacion GrabaPlan(PayrollContext& ctx, const PlanGrabacion& plan) {
    ResultadoGrabacion r;
    PendientesDelLiq registros;  // the invalidations' log lines, for after the commit
    std::vector<int64_t> vigiladas;
    // Only the keys go to GrabacionVigilada; the grid rows stay in plan.vigiladas so that a
    // refusal can be mapped back to its row.
    for (const FilaVigilada& v : plan.vigiladas) vigiladas.push_back(v.clave);
    // The save tells its own failure, with its cause, in the window's one
    // box (MensajeFallaGrabacion): what a statement kept out of a box.
    const GuardadoQueAvisa avisa;
    // With no text of its own, the cause is the database's last error, or empty when there is
    // none; a cause of its own gets what avisa kept appended.
    const auto causa = [&avisa](const std::string& propia) {
        if (propia.empty())
            return DbSession.LastErrText.empty() ? std::string() : FraseFalla(DbSession.LastErr, DbSession.LastErrText);
        return avisa.Callo() ? propia + " " + avisa.Frase() : propia;
    };
    try {
        // Built inside the try, so every early return and every throw below leaves it before
        // Commit.
        GrabacionVigilada t(plan.cargadas, vigiladas);
        std::set<std::pair<int32_t, int32_t>> invalidados;
        for (const SentenciaGrilla& s : plan.sentencias) {
            std::string error;
            const int32_t n = s.paso ? s.paso(ctx, error) : t.Ejecuta(s.sql, s.params, false);
            // A count check that fails, e.g. filasEsperadas 1 with n 0 because the row is gone, is
            // reported as a missing record; n below 0 reports the cause instead.
            if (n < 0 || (s.filasEsperadas >= 0 && n != s.filasEsperadas)) {
                r.filaError = s.fila;
                if (n >= 0) {
                    r.error = "El registro ya no existe en la base de datos.";
                } else {
                    r.error = causa(error);
                }
                return r;  // the transaction rolls back
            }
            for (const MesEmpleado& m : s.invalida) {
                // The set keeps each (employee, month) pair once across all statements; ids of 0
                // or less are skipped.
                if (m.idEmpl <= 0 || !invalidados.insert({m.idEmpl, m.anoMes}).second) continue;
                // Silent here: what it deleted is told only once it is stored.
                const ResultadoDelLiq d = DelLiqEmpl(ctx, plan.origen, ctx.empresa.idEmpresa, m.idEmpl, m.anoMes,
                                                     m.nombre, {.pideRecalculo = true});
                if (!d.ok) {
                    r.filaError = s.fila;
                    r.error = causa("");
                    // Notices already gathered are dropped, since the deletions they tell of roll
                    // back.
                    r.avisos.clear();
                    return r;
                }
                // Log lines wait in registros and are written only after the commit, by Publica.
                registros.Agrega(d);
                if (!d.aviso.empty()) r.avisos.push_back(d.aviso);
            }
            ++r.sentencias;
        }
        t.Commit();
        r.ok = true;
    } catch (const FilaCambiada& e) {
        r.sentencias = 0;
        r.error = e.what();
        r.filaCambiada = true;
        for (const FilaVigilada& v : plan.vigiladas)
            if (v.clave == e.Clave()) r.filaError = v.fila;
        return r;
    } catch (const std::exception& e) {
        r.ok = false;
        r.sentencias = 0;
        // An uncertain commit keeps its own words; any other error gets FraseFalla's wording with
        // its error number.
        r.incierta = EsConfirmacionIncierta(e);
        r.error = r.incierta ? std::string(e.what()) : FraseFalla(ErrNumberOf(e), e.what());
        r.avisos.clear();
        return r;
    }
    registros.Publica();
    // Notices are shown only on the success path, after the log lines.
    for (const std::string& a : r.avisos) Informa({TipoAviso::Advertencia, a});
    return r;
}

std::string MensajeFallaGrabacion(const std::string& que, const ResultadoGrabacion& r) {
    // The uncertain case skips the "nothing was stored" sentence, since the pass may have been
    // stored.
    if (r.incierta) return r.error;
    return MensajeFallaGrabacion("No se pudo grabar " + que + "; no se guardó ningún cambio.", r.error);
}

std::string ListaIds(const std::vector<int32_t>& ids) {
    std::string s;
    for (int32_t id : ids) {
        if (!s.empty()) s += ",";
        s += std::to_string(id);
    }
    return s;
}

DbValue TextoGrabado(const std::string& s, int32_t largo) {
    std::string t = TrimBlanks(s);
    // Trimmed first, then cut: "  abcd " with largo 2 becomes "ab", and a blank text is stored as
    // " ".
    if (largo >= 0) t = LeftLen(t, largo);
    return DbValue(t.empty() ? std::string(" ") : t);
}

SentenciaGrilla BorraPorClave(const std::string& tabla, const std::string& campoClave, int32_t clave,
                              int32_t idEmpresa) {
    // fila and filasEsperadas keep their defaults (no row, any count); a caller that needs them
    // sets them on the result.
    SentenciaGrilla s;
    s.sql = DeleteJoinSql(SessionDialect(), tabla, " WHERE " + campoClave + "=? And idEmpresa=?");
    s.params = {DbValue(clave), DbValue(idEmpresa)};
    return s;
}

void ColaReemplazo::Agrega(int32_t id, int32_t idEmpl, const std::string& nombre) {
    // Keys of 0 or less and keys already queued are ignored; a repeated key adds no employee
    // either, even a different one.
    if (id <= 0 || std::find(ids_.begin(), ids_.end(), id) != ids_.end()) return;
    ids_.push_back(id);
    // An employee already listed keeps its first name; an idEmpl of 0 adds no employee.
    if (idEmpl > 0 && std::none_of(empleados_.begin(), empleados_.end(),
                                   [idEmpl](const auto& e) { return e.first == idEmpl; }))
        empleados_.emplace_back(idEmpl, nombre);
}

std::string ColaReemplazo::Lista() const { return ListaIds(ids_); }

void AgregaBorradoCola(PlanGrabacion& plan, const std::string& tabla, const std::string& campo,
                       const ColaReemplazo& cola, int32_t anoMes, int32_t idEmpresa) {
    if (cola.Vacia()) return;
    SentenciaGrilla s;
    s.sql = DeleteJoinSql(SessionDialect(), tabla,
                          " WHERE " + campo + " IN (" + cola.Lista() + ") AND AnoMes=? And idEmpresa=?");
    s.params = {DbValue(anoMes), DbValue(idEmpresa)};
    // Each queued employee is invalidated for anoMes, the month being saved.
    for (const auto& [idEmpl, nombre] : cola.Empleados()) s.invalida.push_back({idEmpl, anoMes, nombre});
    plan.sentencias.push_back(std::move(s));
}

}  // namespace qsr
