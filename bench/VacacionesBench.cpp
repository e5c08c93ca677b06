// The vacation account and the vacation report on a synthetic company of N
// employees (5.000 unless QSR_BENCH_EMPLEADOS says otherwise), each with a
// salary row in June 2024, hired between 2015 and 2023, with three
// vacations and a permit over 2023 and 2024; one in twenty counts its
// vacation from a recognition date, and one in fifty ended in June 2024
// with a vacation that runs past its last day.  The account is asked of
// every employee at the month's last day (as the days-not-worked report and
// the certificate ask it), the report built once for the month.  The
// figures to read are the time of one pass (real time) and employees per
// second (items_per_second); under callgrind, the instructions of
// CuentaVacaciones and LlenaVacaciones alone (--toggle-collect).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EmpresaBench.h"
#include "db/DbSession.h"
#include "monthly/CuentaVacaciones.h"
#include "payroll/PayrollContext.h"
#include "reports/ReportesPeriodo.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kMes = 202406;

struct Empresa : BaseBench {
    PayrollContext ctx;
    std::vector<int32_t> ids;

    explicit Empresa(int n) : BaseBench("VacacionesBench", "qsr-vacacionesbench", "-" + std::to_string(n)) {
        EmpresaDelMes(ctx, kMes);
        DbTransaction t(DbSession.Db);
        Exec("DELETE FROM Festivos WHERE Fecha BETWEEN ? AND ?", {DbValue(Dia(2023, 1, 1)), DbValue(Dia(2024, 12, 31))});
        for (const int32_t f : {Dia(2023, 5, 1), Dia(2023, 5, 21), Dia(2023, 9, 18), Dia(2023, 9, 19),
                                Dia(2023, 12, 25), Dia(2024, 1, 1), Dia(2024, 3, 29), Dia(2024, 5, 1),
                                Dia(2024, 5, 21), Dia(2024, 6, 20)})
            Exec("INSERT INTO Festivos (Fecha) VALUES (?)", {DbValue(f)});
        for (int id = 1; id <= n; ++id) {
            const int32_t ingreso = Dia(2015, 1, 5) + (id * 7) % 3000;
            const int32_t recVacac = id % 20 == 0 ? ingreso - 365 : 0;
            // Wednesday 26 June 2024, inside a vacation from Monday the 24th.
            const int32_t termino = id % 50 == 0 ? Dia(2024, 6, 26) : 0;
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, FIngreso,"
                 " FTermino, FRecVacac, Activo, Regimen, RolPrivado, NoLibroRemu, AnosPrevios, MesesPrevios,"
                 " VacaUsadas, AjVacaProg, BaseVacaAnual) VALUES (?, 1, ?, ' ', ?, ?, ?, ?, ?, ?, 1, 0, 0, 0, ?, 0,"
                 " ?, 0, 15)",
                 {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"), DbValue(kNombresBench[id % 10]),
                  DbValue(kApellidosBench[id % 15]), DbValue(kApellidosBench[(id / 15) % 15]), DbValue(ingreso),
                  DbValue(termino), DbValue(recVacac), DbValue(id % 7), DbValue(id % 3)});
            Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase, TSueldo, idCCosto) VALUES (1, ?, ?, ?, 1,"
                 " 0)",
                 {DbValue(id), DbValue(kMes), DbValue(500000.0 + 100.0 * id)});
            const struct {
                int32_t anoMes, dia, dias, habiles, tipo;
            } filas[] = {{202302, 6, 5, 5, 1},
                         {202312, 18, 10, 7, 1},
                         {202403, 11, 3, 3, 1},
                         {202404, 15, 1, 1, 4},
                         {202406, 24, 5, 4, 1}};
            for (const auto& f : filas)
                Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, nHoras, Tipo,"
                     " Ano, IdMovPersonal) VALUES (1, ?, ?, ?, ?, ?, 0, ?, ?, 0)",
                     {DbValue(id), DbValue(f.anoMes), DbValue(f.dia), DbValue(f.dias), DbValue(f.habiles),
                      DbValue(f.tipo), DbValue(f.anoMes / 100)});
            ids.push_back(id);
        }
        t.Commit();
    }
};

void BM_CuentaVacaciones(benchmark::State& state) {
    Empresa e(NumEmpleados(5000));
    const int32_t corte = Dia(2024, 6, 30);
    double suma = 0;
    for (auto _ : state) {
        for (int32_t id : e.ids) suma += CuentaVacaciones(e.ctx, id, corte).saldo;
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(e.ids.size()));
    state.counters["empleados"] = static_cast<double>(e.ids.size());
}
BENCHMARK(BM_CuentaVacaciones)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReporteVacaciones(benchmark::State& state) {
    Empresa e(NumEmpleados(5000));
    int32_t filas = 0;
    for (auto _ : state) {
        GridModel grid;
        IniGridVacaciones(grid);
        filas = LlenaVacaciones(e.ctx, DbSession.Db, kMes, false, grid);
        benchmark::DoNotOptimize(grid.TextMatrix(1, kVaSaldo));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(e.ids.size()));
    state.counters["empleados"] = static_cast<double>(e.ids.size());
    state.counters["filas"] = filas;
}
BENCHMARK(BM_ReporteVacaciones)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
