// The health-plan grid of a company of 5.000 employees (QSR_BENCH_EMPLEADOS
// says otherwise), each with a salary row of the month and four in five with
// a health plan stored: one "Buscar" (the month's plans into the grid, a
// FONASA row corrected now and then) with the remaining-employees step (the
// fifth without a plan added as new rows).  The figure to read is the time
// of one load (ms; the target is below 1 s) and rows per second.
#include <benchmark/benchmark.h>

#include <string>

#include "EmpresaBench.h"
#include "db/DbSession.h"
#include "monthly/IsapreEmp.h"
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

    explicit Empresa(int empleados) : BaseBench("IsapreBench", "qsr-isaprebench"), n(empleados) {
        EmpresaDelMes(ctx, kMes);
        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo) VALUES (1, ?, 0, 1)", {DbValue(kMes)});
        for (int id = 1; id <= n; ++id) {
            const int isapre = 1 + id % 6;
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, FIngreso,"
                 " FTermino, Activo, Regimen, idAFP, idIsapre, ConSegCes, Nacional, RolPrivado) VALUES (?, 1, ?, ' ', ?,"
                 " ?, ?, 43000, 0, 1, 0, 1, ?, 1, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(5000000 + id * 7)), DbValue(kNombresBench[id % 10]),
                  DbValue(kApellidosBench[id % 15]), DbValue(kApellidosBench[(id / 15) % 15]), DbValue(isapre)});
            Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, TSueldo, DiasMensuales, HorasSem,"
                 " DiasSemana, idCCosto) VALUES (1, ?, ?, ?, 1, 30, 45, 5, ?)",
                 {DbValue(kMes), DbValue(id), DbValue(500000.0 + id * 100), DbValue(1 + id % 5)});
            if (id % 5 == 0) continue;  // without a plan: offered by the remaining-employees step
            // A FONASA row with a plan value now and then: corrected by the load.
            const double plan = isapre == 1 ? (id % 7 == 0 ? 2.1 : 0) : 2.5 + id % 40 * 0.1;
            Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, Valor, TipoValor, AdicSalud,"
                 " monAdicSalud, NumContrato) VALUES (1, ?, ?, ?, ?, 0.35, 3, 0, 0, 'F-1')",
                 {DbValue(kMes), DbValue(id), DbValue(isapre), DbValue(plan)});
        }
        t.Commit();
    }
};

Empresa& LaEmpresa() {
    static Empresa e(NumEmpleados(5000));
    return e;
}

void BM_CargaSaludConRestantes(benchmark::State& state) {
    Empresa& e = LaEmpresa();
    GridModel g;
    SetupGridIsapre(g);
    int32_t filas = 0;
    int32_t agregadas = 0;
    for (auto _ : state) {
        CargaIsapre p;
        p.filtro.anoMes = kMes;
        const ResultadoCargaIsapre r = LoadIsapreEmp(e.ctx, g, p);
        agregadas = AgregaRestantesIsapre(g, r.restantes);
        filas = FilasIsapre(g);
        benchmark::DoNotOptimize(filas);
    }
    if (agregadas != e.n / 5 || filas != e.n) state.SkipWithError("la grilla no quedó completa");
    state.counters["filas"] = filas;
    state.counters["agregadas"] = agregadas;
    state.SetItemsProcessed(state.iterations() * filas);
}

BENCHMARK(BM_CargaSaludConRestantes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
