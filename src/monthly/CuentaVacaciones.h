// The vacation account (feriado legal) of one employee at one date: the
// days earned since the start of accrual at the yearly base, the
// progressive days that long service adds (Labour Code, art. 68), the days
// used before the system and the vacation working days taken since, and the
// balance.  The days-not-worked window reads its balance for the vacation
// certificate, whose fields are also set here; the report of days not
// worked shows the whole account.
#pragma once

#include <cstdint>
#include <string>

#include "payroll/CamposDoc.h"

namespace qsr {

struct PayrollContext;

struct CuentaVac {
    bool existe = false;  // the employee has a hire date
    // As stored on the employee.
    int32_t FIngreso = 0;
    int32_t FRecVacac = 0;
    int32_t FTermino = 0;
    int32_t AnosPrevios = 0;
    int32_t MesesPrevios = 0;
    int32_t VacaUsadas = 0;
    int32_t AjVacaProg = 0;
    int32_t BaseVacaAnual = 0;
    // The account.
    int32_t inicio = 0;          // start of accrual: the recognition date, else the hire date
    int32_t base = 15;           // days per twelve months, at least 15
    int32_t fecha = 0;           // the date the account runs to
    bool finiquitado = false;    // cut at the termination date
    double devengados = 0;       // earned, 2 decimals
    int32_t progresivos = 0;     // progressive days, less the adjustment
    int32_t progUltAno = 0;      // progressive days of the last year of service
    double tomados = 0;          // vacation working days taken from inicio to fecha
    double usados = 0;           // VacaUsadas + tomados
    double saldo = 0;            // progresivos + devengados - usados
};

// The account at the date.  No employee row or no hire date: existe false
// and every figure 0.  The earned days run from the start of accrual up to
// the date asked (not counting it), or, once it reaches the termination
// date, through that last day worked; the days taken are those of the
// vacations that start within the same span, from the start of accrual to
// the date asked or the termination date, whichever comes first; once cut at
// the termination date, a vacation that runs past it counts only its
// working days up to it.
CuentaVac CuentaVacaciones(PayrollContext& ctx, int32_t idEmpl, int32_t fecha);
// Its balance; 0 for employee 0.
double SaldoVacaciones(PayrollContext& ctx, int32_t idEmpl, int32_t fecha);

// ---- vacation certificate ----
// A vacation row of the days-not-worked grid.
struct PeriodoVacaciones {
    int32_t idEmpl = 0;
    int32_t anoMes = 0;
    int32_t diaInicio = 0;
    double nDias = 0;
    double nHabiles = 0;
    std::string anoVac;  // "Año Vac." as shown
};
// The day after the period joined with its continuation (see
// CalculaCertVacaciones): the day after its last day, a part of a day
// taking that day.
int32_t DiaSiguientePeriodo(PayrollContext& ctx, const PeriodoVacaciones& p);

struct CertVacaciones {
    int32_t inicio = 0;
    int32_t fin = 0;
    double diasCalendario = 0;  // "# Días" as stored, halves too
    double diasHabiles = 0;     // "Hábiles" as stored, halves too
    int32_t diasInhabiles = 0;  // the period's days that are no working days
    double saldoAnterior = 0;   // the balance on the day before the start
    double saldoFecha = 0;      // the balance at the balance date
    // The date the certificate tells that balance at: the vacation's last
    // day when the balance runs to the day after the period, else the date
    // it runs to (the working month's last day); 0 = the vacation's last day.
    int32_t fechaSaldo = 0;
};
// The period (joined with its continuation: when it ends on a month's last
// day, the vacation row of the same employee that starts on the 1st of the
// next month) and the two balances.  The period ends on the last day its
// days reach, a part of a day taking that day.  fechaSaldo is the date the
// balance after the vacation is counted to: the day after the period
// (DiaSiguientePeriodo) or the working month's last day.
CertVacaciones CalculaCertVacaciones(PayrollContext& ctx, const PeriodoVacaciones& p, int32_t fechaSaldo);
// Empties every field's value, then sets the certificate's fields.
void SetCamposVacaciones(const CertVacaciones& c, const std::string& anoVac, TablaCamposDoc& t = CamposDoc);

}  // namespace qsr
