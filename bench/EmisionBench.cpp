// The payslip issue on a synthetic company: N employees (5.000 unless
// QSR_BENCH_EMPLEADOS says otherwise) with varied salaries, pension funds,
// health plans, gratification, allowances, bonuses and advances, an alert
// for everybody and some for one employee, in a temporary data folder.
//
//   BM_EmisionCalculo   the issue window's calculation run over the whole
//                       list: each employee checked (month data, salary and
//                       health rows, alerts), then computed and stored.
//   BM_PdfReducidas     1.000 reduced payslips of the working month, each
//                       computed, stored, laid out and rendered to its PDF
//                       (protected), as the batch "PDF - mail selección"
//                       does without the window.
//
// The figures to read are the wall time of a run and items per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "EmpresaBench.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"
#include "payslips/EmisionLiq.h"
#include "payslips/LiqLote.h"
#include "payslips/LiqReducida.h"
#include "services/FormToPdf.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kMes = 202404;

// BaseBench is built first, so the new database is open as the session's before the context is set
// and the company filled; its destructor closes it and removes the folder when the static below is
// destroyed at exit.
struct Empresa : BaseBench {
    PayrollContext ctx;
    std::vector<FilaEmision> filas;

    explicit Empresa(int n) : BaseBench("EmisionBench", "qsr-emisionbench") {
        EmpresaDeLiquidaciones(ctx, kMes, dir, Dia(2024, 4, 30));
        Llena(n);
        // Read only after Llena has committed, so the list holds every employee inserted; read
        // before it, both benches would run over an empty list.
        filas = LeeListaEmision(ctx, kMes, -1, kOrdenApellido, false);
    }

    void Llena(int n) {
        // A fixed seed makes every run build the same company, so the timings of different runs
        // compare like for like.
        std::mt19937 rnd(20240401);
        // Both ends are included: entre(0, 350) gives one of 351 values; prob(55) is true for 55
        // of the 100 draws from 1 to 100.
        auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
        auto prob = [&](int pct) { return entre(1, 100) <= pct; };

        DbTransaction t(DbSession.Db);
        const std::vector<int32_t> afps = Ids("SELECT idAFP FROM AFP", "idAFP");
        const std::vector<int32_t> isapres = Ids("SELECT idIsapre FROM Isapres WHERE idIsapre > 1", "idIsapre");
        const int32_t mutual = static_cast<int32_t>(LeeNumero("SELECT Min(idMutual) as N FROM Mutual", "N"));
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (?, 37242.14, 65182, 460000, 343149)",
             {DbValue(kMes)});
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS) VALUES "
             "(1, ?, ?, 0.0093, 0, 0, 2)",
             {DbValue(kMes), DbValue(mutual)});
        ComisionesAfp(kMes, afps);
        // 65182 is the ValorUTM of the UF row above; keep them equal.
        UpdImpuestos(kMes, 65182);
        Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (1, ?, 0, 'Cierre el día 28')",
             {DbValue(kMes)});

        // Rut 10000000 + id, so id 5 gets "10000005-1"; bases run in steps of 10.000 from 500.000
        // to 4.000.000.
        for (int32_t id = 1; id <= n; ++id) {
            const int32_t rut = 10000000 + id;
            const double base = 500000 + 10000.0 * entre(0, 350);
            const bool fonasa = prob(55);
            const int32_t isapre = fonasa ? 1 : isapres[static_cast<size_t>(entre(0, static_cast<int>(isapres.size()) - 1))];
            // The draws in a braced list run left to right, so moving or adding an argument
            // changes every later draw and the whole company; AFPs rotate by id % afps.size().
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
                 "FTermino, Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, "
                 "NoLibroRemu, Patronal, SegAccPat, ColMovFija) VALUES (?, 1, ?, 'Sr.', ?, 'NOMBRE', ?, 'SEGUNDO', ?, "
                 "0, 1, 1, 0, ?, ?, 1, ?, 0, 0, ?, 0, 0, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(rut) + "-1"), DbValue("APELLIDO SEGUNDO NOMBRE " + std::to_string(id)),
                  DbValue("APELLIDO" + std::to_string(id)), DbValue(Dia(2010 + entre(0, 13), entre(1, 12), entre(1, 28))),
                  DbValue(afps[static_cast<size_t>(id) % afps.size()]), DbValue(isapre),
                  DbValue(Dia(1960 + entre(0, 40), entre(1, 12), entre(1, 28))), DbValue(entre(0, 1))});
            // Half get the gratification flag (-1) and half a 40.000 meal allowance; 30 % get 1 to
            // 20 overtime hours.
            Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, "
                 "DiasNoTrab, AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, "
                 "HorasSem, DiasSemana, TSueldo, MinAtrasos) VALUES (?, ?, 1, ?, 0, ?, ?, ?, 0, 0, ?, 0, 0, ?, 0, "
                 "30, 45, 5, 1, 0)",
                 {DbValue(kMes), DbValue(id), DbValue(base), DbValue(prob(50) ? -1 : 0), DbValue(prob(50) ? 40000 : 0),
                  DbValue(30000), DbValue(prob(30) ? entre(1, 20) : 0), DbValue(afps[static_cast<size_t>(id) % afps.size()])});
            // Fonasa employees carry 0 UF; the others 2,5 to 6,5 UF (2,5 + 0,1 × 40).
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES "
                 "(?, ?, 1, ?, ?, 0, 2)",
                 {DbValue(kMes), DbValue(id), DbValue(isapre), DbValue(fonasa ? 0 : 2.5 + 0.1 * entre(0, 40))});
            // Half get a taxable bonus of 5.000 to 200.000; one in five an advance of 20 % of the
            // base.
            if (prob(50))
                Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
                     "(1, ?, ?, 'Producción', ?, 1, 2)",
                     {DbValue(id), DbValue(kMes), DbValue(5000.0 * entre(1, 40))});
            if (prob(20))
                Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, ?, ?, 'Anticipo', ?)",
                     {DbValue(id), DbValue(kMes), DbValue(0.2 * base)});
            if (prob(5))
                Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (1, ?, ?, 'Revisar\\ncontrato')",
                     {DbValue(kMes), DbValue(id)});
        }
        t.Commit();
    }
};

Empresa& LaEmpresa() {
    static Empresa empresa(NumEmpleados(5000));
    return empresa;
}

void BM_EmisionCalculo(benchmark::State& state) {
    Empresa& e = LaEmpresa();
    // The positions 0 to n-1 select every row of the list.
    std::vector<int32_t> todas(e.filas.size());
    for (size_t i = 0; i < todas.size(); ++i) todas[i] = static_cast<int32_t>(i);
    int64_t grabadas = 0;
    for (auto _ : state) {
        // Cleared so the recorded messages of earlier runs do not pile up.
        Sink().Clear();
        EmisionLiq emision(e.ctx);
        const ResultadoEmision r = emision.Genera(e.filas, todas, kMes, "EmisionBench");
        // Only the last run's count is reported, and the bench runs once.
        grabadas = static_cast<int64_t>(r.calculadas.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(todas.size()));
    state.counters["empleados"] = static_cast<double>(todas.size());
    state.counters["grabadas"] = static_cast<double>(grabadas);
}
// Wall time, since the run stores results in the database; a single iteration because each one
// computes and stores the whole company.
BENCHMARK(BM_EmisionCalculo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_PdfReducidas(benchmark::State& state) {
    Empresa& e = LaEmpresa();
    // At most 1.000, fewer when QSR_BENCH_EMPLEADOS asks for a smaller company.
    const size_t n = std::min<size_t>(1000, e.filas.size());
    // The layout, its header and the payslip folder are prepared once, outside the timed loop, so
    // only the payslips themselves are measured.
    PrtFormDesc diseno = DisenoLiquid();
    EncabezadoLiquid(diseno, e.ctx, nullptr);
    CreaCarpetaLiq(e.ctx.empresa.DirLiquidaciones);
    int64_t pdfs = 0;
    for (auto _ : state) {
        Sink().Clear();
        pdfs = 0;
        for (size_t i = 0; i < n; ++i) {
            RegLiquidacion clave;
            clave.idEmpl = e.filas[i].idEmpl;
            clave.AnoMes = kMes;
            // Each payslip is stored as it is computed, as the batch does.
            clave.bGrabar = true;
            const LiqReducida r = ArmaLiquid(e.ctx, clave, diseno, "EmisionBench");
            // A payslip that could not be built is skipped and gives no PDF; only a zero return
            // from FormToPdf counts one.
            if (!r.ok) continue;
            if (FormToPdf(r.form, LiqPdfPath(e.ctx, r.liq, false), true, 400, 400, -1, -1, -1, true) == 0) ++pdfs;
        }
    }
    // Items count the payslips attempted, not the PDFs written; the pdfs counter shows how many
    // succeeded.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
    state.counters["pdfs"] = static_cast<double>(pdfs);
}
BENCHMARK(BM_PdfReducidas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
