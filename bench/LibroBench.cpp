// The payroll book built from stored month results on a synthetic company:
// the monthly book of N employees (5.000 unless QSR_BENCH_EMPLEADOS says
// otherwise) and the annual summary, grouped by employee with the
// re-liquidations, of N / 5 employees over twelve months.  Five cost
// centres, bonuses of the two mixed classes for one employee in seven, a
// re-liquidation for one in fifty and a Law 21.227 suspension for one in a
// hundred.  The figure to read is the time of one build (real time) and
// employees per second (items_per_second).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EmpresaBench.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "reports/LibroRemu.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

// Company 1 built inside one transaction: five cost centres and, for each employee and each month
// from desde to hasta, a salary row and a stored result, plus the occasional bonus, suspension
// movement and re-liquidation.
struct Empresa : BaseBench {
    PayrollContext ctx;

    // The third text passed to the base is built from n and hasta, so the monthly case (5.000,
    // 202403) and the annual case (1.000, 202412) pass different texts.
    Empresa(int n, int32_t desde, int32_t hasta)
        : BaseBench("LibroBench", "qsr-librobench", "-" + std::to_string(n) + "-" + std::to_string(hasta)) {
        ctx.empresa.idEmpresa = 1;
        ctx.usuario.RolPrivado = true;
        DbTransaction t(DbSession.Db);
        // Centres CC1 to CC5 take ids 1 to 5, the same range the salary rows and results get from
        // cc below.
        for (int c = 1; c <= 5; ++c)
            Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, ?, ?, -1)",
                 {DbValue("CC" + std::to_string(c)), DbValue("Centro " + std::to_string(c))});
        for (int id = 1; id <= n; ++id) {
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Cargo, FIngreso,"
                 " FTermino, Activo, Regimen, RolPrivado, NoLibroRemu) VALUES (?, 1, ?, ' ', 'NOMBRE', ?, 'SEGUNDO',"
                 " 'Operario', 40000, 0, 1, 0, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"),
                  DbValue("APELLIDO" + std::to_string(id % 997))});
            // Centres rotate by id: id 7 gives 1 + 2 = 3, id 10 gives 1.
            const int cc = 1 + id % 5;
            // Months are counted as plain integers, so desde and hasta must lie in one year:
            // 202401 to 202412 gives twelve passes, and 202403 to 202403 gives one.
            for (int32_t mes = desde; mes <= hasta; ++mes) {
                // Base runs from 500000 to 799000 in steps of 1000 and repeats every 300 ids; id
                // 301 gives 501000.
                const double base = 500000 + 1000.0 * (id % 300);
                Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase, idCCosto, TSueldo) VALUES (1, ?, ?, ?,"
                     " ?, 1)",
                     {DbValue(id), DbValue(mes), DbValue(base), DbValue(cc)});
                // Every amount is a fixed share of base. With base 500000, TotTribut and ImponPrev
                // are 625000, AFP is 68750, Impto 0, BImponImpUnic 500000, Liquido 625000 * 0.77 +
                // 40000 = 521250 and Gratif 125000.
                Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotTribut, TotNoTribut, ImponPrev,"
                     " AFP, Isapre, SegCes, Impto, BImponImpUnic, Liquido, SegCesEmpl, CotSisEmpr, SegAcc,"
                     " DiasTrabLib, DiasTrabLiq, HorasExt, Gratif, Moviliz, Colac, Anticipo, Regimen, idCCosto,"
                     " FVersion) VALUES (1, ?, ?, ?, ?, 40000, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 30, 30, 0, ?, 20000,"
                     " 20000, 0, 0, ?, 45000)",
                     {DbValue(id), DbValue(mes), DbValue(base), DbValue(base * 1.25), DbValue(base * 1.25),
                      DbValue(base * 0.1375), DbValue(base * 0.0875), DbValue(base * 0.0075),
                      DbValue(base * 1.25 * 0.8), DbValue(base * 1.25 * 0.77 + 40000), DbValue(base * 0.03),
                      DbValue(base * 0.0187), DbValue(base * 0.0093), DbValue(base * 0.25), DbValue(cc)});
                // Imponible alternates with parity: id 7 stores class 4, id 14 class 3.
                if (id % 7 == 0)
                    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Imponible, TipoValor, Monto, Valor)"
                         " VALUES (1, ?, ?, 'Bono', ?, 2, 15000, 15000)",
                         {DbValue(id), DbValue(mes), DbValue(3 + id % 2)});
                // The movement is written in every month of the range, not only the first.
                if (id % 100 == 0)
                    Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov) VALUES (1, ?, ?, 13)",
                         {DbValue(id), DbValue(mes)});
            }
            // The re-liquidation is filed in the last month of the range, while its detail points
            // at the first month.
            if (id % 50 == 0) {
                Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, Monto) VALUES (?, 1, ?, 0)",
                     {DbValue(id), DbValue(hasta)});
                // The detail takes the highest IdReliq, which is the row inserted just before it,
                // so these two statements must stay in this order and inside the same transaction.
                Exec("INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl, TotTrib, Afp, Salud, Impto)"
                     " VALUES ((SELECT Max(IdReliq) FROM Reliquidacion), 1, ?, ?, 700000, 77000, 49000, 0)",
                     {DbValue(desde), DbValue(id)});
            }
        }
        t.Commit();
    }
};

// Each benchmark builds its own company, since the two cases need different employee counts and
// month ranges.
void Construye(benchmark::State& state, int n, int32_t desde, int32_t hasta, const SeleccionLibro& sel) {
    Empresa e(n, desde, hasta);
    int32_t lineas = 0;
    for (auto _ : state) {
        // Fresh grids each iteration keep rows from earlier builds out of the count and the
        // totals.
        GridModel grid;
        GridModel tot;
        TitLibro tit;
        IniGridLibro(grid, tot, sel.modoAnual, tit);
        lineas = LlenaLibro(e.ctx, DbSession.Db, sel, grid, tot).nEmpl;
        // Reading one total cell keeps the build from being optimised away.
        benchmark::DoNotOptimize(tot.TextMatrix(0, kLbLiquido));
    }
    // Throughput counts the company's employees per build, whatever number of lines the book
    // produced.
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["empleados"] = n;
    state.counters["lineas"] = lineas;
}

void BM_LibroMensual(benchmark::State& state) {
    SeleccionLibro s;
    s.ano = 2024;
    s.mes = 3;
    // The monthly book is ordered by cost centre.
    s.ordCC = true;
    Construye(state, NumEmpleados(5000), 202403, 202403, s);
}
BENCHMARK(BM_LibroMensual)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibroAnualAgrupado(benchmark::State& state) {
    SeleccionLibro s;
    s.modoAnual = true;
    s.ano = 2024;
    s.agrupar = true;
    s.reliq = true;
    // One fifth of the employees over twelve months: 5.000 gives 1.000 employees and 12.000 stored
    // results, against 5.000 results in the monthly case.
    Construye(state, NumEmpleados(5000) / 5, 202401, 202412, s);
}
BENCHMARK(BM_LibroAnualAgrupado)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
