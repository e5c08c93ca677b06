// Fourth and fifth stages of the payslip calculation: the prorated meal and
// transport allowances, the non-taxable total, the legal gratification (25 %
// of the month's pay, at most 4.75 minimum incomes a year) or an entered one,
// the taxable total, the contribution and pension bases; then the
// unemployment-insurance and SIS bases, which in a month with medical leave
// add the pay of a reference month for the leave days.
#include <algorithm>
#include <string>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "payroll/BaseSinLicencia.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/Montos.h"
#include "payroll/TablasLegales.h"

namespace qsr::calc {
namespace {

// Before August 2011 the gratification bonuses entered the 25 % but not the
// comparison with the cap; from then on they are part of the base.
constexpr int32_t kDesdeBonosEnBaseGratif = 201108;
// The allowance bracket is checked with this margin, in pesos.
constexpr int32_t kMargenTramoAF = 2000;

void Gratificacion(Calculo& c) {
    PayrollContext& ctx = c.ctx;
    RegLiquidacion& liq = c.liq;
    const EmpConfigRecord& op = ctx.opciones;

    if (liq.GratifLegal == 1) {
        if (liq.IMMGeneral <= 0 && ctx.avisosIMM > 0) {
            c.Avisa("Atención\r\nEl monto del Ingreso Mínimo Mensual (IMM) es cero, no se puede calcular la "
                    "Gratificación.\r\nDebe actualizarlo en el menú Mantención >> Valores mensuales.");
            --ctx.avisosIMM;
        }
        // Medical leave paid by the insurer lowers the cap, unless the
        // company keeps it whole.
        double fLic = 1;
        if (liq.DiasLic - liq.DiasLicenc > 0 && !op.GratFijaLic)
            fLic = std::max(0.0, static_cast<double>(liq.DiasSinLic) / liq.DiasPactados);

        liq.BaseGratif = PesosLng(liq.SueldoBase - liq.ValNoTrab + liq.HorasExt + liq.HorasExt100 +
                                      static_cast<double>(liq.OtrasHrsExt) + liq.Comision + liq.ValSemCorr -
                                      liq.DescAtraso + liq.BonoAjuste,
                                  "base de gratificación");
        Suma(liq.BaseGratif, static_cast<double>(liq.BonoDomingo) + liq.BonoDomingoEx, "base de gratificación");
        if (liq.AnoMes >= kDesdeBonosEnBaseGratif) Suma(liq.BaseGratif, liq.BonosGratif, "base de gratificación");

        // Part time (two thirds of the legal week or less): the cap in
        // proportion to the legal week of the month.
        double fJP = 1;
        if (JornadaParcial(liq.HorasSem, liq.AnoMes) && !op.GratNoJornParc) {
            fJP = liq.HorasSem / JornadaMaxima(liq.AnoMes);
            AddNota(liq, "Jornada parcial de " + LineaJornadaParcial(liq.AnoMes) + " horas o menos (" +
                             TxtSingle(liq.HorasSem) + ").");
        }
        const int32_t tope = RedondeaLng(fLic * liq.TopeGratif * fJP, "gratificación");
        const int32_t cuarto = RedondeaLng(liq.BaseGratif * 0.25, "gratificación");
        if (tope >= cuarto) {
            liq.Gratif = cuarto;
            if (liq.AnoMes < kDesdeBonosEnBaseGratif)
                liq.Gratif = RedondeaLng((static_cast<double>(liq.BonosGratif) + liq.BaseGratif) * 0.25,
                                         "gratificación");
            const int32_t topeMes = RedondeaLng(liq.TopeGratif, "gratificación");
            if (topeMes < liq.Gratif) liq.Gratif = topeMes;
        } else {
            liq.Gratif = tope;
        }
    } else if (op.GratFija == 0) {
        // An entered gratification follows the days of the month.
        if (op.DNoTrbGrt != 0)
            liq.Gratif = RedondeaLng(liq.DiasPago * static_cast<double>(liq.Gratif) / liq.DiasPactados, "gratificación");
        else
            liq.Gratif = RedondeaLng(
                (liq.FactorSinLic - static_cast<double>(liq.DiasFueraContrato) / liq.DiasPactados) * liq.Gratif,
                "gratificación");
    }
    if (liq.Gratif < 0) liq.Gratif = 0;
}

// Asks whether the earnings fit the family-allowance bracket of the salary
// row; the allowance itself is not changed.
void AvisoTramoAsigFam(Calculo& c) {
    PayrollContext& ctx = c.ctx;
    RegLiquidacion& liq = c.liq;
    const int32_t t = liq.TramoAsigFam;
    if (t < 1 || t > 4 || !ctx.opciones.MsgAsigFam || !ctx.gMesEmpr.AsigFamPorTramo || !c.Ordinario() ||
        c.bSoloLegal)
        return;
    const auto i = static_cast<size_t>(t);
    const double total = liq.TotTribut;
    if (total > static_cast<double>(ctx.gMesEmpr.RentaHasta[i]) + kMargenTramoAF ||
        total < static_cast<double>(ctx.gMesEmpr.RentaDesde[i]) - kMargenTramoAF) {
        const bool r = Confirma("El total de haberes de '" + ProperCase(liq.Nombre) +
                                     "' está fuera del rango de Asignación Familiar seleccionado, por favor verifique "
                                     "que sea el correcto.\r\nSi el dato está correcto, no considere este mensaje."
                                     "\r\n\r\n¿Desea seguir recibiendo mensajes sobre este rango en esta sesión?", false, TipoAviso::Informacion);
        if (!r) ctx.opciones.MsgAsigFam = false;
    }
}

}  // namespace

bool EtapaHaberes(Calculo& c) {
    RegLiquidacion& liq = c.liq;
    if (!liq.ColMovFija) {
        liq.Colac = RedondeaLng(liq.Colac * liq.FactorColMov, "colación");
        liq.Moviliz = RedondeaLng(liq.Moviliz * liq.FactorColMov, "movilización");
    }
    liq.TotNoTribut = PesosLng(static_cast<double>(liq.Moviliz) + liq.Colac + liq.BonoNoImp + liq.RelMonto,
                               "haberes no tributables");

    Gratificacion(c);

    liq.TotTribut = PesosLng(liq.SueldoBase - liq.DescAtraso + liq.Gratif - liq.ValNoTrab + liq.HorasExt +
                                 liq.HorasExt100 + static_cast<double>(liq.OtrasHrsExt),
                             "haberes tributables");
    Suma(liq.TotTribut,
         static_cast<double>(liq.Bono) + liq.BonoTribNoImp - liq.BonoRebLey20281 + liq.Comision + liq.ValSemCorr +
             liq.BonoAjuste + liq.BonoDomingo + liq.BonoDomingoEx,
         "haberes tributables");
    // Family allowance bracket 0 means no bracket.
    if (liq.TramoAsigFam != 0) AvisoTramoAsigFam(c);

    liq.ImponTotal = PesosLng(static_cast<double>(liq.TotTribut) + liq.BonoImpNoTrib - liq.BonoTribNoImp + liq.ReliqFijo,
                              "total imponible");
    liq.ImponPrev = PesosLng(std::min<double>(liq.ImponTotal, Redondea(liq.TopeAFPPs * liq.FactorDias, 0)),
                             "imponible previsional");
    return true;
}

bool EtapaBasesLicencia(Calculo& c) {
    PayrollContext& ctx = c.ctx;
    RegLiquidacion& liq = c.liq;
    const double impTotal = liq.ImponTotal;

    if (liq.DiasLic > 0) {
        const bool sinSISIngresado = liq.ImponSIS < 1;
        int32_t diasRef = 0;
        BaseSinLicencia(ctx, liq, c.idReliq, diasRef, c.idReliq < 1 && !c.bSoloLegal);
        double diasLic = liq.DiasLic;
        if (liq.DiasLic > liq.DiasPactados || liq.DiasLic >= ctx.gMesEmpr.NDiasMes) diasLic = liq.DiasPactados;
        if (liq.bSegCes) liq.ImponSegCes = liq.ImpSegCesRef;
        if (liq.AnoMes >= 201204 && diasRef != 0) {
            // The leave days at the reference month's pay, plus the month's
            // own pay, within the cap.
            if (liq.bSegCes) {
                liq.ImpSegCes = PesosLng(
                    std::min<double>(static_cast<double>(liq.ImpSegCesRef) / diasRef * diasLic +
                                         std::min<double>(impTotal, liq.TopeAFCPs * liq.FactorDias),
                                     liq.TopeAFCPs),
                    "imponible seguro de cesantía");
                liq.ImponSegCes = liq.ImpSegCes;
            }
            if (liq.TieneSIS)
                liq.ImponSIS = PesosLng(static_cast<double>(liq.ImponSIS) / diasRef * diasLic +
                                            std::min<double>(impTotal, liq.TopeImpPs * liq.FactorDias),
                                        "imponible SIS");
        }
        if (liq.bSegCes) Suma(liq.ImpSegCes, liq.ReliqFijo, "imponible seguro de cesantía");
        liq.ImpSegCes = std::min(liq.ImpSegCes, liq.TopeAFCPs);

        if (liq.ImponPrev - liq.ReliqFijo > liq.ImponSIS && liq.TieneSIS && liq.AnoMes >= 201108 &&
            sinSISIngresado) {
            liq.ImponSIS = PesosLng(liq.ImponPrev - liq.ReliqFijo, "imponible SIS");
            if (!c.bSoloLegal)
                c.Avisa("Revise el cálculo del SIS porque la base de un mes anterior sin licencia es menor que la del "
                        "mes actual, se utilizará la mayor de ambas.\r\nPara corregir esto, ingrese el Imponible SIS "
                        "en la ventana de sueldos.");
        }
        if (liq.TieneSIS) {
            Suma(liq.ImponSIS, liq.ReliqFijo, "imponible SIS");
            liq.ImponSIS = PesosLng(
                std::min<double>(liq.ImponSIS, TopeImpAFP(liq.AnoMes, liq.Regimen) * liq.ValorUF), "imponible SIS");
        }
        return true;
    }

    // Without leave the month's own base, within the cap; an entered SIS
    // base stands, an entered unemployment base is used only with leave.
    if (liq.TieneSIS && liq.ImponSIS < 1) liq.ImponSIS = std::min(liq.ImponTotal, liq.TopeImpPs);
    if (liq.bSegCes) {
        if (liq.ImpSegCes < 1) liq.ImpSegCes = std::min(liq.ImponTotal, liq.TopeAFCPs);
        liq.ImponSegCes = liq.ImpSegCes;
    }
    return true;
}

}  // namespace qsr::calc
