// Eighth stage of the payslip calculation: the employer's and the worker's
// unemployment insurance (with the split of a month in which a fixed-term
// contract became indefinite), the household workers' indemnity, the month's
// voluntary savings with the yearly agreed-deposit limit, the total of
// pension and health deductions, and the Law 21.227 amounts.
#include <algorithm>
#include <string>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/CargaAhorros.h"
#include "payroll/Ley21227Calc.h"
#include "payroll/ReglasLiq.h"

namespace qsr::calc {
namespace {

// With more than eleven years contributing, from October 2013 only the
// employer pays, at a reduced rate.
constexpr int32_t kDesdeSoloEmpleador = 201310;
// Household workers' indemnity: at most on 90 UF.
constexpr double kTopeIndemUF = 90;
// Yearly limit of agreed deposits that do not count as income, in UF.
constexpr double kTopeDepConvUF = 900;

// The Law 21.227 bases and contributions of a month with a suspension or a
// reduction of working time.
bool MontosLey21227(Calculo& c, bool bMsg) {
    return CalcLey21227(c.ctx, c.liq, c.ctx.gMesEmpr, bMsg);
}

}  // namespace

bool EtapaSegCes(Calculo& c) {
    RegLiquidacion& liq = c.liq;

    if (liq.bSegCes) {
        liq.ImponSegCesEmpl = PesosLng(std::min<double>(liq.ImponTotal, liq.TopeAFCPs * liq.FactorDias),
                                       "imponible seguro de cesantía");
        const double tasaTrab = liq.TasaSegCesTrab;
        const double tasaEmpr = liq.TasaSegCesEmpr;
        if (liq.TipoPlazo == 1) {
            if (liq.OptSegCes == kOptSegCesMas11Anos && liq.AnoMes >= kDesdeSoloEmpleador) {
                liq.SegCesEmpl = RedondeaLng(tasaEmpr * liq.ImpSegCes, "seguro de cesantía");
                liq.TasaSegCesTrab = 0;
                liq.SegCes = 0;
            } else if (liq.DiasAntesIndef != 0) {
                AddNota(liq, "Hubo cambio de contrato de Fijo a Indefinido desde el día " +
                                 Txt(liq.DiasAntesIndef + 1) + ".");
                // For the fixed-term days the employer also pays the worker's
                // rate, as on a fixed-term contract.
                liq.SegCesEmpl =
                    RedondeaLng(static_cast<double>(liq.ImpSegCes) / 30 * liq.DiasAntesIndef * tasaTrab +
                                    tasaEmpr * liq.ImpSegCes,
                                "seguro de cesantía");
                if (!c.bNoSegCes) {
                    liq.ImponSegCesEmpl = PesosLng(static_cast<double>(liq.ImponSegCesEmpl) / 30 *
                                                       (30 - liq.DiasAntesIndef),
                                                   "imponible seguro de cesantía");
                    liq.SegCes = RedondeaLng(tasaTrab * liq.ImponSegCesEmpl, "seguro de cesantía");
                }
            } else {
                liq.SegCesEmpl = RedondeaLng(tasaEmpr * liq.ImpSegCes, "seguro de cesantía");
                if (!c.bNoSegCes) liq.SegCes = RedondeaLng(tasaTrab * liq.ImponSegCesEmpl, "seguro de cesantía");
            }
        } else {
            liq.SegCesEmpl = RedondeaLng(tasaEmpr * liq.ImpSegCes, "seguro de cesantía");
        }
    }

    if (liq.TasaIndemTE > 0) {
        const double base = std::min<double>(liq.ImponTotal, Redondea(liq.ValorUF * kTopeIndemUF, 0));
        liq.IndemTE = RedondeaLng(base * Redondea(liq.TasaIndemTE, 5), "indemnización a todo evento");
        if (liq.AnosServ > 11)
            Informa({TipoAviso::Informacion, "Pasados los 11 años de contrato, ya no se debería seguir aportando a la Indemnización a Todo "
                   "Evento."});
    }

    liq.BaseAPV = static_cast<double>(liq.TotTribut) + liq.BonoImpNoTrib - liq.BonoTribNoImp + liq.ReliqFijo;
    if (!c.bSoloLegal && liq.Vigente) {
        if (!LoadAPV(c.ctx, liq, true)) return false;
        const double acumulado = Redondea(liq.DepConv / liq.ValorUF, 2) + liq.DConv;
        if (acumulado > kTopeDepConvUF)
            Informa({TipoAviso::Informacion, "El total de Depósito Convenido acumulado del año es de " + Format(acumulado, "") +
                       " UF y supera el tope de 900 UF anuales.\r\nRecuerde que debe reliquidar Tributariamente "
                       "según ART 46 (Form. 22)."});
        if (!LoadCta2(c.ctx, liq, true)) return false;
    }
    liq.TotPrevision = PesosLng(static_cast<double>(liq.APVCEmpl) + liq.TotPrevision + liq.SegCes + liq.CotTPesado +
                                    liq.APV,
                                "total previsión");

    return MontosLey21227(c, c.Ordinario() && !c.bSoloLegal);
}

}  // namespace qsr::calc
