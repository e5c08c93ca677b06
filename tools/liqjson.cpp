// Verification tool: computes (or reloads) one employee-month's payslip from
// a data folder and prints the payslip record as JSON, so that tests and
// people can check figures from outside the program.  Message boxes are
// answered with their default button; a payslip that cannot be computed or
// reloaded ends the program with status 1 and its message on stderr.
//
//   liqjson <data folder> <company id> <employee id> <yyyymm> [--leer] [--mes-trabajo yyyymm]
//
// --leer reloads the stored payslip instead of computing it.  Everything runs
// in a transaction that is rolled back: the data folder is left as it was.
// --mes-trabajo takes another working month than the company's.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "app/EmpDb.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/EmpresaMantAbrir.h"
#include "payroll/LeeLiquidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"
#include "LogTemporal.h"

namespace fs = std::filesystem;
using namespace qsr;

namespace {

// The console box, remembering the last text for the failure report.
class SinkHerramienta : public ConsoleMsgSink {
public:
    // Keeps a copy of each text before the console shows it, so the last message raised by the
    // engine can explain a failure. main clears it just before the payslip step, so messages from
    // opening the data are not reported as the payslip's.
    int16_t Show(const std::string& text, int32_t style) override {
        ultimo = text;
        return ConsoleMsgSink::Show(text, style);
    }
    // Empty means no box has been shown since the last clear; main then falls back to a fixed
    // message.
    std::string ultimo;
};

using L = RegLiquidacion;
// Pairs a JSON key with a pointer to one member of RegLiquidacion. The variant's alternative, one
// of five member types, decides in Valor how the value is written.
struct Campo {
    const char* nombre;
    std::variant<int32_t L::*, float L::*, double L::*, bool L::*, std::string L::*> p;
};
// The key is the member name turned into a string, so a key always matches its field. A field
// whose type is not one of the variant's five would not compile here.
#define C(f) Campo{#f, &L::f}
// Every field of the record, in its order.
const Campo kCampos[] = {
    C(idEmpl), C(AnoMes), C(AnoMesAnt), C(LiqLeida), C(FechaRef), C(TieneEmplHist), C(Fecha), C(FVersion),
    C(FIngreso), C(AnosServ), C(FRecVacac), C(Cargo), C(FTermino), C(TipoPlazo), C(Vigente), C(AnosPrevios),
    C(MesesPrevios), C(AjVacaProg), C(VacaUsadas), C(BaseVacaAnual), C(VigenteLista), C(Patronal), C(SegAccPat),
    C(SegAccEmpl), C(SegAcc), C(SegAccSanna), C(Pensionado), C(EdadPension), C(ColMovFija), C(Titulo), C(bGrabar),
    C(Grabada), C(Nombre), C(Nombres), C(ApPaterno), C(ApMaterno), C(RUT), C(FNacim), C(Edad), C(Nacional), C(Sexo),
    C(email), C(TSueldo), C(SueldoBase), C(SueldoDiario), C(AjusteLey20281), C(BonoRebLey20281), C(BonosGratif),
    C(BaseGratif), C(Gratif), C(GratifLegal), C(TopeGratif), C(ReliqUTM), C(ReliqFijo), C(ReliqImpTrib), C(Bono),
    C(BonoNoImp), C(BonoTribNoImp), C(BonoImpNoTrib), C(BonoAjuste), C(BonosSemCorr), C(ValSemCorr), C(BonosHExtra),
    C(BonoDomingo), C(BonoDomingoEx), C(HorasDom), C(HrsExtraDom), C(Colac), C(Moviliz), C(Anticipo), C(Prestamo),
    C(Comision), C(DiasPactados), C(DiasCalMes), C(DiasNoTrab), C(DiasNoDescontados), C(HorasNoTrab), C(DiasAjusteFeb), C(DiasTrab),
    C(DiasTrabReal), C(DiasTrabLib), C(DiasTrabLiq), C(IngresoTerminoMes), C(DiasFueraContrato), C(DiasFest),
    C(DiasPago), C(DiasSinLic), C(DiasLic), C(DiasLicTotal), C(DiasVacac), C(DiasVacacHab), C(DiasLicenc),
    C(FactorDiasPago), C(FactorColMov), C(FactorDiasTrab), C(FactorSinLic), C(PTPesado), C(CotTPesado),
    C(TotNoTribut), C(TotTribut), C(ImponTotal), C(ImpSegCesRef), C(ImponPrev), C(bSegCes), C(OptSegCes),
    C(ImpSegCesSueldo), C(bImpSegCes), C(ImpSegCes), C(ImponSegCesEmpl), C(ImponSegCes), C(ImponSegCesGrabar),
    C(TasaSegCesTrab), C(TasaSegCesEmpr), C(SegCes), C(SegCesEmpl), C(idAFPSegCes), C(TotOtrosDesc), C(ImponSanna),
    C(Impto), C(MayorRet), C(IsapreNombre), C(IsapreUF), C(ValGesPs), C(ValGes), C(TValGes), C(AdicSaludPs),
    C(AdicSalud), C(monAdicSalud), C(Salud7), C(AdicIsapre), C(Isapre), C(DifTope7), C(AdicRebajado), C(Regimen),
    C(idIsapre), C(AFPNombre), C(ComisAFP), C(CotAFP10), C(AdicAFP), C(CotAdicAfp), C(ComisAFPPs), C(AFP), C(idAFP),
    C(AFP_FCS), C(TieneSIS), C(bImpSIS), C(ImpSISSueldo), C(ImponSIS), C(ComSIS), C(CotSISEmpl), C(CotSISEmpr),
    C(IdExCajaReg), C(ExCajaReg), C(PorcRegAnt), C(DiasAntesIndef), C(nAPV), C(APV), C(APVRegB), C(DepConv),
    C(DConv), C(nAPVC), C(APVCEmpl), C(APVCRegB), C(APVCEmpr), C(BaseAPV), C(nCuenta2), C(AFPCuenta2), C(AfVolAFP),
    C(AfVolCodAFP), C(TipoAfVol), C(ValorCapVol), C(ValorAhorroVol), C(AfVolCap), C(AfVolAhorro), C(AfVolUltCoti),
    C(nCredCaja), C(CredCCAFValor), C(CargasRetro), C(idCajaLiq), C(CCAF), C(SegCovid), C(MontoCovid), C(bRetenc3P),
    C(Retenc3P), C(TotPrevision), C(BImponImpUnic), C(SinImpto), C(CodSind), C(TasaIndemTE), C(IndemTE),
    C(TotalHaberes), C(TotDescuentos), C(SubLiquido), C(LiqAntigua), C(Liquido), C(DiasMensuales), C(DiasSemana),
    C(HorasSem), C(nHorasExt), C(nHorasExt100), C(HorasExt), C(HorasExt100), C(OtrasHrsExt), C(nOtrasHrsExt),
    C(ValNoTrab), C(MinAtrasos), C(DescAtraso), C(AsigFamiliar), C(NCargasFam), C(NCargasMat), C(NCargasInv),
    C(TramoAsigFam), C(idZona), C(RebZona), C(RebBImptoEx), C(OtrosDesc), C(idCCosto), C(CCosto), C(Descrip),
    C(ValorUTM), C(ValorUF), C(ValorUFAnt), C(IMM), C(IMMGeneral), C(TopeAFPUF), C(TopeAFCUF), C(TopeImpPs),
    C(TopeAFPPs), C(TopeAFCPs), C(FactorDias), C(SaludDeducible), C(nReliq), C(RelMonto), C(RelImpto), C(RelAfp),
    C(RelSIS), C(RelSalud), C(RelSegCesEmpl), C(RelSegCesEmpr), C(RelSegAcc), C(RelCCAF), C(RelRetenc3P),
    C(NoLibroRemu), C(SubTrabJoven), C(TipoTrab), C(TipoMov21227), C(Desde21227), C(DiaDesde21227), C(Hasta21227),
    C(Dias21227), C(Reduc21227), C(DiasVacac21227), C(DiasVacacHab21227), C(ImponPactado21227),
    C(TienePactado21227), C(PRenta21227), C(PlanUF21227), C(PlanPs21227), C(ImponAfp21227), C(ImponSCTrab21227),
    C(ImponSC21227), C(PagoAFC21227), C(ImponSis21227), C(ImponRefSC21227), C(ImponRefPrev21227), C(ImponAcc21227),
    C(CotAfp21227), C(CotSis21227), C(CotSalud21227), C(CotAcc21227), C(CotCCAF21227), C(Salud7Red21227),
    C(CotSCesTrab21227), C(CotSCesEmpr21227), C(SaludPlan), C(DiasLic21227), C(DiasNT21227), C(ValNoTrab21227),
    C(TipoJorn), C(TipoDiscap), C(Notas),
};
#undef C

std::string Texto(const std::string& s) {
    std::string o = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': o += "\\\""; break;
            case '\\': o += "\\\\"; break;
            case '\n': o += "\\n"; break;
            case '\r': o += "\\r"; break;
            case '\t': o += "\\t"; break;
            default:
                if (c < 0x20) {
                    char b[8];
                    // Six characters plus the terminating NUL fit in the 8-byte buffer.
                    std::snprintf(b, sizeof b, "\\u%04x", c);
                    o += b;
                } else {
                    o += static_cast<char>(c);
                }
        }
    }
    return o + "\"";
}

// Shortest decimal forms: a float prints as typed (2.3, not 2.2999999).
template <class T>
std::string Numero(T v) {
    // to_chars writes no terminating NUL, so the result is built from the start of the buffer up
    // to the returned end pointer. Integers come out as plain decimal, e.g. 202401.
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// std::visit instantiates the lambda for the member type the variant holds. bool gives the JSON
// literals true/false, std::string goes through Texto, and int32_t, float and double go through
// Numero.
std::string Valor(const L& liq, const Campo& c) {
    return std::visit(
        [&](auto p) -> std::string {
            // A reference into the record, so string fields are read in place.
            const auto& v = liq.*p;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return Texto(v);
            else
                return Numero(v);
        },
        c.p);
}

// Writes at most n objects and never more than the vector holds. For example, n = 3 with a vector
// of 2 entries gives two objects, and n of 0 or below gives []. The caller passes the record's own
// count field for each list.
template <class E, class F>
std::string Lista(const std::vector<E>& lista, int32_t n, F campos) {
    std::string o = "[";
    // The size is cast to int32_t so that it can be compared with the signed count n.
    for (int32_t i = 0; i < n && i < static_cast<int32_t>(lista.size()); ++i) {
        if (i > 0) o += ", ";
        o += "{" + campos(lista[static_cast<size_t>(i)]) + "}";
    }
    return o + "]";
}

// Writes one line per kCampos entry in table order. Every line ends in a comma because the four
// lists always follow; only the last list, ListaCredCaja, ends without one, which keeps the object
// valid JSON.
std::string Json(const L& liq) {
    std::string o = "{\n";
    for (const Campo& c : kCampos) o += "  " + Texto(c.nombre) + ": " + Valor(liq, c) + ",\n";
    o += "  \"ListaAPV\": " + Lista(liq.ListaAPV, liq.nAPV, [](const ApvEntry& e) {
             return "\"idAPVEmp\": " + Numero(e.idAPVEmp) + ", \"APV\": " + Texto(e.APV) +
                    ", \"idRegimen\": " + Numero(e.idRegimen) + ", \"TipoAPV\": " + Numero(e.TipoAPV) +
                    ", \"ValorAPV\": " + Numero(e.ValorAPV) + ", \"ValorAPVPs\": " + Numero(e.ValorAPVPs) +
                    ", \"CodPrevired\": " + Texto(e.CodPrevired) + ", \"TipoDepConv\": " + Numero(e.TipoDepConv) +
                    ", \"ValorDepConv\": " + Numero(e.ValorDepConv) + ", \"ValorDepConvPs\": " +
                    Numero(e.ValorDepConvPs);
         }) + ",\n";
    o += "  \"ListaAPVC\": " + Lista(liq.ListaAPVC, liq.nAPVC, [](const ApvcEntry& e) {
             return "\"IdAPVCEmp\": " + Numero(e.IdAPVCEmp) + ", \"APV\": " + Texto(e.APV) +
                    ", \"idRegimen\": " + Numero(e.idRegimen) + ", \"TipoAPV\": " + Numero(e.TipoAPV) +
                    ", \"ValorEmpleado\": " + Numero(e.ValorEmpleado) + ", \"ValorPsEmpleado\": " +
                    Numero(e.ValorPsEmpleado) + ", \"ValorEmpresa\": " + Numero(e.ValorEmpresa) +
                    ", \"ValorPsEmpresa\": " + Numero(e.ValorPsEmpresa);
         }) + ",\n";
    o += "  \"ListaCuenta2\": " + Lista(liq.ListaCuenta2, liq.nCuenta2, [](const Cuenta2Entry& e) {
             return "\"idCuenta2Emp\": " + Numero(e.idCuenta2Emp) + ", \"TipoCuenta2\": " + Numero(e.TipoCuenta2) +
                    ", \"ValorCuenta2\": " + Numero(e.ValorCuenta2) + ", \"ValorCuenta2Ps\": " +
                    Numero(e.ValorCuenta2Ps);
         }) + ",\n";
    o += "  \"ListaCredCaja\": " + Lista(liq.ListaCredCaja, liq.nCredCaja, [](const CredCajaEntry& e) {
             return "\"IdCredCaja\": " + Numero(e.IdCredCaja) + ", \"Caja\": " + Texto(e.Caja) +
                    ", \"TipoDesc\": " + Numero(e.TipoDesc) + ", \"TipoValor\": " + Numero(e.TipoValor) +
                    ", \"ValorCuota\": " + Numero(e.ValorCuota) + ", \"ValorCuotaPS\": " + Numero(e.ValorCuotaPS) +
                    ", \"CuotaActual\": " + Numero(e.CuotaActual) + ", \"NCuotas\": " + Numero(e.NCuotas);
         }) + "\n";
    return o + "}\n";
}

// Accepts only a string made wholly of an optional minus sign and digits that fits in int32_t and
// is above zero. "202401" gives 202401, while "2024x", "", "0", "-5", " 5" and "+5" all throw. A
// QsrError thrown here reaches main's catch and ends the run with status 1.
int32_t Entero(const std::string& s, const char* que) {
    int32_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v <= 0)
        throw QsrError(kErrTypeMismatch, std::string("Valor no válido para ") + que + ": " + s);
    return v;
}

// Status 2 keeps a command-line mistake apart from a failed run, which ends with status 1.
int Uso() {
    std::cerr << "Uso: liqjson <carpeta de datos> <idEmpresa> <idEmpl> <aaaamm> [--leer] [--mes-trabajo aaaamm]\n";
    return 2;
}

// Opens the company's data: its row of the common database and, when
// companies live in files of their own, its file.
void AbreEmpresa(int32_t idEmpresa) {
    {
        // An unknown company throws before EmpresaActual is touched. The AnoMes read here is the
        // company's working month.
        Consulta q("SELECT IdEmpresa, RazonSoc, AnoMes FROM Empresas WHERE IdEmpresa=?", {DbValue(idEmpresa)});
        if (q.Eof()) throw QsrError(kErrInternal, "No existe la empresa " + std::to_string(idEmpresa) + ".");
        EmpresaActual.idEmpresa = idEmpresa;
        EmpresaActual.RazonSoc = q.Txt("RazonSoc");
        EmpresaActual.AnoMes = q.Lng("AnoMes");
    }
    // EmprSeparadas is consulted only after LoadEmpSep. When it is false, no company file is
    // opened and the common database alone serves.
    LoadEmpSep();
    if (EmprSeparadas && !OpenEmpDb(idEmpresa))
        throw QsrError(kErrInternal, "No se pudo abrir la base de datos de la empresa.");
}

// The open company's options; the engine reads the program's session.
void CargaEmpresa(PayrollContext& ctx) {
    // Options are loaded into the context's session first, then CambioEmpresa is called on the
    // same context. main calls this only after opening the transaction.
    if (!LoadEmpConfig(ctx.sesion)) throw QsrError(kErrInternal, "No se pudieron leer las opciones de la empresa.");
    ctx.CambioEmpresa();
}

}  // namespace

// The steps run in a fixed order: parse the arguments, fix the folders, open the common database
// and the company, open the transaction, load the options, check the employee, compute or reload
// the payslip, roll back, and print. Any exception along the way ends the run with status 1.
int main(int argc, char** argv) {
    // Flags may appear anywhere among the four positional arguments.
    std::vector<std::string> args(argv + 1, argv + argc);
    bool leer = false;
    int32_t mesTrabajo = 0;
    std::vector<std::string> pos;
    SinkHerramienta sink;
    SetMsgSink(&sink);
    const herramientas::LogTemporal log("liqjson");
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            // "--mes-trabajo" given as the last argument has no value, so it falls to the "--"
            // branch and prints the usage. The same happens to any unknown option, before anything
            // is opened.
            if (args[i] == "--leer")
                leer = true;
            else if (args[i] == "--mes-trabajo" && i + 1 < args.size())
                mesTrabajo = Entero(args[++i], "--mes-trabajo");
            else if (args[i].rfind("--", 0) == 0)
                return Uso();
            else
                pos.push_back(args[i]);
        }
        // Exactly four positionals are required: folder, company, employee and month.
        if (pos.size() != 4) return Uso();
        // Made absolute so that both parent_path and the later comparison with DataFolder work for
        // a relative argument. For example, "datos" run from /w gives /w/datos, whose parent is
        // /w.
        const fs::path carpeta = fs::absolute(pos[0]);
        const int32_t idEmpresa = Entero(pos[1], "idEmpresa");
        const int32_t idEmpl = Entero(pos[2], "idEmpl");
        // Only checked to be positive; the month part is not range-checked here.
        const int32_t anoMes = Entero(pos[3], "aaaamm");
        // Checked before any setup, so a mistyped folder stops here with status 1.
        if (!fs::exists(carpeta / kComDbName))
            throw QsrError(kErrFileNotFound, "No existe " + (carpeta / kComDbName).string() + ".");

        // As with the program's option Dir: the data folder's parent is the
        // work folder; the log goes apart (LogTemporal).
        SetCmdLine({"/Dir=" + carpeta.string() + "/"});
        SetWorkDir(carpeta.parent_path().string());
        InitQel();
        log.Aplica();
        // Only the named folder: never a database created elsewhere.
        if (fs::path(DataFolder()) / kComDbName != carpeta / kComDbName)
            throw QsrError(kErrInternal, "La carpeta de datos no se pudo fijar: " + DataFolder());
        if (!OpenComDb()) throw QsrError(kErrInternal, "No se pudo abrir la base de datos común.");
        // Whatever the opening or the calculation writes (missing option
        // rows, peso values of the month's lines, the carry-over) is taken
        // back at the end: the data folder is left as it was.
        AbreEmpresa(idEmpresa);
        DbTransaction trans(DbSession.Db);
        PayrollContext& ctx = Payroll();
        CargaEmpresa(ctx);
        // Zero keeps the company's month. The override changes only the context's copy,
        // ctx.empresa, and leaves EmpresaActual as read from Empresas.
        if (mesTrabajo > 0) ctx.empresa.AnoMes = mesTrabajo;
        {
            // The employee must belong to the given company; an employee of another company is
            // rejected like a missing one.
            Consulta q("SELECT idEmpl FROM Empleados WHERE idEmpl=? And idEmpresa=?",
                       {DbValue(idEmpl), DbValue(idEmpresa)});
            if (q.Eof())
                throw QsrError(kErrInternal, "No existe el empleado " + std::to_string(idEmpl) + " en la empresa " +
                                                 std::to_string(idEmpresa) + ".");
        }
        // From here on, ultimo can only hold a message raised by reloading or computing the
        // payslip.
        sink.ultimo.clear();

        RegLiquidacion liq;
        liq.idEmpl = idEmpl;
        liq.AnoMes = anoMes;
        bool ok;
        if (leer) {
            // A false result with no message shown gets a fixed text, so stderr always names a
            // cause.
            ok = LeeLiquidacion(ctx, liq, true);
            if (!ok && sink.ultimo.empty()) sink.ultimo = "No hay liquidación grabada para ese mes.";
        } else {
            ok = CalcLiquidacion(ctx, liq);
        }
        // Rolled back on both outcomes, before anything is printed.
        trans.RollbackNow();
        if (!ok) {
            // The engine's last message is preferred; the generic text is used only when none was
            // shown.
            std::cerr << "liqjson: " << (sink.ultimo.empty() ? "no se pudo obtener la liquidación." : sink.ultimo)
                      << "\n";
            return 1;
        }
        // JSON reaches stdout only when the payslip was obtained, so a caller can parse stdout
        // whenever the status is 0.
        std::cout << Json(liq);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "liqjson: " << e.what() << "\n";
        return 1;
    }
}
