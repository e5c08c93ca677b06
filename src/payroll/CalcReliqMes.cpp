// Third stage of the payslip calculation: the re-liquidations that touch the
// month.  A past month recomputed for a re-liquidation carries that
// re-liquidation's amount and those of the earlier ones covering the month;
// an ordinary month first recomputes every re-liquidation paid in it (each
// stores the differences of the months it covers) and then adds the
// differences booked to the month.
#include <algorithm>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/SqlBuilders.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/CargaAhorros.h"
#include "payroll/LecturasMes.h"
#include "payroll/MesEmpr.h"
#include "payroll/Reliquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr::calc {
namespace {

bool ReliquidacionDelMes(Calculo& c) {
    RegLiquidacion& liq = c.liq;
    const std::string emp = Txt(c.ctx.empresa.idEmpresa);
    const int32_t inicio = PesosLng(
        LeeNumero("SELECT AnoMesInicio FROM Reliquidacion WHERE idReliq=" + Txt(c.idReliq), "AnoMesInicio"),
        "reliquidación");
    liq.ReliqUTM = Redondea(liq.ValorUTM * liq.ReliqUTM, 0);

    // The re-liquidations that start earlier (or in the same month with a
    // lower number) and cover this month; each adds its UTM amount in whole
    // pesos.
    Consulta q("SELECT Count(*) as N, Sum(" + SqlInt("UTMsMes*" + StrDbl(liq.ValorUTM) + "+0.5") +
               ") as BonoUtm, Sum(FijoMes) as Fijo FROM Reliquidacion WHERE idEmpresa=" + emp +
               " And idEmpl=" + Txt(liq.idEmpl) + " And (AnoMesInicio <" + Txt(inicio) + " OR (AnoMesInicio =" +
               Txt(inicio) + " And idReliq <" + Txt(c.idReliq) + ")) AND " + Txt(liq.AnoMes) +
               " BETWEEN AnoMesInicio AND AnoMesTermino");
    if (!q.Eof()) {
        liq.ReliqUTM += q.Dbl("BonoUtm");
        liq.ReliqFijo += q.Dbl("Fijo");
    }
    return true;
}

bool ReliquidacionesPagadas(Calculo& c) {
    RegLiquidacion& liq = c.liq;
    const std::string emp = Txt(c.ctx.empresa.idEmpresa);
    const std::string empl = Txt(liq.idEmpl);

    struct Fila {
        int32_t idReliq, inicio, termino;
    };
    std::vector<Fila> filas;
    static const LecturaEmpl kPagadas(DefLectura{.tabla = "Reliquidacion",
                                                  .columnas = "idReliq, AnoMesInicio, AnoMesTermino",
                                                  .desde = "Reliquidacion",
                                                  .orden = "AnoMesInicio, idReliq"});
    Consulta q;
    for (AbreLectura(q, c.ctx, kPagadas, liq.idEmpl, liq.AnoMes); !q.Eof(); q.MoveNext())
        filas.push_back({q.Lng(0), q.Lng(1), q.Lng(2)});

    int32_t ultimo = 0, desde = 300000, hasta = 0;
    for (const Fila& f : filas) {
        ultimo = f.idReliq;
        desde = std::min(desde, f.inicio);
        hasta = std::max(hasta, f.termino);
        // Each re-liquidation recomputes the months it covers with records
        // of its own and stores their differences; its notices name the
        // employee, or the clerk could not tell whose they are.
        if (!CalcReliquidacion(c.ctx, ultimo, liq.idEmpl, false, TrimBlanks(liq.Nombre))) return false;
    }
    if (ultimo > 0) {
        const int32_t n = PesosLng(
            LeeNumero("SELECT Count(*) as N FROM Reliquidacion WHERE idEmpresa=" + emp + " And idEmpl=" + empl +
                          " And ( (" + Txt(desde) + " BETWEEN AnoMesInicio And AnoMesTermino) OR (" + Txt(hasta) +
                          " BETWEEN AnoMesInicio And AnoMesTermino))",
                      "N"),
            "reliquidaciones");
        if (n > 0) AddNota(liq, "Hay " + Txt(n) + " reliquidaciones que afectan este cálculo.");
        SumDifReliq(c.ctx, liq);
    }
    // The re-liquidations loaded the parameters of the months they cover.
    return LoadMesEmpr(c.ctx, liq.AnoMes, c.ctx.gMesEmpr);
}

}  // namespace

bool EtapaReliquidaciones(Calculo& c) {
    return c.Ordinario() ? ReliquidacionesPagadas(c) : ReliquidacionDelMes(c);
}

}  // namespace qsr::calc
