// The public-insurer annex built from stored month results on a synthetic
// company without a mutual nor a Caja: N employees (5.000 unless
// QSR_BENCH_EMPLEADOS says otherwise), one in three in FONASA, one in ten
// in the former scheme, dependants for one in four and retroactive
// allowances for one in twenty.  The figure to read is the time of one
// build (real time); it should stay under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "EmpresaBench.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "reports/AnexosInstituciones.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

struct Empresa : BaseBench {
    PayrollContext ctx;

    explicit Empresa(int n) : BaseBench("AnexosBench", "qsr-anexosbench", "-" + std::to_string(n)) {
        ctx.empresa.idEmpresa = 1;
        ctx.usuario.RolPrivado = true;
        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, idZona)"
             " VALUES (1, 202403, 0, 0, 0, 0, 0)",
             {});
        for (int id = 1; id <= n; ++id) {
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Cargo, FIngreso,"
                 " FTermino, Activo, Regimen, RolPrivado, NoLibroRemu) VALUES (?, 1, ?, ' ', 'NOMBRE', ?, 'SEGUNDO',"
                 " 'Operario', 40000, 0, 1, 0, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"),
                  DbValue("APELLIDO" + std::to_string(id % 997))});
            const double base = 500000 + 1000.0 * (id % 300);
            Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase, idCCosto, TSueldo, NCargasFam,"
                 " NCargasMat, NCargasInv, TramoAsigFam) VALUES (1, ?, 202403, ?, 0, 1, ?, 0, 0, ?)",
                 {DbValue(id), DbValue(base), DbValue(id % 4 == 0 ? 2 : 0), DbValue(id % 4 == 0 ? 1 + id % 4 : 0)});
            Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, ImponPrev, AFP, Isapre, SegAcc,"
                 " SegAccSanna, ImponSanna, DiasTrabLib, AsigFamiliar, Regimen, idCCosto, FVersion)"
                 " VALUES (1, ?, 202403, ?, ?, ?, ?, ?, ?, ?, 30, ?, ?, 0, 45000)",
                 {DbValue(id), DbValue(base), DbValue(base), DbValue(base * 0.11), DbValue(base * 0.07),
                  DbValue(base * 0.0093), DbValue(base * 0.0003), DbValue(base), DbValue(id % 4 == 0 ? 20000 : 0),
                  DbValue(id % 10 == 0 ? 1 : 0)});
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idIsapre, idEmpresa) VALUES (202403, ?, ?, 1)",
                 {DbValue(id), DbValue(id % 3 == 0 ? 1 : 2)});
            if (id % 20 == 0)
                Exec("INSERT INTO CargasRetroactivas (IdEmpl, AnoMes, Monto, IdEmpresa, NumCargas)"
                     " VALUES (?, 202403, 10000, 1, 1)",
                     {DbValue(id)});
        }
        t.Commit();
    }
};

void BM_AnexoINP(benchmark::State& state) {
    const int n = NumEmpleados(5000);
    Empresa e(n);
    int32_t filas = 0;
    for (auto _ : state) {
        GridModel grid;
        GridModel tot;
        IniGridAnexoINP(grid, tot);
        filas = LlenaAnexoINP(e.ctx, DbSession.Db, 202403, -1, grid, tot).filas;
        benchmark::DoNotOptimize(tot.TextMatrix(0, kInpImponible));
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["empleados"] = n;
    state.counters["filas"] = filas;
}
BENCHMARK(BM_AnexoINP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
