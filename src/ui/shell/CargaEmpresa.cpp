// Loading the open company (see CargaEmpresa.h).
#include "ui/shell/CargaEmpresa.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/AppState.h"
#include "app/EmpConfig.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "payroll/Comunas.h"
#include "payroll/MesEmpr.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

int32_t MesTrabajo(int32_t idEmpresa, int32_t anoMesEmpresa, int32_t maxAnoMes) {
    const std::string id = std::to_string(idEmpresa);
    int32_t mes = 0;
    // The latest month row of the company.
    const int32_t ultimo = static_cast<int32_t>(LeeNumero("SELECT Max(AnoMes) as Mes FROM AnoMesEmpr WHERE idEmpresa=" + id, "Mes"));
    if (ultimo > 0) {
        // Looks back over twelve months, counting the latest, and takes the earliest one not
        // closed (Cierre null or 0).
        const int32_t desde = AnoMesAdd(ultimo, -11);
        mes = static_cast<int32_t>(LeeNumero("SELECT Min(AnoMes) as Mes FROM AnoMesEmpr WHERE idEmpresa=" + id +
                                                 " And (Cierre Is NULL OR Cierre=0) And AnoMes >=" +
                                                 std::to_string(desde),
                                             "Mes"));
    }
    // When no positive month results, falls back to the larger value. For example, stored 202403
    // and latest 202405 give 202405.
    if (mes <= 0) mes = std::max(anoMesEmpresa, maxAnoMes);
    return mes;
}

bool CargaEmpresa(int32_t idEmpresa) {
    // Cleared first, so that every early return leaves no company marked as loaded.
    EmpresaActual.idEmpresa = 0;
    EmpresaActual.AnoMes = 0;
    PayrollContext& ctx = Payroll();
    ctx.empresa = EmpresaLiq{};

    try {
        int32_t minMes = 0;
        int32_t maxMes = 0;
        {
            // In its own block, so this query is closed before the Empresas query opens.
            Consulta q("SELECT Min(AnoMes) as Mn, Max(AnoMes) as Mx FROM AnoMesEmpr WHERE idEmpresa=" +
                       std::to_string(idEmpresa));
            if (!q.Eof()) {
                minMes = q.Lng("Mn");
                maxMes = q.Lng("Mx");
            }
        }
        Consulta q("SELECT RazonSoc, idEmpresa, Direccion, Rut, CodComuna, CodCiudad, CodRegion, NomRep, RutRep, "
                   "Giro, Telefono, CtaBanco, AnoMes, xdtConvenio, DirecNro, DirecOfi FROM Empresas "
                   "WHERE idEmpresa=" +
                   std::to_string(idEmpresa));
        if (q.Eof()) {
            MsgLog("No se encontró información para la empresa seleccionada.", vbExclamation);
            return false;
        }
        // Built on a copy. A throw before the assignment below leaves EmpresaActual as the reset
        // above left it. Fields not set here keep their previous values.
        EmpresaActualRecord e = EmpresaActual;
        e.idEmpresa = idEmpresa;
        // The RUT columns are read as text and converted with Val and CLngVb.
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
        e.MinAnoMes = minMes;
        e.MaxAnoMes = maxMes;
        // Computed from the company's stored AnoMes and the latest month row.
        e.AnoMes = MesTrabajo(idEmpresa, q.Lng("AnoMes"), maxMes);
        // Only when month rows exist. For example, rows from 202301 to 202312 plus a Resumen row
        // at 202212 make MinAnoMes 202212.
        if (minMes > 0 && maxMes > 0) {
            // Stored payslips outside the month rows widen the company's range.
            Consulta r("SELECT Min(AnoMes) as Mn, Max(AnoMes) as Mx FROM Resumen WHERE idEmpresa=" +
                       std::to_string(idEmpresa) + " And ( AnoMes <" + std::to_string(minMes) + " OR AnoMes >" +
                       std::to_string(maxMes) + " )");
            if (!r.Eof()) {
                const int32_t mn = r.Lng("Mn");
                const int32_t mx = r.Lng("Mx");
                // A non-positive minimum is ignored so that it cannot lower the range.
                if (mn > 0 && mn < e.MinAnoMes) e.MinAnoMes = mn;
                if (mx > e.MaxAnoMes) e.MaxAnoMes = mx;
            }
        }
        const std::string liq = QelEnv.WorkDir + "/Liquidaciones";
        std::error_code ec;
        std::filesystem::create_directories(liq, ec);  // a folder that cannot be made never stops an opening
        e.DirLiquidaciones = liq + "/" + std::to_string(e.Rut);
        // The whole record is published in one assignment, only after every query has succeeded.
        EmpresaActual = e;
    } catch (const QsrError&) {
        // The database layer has reported the failed query.
        EmpresaActual.idEmpresa = 0;
        // Failed queries arrive as QsrError. Other exceptions are not caught here.
        return false;
    }

    // The payroll context is filled only after a successful load, and CambioEmpresa runs once its
    // fields are set.
    ctx.empresa.idEmpresa = EmpresaActual.idEmpresa;
    ctx.empresa.rutEmpresa = EmpresaActual.Rut;
    ctx.empresa.razonSocial = EmpresaActual.RazonSoc;
    ctx.empresa.anoMesTrabajo = EmpresaActual.AnoMes;
    ctx.empresa.fechaBD = FechaDb;
    ctx.CambioEmpresa();
    // Month parameters are loaded only when a working month was found.
    if (EmpresaActual.AnoMes > 0) LoadMesEmpr(ctx, EmpresaActual.AnoMes, ctx.gMesEmpr);
    LoadEmpConfig();
    // Read after LoadEmpConfig so that the option comes from the new company's configuration.
    ctx.opciones.PrtLiq = EmpConfig.PrtLiq;
    return true;
}

void LimpiaEmpresa() {
    // Only these fields are reset. Others, such as Giro and Telefono, keep the last company's
    // values until the next load.
    EmpresaActual.Rut = 0;
    EmpresaActual.RazonSoc.clear();
    EmpresaActual.Direccion.clear();
    EmpresaActual.Comuna.clear();
    EmpresaActual.Ciudad.clear();
    EmpresaActual.AnoMes = 0;
    EmpresaActual.idEmpresa = 0;
    EmpConfig.ValidaRut = 1;
    Payroll().empresa = EmpresaLiq{};
}

}  // namespace qsr
