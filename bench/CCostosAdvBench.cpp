// The payroll report by cost centre on a synthetic company: N employees
// (5.000 unless QSR_BENCH_EMPLEADOS says otherwise) with a month result
// each and three shares (50 / 30 / 20) in last-level centres of a tree of
// five levels with 4 level-1 centres and 40 leaves, reported at level 1 and
// at the last level.  The figure to read is the time of one build (real
// time); it must stay under 2 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EmpresaBench.h"
#include "costcentres/ModCCostosAdv.h"
#include "costcentres/RepCCostos.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

// Builds the report's data once: the common file set up by BaseBench, then a centre tree,
// employees, their month results and their shares in month 202403.
struct Empresa : BaseBench {
    PayrollContext ctx;
    int n;

    explicit Empresa(int n_) : BaseBench("CCostosAdvBench", "qsr-ccostosbench", "-" + std::to_string(n_)), n(n_) {
        ctx.empresa.idEmpresa = 1;
        ctx.usuario.RolPrivado = true;
        IniCCostosAdv();
        DbTransaction t(DbSession.Db);
        std::vector<int32_t> hojas;
        for (int a = 1; a <= 4; ++a) {
            // Ten digits and the terminator: zone 1 gives "0100000000".
            char c[11];
            std::snprintf(c, sizeof c, "%02d00000000", a);
            Exec("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nombre, Descripcion, Nivel, Estado) VALUES "
                 "(1, 0, ?, ' ', ?, 1, 1)",
                 {DbValue(c), DbValue("ZONA " + std::to_string(a))});
            // The new row's id is read straight after its insert, before the next Exec replaces
            // it, and becomes the parent of the next level.
            int32_t padre = static_cast<int32_t>(DbSession.Db->LastInsertId());
            std::string codigo = c;
            for (int nivel = 2; nivel <= 4; ++nivel) {
                // Each level sets its own pair of digits to 01, so zone 1 walks 0101000000,
                // 0101010000, 0101010100, and the level-4 centre is the one parent of that zone's
                // leaves.
                codigo.replace(size_t(2 * (nivel - 1)), 2, "01");
                Exec("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nombre, Descripcion, Nivel, Estado) VALUES "
                     "(1, ?, ?, ' ', ?, ?, 1)",
                     {DbValue(padre), DbValue(codigo), DbValue("RAMA " + codigo), DbValue(nivel)});
                padre = static_cast<int32_t>(DbSession.Db->LastInsertId());
            }
            for (int h = 1; h <= 10; ++h) {
                char hoja[11];
                // The first eight digits of the level-4 code plus the leaf number: 0101010101 to
                // 0101010110, ten leaves under each of the four zones, 40 in all.
                std::snprintf(hoja, sizeof hoja, "%s%02d", codigo.substr(0, 8).c_str(), h);
                Exec("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nombre, Descripcion, Nivel, Estado) VALUES "
                     "(1, ?, ?, ?, ?, 5, 1)",
                     {DbValue(padre), DbValue(hoja), DbValue(std::string("H") + hoja),
                      DbValue(std::string("HOJA ") + hoja)});
                // The leaf ids are kept in insert order so employees can be spread over them by
                // index.
                hojas.push_back(static_cast<int32_t>(DbSession.Db->LastInsertId()));
            }
        }
        const double partes[] = {50, 30, 20};
        for (int id = 1; id <= n; ++id) {
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Activo, "
                 "RolPrivado) VALUES (?, 1, ?, ' ', 'NOMBRE', ?, 'SEGUNDO', 1, 0)",
                 {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"),
                  DbValue("APELLIDO" + std::to_string(id % 997))});
            const double base = 500000 + 1000.0 * (id % 300);
            Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotalHaberes, Liquido, SegCesEmpl, "
                 "APVCEmpr, CotSisEmpr, SegAcc, ValNoTrab, DescAtraso, TotNoTribut) VALUES (1, ?, 202403, ?, ?, ?, ?, "
                 "0, ?, ?, 0, 0, 40000)",
                 {DbValue(id), DbValue(base), DbValue(base * 1.25 + 40000), DbValue(base), DbValue(base * 0.03),
                  DbValue(base * 0.0187), DbValue(base * 0.0093)});
            // Offsets 0, 13 and 26 modulo 40 differ, so each employee's three shares fall in three
            // different leaves; for id 1 the indexes are 7, 20 and 33, and the shares add up to
            // 100.
            for (int k = 0; k < 3; ++k)
                Exec("INSERT INTO EmplCCostosAdv (IdEmpresa, AnoMes, IdEmpl, IdCCostoAdv, Porcentaje) VALUES "
                     "(1, 202403, ?, ?, ?)",
                     {DbValue(id), DbValue(hojas[size_t((id * 7 + k * 13) % int(hojas.size()))]),
                      DbValue(partes[k])});
        }
        // One commit for every row, so the inserts run as a single transaction.
        t.Commit();
    }
};

// The company is built outside the timed loop; each iteration times only the report at the given
// level, and filas keeps the row count of the last run.
void Reporte(benchmark::State& state, int16_t nivel) {
    Empresa e(NumEmpleados(5000));
    size_t filas = 0;
    for (auto _ : state) {
        const std::vector<FilaRepCCosto> r = GeneraRepCCostos(e.ctx, 202403, nivel);
        filas = r.size();
        // Using the totals keeps the report's work from being dropped as unused.
        benchmark::DoNotOptimize(TotalesRepCCosto(r));
    }
    // Items are employees, so items_per_second gives employees per second.
    state.SetItemsProcessed(state.iterations() * e.n);
    state.counters["empleados"] = e.n;
    state.counters["filas"] = double(filas);
}

// Level 1 groups the report under the four zone centres.
void BM_RepCCostosNivel1(benchmark::State& state) { Reporte(state, 1); }
BENCHMARK(BM_RepCCostosNivel1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 5 is the leaf level, the 40 centres that hold the shares.
void BM_RepCCostosUltimoNivel(benchmark::State& state) { Reporte(state, 5); }
BENCHMARK(BM_RepCCostosUltimoNivel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
