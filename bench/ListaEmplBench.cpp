// The employee list of a company of 5.000 employees (QSR_BENCH_EMPLEADOS
// says otherwise) with a year of salary rows each, filled into the grid the
// list window shows: the RUT check, the list statement and the grid's rows,
// as one "Buscar" does them.  Measured without a filter, with a cost centre
// of the last salary month, and with a name search; the figure to read is
// the time of one fill (ms) and employees listed per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "EmpresaBench.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "employees/ListaEmpl.h"
#include "payroll/PayrollContext.h"
#include "grid/GridModel.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

struct Empresa : BaseBench {
    PayrollContext ctx;
    int n;

    explicit Empresa(int empleados) : BaseBench("ListaEmplBench", "qsr-listabench"), n(empleados) {
        ctx.empresa.idEmpresa = 1;
        ctx.empresa.AnoMes = 202412;
        ctx.usuario.RolPrivado = false;
        std::mt19937 rnd(20241201);
        auto uno = [&](int k) { return std::uniform_int_distribution<int>(0, k - 1)(rnd); };
        DbTransaction t(DbSession.Db);
        for (int id = 1; id <= n; ++id) {
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Cargo, FIngreso, "
                 "FTermino, Indefinido, Activo, Regimen, idAFP, idIsapre, Sexo, RolPrivado) VALUES (?, 1, ?, ' ', ?, ?, "
                 "?, 'Operario', 43000, 0, 1, ?, 0, ?, 1, ?, ?)",
                 {DbValue(id), DbValue(std::to_string(5000000 + id * 7)), DbValue(kNombresBench[uno(10)]),
                  DbValue(kApellidosBench[uno(15)]), DbValue(kApellidosBench[uno(15)]), DbValue(id % 20 == 0 ? 0 : 1),
                  DbValue(1 + id % 6), DbValue(id % 2), DbValue(id % 50 == 0 ? 1 : 0)});
            for (int m = 1; m <= 12; ++m)
                Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (1, ?, ?, ?)",
                     {DbValue(202400 + m), DbValue(id), DbValue(1 + (id + m) % 5)});
        }
        t.Commit();
    }
};

Empresa& LaEmpresa() {
    static Empresa e(NumEmpleados(5000));
    return e;
}

void Lista(benchmark::State& state, const FiltroListaEmpl& f) {
    Empresa& e = LaEmpresa();
    GridModel g;
    InitGridListaEmpl(e.ctx, g);
    int32_t listados = 0;
    for (auto _ : state) {
        ReparaRutEmpleados(e.ctx, DbSession.Db);
        std::string sql;
        DbParams p;
        SqlListaEmpleados(e.ctx, f, sql, p);
        listados = LlenaListaEmpl(e.ctx, DbSession.Db, sql, p, g);
        benchmark::DoNotOptimize(listados);
    }
    state.counters["listados"] = listados;
    state.SetItemsProcessed(state.iterations() * listados);
}

void BM_ListaTodos(benchmark::State& state) {
    FiltroListaEmpl f;
    f.inactivos = true;
    Lista(state, f);
}

void BM_ListaCentroDeCosto(benchmark::State& state) {
    FiltroListaEmpl f;
    f.idCCosto = 3;
    Lista(state, f);
}

void BM_ListaPorNombre(benchmark::State& state) {
    FiltroListaEmpl f;
    f.texto = "soto maria";
    Lista(state, f);
}

BENCHMARK(BM_ListaTodos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaCentroDeCosto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaPorNombre)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
