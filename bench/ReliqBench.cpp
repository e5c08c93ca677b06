// Re-liquidations after a collective agreement: one amount entered for N
// employees (300 unless QSR_BENCH_EMPLEADOS says otherwise), each with a
// stored result of the payment month.  Measured: the save of the N new rows
// (inserts, key read back, each employee's result of the payment month
// cleared, all in one transaction, rolled back afterwards so every
// iteration starts alike), and the differences report over N calculated
// rows with its summary by institution.  items_per_second is rows per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EmpresaBench.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "reliq/DifReliq.h"
#include "reliq/GrabaReliq.h"
#include "reliq/ListaReliq.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kPago = 202405;

struct Base : BaseBench {
    PayrollContext ctx;
    std::vector<EmpleadoReliq> empleados;

    explicit Base(int n) : BaseBench("ReliqBench", "qsr-reliqbench") {
        ctx.empresa.idEmpresa = 1;
        ctx.empresa.AnoMes = kPago;
        ctx.usuario.RolPrivado = true;
        const int32_t afp = static_cast<int32_t>(LeeNumero("SELECT Min(idAFP) as N FROM AFP", "N"));
        DbTransaction t(DbSession.Db);
        for (int32_t i = 1; i <= n; ++i) {
            const DbParams k{DbValue(1), DbValue(i), DbValue(kPago)};
            ExecSql(DbSession.Db,
                    "INSERT INTO Empleados (idEmpresa, idEmpl, Rut, Nombres, ApPaterno, ApMaterno, Activo) VALUES "
                    "(?, ?, '12345678-5', 'ANA', 'PEREZ', 'SOTO', 1)",
                    {k[0], k[1]}, false);
            ExecSql(DbSession.Db, "INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase) VALUES (?, ?, ?, 1)", k,
                    false);
            ExecSql(DbSession.Db, "INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP) VALUES (?, ?, ?, ?)",
                    {k[0], k[1], k[2], DbValue(afp + i % 7)}, false);
            ExecSql(DbSession.Db, "INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (?, ?, ?, 1)", k,
                    false);
            empleados.push_back({i, "Perez Soto, Ana"});
        }
        t.Commit();
    }
};

void GrabaConvenio(benchmark::State& state) {
    Base b(NumEmpleados(300));
    const ModMasiva m{150000, "Convenio colectivo", 202401, 202403};
    for (auto _ : state) {
        state.PauseTiming();
        GridModel grid;
        SetUpReliqGrid(grid);
        AplicaModMasiva(b.ctx, grid, m, b.empleados);
        DbTransaction deshace(DbSession.Db);
        state.ResumeTiming();
        if (!SaveReliqGrid(b.ctx, grid, kPago, "Reliquidaciones", false)) state.SkipWithError("no grabó");
        state.PauseTiming();
        deshace.RollbackNow();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.empleados.size()));
}
BENCHMARK(GrabaConvenio)->Unit(benchmark::kMillisecond);

void InformeDiferencias(benchmark::State& state) {
    Base b(NumEmpleados(300));
    {
        DbTransaction t(DbSession.Db);
        for (const EmpleadoReliq& e : b.empleados)
            ExecSql(DbSession.Db,
                    "INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, FijoMes,"
                    " DifImpuesto, DifAFP, DifIsapre, DifCCAF, DifSegCesEmpl, DifSISEmpr, DifSegAcc, DifSegCesEmpr)"
                    " VALUES (?, 1, ?, 202401, 202403, 150000, 50000, 1000, 15870, 10500, 0, 900, 2235, 1395, 3600)",
                    {DbValue(e.idEmpl), DbValue(kPago)}, false);
        t.Commit();
    }
    GridModel det, tot, res;
    SetUpGridsDifReliq(det, tot, res);
    for (auto _ : state) {
        const ResultadoDifReliq r = LoadDifReliq(b.ctx, DbSession.Db, kPago, -1, det, tot, res);
        benchmark::DoNotOptimize(r.lineas);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.empleados.size()));
}
BENCHMARK(InformeDiferencias)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
