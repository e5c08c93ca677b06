// The month's calculation run with storage on synthetic companies, against
// what storing the same rows alone costs, all in one process and run.
//
// Like for like (the figures that count), each the median of QSR_BENCH_RONDAS
// runs (5 unless told), the engine's and the baseline's taken in turn:
//
//   engine 2000 first     2.000 employees, one prior month stored: the
//                         working month computed and stored for the first
//                         time (its results removed before, untimed)
//   engine 2000 recalc    the same month with every base salary changed
//                         (untimed) computed again over its stored results
//   engine 10000x12 first 10.000 employees, twelve prior months stored
//   engine 50000 first    50.000 employees, one prior month stored
//   baseline insert       the 2.000 employees' Resumen and EmplHist rows of
//                         the month, as the engine's first run stored them,
//                         inserted straight through SQLite (prepared, one
//                         transaction) into a copy of the company's file
//                         (the stored months beside them, every index, the
//                         same page cache) from which the month was removed
//   baseline update       the same rows updated in place, every column but
//                         the key, to the values of the recalculation (and
//                         back, run after run), so that each row changes
//
// The older Google Benchmark figures stay (a recalculation of an unchanged
// month, and the insert baseline on an empty file):
//
//   engine 2000 / 2000x12 / 10000x12 / 50000, baseline, baseline session
//
// Each company has varied contracts, AFPs, health plans, gratification,
// allowances, bonuses, overtime, advances and medical leave (in the working
// month, so that leave looks back over the stored months).  The prior months
// are computed and stored by the engine itself.  The figure of each is
// employee-months per second; the last lines of the output give them for
// scripts:
//
//   engine 2000 first: N/s
//   engine 2000 recalc: N/s
//   engine 10000x12 first: N/s
//   engine 50000 first: N/s
//   engine 2000 server first: N/s
//   baseline insert: N/s
//   baseline update: N/s
//   ratio first/insert: R
//   ratio recalc/update: R
//
// (before them, each like-for-like figure's runs as min / median / max).
// --benchmark_filter runs some of the older ones only ("^$" none);
// QSR_BENCH_IGUALES lists the like-for-like parts to run ("2000", "server",
// "10000x12", "50000", comma-separated; all unless told; "no" none), e.g.
// to measure the peak memory of the 50000 run alone with /usr/bin/time -v.
// "engine 2000 server first" is the 2.000-employee first run on a
// PostgreSQL server, in a database of its own made and dropped by the bench:
// QSR_BENCH_SERVER gives the connect text of a database it may create
// databases from (e.g. host=/tmp/qsr-pg.X port=N dbname=postgres), or
// QSR_BENCH_SERVER_FILE the file the test fixture writes it to
// (tests/support/pg/pgcluster.sh start <folder> writes <folder>/connect.txt;
// with QSR_PG_DURABLE=1 that server flushes to disk as an office's does,
// where the tests' own skips it); with neither the line says it was
// skipped.  For a profile of one run: QSR_BENCH_RONDAS=1 and
// valgrind --tool=callgrind --toggle-collect='*CorreMes*' (CorreMesPrimero,
// CorreMesRecalc).  QSR_BENCH_DIR keeps the data folders there (one per
// company size, QsRemu.db, company 1) so that their payslips can be checked
// from outside, e.g. with liqjson.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "db/DbText.h"
#include "db/schema/NewDatabase.h"
#include "payroll/CalcMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"
#include "ServidorBench.h"

namespace {

using namespace qsr;
using qsr::bench::BorraBaseServidor;
using qsr::bench::CreaBaseServidor;
using qsr::bench::Servidor;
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

// One synthetic company in its own data folder, open in the session; with a
// server, in a database of its own there (dropped at the end).
struct Empresa {
    fs::path dir;
    PayrollContext ctx;
    std::vector<int32_t> empleados;
    SinVentanas sink;
    std::string servidor;
    std::string base;  // the server database

    Empresa(const std::string& nombre, int n, int mesesPrevios, const std::string& conexion = std::string())
        : dir(Carpeta(nombre)), servidor(conexion) {
        SetMsgSink(&sink);
        fs::create_directories(dir);
        // The log goes with the data, not into the folder the run started in.
        SetWorkDir(dir.string());
        if (servidor.empty()) {
            fs::remove(dir / "QsRemu.db");
            const std::string path = (dir / "QsRemu.db").string();
            NewCommonDatabase(path, DbLayout::Combined, "");
            DbSession.Db = OpenDatabase(path);
        } else {
            base = "qsr_calcbench_" + std::to_string(::getpid());
            CreaBaseServidor(servidor, base);
        }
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
        if (base.empty()) {
            if (DbSession.Db) DbSession.Db->Close();
            DbSession.Db.reset();
        } else {
            BorraBaseServidor(servidor, base, "CalcBench");
        }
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
// The same for a first computation and a recalculation, counted apart
// (each counts its runs, so that the linker never folds the two into one).
volatile int gPrimeros = 0, gRecalculos = 0;
[[gnu::noinline]] ResultadoCalcMes CorreMesPrimero(Empresa& empresa) {
    gPrimeros = gPrimeros + 1;
    return CalcMesLiq(empresa.ctx, kMes, empresa.empleados, "CalcBench");
}
[[gnu::noinline]] ResultadoCalcMes CorreMesRecalc(Empresa& empresa) {
    gRecalculos = gRecalculos + 1;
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
    std::vector<std::string> nombres;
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
        f.nombres.push_back(rs->Fields(c).Name());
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

// ---- Like for like, run after run -------------------------------------------

double Segundos(Reloj::duration d) { return std::chrono::duration<double>(d).count(); }

// The runs of one figure, in employee-months per second.
struct Serie {
    std::vector<double> tasas;
    double Mediana() const {
        std::vector<double> v = tasas;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        if (n == 0) return 0;
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double Min() const { return tasas.empty() ? 0 : *std::min_element(tasas.begin(), tasas.end()); }
    double Max() const { return tasas.empty() ? 0 : *std::max_element(tasas.begin(), tasas.end()); }
};
std::map<std::string, Serie> gSeries;

int Rondas() {
    const char* r = std::getenv("QSR_BENCH_RONDAS");
    return r ? std::max(1, std::atoi(r)) : 5;
}

bool Parte(const std::string& nombre) {
    const char* p = std::getenv("QSR_BENCH_IGUALES");
    if (!p) return true;
    const std::string lista = "," + std::string(p) + ",";
    return lista.find("," + nombre + ",") != std::string::npos;
}

// The working month's results removed, so that the next run is its first.
void BorraMes() {
    for (const char* t : {"Resumen", "EmplHist"})
        Exec(std::string("DELETE FROM ") + t + " WHERE idEmpresa=1 AND AnoMes=?", {DbValue(kMes)});
}

ResultadoCalcMes Verifica(const ResultadoCalcMes& r, size_t total) {
    if (r.detenido || static_cast<size_t>(r.grabadas) != total) {
        std::fprintf(stderr, "CalcBench: %d of %zu stored (%s)\n", r.grabadas, total, r.error.c_str());
        std::exit(1);
    }
    return r;
}

// The month computed for the first time: its seconds.
double Primero(Empresa& empresa) {
    BorraMes();
    empresa.ctx.empresa.AnoMes = kMes;
    empresa.ctx.FechaDb = Dia(2024, 4, 30);
    const auto t0 = Reloj::now();
    const ResultadoCalcMes r = CorreMesPrimero(empresa);
    const auto t = Reloj::now() - t0;
    Verifica(r, empresa.empleados.size());
    return Segundos(t);
}

// Every base salary of the month changed (up on even calls, back down on
// odd ones), the month computed again: its seconds.
double Recalculo(Empresa& empresa, int vez) {
    Exec("UPDATE Sueldos SET SueldoBase = SueldoBase + ? WHERE idEmpresa=1 AND AnoMes=?",
         {DbValue(vez % 2 ? -1000 : 1000), DbValue(kMes)});
    empresa.ctx.empresa.AnoMes = kMes;
    empresa.ctx.FechaDb = Dia(2024, 4, 30);
    const auto t0 = Reloj::now();
    const ResultadoCalcMes r = CorreMesRecalc(empresa);
    const auto t = Reloj::now() - t0;
    Verifica(r, empresa.empleados.size());
    return Segundos(t);
}

void Sql(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Stmt::Falla(db);
}

// The UPDATE of every column but the key of a table's row, the key last.
std::string UpdateDe(const std::string& tabla, const Filas& f, std::vector<int>& orden) {
    std::string set;
    std::vector<int> clave;
    for (int c = 0; c < f.columnas; ++c) {
        const std::string& n = f.nombres[static_cast<size_t>(c)];
        if (EqualNoCase(n, "idEmpresa") || EqualNoCase(n, "idEmpl") || EqualNoCase(n, "AnoMes")) {
            clave.push_back(c);
            continue;
        }
        set += (set.empty() ? "" : ", ") + n + "=?";
        orden.push_back(c);
    }
    std::string donde;
    for (int c : clave) {
        donde += (donde.empty() ? " WHERE " : " AND ") + f.nombres[static_cast<size_t>(c)] + "=?";
        orden.push_back(c);
    }
    return "UPDATE " + tabla + " SET " + set + donde;
}

// The rows of a table bound in the order of an UPDATE.
void LigaEn(sqlite3* db, sqlite3_stmt* st, const DbValue* fila, const std::vector<int>& orden) {
    std::vector<DbValue> v;
    v.reserve(orden.size());
    for (int c : orden) v.push_back(fila[c]);
    Liga(db, st, v.data(), static_cast<int>(v.size()));
}

// Storage alone against the engine on the 2.000-employee company: first
// computation against insertion, recalculation against update, in turn.
void Iguales2000() {
    Empresa& empresa = EmpresaDe("engine 2000", 2000, 1);
    const size_t total = empresa.empleados.size();
    // A first run and a recalculation before measuring: their rows are the
    // baseline's.
    Primero(empresa);
    const Filas resA = LeeFilas("Resumen"), histA = LeeFilas("EmplHist");
    Recalculo(empresa, 0);
    const Filas resB = LeeFilas("Resumen"), histB = LeeFilas("EmplHist");
    if (resA.valores.size() != resB.valores.size() || histA.valores.size() != histB.valores.size() ||
        resA.valores.size() != total * static_cast<size_t>(resA.columnas)) {
        std::fprintf(stderr, "CalcBench: the month's rows do not match\n");
        std::exit(1);
    }
    // The baseline's file: the company's, its month removed.
    const fs::path dir = Carpeta("baseline");
    fs::create_directories(dir);
    const std::string path = (dir / "Copia.db").string();
    fs::remove(path);
    Exec("VACUUM INTO ?", {DbValue(path)});
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Stmt::Falla(db);
    Sql(db, "PRAGMA cache_size = -16384");
    {
        Stmt insRes(db, resA.insert), insHist(db, histA.insert);
        std::vector<int> ordRes, ordHist;
        Stmt updRes(db, UpdateDe("Resumen", resA, ordRes)), updHist(db, UpdateDe("EmplHist", histA, ordHist));
        auto paso = [&](sqlite3_stmt* st) {
            if (sqlite3_step(st) != SQLITE_DONE) Stmt::Falla(db);
            sqlite3_reset(st);
        };
        const std::string borra = "BEGIN; DELETE FROM Resumen WHERE AnoMes=" + std::to_string(kMes) +
                                  "; DELETE FROM EmplHist WHERE AnoMes=" + std::to_string(kMes) + "; COMMIT";
        auto inserta = [&] {
            Sql(db, borra.c_str());
            const auto t0 = Reloj::now();
            Sql(db, "BEGIN IMMEDIATE");
            for (size_t i = 0; i < total; ++i) {
                Liga(db, insRes.st, &resA.valores[i * static_cast<size_t>(resA.columnas)], resA.columnas);
                paso(insRes.st);
                Liga(db, insHist.st, &histA.valores[i * static_cast<size_t>(histA.columnas)], histA.columnas);
                paso(insHist.st);
            }
            Sql(db, "COMMIT");
            return Segundos(Reloj::now() - t0);
        };
        auto actualiza = [&](const Filas& res, const Filas& hist) {
            const auto t0 = Reloj::now();
            Sql(db, "BEGIN IMMEDIATE");
            for (size_t i = 0; i < total; ++i) {
                LigaEn(db, updRes.st, &res.valores[i * static_cast<size_t>(res.columnas)], ordRes);
                paso(updRes.st);
                if (sqlite3_changes(db) != 1) Stmt::Falla(db);
                LigaEn(db, updHist.st, &hist.valores[i * static_cast<size_t>(hist.columnas)], ordHist);
                paso(updHist.st);
                if (sqlite3_changes(db) != 1) Stmt::Falla(db);
            }
            Sql(db, "COMMIT");
            return Segundos(Reloj::now() - t0);
        };
        const auto tasa = [&](double s) { return static_cast<double>(total) / s; };
        for (int i = 0; i < Rondas(); ++i) {
            gSeries["engine 2000 first"].tasas.push_back(tasa(Primero(empresa)));
            gSeries["baseline insert"].tasas.push_back(tasa(inserta()));
            gSeries["engine 2000 recalc"].tasas.push_back(tasa(Recalculo(empresa, i + 1)));
            // From the first run's rows to the recalculation's.
            gSeries["baseline update"].tasas.push_back(tasa(actualiza(resB, histB)));
        }
    }
    sqlite3_close(db);
    std::error_code ec;
    if (!std::getenv("QSR_BENCH_DIR")) fs::remove_all(dir, ec);
}

void PrimerosDe(const std::string& nombre, int n, int mesesPrevios) {
    Empresa& empresa = EmpresaDe(nombre, n, mesesPrevios);
    for (int i = 0; i < Rondas(); ++i)
        gSeries[nombre + " first"].tasas.push_back(static_cast<double>(n) / Primero(empresa));
}

// The 2.000-employee first run on the server; false when none was given.
bool Servidor2000() {
    const std::string conexion = Servidor();
    if (conexion.empty()) return false;
    gEmpresa.reset();
    gEmpresaNombre.clear();
    Empresa empresa("engine 2000 server", 2000, 1, conexion);
    for (int i = 0; i < Rondas(); ++i)
        gSeries["engine 2000 server first"].tasas.push_back(2000.0 / Primero(empresa));
    return true;
}

bool gServidorOmitido = false;

void Iguales() {
    // The company the older figures left open first.
    if (Parte("50000")) PrimerosDe("engine 50000", 50000, 1);
    if (Parte("10000x12")) PrimerosDe("engine 10000x12", 10000, 12);
    if (Parte("2000")) Iguales2000();
    if (Parte("server")) gServidorOmitido = !Servidor2000();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Iguales();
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
    // Like for like: each figure's runs, then their medians.
    static const char* const kIguales[] = {"engine 2000 first",        "engine 2000 recalc", "engine 10000x12 first",
                                           "engine 50000 first",       "engine 2000 server first",
                                           "baseline insert",          "baseline update"};
    for (const char* nombre : kIguales)
        if (gSeries.count(nombre)) {
            const Serie& s = gSeries[nombre];
            std::printf("runs %s: %zu, min %.0f / median %.0f / max %.0f per s\n", nombre, s.tasas.size(), s.Min(),
                        s.Mediana(), s.Max());
        }
    // The ratios run by run (the engine's run over the baseline's next to it).
    auto cocientes = [](const char* a, const char* b) {
        Serie r;
        if (gSeries.count(a) && gSeries.count(b))
            for (size_t i = 0; i < std::min(gSeries[a].tasas.size(), gSeries[b].tasas.size()); ++i)
                r.tasas.push_back(gSeries[a].tasas[i] / gSeries[b].tasas[i]);
        return r;
    };
    const Serie rf = cocientes("engine 2000 first", "baseline insert");
    const Serie ru = cocientes("engine 2000 recalc", "baseline update");
    if (!rf.tasas.empty())
        std::printf("runs ratio first/insert: min %.3f / median %.3f / max %.3f\n", rf.Min(), rf.Mediana(), rf.Max());
    if (!ru.tasas.empty())
        std::printf("runs ratio recalc/update: min %.3f / median %.3f / max %.3f\n", ru.Min(), ru.Mediana(),
                    ru.Max());
    for (const char* nombre : kIguales)
        if (gSeries.count(nombre)) std::printf("%s: %.0f/s\n", nombre, gSeries[nombre].Mediana());
    if (gServidorOmitido)
        std::printf("engine 2000 server first: skipped (no server: QSR_BENCH_SERVER or QSR_BENCH_SERVER_FILE)\n");
    // On the medians of each figure.
    if (gSeries.count("engine 2000 first") && gSeries.count("baseline insert"))
        std::printf("ratio first/insert: %.2f\n",
                    gSeries["engine 2000 first"].Mediana() / gSeries["baseline insert"].Mediana());
    if (gSeries.count("engine 2000 recalc") && gSeries.count("baseline update"))
        std::printf("ratio recalc/update: %.2f\n",
                    gSeries["engine 2000 recalc"].Mediana() / gSeries["baseline update"].Mediana());
    return 0;
}
