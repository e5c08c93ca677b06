// Reference contribution bases for the medical-leave days of a month.
#include "payroll/BaseSinLicencia.h"

#include <algorithm>
#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr {
namespace {

// From December 2018 the fallback base adds the gratification to the base
// salary.
constexpr int32_t kDesdeGratifEnBase = 201812;

}  // namespace

// The numbers are written into the text; the join on QMov21227 with TipoMov IS NULL keeps only
// months without any such movement, and the DESC order with LIMIT 1 picks the newest.
std::string SqlMesesReferencia(const PayrollContext& ctx, const RegLiquidacion& liq, bool sinDiasNoTrab) {
    return "SELECT r.AnoMes, r.ImponSegCesEmpl, r.ImponPrev, s.DiasMensuales"
           " FROM (Resumen r INNER JOIN Sueldos s ON r.idEmpl = s.idEmpl And r.AnoMes = s.AnoMes And "
           "r.idEmpresa = s.idEmpresa)"
           " LEFT JOIN QMov21227 q ON r.idEmpl = q.idEmpl And r.AnoMes = q.AnoMes And r.idEmpresa = q.idEmpresa"
           " WHERE r.idEmpresa=" +
           std::to_string(ctx.empresa.idEmpresa) + " AND r.idEmpl=" + std::to_string(liq.idEmpl) +
           " And r.AnoMes<" + std::to_string(liq.AnoMes) + " AND r.DiasLic=0" +
           (sinDiasNoTrab ? " And r.DiasNoTrab=0" : "") + " And r.AnoMes >= " + std::to_string(AnoMesDe(liq.FIngreso)) +
           " And q.TipoMov IS NULL ORDER BY r.AnoMes DESC LIMIT 1";
}

void BaseSinLicencia(PayrollContext& ctx, RegLiquidacion& liq, int32_t idReliq, int32_t& diasRef, bool bMsg) {
    // Reset first, so every path leaves a count that belongs to this call.
    diasRef = 0;
    double gratif = 0;
    int32_t mesRef = 0;

    // Only months without days not worked are accepted as the reference here.
    Consulta q(SqlMesesReferencia(ctx, liq, true));
    if (!q.Eof()) {
        mesRef = q.Lng("AnoMes");
        // The larger of the stored unemployment and pension bases, in whole pesos; the conversion
        // names the concept when the amount leaves the range.
        const int32_t base = PesosLng(std::max(q.Dbl("ImponSegCesEmpl"), q.Dbl("ImponPrev")), "imponible de referencia");
        diasRef = q.Lng("DiasMensuales");
        // A salary row with 0 monthly days counts as 30.
        if (diasRef == 0) diasRef = 30;
        // The SANNA and SIS bases are capped at TopeImpPs; the unemployment reference is not
        // capped here, and any base already above 0 is kept.
        if (liq.ImponSanna <= 0) liq.ImponSanna = std::min(base, liq.TopeImpPs);
        if (liq.bSegCes && liq.ImpSegCesRef <= 0) liq.ImpSegCesRef = base;
        if (liq.TieneSIS && liq.ImponSIS <= 0) liq.ImponSIS = std::min(base, liq.TopeImpPs);
        // Only an ordinary month, not a re-liquidation, gets the note, and only when unemployment
        // insurance or SIS applies.
        if (idReliq == 0 && (liq.bSegCes || liq.TieneSIS)) {
            const std::string mes = FmtAnoMes(mesRef, 0);
            AddNota(liq, "Imponible de " + mes + " = $" + Format(base, "#,##0"));
        }
        // The message only when shown: a month's run computes thousands.
        if (idReliq == 0 && (liq.bSegCes || liq.TieneSIS) && bMsg) {
            std::string x = "Como " + ProperCase(liq.Nombre) + " tiene licencia,\r\npara";
            bool seguro = false;
            // An insurance is named only when its flag bImpSegCes or bImpSIS is not set.
            if (liq.bSegCes && !liq.bImpSegCes) {
                x += " el Seguro de Cesantía";
                seguro = true;
            }
            if (liq.TieneSIS && !liq.bImpSIS) {
                if (seguro) x += ",";
                x += " SIS y Ley Sanna";
            }
            x += " se usa el imponible de " + FmtAnoMes(mesRef, 0) + " ($" + Format(base, "#,##0") + ").";
            Informa({TipoAviso::Informacion, x});
        }
    } else {
        // With no reference month, the month itself and its agreed days stand in.
        mesRef = liq.AnoMes;
        diasRef = liq.DiasPactados;
        // Before December 2018 gratif stays 0, so the fallback is the base salary alone.
        if (liq.AnoMes >= kDesdeGratifEnBase) {
            // The legal gratification: 25 % of the salary, at most 4.75
            // minimum incomes a year.
            gratif = liq.GratifLegal == 1 ? Redondea(std::min(liq.SueldoBase * 0.25, liq.IMMGeneral * 4.75 / 12), 0)
                                          : static_cast<double>(liq.Gratif);
        }
        if (bMsg) {
            std::string x = "Como " + ProperCase(liq.Nombre) +
                            " tiene licencia y en el sistema no hay un mes anterior sin licencia que esté completo, para";
            if (liq.bSegCes) x += " el Seguro de Cesantía";
            if (liq.TieneSIS) x += std::string(liq.bSegCes ? "," : " el") + " SIS y Ley Sanna";
            // The message names the larger of the two bases entered in the salary row, but only
            // when both are above 0.
            if (liq.ImpSISSueldo > 0 && liq.ImpSegCesSueldo > 0) {
                x += " se usa el imponible ingresado en la ficha de sueldos ($" +
                     Format(std::max(liq.ImpSISSueldo, liq.ImpSegCesSueldo), "#,##0") + ").";
            } else if (liq.AnoMes < kDesdeGratifEnBase) {
                x += " se usa el Sueldo Base ($" + Format(liq.SueldoBase, "#,##0") + ").";
            } else {
                x += " se usa el Sueldo Base + Gratificación ($" + Format(gratif + liq.SueldoBase, "#,##0") + ").";
            }
            Informa({TipoAviso::Informacion, x});
        }
    }
    q.Cierra();

    // The fallback amount; after a reference month was found gratif is 0, and it serves only the
    // bases still at 0 or less.
    const double sueldo = gratif + liq.SueldoBase;
    if (liq.bSegCes && liq.ImpSegCesRef <= 0) liq.ImpSegCesRef = PesosLng(sueldo, "imponible de referencia");
    if (!liq.TieneSIS) {
        // Without SIS its base is cleared, even a value already entered.
        liq.ImponSIS = 0;
    } else if (liq.ImponSIS <= 0) {
        // When SIS falls back on the salary, diasRef becomes the agreed days, replacing the
        // reference month's days.
        diasRef = liq.DiasPactados;
        liq.ImponSIS = PesosLng(sueldo, "imponible SIS");
    }
    if (liq.ImponSanna <= 0) {
        // The SANNA cap here is the pension cap of the reference month at the payslip's UF, not
        // TopeImpPs.
        liq.ImponSanna = std::min(PesosLng(sueldo, "imponible Sanna"),
                                  PesosLng(TopeImpAFP(mesRef, 0) * liq.ValorUF, "tope imponible"));
    }
}

}  // namespace qsr
