// The month's calculation run with storage on synthetic companies, against
// what storing the same rows alone costs, all in one process and run:
//
//   engine 2000       2.000 employees, one prior month stored
//   engine 2000x12    2.000 employees, twelve prior months stored
//   engine 10000x12   10.000 employees, twelve prior months stored
//   engine 50000      50.000 employees, one prior month stored
//   baseline          the 2.000 employees' Resumen and EmplHist rows of the
//                     month inserted with prepared statements in one
//                     transaction, straight through SQLite
//   baseline session  the same through the program's database layer
//
// Each company has varied contracts, AFPs, health plans, gratification,
// allowances, bonuses, overtime, advances and medical leave (in the working
// month, so that leave looks back over the stored months).  The prior months
// are computed and stored by the engine itself, and the working month once
// before measuring: every measured run is a recalculation, which also
// invalidates the month's earlier results.  The figure of each is
// employee-months per second (items_per_second); the last lines of the
// output repeat them for scripts:
//
//   engine 2000: N/s
//   engine 10000x12: N/s
//   engine 50000: N/s
//   baseline: N/s
//   ratio engine/baseline: R        (engine 2000 over baseline)
//
// --benchmark_filter runs some only (e.g. "50000" to measure the peak memory
// of that run alone with /usr/bin/time -v).  QSR_BENCH_DIR keeps the data
// folders there (one per company size, QsRemu.db, company 1) so that their
// payslips can be checked from outside, e.g. with liqjson.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/CalcMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"

namespace {

using namespace qsr;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

constexpr int32_t kMes = 202404;

int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

int32_t MesMenos(int32_t anoMes, int n) {
    int32_t m = anoMes / 100 * 12 + anoMes % 100 - 1 - n;
    return m / 12 * 100 + m % 12 + 1;
}

// Message boxes answered with their default button, unseen and unkept.
class SinVentanas : public MsgSink {
public:
    int64_t vistas = 0;
    void Beep(int32_t) override {}
    int16_t Show(const std::string&, int32_t style) override {
        ++vistas;
        return DefaultAnswer(style);
    }
};

void Exec(const std::string& sql, const DbParams& p = {}) {
    if (ExecSql(DbSession.Db, sql, p, false) < 0) {
        std::fprintf(stderr, "CalcBench: %s\n%s\n", DbSession.LastErrText.c_str(), sql.c_str());
        std::exit(1);
    }
}

fs::path Carpeta(const std::string& nombre) {
    if (const char* d = std::getenv("QSR_BENCH_DIR")) return fs::path(d) / nombre;
    return fs::temp_directory_path() / ("qsr-calcbench-" + std::to_string(::getpid())) / nombre;
}

// One synthetic company in its own data folder, open in the session.
struct Empresa {
    fs::path dir;
    PayrollContext ctx;
    std::vector<int32_t> empleados;
    SinVentanas sink;

    Empresa(const std::string& nombre, int n, int mesesPrevios) : dir(Carpeta(nombre)) {
        SetMsgSink(&sink);
        fs::create_directories(dir);
        // The log goes with the data, not into the folder the run started in.
        SetWorkDir(dir.string());
        fs::remove(dir / "QsRemu.db");
        const std::string path = (dir / "QsRemu.db").string();
        NewCommonDatabase(path, DbLayout::Combined, "");
        DbSession.Db = OpenDatabase(path);
        ctx.empresa.idEmpresa = 1;
        std::vector<int32_t> meses;
        for (int i = mesesPrevios; i >= 0; --i) meses.push_back(MesMenos(kMes, i));
        Llena(n, meses);
        // The months before are stored as the engine stores them; the
        // working month once, so that each measured run recalculates it.
        for (int32_t mes : meses) {
            ctx.empresa.AnoMes = mes;
            ctx.FechaDb = Dia(mes / 100, mes % 100, 28);
            CalcMesLiq(ctx, mes, empleados, "CalcBench");
        }
    }
    ~Empresa() {
        if (DbSession.Db) DbSession.Db->Close();
        DbSession.Db.reset();
        SetMsgSink(nullptr);
        std::error_code ec;
        if (!std::getenv("QSR_BENCH_DIR")) fs::remove_all(dir, ec);
    }

    void Llena(int n, const std::vector<int32_t>& meses) {
        std::mt19937 rnd(20240401);
        auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
        auto prob = [&](int pct) { return entre(1, 100) <= pct; };

        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76123456-0', 'Comercial Prueba "
             "Ltda.', ?)",
             {DbValue(kMes)});
        std::vector<int32_t> afps, isapres;
        for (Consulta q("SELECT idAFP FROM AFP"); !q.Eof(); q.MoveNext()) afps.push_back(q.Lng("idAFP"));
        for (Consulta q("SELECT idIsapre FROM Isapres WHERE idIsapre > 1"); !q.Eof(); q.MoveNext())
            isapres.push_back(q.Lng("idIsapre"));
        const int32_t mutual = CLngVb(LeeNumero("SELECT Min(idMutual) as N FROM Mutual", "N"));
        const int32_t caja = CLngVb(LeeNumero("SELECT Min(idCaja) as N FROM Cajas", "N"));

        for (int32_t mes : meses) {
            Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (?, 37242.14, 65182, 460000, 343149)",
                 {DbValue(mes)});
            Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS) VALUES "
                 "(1, ?, ?, 0.0093, ?, 0.006, 2)",
                 {DbValue(mes), DbValue(mutual), DbValue(caja)});
            for (size_t i = 0; i < afps.size(); ++i)
                Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (?, ?, ?, ?, 0.0149)",
                     {DbValue(afps[i]), DbValue(mes), DbValue(0.0046 + 0.0013 * static_cast<double>(i)),
                      DbValue(0.0046 + 0.0013 * static_cast<double>(i))});
            UpdImpuestos(mes, 65182);
        }

        // Each employee's contract and salary terms.
        struct Perfil {
            double base, planUF, horasExt, asigFam;
            int32_t isapre, afp;
            bool gratif, colMov;
        };
        std::vector<Perfil> perfiles;
        for (int32_t id = 1; id <= n; ++id) {
            empleados.push_back(id);
            const bool indefinido = prob(80);
            const int32_t ingreso = Dia(2010 + entre(0, 12), entre(1, 12), entre(1, 28));
            const int32_t afp = afps[static_cast<size_t>(id) % afps.size()];
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
                 "FTermino, Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, "
                 "NoLibroRemu, Patronal, SegAccPat, ColMovFija) VALUES (?, 1, ?, 'Sr.', ?, 'NOMBRE', 'APELLIDO', "
                 "'SEGUNDO', ?, ?, ?, 1, 0, ?, ?, 1, ?, 0, 0, ?, 0, 0, 0, 0)",
                 {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"),
                  DbValue("APELLIDO SEGUNDO NOMBRE " + std::to_string(id)), DbValue(ingreso),
                  DbValue(indefinido ? 0 : Dia(2024, 12, 31)), DbValue(indefinido ? 1 : 0), DbValue(afp), DbValue(1),
                  DbValue(Dia(1960 + entre(0, 40), entre(1, 12), entre(1, 28))), DbValue(entre(0, 1))});
            Perfil p;
            p.base = 500000 + 10000.0 * entre(0, 350);
            const bool fonasa = prob(55);
            p.isapre = fonasa ? 1 : isapres[static_cast<size_t>(entre(0, static_cast<int>(isapres.size()) - 1))];
            p.planUF = fonasa ? 0 : 2.5 + 0.1 * entre(0, 40);
            p.gratif = prob(50);
            p.colMov = prob(50);
            p.horasExt = prob(30) ? entre(1, 20) : 0;
            p.asigFam = prob(10) ? 15000 : 0;
            p.afp = afp;
            perfiles.push_back(p);
        }
        // The month's rows are entered together, month after month, as the
        // copy of the previous month makes them.
        for (int32_t mes : meses) {
            for (int32_t id = 1; id <= n; ++id) {
                const Perfil& p = perfiles[static_cast<size_t>(id - 1)];
                Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, "
                     "DiasNoTrab, AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, "
                     "HorasSem, DiasSemana, TSueldo, MinAtrasos) VALUES (?, ?, 1, ?, 0, ?, ?, ?, 0, ?, ?, 0, 0, ?, 0, "
                     "30, 45, 5, 1, 0)",
                     {DbValue(mes), DbValue(id), DbValue(p.base), DbValue(p.gratif ? -1 : 0),
                      DbValue(p.colMov ? 40000 : 0), DbValue(p.colMov ? 30000 : 0), DbValue(p.asigFam),
                      DbValue(p.horasExt), DbValue(p.afp)});
                Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES "
                     "(?, ?, 1, ?, ?, 0, 2)",
                     {DbValue(mes), DbValue(id), DbValue(p.isapre), DbValue(p.planUF)});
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
                         {DbValue(id), DbValue(mes), DbValue(0.2 * p.base)});
            }
        }
        // Medical leave in the working month only.
        for (int32_t id = 1; id <= n; ++id)
            if (prob(5))
                Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Parcial) VALUES (1, ?, ?, "
                     "?, ?, 0)",
                     {DbValue(id), DbValue(kMes), DbValue(entre(1, 10)), DbValue(entre(3, 15))});
        t.Commit();
    }
};

// The company of the benchmark running now: one open at a time (the
// session has one database), made again only when the size changes.
std::unique_ptr<Empresa> gEmpresa;
std::string gEmpresaNombre;

Empresa& EmpresaDe(const std::string& nombre, int n, int mesesPrevios) {
    if (gEmpresaNombre != nombre) {
        gEmpresa.reset();
        gEmpresaNombre.clear();
        gEmpresa = std::make_unique<Empresa>(nombre, n, mesesPrevios);
        gEmpresaNombre = nombre;
    }
    return *gEmpresa;
}

// Employee-months per second of the last run of each benchmark.
std::map<std::string, double> gTasas;

// One measured run (apart, so that a profiler can count it alone:
// valgrind --tool=callgrind --toggle-collect='*CorreMes*').
[[gnu::noinline]] ResultadoCalcMes CorreMes(Empresa& empresa) {
    return CalcMesLiq(empresa.ctx, kMes, empresa.empleados, "CalcBench");
}

void Engine(benchmark::State& state, const std::string& nombre, int n, int mesesPrevios) {
    Empresa& empresa = EmpresaDe(nombre, n, mesesPrevios);
    empresa.ctx.empresa.AnoMes = kMes;
    empresa.ctx.FechaDb = Dia(2024, 4, 30);
    const auto total = static_cast<int64_t>(empresa.empleados.size());
    int64_t fallidas = 0;
    Reloj::duration tiempo{};
    for (auto _ : state) {
        const auto t0 = Reloj::now();
        const ResultadoCalcMes r = CorreMes(empresa);
        tiempo += Reloj::now() - t0;
        fallidas = static_cast<int64_t>(r.sinGrabar.size());
        benchmark::DoNotOptimize(r.grabadas);
    }
    const double hechos = static_cast<double>(state.iterations() * total);
    gTasas[nombre] = hechos / std::chrono::duration<double>(tiempo).count();
    state.SetItemsProcessed(state.iterations() * total);
    state.counters["empleados"] = static_cast<double>(total);
    state.counters["sin_grabar"] = static_cast<double>(fallidas);
    // Boxes the runs showed (answered unseen).
    state.counters["avisos"] = static_cast<double>(empresa.sink.vistas);
    // Seconds per employee-month (shown in us).
    state.counters["us_empl"] = benchmark::Counter(hechos, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Engine2000(benchmark::State& state) { Engine(state, "engine 2000", 2000, 1); }
void BM_Engine2000x12(benchmark::State& state) { Engine(state, "engine 2000x12", 2000, 12); }
void BM_Engine10000x12(benchmark::State& state) { Engine(state, "engine 10000x12", 10000, 12); }
void BM_Engine50000(benchmark::State& state) { Engine(state, "engine 50000", 50000, 1); }

BENCHMARK(BM_Engine2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
void BM_Baseline(benchmark::State& state);
void BM_BaselineSesion(benchmark::State& state);
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_BaselineSesion)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Engine2000x12)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Engine10000x12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Engine50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// ---- Storage alone -----------------------------------------------------------

// A statement of the baseline, prepared once.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    Stmt(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Falla(db);
    }
    ~Stmt() { sqlite3_finalize(st); }
    static void Falla(sqlite3* db) {
        std::fprintf(stderr, "CalcBench: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
};

// The rows of one table for the working month, as the engine stored them.
struct Filas {
    std::string insert;
    int columnas = 0;
    std::vector<DbValue> valores;  // row-major
};

Filas LeeFilas(const std::string& tabla) {
    Filas f;
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT * FROM " + tabla + " WHERE AnoMes=" + std::to_string(kMes) +
                                               " ORDER BY idEmpl", false);
    if (!rs) {
        std::fprintf(stderr, "CalcBench: %s\n", DbSession.LastErrText.c_str());
        std::exit(1);
    }
    RsCloser cierra(rs);
    f.columnas = rs->FieldCount();
    std::string nombres, marcas;
    for (int c = 0; c < f.columnas; ++c) {
        nombres += (c ? ", " : "") + rs->Fields(c).Name();
        marcas += c ? ",?" : "?";
    }
    f.insert = "INSERT INTO " + tabla + " (" + nombres + ") VALUES (" + marcas + ")";
    for (; !rs->Eof(); rs->MoveNext())
        for (int c = 0; c < f.columnas; ++c) f.valores.push_back(rs->Fields(c).Value());
    return f;
}

void Liga(sqlite3* db, sqlite3_stmt* st, const DbValue* v, int n) {
    for (int c = 0; c < n; ++c) {
        int rc = SQLITE_OK;
        switch (v[c].kind()) {
            case DbValue::Kind::Integer: rc = sqlite3_bind_int64(st, c + 1, v[c].I64()); break;
            case DbValue::Kind::Real: rc = sqlite3_bind_double(st, c + 1, v[c].Dbl()); break;
            case DbValue::Kind::Text:
                rc = sqlite3_bind_text(st, c + 1, v[c].Raw().data(), static_cast<int>(v[c].Raw().size()),
                                       SQLITE_STATIC);
                break;
            default: rc = sqlite3_bind_null(st, c + 1); break;
        }
        if (rc != SQLITE_OK) Stmt::Falla(db);
    }
}

// The baseline's file: a new one of the same structure (its tables and
// indexes), empty of results.
std::string ArchivoBase() {
    const fs::path dir = Carpeta("baseline");
    fs::create_directories(dir);
    const std::string path = (dir / "QsRemu.db").string();
    fs::remove(path);
    NewCommonDatabase(path, DbLayout::Combined, "");
    return path;
}

void Tasa(benchmark::State& state, const std::string& nombre, size_t total, Reloj::duration tiempo) {
    gTasas[nombre] = static_cast<double>(state.iterations() * static_cast<int64_t>(total)) /
                     std::chrono::duration<double>(tiempo).count();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(total));
    state.counters["empleados"] = static_cast<double>(total);
}

// Straight through SQLite: the storage's own cost.
void BM_Baseline(benchmark::State& state) {
    Empresa& empresa = EmpresaDe("engine 2000", 2000, 1);
    const Filas resumen = LeeFilas("Resumen");
    const Filas hist = LeeFilas("EmplHist");
    const size_t total = empresa.empleados.size();
    const std::string path = ArchivoBase();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Stmt::Falla(db);
    {
        Stmt insRes(db, resumen.insert), insHist(db, hist.insert);
        auto paso = [&](sqlite3_stmt* st) {
            if (sqlite3_step(st) != SQLITE_DONE) Stmt::Falla(db);
            sqlite3_reset(st);
        };
        Reloj::duration tiempo{};
        for (auto _ : state) {
            state.PauseTiming();
            sqlite3_exec(db, "BEGIN; DELETE FROM Resumen; DELETE FROM EmplHist; COMMIT", nullptr, nullptr, nullptr);
            state.ResumeTiming();
            const auto t0 = Reloj::now();
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (size_t i = 0; i < total; ++i) {
                Liga(db, insRes.st, &resumen.valores[i * static_cast<size_t>(resumen.columnas)], resumen.columnas);
                paso(insRes.st);
                Liga(db, insHist.st, &hist.valores[i * static_cast<size_t>(hist.columnas)], hist.columnas);
                paso(insHist.st);
            }
            if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Stmt::Falla(db);
            tiempo += Reloj::now() - t0;
        }
        Tasa(state, "baseline", total, tiempo);
    }
    sqlite3_close(db);
}

// The same through the program's database layer, as the month-result
// writer stores: statements prepared once, each row's values bound by
// position (shown for comparison; the ratio is against SQLite itself).
void BM_BaselineSesion(benchmark::State& state) {
    Empresa& empresa = EmpresaDe("engine 2000", 2000, 1);
    const Filas resumen = LeeFilas("Resumen");
    const Filas hist = LeeFilas("EmplHist");
    const size_t total = empresa.empleados.size();
    DbRef db = OpenDatabase(ArchivoBase());
    const PreparedSql insRes(resumen.insert), insHist(hist.insert);
    auto graba = [&](const PreparedSql& st, const Filas& f, size_t i) {
        const auto fila = f.valores.begin() + static_cast<std::ptrdiff_t>(i * static_cast<size_t>(f.columnas));
        if (ExecSql(db, st, DbParams(fila, fila + f.columnas), false) != 1) {
            std::fprintf(stderr, "CalcBench: %s\n", DbSession.LastErrText.c_str());
            std::exit(1);
        }
    };
    Reloj::duration tiempo{};
    for (auto _ : state) {
        state.PauseTiming();
        db->Execute("DELETE FROM Resumen", {});
        db->Execute("DELETE FROM EmplHist", {});
        state.ResumeTiming();
        const auto t0 = Reloj::now();
        DbTransaction t(db);
        for (size_t i = 0; i < total; ++i) {
            graba(insRes, resumen, i);
            graba(insHist, hist, i);
        }
        t.Commit();
        tiempo += Reloj::now() - t0;
    }
    Tasa(state, "baseline session", total, tiempo);
    db->Close();
    std::error_code ec;
    if (!std::getenv("QSR_BENCH_DIR")) fs::remove_all(Carpeta("baseline"), ec);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gEmpresa.reset();
    std::error_code ec;
    if (!std::getenv("QSR_BENCH_DIR")) fs::remove_all(Carpeta("").parent_path(), ec);
    // The figures for scripts, last.
    for (const char* nombre : {"engine 2000x12", "baseline session"})
        if (gTasas.count(nombre)) std::printf("%s: %.0f/s\n", nombre, gTasas[nombre]);
    for (const char* nombre : {"engine 2000", "engine 10000x12", "engine 50000", "baseline"})
        if (gTasas.count(nombre)) std::printf("%s: %.0f/s\n", nombre, gTasas[nombre]);
    if (gTasas.count("engine 2000") && gTasas.count("baseline"))
        std::printf("ratio engine/baseline: %.2f\n", gTasas["engine 2000"] / gTasas["baseline"]);
    return 0;
}
