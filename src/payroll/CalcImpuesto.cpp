// Ninth stage of the payslip calculation: the base of the second-category
// income tax (taxable earnings less the worker's pension, unemployment and
// heavy-work contributions and the deductible health contribution, plus the
// re-liquidation amount, less the rebate of non-contributing foreigners, the
// regime-B voluntary savings and the extreme-zone rebate), the tax of its
// bracket or the agricultural workers' rule, and the 3 % withholding of the
// solidarity loan.
#include <algorithm>
#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/Ley21227.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"
#include "payroll/TramosImpuesto.h"

namespace qsr::calc {
namespace {

// Agricultural workers pay the income tax like everyone else from 2018; they
// paid 3.5 % of what exceeds 10 UTM until then.
constexpr int32_t kTrabAgricola = 1;
constexpr int32_t kDesdeImptoAgricola = 201801;
// Regime-B savings deducted from the base: at most 50 UF a month.
constexpr double kTopeAPVUF = 50;

}  // namespace

bool EtapaImpuesto(Calculo& c) {
    PayrollContext& ctx = c.ctx;
    RegLiquidacion& liq = c.liq;
    const bool ordinario = liq.TipoTrab != kTrabAgricola;
    double baseAgricola = 0;

    if (ordinario || liq.AnoMes >= kDesdeImptoAgricola) {
        liq.BImponImpUnic = RedondeaLng(static_cast<double>(liq.TotTribut) - liq.AFP - liq.SegCes + liq.ReliqUTM -
                                            liq.CotTPesado - liq.RebBImptoEx,
                                        "base del impuesto");
        if (liq.TipoMov21227 == kMovReduccion21227) {
            const int32_t tope7 = PesosLng(liq.TopeImpPs * liq.FactorDias * 0.07, "salud deducible");
            Suma(liq.BImponImpUnic, -static_cast<double>(liq.CotAfp21227) - liq.CotSCesTrab21227, "base del impuesto");
            Suma(liq.BImponImpUnic,
                 -static_cast<double>(PesosLng(
                     std::min<double>(static_cast<double>(liq.CotSalud21227) + liq.Isapre, tope7), "salud deducible")),
                 "base del impuesto");
        } else {
            Suma(liq.BImponImpUnic, -static_cast<double>(liq.SaludDeducible), "base del impuesto");
        }
        if (liq.BImponImpUnic < 0) liq.BImponImpUnic = 0;

        // Regime-B savings lower the base, up to 50 UF (10 % of the pension
        // cap for an employer's own salary).
        int32_t apv = RedondeaLng(static_cast<double>(liq.APVCRegB) + liq.APVRegB, "APV");
        const int32_t topeApv =
            liq.Patronal ? RedondeaLng(TopeAFP10(liq.AnoMes) * liq.ValorUFAnt, "tope APV")
                         : RedondeaLng(liq.ValorUFAnt * kTopeAPVUF, "tope APV");
        apv = std::min(apv, topeApv);
        if (liq.BImponImpUnic < apv) {
            Informa({TipoAviso::Advertencia, "El monto del APV supera la Base del Impuesto Único.\r\nCorrija y vuelva a procesar."});
            return false;
        }
        liq.BImponImpUnic = std::max(0, liq.BImponImpUnic - apv);
        baseAgricola = liq.BImponImpUnic;

        if (liq.idZona == 0 && ctx.gMesEmpr.idZona > 0) liq.idZona = ctx.gMesEmpr.idZona;

        if (liq.SinImpto) {
            liq.Impto = 0;
            liq.BImponImpUnic = 0;
        } else if (ordinario) {
            if (liq.idZona >= 1) {
                Consulta q("SELECT Porc, Tope FROM ParamZonas WHERE idZona=" + Txt(liq.idZona) +
                           " AND AnoMes = " + Txt(liq.AnoMes));
                if (q.Eof()) {
                    Informa({TipoAviso::Advertencia, "Advertencia\r\nNo se encontraron los parámetros de rebaja por zona para " +
                               FmtAnoMes(liq.AnoMes, 1)});
                } else {
                    // The zone allowance contained in a base that includes it.
                    const double porc = q.Dbl("Porc");
                    liq.RebZona = Redondea(porc * liq.BImponImpUnic / (porc + 1), 0);
                    const double tope = q.Dbl("Tope");
                    if (liq.RebZona > tope) liq.RebZona = tope;
                    liq.BImponImpUnic = PesosLng(liq.BImponImpUnic - liq.RebZona, "base del impuesto");
                }
            }
            liq.Impto = BuscaTramoImpto(liq.BImponImpUnic, liq.AnoMes, &c.ctx);
            if (liq.Impto < 0) return false;
        } else {
            liq.BImponImpUnic =
                std::max(0, RedondeaLng(static_cast<double>(liq.TotTribut) - liq.ValorUTM * 10, "base del impuesto"));
            liq.Impto = PesosLng(liq.BImponImpUnic * 0.035, "impuesto");
        }
    }

    if (liq.bRetenc3P)
        liq.Retenc3P =
            RedondeaLng(0.03 * (liq.TipoTrab == kTrabAgricola && liq.AnoMes >= kDesdeImptoAgricola && !liq.SinImpto
                                    ? baseAgricola
                                    : static_cast<double>(liq.BImponImpUnic)),
                        "retención 3%");
    liq.TotalHaberes = PesosLng(static_cast<double>(liq.TotTribut) + liq.TotNoTribut + liq.BonoImpNoTrib,
                                "total haberes");
    return true;
}

}  // namespace qsr::calc
