// The vacation account and the vacation certificate's fields (see
// CuentaVacaciones.h).
#include "monthly/CuentaVacaciones.h"

#include <algorithm>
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

namespace {

// The last day of a row's days from inicio, a part of a day taking that day.
int32_t UltimoDia(int32_t inicio, double nDias) {
    return inicio + std::max(1, static_cast<int32_t>(std::ceil(nDias - 1e-6))) - 1;
}

// The period of the row, joined with its continuation: a vacation across the
// end of a month is kept as two rows, the one of the next month from its 1st.
CertVacaciones Periodo(PayrollContext& ctx, const PeriodoVacaciones& p) {
    CertVacaciones c;
    c.inicio = PrimerDia(p.anoMes) + p.diaInicio - 1;
    c.fin = UltimoDia(c.inicio, p.nDias);
    c.diasCalendario = p.nDias;
    c.diasHabiles = p.nHabiles;
    const int32_t siguiente = c.fin + 1;
    if (DayVb(siguiente) == 1) {
        static const PreparedSql kContinuacion(
            "SELECT nDias, nHabiles FROM DiasLibres WHERE idEmpresa=? And idEmpl=? And AnoMes=? And DiaInicio=1 and "
            "Tipo=1");
        Consulta q(kContinuacion, {DbValue(ctx.empresa.idEmpresa), DbValue(p.idEmpl), DbValue(AnoMesDe(siguiente))});
        if (!q.Eof()) {
            c.fin = UltimoDia(siguiente, q.Dbl(0));
            c.diasCalendario += q.Dbl(0);
            c.diasHabiles += q.Dbl(1);
        }
    }
    return c;
}

}  // namespace

int32_t DiaSiguientePeriodo(PayrollContext& ctx, const PeriodoVacaciones& p) { return Periodo(ctx, p).fin + 1; }

CertVacaciones CalculaCertVacaciones(PayrollContext& ctx, const PeriodoVacaciones& p, int32_t fechaSaldo) {
    CertVacaciones c = Periodo(ctx, p);
    // The days of the period that are no working days: its calendar days
    // less its working days, a part of a day counting as that whole day,
    // for the day is a working day of the period.
    const auto enteros = [](double d) { return static_cast<int32_t>(std::ceil(d - 1e-6)); };
    c.diasInhabiles = std::max(0, enteros(c.diasCalendario) - enteros(c.diasHabiles));
    c.saldoAnterior = SaldoVacaciones(ctx, p.idEmpl, c.inicio - 1);
    c.saldoFecha = SaldoVacaciones(ctx, p.idEmpl, fechaSaldo);
    // Counted to the day after the period, the balance is the one left when
    // the vacation ends; counted to another date, it is told at that date.
    c.fechaSaldo = fechaSaldo == c.fin + 1 ? c.fin : fechaSaldo;
    return c;
}

void SetCamposVacaciones(const CertVacaciones& c, const std::string& anoVac, TablaCamposDoc& t) {
    ClearDocFields(t);
    const auto fecha = [](int32_t d) { return FormatDate(d, "dd mmm yyyy"); };
    SetDocField("<anovacaciones>", anoVac, t);
    SetDocField("<periodovacaciones>", fecha(c.inicio) + " al " + fecha(c.fin), t);
    SetDocField("<ndiasvacaciones>", Format(c.diasCalendario, ""), t);
    SetDocField("<ndiashabiles>", Format(c.diasHabiles, ""), t);
    SetDocField("<ndiasferiados>", std::to_string(c.diasInhabiles), t);
    SetDocField("<saldoantvacaciones>", Format(c.saldoAnterior, "#,##0.00"), t);
    SetDocField("<saldosimple>", Format(c.saldoAnterior - c.diasHabiles, "#,##0.00"), t);
    SetDocField("<saldodiasvacaciones>", Format(c.saldoFecha, "#,##0.00"), t);
    SetDocField("<fechasaldo>", fecha(c.fechaSaldo > 0 ? c.fechaSaldo : c.fin), t);
}

}  // namespace qsr
