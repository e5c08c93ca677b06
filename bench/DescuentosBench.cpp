// The deductions grid of a company of 5.000 employees (QSR_BENCH_EMPLEADOS
// says otherwise), each with a deduction in the month before and a stored
// month result in the month: one load of the month into the grid model as
// "Descuentos Varios" fills it, and one save of the previous month's copy
// (every row a new one, in one transaction with the invalidation of each
// stored result).  The figures to read are the time of one load and of one
// save (ms) and rows per second.
#include <benchmark/benchmark.h>

#include <string>

#include "EmpresaBench.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/DescuentosMes.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "grid/GridModel.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kMes = 202412;
constexpr int32_t kAnterior = 202411;
constexpr int32_t kCols = 14;

struct Empresa : BaseBench {
    PayrollContext ctx;
    int n;

    explicit Empresa(int empleados) : BaseBench("DescuentosBench", "qsr-descuentosbench"), n(empleados) {
        EmpresaDelMes(ctx, kMes);
        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (1, ?, 0), (1, ?, 0)",
             {DbValue(kAnterior), DbValue(kMes)});
        for (int id = 1; id <= n; ++id) {
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, FIngreso,"
                 " FTermino, Activo, Regimen, idAFP, Nacional, RolPrivado) VALUES (?, 1, ?, ' ', ?, ?, ?, 43000, 0, 1,"
                 " 0, 1, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(5000000 + id * 7)), DbValue(kNombresBench[id % 10]),
                  DbValue(kApellidosBench[id % 15]), DbValue(kApellidosBench[(id / 15) % 15])});
            Exec("INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Descrip, Monto, TipoValor, CodLRE, Proporc)"
                 " VALUES (1, ?, ?, 'Seguro complementario', ?, 2, 3185, 0)",
                 {DbValue(kAnterior), DbValue(id), DbValue(10000.0 + id)});
        }
        t.Commit();
    }

    // The month as before a copy: no deductions yet, a stored result each.
    void MesSinCopia() {
        DbTransaction t(DbSession.Db);
        Exec("DELETE FROM Descuentos WHERE AnoMes=?", {DbValue(kMes)});
        Exec("DELETE FROM Resumen");
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) SELECT 1, ?, idEmpl, 400000 FROM Empleados",
             {DbValue(kMes)});
        t.Commit();
    }
};

Empresa& LaEmpresa() {
    static Empresa e(NumEmpleados(5000));
    return e;
}

// The window's load: one row per deduction, the cells it shows and keeps.
int32_t Carga(Empresa& e, GridModel& g, int32_t anoMes, bool copia) {
    FiltroMensual f;
    f.anoMes = anoMes;
    f.copia = copia;
    f.primerDia = FechaYMD(kMes / 100, kMes % 100, 1);
    DbParams p;
    Consulta q(SqlDescuentos(e.ctx, f, p), p);
    g.SetRows(1);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = g.Rows();
        g.SetRows(r + 1);
        if (copia) {
            g.SetTextMatrix(r, 13, "I");
        } else {
            g.SetTextMatrix(r, 12, std::to_string(q.Lng("idDescuento")));
        }
        g.SetTextMatrix(r, 0, ProperCase(q.Txt("Nombre")));
        g.SetTextMatrix(r, 1, FmtRut(Val(q.Txt("Rut"))));
        g.SetTextMatrix(r, 2, TrimBlanks(q.Txt("Descrip")));
        g.SetTextMatrix(r, 4, Format(q.Dbl("Monto"), "#,##0.00"));
        g.SetTextMatrix(r, 10, std::to_string(q.Lng("idEmpl")));
        g.SetTextMatrix(r, 11, std::to_string(q.Lng("TipoValor")));
        g.SetTextMatrix(r, 3, " $ ");
        const int32_t lre = q.Lng("CodLRE");
        g.SetTextMatrix(r, 6, std::to_string(lre));
        g.SetTextMatrix(r, 5, NombreLreDescuento(lre));
        g.SetTextMatrix(r, 8, TextoProporc(q.Lng("Proporc")));
    }
    return n;
}

void BM_CargaMes(benchmark::State& state) {
    Empresa& e = LaEmpresa();
    GridModel g;
    g.SetCols(kCols);
    g.SetFixedRows(1);
    int32_t filas = 0;
    for (auto _ : state) {
        filas = Carga(e, g, kAnterior, false);
        benchmark::DoNotOptimize(filas);
    }
    state.counters["filas"] = filas;
    state.SetItemsProcessed(state.iterations() * filas);
}

void BM_GrabaCopia(benchmark::State& state) {
    Empresa& e = LaEmpresa();
    GridModel g;
    g.SetCols(kCols);
    g.SetFixedRows(1);
    int32_t filas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.MesSinCopia();
        Sink().Clear();
        state.ResumeTiming();
        filas = Carga(e, g, kAnterior, true);
        PlanGrabacion plan;
        plan.origen = "Descuentos Varios";
        for (const FilaMarcada& f : FilasMarcadas(g, 10, 12, 13)) {
            FilaDescuento d;
            d.idEmpl = f.idEmpl;
            d.Descrip = g.TextMatrix(f.fila, 2);
            d.Monto = ValDbl(g.TextMatrix(f.fila, 4));
            d.TipoValor = CLngVb(Val(g.TextMatrix(f.fila, 11)));
            d.CodLRE = CLngVb(Val(g.TextMatrix(f.fila, 6)));
            d.Proporc = CodigoProporc(g.TextMatrix(f.fila, 8));
            SentenciaGrilla s = InsertaDescuento(1, kMes, d);
            s.fila = f.fila;
            s.invalida.push_back({f.idEmpl, kMes, f.nombre});
            plan.sentencias.push_back(std::move(s));
        }
        const ResultadoGrabacion r = GrabaPlan(e.ctx, plan);
        if (!r.ok || r.sentencias != filas || static_cast<int32_t>(r.avisos.size()) != filas) {
            state.SkipWithError(("la grabación falló: " + r.error).c_str());
            break;
        }
    }
    state.counters["filas"] = filas;
    state.SetItemsProcessed(state.iterations() * filas);
}

BENCHMARK(BM_CargaMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabaCopia)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
