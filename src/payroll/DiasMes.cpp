// Working days of an employee's month and between two dates.
#include "payroll/DiasMes.h"

#include <array>
#include <cmath>
#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Entries of the day table: 0 not counted, 1 Sunday or holiday, 2..6 Monday
// to Friday, 7 Saturday.
constexpr uint8_t kNoCuenta = 0;
constexpr uint8_t kDomingoFestivo = 1;
constexpr uint8_t kSabado = 7;

// Clears the days of a period in the table, clipped to the month.  False
// when the period starts outside the month (nothing cleared).
bool LimpiaPeriodo(std::array<uint8_t, 32>& tabla, int32_t diasMes, int32_t inicio, int32_t fin) {
    if (inicio < 1 || inicio > diasMes) return false;
    if (fin > diasMes) fin = diasMes;
    for (int32_t d = inicio; d <= fin; ++d) tabla[static_cast<size_t>(d)] = kNoCuenta;
    return true;
}

void AvisoFueraDelMes(const RegLiquidacion& liq, const char* que, int32_t inicio) {
    Informa({TipoAviso::Advertencia, std::string(que) + " de " + liq.Nombre + " comienza el día " + std::to_string(inicio) +
               ", fuera de " + FmtAnoMes(liq.AnoMes, 2) +
               "; no se considera al contar los días hábiles del mes."});
}

void LimitesContrato(const RegLiquidacion& liq, int32_t& primero, int32_t& ultimo) {
    const int ano = liq.AnoMes / 100;
    const int mes = liq.AnoMes % 100;
    primero = static_cast<int32_t>(DateSerialVb(ano, mes, 1));
    ultimo = static_cast<int32_t>(DateSerialVb(ano, mes + 1, 0));
    if (liq.FIngreso > primero) primero = liq.FIngreso;
    if (liq.FTermino > 0 && liq.FTermino < ultimo) ultimo = liq.FTermino;
}

}  // namespace

double ContarDiasMesDatos(const RegLiquidacion& liq, const DatosCalendarioMes& datos, int32_t& nSabados,
                          int32_t& nDomFest) {
    int32_t primero = 0, ultimo = 0;
    LimitesContrato(liq, primero, ultimo);
    const int32_t diasMes = DiasDelMes(liq.AnoMes);

    std::array<uint8_t, 32> tabla{};
    for (int32_t f = primero; f <= ultimo; ++f)
        tabla[static_cast<size_t>(DayVb(f))] = static_cast<uint8_t>(WeekdayVb(f));

    for (int32_t f : datos.festivos) {
        if (f < primero || f > ultimo) continue;
        uint8_t& e = tabla[static_cast<size_t>(DayVb(f))];
        if (e != kSabado) {
            e = kDomingoFestivo;
        } else if (liq.DiasSemana == 5) {
            e = kNoCuenta;  // a five-day week does not work Saturdays anyway
        } else if (liq.DiasSemana > 5) {
            e = kDomingoFestivo;
        }
    }

    for (const auto& p : datos.licencias) {
        // A partial leave clears its whole days.
        const int32_t fin = static_cast<int32_t>(std::floor(p.diaInicio + p.dias - 1));
        if (!LimpiaPeriodo(tabla, diasMes, p.diaInicio, fin)) AvisoFueraDelMes(liq, "Una licencia médica", p.diaInicio);
    }

    nSabados = 0;
    nDomFest = 0;
    double habiles = 0;
    for (const auto& p : datos.libres) {
        // A half-day permit clears no day and takes the half off the count.
        const double enteros = std::floor(p.dias);
        const int32_t fin = p.diaInicio + static_cast<int32_t>(enteros) - 1;
        if (!LimpiaPeriodo(tabla, diasMes, p.diaInicio, fin)) {
            AvisoFueraDelMes(liq, "Un permiso o vacación", p.diaInicio);
            continue;
        }
        habiles -= p.dias - enteros;
    }

    if (primero <= ultimo) {
        for (int32_t d = DayVb(primero); d <= DayVb(ultimo); ++d) {
            const uint8_t e = tabla[static_cast<size_t>(d)];
            if (e == kSabado) {
                ++nSabados;
            } else if (e == kDomingoFestivo) {
                ++nDomFest;
            } else if (e != kNoCuenta) {
                habiles += 1;
            }
        }
    }
    habiles -= datos.sueldoDiasNoTrab;
    return habiles;
}

double ContarDiasMes(PayrollContext& ctx, const RegLiquidacion& liq, int32_t& nSabados, int32_t& nDomFest) {
    DatosCalendarioMes datos;
    int32_t primero = 0, ultimo = 0;
    LimitesContrato(liq, primero, ultimo);
    const std::string filtro = " WHERE AnoMes=" + std::to_string(liq.AnoMes) + " And idEmpl=" +
                               std::to_string(liq.idEmpl) + " And idEmpresa=" + std::to_string(ctx.empresa.idEmpresa);

    if (primero <= ultimo) datos.festivos = LeeFestivos(primero, ultimo);
    {
        Consulta q("SELECT DiaInicio, nDias FROM Licencias" + filtro);
        for (; !q.Eof(); q.MoveNext()) datos.licencias.push_back({q.Lng("DiaInicio"), q.Dbl("nDias")});
    }
    {
        // Paid and unpaid permits and vacation; absences without permission
        // (type 6) stay counted as days available for work.
        Consulta q("SELECT DiaInicio, nDias FROM DiasLibres" + filtro + " And Tipo IN (5,4,1)");
        for (; !q.Eof(); q.MoveNext()) datos.libres.push_back({q.Lng("DiaInicio"), q.Dbl("nDias")});
    }
    datos.sueldoDiasNoTrab = LeeNumero("SELECT DiasNoTrab, MinAtrasos FROM Sueldos" + filtro, "DiasNoTrab");
    return ContarDiasMesDatos(liq, datos, nSabados, nDomFest);
}

int32_t ContarDiasHabiles(int32_t desde, int32_t hasta) {
    int32_t cuenta = 0;
    for (int32_t f = desde; f <= hasta; ++f) {
        const int wd = WeekdayVb(f);  // 1 Sunday .. 7 Saturday
        if (wd != 1 && wd != 7) ++cuenta;
    }
    if (cuenta == 0) return 0;
    // Holidays on weekdays of the period.
    for (int32_t f : LeeFestivos(desde, hasta)) {
        const int wd = WeekdayVb(f);
        if (wd != 1 && wd != 7) --cuenta;
    }
    return cuenta;
}

}  // namespace qsr
