// Vacation days earned, taken and laid on the calendar.
#include "payroll/Vacaciones.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "payroll/Antiguedad.h"
#include "payroll/DiasMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Years of earlier service that count for progressive days (Labour Code,
// art. 68: at most ten years with earlier employers).
constexpr int32_t kMaxMesesPrevios = 120;
// Contracts from this date on have their accumulated vacation capped.
constexpr int kTopeAno = 1981, kTopeMes = 8, kTopeDia = 14;
constexpr int32_t kTopeSaldo = 330;

// The days earned over a service of anos years (with the fraction) of
// which meses are whole months, and the progressive days of those months
// with the earlier service (see CalcDiasVacaciones).
double DiasDeServicio(double anos, int32_t meses, int32_t anosPrevios, int32_t mesesPrevios, int32_t ajVacaProg,
                      int32_t baseVacaAnual, int32_t& diasProg, int32_t* diasProgUltAno) {
    if (baseVacaAnual < 15) baseVacaAnual = 15;
    const int32_t previos = std::min<int32_t>(anosPrevios * 12 + mesesPrevios, kMaxMesesPrevios);
    const int32_t anosServicio = (meses + previos) / 12;
    if (anosServicio >= 13) {
        int32_t suma = 0;
        for (int32_t i = 13; i <= anosServicio; ++i) suma += (i - 10) / 3;
        if (diasProgUltAno) *diasProgUltAno = (anosServicio - 10) / 3;
        diasProg = std::max<int32_t>(0, suma - ajVacaProg);
    }
    return Redondea(baseVacaAnual * anos, 2);
}

// The years among those the balance was laid on that have no holiday
// stored: their weekday holidays went unseen.
std::vector<int32_t> SinFestivosEntre(int32_t desde, int32_t hasta) {
    std::vector<int32_t> anos;
    for (int32_t ano = YearVb(desde); ano <= YearVb(hasta); ++ano) {
        Consulta q("SELECT Count(*) as N FROM Festivos WHERE Fecha BETWEEN ? AND ?",
                   {DbValue(static_cast<long>(DateSerialVb(ano, 1, 1))),
                    DbValue(static_cast<long>(DateSerialVb(ano, 12, 31)))});
        if (q.Eof() || q.Dbl("N") == 0) anos.push_back(ano);
    }
    return anos;
}

}  // namespace

double CalcDiasVacaciones(int32_t fDesde, int32_t anosPrevios, int32_t mesesPrevios, int32_t fHasta,
                          int32_t ajVacaProg, int32_t baseVacaAnual, int32_t& diasProg,
                          int32_t* diasProgUltAno) {
    diasProg = 0;
    if (diasProgUltAno) *diasProgUltAno = 0;
    // Counted by the calendar as a termination counts it, so that on the
    // last day worked the account holds what the termination owes, and a
    // month that lacks the hire day's number ends on its last day rather
    // than reaching into the next month (the balance never drops while
    // nothing is taken).  fHasta is where the count stops: the day before
    // it is the last one served.
    TiempoServido servicio;
    if (!CalcServicio(fDesde, fHasta - 1, servicio)) return 0;
    if (servicio.meses == 0) return 0;  // less than a month earns nothing
    return DiasDeServicio(servicio.AnosParaFeriado(), servicio.meses, anosPrevios, mesesPrevios, ajVacaProg,
                          baseVacaAnual, diasProg, diasProgUltAno);
}

double SumDiasLibres(PayrollContext& ctx, int32_t idEmpl, int32_t fDesde, int32_t fHasta, bool hastaUltimoDia) {
    // A vacation belongs to the span its first day falls in, at either end:
    // one begun before the start was taken against an earlier account.  The
    // span is one range of the index (idEmpresa, idEmpl, AnoMes, DiaInicio).
    static const PreparedSql kTramo(
        "SELECT Sum(nHabiles) as N FROM DiasLibres WHERE idEmpresa=? AND idEmpl=? AND Tipo=1"
        " AND (AnoMes, DiaInicio) >= (?, ?) AND (AnoMes, DiaInicio) <= (?, ?)");
    // The same, with how many rows run past the last day: a row's days,
    // a part of a day as one, end after it.
    static const PreparedSql kTramoCorte(
        "SELECT Sum(nHabiles) as N, Sum(CASE WHEN AnoMes=? AND DiaInicio + nDias > ? THEN 1 ELSE 0 END) as Pasan"
        " FROM DiasLibres WHERE idEmpresa=? AND idEmpl=? AND Tipo=1"
        " AND (AnoMes, DiaInicio) >= (?, ?) AND (AnoMes, DiaInicio) <= (?, ?)");
    const int32_t mesDesde = AnoMesDe(fDesde);
    const int32_t mesHasta = fHasta > 0 ? AnoMesDe(fHasta) : std::numeric_limits<int32_t>::max();
    const int32_t diaHasta = fHasta > 0 ? DayVb(fHasta) : 31;
    DbParams tramo{DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl),   DbValue(mesDesde),
                   DbValue(DayVb(fDesde)),         DbValue(mesHasta), DbValue(diaHasta)};
    if (!hastaUltimoDia || fHasta <= 0) return Redondea(LeeNumero(kTramo, tramo), 2);

    DbParams p{DbValue(mesHasta), DbValue(diaHasta + 1)};
    p.insert(p.end(), tramo.begin(), tramo.end());
    double suma = 0;
    {
        Consulta q(kTramoCorte, p);
        if (q.Eof()) return 0;
        suma = q.Dbl(0);
        if (q.Dbl(1) == 0) return Redondea(suma, 2);
    }
    // Art. 73: what the contract did not reach is owed, not taken.  A row
    // that runs past the last day counts the working days it has up to it,
    // never more than it holds.
    static const PreparedSql kPasan(
        "SELECT DiaInicio, nHabiles FROM DiasLibres WHERE idEmpresa=? AND idEmpl=? AND Tipo=1 AND AnoMes=?"
        " AND DiaInicio>=? AND DiaInicio<=? AND DiaInicio + nDias > ?");
    const int32_t primero = mesDesde == mesHasta ? DayVb(fDesde) : 1;
    for (Consulta q(kPasan, {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(mesHasta), DbValue(primero),
                             DbValue(diaHasta), DbValue(diaHasta + 1)});
         !q.Eof(); q.MoveNext()) {
        const double guardados = q.Dbl(1);
        const int32_t inicio = fHasta - diaHasta + q.Lng(0);
        suma += std::min(guardados, static_cast<double>(ContarDiasHabiles(inicio, fHasta))) - guardados;
    }
    return Redondea(suma, 2);
}

bool CalcVacaProp(PayrollContext& ctx, const RegLiquidacion& liq, VacaProp& prop) {
    prop.DiasFestivos = 0;
    prop.DiasInhabiles = 0;
    prop.DiasCorridos = 0;
    prop.DiasGanados = 0;
    prop.AnosSinFestivos.clear();
    prop.FHasta = liq.FTermino;
    prop.FDesde = (liq.FRecVacac > 1000 && liq.FRecVacac < liq.FIngreso) ? liq.FRecVacac : liq.FIngreso;
    if (prop.FHasta < 1000 || prop.FHasta < prop.FDesde) return true;

    // Art. 73: the share of the yearly vacation for the time served up to
    // the termination, the last day worked included, counted by the
    // calendar; each day of a month not completed a thirtieth of a month's
    // share.  Less than a whole month earns nothing.
    int32_t prog = 0;
    TiempoServido servicio;
    if (CalcServicio(prop.FDesde, prop.FHasta, servicio) && servicio.meses > 0)
        prop.DiasGanados = static_cast<float>(DiasDeServicio(servicio.AnosParaFeriado(), servicio.meses,
                                                             liq.AnosPrevios, liq.MesesPrevios, liq.AjVacaProg,
                                                             liq.BaseVacaAnual, prog, nullptr));
    prop.DiasProgresivos = prog;

    // Taken over the span earned: a vacation entered after the last day is
    // not one the service paid for, nor the part of one that runs past it.
    prop.DiasTomados = static_cast<float>(SumDiasLibres(ctx, liq.idEmpl, prop.FDesde, prop.FHasta, true));

    prop.Saldo = static_cast<float>(prop.DiasProgresivos) + prop.DiasGanados - static_cast<float>(liq.VacaUsadas) -
                 prop.DiasTomados;
    prop.SaldoDias = CIntVb(Redondea(prop.Saldo, 0));

    int32_t n = prop.SaldoDias;
    double fraccion = 0;
    if (n > kTopeSaldo && liq.FIngreso >= DateSerialVb(kTopeAno, kTopeMes, kTopeDia)) {
        prop.Tope = kTopeSaldo;
        n = kTopeSaldo;
    } else {
        prop.Tope = 0;
        // Only days owed are paid: an overdrawn balance pays no fraction.
        if (prop.Saldo > 0) fraccion = prop.Saldo - Redondea(prop.Saldo, 0);
    }

    int32_t contados = 0;
    if (n > 0) {
        // Lay the balance on the calendar from the day after the end: weekends
        // and weekday holidays do not use it up.  At most 3 * n calendar days.
        const int32_t inicio = prop.FHasta + 1;
        const int32_t limite = 3 * n;
        std::set<int32_t> festivos;
        for (int32_t f : LeeFestivos(inicio, inicio + limite - 1)) festivos.insert(f);
        int32_t pendientes = n;
        for (int32_t i = 0; i < limite && pendientes > 0; ++i) {
            const int32_t dia = inicio + i;
            ++contados;
            const int wd = WeekdayVb(dia);
            if (wd == 1 || wd == 7) {
                ++prop.DiasInhabiles;
            } else if (festivos.count(dia)) {
                ++prop.DiasFestivos;
            } else {
                --pendientes;
            }
        }
    }
    prop.DiasCorridos = static_cast<float>(fraccion + contados);
    if (contados > 0) prop.AnosSinFestivos = SinFestivosEntre(prop.FHasta + 1, prop.FHasta + contados);
    return false;
}

std::string TextoAnos(const std::vector<int32_t>& anos) {
    std::string lista;
    for (size_t i = 0; i < anos.size(); ++i) {
        if (i > 0) lista += i + 1 == anos.size() ? " y " : ", ";
        lista += std::to_string(anos[i]);
    }
    return lista;
}

std::string AvisoSinFestivos(const VacaProp& prop) {
    const std::vector<int32_t>& anos = prop.AnosSinFestivos;
    if (anos.empty()) return {};
    return std::string(anos.size() == 1 ? "No hay feriados registrados para el año "
                                        : "No hay feriados registrados para los años ") +
           TextoAnos(anos) + ": los días a pagar no descuentan sus festivos. Ingréselos en el calendario de feriados.";
}

}  // namespace qsr
