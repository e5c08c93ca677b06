// The month's calculation with storage, one employee-month per transaction.
#include "payroll/CalcMes.h"

#include <optional>
#include <string>

#include "common/CajasDiferidas.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbEngine.h"
#include "db/DbSession.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/DelLiq.h"
#include "payroll/GrabaResumen.h"
#include "payroll/LecturasMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// The employee's name as the notices show it ("Sr" and the name).
std::string NombreEmpleado(const PayrollContext& ctx, int32_t idEmpl) {
    Consulta q("SELECT Sr, Nombre FROM Empleados WHERE idEmpl=? And idEmpresa=?",
               {DbValue(idEmpl), DbValue(ctx.empresa.idEmpresa)});
    return q.Eof() ? std::string() : q.Txt("Sr") + " " + q.Txt("Nombre");
}

}  // namespace

bool CalcYGrabaLiq(PayrollContext& ctx, RegLiquidacion& liq, const std::string& origen,
                   PendientesDelLiq* pendientes, int64_t* enCamino, std::string* aviso) {
    if (enCamino) *enCamino = 0;
    if (aviso) aviso->clear();
    const bool pasado = liq.AnoMes < ctx.empresa.AnoMes;
    if (pasado && liq.Nombre.empty()) liq.Nombre = NombreEmpleado(ctx, liq.idEmpl);

    // The earlier result goes only when the new one takes its place.
    std::optional<DbTransaction> trans(std::in_place, DbSession.Db);
    // The embedded database overwrites the old result row with the new one,
    // every column as an insertion would leave it, where a deletion and an
    // insertion would rewrite the row and both its indexes; the calculation
    // reads no result row of its own month.
    const bool reemplaza = DbSession.Db->Dialect() == kDialectSqlite;
    const ResultadoDelLiq borrado =
        DelLiqEmpl(ctx, origen, ctx.empresa.idEmpresa, liq.idEmpl, liq.AnoMes, liq.Nombre,
                   {.avisa = pasado, .preguntaMantener = true, .dejaResumen = reemplaza, .sinAviso = true});
    liq.bGrabar = true;
    if (!CalcLiquidacion(ctx, liq)) return false;
    // After a removal that worked the month has no result row of the employee;
    // a row left in place is overwritten whole.
    const FilaResumen fila = reemplaza ? (borrado.resumenDejado ? FilaResumen::Reemplaza : FilaResumen::Nueva)
                             : borrado.ok ? FilaResumen::Nueva
                                          : FilaResumen::Busca;
    // A store refused is told in the program's words (no box of the
    // database's), once this transaction is taken back.
    std::string noGrabada;
    if (!GrabaResumen(ctx, liq, fila, true, pendientes ? enCamino : nullptr, &noGrabada)) {
        trans.reset();
        if (aviso)
            *aviso = noGrabada;
        else if (!noGrabada.empty())
            Informa({TipoAviso::Advertencia, noGrabada});
        return false;
    }
    trans->Commit();
    PendientesDelLiq p;
    p.Agrega(borrado);
    if (pendientes)
        pendientes->Agrega(p);
    else
        p.Publica();
    return true;
}

namespace {

// One run in one transaction.  A question met in it (cajas) not answered
// yet rolls it back instead of storing it.
ResultadoCalcMes CorreMes(PayrollContext& ctx, int32_t anoMes, const std::vector<int32_t>& idEmpls,
                          const std::string& origen, const std::function<void(size_t, size_t)>& avance,
                          CajasDiferidas& cajas) {
    ResultadoCalcMes r;
    auto detiene = [&](const std::string& causa) {
        r.detenido = true;
        r.error = causa;
        r.grabadas = 0;
        r.sinGrabar = idEmpls;
        WriteLog("CalcMesLiq: cálculo de " + std::to_string(anoMes) + " detenido, " + causa);
        Informa({TipoAviso::Advertencia, "El cálculo de " + FmtAnoMes(anoMes, 0) +
                                             " se detuvo: no se grabó ninguna liquidación y el mes quedó como "
                                             "estaba.\r\n\r\n" + causa});
    };
    // The run's log lines are written together (see LogBuffer).
    LogBuffer bufferLog;
    // The month's input rows are read a block of employees at a time, for
    // this run only.
    LecturasMes lecturas(ctx.empresa.idEmpresa, anoMes, idEmpls);
    struct Lecturas {
        PayrollContext& ctx;
        LecturasMes* antes;
        ~Lecturas() { ctx.lecturas = antes; }
    } restaura{ctx, ctx.lecturas};
    ctx.lecturas = &lecturas;
    // Logged and told only once the run is stored.
    PendientesDelLiq pendientes;
    // A failure no later employee can get past (FallaTerminal) stops the
    // run, which tells it in its one message: no box of the database's
    // before it.
    const GuardadoQueAvisa avisa(GuardadoQueAvisa::Calla::Terminales);
    const auto terminal = [&](int32_t numero) { return FallaTerminal(DbSession.Db, numero) || avisa.Callo(); };
    try {
        // One file write for the whole run; each employee is a savepoint of it.
        DbTransaction trans(DbSession.Db);
        // An employee whose payslip went to the server without waiting for
        // its answer: settled once the next one is computed (the server
        // writes one while the next is computed), and before the commit.
        struct EnCamino {
            int32_t idEmpl = 0;
            std::string nombre;
            int64_t lote = 0;
            PendientesDelLiq pendientes;
        };
        std::optional<EnCamino> enCamino;
        // False when the run cannot go on (see below).
        const auto asienta = [&]() {
            if (!enCamino) return true;
            EnCamino e = std::move(*enCamino);
            enCamino.reset();
            // Its refusal is told in the program's words, not by the
            // database's box.
            const GuardadoQueAvisa calla;
            if (SettleBatch(DbSession.Db, e.lote)) {
                ++r.grabadas;
                pendientes.Agrega(e.pendientes);
                return true;
            }
            r.sinGrabar.push_back(e.idEmpl);
            if (terminal(DbSession.LastErr)) return false;
            Informa({TipoAviso::Advertencia,
                     MensajeLiqNoGrabada(anoMes, e.nombre, calla.Callo() ? calla.Frase() : std::string(), true)});
            return true;
        };
        const auto detienePorLaBase = [&]() {
            if (avisa.Callo())
                detiene(avisa.Frase());
            else
                detiene(DbSession.LastErrText.empty() ? std::string("Error de disco.")
                                                      : FraseFalla(DbSession.LastErr, DbSession.LastErrText));
        };
        for (size_t i = 0; i < idEmpls.size(); ++i) {
            RegLiquidacion& liq = ctx.gLiq;
            liq.idEmpl = idEmpls[i];
            cajas.Tema(liq.idEmpl);
            liq.AnoMes = anoMes;
            liq.Nombre.clear();
            liq.Grabada = false;
            lecturas.Empleado(i);
            bool ok = false;
            int64_t lote = 0;
            PendientesDelLiq propios;
            // A store refused: what to tell, once the run's transaction is over.
            std::string noGrabada;
            try {
                ok = CalcYGrabaLiq(ctx, liq, origen, &propios, &lote, &noGrabada);
            } catch (const QsrError& e) {
                if (terminal(e.Number())) throw;
                // One employee that cannot be read or stored does not stop the
                // month: it is told and left without a new payslip.
                SetErr(e);
                WriteLog("CalcMesLiq: Error " + std::to_string(e.Number()) + " " + e.what() + " (idEmpl " +
                         std::to_string(liq.idEmpl) + ", " + std::to_string(anoMes) + ")");
                std::string nombre = liq.Nombre;
                try {
                    if (nombre.empty()) nombre = NombreEmpleado(ctx, liq.idEmpl);
                } catch (const QsrError&) {
                    nombre = "empleado " + std::to_string(liq.idEmpl);
                }
                noGrabada = MensajeLiqNoGrabada(anoMes, nombre, FraseFalla(e.Number(), e.what()), true);
            }
            const int32_t idEmpl = liq.idEmpl;
            if (!ok && terminal(DbSession.LastErr)) {
                // Every later employee would fail the same way: the run is
                // given up whole (the transaction goes back as it unwinds).
                detienePorLaBase();
                return r;
            }
            // The one before, in the order of the run.
            if (!asienta()) {
                detienePorLaBase();
                return r;
            }
            if (!noGrabada.empty()) Informa({TipoAviso::Advertencia, noGrabada});
            if (ok && lote > 0) {
                enCamino = EnCamino{idEmpl, liq.Nombre, lote, std::move(propios)};
            } else if (ok) {
                ++r.grabadas;
                pendientes.Agrega(propios);
            } else {
                r.sinGrabar.push_back(idEmpl);
            }
            if (avance) avance(i + 1, idEmpls.size());
        }
        if (!asienta()) {
            detienePorLaBase();
            return r;
        }
        if (cajas.HayNuevas()) return r;
        trans.Commit();
    } catch (const std::exception& e) {
        SetErr(e);
        if (EsConfirmacionIncierta(e)) {
            // Stored or not, nobody knows: nothing is said of what the run
            // stored, and what it would publish once stored stays untold.
            r.incierto = true;
            r.error = e.what();
            r.grabadas = 0;
            WriteLog("CalcMesLiq: cálculo de " + std::to_string(anoMes) + ", " + r.error);
            Informa({TipoAviso::Advertencia, r.error});
            return r;
        }
        detiene(FraseFalla(ErrNumberOf(e), e.what()));
        return r;
    }
    pendientes.Publica();
    return r;
}

}  // namespace

ResultadoCalcMes CalcMesLiq(PayrollContext& ctx, int32_t anoMes, const std::vector<int32_t>& idEmpls,
                            const std::string& origen, const std::function<void(size_t, size_t)>& avance) {
    // No box waits on the clerk with the run's transaction open: its
    // questions are asked once the run is rolled back, and the run goes
    // again with the answers; its notices are shown once it is over.
    CajasDiferidas cajas([&ctx](int32_t idEmpl) { return NombreEmpleado(ctx, idEmpl); });
    ResultadoCalcMes r;
    const bool sigue = cajas.Corre([&](bool) {
        r = CorreMes(ctx, anoMes, idEmpls, origen, avance, cajas);
        return r.detenido || r.incierto;
    });
    if (!sigue) {
        // Given up on a question left unanswered (told): the last run went back.
        r.detenido = true;
        r.error = "quedó una pregunta sin responder";
        r.grabadas = 0;
        r.sinGrabar = idEmpls;
    }
    return r;
}

}  // namespace qsr
