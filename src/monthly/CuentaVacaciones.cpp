// The vacation account and the vacation certificate's fields (see
// CuentaVacaciones.h).
#include "monthly/CuentaVacaciones.h"

#include <cmath>

#include "common/Fechas.h"
#include "common/VbFormat.h"
#include "monthly/FiltroMensual.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/Vacaciones.h"

namespace qsr {

CuentaVac CuentaVacaciones(PayrollContext& ctx, int32_t idEmpl, int32_t fecha) {
    CuentaVac c;
    {
        Consulta q("SELECT FIngreso, AnosPrevios, MesesPrevios, VacaUsadas, FRecVacac, AjVacaProg, BaseVacaAnual, "
                   "FTermino FROM Empleados WHERE idEmpresa=? AND idEmpl=?",
                   {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)});
        if (q.Eof()) return c;
        c.FIngreso = q.Lng("FIngreso");
        c.AnosPrevios = q.Lng("AnosPrevios");
        c.MesesPrevios = q.Lng("MesesPrevios");
        c.VacaUsadas = q.Lng("VacaUsadas");
        c.FRecVacac = q.Lng("FRecVacac");
        c.AjVacaProg = q.Lng("AjVacaProg");
        c.BaseVacaAnual = q.Lng("BaseVacaAnual");
        c.FTermino = q.Lng("FTermino");
    }
    if (c.FIngreso <= 0) return c;
    c.existe = true;
    c.inicio = c.FRecVacac > 1000 ? c.FRecVacac : c.FIngreso;
    c.base = c.BaseVacaAnual < 15 ? 15 : c.BaseVacaAnual;
    c.fecha = fecha;
    if (c.FTermino > 100 && c.FTermino < fecha) {
        c.fecha = c.FTermino;
        c.finiquitado = true;
    }
    // A contract's last day earns its share too, as in the proportional
    // vacation of the termination (CalcVacaProp): once the account reaches
    // the termination date the accrual runs to the day after it.  A worker
    // still employed accrues up to the date asked, not counting it.
    const bool ultimoDia = c.FTermino > 100 && c.FTermino <= fecha;
    // The days taken are counted over the span the days are earned in: from
    // the start of accrual (days taken before it went against an earlier
    // account) to the date the account runs to (a vacation entered after
    // the last day is not one this service paid for, nor the part of one
    // that runs past it).
    c.tomados = SumDiasLibres(ctx, idEmpl, c.inicio, c.fecha, ultimoDia);
    c.devengados = CalcDiasVacaciones(c.inicio, c.AnosPrevios, c.MesesPrevios, ultimoDia ? c.FTermino + 1 : c.fecha,
                                      c.AjVacaProg, c.BaseVacaAnual, c.progresivos, &c.progUltAno);
    c.usados = c.VacaUsadas + c.tomados;
    c.saldo = c.progresivos + c.devengados - c.usados;
    return c;
}

double SaldoVacaciones(PayrollContext& ctx, int32_t idEmpl, int32_t fecha) {
    if (idEmpl == 0) return 0;
    return CuentaVacaciones(ctx, idEmpl, fecha).saldo;
}

int32_t DiaSiguientePeriodo(const PeriodoVacaciones& p) {
    return static_cast<int32_t>(DateSerialVb(p.anoMes / 100, p.anoMes % 100,
                                             p.diaInicio + static_cast<int>(std::nearbyint(p.nDias))));
}

CertVacaciones CalculaCertVacaciones(PayrollContext& ctx, const PeriodoVacaciones& p, int32_t fechaSaldo) {
    CertVacaciones c;
    c.inicio = PrimerDia(p.anoMes) + p.diaInicio - 1;
    c.diasCalendario = static_cast<int32_t>(std::nearbyint(p.nDias));
    c.diasHabiles = static_cast<int32_t>(std::nearbyint(p.nHabiles));
    c.fin = static_cast<int32_t>(std::floor(c.inicio + p.nDias - 1));
    // A vacation across the end of a month is kept as two rows; the one of
    // the next month starts on its 1st.
    const int32_t siguiente = c.fin + 1;
    if (DayVb(siguiente) == 1) {
        Consulta q("SELECT nDias, nHabiles FROM DiasLibres WHERE idEmpresa=? And idEmpl=? And AnoMes=? And "
                   "DiaInicio=1 and Tipo=1",
                   {DbValue(ctx.empresa.idEmpresa), DbValue(p.idEmpl), DbValue(AnoMesDe(siguiente))});
        if (!q.Eof()) {
            const int32_t dias = static_cast<int32_t>(std::nearbyint(q.Dbl("nDias")));
            c.fin += dias;
            c.diasCalendario += dias;
            c.diasHabiles += static_cast<int32_t>(std::nearbyint(q.Dbl("nHabiles")));
        }
    }
    c.saldoAnterior = SaldoVacaciones(ctx, p.idEmpl, c.inicio - 1);
    c.saldoFecha = SaldoVacaciones(ctx, p.idEmpl, fechaSaldo);
    // Counted to the day after the period, the balance is the one left when
    // the vacation ends; counted to another date, it is told at that date.
    c.fechaSaldo = fechaSaldo == DiaSiguientePeriodo(p) ? c.fin : fechaSaldo;
    return c;
}

void SetCamposVacaciones(const CertVacaciones& c, const std::string& anoVac, TablaCamposDoc& t) {
    ClearDocFields(t);
    const auto fecha = [](int32_t d) { return FormatDate(d, "dd mmm yyyy"); };
    SetDocField("<anovacaciones>", anoVac, t);
    SetDocField("<periodovacaciones>", fecha(c.inicio) + " al " + fecha(c.fin), t);
    SetDocField("<ndiasvacaciones>", std::to_string(c.diasCalendario), t);
    SetDocField("<ndiashabiles>", std::to_string(c.diasHabiles), t);
    SetDocField("<ndiasferiados>", std::to_string(c.diasCalendario - c.diasHabiles), t);
    SetDocField("<saldoantvacaciones>", Format(c.saldoAnterior, "#,##0.00"), t);
    SetDocField("<saldosimple>", Format(c.saldoAnterior - c.diasHabiles, "#,##0.00"), t);
    SetDocField("<saldodiasvacaciones>", Format(c.saldoFecha, "#,##0.00"), t);
    SetDocField("<fechasaldo>", fecha(c.fechaSaldo > 0 ? c.fechaSaldo : c.fin), t);
}

}  // namespace qsr
