// The electronic payroll book of a month on a synthetic company: N employees
// (5.000 unless QSR_BENCH_EMPLEADOS says otherwise) with varied contracts,
// AFPs, health plans, allowances, coded and unclassified bonuses, deduction
// lines, advances and medical leave, computed and stored once by the month's
// calculation run in a temporary data folder.  What is measured is the
// book's run over the stored month (every payslip reloaded, the lookups and
// the passes into the grid model) and the file's bytes; the figures to read
// are the seconds per book (real_time) and employees per second
// (items_per_second).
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
#include "filings/lre/CalcLreRows.h"
#include "filings/lre/LreArchivo.h"
#include "filings/lre/LreColumnas.h"
#include "payroll/CalcMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"
#include "grid/GridModel.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

// April 2024: the month of every seeded row, of the calculation run and of the book.
constexpr int32_t kMes = 202404;

struct Empresa : BaseBench {
    PayrollContext ctx;
    // Ids in insertion order, 1 to n, handed to the calculation run.
    std::vector<int32_t> empleados;

    // The rows are committed by Llena before the calculation reads them, and the book later reads
    // what the run stored.
    explicit Empresa(int n) : BaseBench("LreBench", "qsr-lrebench") {
        ctx.empresa.idEmpresa = 1;
        ctx.empresa.Rut = 76123456;
        ctx.empresa.AnoMes = kMes;
        ctx.empresa.CodComuna = 13101;
        ctx.empresa.CodRegion = 13;
        ctx.usuario.RolPrivado = true;
        // The database date is the last day of the seeded month.
        ctx.FechaDb = Dia(2024, 4, 30);
        Llena(n);
        const ResultadoCalcMes r = CalcMesLiq(ctx, kMes, empleados, "LreBench");
        // A short count is reported on stderr, and the benchmark still goes on with the payslips
        // that were stored.
        if (r.grabadas != n) std::fprintf(stderr, "LreBench: %d payslips stored of %d\n", r.grabadas, n);
    }
    void Llena(int n) {
        // A fixed seed gives the same company on every run, so timings can be compared.
        std::mt19937 rnd(20240401);
        // Both bounds are inclusive; prob(80) is true when a draw from 1 to 100 is at most 80,
        // which is four times in five.
        auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
        auto prob = [&](int pct) { return entre(1, 100) <= pct; };

        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76123456-0', 'Comercial Prueba "
             "Ltda.', ?)",
             {DbValue(kMes)});
        // Health institution 1 is left out here because FONASA employees get id 1 directly; this
        // list must not be empty, or the draw below would have no range.
        const std::vector<int32_t> afps = Ids("SELECT idAFP FROM AFP", "idAFP");
        const std::vector<int32_t> isapres = Ids("SELECT idIsapre FROM Isapres WHERE idIsapre > 1", "idIsapre");
        const int32_t mutual = CLngVb(LeeNumero("SELECT Min(idMutual) as N FROM Mutual", "N"));
        const int32_t caja = CLngVb(LeeNumero("SELECT Min(idCaja) as N FROM Cajas", "N"));
        // The codes come from the ids: AFP 3 gets 13, health institution 2 gets 102, and communes
        // keep their own code.
        Exec("UPDATE AFP SET CodDT=idAFP + 10");
        Exec("UPDATE Isapres SET CodDT=idIsapre + 100 WHERE idIsapre > 1");
        Exec("UPDATE Mutual SET CodDT=1");
        Exec("UPDATE Cajas SET CodDT=2");
        Exec("UPDATE Comunas SET CodDT=CodComuna");
        Exec("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (1, 65123456, 1, 'Sindicato')");
        // The UTM given here, 65182, is the same figure passed to UpdImpuestos below.
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (?, 37242.14, 65182, 460000, 343149)",
             {DbValue(kMes)});
        // The month's row uses the lowest mutual and family-allowance fund ids read above.
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS) VALUES "
             "(1, ?, ?, 0.0093, ?, 0.006, 2)",
             {DbValue(kMes), DbValue(mutual), DbValue(caja)});
        ComisionesAfp(kMes, afps);
        UpdImpuestos(kMes, 65182);

        // Code 0 stands for an unclassified bonus; the others are coded.
        const int codigosBono[] = {0, 2111, 2113, 2302, 2306, 2417};
        for (int32_t id = 1; id <= n; ++id) {
            empleados.push_back(id);
            // A fixed-term contract ends on 2024-12-31 with Indefinido 0, while an indefinite one
            // has FTermino 0.
            const bool indefinido = prob(80);
            // AFPs are handed out round-robin by id, and the salary row repeats the same choice;
            // idIsapre is always 1 on the employee, while the month's plan row holds the real
            // institution.
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
                 "FTermino, Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, "
                 "NoLibroRemu, Patronal, SegAccPat, ColMovFija, TipoJorn, CodSind, Cargo) VALUES (?, 1, ?, 'Sr.', ?, "
                 "'NOMBRE', 'APELLIDO', 'SEGUNDO', ?, ?, ?, 1, 0, ?, ?, 1, ?, 0, 0, ?, 0, 0, 0, 0, 101, ?, 'Operario')",
                 {DbValue(id), DbValue(std::to_string(5000000 + 997 * id) + "-1"),
                  DbValue("APELLIDO SEGUNDO NOMBRE " + std::to_string(id)),
                  DbValue(Dia(2010 + entre(0, 13), entre(1, 12), entre(1, 28))),
                  DbValue(indefinido ? 0 : Dia(2024, 12, 31)), DbValue(indefinido ? 1 : 0),
                  DbValue(afps[static_cast<size_t>(id) % afps.size()]), DbValue(1),
                  DbValue(Dia(1960 + entre(0, 40), entre(1, 12), entre(1, 28))), DbValue(entre(0, 1)),
                  DbValue(prob(10) ? 1 : 0)});
            // Base runs from 500000 to 4000000 in steps of 10000.
            const double base = 500000 + 10000.0 * entre(0, 350);
            const bool fonasa = prob(55);
            const int32_t isapre =
                fonasa ? 1 : isapres[static_cast<size_t>(entre(0, static_cast<int>(isapres.size()) - 1))];
            const bool colMov = prob(50);
            // Meal and transport allowances go together (40000 and 30000) for half the employees;
            // the gratification flag is -1 or 0 at even odds, and family-allowance hours are 1 to
            // 20 for three in ten.
            Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, "
                 "DiasNoTrab, AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, "
                 "HorasSem, DiasSemana, TSueldo, MinAtrasos) VALUES (?, ?, 1, ?, 0, ?, ?, ?, 0, ?, ?, 0, 0, ?, 0, "
                 "30, 45, 5, 1, 0)",
                 {DbValue(kMes), DbValue(id), DbValue(base), DbValue(prob(50) ? -1 : 0), DbValue(colMov ? 40000 : 0),
                  DbValue(colMov ? 30000 : 0), DbValue(prob(10) ? 15000.0 : 0.0),
                  DbValue(prob(30) ? entre(1, 20) : 0), DbValue(afps[static_cast<size_t>(id) % afps.size()])});
            // FONASA rows carry a plan value of 0 UF, and the others from 2.5 to 6.5 UF.
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES "
                 "(?, ?, 1, ?, ?, 0, 2)",
                 {DbValue(kMes), DbValue(id), DbValue(isapre), DbValue(fonasa ? 0 : 2.5 + 0.1 * entre(0, 40))});
            // Zero to three bonuses per employee.
            for (int b = entre(0, 3); b > 0; --b) {
                const int codigo = codigosBono[entre(0, 5)];
                // Coded bonuses take their class from the code's hundreds: 2302 and 2306 give 2,
                // 2417 gives 3, 2111 and 2113 give 1; an unclassified one draws a class from 1 to
                // 4.
                const int clase = codigo == 0 ? entre(1, 4) : codigo / 100 == 23 ? 2 : codigo / 100 == 24 ? 3 : 1;
                Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor, CodLRE) "
                     "VALUES (1, ?, ?, 'Bono', ?, ?, 2, ?)",
                     {DbValue(id), DbValue(kMes), DbValue(5000.0 * entre(1, 40)), DbValue(clase), DbValue(codigo)});
            }
            // Three in ten employees get a deduction line, half of them coded 3186 and the rest
            // uncoded.
            if (prob(30))
                Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor, CodLRE) VALUES "
                     "(1, ?, ?, 'Descuento', ?, 2, ?)",
                     {DbValue(id), DbValue(kMes), DbValue(1000.0 * entre(1, 30)), DbValue(prob(50) ? 3186 : 0)});
            // One in five employees gets an advance of a fifth of the base.
            if (prob(20))
                Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, ?, ?, "
                     "'Anticipo', ?)",
                     {DbValue(id), DbValue(kMes), DbValue(0.2 * base)});
            // One in twenty employees gets leave starting on days 1 to 10 and lasting 3 to 15
            // days.
            if (prob(5))
                Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Parcial) VALUES (1, ?, ?, "
                     "?, ?, 0)",
                     {DbValue(id), DbValue(kMes), DbValue(entre(1, 10)), DbValue(entre(3, 15))});
        }
        t.Commit();
    }
};

// Static, so the company and its calculation run are built once, on the first call, outside any
// timing.
void BM_LibroLre(benchmark::State& state) {
    static Empresa empresa(NumEmpleados(5000));
    LreColumnas cols;
    FillLreCols(cols);
    GridModel grid;
    InitLreGrid(grid, cols);
    // The grid's height is set once, before the loop; each iteration refills the same grid.
    grid.SetHeight(6000);
    int32_t filas = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        // Only the book's run over the stored month is timed here, with no recalculation of
        // payslips.
        const ResultadoLre r = CalcLreRows(empresa.ctx, grid, kMes);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        filas = r.filas;
        std::vector<int32_t> sinRut;
        int32_t lineas = 0;
        // Only the file's size is kept; the list of employees without a RUT and the line count are
        // thrown away.
        bytes = TextoLreFile(grid, sinRut, lineas).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * filas);
    state.counters["empleados"] = filas;
    state.counters["bytes"] = static_cast<double>(bytes);
}
// Three iterations, since each one reloads every payslip of the month.
BENCHMARK(BM_LibroLre)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
