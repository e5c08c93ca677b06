// The month's calculation run with storage on a synthetic company: N
// employees (2.000 unless QSR_BENCH_EMPLEADOS says otherwise) with varied
// contracts, AFPs, health plans, gratification, allowances, bonuses,
// overtime, advances and medical leave, in a temporary data folder.  The
// previous month is computed and stored once, so that leave finds its
// reference month; the run over the working month is what is measured, and
// the figure to read is the time per employee-month (us_empl) and
// employee-months per second (items_per_second).
//
// QSR_BENCH_DIR keeps the data folder there (QsRemu.db, company 1) so that
// its payslips can be checked from outside, e.g. with liqjson.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "EmpresaBench.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "payroll/CalcMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kMesAnterior = 202403;
constexpr int32_t kMes = 202404;

// QSR_BENCH_DIR names a folder that keeps the database afterwards.
fs::path DirFijo() {
    const char* d = std::getenv("QSR_BENCH_DIR");
    return d ? fs::path(d) : fs::path();
}

struct Empresa : BaseBench {
    PayrollContext ctx;
    std::vector<int32_t> empleados;

    explicit Empresa(int n) : BaseBench("CalcBench", "qsr-calcbench", "", DirFijo()) {
        ctx.empresa.idEmpresa = 1;
        ctx.empresa.AnoMes = kMes;
        ctx.FechaDb = Dia(2024, 4, 30);
        Llena(n);
        // The previous month, stored once, is the leave's reference month.
        std::vector<int32_t> ids = empleados;
        ctx.empresa.AnoMes = kMesAnterior;
        CalcMesLiq(ctx, kMesAnterior, ids, "CalcBench");
        ctx.empresa.AnoMes = kMes;
    }
    void Llena(int n) {
        std::mt19937 rnd(20240401);
        auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
        auto prob = [&](int pct) { return entre(1, 100) <= pct; };

        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76123456-0', 'Comercial Prueba "
             "Ltda.', ?)",
             {DbValue(kMes)});
        const std::vector<int32_t> afps = Ids("SELECT idAFP FROM AFP", "idAFP");
        const std::vector<int32_t> isapres = Ids("SELECT idIsapre FROM Isapres WHERE idIsapre > 1", "idIsapre");
        const int32_t mutual = CLngVb(LeeNumero("SELECT Min(idMutual) as N FROM Mutual", "N"));
        const int32_t caja = CLngVb(LeeNumero("SELECT Min(idCaja) as N FROM Cajas", "N"));

        for (int32_t mes : {kMesAnterior, kMes}) {
            Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (?, 37242.14, 65182, 460000, 343149)",
                 {DbValue(mes)});
            Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS) VALUES "
                 "(1, ?, ?, 0.0093, ?, 0.006, 2)",
                 {DbValue(mes), DbValue(mutual), DbValue(caja)});
            ComisionesAfp(mes, afps);
            UpdImpuestos(mes, 65182);
        }

        for (int32_t id = 1; id <= n; ++id) {
            empleados.push_back(id);
            const bool indefinido = prob(80);
            const int32_t ingreso = Dia(2010 + entre(0, 13), entre(1, 12), entre(1, 28));
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
                 "FTermino, Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, "
                 "NoLibroRemu, Patronal, SegAccPat, ColMovFija) VALUES (?, 1, ?, 'Sr.', ?, 'NOMBRE', 'APELLIDO', "
                 "'SEGUNDO', ?, ?, ?, 1, 0, ?, ?, 1, ?, 0, 0, ?, 0, 0, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"),
                  DbValue("APELLIDO SEGUNDO NOMBRE " + std::to_string(id)), DbValue(ingreso),
                  DbValue(indefinido ? 0 : Dia(2024, 12, 31)), DbValue(indefinido ? 1 : 0),
                  DbValue(afps[static_cast<size_t>(id) % afps.size()]), DbValue(1),
                  DbValue(Dia(1960 + entre(0, 40), entre(1, 12), entre(1, 28))), DbValue(entre(0, 1))});

            const double base = 500000 + 10000.0 * entre(0, 350);
            const bool fonasa = prob(55);
            const int32_t isapre = fonasa ? 1 : isapres[static_cast<size_t>(entre(0, static_cast<int>(isapres.size()) - 1))];
            const double planUF = fonasa ? 0 : 2.5 + 0.1 * entre(0, 40);
            const bool gratif = prob(50);
            const bool colMov = prob(50);
            const double horasExt = prob(30) ? entre(1, 20) : 0;
            const double asigFam = prob(10) ? 15000 : 0;
            for (int32_t mes : {kMesAnterior, kMes}) {
                Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, "
                     "DiasNoTrab, AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, "
                     "HorasSem, DiasSemana, TSueldo, MinAtrasos) VALUES (?, ?, 1, ?, 0, ?, ?, ?, 0, ?, ?, 0, 0, ?, 0, "
                     "30, 45, 5, 1, 0)",
                     {DbValue(mes), DbValue(id), DbValue(base), DbValue(gratif ? -1 : 0), DbValue(colMov ? 40000 : 0),
                      DbValue(colMov ? 30000 : 0), DbValue(asigFam), DbValue(horasExt),
                      DbValue(afps[static_cast<size_t>(id) % afps.size()])});
                Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES "
                     "(?, ?, 1, ?, ?, 0, 2)",
                     {DbValue(mes), DbValue(id), DbValue(isapre), DbValue(planUF)});
                if (prob(50))
                    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
                         "(1, ?, ?, 'Producción', ?, 1, 2)",
                         {DbValue(id), DbValue(mes), DbValue(5000.0 * entre(1, 40))});
                if (prob(20))
                    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
                         "(1, ?, ?, 'Viático', ?, 2, 2)",
                         {DbValue(id), DbValue(mes), DbValue(2000.0 * entre(1, 20))});
                if (prob(20))
                    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, ?, ?, "
                         "'Anticipo', ?)",
                         {DbValue(id), DbValue(mes), DbValue(0.2 * base)});
            }
            // Medical leave in the working month only.
            if (prob(5))
                Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Parcial) VALUES (1, ?, ?, "
                     "?, ?, 0)",
                     {DbValue(id), DbValue(kMes), DbValue(entre(1, 10)), DbValue(entre(3, 15))});
        }
        t.Commit();
    }
};

void BM_CalcMesConGrabacion(benchmark::State& state) {
    static Empresa empresa(NumEmpleados(2000));
    const auto n = static_cast<int64_t>(empresa.empleados.size());
    int64_t fallidas = 0;
    for (auto _ : state) {
        const ResultadoCalcMes r = CalcMesLiq(empresa.ctx, kMes, empresa.empleados, "CalcBench");
        fallidas = static_cast<int64_t>(r.sinGrabar.size());
        benchmark::DoNotOptimize(r.grabadas);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["empleados"] = static_cast<double>(n);
    state.counters["sin_grabar"] = static_cast<double>(fallidas);
    // Seconds per employee-month (shown in us).
    state.counters["us_empl"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalcMesConGrabacion)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
