// The monthly payroll sheet built from stored month results on a synthetic
// company: the month sheet of N employees (3.000 unless QSR_BENCH_EMPLEADOS
// says otherwise) with 20 variable columns (bonuses, deductions, advances
// and loans spread over the employees), Caja credits for one employee in
// ten and a Law 21.227 suspension for one in a hundred.  The figure to
// read is the time of one build (real time); the sheet should take well
// under two seconds.
#include <benchmark/benchmark.h>

#include <string>

#include "EmpresaBench.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "reports/PlanillaMensual.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

struct Empresa : BaseBench {
    PayrollContext ctx;

    // The company's rows are inserted once, when the benchmark builds it, before the timed loop,
    // so only the sheet build is measured.
    explicit Empresa(int n) : BaseBench("PlanillaBench", "qsr-planillabench", "-" + std::to_string(n)) {
        ctx.empresa.idEmpresa = 1;
        ctx.usuario.RolPrivado = true;
        // 202403 is year 2024 times 100 plus month 3. The benchmark's selection asks for ano 2024
        // and mes 3, and the UF insert below spells the month as a literal, so all three must
        // change together.
        const int32_t mes = 202403;
        // A single transaction holds every insert, and the company appears whole at the Commit
        // after the loop.
        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO UF (AnoMes, ValorUF) VALUES (202403, 37000)", {});
        // Five cost centres, CC1 to CC5. The employees' cc below runs 1 to 5.
        for (int c = 1; c <= 5; ++c)
            Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, ?, ?, -1)",
                 {DbValue("CC" + std::to_string(c)), DbValue("Centro " + std::to_string(c))});
        // Each employee gets one row in Empleados, Sueldos, Resumen and IsapreEmp, plus three
        // bonuses, one deduction, one advance and one loan. Multiples of ten and of a hundred get
        // more rows.
        for (int id = 1; id <= n; ++id) {
            // Surnames repeat every 997 employees. For example, ids 5 and 1002 both get APELLIDO5.
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Cargo, FIngreso,"
                 " FTermino, Activo, Regimen, RolPrivado, NoLibroRemu, Direc, DirecNro) VALUES (?, 1, ?, ' ', 'NOMBRE',"
                 " ?, 'SEGUNDO', 'Operario', 40000, 0, 1, 0, 0, 0, 'Calle', '100')",
                 {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"),
                  DbValue("APELLIDO" + std::to_string(id % 997))});
            // Cost centre 1 + id % 5. For example, id 7 gives 2 and id 5 gives 1.
            const int cc = 1 + id % 5;
            // Base salary cycles every 300 ids, from 500000 to 799000 in steps of 1000. For
            // example, id 301 gives 501000.
            const double base = 500000 + 1000.0 * (id % 300);
            Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase, idCCosto, TSueldo) VALUES (1, ?, ?, ?, ?,"
                 " 1)",
                 {DbValue(id), DbValue(mes), DbValue(base), DbValue(cc)});
            // Every figure is scaled from base. With base 500000, TotTribut and ImponPrev are
            // 625000, Liquido is 550000, and TotalHaberes is 625000 + 40000 = 665000, the taxable
            // total plus the fixed TotNoTribut.
            Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotTribut, TotNoTribut, ImponPrev, AFP,"
                 " Isapre, SegCes, Impto, BImponImpUnic, Liquido, SegCesEmpl, CotSisEmpr, SegAcc, DiasTrabLib,"
                 " TotalHaberes, Regimen, idCCosto, idAFP, FVersion, Fecha) VALUES (1, ?, ?, ?, ?, 40000, ?, ?, ?, ?,"
                 " 0, ?, ?, ?, ?, ?, 30, ?, 0, ?, 1, 45000, 45380)",
                 {DbValue(id), DbValue(mes), DbValue(base), DbValue(base * 1.25), DbValue(base * 1.25),
                  DbValue(base * 0.1375), DbValue(base * 0.0875), DbValue(base * 0.0075), DbValue(base),
                  DbValue(base * 1.1), DbValue(base * 0.03), DbValue(base * 0.0187), DbValue(base * 0.0093),
                  DbValue(base * 1.25 + 40000), DbValue(cc)});
            // The Isapre id cycles through 1 to 3 by id % 3, with zero value.
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (?, ?,"
                 " 1, ?, 0, 0, 0)",
                 {DbValue(mes), DbValue(id), DbValue(1 + id % 3)});
            // Twelve bonus, four deduction, two advance and two loan descriptions.
            for (int k = 0; k < 3; ++k)
                Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Imponible, TipoValor, Monto, Valor)"
                     " VALUES (1, ?, ?, ?, 1, 2, 15000, 15000)",
                     {DbValue(id), DbValue(mes), DbValue("Bono " + std::to_string((id + k) % 12))});
            // Like the three bonuses above, each employee gets one deduction named by id % 4, so
            // the sheet sees four deduction descriptions.
            Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor, Valor) VALUES (1, ?,"
                 " ?, ?, 5000, 2, 5000)",
                 {DbValue(id), DbValue(mes), DbValue("Descuento " + std::to_string(id % 4))});
            // The advances alternate between two descriptions by parity. Loans do the same below.
            Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, ?, ?, ?, 50000)",
                 {DbValue(id), DbValue(mes), DbValue("Anticipo " + std::to_string(id % 2))});
            Exec("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor) VALUES (1, ?, ?, ?, 1,"
                 " 3)",
                 {DbValue(id), DbValue(mes), DbValue("Préstamo " + std::to_string(id % 2))});
            // One employee in ten has a Caja credit: 300 rows for 3000 employees.
            if (id % 10 == 0)
                Exec("INSERT INTO CredCaja (IdEmpl, IdCaja, AnoMes, TipoValor, ValorCuota, ValorCuotaPs, NCuotas,"
                     " CuotaActual, IdEmpresa, TipoDesc) VALUES (?, 1, ?, 0, 0, 12345.6, 10, 1, 1, ?)",
                     {DbValue(id), DbValue(mes), DbValue(id % 5)});
            // One employee in a hundred gets this movement row: 30 for 3000.
            if (id % 100 == 0)
                Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov) VALUES (1, ?, ?, 13)",
                     {DbValue(id), DbValue(mes)});
        }
        t.Commit();
    }
};

// The company is built once per run of the benchmark. Each iteration then builds the sheet from
// fresh grids.
void BM_PlanillaMensual(benchmark::State& state) {
    const int n = NumEmpleados(3000);
    Empresa e(n);
    // The year and month must match the 202403 the company was filled with.
    SeleccionPlanilla s;
    s.ano = 2024;
    s.mes = 3;
    s.verNombres = true;
    int32_t filas = 0, columnas = 0;
    // grid and tot are made inside the loop, so each build starts from empty models and their
    // setup is timed too.
    for (auto _ : state) {
        GridModel grid;
        GridModel tot;
        // The grids are laid out before LoadPlanilla fills them.
        IniGridPlanilla(grid, tot, false);
        filas = LoadPlanilla(e.ctx, DbSession.Db, s, grid, tot).nEmpleados;
        columnas = grid.Cols();
        // Reading a total cell keeps the build's result observed, so it cannot be optimized away.
        benchmark::DoNotOptimize(tot.TextMatrix(0, kPlLeyesSociales));
    }
    // Items count the employees inserted (n), not the rows the build returned.
    state.SetItemsProcessed(state.iterations() * n);
    // The counters hold the values from the last iteration.
    state.counters["filas"] = filas;
    state.counters["columnas"] = columnas;
}
// Wall-clock time, so time spent waiting on the database counts.
BENCHMARK(BM_PlanillaMensual)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
