// Law 21.227 movement of an employee-month and the reference bases of leave
// inside a reduction of working time.
#include "payroll/Ley21227.h"

#include <algorithm>
#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/BaseSinLicencia.h"
#include "payroll/LecturasMes.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {

bool LoadMovLey21227(PayrollContext& ctx, RegLiquidacion& liq) {
    // Months up to 202003 have no movement to load; they succeed with the Law 21.227 fields
    // untouched.
    if (liq.AnoMes <= kUltimoMesSinLey21227) return true;
    const DbValue emp(ctx.empresa.idEmpresa), empl(liq.idEmpl), mes(liq.AnoMes);

    // Built once. The filter keeps movement types 13 to 15 inclusive, and only the first row the
    // reading returns is used.
    static const LecturaEmpl kMovimiento(DefLectura{
        .tabla = "MovPersonal",
        .columnas = "TipoMov, Desde, Hasta, Reduc21227, ImponPactado, PRenta21227, PlanUF21227, PagoAFC21227",
        .desde = "MovPersonal",
        .filtro = " And TipoMov >= " + std::to_string(kMovSuspAutoridad21227) +
                  " And TipoMov <= " + std::to_string(kMovReduccion21227)});
    Consulta q;
    AbreLectura(q, ctx, kMovimiento, liq.idEmpl, liq.AnoMes);
    if (q.Eof()) return true;

    // The movement's days inside the month.
    const int ano = liq.AnoMes / 100, m = liq.AnoMes % 100;
    // Day 0 of the next month is the month's last day. Example: a movement from 15 March to 20
    // May, loaded for April, gives d1 1 April and d2 30 April.
    const int32_t primero = static_cast<int32_t>(DateSerialVb(ano, m, 1));
    const int32_t ultimo = static_cast<int32_t>(DateSerialVb(ano, m + 1, 0));
    const int32_t desde = q.Lng(1);
    const int32_t hasta = q.Lng(2);
    const int32_t d1 = std::max(desde, primero);
    const int32_t d2 = std::min(hasta, ultimo);
    // d2 below d1 means the movement ends before it starts or misses the month; the Law 21.227
    // fields are left unset.
    if (d2 < d1) {
        Informa({TipoAviso::Advertencia, "El movimiento de la Ley 21.227 de " + liq.Nombre + " en " + FmtAnoMes(liq.AnoMes, 2) +
                   " no tiene días dentro del mes (desde " + FmtFechaTexto(desde, 0) + " hasta " +
                   FmtFechaTexto(hasta, 0) + ").\r\nCorrija las fechas del movimiento."});
        return false;
    }

    liq.TipoMov21227 = q.Lng(0);
    liq.Desde21227 = d1;
    liq.DiaDesde21227 = DayVb(d1);
    liq.Hasta21227 = DayVb(d2);
    // The count is inclusive: days 10 to 25 give 16.
    liq.Dias21227 = liq.Hasta21227 - liq.DiaDesde21227 + 1;
    liq.Reduc21227 = q.Dbl(3);
    const double pactado = q.Dbl(4);
    liq.ImponPactado21227 = PesosLng(pactado, "imponible pactado Ley 21.227");
    // An agreed income of 10 pesos or less counts as not entered.
    liq.TienePactado21227 = pactado > 10;
    liq.PRenta21227 = q.Dbl(5);
    liq.PlanUF21227 = q.Dbl(6);
    liq.PagoAFC21227 = PesosLng(q.Dbl(7), "pago AFC Ley 21.227");
    q.Cierra();

    // Suspensions need nothing more here; the rest applies only to a reduction.
    if (liq.TipoMov21227 != kMovReduccion21227) return true;

    // Leave and days off that start inside the reduction.
    const DbParams dentro{emp, empl, mes, DbValue(liq.DiaDesde21227), DbValue(liq.Hasta21227)};
    // A partial leave counts half: 3 partial days give 1.5.
    static const PreparedSql kLicencias("SELECT Sum(nDias * CASE WHEN Parcial<>0 THEN 0.5 ELSE 1 END) as N"
                                       " FROM Licencias WHERE idEmpresa=? And idEmpl=? AND AnoMes=?"
                                       " And (DiaInicio BETWEEN ? And ?)");
    liq.DiasLic21227 = static_cast<float>(Redondea(LeeNumero(kLicencias, dentro), 2));

    double diasNT = 0;
    static const PreparedSql kLibres("SELECT Sum(nDias) as N FROM DiasLibres WHERE idEmpresa=? And idEmpl=?"
                                     " AND AnoMes=? And Tipo IN (4,6) And (DiaInicio BETWEEN ? And ?) GROUP BY Tipo");
    // GROUP BY Tipo returns one row per type (4 and 6), and the loop adds them together.
    for (Consulta l(kLibres, dentro); !l.Eof(); l.MoveNext()) diasNT += l.Dbl(0);
    liq.DiasNT21227 = static_cast<float>(Redondea(diasNT, 2));

    // The agreed income of the days not worked, at most the whole of it.
    int32_t diasBase = std::min(liq.DiasPactados, liq.Dias21227);
    if (diasBase <= 0) diasBase = liq.Dias21227;
    const double proporcion =
        std::min(1.0, (static_cast<double>(liq.DiasNT21227) + liq.DiasLic21227) / static_cast<double>(diasBase));
    liq.ValNoTrab21227 = PesosLng(liq.ImponPactado21227 * proporcion, "días no trabajados Ley 21.227");
    return true;
}

void GetImponRef21227(PayrollContext& ctx, RegLiquidacion& liq, bool bMsg) {
    // Both bases start at 0, so with no reference month and no manual base they stay 0.
    liq.ImponRefSC21227 = 0;
    liq.ImponRefPrev21227 = 0;

    // Only leave keeps a month from being the reference here.
    Consulta q(SqlMesesReferencia(ctx, liq, false));
    const bool hayRef = !q.Eof();
    int32_t mesRef = 0;
    int32_t imponPrevRef = 0;
    if (hayRef) {
        mesRef = q.Lng("AnoMes");
        imponPrevRef = q.Lng("ImponPrev");
        // A salary row without monthly days stands for the usual 30.
        int32_t dias = q.Lng("DiasMensuales");
        if (dias <= 0) dias = 30;
        // Example: 30 monthly days, 5 days of leave, ImponPrev 600000 and ImponSegCesEmpl 650000
        // give 108333 for unemployment and 100000 for pensions. Leave beyond the month's days is
        // cut to them.
        const double lic = std::min(static_cast<double>(dias), static_cast<double>(liq.DiasLic21227));
        const int32_t base = std::max(q.Lng("ImponSegCesEmpl"), imponPrevRef);
        liq.ImponRefSC21227 = RedondeaLng(static_cast<double>(base) / dias * lic, "imponible de referencia");
        liq.ImponRefPrev21227 = RedondeaLng(static_cast<double>(imponPrevRef) / dias * lic, "imponible de referencia");
    }
    q.Cierra();

    // Manual bases from the salary row replace the computed ones, each on its own.
    if (liq.ImpSegCesSueldo >= 1) liq.ImponRefSC21227 = liq.ImpSegCesSueldo;
    if (liq.ImpSISSueldo > 0) liq.ImponRefPrev21227 = liq.ImpSISSueldo;

    const bool ambasManuales = liq.ImpSegCesSueldo >= 1 && liq.ImpSISSueldo > 0;
    // There is no message when both bases are manual or bMsg is off.
    if (ambasManuales || !bMsg) return;
    const std::string nombre = ProperCase(liq.Nombre);
    if (!hayRef) {
        Informa({TipoAviso::Advertencia, nombre +
                   " no tiene un mes anterior sin licencia, debe ingresar el imponible que se debe usar en la ficha de "
                   "sueldos."});
    } else {
        Informa({TipoAviso::Informacion, "Como " + nombre + " tiene licencia, se usa el imponible de " + FmtAnoMes(mesRef, 0) + " ($" +
                   Format(imponPrevRef, "#,##0") + ") para la ley 21227."});
    }
}

}  // namespace qsr
