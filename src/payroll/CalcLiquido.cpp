// Last stage of the payslip calculation: the work-accident insurance and the
// SANNA insurance of medical-leave days, the young-worker subsidy checks,
// the net pay, the additional health contribution dropped when nothing is
// left to pay it from, the Law 21.227 health contribution fitted to the
// plan, and the carry-over of a negative sub-total to the next month.
#include <algorithm>
#include <string>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/VbFormat.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/LiquidoNegativo.h"
#include "payroll/ReglasLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr::calc {
namespace {

// From 2018 the SANNA insurance of leave days is paid with the accident
// insurance; before 2017 an employer's own insurance was deducted from his pay.
constexpr int32_t kDesdeSanna = 201801;
constexpr int32_t kDesdeSegAccPatEmpresa = 201701;

void SeguroAccidentes(Calculo& c) {
    RegLiquidacion& liq = c.liq;
    const double porc = c.ctx.gMesEmpr.PorcSeguro;
    if (!liq.Patronal) {
        liq.SegAcc = RedondeaLng(porc * liq.ImponPrev, "seguro de accidentes");
        if (liq.AnoMes >= kDesdeSanna && liq.DiasLic > 0) {
            const int32_t dias = liq.DiasLic >= static_cast<float>(liq.DiasCalMes)
                                     ? 30
                                     : PesosLng(std::min(static_cast<double>(liq.DiasLic), 30.0), "días Sanna");
            liq.SegAccSanna =
                RedondeaLng(dias / 30.0 * liq.ImponSanna * TasaSanna(liq.AnoMes), "seguro Sanna");
            liq.SegAcc = std::min(
                PesosLng(static_cast<double>(liq.SegAccSanna) + liq.SegAcc, "seguro de accidentes"),
                RedondeaLng(porc * liq.TopeImpPs, "seguro de accidentes"));
        }
    } else if (liq.SegAccPat) {
        if (liq.AnoMes < kDesdeSegAccPatEmpresa) {
            liq.SegAccEmpl = RedondeaLng(porc * liq.ImponPrev, "seguro de accidentes");
            Suma(liq.TotDescuentos, liq.SegAccEmpl, "total descuentos");
        } else {
            liq.SegAcc = RedondeaLng(liq.ImponPrev * porc, "seguro de accidentes");
            if (liq.DiasLic > 0) {
                const int32_t dias = PesosLng(std::min(30.0, static_cast<double>(liq.DiasLic)), "días Sanna");
                liq.SegAccSanna =
                    RedondeaLng(dias / 30.0 * liq.ImponSanna * TasaSanna(liq.AnoMes), "seguro Sanna");
            }
        }
    }
}

void Liquidos(RegLiquidacion& liq) {
    liq.SubLiquido = PesosLng(static_cast<double>(liq.TotalHaberes) - liq.TotDescuentos, "sub total líquido");
    liq.Liquido = PesosLng(static_cast<double>(liq.SubLiquido) + liq.AsigFamiliar + liq.CargasRetro, "líquido");
}

}  // namespace

bool EtapaLiquido(Calculo& c) {
    PayrollContext& ctx = c.ctx;
    RegLiquidacion& liq = c.liq;

    SeguroAccidentes(c);
    ChkSubTrabJoven(liq, c.Ordinario());
    Liquidos(liq);

    // A month without pension base (all of it on leave) cannot pay the
    // additional health from the pay: the worker pays it to the Isapre.
    if (liq.SubLiquido < 0 && liq.Salud7 == 0 && liq.AdicIsapre > 0) {
        int32_t queda = std::max(0, PesosLng(static_cast<double>(liq.SubLiquido) + liq.AdicIsapre, "adicional"));
        if (static_cast<double>(liq.AsigFamiliar) + liq.CargasRetro >= queda) queda = 0;
        liq.AdicRebajado = liq.AdicIsapre - queda;
        liq.TotPrevision -= liq.AdicRebajado;
        liq.TotDescuentos -= liq.AdicRebajado;
        liq.Isapre -= liq.AdicRebajado;
        liq.AdicIsapre = queda;
        Liquidos(liq);
        AddNota(liq, "Se rebaja Adicional Isapre para que el Líquido no sea menor que cero.");
        Informa({TipoAviso::Informacion, "ATENCIÓN\r\nComo el líquido sería negativo por lo tanto se rebaja el Adicional Salud, que el trabajador "
               "deberá pagar directamente en la Isapre"});
    }

    // The health paid by the employer and by the unemployment fund together
    // never exceeds the plan.
    if (liq.TipoMov21227 != 0) {
        if (liq.Liquido != 0 && liq.SubLiquido > 0) {
            if (static_cast<double>(liq.SaludPlan) < static_cast<double>(liq.Isapre) + liq.CotSalud21227 &&
                liq.Isapre > 0)
                liq.CotSalud21227 = std::max(0, liq.SaludPlan - liq.Isapre);
        } else if (liq.PlanUF21227 > 0 && liq.Isapre > 0 &&
                   static_cast<double>(liq.PlanPs21227) < static_cast<double>(liq.Isapre) + liq.CotSalud21227) {
            liq.CotSalud21227 = std::max(0, liq.PlanPs21227 - liq.Isapre);
        }
    }

    // A calculation of the legal figures alone leaves an accepted carry-over
    // of the month as it is.
    if (c.Ordinario() && !c.bSoloLegal) {
        bool traspasa = false;
        if (liq.SubLiquido < 0) {
            const bool r = Confirma("El Sub Total Líquido de esta remuneración es negativo (" +
                                         Format(liq.SubLiquido, "#,##0") +
                                         ").\r\n¿Desea dejar esta liquidación en cero, agregando la diferencia como "
                                         "un bono no imponible en este mes y un préstamo a pagar en el mes siguiente?", true);
            traspasa = r;
        }
        // Called for every ordinary month, so that a carry-over made earlier
        // is undone when it is no longer wanted.
        TraspasaSaldoNeg(ctx, liq, traspasa);
    }

    // The family allowances are paid in full even when the rest is negative.
    if (static_cast<double>(liq.AsigFamiliar) + liq.CargasRetro >= 1 && liq.SubLiquido < 0)
        liq.Liquido = PesosLng(static_cast<double>(liq.AsigFamiliar) + liq.CargasRetro, "líquido");
    else
        liq.Liquido = PesosLng(static_cast<double>(liq.SubLiquido) + liq.AsigFamiliar + liq.CargasRetro, "líquido");
    return true;
}

}  // namespace qsr::calc
