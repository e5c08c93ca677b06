// Developer tool: drives the payroll engine through a fixed series of
// days-off and medical-leave lengths for one employee of January 2018, under
// the four combinations of the company's day-count options, and prints the
// day quantities and the deduction of every calculation, so that the day
// counting can be watched case by case after a change to it.
//
//   diaslicencias <data folder> <company id> <employee id>
//
// The series changes the employee's hire date and his January 2018 days off
// and leave.  It never touches the folder it is given: the folder is copied
// to a temporary folder first, the series runs on the copy, and the copy is
// deleted at the end.  No payslip is stored, even on the copy.
//
// The series (month 201801):
//   1. hired 1 October 2017, nothing in the month;
//   2. hired 2 August 2017, one absence (days off of type 4) from day 1 of 1
//      to 31 days;
//   3. hired 2 September 2017, one medical leave from day 1 of 1 to 31 days.
// Each case is computed with (days worked shown on 30-day months, real days
// worked shown, 31-day rules) = (1, 0, off), (0, 1, off), (1, 0, on),
// (0, 1, on): 252 calculations.  The engine's messages go to stderr.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "app/EmpDb.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/DiasMes.h"
#include "payroll/Empleado.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace fs = std::filesystem;
using namespace qsr;

namespace {

constexpr int32_t kMes = 201801;

int32_t Entero(const std::string& s, const char* que) {
    int32_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v <= 0)
        throw QsrError(kErrTypeMismatch, std::string("Valor no válido para ") + que + ": " + s);
    return v;
}

int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

// The throwaway copy of the data folder, removed when the run ends.
class CopiaTemporal {
public:
    explicit CopiaTemporal(const fs::path& origen) {
        raiz_ = fs::temp_directory_path() / ("diaslicencias-" + std::to_string(::getpid()));
        fs::remove_all(raiz_);
        carpeta_ = raiz_ / origen.filename();
        fs::create_directories(carpeta_);
        fs::copy(origen, carpeta_, fs::copy_options::recursive);
    }
    ~CopiaTemporal() {
        std::error_code ec;
        fs::remove_all(raiz_, ec);
    }
    CopiaTemporal(const CopiaTemporal&) = delete;
    CopiaTemporal& operator=(const CopiaTemporal&) = delete;
    const fs::path& Carpeta() const { return carpeta_; }
    const fs::path& Raiz() const { return raiz_; }

private:
    fs::path raiz_;
    fs::path carpeta_;
};

class Serie {
public:
    Serie(PayrollContext& ctx, int32_t idEmpresa, int32_t idEmpl) : ctx_(ctx), idEmpl_(idEmpl) {
        filtro_ = " WHERE idEmpresa=" + std::to_string(idEmpresa) + " And idEmpl=" + std::to_string(idEmpl);
        filtroMes_ = filtro_ + " And AnoMes=" + std::to_string(kMes);
        empresa_ = std::to_string(idEmpresa);
    }

    void Corre() {
        Exec("DELETE FROM DiasLibres" + filtroMes_);
        Exec("DELETE FROM Licencias" + filtroMes_);
        Ingreso(Dia(2017, 10, 1));
        CuatroVeces("mes completo", 0);

        Ingreso(Dia(2017, 8, 2));
        RegLiquidacion liq = Registro();
        int32_t sabados = 0, domingos = 0;
        const double habiles = ContarDiasMes(ctx_, liq, sabados, domingos);
        Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, Tipo) VALUES (" +
             empresa_ + ", " + std::to_string(idEmpl_) + ", " + std::to_string(kMes) + ", 1, 1, " +
             std::to_string(habiles) + ", 4)");
        for (int n = 1; n <= 31; ++n) {
            Exec("UPDATE DiasLibres SET nDias=" + std::to_string(n) + filtroMes_);
            CuatroVeces("ausencia", n);
        }

        Ingreso(Dia(2017, 9, 2));
        Exec("DELETE FROM DiasLibres" + filtroMes_);
        Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Parcial) VALUES (" + empresa_ +
             ", " + std::to_string(idEmpl_) + ", " + std::to_string(kMes) + ", 1, 32, 0)");
        for (int n = 1; n <= 31; ++n) {
            Exec("UPDATE Licencias SET nDias=" + std::to_string(n) + filtroMes_);
            CuatroVeces("licencia", n);
        }
    }

private:
    void Exec(const std::string& sql) {
        if (ExecSql(DbSession.Db, sql, true) < 0) throw QsrError(kErrInternal, "No se pudo ejecutar: " + sql);
    }
    void Ingreso(int32_t dia) {
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(dia) + ", FTermino=NULL" + filtro_);
    }
    RegLiquidacion Registro() {
        RegLiquidacion liq;
        liq.idEmpl = idEmpl_;
        if (!LeeEmpleado(ctx_, liq)) throw QsrError(kErrInternal, "No se pudo leer el empleado.");
        liq.AnoMes = kMes;
        return liq;
    }
    void CuatroVeces(const char* caso, int n) {
        static const struct {
            uint8_t dias30, diasS;
            bool mes31;
        } kOpciones[] = {{1, 0, false}, {0, 1, false}, {1, 0, true}, {0, 1, true}};
        for (const auto& o : kOpciones) {
            ctx_.opciones.DiasTrab30 = o.dias30;
            ctx_.opciones.DiasTrabS = o.diasS;
            ctx_.opciones.DiasMes31 = o.mes31;
            ctx_.opciones.DiasMesFin = o.mes31;
            RegLiquidacion liq = Registro();
            const bool ok = CalcLiquidacion(ctx_, liq);
            std::printf("%-12s %2d  30=%d S=%d 31=%d  %s  noTrab %5.2f noDesc %4.2f lic %5.2f pago %5.2f trab %5.2f "
                        "lib %5.2f liq %5.2f real %5.2f  descuento %9d sueldo %9d\n",
                        caso, n, o.dias30, o.diasS, o.mes31 ? 1 : 0, ok ? "ok   " : "FALLA", liq.DiasNoTrab,
                        liq.DiasNoDescontados, liq.DiasLic, liq.DiasPago, liq.DiasTrab, liq.DiasTrabLib,
                        liq.DiasTrabLiq, liq.DiasTrabReal, liq.ValNoTrab, liq.SueldoBase);
        }
    }

    PayrollContext& ctx_;
    int32_t idEmpl_;
    std::string empresa_, filtro_, filtroMes_;
};

int Uso() {
    std::cerr << "Uso: diaslicencias <carpeta de datos> <idEmpresa> <idEmpl>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3) return Uso();
    ConsoleMsgSink sink;
    SetMsgSink(&sink);
    try {
        const fs::path origen = fs::absolute(args[0]);
        const int32_t idEmpresa = Entero(args[1], "idEmpresa");
        const int32_t idEmpl = Entero(args[2], "idEmpl");
        if (!fs::exists(origen / kComDbName))
            throw QsrError(kErrFileNotFound, "No existe " + (origen / kComDbName).string() + ".");
        const CopiaTemporal copia(origen);

        SetCmdLine({"/Dir=" + copia.Carpeta().string() + "/"});
        SetWorkDir(copia.Raiz().string());
        InitQel();
        // Only the copy: never the folder given, nor one created elsewhere.
        if (fs::path(DataFolder()) / kComDbName != copia.Carpeta() / kComDbName)
            throw QsrError(kErrInternal, "La carpeta de datos no se pudo fijar: " + DataFolder());
        if (!OpenComDb()) throw QsrError(kErrInternal, "No se pudo abrir la base de datos común.");
        {
            Consulta q("SELECT IdEmpresa, RazonSoc, AnoMes FROM Empresas WHERE IdEmpresa=?", {DbValue(idEmpresa)});
            if (q.Eof()) throw QsrError(kErrInternal, "No existe la empresa " + std::to_string(idEmpresa) + ".");
            EmpresaActual.idEmpresa = idEmpresa;
            EmpresaActual.RazonSoc = q.Txt("RazonSoc");
            EmpresaActual.AnoMes = q.Lng("AnoMes");
        }
        LoadEmpSep();
        if (EmprSeparadas && !OpenEmpDb(idEmpresa))
            throw QsrError(kErrInternal, "No se pudo abrir la base de datos de la empresa.");
        PayrollContext& ctx = Payroll();
        if (!LoadEmpConfig(ctx.sesion))
            throw QsrError(kErrInternal, "No se pudieron leer las opciones de la empresa.");
        ctx.CambioEmpresa();
        ctx.empresa.AnoMes = kMes;
        Serie(ctx, idEmpresa, idEmpl).Corre();
        if (DbSession.Db) DbSession.Db->Close();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "diaslicencias: " << e.what() << "\n";
        return 1;
    }
}
