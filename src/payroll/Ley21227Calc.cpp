// Law 21.227 bases, the fund's payment and the contributions of the
// movement.
#include "payroll/Ley21227Calc.h"

#include <algorithm>
#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "db/DbSession.h"
#include "payroll/LecturasMes.h"
#include "payroll/Ley21227.h"
#include "payroll/MesEmpr.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr {
namespace {

// The law's first month estimates nothing.
constexpr int32_t kPrimerMesLey = 202004;
// DS 2097: suspensions until 6 June 2021, reductions until December 2021.
constexpr int32_t kFinSuspension = 202106;
constexpr int32_t kDiaFinSuspension = 6;
constexpr int32_t kFinReduccion = 202112;
// Each kind of DS 2097 warning is shown at most this many times.
constexpr int32_t kMaxAvisos = 5;
// A fund's payment up to this value is a percentage to estimate.
constexpr int32_t kMaxPorcentaje = 100;
constexpr int32_t kPorcentajeDefecto = 70;
constexpr double kTasaSalud = 0.07;
constexpr double kTasaAfp = 0.1;
constexpr int32_t kSinAfp = -2;
constexpr int32_t kFonasa = 1;

// Agreed days per month; a record without them counts the usual 30, so that
// no proportion divides by zero.
int32_t DiasPactados(const RegLiquidacion& liq) {
    return liq.DiasPactados > 0 ? liq.DiasPactados : 30;
}

// Days of the movement over which its days not worked are prorated.
double DiasBaseMov(const RegLiquidacion& liq) {
    // The result is at least 1: DiasPactados 30 and a 16-day movement give 16, and a movement of 0
    // days gives 1.
    return std::max(1, std::min(DiasPactados(liq), liq.Dias21227));
}

// The counter lives in the function-static object AvisosLey21227 returns, so the limit counts
// across calls and employees unless something resets it.
void AvisoDS2097(int32_t& contador, const std::string& texto) {
    if (contador >= kMaxAvisos) return;
    ++contador;
    Informa({TipoAviso::Advertencia, "Atención\r\n" + texto});
}

// ---- reduction of working time ----
void BasesReduccion(PayrollContext& ctx, RegLiquidacion& liq, const MesEmpr& me, bool bMsg, int32_t& baseAfpReg) {
    // Unlike the suspension warning, this one is shown whatever bMsg is.
    if (liq.AnoMes > kFinReduccion)
        AvisoDS2097(AvisosLey21227().reduccion,
                    "Según el DS 2097 la Reducción de Jornada sólo se puede aplicar hasta el 31 de diciembre de 2021, "
                    "por favor, verifique si hubo un cambio en la ley.");
    const int32_t ip = liq.ImponPactado21227;
    // The agreed income is added to the taxable total here and the value of the days not worked is
    // taken off below, so the net change is ip minus ValNoTrab21227.
    liq.TotTribut = PesosLng(static_cast<double>(liq.TotTribut) + ip, "total tributable");

    // Leave inside the movement takes its bases from a complete month.
    if (liq.DiasLic21227 > 0) GetImponRef21227(ctx, liq, bMsg);

    // The value of the days not worked, with the agreed days the month has
    // now (the movement was loaded before the salary row).
    const double base = DiasBaseMov(liq);
    // Example: agreed 800000, base 16, 2 days off and 4 of leave give 300000. A proportion above 1
    // is held at 1.
    liq.ValNoTrab21227 = PesosLng(ip * std::min(1.0, (static_cast<double>(liq.DiasNT21227) + liq.DiasLic21227) / base),
                                  "días no trabajados");
    liq.TotTribut = PesosLng(static_cast<double>(liq.TotTribut) - liq.ValNoTrab21227, "total tributable");

    liq.ImponAfp21227 = ip - liq.ValNoTrab21227;
    // The movement's AFP base must fit under the cap together with the month's own SIS base.
    // Example: ImponSIS 2000000, a base of 600000 and a cap of 2400000 leave 400000.
    if (static_cast<double>(liq.ImponSIS) + liq.ImponAfp21227 > liq.TopeImpPs)
        liq.ImponAfp21227 = liq.TopeImpPs - liq.ImponSIS;
    // In a reduction the fund's payment equals the movement's AFP base.
    liq.PagoAFC21227 = liq.ImponAfp21227;

    liq.ImponSCTrab21227 = ip - liq.ValNoTrab21227;
    // The worker's unemployment base is capped the same way, against the AFC cap less ImponSegCes.
    if (static_cast<double>(liq.ImponSegCes) + liq.ImponSCTrab21227 > liq.TopeAFCPs)
        liq.ImponSCTrab21227 = liq.TopeAFCPs - liq.ImponSegCes;

    liq.ImponAcc21227 = liq.ImponAfp21227;
    baseAfpReg = liq.ImponAfp21227;
    // The accident insurance starts from the company's rate on the movement's base; the SANNA part
    // on the reference base is added at the end.
    liq.CotAcc21227 = PesosLng(static_cast<double>(me.PorcSeguro) * liq.ImponAcc21227, "seguro de accidentes");

    // The days off alone (leave has its own reference bases).
    const int32_t w = PesosLng(ip * std::min(1.0, static_cast<double>(liq.DiasNT21227) / base), "días no trabajados");
    // When the month's base plus the agreed income less the days off passes the AFC cap, the
    // remainder under the cap is used. Otherwise it is the worker's base without the days off,
    // plus the leave's reference base.
    if (static_cast<double>(liq.ImponSegCes) + ip - w > liq.TopeAFCPs) {
        liq.ImponSC21227 = liq.TopeAFCPs - liq.ImponSegCes;
    } else {
        liq.ImponSC21227 = PesosLng(static_cast<double>(liq.ImponSCTrab21227) - w + liq.ImponRefSC21227,
                                    "imponible seguro de cesantía");
    }
    if (liq.TieneSIS) {
        // Only with TieneSIS: the SIS base is the same sum with the pension reference, held at
        // TopeImpPs.
        liq.ImponSis21227 = PesosLng(std::min(static_cast<double>(liq.ImponSCTrab21227) - w + liq.ImponRefPrev21227,
                                              static_cast<double>(liq.TopeImpPs)),
                                     "imponible SIS");
        liq.CotSis21227 = PesosLng(liq.ImponSis21227 * liq.ComSIS, "SIS");
    }
    // Adds TasaSanna of the pension reference base, capped at TopeImpPs, to the company-rate
    // amount from above.
    liq.CotAcc21227 = PesosLng(TasaSanna(liq.AnoMes) * std::min(liq.ImponRefPrev21227, liq.TopeImpPs) + liq.CotAcc21227,
                               "seguro de accidentes");
}

// ---- suspension ----
struct Referencias {
    int32_t ref = 0;     // reference income
    int32_t refAvg = 0;  // average income of the regular months (the fund's estimate)
    int32_t refSC = 0;   // unemployment-insurance reference
};

// An agreed income of 2 or more is taken as all three references, with no query.
Referencias ReferenciasSuspension(const PayrollContext& ctx, const RegLiquidacion& liq, int32_t propio, bool bMsg) {
    Referencias r;
    const int32_t ip = liq.ImponPactado21227;
    if (ip >= 2) {
        r.ref = r.refAvg = r.refSC = ip;
        return r;
    }
    // The numeric ids and months are written into the SQL text as decimal numbers.
    const std::string filtro = " WHERE r.idEmpresa=" + std::to_string(ctx.empresa.idEmpresa) +
                               " AND r.idEmpl=" + std::to_string(liq.idEmpl);
    const std::string ingreso = std::to_string(AnoMesDe(liq.FIngreso));
    const std::string mes = std::to_string(liq.AnoMes);
    // In the law's first month the reference is the latest month since hiring with no leave and no
    // days off, taking its larger base. No such month, or a base under 1, leaves the employee's
    // own income. refAvg is 0, and that month the fund's payment is taken from the AFP base
    // instead of an estimate.
    if (liq.AnoMes == kPrimerMesLey) {
        Consulta q("SELECT r.AnoMes, r.ImponSegCesEmpl, r.ImponPrev FROM Resumen as r" + filtro + " And r.AnoMes<" +
                   mes + " AND r.DiasLic=0 And r.DiasNoTrab=0 And r.AnoMes >= " + ingreso + " ORDER BY r.AnoMes DESC");
        r.ref = propio;
        if (!q.Eof()) {
            const int32_t v =
                PesosLng(std::max(q.Dbl("ImponPrev"), q.Dbl("ImponSegCesEmpl")), "imponible de referencia");
            if (v >= 1) r.ref = v;
        }
        r.refSC = r.ref;
        r.refAvg = 0;
        return r;
    }

    Consulta q("SELECT r.AnoMes, r.ImponSegCesEmpl, r.ImponPrev, r.ImponAfp21227, r.ImponSC21227 FROM Resumen as r" +
               filtro + " And r.AnoMes >= " + ingreso + " AND r.AnoMes <" + mes +
               " And r.DiasLic=0 ORDER BY r.AnoMes DESC");
    // Newest first: months with Law 21.227 bases or without any base are
    // passed over until the newest regular month; from there that month and
    // the next two rows are looked at, and the regular ones averaged.
    int32_t contados = 0, regulares = 0;
    double suma = 0;
    bool hayRegular = false;
    // Example, newest first: 202007 with a Law 21.227 base is passed over, and 202006, regular
    // with 500000, becomes ref. 202005, with a movement base, counts but is not averaged, and
    // 202004, regular with 480000, makes three. refAvg is (500000 + 480000) / 2 = 490000. ref
    // takes the larger of the two bases, the average only ImponPrev.
    for (; !q.Eof() && contados < 3; q.MoveNext()) {
        const double prev = q.Dbl("ImponPrev");
        const double segCes = q.Dbl("ImponSegCesEmpl");
        const bool regular = q.Dbl("ImponAfp21227") == 0 && q.Dbl("ImponSC21227") == 0 && (prev > 0 || segCes > 0);
        if (!hayRegular) {
            if (!regular) continue;
            hayRegular = true;
            r.ref = PesosLng(std::max(prev, segCes), "imponible de referencia");
        }
        ++contados;
        if (regular) {
            ++regulares;
            suma += prev;
        }
    }
    // With no regular month, both references fall back to the employee's own income, with a note
    // when bMsg is on.
    if (hayRegular) {
        r.refAvg = PesosLng(suma / regulares, "promedio imponible");
    } else {
        if (bMsg) Informa({TipoAviso::Informacion, "Como no tiene sueldo anterior, se usa el sueldo base de este mes más la gratificación."});
        r.ref = r.refAvg = propio;
    }
    r.refSC = r.ref;
    return r;
}

bool BasesSuspension(PayrollContext& ctx, RegLiquidacion& liq, const MesEmpr& me, bool bMsg, double factor,
                     int32_t& baseAfpReg) {
    // Shown only with bMsg: after June 2021, or in June when the movement runs past day 6.
    if (bMsg && (liq.AnoMes > kFinSuspension || (liq.AnoMes == kFinSuspension && liq.Hasta21227 > kDiaFinSuspension)))
        AvisoDS2097(AvisosLey21227().suspension,
                    "Según el DS 2097 los Pactos de Suspensión del Contrato sólo se pueden aplicar hasta el 6 de junio "
                    "de 2021, por favor, verifique si hubo un cambio en la ley.");

    // Own income is the base salary plus Bono in pesos, plus Gratif.
    const int32_t propio = PesosLng(liq.SueldoBase + liq.Bono, "sueldo") + liq.Gratif;
    Referencias r = ReferenciasSuspension(ctx, liq, propio, bMsg);

    // PRenta21227 is held at most 1. Below 0.5 it becomes 0.5 up to the law's first month and 1
    // afterwards, so 0.3 in May 2020 gives 1.
    if (liq.PRenta21227 > 1) liq.PRenta21227 = 1;
    if (liq.PRenta21227 < 0.5) liq.PRenta21227 = liq.AnoMes <= kPrimerMesLey ? 0.5 : 1.0;
    const double pRenta = liq.PRenta21227;

    // A daily wage with an agreed income keeps that income as the reference and drops the day
    // factor; otherwise the reference is written into ImponPactado21227.
    if (liq.TSueldo == 2 && liq.ImponPactado21227 > 0) {
        r.ref = liq.ImponPactado21227;
        factor = 1;
    } else {
        liq.ImponPactado21227 = r.ref;
    }

    const double topeImp = liq.TopeImpPs;
    const double topeAfc = liq.TopeAFCPs;
    // Example: reference 1000000, factor 0.5 and PRenta 0.7 give baseAfpReg 500000 and an AFP base
    // of 350000. That base is then cut to what the month's SIS base leaves under the cap.
    baseAfpReg = PesosLng(std::min<double>(r.ref, topeImp) * factor, "imponible AFP");
    const int32_t e = PesosLng(std::min<double>(r.ref, topeImp) * factor * pRenta, "imponible AFP");
    liq.ImponAfp21227 = static_cast<double>(liq.ImponSIS) + e > topeImp ? liq.TopeImpPs - liq.ImponSIS : e;

    // The fund's payment: an amount in pesos, or a percentage to estimate
    // from the average income.
    double p = liq.PagoAFC21227;
    // Up to the first month, the AFP base is the payment. After that, a 0 with SIS or an AFP only
    // warns and keeps 0. Above 100, or with neither SIS nor an AFP, the value is taken as pesos.
    // Otherwise it is a percentage of refAvg.
    if (liq.AnoMes <= kPrimerMesLey) {
        p = liq.ImponAfp21227;
    } else if (liq.PagoAFC21227 == 0 && (liq.TieneSIS || liq.idAFP != kSinAfp)) {
        Informa({TipoAviso::Advertencia, "ATENCIÓN\r\nNo se ha ingresado el monto pagado por la AFC. Las cotizaciones basadas en este monto "
               "quedarán en cero."});
    } else if (liq.PagoAFC21227 > kMaxPorcentaje || (!liq.TieneSIS && liq.idAFP == kSinAfp)) {
        if (static_cast<double>(liq.ImponSIS) + p > topeImp) {
            const bool r2 = Confirma("El imponible del trabajador más lo pagado por la AFC superan el Tope Imponible "
                                      "para AFP.\r\n¿Desea ajustar lo pagado por la AFC?", false, TipoAviso::Advertencia);
            // Only when the user confirms is the payment cut to the room left under the cap, never
            // below 0.
            if (r2) p = std::max(0.0, topeImp - liq.ImponSIS);
        }
    } else {
        // A value below 1 takes the default of 70 percent.
        const int32_t porc = liq.PagoAFC21227 < 1 ? kPorcentajeDefecto : liq.PagoAFC21227;
        const int32_t diasPactados = DiasPactados(liq);
        // A partial suspension cannot be estimated. With 30 agreed days, a movement from day 1 to
        // 30 of a 31-day month is partial, because it covers fewer days than NDiasMes.
        if (liq.Dias21227 < diasPactados || (diasPactados == 30 && liq.Dias21227 < me.NDiasMes)) {
            Informa({TipoAviso::Advertencia, "En el caso de una Suspensión Parcial es necesario que ingrese el monto pagado por la AFC al "
                   "trabajador en la ventana Movimientos de Personal."});
            return false;
        }
        if (bMsg) {
            std::string texto;
            if (liq.PagoAFC21227 < 1) {
                texto = "ATENCIÓN\r\nNo se ha ingresado lo pagado por la AFC a " + liq.Nombre +
                        ", se \"estimará\" un 70% del promedio de los últimos 3 meses.\r\n"
                        "Este valor se guardará en los Movimientos de Personal en la columna Pago AFC.";
            } else {
                const std::string pc = std::to_string(porc);
                texto = "ATENCIÓN\r\nEl sistema puede calcular el " + pc +
                        "% del promedio del imponible de los últimos 3 meses como \"estimación\" de lo pagado por la "
                        "AFC a " +
                        liq.Nombre +
                        ", este valor se usará para el cálculo de la cotización de la AFP y el SIS.\r\n"
                        "Este valor se guardará en los Movimientos de Personal y reemplazará el " +
                        pc + "%.";
            }
            texto += "\r\n¿Desea que el sistema haga esta estimación, considerando que ésta puede ser diferente de lo "
                     "entregado por la AFC?";
            // Declining the estimate stops the calculation.
            if (!Confirma(texto, true)) return false;
        }
        // Example: refAvg 490000 under the cap, factor 1 and 70 percent give 343000.
        p = PesosLng(std::min<double>(r.refAvg, topeImp) * factor * porc / 100, "pago AFC");
        // The movement keeps the estimate, so the next calculation of the
        // month reads it as an amount.  The row is the one that covers the
        // movement's first day in the month (its start may lie earlier).
        const std::string desde = std::to_string(liq.Desde21227);
        // Called before the row is changed, with the same table, employee and month that
        // LoadMovLey21227 reads. The stored amount is p truncated to a whole number.
        DescartaLectura(ctx, "MovPersonal", liq.idEmpl, liq.AnoMes);
        ExecSql(DbSession.Db,
                "UPDATE MovPersonal SET PagoAFC21227=" + std::to_string(static_cast<int32_t>(p)) +
                    " WHERE idEmpresa=" + std::to_string(ctx.empresa.idEmpresa) + " And AnoMes=" +
                    std::to_string(liq.AnoMes) + " And idEmpl=" + std::to_string(liq.idEmpl) +
                    " And TipoMov=" + std::to_string(liq.TipoMov21227) + " And Desde<=" + desde + " And Hasta>=" + desde);
    }
    // The payment never exceeds TopeImpPs.
    liq.PagoAFC21227 = PesosLng(std::min(p, topeImp), "pago AFC");

    // The employer's unemployment base follows refSC and the worker's follows the reference
    // income. Each is capped together with the month's own base: ImponSegCes for the first,
    // ImponSegCesEmpl for the second.
    const int32_t h = PesosLng(std::min<double>(r.refSC, topeAfc) * factor * pRenta, "imponible seguro de cesantía");
    liq.ImponSC21227 = static_cast<double>(h) + liq.ImponSegCes > topeAfc ? liq.TopeAFCPs - liq.ImponSegCes : h;
    const int32_t k = PesosLng(std::min<double>(r.ref, topeAfc) * factor * pRenta, "imponible seguro de cesantía");
    liq.ImponSCTrab21227 =
        static_cast<double>(k) + liq.ImponSegCesEmpl > topeAfc ? liq.TopeAFCPs - liq.ImponSegCesEmpl : k;

    // The accident base is the employer's unemployment base held at the pension cap; only the
    // SANNA rate applies to it.
    liq.ImponAcc21227 = PesosLng(std::min<double>(h, topeImp), "imponible accidentes");
    liq.CotAcc21227 = PesosLng(liq.ImponAcc21227 * TasaSanna(liq.AnoMes), "seguro de accidentes");
    return true;
}

// ---- contributions on the bases ----
void Cotizaciones(RegLiquidacion& liq, const MesEmpr& me, int32_t baseAfpReg) {
    const bool reduccion = liq.TipoMov21227 == kMovReduccion21227;
    // The fund's payment, held at the pension cap, is the base of the AFP and SIS contributions.
    const double pago = std::min(liq.PagoAFC21227, liq.TopeImpPs);

    // Under an old regime the contribution is PorcRegAnt on baseAfpReg. With an AFP and no AFP_FCS
    // it is the commission plus 10 percent of the payment: 343000 at 0.0144 gives 39239. With
    // neither, the value is not changed.
    if (liq.Regimen != 0) {
        liq.CotAfp21227 = PesosLng(static_cast<double>(liq.PorcRegAnt) * baseAfpReg, "cotización AFP");
    } else if (liq.idAFP > 0 && !liq.AFP_FCS) {
        liq.CotAfp21227 = PesosLng(pago * (liq.ComisAFP + kTasaAfp), "cotización AFP");
    }
    // A reduction's SIS was set in BasesReduccion, so only suspensions take it here.
    if (!reduccion && liq.TieneSIS) liq.CotSis21227 = PesosLng(pago * liq.ComSIS, "SIS");
    // CCAF applies only with a caja and an idIsapre of 1 (kFonasa).
    if (liq.idCajaLiq > 0 && liq.idIsapre == kFonasa)
        liq.CotCCAF21227 = PesosLng(static_cast<double>(me.PorcCaja) * liq.ImponAfp21227, "cotización CCAF");

    if (liq.idIsapre > 0) {
        // The movement's health contribution is 7 percent of its AFP base, and in a UF plan it
        // never ends below that.
        const int32_t n = PesosLng(liq.ImponAfp21227 * kTasaSalud, "cotización salud");
        liq.CotSalud21227 = n;
        if (liq.IsapreUF > 0) {
            // Example: 5 days of leave inside the movement with FactorSinLic 1 cut SaludPlan to
            // 25/30 of itself.
            if (liq.FactorSinLic == 1 && liq.DiasLic21227 > 0)
                liq.SaludPlan = PesosLng(
                    liq.SaludPlan * std::max(0.0, (30 - static_cast<double>(liq.DiasLic21227)) / 30), "plan de salud");
            if (liq.PlanUF21227 > 0) {
                liq.PlanPs21227 =
                    PesosLng(std::max<double>(n, static_cast<double>(liq.PlanUF21227) * liq.ValorUF * liq.FactorSinLic),
                             "plan de salud");
                liq.CotSalud21227 = std::min(liq.SaludPlan, liq.PlanPs21227);
            }
            liq.CotSalud21227 = std::max(liq.CotSalud21227, n);
            // The plan amount is at least SaludPlan. Otherwise it is 7 percent of the smaller of
            // the day-scaled cap and the month's plus the movement's base.
            const int32_t q = PesosLng(
                std::max<double>(liq.SaludPlan,
                                 std::min(static_cast<double>(liq.TopeImpPs) * liq.FactorDias * kTasaSalud,
                                          (static_cast<double>(liq.ImponPrev) + liq.ImponAfp21227) * kTasaSalud)),
                "plan de salud");
            liq.SaludPlan = q;
            // The month's own health contribution gives way to the movement's
            // so that together they do not exceed the plan.
            if (static_cast<double>(liq.Isapre) + liq.CotSalud21227 >= q) {
                // Example: q 150000, Isapre 120000 and CotSalud21227 50000 reach 170000, so Isapre
                // becomes 100000 and TotPrevision drops by 20000. Salud7 and AdicIsapre are then
                // split again from the new Isapre.
                liq.TotPrevision = PesosLng(static_cast<double>(liq.TotPrevision) - liq.Isapre, "total previsión");
                liq.Isapre = std::max(0, q - liq.CotSalud21227);
                if (liq.Salud7 > 0)
                    liq.Salud7 = PesosLng(std::min<double>(liq.Isapre, liq.ImponSIS * kTasaSalud), "salud 7%");
                liq.AdicIsapre = liq.Isapre - liq.Salud7;
                liq.TotPrevision = PesosLng(static_cast<double>(liq.TotPrevision) + liq.Isapre, "total previsión");
            }
        } else {
            // A plan not in UF sets SaludPlan to 1000 times ValorUF.
            liq.SaludPlan = PesosLng(liq.ValorUF * 1000, "plan de salud");
        }
    }
    // Only a reduction adds the movement's health contribution to the worker's total; the AFP and
    // unemployment shares follow at the end.
    if (reduccion)
        liq.TotPrevision = PesosLng(static_cast<double>(liq.TotPrevision) + liq.CotSalud21227, "total previsión");

    // The rate is 0.8 percent for kOptSegCesMas11Anos and 2.4 percent for option 1. Under
    // TipoPlazo 1 the worker pays 0.6 percent of the worker base (none for the first option) and
    // the employer pays the rate on ImponSC21227. Otherwise the employer pays the rate plus 0.6
    // percent: 400000 at 3 percent gives 12000.
    if (liq.OptSegCes == 1 || liq.OptSegCes == kOptSegCesMas11Anos) {
        const double tasa = liq.OptSegCes == kOptSegCesMas11Anos ? 0.008 : 0.024;
        if (liq.TipoPlazo == 1) {
            liq.CotSCesTrab21227 =
                liq.OptSegCes == kOptSegCesMas11Anos ? 0 : PesosLng(liq.ImponSCTrab21227 * 0.006, "seguro de cesantía");
            liq.CotSCesEmpr21227 = PesosLng(liq.ImponSC21227 * tasa, "seguro de cesantía");
        } else {
            liq.CotSCesTrab21227 = 0;
            liq.CotSCesEmpr21227 = PesosLng(liq.ImponSC21227 * (tasa + 0.006), "seguro de cesantía");
        }
    }
    if (reduccion)
        liq.TotPrevision =
            PesosLng(static_cast<double>(liq.TotPrevision) + liq.CotAfp21227 + liq.CotSCesTrab21227, "total previsión");
}

}  // namespace

AvisosDS2097& AvisosLey21227() {
    // One object serves the whole process and holds the warning counters.
    static AvisosDS2097 avisos;
    return avisos;
}

bool CalcLey21227(PayrollContext& ctx, RegLiquidacion& liq, const MesEmpr& mesEmpr, bool bMsg) {
    // Without a movement, or in a month up to 202003, there is nothing to do.
    if (liq.DiaDesde21227 == 0 || liq.AnoMes <= kUltimoMesSinLey21227) return true;
    const int32_t diasMov = liq.Hasta21227 - liq.DiaDesde21227 + 1;
    // A movement ending before its start raises an error instead of giving a negative day count.
    if (diasMov < 1) throw QsrError(kErrOverflow, "Desbordamiento: el movimiento de la Ley 21.227 termina antes de empezar.");
    const int32_t pactados = DiasPactados(liq);
    // Example: 30 agreed days and a movement from 1 to 15 April give 15/30 = 0.5. A whole 31-day
    // month gives 30, below 31, so 30/30 = 1, and a whole 28-day month gives 28 and factor 1. Only
    // suspensions use the factor.
    const int32_t cubiertos = std::min({diasMov, 30, pactados});
    const double factor = cubiertos >= liq.DiasCalMes ? 1.0 : static_cast<double>(cubiertos) / pactados;

    int32_t baseAfpReg = 0;
    if (liq.TipoMov21227 == kMovReduccion21227) {
        BasesReduccion(ctx, liq, mesEmpr, bMsg, baseAfpReg);
    } else if (EsSuspension21227(liq.TipoMov21227)) {
        if (!BasesSuspension(ctx, liq, mesEmpr, bMsg, factor, baseAfpReg)) return false;
    } else {
        // Other movement types set no bases or contributions.
        return true;
    }
    Cotizaciones(liq, mesEmpr, baseAfpReg);
    return true;
}

int32_t GetValLey21227(const RegLiquidacion& liq, const std::string& clave) {
    if (liq.TipoMov21227 != kMovReduccion21227) return 0;
    // Keys are compared in upper case. Only a reduction gives values, and an unknown key gives 0.
    const std::string c = UCase(clave);
    if (c == "IMPON") return liq.ImponPactado21227;
    if (c == "AFP") return liq.CotAfp21227;
    if (c == "SALUD") return liq.CotSalud21227;
    if (c == "SCTRAB") return liq.CotSCesTrab21227;
    if (c == "VALNOTRAB") return liq.ValNoTrab21227;
    return 0;
}

}  // namespace qsr
