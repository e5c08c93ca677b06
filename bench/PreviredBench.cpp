// The month's Previred file of a synthetic company: N workers (3.000 unless
// QSR_BENCH_EMPLEADOS says otherwise) with AFPs and Isapres, a Caja and a
// mutual, dependants, hires and leave, voluntary savings, Caja credits and
// cost centres, whose payslips the calculation computes and stores once.
// What is measured is one run of the generator (reloading every stored
// payslip, filling, ordering and writing the lines); items_per_second is
// workers per second, and the target is 3.000 workers in under 5 s.
#include <benchmark/benchmark.h>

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
#include "filings/GenPrevired.h"
#include "payroll/CalcMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

// Every monthly row and the context's AnoMes use this month. FechaDb is the last day of the same
// month.
constexpr int32_t kMes = 202403;

// Runs a query whose single column is aliased N, and returns that value as a 32-bit integer.
int32_t Id(const std::string& sql) { return CLngVb(LeeNumero(sql, "N")); }

// Filled, then run through the month's calculation, so the generator finds stored payslips to
// reload.
struct Empresa : BaseBench {
    PayrollContext ctx;
    // Holds ids 1 to n in order, the employees the calculation is asked to compute.
    std::vector<int32_t> empleados;

    explicit Empresa(int n) : BaseBench("PreviredBench", "qsr-previredbench") {
        ctx.empresa.idEmpresa = 1;
        ctx.empresa.Rut = 76123456;
        ctx.empresa.RazonSoc = "Comercial Prueba Ltda.";
        ctx.empresa.AnoMes = kMes;
        ctx.FechaDb = Dia(2024, 3, 31);
        ctx.usuario.RolPrivado = true;
        Llena(n);
        // Exits with status 1 if no payslip was stored, because the generator would then have
        // nothing to reload.
        const ResultadoCalcMes r = CalcMesLiq(ctx, kMes, empleados, "PreviredBench");
        if (r.grabadas == 0) {
            std::fprintf(stderr, "PreviredBench: no payslip was stored\n");
            std::exit(1);
        }
        // Drops the messages the calculation left, so the sink starts empty for the benchmark.
        Sink().Clear();
    }
    void Llena(int n) {
        // A fixed seed makes every run build the same company. Draws are consumed in order, so
        // adding or moving a draw shifts every later value.
        std::mt19937 rnd(20240301);
        // Both bounds are inclusive. prob(5) is true for 5 of the 100 possible draws.
        auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
        auto prob = [&](int pct) { return entre(1, 100) <= pct; };

        DbTransaction t(DbSession.Db);
        const std::vector<int32_t> afps = Ids("SELECT idAFP FROM AFP", "idAFP");
        // Id 1 is left out because the code below gives id 1 to Fonasa members.
        const std::vector<int32_t> isapres = Ids("SELECT idIsapre FROM Isapres WHERE idIsapre > 1", "idIsapre");
        const std::vector<int32_t> apvs = Ids("SELECT idAPV FROM NombresAPV", "idAPV");
        const int32_t mutual = Id("SELECT Min(idMutual) as N FROM Mutual");
        const int32_t caja = Id("SELECT idCaja as N FROM Cajas WHERE CodPrevired='01'");
        const int32_t otraCaja = Id("SELECT idCaja as N FROM Cajas WHERE CodPrevired='02'");
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (?, 37093.52, 64793, 460000, 343149)",
             {DbValue(kMes)});
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, AsigFamPorTramo, "
             "RangoSIS) VALUES (1, ?, ?, 0.0093, ?, 0.006, 1, 2)",
             {DbValue(kMes), DbValue(mutual), DbValue(caja)});
        ComisionesAfp(kMes, afps);
        // Indexed by tramo 1 to 4, so index 0 is unused. Tramo 4 gets 0.
        const int32_t montos[] = {0, 20328, 12475, 3942, 0};
        for (int tramo = 1; tramo <= 4; ++tramo)
            Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (?, ?, ?, 0, "
                 "9999999)",
                 {DbValue(kMes), DbValue(tramo), DbValue(montos[tramo])});
        // Uses the same UTM value as the UF row above.
        UpdImpuestos(kMes, 64793);
        for (const char* cc : {"ADM", "VENTAS", "BODEGA"})
            Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip, Vigente) VALUES (?, 1, ?, -1)",
                 {DbValue(cc), DbValue(cc)});

        for (int32_t id = 1; id <= n; ++id) {
            empleados.push_back(id);
            // 5% are hired this month, between March 2 and 20. They get an entry movement below
            // whose Desde is that date. The rest were hired on day 3 of a month between 2012 and
            // 2023.
            const bool contratadoEnMes = prob(5);
            const int32_t ingreso = contratadoEnMes ? Dia(2024, 3, entre(2, 20)) : Dia(2012 + entre(0, 11), entre(1, 12), 3);
            // The AFP cycles by id, and the same AFP goes on the employee and on the salary row.
            const int32_t afp = afps[static_cast<size_t>(id) % afps.size()];
            // Braced initializers are evaluated left to right, so the birth date and sex draws
            // happen in written order, keeping the company reproducible.
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, Codigo, "
                 "FIngreso, FTermino, Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, "
                 "Nacional, Sexo, NoLibroRemu, Patronal, SegAccPat, ColMovFija) VALUES (?, 1, ?, 'Sr.', ?, 'NOMBRE', "
                 "'APELLIDO', 'MUÑOZ', ' ', ?, 0, 1, 1, 0, ?, 1, 1, ?, 0, 0, ?, 0, 0, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"), DbValue("APELLIDO MUÑOZ NOMBRE"),
                  DbValue(ingreso), DbValue(afp), DbValue(Dia(1960 + entre(0, 40), entre(1, 12), entre(1, 28))),
                  DbValue(entre(0, 1))});
            // Base salary runs from 500000 to 3000000 in steps of 10000.
            const double base = 500000 + 10000.0 * entre(0, 250);
            const bool fonasa = prob(55);
            const int32_t isapre =
                fonasa ? 1 : isapres[static_cast<size_t>(entre(0, static_cast<int>(isapres.size()) - 1))];
            // 15% have 1 to 3 dependants. TramoAsigFam is drawn only then, otherwise it is 0.
            const int cargas = prob(15) ? entre(1, 3) : 0;
            Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, "
                 "DiasNoTrab, AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, "
                 "HorasSem, DiasSemana, TSueldo, MinAtrasos, NCargasFam, TramoAsigFam) VALUES (?, ?, 1, ?, 0, -1, "
                 "30000, 25000, 0, 0, ?, 0, 0, ?, ?, 30, 45, 5, 1, 0, ?, ?)",
                 {DbValue(kMes), DbValue(id), DbValue(base), DbValue(prob(25) ? entre(1, 15) : 0), DbValue(afp),
                  DbValue(entre(0, 3)), DbValue(cargas), DbValue(cargas > 0 ? entre(1, 3) : 0)});
            // Isapre members pay 2.5 to 6.5 in steps of 0.1 and get contract FUN plus their id.
            // Fonasa rows get 0 and an empty contract.
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor, NumContrato) "
                 "VALUES (?, ?, 1, ?, ?, 0, 2, ?)",
                 {DbValue(kMes), DbValue(id), DbValue(isapre), DbValue(fonasa ? 0 : 2.5 + 0.1 * entre(0, 40)),
                  DbValue(fonasa ? "" : "FUN" + std::to_string(id))});
            if (contratadoEnMes)
                Exec("INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, Desde, IdEmpresa) VALUES (?, ?, 1, ?, 1)",
                     {DbValue(id), DbValue(kMes), DbValue(ingreso)});
            // Leave starts on day 21 to 25 and lasts 2 to 5 days, so it ends by day 25 + 5 - 1 =
            // 29 and stays within March.
            if (prob(5)) {
                const int dia = entre(21, 25), dias = entre(2, 5);
                Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Parcial) VALUES (1, ?, ?, ?, "
                     "?, 0)",
                     {DbValue(id), DbValue(kMes), DbValue(dia), DbValue(dias)});
                Exec("INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa) VALUES (?, ?, 3, ?, ?, "
                     "1)",
                     {DbValue(id), DbValue(kMes), DbValue(Dia(2024, 3, dia)), DbValue(Dia(2024, 3, dia + dias - 1))});
            }
            // 1 to 3 savings contracts. Since k < 10, contract APV(id*10+k) is unique. For
            // example, id 7 gets APV70 and APV71.
            if (prob(10)) {
                for (int k = 0, m = entre(1, 3); k < m; ++k)
                    Exec("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idEmpresa, NumContrato, "
                         "FormaPago, idRegimen) VALUES (?, ?, ?, 2, ?, 1, ?, 1, 2)",
                         {DbValue(kMes), DbValue(id), DbValue(apvs[static_cast<size_t>(k) % apvs.size()]),
                          DbValue(10000.0 * entre(1, 10)), DbValue("APV" + std::to_string(id * 10 + k))});
            }
            // 8% have a Caja credit, four in five with the company's Caja and the rest with the
            // other. Installments run 5000 to 30000.
            if (prob(8))
                Exec("INSERT INTO CredCaja (IdEmpl, IdCaja, AnoMes, TipoValor, ValorCuota, NCuotas, CuotaActual, "
                     "IdEmpresa, TipoDesc) VALUES (?, ?, ?, 2, ?, 12, 2, 1, ?)",
                     {DbValue(id), DbValue(prob(80) ? caja : otraCaja), DbValue(kMes), DbValue(5000.0 * entre(1, 6)),
                      DbValue(entre(0, 4))});
        }
        t.Commit();
    }
};

void BM_ArchivoPrevired(benchmark::State& state) {
    // Static, so it is built on the first call only and reused by every repetition. Its filling
    // and calculation are never timed.
    static Empresa empresa(NumEmpleados(3000));
    OpcionesPrevired op;
    op.anoMes = kMes;
    // The file is written under the company's own folder.
    op.carpetaBase = empresa.dir.string();
    ListaObservaciones obs;
    int64_t trabajadores = 0, lineas = 0;
    for (auto _ : state) {
        // Each run starts with an empty message sink.
        Sink().Clear();
        const ResultadoArchivo r = GenFilePrevired(empresa.ctx, op, obs);
        if (!r.ok) state.SkipWithError("the file was not written");
        trabajadores = r.trabajadores;
        lineas = r.lineas;
    }
    // Iterations times the workers of the last run, so items_per_second counts workers.
    state.SetItemsProcessed(state.iterations() * trabajadores);
    state.counters["trabajadores"] = static_cast<double>(trabajadores);
    state.counters["lineas"] = static_cast<double>(lineas);
    // Read once after the loop, from the observation list shared across all runs.
    state.counters["observaciones"] = static_cast<double>(obs.filas.size());
}
// Wall-clock time, including file writing and database waits.
BENCHMARK(BM_ArchivoPrevired)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
