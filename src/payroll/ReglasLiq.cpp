// Day factors, proration, guarded products, pension and SIS split,
// unemployment-insurance rates and the young-worker subsidy checks.
#include "payroll/ReglasLiq.h"

#include <algorithm>
#include <cmath>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {
namespace {

// Used only by CalcFactorDias, so that a factor cannot leave 0..1 even when the days worked or the
// leave days exceed the agreed days.
double Entre01(double f) {
    return std::clamp(f, 0.0, 1.0);
}

}  // namespace

void CalcFactorDias(PayrollContext& ctx, RegLiquidacion& liq) {
    // The cast makes the comparison happen in float, the type DiasTrab is compared as.
    if (static_cast<float>(liq.DiasPactados) <= liq.DiasTrab) {
        liq.FactorDiasTrab = 1;
        liq.FactorSinLic = 1;
        return;
    }
    // DiasPactados is above DiasTrab, which is never negative: no division by 0.
    const double base = liq.DiasPactados;
    int32_t diasMes = ctx.gMesEmpr.NDiasMes;
    // When the company-month has no day count of its own, the calendar days of the payslip's month
    // are used instead.
    if (diasMes <= 0) diasMes = DiasDelMes(liq.AnoMes);
    if (liq.DiasLic >= static_cast<float>(diasMes)) {
        liq.FactorSinLic = 0;
    } else {
        // Example: 30 agreed days and 6 leave days give (30 - 6) / 30 = 0.8, noted as 80.0%.
        liq.FactorSinLic = Redondea((base - liq.DiasLic) / base, 6);
        if (liq.FactorSinLic < 1)
            AddNota(liq, "Días sin licencia: " + Format(liq.FactorSinLic, "0.0%"));
    }
    liq.FactorSinLic = Entre01(liq.FactorSinLic);
    // Example: 15 days worked of 30 agreed gives 0.5; unlike FactorSinLic, no note is added for
    // this factor.
    liq.FactorDiasTrab = Entre01(Redondea(liq.DiasTrab / base, 6));
}

int32_t ProporcDias(const RegLiquidacion& liq, double monto, int32_t& dias, int32_t modo) {
    // Any other non-zero mode up to 100 (1, 3, negative values) takes the mode 1 path, with no
    // vacation subtraction.
    if (modo > 100) modo = 1;
    if (modo == 0) {
        dias = CIntVb(liq.DiasTrab);
        return PesosLng(monto, "proporción por días");
    }
    int32_t d = CIntVb(liq.DiasPago);
    dias = CIntVb(liq.DiasTrab);
    if (modo == 2) {
        // Example: 600000 with 30 agreed days, 20 days to pay and 5 vacation days gives d = 15, so
        // 600000 / 30 * 15 = 300000.
        d = std::max<int32_t>(0, CIntVb(d - liq.DiasVacac));
        dias = std::max<int32_t>(0, CIntVb(dias - liq.DiasVacac));
    }
    // Agreed days are 30 unless the salary row says otherwise; a record that
    // never went through the day count has none yet.
    const double base = liq.DiasPactados > 0 ? liq.DiasPactados : 30;
    return RedondeaLng(monto / base * d, "proporción por días");
}

bool MontoPorFactor(const std::string& concepto, double valor, double factor, int32_t& monto,
                    const std::string& detalle) {
    // Rounding happens before the range check, so a product just past the limit that rounds back
    // inside it is accepted.
    const double m = RedondeaPesos(valor * factor);
    // Infinite and NaN products fail this test as well. Example: 2000000 * 600 = 1.2e9 is above
    // 1073741824, so it is refused.
    if (std::isfinite(m) && m <= kMaxMontoPorFactor && m >= -kMaxMontoPorFactor) {
        monto = static_cast<int32_t>(m);
        return true;
    }
    monto = 0;
    std::string msg;
    if (!detalle.empty()) msg = detalle + ": ";
    msg += "Valor muy grande en " + concepto + "\r\n(" + Format(valor, "") + " * " + Format(factor, "") +
           " = $" + Format(m, "#,##0") + "), corrija y vuelva a intentar.";
    Informa({TipoAviso::Advertencia, msg});
    return false;
}

int32_t PesosPlanSalud(const RegLiquidacion& liq, const std::string& concepto, double valor, int32_t tipo) {
    // Any tipo other than kValorUF treats valor as pesos already. The result of MontoPorFactor is
    // ignored because pesos stays 0 on refusal.
    if (tipo != kValorUF) return PesosLng(valor, concepto);
    int32_t pesos = 0;
    MontoPorFactor(concepto, valor, liq.ValorUFAnt, pesos, liq.Nombre);
    return pesos;
}

bool ChkMas100Trab(PayrollContext& ctx, RegLiquidacion& liq) {
    liq.AFP = 0;
    if (liq.Regimen != 0) {
        // Under a non-zero Regimen the whole contribution is the old-scheme rate on ImponPrev, and
        // all of it is booked as commission.
        liq.AFP = RedondeaLng(liq.PorcRegAnt * static_cast<double>(liq.ImponPrev), "cotización ex-caja");
        liq.ComisAFPPs = liq.AFP;
        return true;
    }
    // With neither a commission nor a SIS rate, AFP stays at the 0 set above.
    if (liq.ComisAFP + liq.ComSIS == 0) return true;
    // Since August 2011 the employer pays the SIS whatever the company's size.
    if (liq.AnoMes > 201107) ctx.gMesEmpr.RangoSIS = 2;
    const double impon = liq.ImponPrev;
    // Pension fund -2 skips the 10 % and the commission, but the SIS below still applies.
    if (liq.idAFP != -2) {
        // ComisAFP is a fraction. Example: 0.0127 on 1000000 gives AFP 112700 and CotAFP10 100000.
        liq.AFP = RedondeaLng((liq.ComisAFP + 0.1) * impon, "cotización AFP");
        liq.CotAFP10 = RedondeaLng(impon * 0.1, "cotización AFP");
        if (liq.AdicAFP) {
            liq.CotAdicAfp = RedondeaLng(impon * 0.01, "cotización adicional AFP");
            liq.AFP += liq.CotAdicAfp;
        }
    }
    if (liq.TieneSIS) {
        const int32_t rango = ctx.gMesEmpr.RangoSIS;
        // The worker pays the SIS when rango is 1, or for a Patronal record from October 2011
        // unless the NoDescSisPat option is set.
        if (rango == 1 || (liq.Patronal && liq.AnoMes >= 201110 && !ctx.opciones.NoDescSisPat)) {
            liq.CotSISEmpl = RedondeaLng(impon * liq.ComSIS, "SIS");
            liq.AFP += liq.CotSISEmpl;
        } else if (rango != 2) {
            Informa({TipoAviso::Advertencia, "Falta definir si la empresa tiene más o menos de 100 trabajadores para " +
                       FmtAnoMes(liq.AnoMes, 0) + "."});
            return false;
        } else {
            // The employer's SIS is taken on ImponSIS, not on ImponPrev.
            liq.CotSISEmpr = RedondeaLng(liq.ComSIS * liq.ImponSIS, "SIS");
        }
    }
    // Continuing the example with no SIS or additional 1 %, the commission part is 112700 - 100000
    // = 12700.
    liq.ComisAFPPs = liq.AFP - liq.CotAFP10 - liq.CotSISEmpl - liq.CotAdicAfp;
    return true;
}

bool TieneSegCes(int32_t optSegCes) {
    return optSegCes == 1 || optSegCes == kOptSegCesMas11Anos;
}

void SetTasasSegCes(RegLiquidacion& liq) {
    liq.bSegCes = TieneSegCes(liq.OptSegCes);
    liq.TasaSegCesTrab = 0;
    liq.TasaSegCesEmpr = 0;
    if (!liq.bSegCes) return;
    // Option 7 before October 2013 falls through to the contract rules below.
    if (liq.OptSegCes == kOptSegCesMas11Anos && liq.AnoMes >= 201310) {
        // Over 11 years contributing: only the employer's share, reduced.
        liq.TasaSegCesEmpr = 0.008;
    } else if (liq.TipoPlazo == 1) {
        // With no severance-insurance rate the cost is split, 2.4 % for the employer and 0.6 % for
        // the worker; otherwise the employer pays 3 % alone.
        if (liq.TasaIndemTE <= 0) {
            liq.TasaSegCesEmpr = 0.024;
            liq.TasaSegCesTrab = 0.006;
        } else {
            liq.TasaSegCesEmpr = 0.03;
        }
    } else {
        liq.TasaSegCesEmpr = liq.OptSegCes == kOptSegCesMas11Anos ? 0.024 : 0.03;
    }
}

bool ChkSubTrabJoven(const RegLiquidacion& liq, bool bAviso) {
    if (!liq.SubTrabJoven) return false;
    const std::string nombre = ProperCase(liq.Nombre);
    // The checks run in order, and only the first failing one is reported. Both age bounds are
    // inclusive.
    if (liq.Edad < 18 || liq.Edad > 35) {
        if (bAviso)
            Informa({TipoAviso::Advertencia, "El trabajador " + nombre + " no tiene la edad (" + std::to_string(liq.Edad) +
                       ") para estar en el Subsidio al Trabajador Joven (STJ)."});
        return false;
    }
    // Example: with an IMM of 500000 the cap is 750000, and exactly 750000 still passes.
    if (liq.TotTribut > 1.5 * liq.IMM) {
        if (bAviso)
            Informa({TipoAviso::Advertencia, "La remuneración de " + nombre +
                       " está sobre los 1.5 IMM, no debería estar en el Subsidio al Trabajador Joven (STJ)."});
        return false;
    }
    // Years are converted to months. Example: 1 previous year, 0 years of service and 13 previous
    // months count as 25, which fails.
    const double cotizaciones = (liq.AnosPrevios + static_cast<double>(liq.AnosServ)) * 12 + liq.MesesPrevios;
    if (cotizaciones > 24) {
        if (bAviso)
            Informa({TipoAviso::Advertencia, "El trabajador " + nombre +
                       " tiene más de 24 cotizaciones, no debería estar en el Subsidio al Trabajador Joven (STJ)."});
        return false;
    }
    return true;
}

}  // namespace qsr
