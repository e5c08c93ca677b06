// The month's calculation with storage: one employee-month invalidated,
// computed and stored as one unit, and the run over the employees of the
// month.  A calculation that fails or cannot be stored leaves the month's
// stored result, snapshot and inputs exactly as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;
class PendientesDelLiq;

// One employee-month of the issue run, for the record's idEmpl and AnoMes
// (Nombre names the employee in the notices; read when empty): the stored
// result is invalidated (for a month before the working month the user is
// told and asked whether to keep the settings it was computed with), the
// payslip computed and stored.  All of it is one transaction: true when the
// payslip was stored; false when the calculation or the storing failed, and
// then nothing of it stays (the earlier result, snapshot, carry-over and
// re-liquidations are as they were).  origen names the window in the log.
// The invalidation's log line and notice are published once the payslip is
// stored, or handed to pendientes when the caller's own transaction holds
// this one (the caller publishes them after its commit).
// enCamino (with pendientes): the payslip's rows may go to a server
// without waiting for its answer (see GrabaResumen); true is then
// provisional until SettleBatch of the number left there.  Its boxes (the
// question about a past month's settings, the one about a negative net)
// are shown through the message sink where it runs: the run below keeps
// them until its transaction is over.  A store the database refuses shows
// no box of the database's: its message, in the program's words (the
// employee's payslip of the month and the cause, MensajeLiqNoGrabada), is
// told once this transaction is taken back, or left in aviso for the
// caller to tell.
bool CalcYGrabaLiq(PayrollContext& ctx, RegLiquidacion& liq, const std::string& origen,
                   PendientesDelLiq* pendientes = nullptr, int64_t* enCamino = nullptr,
                   std::string* aviso = nullptr);

// Outcome of a run over employees.
struct ResultadoCalcMes {
    int32_t grabadas = 0;             // payslips stored
    std::vector<int32_t> sinGrabar;   // employees whose payslip was not stored
    bool detenido = false;            // the run stopped and stored nothing
    // The run's commit got no answer: the payslips it computed may be
    // stored or not (those of sinGrabar are not).  Told in its own words
    // alone, which error holds; grabadas is 0.
    bool incierto = false;
    std::string error;                // why it stopped
};

// The month's calculation run: CalcYGrabaLiq for each employee in turn, in
// the shared record ctx.gLiq, within one transaction for the whole run.  An
// employee whose payslip fails is reported (its message shown; a store
// refused in the program's words, naming the employee, the month and the
// cause) and the run goes on with the next.  A full or failing disk, or a
// transaction the database has rolled back, stops the run at once with one
// message: nothing of the run is stored and the month stays as it was
// (detenido).  A commit whose answer never came is told in its own words
// alone (incierto).  No exception leaves the run.  avance, when given, is told after each
// employee how many of how many are done.  No box waits on the clerk with
// the run's transaction open (CajasDiferidas.h): a question met is asked
// once the run is rolled back, the employee named, and the run goes again
// with the answers; the notices are shown once the run is over.  A question
// still new in the last run stops it, nothing stored (detenido, told).
ResultadoCalcMes CalcMesLiq(PayrollContext& ctx, int32_t anoMes, const std::vector<int32_t>& idEmpls,
                            const std::string& origen,
                            const std::function<void(size_t hechos, size_t total)>& avance = {});

}  // namespace qsr
