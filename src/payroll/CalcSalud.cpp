// Seventh stage of the payslip calculation (after the pension contribution):
// the health contribution to an Isapre or to the public fund, split into the
// legal 7 % and the additional part; the Caja share of members of the public
// fund; the COVID insurance premium; the worker's heavy-work contribution;
// and the health amount that may be deducted from the income-tax base.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Numbers.h"
#include "common/VbFormat.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/ReglasLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr::calc {
namespace {

// The legal health contribution: 7 % of the pension base.
constexpr double kSalud7 = 0.07;
// The public health fund.
constexpr int32_t kFonasa = 1;
// A plan below this is in UF.
constexpr double kLimitePlanUF = 100;

}  // namespace

bool EtapaSalud(Calculo& c) {
    PayrollContext& ctx = c.ctx;
    RegLiquidacion& liq = c.liq;
    const MesEmpr& me = ctx.gMesEmpr;

    if (liq.idIsapre > 0) {
        double plan;
        if (liq.IsapreUF >= kLimitePlanUF) {
            plan = Redondea(liq.IsapreUF, 0) * liq.FactorSinLic;
        } else if (liq.IsapreUF > 0) {
            // A plan in UF is charged for the days without medical leave.
            int32_t planPs = 0;
            if (!MontoPorFactor("cotización isapre", liq.IsapreUF * liq.FactorSinLic, liq.ValorUF, planPs,
                                liq.Nombre))
                return false;
            plan = planPs;
        } else {
            plan = Redondea(liq.ImponPrev * kSalud7, 0);
        }
        liq.Isapre = PesosLng(plan, "cotización de salud");
        liq.SaludPlan = liq.Isapre;
        if (liq.ValGesPs > 0) {
            Suma(liq.SaludPlan, liq.ValGesPs, "plan de salud");
            liq.ValGesPs = RedondeaLng(liq.ValGesPs * liq.FactorSinLic, "GES");
            Suma(liq.Isapre, liq.ValGesPs, "cotización de salud");
        }
        if (liq.AdicSaludPs > 0) {
            Suma(liq.SaludPlan, liq.AdicSaludPs, "plan de salud");
            liq.AdicSaludPs = RedondeaLng(liq.AdicSaludPs * liq.FactorSinLic, "Adicional Salud");
            Suma(liq.Isapre, liq.AdicSaludPs, "cotización de salud");
        }
        liq.Salud7 = RedondeaLng(liq.ImponPrev * kSalud7, "salud 7%");
        // Never below the legal 7 %; a month outside the contract pays only
        // that, and a legal-only calculation leaves the additional out.
        if (liq.Salud7 < liq.Isapre && liq.Vigente) {
            liq.AdicIsapre = liq.Isapre - liq.Salud7;
            liq.DifTope7 = RedondeaLng(liq.TopeImpPs * kSalud7, "salud 7%") - liq.Salud7;
            if (c.bSoloLegal) {
                liq.Isapre = liq.Salud7;
                liq.AdicIsapre = 0;
            }
        } else {
            liq.Isapre = liq.Salud7;
            liq.AdicIsapre = 0;
        }

        if (liq.idCajaLiq > 0 && liq.idIsapre == kFonasa) {
            const double esperado = PorcCCAF(liq.AnoMes);
            if (Redondea(me.PorcCaja, 4) != esperado && !ctx.avisoPorcCCAF) {
                ctx.avisoPorcCCAF = true;
                Informa({TipoAviso::Informacion, "El porcentaje de la CCAF debería ser " + Format(esperado, "0.00%") +
                           ".\r\nPuede cambiar este porcentaje en los Parámetros Mensuales y vuelva a calcular. "
                           "También revise los porcentajes de los trabajadores con Régimen Antiguo."});
            }
            liq.CCAF = RedondeaLng(me.PorcCaja * static_cast<double>(liq.ImponPrev), "CCAF");
        }
    }

    if (me.idCiaCovid != 0 && me.PrimaCovid > 0 && liq.SegCovid)
        liq.MontoCovid = PesosLng(me.PrimaCovid < 100 ? liq.ValorUF * me.PrimaCovid : me.PrimaCovid, "seguro Covid");
    liq.CotTPesado = RedondeaLng(liq.PTPesado * static_cast<double>(liq.ImponPrev) / 2, "trabajo pesado");
    liq.TotPrevision = PesosLng(static_cast<double>(liq.AFP) + liq.Isapre, "total previsión");
    liq.SaludDeducible =
        PesosLng(std::min<double>(liq.Isapre, liq.TopeImpPs * liq.FactorDias * kSalud7), "salud deducible");
    return true;
}

}  // namespace qsr::calc
