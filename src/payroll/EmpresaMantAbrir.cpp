// Opening a company: its data and working month (see EmpresaMantAbrir.h).
#include "payroll/EmpresaMantAbrir.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/AppState.h"
#include "app/EmpConfig.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "app/EmpresaServicios.h"
#include "common/Clock.h"
#include "common/Log.h"
#include "payroll/Comunas.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/EmpresaMant.h"
#include "payroll/MesEmpr.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {

namespace {
std::string Txt(int64_t n) { return std::to_string(n); }
}  // namespace

int32_t MesAbiertoEmpresa(int32_t idEmpresa) {
    const std::string id = Txt(idEmpresa);
    const int32_t ultimo = static_cast<int32_t>(
        LeeNumero("SELECT Max(AnoMes) as Mes, Count(*) as nMes FROM AnoMesEmpr WHERE idEmpresa=" + id, "Mes"));
    if (ultimo <= 0) return 0;
    // The latest twelve months end with the latest one.
    const int32_t desde = AnoMesAdd(ultimo, -11);
    return static_cast<int32_t>(LeeNumero("SELECT Min(AnoMes) as Mes FROM AnoMesEmpr WHERE idEmpresa=" + id +
                                              " And (Cierre Is NULL OR Cierre=0) And AnoMes >=" + Txt(desde),
                                          "Mes"));
}

bool CierraMesesAnteriores(int32_t idEmpresa, int32_t mes) {
    if (mes <= 0) return true;
    return ExecSql(DbSession.Db,
                   "UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=" + Txt(idEmpresa) + " And AnoMes <" + Txt(mes) +
                       " And (Cierre Is NULL OR Cierre=0)",
                   true) >= 0;
}

bool CargaDatosEmpresa(PayrollContext& ctx, int32_t idEmpresa) {
    EmpresaActualRecord& actual = ctx.empresa;
    actual.idEmpresa = 0;
    actual.AnoMes = 0;
    const std::string id = Txt(idEmpresa);
    try {
        int32_t mes = MesAbiertoEmpresa(idEmpresa);
        CierraMesesAnteriores(idEmpresa, mes);

        Consulta q("SELECT RazonSoc, e.idEmpresa, e.Direccion,Rut,MaxAnoMes,MinAnoMes,CodComuna,CodCiudad,CodRegion"
                   ",NomRep,RutRep, Giro, Telefono, idBanco, CtaBanco, e.AnoMes, xdtConvenio , e.DirecNro, e.DirecOfi"
                   " FROM Empresas as e LEFT JOIN QryMaxAnoMes ON e.idEmpresa=QryMaxAnoMes.idEmpresa"
                   " WHERE e.idEmpresa=" +
                   id);
        if (q.Eof()) {
            Informa({TipoAviso::Advertencia, "No se encontró información para la empresa seleccionada."});
            return false;
        }
        EmpresaActualRecord e = actual;
        e.idEmpresa = idEmpresa;
        e.Rut = CLngVb(Val(q.Txt("Rut")));
        e.RazonSoc = q.Txt("RazonSoc");
        e.Giro = q.Txt("Giro");
        e.Direccion = TrimBlanks(q.Txt("Direccion") + " " + q.Txt("DirecNro") + " " + q.Txt("DirecOfi"));
        e.CodComuna = q.Lng("CodComuna");
        e.Comuna = GetNomComuna(e.CodComuna);
        e.Ciudad = GetNomCiudad(q.Lng("CodCiudad"));
        e.CodRegion = static_cast<uint8_t>(q.Lng("CodRegion"));
        e.Region = GetNomRegion(e.CodRegion);
        e.Telefono = q.Txt("Telefono");
        e.RutRep = CLngVb(Val(q.Txt("RutRep")));
        e.NomRep = q.Txt("NomRep");
        e.xdtConvenio = q.Txt("xdtConvenio");
        e.CtaBanco = q.Txt("CtaBanco");
        e.MinAnoMes = q.Lng("MinAnoMes");
        e.MaxAnoMes = q.Lng("MaxAnoMes");
        if (mes <= 0) mes = std::max(q.Lng("AnoMes"), e.MaxAnoMes);
        e.AnoMes = mes;
        // The mail and web addresses are those of this company, not of the
        // company whose window saved last.
        {
            Consulta c("SELECT Fax, email, Web FROM Empresas WHERE idEmpresa=" + id);
            if (!c.Eof()) {
                e.Fax = c.Txt("Fax");
                e.Email = c.Txt("email");
                e.Web = c.Txt("Web");
            }
        }
        if (e.MinAnoMes > 0 && e.MaxAnoMes > 0) {
            // Stored payslips outside the month rows widen the company's range:
            // the first result before it and the last one after it, each
            // read at an end of the results' index by company and month
            // (not by walking every result row of the company).
            Consulta r("SELECT (SELECT AnoMes FROM Resumen WHERE idEmpresa=? And AnoMes <? ORDER BY AnoMes LIMIT 1)"
                       " as Mn, (SELECT AnoMes FROM Resumen WHERE idEmpresa=? And AnoMes >? ORDER BY AnoMes DESC"
                       " LIMIT 1) as Mx",
                       {DbValue(idEmpresa), DbValue(e.MinAnoMes), DbValue(idEmpresa), DbValue(e.MaxAnoMes)});
            if (!r.Eof()) {
                const int32_t mn = r.Lng("Mn");
                const int32_t mx = r.Lng("Mx");
                if (mn > 0 && mn < e.MinAnoMes) e.MinAnoMes = mn;
                if (mx > 0 && mx > e.MaxAnoMes) e.MaxAnoMes = mx;
            }
        }
        const std::string liq = QelEnv.WorkDir + "/Liquidaciones";
        std::error_code ec;
        std::filesystem::create_directories(liq, ec);  // a folder that cannot be made never stops an opening
        e.DirLiquidaciones = liq + "/" + Txt(e.Rut);
        actual = e;
    } catch (const QsrError&) {
        // The database layer has reported the failed query.
        actual.idEmpresa = 0;
        return false;
    }
    return true;
}

void LimpiaEmpresa(Sesion& sesion) {
    EmpresaActualRecord& e = sesion.empresa;
    e.Rut = 0;
    e.RazonSoc.clear();
    e.Direccion.clear();
    e.Comuna.clear();
    e.Ciudad.clear();
    e.AnoMes = 0;
    e.idEmpresa = 0;
    sesion.opciones.ValidaRut = 1;
}

void LimpiaEmpresa() { LimpiaEmpresa(SesionPrograma()); }

std::string AvisoMesTrabajo(int32_t anoMes, double hoy) {
    if (anoMes <= 0) return "";
    const int y = anoMes / 100;
    const int m = anoMes % 100;
    const double d = DateSerialVb(y, m, 1);
    const std::string texto = FmtMesAno(d, 0);
    const int hy = YearVb(hoy);
    const int hm = MonthVb(hoy);
    if (anoMes > hy * 100 + hm)
        return "El año-mes de esta empresa, " + texto + ", es posterior al mes actual.";
    if (y * 12 + m < hy * 12 + hm - 1)
        return "ATENCIÓN\r\n\r\nEl año-mes de esta empresa, " + texto +
               ", es muy antiguo,\r\nrecuerde realizar el proceso 'Cierre de Mes' al finalizar cada mes.";
    return "";
}

bool UpdImpuestos2013(int32_t anoMes) {
    if (anoMes != kMesImpto2013) return false;
    const std::string clave = Txt(kMesImpto2013) + "Upd";
    if (Val(ReadIni(CfgFile, "Impto", clave, "0")) != 0) return false;
    // Only brackets known to be stored are marked done; otherwise the next
    // opening rebuilds them again (a rebuild replaces the month's whole).
    // A failed statement shows no box while the brackets are written: it is
    // told here, once they are rolled back.
    try {
        GuardadoQueAvisa avisa;
        if (!UpdImpuestos(anoMes, -1)) {
            const std::string causa = avisa.Callo() ? "\r\n\r\n" + avisa.Frase() : std::string();
            Informa({TipoAviso::Advertencia,
                     "No se pudieron grabar los tramos del impuesto de enero de 2013; se intentará otra vez al abrir "
                     "la empresa." + causa});
            return false;
        }
    } catch (const QsrError& e) {
        if (!EsConfirmacionIncierta(e)) throw;
        WriteLog("UpdImpuestos2013: " + std::string(e.what()));
        Informa({TipoAviso::Advertencia, e.what()});
        return false;
    }
    WriteIni(CfgFile, "Impto", clave, std::string("1"));
    return true;
}

bool AbreEmpresaDatos(PayrollContext& ctx, int32_t idEmpresa) {
    if (!CargaDatosEmpresa(ctx, idEmpresa)) return false;
    ctx.CambioEmpresa();
    LoadMesEmpr(ctx, ctx.empresa.AnoMes, ctx.gMesEmpr);
    return true;
}

namespace {
// The last day on which the Law 21.227 notice is shown at an opening.
constexpr int kFinAvisoLey21227[3] = {2020, 5, 12};
}  // namespace

void AbreEmpresaFin(PayrollContext& ctx) {
    const ServiciosEmpresaRecord& svc = ServiciosEmpresa();
    LoadEmpConfig(ctx.sesion);
    ChkConvBco(ctx);
    LoadOpcVer(ctx);
    if (svc.LoadCfgCCostosAdv) svc.LoadCfgCCostosAdv();

    const std::string aviso = AvisoMesTrabajo(ctx.empresa.AnoMes, Today());
    if (!aviso.empty()) Informa({TipoAviso::Advertencia, aviso});
    UpdImpuestos2013(ctx.empresa.AnoMes);

    // From here nothing stops the opening.
    try {
        if (TrimBlanks(ctx.empresa.xdtConvenio).empty() && svc.xdtGetConv) {
            std::string convenio;
            if (svc.xdtGetConv(convenio, false) == 0 && !convenio.empty() && svc.AvisoXData)
                svc.AvisoXData("Open", convenio);
        }
        RepairSueldosPK(ctx);
        if (svc.xdtCheck) {
            try {
                svc.xdtCheck(ctx.empresa.AnoMes);
            } catch (const std::exception& e) {
                // The opening goes on; the clerk knows the check was not made
                // (the cause, a program's text, goes to the log).
                WriteLog("AbrirEmpresa: xdtCheck: " + std::string(e.what()));
                Informa({TipoAviso::Advertencia,
                         "No se pudieron revisar los FUNes pendientes en el Portal Isapres (X-Data); el detalle "
                         "quedó en el registro del programa."});
            }
        }
        if (Today() <= DateSerialVb(kFinAvisoLey21227[0], kFinAvisoLey21227[1], kFinAvisoLey21227[2]))
            Informa({TipoAviso::Informacion, "ATENCIÓN\r\nPara aplicar la nueva Ley 21.227, Protección al Empleo, debe usar el menú Empleados >> "
                   "Movimientos de Personal.\r\nAhí debe seleccionar el Tipo de Movimiento que corresponda. "
                   "Verifique que el trabajador cumpla con los requisitos antes de incluirlo."});
    } catch (const std::exception& e) {
        WriteLog("AbrirEmpresa: " + std::string(e.what()));
    }
}

bool SueldosDeOtraEmpresa(int32_t idEmpresa) {
    return LeeNumero("SELECT Count(*) as N FROM Sueldos WHERE idEmpresa <> " + Txt(idEmpresa), "N") > 0;
}

}  // namespace qsr
