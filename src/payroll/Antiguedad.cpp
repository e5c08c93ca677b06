// Ages and years of service.
#include "payroll/Antiguedad.h"

#include <cmath>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {
namespace {

int32_t MesesAbsolutos(double date) {
    return YearVb(date) * 12 + MonthVb(date);
}

// The day the k-th month of service from fromDate begins: fromDate's day
// number k months on, or the first of the following month when that month
// lacks the number (the month before it then ended on its last day).
int32_t InicioMes(int32_t fromDate, int32_t k) {
    const int32_t abs = YearVb(fromDate) * 12 + (MonthVb(fromDate) - 1) + k;
    const int ano = abs / 12;
    const int mes = abs % 12 + 1;
    const int dia = DayVb(fromDate);
    if (dia > DaysInMonth(ano, mes)) return static_cast<int32_t>(DateSerialVb(ano, mes + 1, 1));
    return static_cast<int32_t>(DateSerialVb(ano, mes, dia));
}

}  // namespace

int32_t CalcAnos(int32_t fromDate, double toDate) {
    if (fromDate <= 1000) return 0;
    const double to = toDate > 0 ? std::floor(toDate) : std::floor(Today());
    int32_t n = YearVb(to) - YearVb(fromDate) - 1;
    const int mdTo = MonthVb(to) * 100 + DayVb(to);
    const int mdFrom = MonthVb(fromDate) * 100 + DayVb(fromDate);
    if (mdTo >= mdFrom) ++n;
    return n;
}

bool CalcServicio(int32_t fromDate, int32_t lastDay, TiempoServido& t) {
    if (fromDate <= 1000 || lastDay < fromDate) return false;
    // The service ends when the day after the last one begins.
    const int32_t fin = lastDay + 1;
    int32_t k = MesesAbsolutos(fin) - MesesAbsolutos(fromDate);
    while (k > 0 && InicioMes(fromDate, k) > fin) --k;
    while (InicioMes(fromDate, k + 1) <= fin) ++k;
    t.meses = k;
    t.dias = fin - InicioMes(fromDate, k);
    return true;
}

float AnosServicio(const RegLiquidacion& liq) {
    const int ano = liq.AnoMes / 100;
    const int mes = liq.AnoMes % 100;
    double fin = static_cast<double>(DateSerialVb(ano, mes + 1, 1));
    if (liq.FTermino > 0 && liq.FTermino < fin) fin = liq.FTermino;
    const int32_t meses = MesesAbsolutos(fin) - MesesAbsolutos(liq.FIngreso);
    return static_cast<float>(meses / 12.0);
}

}  // namespace qsr
