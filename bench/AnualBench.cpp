// The year's reports on a synthetic company of N employees (5.000 unless
// QSR_BENCH_EMPLEADOS says otherwise) with the twelve months of 2024
// stored: salary rows, month results with their health plan, a bonus for
// one employee in seven, a deduction for one in five, a Law 21.227
// suspension for one in a hundred and the month's UF with its updating
// factor.  Each figure is the median of QSR_BENCH_VECES runs (at least
// three, three unless told) in milliseconds:
//   year sheet    the monthly payroll sheet of the whole year, as the
//                 window builds it (it stops at the grid's cell limit);
//   updated incomes  the year's updated incomes;
//   dj1887        the updated incomes and the DJ 1887 file written from them;
//                 and apart the first run, which gives every worker the
//                 year's certificate number;
//   ladder        the whole company ladder, version 0 to the last, on a
//                 separate company file of N employees with the same twelve
//                 months of salary rows and month results;
// and the process's peak resident memory once the sheets have been built.
// Arguments, when given, name the figures to measure (sheet, incomes, dj1887,
// ladder); none, every one.  With a server named (ServidorBench.h) the
// company's data are in a database of their own there, and the ladder,
// which is the files', is not measured.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EmpresaBench.h"
#include "ServidorBench.h"
#include "common/Rut.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/UpgradeEmpr.h"
#include "grid/GridModel.h"
#include "payroll/PayrollContext.h"
#include "reports/PlanillaMensual.h"
#include "reports/RentasActualizadas.h"
#include "schema/CompanyV0.h"

namespace {

using namespace qsr;
using namespace qsr::bench;

constexpr int32_t kAno = 2024;

std::string RutDe(int id) {
    const int numero = 10000000 + id;
    return std::to_string(numero) + "-" + DigitoRut(numero);
}

struct Empresa : BaseBench {
    PayrollContext ctx;
    std::string servidor, base;

    Empresa(int n, const std::string& conexion)
        : BaseBench("AnualBench", "qsr-anualbench", "-" + std::to_string(n)), servidor(conexion) {
        if (!servidor.empty()) {
            base = "qsr_anualbench_" + std::to_string(::getpid()) + "_" + std::to_string(n);
            CreaBaseServidor(servidor, base);
        }
        EmpresaDelMes(ctx, kAno * 100 + 12);
        ctx.empresa.Rut = 76123456;
        ctx.empresa.RazonSoc = "Comercial Prueba Ltda.";
        DbTransaction t(DbSession.Db);
        for (int m = 1; m <= 12; ++m)
            Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (?, ?, ?)",
                 {DbValue(kAno * 100 + m), DbValue(37000.0 + 50 * m), DbValue(1.0 + 0.003 * (12 - m))});
        for (int c = 1; c <= 5; ++c)
            Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, ?, ?, -1)",
                 {DbValue("CC" + std::to_string(c)), DbValue("Centro " + std::to_string(c))});
        for (int id = 1; id <= n; ++id) {
            Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Cargo, FIngreso,"
                 " FTermino, Activo, Regimen, RolPrivado, NoLibroRemu, TipoTrab, SinImpto, Direc, DirecNro)"
                 " VALUES (?, 1, ?, ' ', ?, ?, ?, 'Operario', 40000, 0, 1, 0, 0, 0, 0, 0, 'Calle', '100')",
                 {DbValue(id), DbValue(RutDe(id)), DbValue(kNombresBench[id % 10]),
                  DbValue(kApellidosBench[id % 15]), DbValue(kApellidosBench[(id / 15) % 15])});
            const int cc = 1 + id % 5;
            const double base = 500000 + 1000.0 * (id % 300);
            for (int m = 1; m <= 12; ++m) {
                const int32_t mes = kAno * 100 + m;
                Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase, idCCosto, TSueldo, HorasSem, MayorRet)"
                     " VALUES (1, ?, ?, ?, ?, 1, 45, 0)",
                     {DbValue(id), DbValue(mes), DbValue(base), DbValue(cc)});
                Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotTribut, TotNoTribut, ImponPrev,"
                     " AFP, Isapre, SegCes, Impto, BImponImpUnic, Liquido, SegCesEmpl, CotSisEmpr, SegAcc,"
                     " DiasTrabLib, DiasTrab, TotalHaberes, Regimen, idCCosto, idAFP, FVersion, Fecha)"
                     " VALUES (1, ?, ?, ?, ?, 40000, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 30, 30, ?, 0, ?, 1, 45000, 45380)",
                     {DbValue(id), DbValue(mes), DbValue(base), DbValue(base * 1.25), DbValue(base * 1.25),
                      DbValue(base * 0.1375), DbValue(base * 0.0875), DbValue(base * 0.0075), DbValue(base * 0.01),
                      DbValue(base), DbValue(base * 1.1), DbValue(base * 0.03), DbValue(base * 0.0187),
                      DbValue(base * 0.0093), DbValue(base * 1.25 + 40000), DbValue(cc)});
                Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor)"
                     " VALUES (?, ?, 1, ?, 0, 0, 0)",
                     {DbValue(mes), DbValue(id), DbValue(1 + id % 3)});
                if (id % 7 == 0)
                    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Imponible, TipoValor, Monto, Valor)"
                         " VALUES (1, ?, ?, ?, 1, 2, 15000, 15000)",
                         {DbValue(id), DbValue(mes), DbValue("Bono " + std::to_string(id % 4))});
                if (id % 5 == 0)
                    Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor, Valor)"
                         " VALUES (1, ?, ?, ?, 5000, 2, 5000)",
                         {DbValue(id), DbValue(mes), DbValue("Descuento " + std::to_string(id % 3))});
                if (id % 100 == 0)
                    Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov) VALUES (1, ?, ?, 13)",
                         {DbValue(id), DbValue(mes)});
            }
        }
        t.Commit();
    }
    ~Empresa() {
        if (!base.empty()) BorraBaseServidor(servidor, base, "AnualBench");
    }
};

// A separate company file at structure version 0 with the same months, and
// the common file it is opened with.
struct EmpresaV0 {
    fs::path dir;
    fs::path archivo;
    fs::path comun;

    EmpresaV0(const fs::path& base, int n) {
        dir = base / "escala";
        fs::create_directories(dir);
        archivo = dir / "v0.db";
        comun = dir / "QsRemu.db";
        NewCommonDatabase(comun.string(), DbLayout::Separate, "x");
        test::NewCompanyFileV0(archivo.string());
        DbRef db = OpenDatabase(archivo.string());
        DbTransaction tx(db);
        for (int e = 1; e <= n; ++e)
            db->Execute("INSERT INTO Empleados (idEmpresa, Rut, Nombres, ApPaterno, Regimen, idAFP, ConSegCes, "
                        "Indefinido) VALUES (7, ?, ?, 'Pérez', 1, ?, 1, 1)",
                        {DbValue(std::to_string(10000000 + e)), DbValue("Empleado " + std::to_string(e)),
                         DbValue(1 + e % 6)});
        for (int m = 1; m <= 12; ++m) {
            for (int e = 1; e <= n; ++e) {
                db->Execute("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, idAFP, DiasNoTrab) VALUES "
                            "(7, ?, ?, ?, ?, 0)",
                            {DbValue(kAno * 100 + m), DbValue(e), DbValue(500000.0 + e), DbValue(1 + e % 6)});
                db->Execute("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, SueldoBase, Liquido, APVCEmpr, APVCEmpl, "
                            "CotSisEmpr, DiasTrab) VALUES (7, ?, ?, ?, ?, 0, 0, 7000, 30)",
                            {DbValue(kAno * 100 + m), DbValue(e), DbValue(500000.0 + e), DbValue(420000.0 + e)});
            }
        }
        tx.Commit();
        db->Close();
    }
};

int Veces() {
    const char* v = std::getenv("QSR_BENCH_VECES");
    return v ? std::max(3, std::atoi(v)) : 3;
}

// The median in milliseconds of the runs of f; antes runs untimed before each.
// primera, when given, gets the first run's.
long Mediana(const std::function<void()>& f, const std::function<void()>& antes = {}, long* primera = nullptr) {
    std::vector<double> ms;
    for (int i = 0, n = Veces(); i < n; ++i) {
        if (antes) antes();
        const auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (primera) *primera = std::lround(ms.front());
    std::sort(ms.begin(), ms.end());
    const size_t k = ms.size();
    return std::lround(k % 2 ? ms[k / 2] : (ms[k / 2 - 1] + ms[k / 2]) / 2);
}

long PicoMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return std::lround(static_cast<double>(u.ru_maxrss) / 1024.0);  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> pedidos(argv + 1, argv + argc);
    auto pide = [&](const char* que) {
        return pedidos.empty() || std::find(pedidos.begin(), pedidos.end(), que) != pedidos.end();
    };
    const int n = NumEmpleados(5000);
    const std::string nombre = std::to_string(n) + "x12";
    const std::string servidor = Servidor();
    Empresa e(n, servidor);

    int32_t filas = 0;
    if (pide("sheet")) {
        const long hoja = Mediana([&] {
            GridModel grid;
            GridModel tot;
            SeleccionPlanilla s;
            s.ano = kAno;
            s.mes = 0;
            s.verNombres = true;
            IniGridPlanilla(grid, tot, false);
            filas = LoadPlanilla(e.ctx, DbSession.Db, s, grid, tot).nEmpleados;
        });
        const long pico = PicoMb();
        std::printf("year sheet %s: %ld ms\n", nombre.c_str(), hoja);
        std::printf("year sheet peak: %ld MB\n", pico);
        std::fflush(stdout);
    }

    SelRentasAct sel;
    sel.ano = kAno;
    size_t trabajadores = 0;
    if (pide("incomes")) {
        const long rentas = Mediana([&] { trabajadores = LoadRentasAct(e.ctx, DbSession.Db, sel).filas.size(); });
        std::printf("updated incomes %s: %ld ms\n", nombre.c_str(), rentas);
        std::fflush(stdout);
    }

    const std::string ruta = (e.dir / NombreArchivoDJ1887(e.ctx.empresa.Rut, kAno)).string();
    int32_t escritos = 0;
    if (pide("dj1887")) {
        long primera = 0;
        const long dj = Mediana(
            [&] {
                const ResultadoRentasAct res = LoadRentasAct(e.ctx, DbSession.Db, sel);
                escritos = GenFileDJ1887(e.ctx, res, ruta).trabajadores;
            },
            {}, &primera);
        std::printf("dj1887 %s: %ld ms\n", nombre.c_str(), dj);
        std::printf("dj1887 first %s: %ld ms\n", nombre.c_str(), primera);
        std::fflush(stdout);
    }

    bool escalaOk = true;
    if (pide("ladder") && servidor.empty()) {
        EmpresaV0 v0(e.dir, n);
        const fs::path copia = v0.dir / "copia.db";
        DbRef db;
        const long escala = Mediana(
            [&] {
                escalaOk = CorrigeBaseEmpr(db, 7, true).Ok() && escalaOk;
                db->Close();
                db.reset();
            },
            [&] {
                fs::copy_file(v0.archivo, copia, fs::copy_options::overwrite_existing);
                db = OpenDatabase(copia.string());
                db->Attach(v0.comun.string(), "comun");
            });
        std::printf("ladder %s: %ld ms\n", nombre.c_str(), escala);
    }
    std::fprintf(stderr, "(sheet rows %d, workers %zu, DJ 1887 lines %d, ladder %s)\n", filas, trabajadores,
                 escritos, escalaOk ? "ended" : "FAILED");
    return escalaOk ? 0 : 1;
}
