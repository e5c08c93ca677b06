// The salary-detail grid of a company of 5.000 employees (QSR_BENCH_EMPLEADOS
// says otherwise), each with a salary row and a stored month result: one
// "Buscar" (the month's rows into the grid) and one "Aceptar" with every row
// changed (checks, the one transaction of updates, movements and the
// invalidation of each stored result, the month check).  The figures to read
// are the time of one load and of one save (ms) and rows per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EmpresaBench.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "monthly/SueldosCarga.h"
#include "monthly/SueldosColumnas.h"
#include "monthly/SueldosGraba.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "grid/GridModel.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kMes = 202412;

struct Empresa : BaseBench {
    PayrollContext ctx;
    int n;

    explicit Empresa(int empleados) : BaseBench("SueldosBench", "qsr-sueldosbench"), n(empleados) {
        EmpresaDelMes(ctx, kMes);
        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo) VALUES (1, ?, 0, 1)", {DbValue(kMes)});
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (?, 38416, 67294, 500000)", {DbValue(kMes)});
        for (int id = 1; id <= n; ++id) EmpleadoConFicha(id, kMes, 1 + id % 5);
        t.Commit();
    }
    // A stored result for every employee, as the month's calculation leaves.
    void Resultados() {
        DbTransaction t(DbSession.Db);
        Exec("DELETE FROM Resumen");
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) SELECT 1, AnoMes, idEmpl, 400000 FROM Sueldos");
        t.Commit();
    }
};

Empresa& LaEmpresa() {
    static Empresa e(NumEmpleados(5000));
    return e;
}

int32_t Carga(Empresa& e, GridModel& g) {
    OpcionesCargaSueldos p;
    p.anoMes = kMes;
    MesEmpr mes;
    return CargaSueldos(e.ctx, g, p, mes).filas;
}

void BM_CargaMes(benchmark::State& state) {
    Empresa& e = LaEmpresa();
    GridModel g;
    SetupGridSueldos(g);
    int32_t filas = 0;
    for (auto _ : state) {
        filas = Carga(e, g);
        benchmark::DoNotOptimize(filas);
    }
    state.counters["filas"] = filas;
    state.SetItemsProcessed(state.iterations() * filas);
}

void BM_GrabaMesCambiado(benchmark::State& state) {
    Empresa& e = LaEmpresa();
    GridModel g;
    SetupGridSueldos(g);
    int32_t filas = 0;
    int32_t vuelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.Resultados();
        filas = Carga(e, g);
        ++vuelta;
        for (int32_t r = kSuPrimeraFila; r < g.Rows(); ++r) {
            g.SetTextMatrix(r, kSuColac, std::to_string(40000 + vuelta));
            g.SetTextMatrix(r, kSuEstado, "U");
        }
        EstadoSueldos est;
        est.anoMes = kMes;
        est.asigFamPorTramo = true;
        est.origen = "Detalle de Sueldos";
        Sink().Clear();
        state.ResumeTiming();
        const ResultadoGrabaSueldos r = GrabaSueldos(e.ctx, g, est);
        if (!r.ok || static_cast<int32_t>(r.liqBorradas.size()) != filas) {
            state.SkipWithError(("la grabación falló: " + r.error + Sink().Last()).c_str());
            break;
        }
    }
    state.counters["filas"] = filas;
    state.SetItemsProcessed(state.iterations() * filas);
}

BENCHMARK(BM_CargaMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabaMesCambiado)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
