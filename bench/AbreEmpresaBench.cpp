// Opening a company and making a new one, the data steps without windows,
// in the layout of one file per company:
//
//   open 5000          a later opening of a company of 5.000 employees with
//                      two months of salaries and results: its file opened
//                      and linked (OpenEmpDb), the company and its month
//                      loaded (AbreEmpresaDatos) and the closing steps
//                      (AbreEmpresaFin)
//   open 50000x13      the same for 50.000 employees and thirteen months
//   first open 5000    the first opening of the 5.000-employee company: its
//                      option rows (Param) and bank agreement row (ParamEmp)
//                      not made yet (removed before, untimed)
//   new company        a company made as the company window makes it
//                      (CreaEmpresa): its row, its file with its first month,
//                      and its opening
//
// Before each opening the session is back on the common file alone, as
// after closing a company.  The runs of the four are taken in turn,
// QSR_BENCH_RONDAS times (5 unless told); each line gives min / median / max
// and the last lines the medians for scripts:
//
//   open 5000: N ms
//   open 50000x13: N ms
//   first open 5000: N ms
//   new company: N ms
//
// The companies' rows are written straight, not computed: an opening reads
// only which months and keys they have, and whether anyone has dependants
// (one employee in ten has one).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "app/EmpDb.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/EmpresaMantAbrir.h"
#include "payroll/EmpresaMantDatos.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"

namespace {

using namespace qsr;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

constexpr int32_t kMes = 202404;

void Falla(const std::string& que) {
    std::fprintf(stderr, "AbreEmpresaBench: %s\n%s\n", que.c_str(), DbSession.LastErrText.c_str());
    std::exit(1);
}

void Exec(const std::string& sql, const DbParams& p = {}) {
    if (ExecSql(DbSession.Db, sql, p, false) < 0) Falla(sql);
}

int32_t MesMenos(int32_t anoMes, int n) {
    int32_t m = anoMes / 100 * 12 + anoMes % 100 - 1 - n;
    return m / 12 * 100 + m % 12 + 1;
}

void VuelveComun() {
    CloseObj(DbSession.Db);
    if (!OpenComDb()) Falla("no se abrió la base común");
}

int32_t Nueva(int32_t rut, const std::string& nombre) {
    DatosEmpresa d;
    d.Rut = rut;
    d.RazonSoc = nombre;
    d.AnoMes = kMes;
    const int32_t id = CreaEmpresa(d, {});
    if (id <= 0) Falla("no se creó la empresa " + nombre);
    return id;
}

// A company of n employees with salaries and results in each of its last
// meses months (the earlier ones closed); the session is left on its file.
int32_t Empresa(int32_t rut, const std::string& nombre, int n, int meses) {
    const int32_t id = Nueva(rut, nombre);
    DbTransaction t(DbSession.Db);
    const DbParams pn{DbValue(id), DbValue(n)};
    Exec("WITH RECURSIVE e(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM e WHERE i<?2) "
         "INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, FIngreso, Indefinido, Activo, idAFP, idIsapre) "
         "SELECT i, ?1, (10000000+i) || '-1', 'Sr.', 'APELLIDO NOMBRE ' || i, 40000, 1, 1, 1, 1 FROM e",
         pn);
    for (int k = meses - 1; k >= 0; --k) {
        const int32_t mes = MesMenos(kMes, k);
        if (k > 0)
            Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (?, ?, 1)", {DbValue(id), DbValue(mes)});
        const DbParams p{DbValue(id), DbValue(n), DbValue(mes)};
        Exec("WITH RECURSIVE e(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM e WHERE i<?2) "
             "INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, idAFP, DiasMensuales, HorasSem, DiasSemana, "
             "NCargasFam) SELECT ?3, i, ?1, 500000 + i, 1, 30, 45, 5, i % 10 = 0 FROM e",
             p);
        Exec("WITH RECURSIVE e(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM e WHERE i<?2) "
             "INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, SueldoBase, Liquido) "
             "SELECT ?1, ?3, i, 500000 + i, 400000 + i FROM e",
             p);
    }
    t.Commit();
    return id;
}

// One opening as the main window does it after "Abrir...", from the common
// file: its milliseconds.
double Abre(int32_t id) {
    VuelveComun();
    const auto t0 = Reloj::now();
    if (!OpenEmpDb(id, false)) Falla("no se abrió la empresa " + std::to_string(id));
    if (!AbreEmpresaDatos(Payroll(), id)) Falla("no se cargó la empresa " + std::to_string(id));
    AbreEmpresaFin(Payroll());
    return std::chrono::duration<double, std::milli>(Reloj::now() - t0).count();
}

// The option rows the first opening makes, removed.
void OlvidaOpciones(int32_t id) {
    VuelveComun();
    Exec("DELETE FROM Param WHERE idEmpresa=?", {DbValue(id)});
    if (!OpenEmpDb(id, false)) Falla("no se abrió la empresa " + std::to_string(id));
    Exec("DELETE FROM ParamEmp WHERE Tipo='CONVBCO'");
}

struct Serie {
    std::vector<double> ms;
    double Mediana() const {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

}  // namespace

int main() {
    RecordingMsgSink sink;
    SetMsgSink(&sink);
    const fs::path dir = fs::temp_directory_path() / ("qsr-abreempresa-" + std::to_string(::getpid()));
    // The log and the payslip folder go with the data, not into the folder
    // the run started in.
    SetWorkDir(dir.string());
    const std::string datos = (dir / "Datos").string() + "/";
    fs::create_directories(datos + "Empresas");
    CfgFile = (dir / "QsRemu.cfg").string();
    IniFile = (dir / "QsRemu.ini").string();
    SetCmdLine(std::vector<std::string>{"--dir=" + datos});
    NewCommonDatabase(datos + kComDbName, DbLayout::Separate, "");
    if (!OpenComDb()) Falla("no se abrió la base común");
    LoadEmpSep();
    if (!EmprSeparadas) Falla("la base común no es de empresas separadas");
    PayrollContext& ctx = Payroll();
    ctx.usuario.Privilegios = kPrivSuperusuario;
    ctx.usuario.RolPrivado = true;

    const int32_t chica = Empresa(76123456, "Comercial Cinco Mil", 5000, 2);
    VuelveComun();
    const int32_t grande = Empresa(77123456, "Comercial Cincuenta Mil", 50000, 13);
    // Both opened once: what a later opening finds.
    Abre(chica);
    Abre(grande);

    const char* r = std::getenv("QSR_BENCH_RONDAS");
    const int rondas = r ? std::max(1, std::atoi(r)) : 5;
    std::map<std::string, Serie> series;
    int32_t rut = 78000000;
    for (int i = 0; i < rondas; ++i) {
        series["open 5000"].ms.push_back(Abre(chica));
        series["open 50000x13"].ms.push_back(Abre(grande));
        OlvidaOpciones(chica);
        series["first open 5000"].ms.push_back(Abre(chica));
        VuelveComun();
        const auto t0 = Reloj::now();
        Nueva(++rut, "Nueva " + std::to_string(i));
        series["new company"].ms.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
    }
    CloseObj(DbSession.Db);
    SetMsgSink(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);

    static const char* const kNombres[] = {"open 5000", "open 50000x13", "first open 5000", "new company"};
    for (const char* n : kNombres) {
        const std::vector<double>& v = series[n].ms;
        std::printf("runs %s: %zu, min %.1f / median %.1f / max %.1f ms\n", n, v.size(),
                    *std::min_element(v.begin(), v.end()), series[n].Mediana(), *std::max_element(v.begin(), v.end()));
    }
    for (const char* n : kNombres) std::printf("%s: %.1f ms\n", n, series[n].Mediana());
    return 0;
}
