// The stored results a change of a legal table removes, in a shared
// database of 30 companies with N results in the month (3.000 unless
// QSR_BENCH_EMPLEADOS says otherwise), each with its AFP snapshot and
// salary row.  What is measured is one removal of every result of the month
// (the monthly-values window after its question) and of one AFP's results
// (the AFP-rates window), each through DelLiqEmpl inside a transaction
// that is rolled back so every iteration finds the same month;
// items_per_second is results removed per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EmpresaBench.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "params/Invalidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kMes = 202405;
constexpr int32_t kEmpresas = 30;

struct Base : BaseBench {
    PayrollContext ctx;
    int32_t afp = 0;

    explicit Base(int n) : BaseBench("InvalidacionBench", "qsr-invalidacionbench") {
        ctx.empresa.idEmpresa = 1;
        ctx.empresa.AnoMes = kMes;
        afp = static_cast<int32_t>(LeeNumero("SELECT Min(idAFP) as N FROM AFP", "N"));
        DbTransaction t(DbSession.Db);
        for (int32_t i = 1; i <= n; ++i) {
            const DbParams k{DbValue(i % kEmpresas + 1), DbValue(i), DbValue(kMes)};
            ExecSql(DbSession.Db, "INSERT INTO Empleados (idEmpresa, idEmpl, Nombre) VALUES (?, ?, 'EMPLEADO')",
                    {k[0], k[1]}, false);
            ExecSql(DbSession.Db, "INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP) VALUES (?, ?, ?, ?)",
                    {k[0], k[1], k[2], DbValue(afp + i % 7)}, false);
            ExecSql(DbSession.Db, "INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (?, ?, ?, 1)", k, false);
        }
        t.Commit();
    }
};

void Borra(benchmark::State& state, FiltroResultados filtro) {
    Base b(NumEmpleados(3000));
    const ResultadosMes r{kMes, filtro, {b.afp}};
    int64_t borrados = 0;
    for (auto _ : state) {
        PendientesDelLiq pendientes;  // rolled back: nothing to log
        DbTransaction t(DbSession.Db);
        borrados += BorraResultados(b.ctx, "InvalidacionBench", r, pendientes);
        t.RollbackNow();
    }
    state.SetItemsProcessed(borrados);
}

void BM_BorraMesCompleto(benchmark::State& state) { Borra(state, FiltroResultados::Mes); }
void BM_BorraUnaAfp(benchmark::State& state) { Borra(state, FiltroResultados::Afps); }

}  // namespace

BENCHMARK(BM_BorraMesCompleto)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BorraUnaAfp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
