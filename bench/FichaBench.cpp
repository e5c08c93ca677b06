// The salary card as a clerk uses it, one employee after another: the card
// of the month loaded (LeeFichaSueldo, with the rows its save checks), one
// figure changed and the card saved (GrabaFichaSueldo: the check that
// nobody changed the card since, the update, the stale result removed, the
// month's days).  A company of QSR_BENCH_EMPLEADOS employees (200 unless
// told), each with the month's card; the cards are taken in turn, as many
// as QSR_BENCH_VECES (400 unless told).  The figures are the medians, in
// milliseconds, of one load, one save and the two together, with the
// statements the session sent for one card:
//
//   card load: N ms
//   card save: N ms
//   card load+save: N ms (S statements)
//
// On the embedded engine unless QSR_BENCH_SERVER gives the connect text of
// a server database it may create databases from, or QSR_BENCH_SERVER_FILE
// the file the test fixture writes it to (tests/support/pg/pgcluster.sh
// start <folder> writes <folder>/connect.txt); the company is then a
// database of its own there, dropped at the end, and the lines say
// "server card".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EmpresaBench.h"
#include "ServidorBench.h"
#include "monthly/FichaSueldo.h"

using namespace qsr;
using namespace qsr::bench;

namespace {

constexpr int32_t kMes = 202405;

struct Empresa : BaseEmpresaBench {
    PayrollContext ctx;
    int n;

    Empresa(int empleados, const std::string& conexion)
        : BaseEmpresaBench("FichaBench", "qsr-fichabench", conexion), n(empleados) {
        EmpresaDelMes(ctx, kMes);
        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76123456-0', 'Comercial Prueba "
             "Ltda.', ?)",
             {DbValue(kMes)});
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo) VALUES (1, ?, 0, 1)",
             {DbValue(kMes)});
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (?, 37500, 65000, 500000)", {DbValue(kMes)});
        for (int id = 1; id <= n; ++id) EmpleadoConFicha(id, kMes, 1);
        t.Commit();
    }
};

long Mediana(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

using Reloj = std::chrono::steady_clock;

long Micros(Reloj::time_point desde) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(Reloj::now() - desde).count());
}

// One card loaded, its meal allowance changed, saved.
bool Ficha(Empresa& e, int32_t idEmpl, int vuelta, long& carga, long& graba) {
    const Reloj::time_point t0 = Reloj::now();
    CargaFicha c = LeeFichaSueldo(e.ctx, idEmpl, kMes, false);
    carga = Micros(t0);
    FichaSueldo f = c.ficha;
    f.Colac = 40000.0 + vuelta;
    OpcionesGrabaFicha o;
    o.origen = "Ficha Mensual Empleado";
    o.nombre = "Empleado " + std::to_string(idEmpl);
    o.cargadas = &c.cargadas;
    const Reloj::time_point t1 = Reloj::now();
    const ResultadoFicha r = GrabaFichaSueldo(e.ctx, f, o);
    graba = Micros(t1);
    if (!r.ok) std::fprintf(stderr, "FichaBench: %s %s\n", r.error.c_str(), Sink().Last().c_str());
    return r.ok;
}

}  // namespace

int main() {
    const std::string servidor = Servidor();
    Empresa e(NumEmpleados(200), servidor);
    const char* que = servidor.empty() ? "card" : "server card";
    long carga = 0, graba = 0;
    // The first card prepares the statements; the count is of the next one.
    if (!Ficha(e, 1, 0, carga, graba)) return 1;
    long sentencias = 0;
    SetSqlTrace([&sentencias](const std::string&) { ++sentencias; });
    if (!Ficha(e, 2, 0, carga, graba)) return 1;
    SetSqlTrace({});
    std::vector<long> cargas, grabas, ambas;
    for (int i = 0; i < VecesBench(400); ++i) {
        if (!Ficha(e, 1 + i % e.n, i + 1, carga, graba)) return 1;
        cargas.push_back(carga);
        grabas.push_back(graba);
        ambas.push_back(carga + graba);
    }
    std::printf("%s load: %.2f ms\n", que, static_cast<double>(Mediana(cargas)) / 1000);
    std::printf("%s save: %.2f ms\n", que, static_cast<double>(Mediana(grabas)) / 1000);
    std::printf("%s load+save: %.2f ms (%ld statements)\n", que, static_cast<double>(Mediana(ambas)) / 1000,
                sentencias);
    return 0;
}
