// The salary import file of a company of 5.000 employees (QSR_BENCH_EMPLEADOS
// says otherwise): one line each, every tenth with two days not worked (a
// period and its movement) and each employee with a stored month result
// that the line makes stale.  The figure to read is the time of one file
// (ms; under 5 s for 5.000 lines) and lines per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "EmpresaBench.h"
#include "common/Rut.h"
#include "db/DbSession.h"
#include "exchange/ImportMes.h"
#include "payroll/PayrollContext.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kMes = 202412;

struct Empresa : BaseBench {
    PayrollContext ctx;
    int n;
    std::string archivo;

    explicit Empresa(int empleados) : BaseBench("ImportSueldosBench", "qsr-importsueldosbench"), n(empleados) {
        EmpresaDelMes(ctx, kMes);
        DbTransaction t(DbSession.Db);
        std::string texto;  // 5.000 lines: the most a file may have
        for (int id = 1; id <= n; ++id) {
            const int32_t rut = 5000000 + id * 7;
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, FIngreso,"
                 " FTermino, Activo, Regimen, idAFP, Nacional, RolPrivado) VALUES (?, 1, ?, ' ', ?, ?, ?, 43000, 0, 1,"
                 " 0, 1, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(rut)), DbValue(kNombresBench[id % 10]),
                  DbValue(kApellidosBench[id % 15]), DbValue(kApellidosBench[(id / 15) % 15])});
            texto += std::to_string(rut) + "-" + DigitoRut(rut) + "\t\t1\t" + std::to_string(500000 + id) +
                     "\t30000\t25000\t" + (id % 10 == 0 ? "2" : "0") + "\r\n";
        }
        t.Commit();
        archivo = (dir / "Sueldos202412.txt").string();
        std::ofstream(archivo, std::ios::binary) << texto;
    }

    // The month before the import: no salary rows, a stored result each.
    void MesVacio() {
        DbTransaction t(DbSession.Db);
        Exec("DELETE FROM Sueldos");
        Exec("DELETE FROM DiasLibres");
        Exec("DELETE FROM MovPersonal");
        Exec("DELETE FROM Resumen");
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) SELECT 1, ?, idEmpl, 400000 FROM Empleados",
             {DbValue(kMes)});
        t.Commit();
    }
};

void BM_ImportaSueldos(benchmark::State& state) {
    static Empresa e(NumEmpleados(5000));
    int32_t lineas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.MesVacio();
        Sink().Clear();
        state.ResumeTiming();
        EntornoImport env{e.ctx};
        env.carpetaLog = (e.dir / "Log").string();
        const ResultadoLectura r = ImportSueldos(env, kMes, e.archivo);
        if (r.importados != e.n || r.errores != 0) {
            state.SkipWithError(("la importación falló: " + r.cuenta + " " + r.aviso.texto + (r.mensajes.size() > 1 ? r.mensajes[1] : std::string())).c_str());
            break;
        }
        lineas = r.lineas;
    }
    state.counters["lineas"] = lineas;
    state.SetItemsProcessed(state.iterations() * lineas);
}

BENCHMARK(BM_ImportaSueldos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
