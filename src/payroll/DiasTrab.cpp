// The day count of an employee-month.
#include "payroll/DiasTrab.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CargaMes.h"
#include "payroll/LecturasMes.h"
#include "payroll/Ley21227.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

float R(double v, uint8_t decimales) {
    return static_cast<float>(Redondea(v, decimales));
}

}  // namespace

bool CalcDiasTrabDatos(const EmpConfigRecord& op, RegLiquidacion& liq, const DatosDiasMes& d, bool bMsg) {
    bool resultado = true;

    // 1. Month and contract flags.
    liq.DiasCalMes = DiasDelMes(liq.AnoMes);
    // A date of 0 or below stands for no hire or end date; otherwise its year-month is compared
    // with the record's AnoMes, so a hire and an end in the same month set both flags.
    const bool ingresoMes = liq.FIngreso > 0 && AnoMesDe(liq.FIngreso) == liq.AnoMes;
    const bool terminoMes = liq.FTermino > 0 && AnoMesDe(liq.FTermino) == liq.AnoMes;
    liq.IngresoTerminoMes = ingresoMes || terminoMes;
    bool f31 = false, a31 = false, l31 = false;
    // The three 31-day flags only apply to monthly pay in a 31-day month from AnoMes 201701 on.
    // f31 needs a hire or end in the month plus the DiasMesFin option. a31 also follows DiasMes31
    // and lets step 13 forgive one day of absence. l31 also follows DiasMes31Lic and lets step 11
    // take one day off a leave deducted whole.
    if (liq.TSueldo == 1 && liq.AnoMes >= 201701 && liq.DiasCalMes == 31) {
        f31 = liq.IngresoTerminoMes && op.DiasMesFin;
        a31 = f31 || op.DiasMes31;
        l31 = f31 || op.DiasMes31Lic;
    }

    // 2. Reset.
    liq.DiasVacac = liq.DiasVacacHab = liq.DiasNoTrab = liq.DiasNoDescontados = 0;
    // Everything below is rebuilt from d and op, so no earlier count leaks in. A false return at
    // step 2 or 4 leaves these fields at zero and the later ones as they were.
    liq.DiasAjusteFeb = 0;
    liq.DiasTrabReal = liq.HorasNoTrab = liq.DiasLic = liq.DiasLicTotal = liq.DiasSinLic = 0;
    liq.MinAtrasos = 0;
    liq.DiasTrabLiq = liq.DiasPago = 0;
    liq.DiasFueraContrato = 0;
    if (liq.DiaDesde21227 > 0) {
        if (liq.Hasta21227 < liq.DiaDesde21227) {
            // A movement cannot end before it starts; counting on would give
            // a negative number of days.
            Informa({TipoAviso::Advertencia, "El movimiento de la Ley 21.227 de " + liq.Nombre + " termina el día " +
                                                 std::to_string(liq.Hasta21227) + ", antes del día en que comienza (" +
                                                 std::to_string(liq.DiaDesde21227) +
                                                 ").\r\nCorrija las fechas del movimiento."});
            return false;
        }
        // Both ends count: a movement from day 5 to day 12 gives 8 days. Without a movement
        // Dias21227 keeps whatever the record held.
        liq.Dias21227 = liq.Hasta21227 - liq.DiaDesde21227 + 1;
    }

    // 3. Medical leave.
    liq.DiasLic = R(d.diasLic, 1);
    // nLic counts leave rows, not days. Step 11 tells one long leave apart from several by it.
    const int32_t nLic = d.nLic;

    // 4. Leave inside a suspension.
    if (liq.DiaDesde21227 > 0 && liq.TipoMov21227 != kMovReduccion21227 && d.diasLicEnSuspension > 0) {
        Informa({TipoAviso::Advertencia, "No se puede poner licencias dentro de una Suspensión.\r\n"
               "Ponga las licencias a principio de la Suspensión y ponga la Suspensión a continuación"});
        return false;
    }

    // 5. Days off.
    for (const auto& l : d.libres) {
        // Type 1 (vacation) is assigned, not added. This relies on the reader grouping by Tipo,
        // one row per type. Types 4 and 6 add to the days and hours not worked, and every other
        // type is ignored here.
        if (l.tipo == 1) {
            liq.DiasVacac = R(l.dias, 1);
            liq.DiasVacacHab = R(l.habiles, 4);
        } else if (l.tipo == 4 || l.tipo == 6) {
            liq.DiasNoTrab += R(l.dias, 2);
            liq.HorasNoTrab += Redondea(l.horas, 2);
        }
    }

    // 6. Salary row.
    if (d.haySueldo) {
        // The salary row's days not worked come on top of those from days off.
        liq.DiasNoTrab += static_cast<float>(d.sueldoDiasNoTrab);
        liq.MinAtrasos = d.minAtrasos;
        liq.DiasLicenc = d.diasLicenc;
        liq.DiasMensuales = static_cast<float>(d.diasMensuales);
        liq.DiasSemana = static_cast<float>(d.diasSemana);
        liq.HorasSem = static_cast<float>(d.horasSem);
        // Zero or negative entries fall back to 45 weekly hours, 5 days a week and 30 agreed days.
        // The agreed days are rounded with CLngVb, so 29.5 becomes 30.
        if (liq.HorasSem <= 0) liq.HorasSem = 45;
        if (liq.DiasSemana <= 0) liq.DiasSemana = 5;
        liq.DiasPactados = CLngVb(liq.DiasMensuales);
        if (liq.DiasPactados <= 0) liq.DiasPactados = 30;
    }
    // Without a salary row, pactados is whatever DiasPactados the record held before the call.
    const float pactados = static_cast<float>(liq.DiasPactados);

    // 7. Leave above the agreed days of a part-month contract.
    liq.DiasLicTotal = liq.DiasLic;
    // The cap applies only with bMsg and only below 30 agreed days; otherwise the leave stays
    // above them. DiasLicTotal keeps the uncapped figure for step 10's check.
    if (bMsg && liq.DiasLic > pactados && liq.DiasPactados < 30) {
        Informa({TipoAviso::Advertencia, "ATENCIÓN\r\nLa cantidad de días de licencia supera la cantidad de días mensuales indicada "
               "en la ficha de sueldo del mes. Se ajusta la cantidad de días de licencia a " +
                   std::to_string(liq.DiasPactados) + " días."});
        liq.DiasLic = pactados;
    }

    // 8.
    liq.FactorDias = 1;

    // 9. Contract dates and suspension (monthly pay).
    bool finFebrero = false;
    // Days outside the contract count as not worked for monthly pay. Hired on day 16 of a 31-day
    // month adds 15; ending on day 20 of 31 adds 11. A suspension adds its days, at most the
    // month's length.
    if (liq.TSueldo == 1) {
        if (ingresoMes) {
            const int32_t dias = DayVb(liq.FIngreso) - 1;
            liq.DiasNoTrab += static_cast<float>(dias);
            liq.DiasFueraContrato = dias;
        }
        if (terminoMes) {
            const int32_t dias = liq.DiasCalMes - DayVb(liq.FTermino);
            liq.DiasNoTrab += static_cast<float>(dias);
            liq.DiasFueraContrato += dias;
            // An end on February's last day sets finFebrero, which drops the February adjustment
            // under the DiasMesFeb option. The flag is undone when every day of the month is
            // already not worked.
            if (liq.AnoMes % 100 == 2 && DayVb(liq.FTermino) == liq.DiasCalMes) {
                AddNota(liq, "Término de contrato al final de febrero.");
                finFebrero = true;
                if (liq.DiasNoTrab == static_cast<float>(liq.DiasCalMes)) finFebrero = false;
            }
        }
        if (liq.DiaDesde21227 > 0)
            liq.DiasNoTrab += static_cast<float>(std::min(liq.DiasCalMes, liq.Dias21227));
    }

    // 10. Days beyond the month.
    const float suma = liq.DiasVacac + liq.DiasLicTotal + liq.DiasNoTrab;
    // The total may exceed the month: the result turns false but the count goes on to the end. The
    // message only shows with bMsg.
    if (suma > static_cast<float>(liq.DiasCalMes)) {
        resultado = false;
        if (bMsg)
            Informa({TipoAviso::Informacion, "Atención:\r\nLa cantidad de días: Licencias (" + TxtSingle(liq.DiasLicTotal) +
                       ") + Vacaciones (" + TxtSingle(liq.DiasVacac) + ") + No Trabajados (" +
                       TxtSingle(liq.DiasNoTrab) + ") = " + TxtSingle(suma) +
                       "\r\nsupera la cantidad de días del mes (" + std::to_string(liq.DiasCalMes) + ").\r\n" +
                       liq.Nombre});
    }

    // 11. Leave days to deduct: one leave of more than 10 days is deducted
    // whole; shorter or several leaves less the days the employer pays.
    float lic;
    // One leave of 12 days with DiasLicenc 3 deducts all 12, leaves the note and zeroes
    // DiasLicenc. Two leaves totalling 12 with DiasLicenc 3 take the else branch and deduct 9.
    // With DiasLicenc 0 the whole leave is deducted, less one day under l31.
    if ((liq.DiasLic > 10 && nLic <= 1) || liq.DiasLicenc <= 0) {
        lic = liq.DiasLic;
        if (liq.DiasLic > 0 && l31) lic -= 1;
        if (liq.DiasLic > 10 && nLic == 1 && liq.DiasLicenc > 0) {
            AddNota(liq, "No se pagan los primeros " + std::to_string(liq.DiasLicenc) +
                             " días de licencia porque son más de 10 en una sola licencia. ");
            liq.DiasLicenc = 0;
        }
    } else {
        lic = std::max(0.0f, liq.DiasLic - static_cast<float>(liq.DiasLicenc));
    }

    if (liq.TSueldo == 2) {
        // 12. Daily pay: the days come from the attendance.
        if (d.hayAsistencia) {
            liq.DiasTrab = static_cast<float>(d.asistDiasTrab);
            liq.DiasFest = d.asistDiasFest;
        } else {
            // Without attendance DiasTrab and DiasFest keep the values the record held, and the
            // rest of this branch works on them.
            MsgSinAsistencia(liq);
            resultado = false;
        }
        // Days to pay are capped at the agreed days. DiasTrabLiq then loses the vacation working
        // days, not the calendar ones.
        liq.DiasPago = std::min(liq.DiasTrab, pactados);
        liq.DiasTrabLiq = liq.DiasTrab;
        liq.DiasSinLic = liq.DiasTrab;
        if (bMsg && liq.DiasLic + liq.DiasTrab > pactados)
            Informa({TipoAviso::Advertencia, "La cantidad de días informados supera la cantidad mensual de días pactados."});
        liq.DiasTrabLiq -= liq.DiasVacacHab;
    } else {
        // 13. Monthly pay (and the blank record of GetDiasTrab).
        float aus = liq.DiasNoTrab;
        // With a31, one day of absence is forgiven, but only when there is no leave.
        // DiasNoDescontados below records that day.
        if (liq.DiasNoTrab > 0 && a31 && liq.DiasLic == 0) aus -= 1;
        // Real days worked are measured against the calendar month when at least 30 days are
        // agreed, else against the agreed days.
        const float base = liq.DiasPactados >= 30 ? static_cast<float>(liq.DiasCalMes) : pactados;
        float p30;
        // The branch order picks the month rule. A 31-day month with 30 or more agreed days uses
        // aus, the forgiven absence. Months of 30 days or more are plain. In February, leave plus
        // absence covering the month pays 0. DiasMesFeb2 adjusts only with leave or an end in the
        // month. DiasMesFeb adjusts unless finFebrero. For example, February has 28 days, 30
        // agreed, DiasMesFeb, 5 absent: the adjustment is 2 and 30-0-5-2 = 23.
        if (liq.DiasLic + liq.DiasNoTrab > 0) {
            if (liq.DiasCalMes == 31 && liq.DiasPactados >= 30) {
                liq.DiasPago = pactados - lic - aus;
                liq.DiasSinLic = pactados - lic;
            } else if (liq.DiasCalMes >= 30) {
                liq.DiasPago = pactados - lic - liq.DiasNoTrab;
                liq.DiasSinLic = pactados - lic;
            } else if (lic + liq.DiasNoTrab >= static_cast<float>(liq.DiasCalMes)) {
                liq.DiasPago = 0;
                liq.DiasSinLic = 0;
            } else if (op.DiasMesFeb2) {
                liq.DiasAjusteFeb = 30 - liq.DiasCalMes;
                const float ajuste = (lic > 0 || terminoMes) ? static_cast<float>(liq.DiasAjusteFeb) : 0.0f;
                liq.DiasPago = pactados - lic - liq.DiasNoTrab - ajuste;
                liq.DiasSinLic = pactados - lic - static_cast<float>(liq.DiasAjusteFeb);
            } else if (op.DiasMesFeb) {
                liq.DiasAjusteFeb = finFebrero ? 0 : 30 - liq.DiasCalMes;
                liq.DiasPago = pactados - lic - liq.DiasNoTrab - static_cast<float>(liq.DiasAjusteFeb);
                liq.DiasSinLic = pactados - lic;
            } else {
                liq.DiasPago = pactados - lic - liq.DiasNoTrab;
                liq.DiasSinLic = pactados - lic;
            }
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp requires, when the agreed days are negative.
            liq.DiasPago = std::clamp(liq.DiasPago, 0.0f, std::max(0.0f, pactados));
            liq.DiasSinLic = std::clamp(liq.DiasSinLic, 0.0f, std::max(0.0f, pactados));
            liq.DiasTrabReal = std::max(0.0f, base - liq.DiasNoTrab - liq.DiasLic - liq.DiasVacac);
            p30 = std::max(0.0f, pactados - liq.DiasNoTrab - liq.DiasLic - liq.DiasVacac);
            // DiasTrabS or a31 reports calendar days actually worked; otherwise days are counted
            // on the agreed basis.
            liq.DiasTrabLiq = (op.DiasTrabS != 0 || a31) ? liq.DiasTrabReal : p30;
        } else {
            liq.DiasPago = pactados;
            liq.DiasSinLic = pactados;
            liq.DiasTrabReal = std::max(0.0f, base - liq.DiasVacac);
            p30 = std::max(0.0f, pactados - liq.DiasVacac);
            liq.DiasTrabLiq = (op.DiasTrabS != 0 || (liq.DiasCalMes == 31 && f31)) ? liq.DiasTrabReal : p30;
        }
        // Every document of the month shows the days the pay was computed
        // on: in a 31-day month the rule that leaves one day of absence out
        // of the deduction leaves it out of the days not worked too (hired
        // on 16 March: 15 days before the contract, 14 deducted, 16 worked).
        if (liq.DiasCalMes == 31 && liq.DiasPactados >= 30) liq.DiasNoDescontados = liq.DiasNoTrab - aus;
        // The base is 30 in months of 30 or 31 days and the calendar length in February. A 28-day
        // February with 3 leave days and no absence gives 25.
        liq.DiasTrab = static_cast<float>(liq.DiasCalMes >= 30 ? 30 : liq.DiasCalMes) - liq.DiasLic -
                       (liq.DiasNoTrab - liq.DiasNoDescontados);
    }

    // 14. Final.
    liq.DiasTrab = std::max(0.0f, liq.DiasTrab);
    liq.DiasPago = std::max(0.0f, liq.DiasPago);
    liq.DiasSinLic = std::max(0.0f, liq.DiasSinLic);
    liq.DiasTrabReal = std::max(0.0f, liq.DiasTrabReal);
    // DiasTrabLib always equals the days to pay. The DiasTrabLibro option makes DiasTrabLiq follow
    // it as well.
    liq.DiasTrabLib = liq.DiasPago;
    if (op.DiasTrabLibro != 0) liq.DiasTrabLiq = liq.DiasPago;
    return resultado;
}

namespace {

// Reads the month's rows of the day count into d; the salary row only when
// leeSueldo.
void LeeDatosDiasMes(const PayrollContext& ctx, const RegLiquidacion& liq, DatosDiasMes& d, bool leeSueldo) {
    const std::string& kFiltro = calc::kClaveMes;
    // The days of a Law 21.227 movement, bound after the key.
    static const std::string kDentro = " And (DiaInicio BETWEEN ? And ?)";
    static const std::string kFuera = " And (NOT (DiaInicio BETWEEN ? And ?))";
    const DbParams clave{DbValue(ctx.empresa.idEmpresa), DbValue(liq.idEmpl), DbValue(liq.AnoMes)};
    DbParams conPeriodo = clave;
    conPeriodo.emplace_back(liq.DiaDesde21227);
    conPeriodo.emplace_back(liq.Hasta21227);
    // A movement that ends before it starts reads every row as if there were none.
    // CalcDiasTrabDatos refuses it later.
    const bool hayMov = liq.DiaDesde21227 > 0 && liq.Hasta21227 >= liq.DiaDesde21227;
    // Leave and days off that start inside a reduction of working time are
    // handled by the Law 21.227 amounts, not here.
    const bool fueraReduccion = hayMov && liq.TipoMov21227 == kMovReduccion21227;
    const DbParams& params = fueraReduccion ? conPeriodo : clave;
    static const std::string kLic =
        "SELECT count(*) as nLic, Sum(nDias * CASE WHEN Parcial<>0 THEN 0.5 ELSE 1 END) as N FROM Licencias" + kFiltro;
    {
        // Without a reduction, all the month's leave is read through the shared employee-month
        // reader.
        static const LecturaEmpl kTodas(DefLectura{
            .tabla = "Licencias",
            .columnas = "count(*) as nLic, Sum(nDias * CASE WHEN Parcial<>0 THEN 0.5 ELSE 1 END) as N",
            .desde = "Licencias",
            .agregado = true});
        static const PreparedSql kFueraReduccion(kLic + kFuera);
        Consulta q;
        if (fueraReduccion)
            q.Abre(kFueraReduccion, params);
        else
            AbreLectura(q, ctx, kTodas, liq.idEmpl, liq.AnoMes);
        if (!q.Eof()) {
            d.nLic = q.Lng(0);
            d.diasLic = q.Dbl(1);
        }
    }
    // The leave days inside a suspension-type movement are read only so CalcDiasTrabDatos can
    // refuse them. Partial days count half here too.
    if (hayMov && liq.TipoMov21227 != kMovReduccion21227) {
        static const PreparedSql kEnSuspension("SELECT Sum(nDias * CASE WHEN Parcial<>0 THEN 0.5 ELSE 1 END) as N"
                                               " FROM Licencias" + kFiltro + kDentro);
        d.diasLicEnSuspension = LeeNumero(kEnSuspension, conPeriodo);
    }
    {
        static const std::string kLibres =
            "SELECT Tipo, Sum(nDias) as N, Sum(nHabiles) as nHab, Sum(nHoras) as nHora FROM DiasLibres" + kFiltro;
        static const LecturaEmpl kTodos(DefLectura{
            .tabla = "DiasLibres",
            .columnas = "Tipo, Sum(nDias) as N, Sum(nHabiles) as nHab, Sum(nHoras) as nHora",
            .desde = "DiasLibres",
            .agrupa = "Tipo"});
        // Grouping by Tipo gives one entry per type, which the vacation assignment in
        // CalcDiasTrabDatos depends on.
        static const PreparedSql kFueraReduccion(kLibres + kFuera + " GROUP BY Tipo");
        Consulta q;
        if (fueraReduccion)
            q.Abre(kFueraReduccion, params);
        else
            AbreLectura(q, ctx, kTodos, liq.idEmpl, liq.AnoMes);
        // libres is appended to, so a DatosDiasMes passed in should come with it empty.
        for (; !q.Eof(); q.MoveNext())
            d.libres.push_back({q.Lng(0), q.Dbl(1), q.Dbl(2), q.Dbl(3)});
    }
    // With leeSueldo false, haySueldo and the salary fields stay as the caller set them.
    if (leeSueldo) {
        static const PreparedSql kSueldo(
            "SELECT DiasNoTrab, MinAtrasos, DiasLicenc, DiasMensuales, DiasSemana, HorasSem FROM Sueldos" + kFiltro);
        Consulta q(kSueldo, clave);
        if (!q.Eof()) {
            d.haySueldo = true;
            d.sueldoDiasNoTrab = q.Dbl(0);
            d.minAtrasos = q.Lng(1);
            d.diasLicenc = q.Lng(2);
            d.diasMensuales = q.Dbl(3);
            d.diasSemana = q.Dbl(4);
            d.horasSem = q.Dbl(5);
        }
    }
    // Attendance is read only for daily pay, the only branch that uses it.
    if (liq.TSueldo == 2)
        d.hayAsistencia = LeeAsistDiariaDatos(ctx.empresa.idEmpresa, liq.idEmpl, liq.AnoMes, d.asistDiasTrab,
                                              d.asistDiasFest);
}

}  // namespace

bool CalcDiasTrab(PayrollContext& ctx, RegLiquidacion& liq, bool bMsg) {
    DatosDiasMes d;
    LeeDatosDiasMes(ctx, liq, d, true);
    return CalcDiasTrabDatos(ctx.opciones, liq, d, bMsg);
}

bool CalcDiasTrab(PayrollContext& ctx, RegLiquidacion& liq, bool bMsg, DatosDiasMes& datos) {
    LeeDatosDiasMes(ctx, liq, datos, false);
    return CalcDiasTrabDatos(ctx.opciones, liq, datos, bMsg);
}

// TSueldo 0 skips both the 31-day flags and the contract days, which apply only to TSueldo 1. It
// then falls into the monthly-pay branch with whatever salary row the month has.
int32_t GetDiasTrab(PayrollContext& ctx, int32_t anoMes, int32_t idEmpl) {
    // A blank record: no pay type, no contract dates, no movement.
    RegLiquidacion r;
    r.TSueldo = 0;
    r.TipoPlazo = 0;
    r.idAFP = 0;
    r.idEmpl = idEmpl;
    r.AnoMes = anoMes;
    if (!CalcDiasTrab(ctx, r, true)) return 0;
    // The result is the days to pay, since DiasTrabLib copies DiasPago, rounded by CLngVb.
    return CLngVb(r.DiasTrabLib);
}

}  // namespace qsr
