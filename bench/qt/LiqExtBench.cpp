// The extended payslip's batch run over a synthetic company: N employees
// (500 unless QSR_BENCH_EMPLEADOS says otherwise) with varied salaries,
// pension funds, health plans, gratification, allowances, bonuses and
// advances; each payslip of the working month is computed, stored, laid out
// in the hidden payslip window and rendered to its PDF, as "PDF - mail
// selección" does.  The figure to read is payslips per second
// (items_per_second, wall clock) and the time per payslip (por_liq).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../EmpresaBench.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"
#include "ui/payslips/FrmLiqGrid.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kMes = 202404;

struct Empresa : BaseBench {
    std::string ids;
    int n = 0;

    explicit Empresa(int empleados) : BaseBench("LiqExtBench", "qsr-liqextbench"), n(empleados) {
        PayrollContext& ctx = Payroll();
        EmpresaDeLiquidaciones(ctx, kMes, dir, Dia(2024, 4, 30));
        Llena();
    }
    void Llena() {
        std::mt19937 rnd(20240401);
        auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
        auto prob = [&](int pct) { return entre(1, 100) <= pct; };
        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76123456-0', 'Comercial Prueba "
             "Ltda.', ?)",
             {DbValue(kMes)});
        const std::vector<int32_t> afps = Ids("SELECT idAFP FROM AFP", "idAFP");
        const std::vector<int32_t> isapres = Ids("SELECT idIsapre FROM Isapres WHERE idIsapre > 1", "idIsapre");
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (?, 37242.14, 65182, 460000, 343149)",
             {DbValue(kMes)});
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS) VALUES "
             "(1, ?, 1, 0.0093, 0, 0, 2)",
             {DbValue(kMes)});
        ComisionesAfp(kMes, afps);
        UpdImpuestos(kMes, 65182);
        for (int32_t id = 1; id <= n; ++id) {
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, Cargo, "
                 "FIngreso, FTermino, Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, "
                 "Nacional, Sexo, Patronal, SegAccPat) VALUES (?, 1, ?, 'Sr.', ?, 'NOMBRE', 'APELLIDO', 'SEGUNDO', "
                 "'Vendedor', ?, 0, 1, 1, 0, ?, 1, 1, ?, 0, 0, 0, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"),
                  DbValue("APELLIDO SEGUNDO NOMBRE " + std::to_string(id)),
                  DbValue(static_cast<int32_t>(DaysFromCivil(2010 + entre(0, 13), entre(1, 12), entre(1, 28)))),
                  DbValue(afps[static_cast<size_t>(id) % afps.size()]),
                  DbValue(static_cast<int32_t>(DaysFromCivil(1960 + entre(0, 40), entre(1, 12), entre(1, 28))))});
            const double base = 500000 + 10000.0 * entre(0, 250);
            const bool fonasa = prob(55);
            const bool colMov = prob(50);
            Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, "
                 "idAFP, idCCosto, DiasMensuales, HorasSem, DiasSemana, TSueldo) VALUES (?, ?, 1, ?, 0, ?, ?, ?, ?, 0, "
                 "30, 45, 5, 1)",
                 {DbValue(kMes), DbValue(id), DbValue(base), DbValue(prob(50) ? -1 : 0), DbValue(colMov ? 40000 : 0),
                  DbValue(colMov ? 30000 : 0), DbValue(afps[static_cast<size_t>(id) % afps.size()])});
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES "
                 "(?, ?, 1, ?, ?, 0, 2)",
                 {DbValue(kMes), DbValue(id),
                  DbValue(fonasa ? 1 : isapres[static_cast<size_t>(entre(0, static_cast<int>(isapres.size()) - 1))]),
                  DbValue(fonasa ? 0.0 : 2.5 + 0.1 * entre(0, 40))});
            if (prob(50))
                Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
                     "(1, ?, ?, 'Producción', ?, 1, 2)",
                     {DbValue(id), DbValue(kMes), DbValue(5000.0 * entre(1, 40))});
            if (prob(20))
                Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, ?, ?, 'Quincena', ?)",
                     {DbValue(id), DbValue(kMes), DbValue(0.2 * base)});
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        }
        t.Commit();
    }
};

void BM_LiquidacionesPdf(benchmark::State& state) {
    static Empresa empresa(NumEmpleados(500));
    int64_t pdfs = 0;
    for (auto _ : state) {
        Sink().Clear();
        Sink().answers = {vbNo};  // the closing question: do not open the folder
        const FrmLiqGrid::ResultadoLote r =
            FrmLiqGrid::FPrtAll(nullptr, empresa.ids, kMes, 1, false, true, false, 1, false);
        pdfs = r.pdfs;
    }
    state.SetItemsProcessed(state.iterations() * empresa.n);
    state.counters["pdfs"] = static_cast<double>(pdfs);
    // Wall-clock time per payslip.
    state.counters["por_liq"] = benchmark::Counter(static_cast<double>(state.iterations() * empresa.n),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LiquidacionesPdf)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
