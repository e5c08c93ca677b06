// Month context loaders: each fills the payslip record with one source of the
// employee's month — the month's legal values (table UF), the month's
// snapshot of the employee (EmplHist), the daily attendance of a daily-paid
// employee (AsistDiario) and the Sunday hours (HorasDomingo).  The record's
// idEmpl and AnoMes must be set before the call.  Database errors reach the
// caller.
#pragma once

#include <cstdint>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Month values: ValorUTM, ValorUF, ValorUFAnt (the previous month's UF for
// regime 1, which has its own cap; else ValorUF), IMM (the under-18 and
// over-65 value outside ages 18 to 65) and IMMGeneral.  False, after a
// message, when the month (or regime 1's previous month) has no UF row or
// its UF or UTM is 100 or less; a missing minimum income only warns.
bool LeeValMes(PayrollContext& ctx, RegLiquidacion& liq);

// The month's snapshot of the employee, stored with the payslip of a past
// month: pension, contract and tax settings replace those of the employee
// row.  Sets TieneEmplHist; false (nothing else changed) without a row.
bool LeeEmplHist(PayrollContext& ctx, RegLiquidacion& liq);

// The month's movement that made a fixed-term contract indefinite (type 8):
// the day of the month it took effect from, in dia.  False without one.
bool LeeDiaPasoIndefinido(const PayrollContext& ctx, const RegLiquidacion& liq, int32_t& dia);

// DiasTrab and DiasFest of a daily-paid employee from the month's attendance
// row; false, after a message, without one.
bool LeeAsistDiaria(PayrollContext& ctx, RegLiquidacion& liq);
// The same read without a message: false when the month has no attendance row.
bool LeeAsistDiariaDatos(int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, double& diasTrab, int32_t& diasFest);
// The message for a daily-paid employee without attendance.
void MsgSinAsistencia(const RegLiquidacion& liq);

// Sunday hours of the month valued at the hourly wage: BonoDomingo (the
// surcharge), BonoDomingoEx (Sunday overtime), HorasDom and HrsExtraDom.
// Each group of equal rates is rounded to whole pesos before it is added.
// The stored-payslip loader passes 1 and keeps only the hours.
void LeeHorasDomingo(PayrollContext& ctx, RegLiquidacion& liq, double valorHora);

}  // namespace qsr
