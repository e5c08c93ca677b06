// Developer tool: writes one stored month's Previred file (or the labour
// directorate's) with the older generator, so that it can be set beside the
// file of the window's current generator.  It prints the file's path, then
// one line per observation ("worker<TAB>observation"); the notices go to
// stderr.  The one question (an employer's salary below the minimum's SIS)
// is answered No unless --excluir-patronales says Yes.
//
//   previred_old <data folder> <company id> <yyyymm> [--dt] [--ccosto id]
//                [--sin-ccostos] [--razon-social] [--rol-privado]
//                [--excluir-patronales] [--salida folder]
//
// The file goes under <salida>/Previred/yyyy-mm (DTrabajo for --dt), by
// default under the work folder (the data folder's parent).  Whatever the
// opening writes to the database (missing option rows) is rolled back.
// Status 0 when the file was written, 1 when the run stopped, 2 on a usage
// error.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "app/EmpDb.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "filings/GenPreviredOld.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "LogTemporal.h"

namespace fs = std::filesystem;
using namespace qsr;

namespace {

// Notices to stderr; questions answered as the command line says.
class SinkHerramienta : public MsgSink {
public:
    explicit SinkHerramienta(bool excluir) : excluir_(excluir) {}
    void Beep(int32_t) override {}
    int16_t Show(const std::string& text, int32_t style) override {
        std::cerr << text << "\n";
        if ((style & 7) == vbYesNo) return excluir_ ? vbYes : vbNo;
        return DefaultAnswer(style);
    }

private:
    bool excluir_;
};

int32_t Entero(const std::string& s, const char* que, bool positivo) {
    int32_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || (positivo && v <= 0))
        throw QsrError(kErrTypeMismatch, std::string("Valor no válido para ") + que + ": " + s);
    return v;
}

int Uso() {
    std::cerr << "Uso: previred_old <carpeta de datos> <idEmpresa> <aaaamm> [--dt] [--ccosto id] [--sin-ccostos]"
                 " [--razon-social] [--rol-privado] [--excluir-patronales] [--salida carpeta]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    OpcionesPrevired op;
    bool rolPrivado = false, excluir = false;
    std::string salida;
    std::vector<std::string> pos;
    for (const std::string& a : args)
        if (a == "--excluir-patronales") excluir = true;
    SinkHerramienta sink(excluir);
    SetMsgSink(&sink);
    const herramientas::LogTemporal log("previred_old");
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--dt") op.receptor = ReceptorArchivo::DTrabajo;
            else if (a == "--ccosto" && i + 1 < args.size()) op.idCCosto = Entero(args[++i], "--ccosto", true);
            else if (a == "--sin-ccostos") op.incluirCCostos = false;
            else if (a == "--razon-social") op.nombreConRut = false;
            else if (a == "--rol-privado") rolPrivado = true;
            else if (a == "--excluir-patronales") continue;
            else if (a == "--salida" && i + 1 < args.size()) salida = args[++i];
            else if (a.rfind("--", 0) == 0) return Uso();
            else pos.push_back(a);
        }
        if (pos.size() != 3) return Uso();
        const fs::path carpeta = fs::absolute(pos[0]);
        const int32_t idEmpresa = Entero(pos[1], "idEmpresa", true);
        op.anoMes = Entero(pos[2], "aaaamm", true);
        if (op.anoMes < 190001 || op.anoMes % 100 < 1 || op.anoMes % 100 > 12)
            throw QsrError(kErrTypeMismatch, "Valor no válido para aaaamm: " + pos[2]);
        if (!fs::exists(carpeta / kComDbName))
            throw QsrError(kErrFileNotFound, "No existe " + (carpeta / kComDbName).string() + ".");

        // As with the program's option Dir: the data folder's parent is the
        // work folder, where the file goes by default; the log goes apart
        // (LogTemporal).
        SetCmdLine({"/Dir=" + carpeta.string() + "/"});
        SetWorkDir(carpeta.parent_path().string());
        InitQel();
        log.Aplica();
        if (fs::path(DataFolder()) / kComDbName != carpeta / kComDbName)
            throw QsrError(kErrInternal, "La carpeta de datos no se pudo fijar: " + DataFolder());
        if (!OpenComDb()) throw QsrError(kErrInternal, "No se pudo abrir la base de datos común.");
        op.carpetaBase = salida.empty() ? QelEnv.WorkDir : fs::absolute(salida).string();

        PayrollContext& ctx = Payroll();
        {
            Consulta q("SELECT IdEmpresa, Rut, RazonSoc, AnoMes FROM Empresas WHERE IdEmpresa=?", {DbValue(idEmpresa)});
            if (q.Eof()) throw QsrError(kErrInternal, "No existe la empresa " + std::to_string(idEmpresa) + ".");
            EmpresaActual.idEmpresa = idEmpresa;
            EmpresaActual.Rut = CLngVb(Val(q.Txt("Rut")));
            EmpresaActual.RazonSoc = q.Txt("RazonSoc");
            EmpresaActual.AnoMes = q.Lng("AnoMes");
        }
        LoadEmpSep();
        if (EmprSeparadas && !OpenEmpDb(idEmpresa))
            throw QsrError(kErrInternal, "No se pudo abrir la base de datos de la empresa.");
        // A developer sees every cost centre; the private roll only when
        // asked, as a user with that right would.
        SesionUsuario.RolPrivado = rolPrivado;
        SesionUsuario.CCostos.clear();

        ResultadoArchivo r;
        ListaObservaciones obs;
        {
            DbTransaction trans(DbSession.Db);
            if (!LoadEmpConfig(ctx.sesion))
                throw QsrError(kErrInternal, "No se pudieron leer las opciones de la empresa.");
            ctx.CambioEmpresa();
            r = GenFilePreviredOld(ctx, op, obs);
            trans.RollbackNow();
        }
        if (!r.ok) {
            std::cerr << "previred_old: no se generó el archivo.\n";
            return 1;
        }
        std::cout << r.ruta << "\n";
        for (const Observacion& o : obs.filas) std::cout << o.empleado << "\t" << o.observacion << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "previred_old: " << e.what() << "\n";
        return 1;
    }
}
