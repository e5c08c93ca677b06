// The whole company ladder, version 0 to the last, on a company file with
// 2,000 employees and 24 months of salary rows and month results (48,000
// of each), the common file attached as at an opening.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/Env.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/UpgradeEmpr.h"
#include "schema/CompanyV0.h"

namespace {

using namespace qsr;
namespace fs = std::filesystem;

struct Plantilla {
    fs::path dir;
    fs::path archivo;
    fs::path comun;

    Plantilla() {
        dir = fs::temp_directory_path() / ("qsr-ladderbench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The ladder's log goes with the data, not into the folder the run
        // started in.
        SetWorkDir(dir.string());
        archivo = dir / "v0.db";
        comun = dir / "QsRemu.db";
        NewCommonDatabase(comun.string(), DbLayout::Separate, "x");
        test::NewCompanyFileV0(archivo.string());
        DbRef db = OpenDatabase(archivo.string());
        DbTransaction tx(db);
        for (int e = 1; e <= 2000; ++e) {
            db->Execute("INSERT INTO Empleados (idEmpresa, Rut, Nombres, ApPaterno, Regimen, idAFP, ConSegCes, "
                        "Indefinido) VALUES (7, ?, ?, 'Pérez', 1, ?, 1, 1)",
                        {DbValue(std::to_string(10000000 + e)), DbValue("Empleado " + std::to_string(e)),
                         DbValue(1 + e % 6)});
        }
        for (int m = 0; m < 24; ++m) {
            const int anoMes = (2023 + m / 12) * 100 + m % 12 + 1;
            for (int e = 1; e <= 2000; ++e) {
                db->Execute("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, idAFP, DiasNoTrab) VALUES "
                            "(7, ?, ?, ?, ?, 0)",
                            {DbValue(anoMes), DbValue(e), DbValue(500000.0 + e), DbValue(1 + e % 6)});
                db->Execute("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, SueldoBase, Liquido, APVCEmpr, APVCEmpl, "
                            "CotSisEmpr, DiasTrab) VALUES (7, ?, ?, ?, ?, 0, 0, 7000, 30)",
                            {DbValue(anoMes), DbValue(e), DbValue(500000.0 + e), DbValue(420000.0 + e)});
            }
        }
        tx.Commit();
        db->Close();
    }
    ~Plantilla() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_EscalaEmpresaCompleta(benchmark::State& state) {
    static Plantilla p;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path copia = p.dir / "copia.db";
        fs::copy_file(p.archivo, copia, fs::copy_options::overwrite_existing);
        DbRef db = OpenDatabase(copia.string());
        db->Attach(p.comun.string(), "comun");
        state.ResumeTiming();
        const UpgradeResult r = CorrigeBaseEmpr(db, 7, true);
        state.PauseTiming();
        if (!r.Ok()) state.SkipWithError("the ladder did not end");
        db->Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EscalaEmpresaCompleta)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
