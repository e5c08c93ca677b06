// The vacation account (feriado legal): days earned between two dates at the
// yearly base, the progressive days that long service adds, the working days
// taken, and the proportional vacation of a termination laid on the
// calendar.  The vacation, certificate and termination windows combine them
// as: balance = earned + progressive - used before the system - taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Vacation days earned from fDesde up to fHasta, not counting fHasta, at
// baseVacaAnual days a year (at least 15), 2 decimals: the service counted
// by the calendar (CalcServicio to the day before fHasta), whole months plus
// the days of the month in progress as thirtieths; less than a whole month
// earns nothing.  diasProg receives the progressive days: from the
// 13th year of service (counting at most 10 years of earlier employers)
// each year i adds (i - 10) / 3 whole days, less ajVacaProg and never below
// 0.  diasProgUltAno, when given, receives those of the last year alone.
double CalcDiasVacaciones(int32_t fDesde, int32_t anosPrevios, int32_t mesesPrevios, int32_t fHasta,
                          int32_t ajVacaProg, int32_t baseVacaAnual, int32_t& diasProg,
                          int32_t* diasProgUltAno = nullptr);

// Vacation working days taken by the employee over the span of an account:
// the vacations that start from fDesde on (in fDesde's month, on or after
// its day) up to fHasta (in fHasta's month, on or before its day); fHasta
// 0 = no end.  A vacation is counted whole in the span its first day falls
// in, except that when hastaUltimoDia says fHasta is the last day worked,
// a row whose days (a part of a day as one) run past it counts only the
// working days it has up to it (ContarDiasHabiles, holidays included), at
// most its own.  2 decimals.  Every vacation balance counts its days taken
// with this, over the same span as its days earned.
double SumDiasLibres(PayrollContext& ctx, int32_t idEmpl, int32_t fDesde, int32_t fHasta,
                     bool hastaUltimoDia = false);

// The proportional vacation of a termination.
struct VacaProp {
    int32_t FDesde = 0;          // start of the accrual
    int32_t FHasta = 0;          // end of the accrual (the termination date)
    int32_t DiasInhabiles = 0;   // Saturdays and Sundays met laying out the balance
    int32_t DiasFestivos = 0;    // weekday holidays met laying out the balance
    float DiasGanados = 0;
    int32_t DiasProgresivos = 0;
    float DiasTomados = 0;
    float Saldo = 0;             // earned + progressive - used before - taken
    int32_t SaldoDias = 0;       // the balance in whole days (uncapped)
    float DiasCorridos = 0;      // calendar days the balance covers after FHasta, plus its fraction
    float Tope = 0;              // 330 when the balance was capped, else 0
    // The years the balance was laid on that have no holiday stored (their
    // holidays could not be skipped: the calendar days may be short).
    std::vector<int32_t> AnosSinFestivos;
};

// Fills prop for the record's employee (idEmpl, FIngreso, FRecVacac,
// FTermino and the vacation fields): the days earned from the start to the
// termination day, that day included.  True when nothing was computed (no
// end date, or the end before the start); false when prop holds the result.
// For contracts from 14 August 1981 the balance laid on the calendar is at
// most 330 working days.
bool CalcVacaProp(PayrollContext& ctx, const RegLiquidacion& liq, VacaProp& prop);

// The clerk's note for a balance laid on years without holidays stored,
// naming them; empty when there are none.
std::string AvisoSinFestivos(const VacaProp& prop);
// Years as a list to read: "2024", "2024 y 2025".
std::string TextoAnos(const std::vector<int32_t>& anos);

}  // namespace qsr
