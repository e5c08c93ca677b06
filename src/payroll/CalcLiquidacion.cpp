// The payslip calculation driver: the stages in their fixed order, the
// result flag and the one error box of a run.
#include "payroll/CalcLiquidacion.h"

#include <string>

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/ReglasLiq.h"

namespace qsr {
namespace {

// The pension contribution (AFP or old-regime fund), the SIS amounts and the
// additional AFP contribution.
bool EtapaPension(calc::Calculo& c) {
    c.liq.AFP = 0;
    return ChkMas100Trab(c.ctx, c.liq);
}

using Etapa = bool (*)(calc::Calculo&);

// The order of the stages is part of the rules: each stage reads what the
// ones before it left in the record.
constexpr Etapa kEtapas[] = {
    calc::EtapaInicio,       calc::EtapaSueldo,     calc::EtapaReliquidaciones, calc::EtapaHaberes,
    calc::EtapaBasesLicencia, EtapaPension,         calc::EtapaSalud,           calc::EtapaSegCes,
    calc::EtapaImpuesto,     calc::EtapaDescuentos, calc::EtapaLiquido,
};

}  // namespace

bool CalcLiquidacion(PayrollContext& ctx, RegLiquidacion& liq, int32_t idReliq, bool bSoloLegal, bool bNoSegCes,
                     bool bNoBonos) {
    calc::Calculo c(ctx, liq, idReliq, bSoloLegal, bNoSegCes, bNoBonos);
    try {
        for (Etapa etapa : kEtapas) {
            if (!etapa(c)) {
                c.resultado = false;
                break;
            }
        }
    } catch (const QsrError& e) {
        // A full or failing disk, or a transaction the database has rolled
        // back, is the caller's to tell: a run stops whole on it.
        if (FallaTerminal(DbSession.Db, e.Number())) throw;
        // An amount beyond what a payslip can hold, or a database that could
        // not be read or written: the payslip is abandoned, with one message.
        SetErr(e);
        WriteLog("CalcLiquidacion: Error " + std::to_string(e.Number()) + " " + e.what() + " (idEmpl " +
                 std::to_string(liq.idEmpl) + ", " + std::to_string(liq.AnoMes) + ")");
        InformaError("No se pudo calcular la liquidación de " + liq.Nombre + " de " + FmtAnoMes(liq.AnoMes, 0) + ".");
        c.resultado = false;
    }
    // The month result stores the unemployment base the calculation settled.
    liq.ImponSegCesGrabar = liq.ImponSegCes;
    return c.resultado;
}

}  // namespace qsr
