// The bank payroll list (the pay list of the month's net pay and of its
// advances, plain and in bank mode) on companies of 2.000 and 10.000
// employees, to see that it grows with the employees and no faster.  Each
// figure is the median of QSR_BENCH_VECES runs (5 unless told), in
// milliseconds, with the statements one run sends:
//
//   bank list 2000 sueldos: N ms (S statements)
//   bank list 2000 banco: N ms (S statements)
//   bank list 2000 anticipos: N ms (S statements)
//   (the same for 10000)
//   bank list growth 10000/2000: R
//
// On the embedded engine unless QSR_BENCH_SERVER gives the connect text of
// a server database it may create databases from, or QSR_BENCH_SERVER_FILE
// the file the test fixture writes it to (tests/support/pg/pgcluster.sh
// start <folder> writes <folder>/connect.txt); each company is then a
// database of its own there, dropped at the end.  QSR_BENCH_EMPLEADOS
// replaces the two sizes by one.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EmpresaBench.h"
#include "ServidorBench.h"
#include "common/TextFold.h"
#include "filings/banks/NominaBanco.h"

using namespace qsr;
using namespace qsr::bench;

namespace {

constexpr int32_t kMes = 202403;

// One company of n employees with its month's results and advances, on the
// server when one is given (a database of its own), else in a file.
struct Empresa : BaseEmpresaBench {
    PayrollContext ctx;

    Empresa(int n, const std::string& conexion)
        : BaseEmpresaBench("NominaBench", "qsr-nominabench", conexion, "-" + std::to_string(n)) {
        EmpresaDelMes(ctx, kMes);
        Llena(n);
    }

    void Llena(int n) {
        DbTransaction t(DbSession.Db);
        Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76123456-0', 'Comercial Prueba "
             "Ltda.', ?)",
             {DbValue(kMes)});
        std::vector<int32_t> bancos = Ids("SELECT idBanco FROM Bancos WHERE CodSBIF > 0 ORDER BY idBanco", "idBanco");
        if (bancos.empty()) {
            Exec("INSERT INTO Bancos (idBanco, Banco, CodSBIF) VALUES (9001, 'BANCO DE PRUEBA', 37)");
            bancos.push_back(9001);
        }
        PreparedSql empleado(
            "INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
            "Indefinido, Activo, Regimen, NoLibroRemu, RolPrivado, idBanco, TipoCta, NroCta, Email) VALUES (?, 1, ?, "
            "'Sr.', ?, ?, ?, ?, ?, 1, 1, 0, 0, 0, ?, ?, ?, ?)");
        PreparedSql resumen("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, idCCosto, Liquido) VALUES (1, ?, ?, 0, ?)");
        PreparedSql anticipo(
            "INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, ?, ?, 'Anticipo', ?)");
        PreparedSql sueldo("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, idCCosto) VALUES (?, ?, 1, ?, 0)");
        for (int32_t id = 1; id <= n; ++id) {
            const char* nombre = kNombresBench[id % 10];
            const char* paterno = kApellidosBench[id % 15];
            const char* materno = kApellidosBench[(id / 15) % 15];
            const int32_t banco = id % 7 == 0 ? 0 : bancos[static_cast<size_t>(id) % bancos.size()];
            auto ok = [](int32_t filas) {
                if (filas < 0) {
                    std::fprintf(stderr, "NominaBench: %s\n", DbSession.LastErrText.c_str());
                    std::exit(1);
                }
            };
            ok(ExecSql(DbSession.Db, empleado,
                       {DbValue(id), DbValue(std::to_string(10000000 + id) + "-1"),
                        DbValue(std::string(paterno) + " " + materno + " " + nombre), DbValue(nombre),
                        DbValue(paterno), DbValue(materno), DbValue(Dia(2015, 1 + id % 12, 1 + id % 28)),
                        DbValue(banco), DbValue(1 + id % 2), DbValue(std::to_string(1000000 + id * 7)),
                        DbValue("e" + std::to_string(id) + "@prueba.cl")},
                       false));
            const double base = 500000 + 1000.0 * (id % 500);
            ok(ExecSql(DbSession.Db, sueldo, {DbValue(kMes), DbValue(id), DbValue(base)}, false));
            ok(ExecSql(DbSession.Db, resumen, {DbValue(id), DbValue(kMes), DbValue(0.8 * base)}, false));
            if (id % 5 == 0)
                ok(ExecSql(DbSession.Db, anticipo, {DbValue(id), DbValue(kMes), DbValue(0.2 * base)}, false));
        }
        // The month's results hold figures in every column, as a month run
        // leaves them: the rows are as wide as an office's.
        std::string sets;
        for (const Database::ColumnInfo& c : DbSession.Db->TableColumns("Resumen", "")) {
            int16_t tipo = 0;
            int32_t size = 0;
            JetTypeOfDecl(c.decl, tipo, size);
            const std::string nombre = LCase(c.name);
            if (nombre == "idempresa" || nombre == "idempl" || nombre == "anomes" || nombre == "idccosto" ||
                nombre == "liquido" || nombre == "fversion")
                continue;
            std::string valor;
            if (tipo == static_cast<int16_t>(JetType::Double) || tipo == static_cast<int16_t>(JetType::Currency) ||
                tipo == static_cast<int16_t>(JetType::Single))
                valor = "idEmpl * 10.5";
            else if (tipo == static_cast<int16_t>(JetType::Long))
                valor = "idEmpl * 10";
            else
                continue;
            sets += std::string(sets.empty() ? "" : ", ") + c.name + " = " + valor;
        }
        if (!sets.empty()) Exec("UPDATE Resumen SET " + sets);
        t.Commit();
    }
};

struct Medida {
    long ms = 0;
    long sentencias = 0;
};

// The median in milliseconds of the runs of the list, and the statements
// the session sent in one of them.
Medida Mide(const PayrollContext& ctx, const FiltroNomina& f, size_t& filas) {
    long sentencias = 0;
    SetSqlTrace([&sentencias](const std::string&) { ++sentencias; });
    filas = LoadNomina(ctx, f).filas.size();
    SetSqlTrace({});
    std::vector<long> v;
    for (int i = 0; i < VecesBench(5); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        filas = LoadNomina(ctx, f).filas.size();
        v.push_back(static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count()));
    }
    std::sort(v.begin(), v.end());
    return Medida{v[v.size() / 2] / 1000, sentencias};
}

}  // namespace

int main() {
    const std::string servidor = Servidor();
    std::vector<int> tamanos{2000, 10000};
    if (std::getenv("QSR_BENCH_EMPLEADOS")) tamanos = {NumEmpleados(2000)};
    std::printf("NominaBench on %s\n", servidor.empty() ? "the embedded engine" : "the server");
    std::vector<long> sueldos;
    for (int n : tamanos) {
        Empresa e(n, servidor);
        struct Caso {
            const char* nombre;
            FiltroNomina f;
        };
        FiltroNomina plano;
        plano.anoMes = kMes;
        FiltroNomina banco = plano;
        banco.banco = true;
        FiltroNomina anticipos = plano;
        anticipos.tipo = kNominaAnticipos;
        for (const Caso& c : {Caso{"sueldos", plano}, Caso{"banco", banco}, Caso{"anticipos", anticipos}}) {
            size_t filas = 0;
            const Medida m = Mide(e.ctx, c.f, filas);
            if (std::string(c.nombre) == "sueldos") sueldos.push_back(m.ms);
            std::printf("bank list %d %s: %ld ms (%ld statements, %zu rows)\n", n, c.nombre, m.ms, m.sentencias,
                        filas);
            std::fflush(stdout);
        }
    }
    if (sueldos.size() == 2)
        std::printf("bank list growth 10000/2000: %.1f\n",
                    static_cast<double>(sueldos[1]) / static_cast<double>(std::max(1L, sueldos[0])));
    return 0;
}
