// The payroll journal entry built from stored month results on a synthetic
// company: the monthly entry of N employees (5.000 unless
// QSR_BENCH_EMPLEADOS says otherwise), plain and with every detail option,
// and the annual entry of N / 2.5 employees (2.000) over twelve months with
// every detail option (net pay per employee, per fund, per insurer, savings
// and deductions per employee).  Five cost centres, seven funds, half the
// employees at one of four Isapres, one in three with two deductions (one
// of them a termination in one of thirty), one in four with an advance, one
// in ten with a loan and savings at two institutions, one in twenty with
// collective savings, one in fifty on the private roll (merged for the
// user, who may not see it).  The figure to read is the time of one build
// (real time) and employees per second (items_per_second).
#include <benchmark/benchmark.h>

#include <string>

#include "EmpresaBench.h"
#include "db/DbSession.h"
#include "grid/GridModel.h"
#include "payroll/PayrollContext.h"
#include "reports/AsientoContable.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

struct Empresa : BaseBench {
    PayrollContext ctx;

    Empresa(int n, int32_t desde, int32_t hasta)
        : BaseBench("AsientoBench", "qsr-asientobench", "-" + std::to_string(n) + "-" + std::to_string(hasta)) {
        EmpresaDelMes(ctx, hasta);
        ctx.usuario.RolPrivado = false;
        DbTransaction t(DbSession.Db);
        for (int c = 1; c <= 5; ++c)
            Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, ?, ?, -1)",
                 {DbValue("CC" + std::to_string(c)), DbValue("Centro " + std::to_string(c))});
        for (int id = 1; id <= n; ++id) {
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Cargo,"
                 " FIngreso, FTermino, Activo, Regimen, RolPrivado, NoLibroRemu) VALUES (?, 1, ?, ' ', ?, ?, ?,"
                 " 'Operario', 40000, 0, 1, 0, ?, 0)",
                 {DbValue(id), DbValue(std::to_string(10000000 + id * 7) + "-1"), DbValue(kNombresBench[id % 10]),
                  DbValue(kApellidosBench[id % 15]), DbValue(kApellidosBench[(id / 15) % 15]),
                  DbValue(id % 50 == 0 ? 1 : 0)});
            const int cc = 1 + id % 5;
            const bool isapre = id % 2 == 0;
            for (int32_t mes = desde; mes <= hasta; ++mes) {
                const double base = 500000 + 1000.0 * (id % 300);
                const double desctos = id % 3 == 0 ? 15000 : 0;
                const double anticipo = id % 4 == 0 ? 100000 : 0;
                const double prestamo = id % 10 == 0 ? 30000 : 0;
                const double apv = id % 10 == 0 ? 50000 : 0;
                const double apvc = id % 20 == 0 ? 20000 : 0;
                const DbValue e(id), m(mes);
                Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase, idCCosto, TSueldo) VALUES (1, ?, ?,"
                     " ?, ?, 1)",
                     {e, m, DbValue(base), DbValue(cc)});
                Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, AFP, Isapre, CCAF, SegCes,"
                     " SegCesEmpl, CotSisEmpr, SegAcc, Impto, Gratif, Moviliz, Colac, OtrosDesc, Anticipo, Prestamo,"
                     " APV, APVCEmpl, APVCEmpr, idCCosto, FVersion) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                     " 20000, 20000, ?, ?, ?, ?, ?, ?, ?, 45000)",
                     {e, m, DbValue(base), DbValue(base * 0.1144), DbValue(base * 0.07),
                      DbValue(isapre ? 0.0 : base * 0.006), DbValue(base * 0.006), DbValue(base * 0.024),
                      DbValue(base * 0.0154), DbValue(base * 0.0093), DbValue(base * 0.02), DbValue(base * 0.25),
                      DbValue(desctos), DbValue(anticipo), DbValue(prestamo), DbValue(apv), DbValue(apvc),
                      DbValue(apvc), DbValue(cc)});
                Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP) VALUES (1, ?, ?, ?)",
                     {m, e, DbValue(1 + id % 7)});
                if (isapre)
                    Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre) VALUES (?, ?, 1, ?)",
                         {m, e, DbValue(2 + id % 4)});
                if (desctos != 0) {
                    Exec("INSERT INTO Descuentos (idEmpl, AnoMes, Descrip, Monto, idEmpresa, TipoValor, Valor)"
                         " VALUES (?, ?, 'Casino', 5000, 1, 2, 5000)",
                         {e, m});
                    Exec("INSERT INTO Descuentos (idEmpl, AnoMes, Descrip, Monto, idEmpresa, TipoValor, Valor)"
                         " VALUES (?, ?, ?, 10000, 1, 2, 10000)",
                         {e, m, DbValue(id % 30 == 0 ? "@Finiquito" : "Seguro complementario")});
                }
                if (anticipo != 0)
                    Exec("INSERT INTO Anticipos (idEmpl, AnoMes, Descrip, Monto, Dia, idEmpresa) VALUES (?, ?,"
                         " 'Anticipo', ?, 15, 1)",
                         {e, m, DbValue(anticipo)});
                if (prestamo != 0)
                    Exec("INSERT INTO Prestamos (idEmpl, AnoMes, Descrip, Monto, idEmpresa, NCuotas, CuotaActual,"
                         " TipoValor, Valor) VALUES (?, ?, 'Préstamo', ?, 1, 10, 1, 2, ?)",
                         {e, m, DbValue(prestamo), DbValue(prestamo)});
                if (apv != 0)
                    for (int inst : {2, 3})
                        Exec("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idEmpresa, ValorAPVPs)"
                             " VALUES (?, ?, ?, 2, 25000, 1, 25000)",
                             {m, e, DbValue(inst)});
                if (apvc != 0)
                    Exec("INSERT INTO APVCEmp (IdEmpl, IdAPV, AnoMes, TipoAPV, ValorEmpleado, ValorEmpresa,"
                         " ValorPsEmpleado, ValorPsEmpresa, IdEmpresa) VALUES (?, 6, ?, 2, ?, ?, ?, ?, 1)",
                         {e, m, DbValue(apvc), DbValue(apvc), DbValue(apvc), DbValue(apvc)});
            }
        }
        t.Commit();
    }
};

void Construye(benchmark::State& state, int n, int32_t desde, int32_t hasta, const OpcionesAsiento& op) {
    Empresa e(n, desde, hasta);
    int32_t filas = 0;
    for (auto _ : state) {
        GridModel grid;
        IniGridAsiento(grid);
        const ResultadoAsiento r = CalcAsiento(e.ctx, DbSession.Db, op, grid);
        if (!r.hecho || r.totDebe != r.totHaber) state.SkipWithError("el asiento no cuadra");
        filas = grid.Rows() - grid.FixedRows();
        benchmark::DoNotOptimize(r.totHaber);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["empleados"] = n;
    state.counters["filas"] = filas;
}

OpcionesAsiento Todas(OpcionesAsiento op) {
    op.detEmpl = op.detAfp = op.detIsapre = op.detAPV = op.detDesctos = true;
    return op;
}

void BM_AsientoMensual(benchmark::State& state) {
    Construye(state, NumEmpleados(5000), 202403, 202403, {2024, 3, false, -1});
}
BENCHMARK(BM_AsientoMensual)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AsientoMensualDetallado(benchmark::State& state) {
    Construye(state, NumEmpleados(5000), 202403, 202403, Todas({2024, 3, false, -1}));
}
BENCHMARK(BM_AsientoMensualDetallado)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AsientoAnualDetallado(benchmark::State& state) {
    Construye(state, NumEmpleados(5000) * 2 / 5, 202401, 202412, Todas({2024, 0, true, -1}));
}
BENCHMARK(BM_AsientoAnualDetallado)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
