// Working days and holidays: one employee's month laid out day by day
// against the holiday table (for the weekly-rest pay), and the working days
// (Monday to Friday, not holidays) between two dates (for periods of days
// off).
#pragma once

#include <cstdint>
#include <vector>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// The month's rows ContarDiasMes needs.
struct DatosCalendarioMes {
    std::vector<int32_t> festivos;  // holiday day numbers within the contract part of the month
    struct Periodo {
        int32_t diaInicio = 0;      // day of the month
        double dias = 0;
    };
    std::vector<Periodo> licencias;  // medical leave
    std::vector<Periodo> libres;     // paid and unpaid permits and vacation
    double sueldoDiasNoTrab = 0;     // the salary row's days not worked
};

// Lays the record's month out (only the part inside the contract), clears
// holidays, medical leave, permits and vacation, and counts: returns the
// working days (Monday to Friday, less fractions of permits and the salary
// row's days not worked), nSabados the Saturdays and nDomFest the Sundays
// and holidays.  A holiday on Saturday counts as a holiday in a six-day week,
// is dropped in a five-day week and stays a Saturday below five days.  A
// leave or permit is clipped to the month; one that starts outside it is
// left out with a message.
double ContarDiasMes(PayrollContext& ctx, const RegLiquidacion& liq, int32_t& nSabados, int32_t& nDomFest);
// The counting itself on rows already read.
double ContarDiasMesDatos(const RegLiquidacion& liq, const DatosCalendarioMes& datos, int32_t& nSabados,
                          int32_t& nDomFest);

// Working days from desde to hasta (day numbers, both counted): Monday to
// Friday less the holidays that fall on those days.
int32_t ContarDiasHabiles(int32_t desde, int32_t hasta);

}  // namespace qsr
