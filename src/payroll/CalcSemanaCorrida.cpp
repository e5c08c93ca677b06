// Weekly-rest pay of the month.
#include "payroll/CalcSemanaCorrida.h"

#include <algorithm>
#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/DiasMes.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {

void CalcSemanaCorrida(PayrollContext& ctx, RegLiquidacion& liq, bool bSinAvisos) {
    // Weekly-rest pay is zero for monthly pay with no bonus base, and for any week other than 5 or
    // 6 days.
    if ((liq.TSueldo == 1 && liq.BonosSemCorr == 0) || liq.DiasSemana < 5 || liq.DiasSemana > 6) {
        liq.ValSemCorr = 0;
        return;
    }
    int32_t nSabados = 0, nDomFest = 0;
    const double habiles = ContarDiasMes(ctx, liq, nSabados, nDomFest);
    // The month's days are the Saturdays, working days and Sundays/holidays together, capped at
    // the agreed days; with 20 working days, 4 Saturdays and 6 Sundays/holidays that is 30, and
    // with 28 agreed days it gives 28.
    const int32_t diasMes =
        std::min(liq.DiasPactados, PesosLng(nSabados + habiles + nDomFest, "días de semana corrida"));

    const int ano = liq.AnoMes / 100, mes = liq.AnoMes % 100;
    // The warning is given only when no working day was counted and the contract ended before the
    // 1st of the month.
    if (habiles == 0 && liq.FTermino > 0 && liq.FTermino < DateSerialVb(ano, mes, 1) && !bSinAvisos)
        Informa({TipoAviso::Advertencia, "La fecha de término del contrato de " + ProperCase(liq.Nombre) + " (" +
                   FmtFechaTexto(liq.FTermino, 0) + ") es anterior al mes actual (" + FmtAnoMes(liq.AnoMes, 0) +
                   ").\r\nEsto afecta el cálculo de la semana corrida y otros valores."});

    // A six-day week works the Saturdays too.
    double dias = habiles;
    if (liq.DiasSemana > 5) dias += nSabados;
    // The negated test also turns a NaN day count into zero pay.
    if (!(dias > 0)) {
        liq.ValSemCorr = 0;
        return;
    }

    // Monthly pay: the bonuses' daily average times the Sundays and holidays. With bonuses of
    // 220000 over 22 days that is 10000 a day, and 8 Sundays/holidays give 80000.
    if (liq.TSueldo == 1) {
        if (dias < nDomFest && !bSinAvisos) {
            const bool r = Confirma("Tiene " + Format(dias, "") + " días hábiles y " + std::to_string(nDomFest) +
                                         " días a pagar.\r\n¿Desea igualarlos para que el monto a pagar por Semana "
                                         "Corrida no sea mayor que el bono total?", false);
            // Taking the Sundays and holidays as the divisor makes the pay equal to the bonus
            // total, never more.
            if (r) dias = nDomFest;
        }
        // The daily average is rounded to pesos before it is multiplied.
        if (liq.AjusteLey20281 < 1) {
            liq.ValSemCorr = PesosLng(Redondea(liq.BonosSemCorr / dias, 0) * nDomFest, "semana corrida");
        } else if (liq.AjusteLey20281 >= liq.BonosSemCorr) {
            // The Law 20.281 top-up comes out of the variable pay first.
            liq.ValSemCorr = 0;
        } else {
            // With bonuses of 220000, a top-up of 22000 and 22 days: 198000 / 22 = 9000 a day,
            // times 8 gives 72000.
            liq.ValSemCorr = PesosLng(
                Redondea((static_cast<double>(liq.BonosSemCorr) - liq.AjusteLey20281) / dias, 0) * nDomFest,
                "semana corrida");
        }
        return;
    }

    // Guards the division below.
    if (diasMes <= 0) {
        liq.ValSemCorr = 0;
        return;
    }
    // Daily pay: (days paid × daily pay + bonuses) / month's days × holidays; 20 × 25000 + 100000
    // = 600000, over 30 days is 20000, times 5 holidays gives 100000.
    liq.ValSemCorr = RedondeaLng((static_cast<double>(liq.DiasPago) * liq.SueldoDiario + liq.BonosSemCorr) /
                                     diasMes * liq.DiasFest,
                                 "semana corrida");
    AddNota(liq, "Días: " + std::to_string(diasMes) + ", Festivos: " + std::to_string(liq.DiasFest));
}

}  // namespace qsr
