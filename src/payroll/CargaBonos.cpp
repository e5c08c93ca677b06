// The bonus loader of the payslip calculation and the stored-payslip loader.
#include "payroll/CargaBonos.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "common/VbFormat.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

using calc::Suma;
using calc::Txt;

// Book items whose lines never enter the base of the same concept: the
// weekly-rest pay itself, zone gratifications and the fixed overtime
// surcharge.
constexpr int32_t kLreSemanaCorrida = 2104;
constexpr int32_t kLreGratifZona = 2203;
constexpr int32_t kLreSobresueldo = 2102;

struct LineaBono {
    int32_t id = 0;
    int32_t tipoValor = 0;
    double monto = 0;
    int32_t imponTrib = 0;
    bool semCorrida = false;
    bool gratif = false;
    bool hExtra = false;
    int32_t proporc = 0;
    int32_t codLRE = 0;
};

std::vector<LineaBono> LeeLineas(const std::string& sql, const std::string& campoId) {
    std::vector<LineaBono> lineas;
    for (Consulta q(sql); !q.Eof(); q.MoveNext()) {
        LineaBono l;
        l.id = q.Lng(campoId);
        l.tipoValor = q.Lng("TipoValor");
        l.monto = q.Dbl("Bonos");
        l.imponTrib = q.Lng("ImponTrib");
        l.semCorrida = q.Flag("SemCorrida");
        l.gratif = q.Flag("Gratif");
        l.hExtra = q.Flag("HExtra");
        // A byte column: whatever a wider type left in it counts modulo 256.
        l.proporc = q.Lng("Proporc") & 0xFF;
        l.codLRE = q.Lng("CodLRE");
        lineas.push_back(l);
    }
    return lineas;
}

// Values one line, adds it to the record and writes it back.  False after
// the line's message when it cannot be valued.
bool CargaLinea(PayrollContext& ctx, RegLiquidacion& liq, const LineaBono& l, bool bGrabar,
                const std::string& tabla, const std::string& campoId) {
    int32_t v = 0;
    if (l.tipoValor == kValorUF) {
        if (!MontoPorFactor("Bonos", l.monto, liq.ValorUFAnt, v, liq.Nombre)) return false;
    } else if (l.tipoValor == kValorPorcSueldo) {
        if (!(l.monto >= 0 && l.monto <= 1)) {
            Informa({TipoAviso::Advertencia, liq.Nombre + ": el porcentaje del bono no puede ser más de 100%."});
            return false;
        }
        v = PesosLng(l.monto * liq.SueldoBase, "bono");
    } else if (!(l.monto > kMaxMontoPorFactor)) {
        v = PesosLng(l.monto, "bono");
    }
    // The typed amount itself is bounded, whatever its kind.
    if (l.monto > kMaxMontoPorFactor) {
        Informa({TipoAviso::Advertencia, "Bono con valor demasiado grande ($" + Format(l.monto, "#,##0") + "), corrija y vuelva a calcular."});
        return false;
    }

    if (liq.TSueldo == 1) {
        if (l.proporc != 0) {
            int32_t dias = 0;
            v = ProporcDias(liq, v, dias, l.proporc);
        }
    } else if (l.proporc == 1 || l.semCorrida) {
        // A daily-paid employee's prorated or weekly-rest line is a daily amount.
        v = PesosLng(static_cast<double>(liq.DiasTrab) * v, "bono diario");
    }

    switch (l.imponTrib) {
        case 1: Suma(liq.Bono, v, "bonos imponibles"); break;
        case 2: Suma(liq.BonoNoImp, v, "bonos no imponibles"); break;
        case 3: Suma(liq.BonoTribNoImp, v, "bonos tributables no imponibles"); break;
        case 4: Suma(liq.BonoImpNoTrib, v, "bonos imponibles no tributables"); break;
        default: break;
    }
    if (l.semCorrida && l.codLRE != kLreSemanaCorrida) Suma(liq.BonosSemCorr, v, "bonos de semana corrida");
    if (l.gratif && l.codLRE != kLreGratifZona) Suma(liq.BonosGratif, v, "bonos de gratificación");
    if (l.hExtra && l.codLRE != kLreSobresueldo) Suma(liq.BonosHExtra, v, "bonos de horas extra");

    if (bGrabar)
        EjecutaSql("UPDATE " + tabla + " SET Valor=" + Txt(v) + " WHERE idEmpresa=" + Txt(ctx.empresa.idEmpresa) +
                   " And " + campoId + "=" + Txt(l.id));
    return true;
}

}  // namespace

bool LeeBonosLiq(PayrollContext& ctx, RegLiquidacion& liq, bool bGrabar, bool bAjuste) {
    const std::string emp = Txt(ctx.empresa.idEmpresa);
    liq.BonosGratif = liq.Bono;

    std::string sql = "SELECT idBono, TipoValor, Monto as Bonos, Imponible as ImponTrib, SemCorrida, Gratif, HExtra, "
                      "Proporc, CodLRE FROM Bonos WHERE idEmpresa=" +
                      emp + " And idEmpl=" + Txt(liq.idEmpl) + " AND AnoMes=" + Txt(liq.AnoMes);
    if (bAjuste) sql += " AND (bInverso IS NULL OR bInverso=0)";
    sql += " ORDER BY idBono, TipoValor, Imponible, SemCorrida, Gratif, HExtra, Proporc";
    for (const LineaBono& l : LeeLineas(sql, "idBono"))
        if (!CargaLinea(ctx, liq, l, bGrabar, "Bonos", "idBono")) return false;

    sql = "SELECT b.idBonoAdm, b.TipoValor, b.Monto as Bonos, tb.ImponTrib, tb.SemCorrida, tb.Gratif, tb.HExtra, "
          "tb.Proporc, tb.CodLRE FROM BonosAdm as b INNER JOIN TiposBono tb ON b.idEmpresa=tb.idEmpresa And "
          "b.idTBono=tb.idTBono WHERE b.idEmpresa=" +
          emp + " And b.idEmpl=" + Txt(liq.idEmpl) + " AND b.AnoMes=" + Txt(liq.AnoMes) +
          " ORDER BY b.idBonoAdm, b.TipoValor, tb.ImponTrib, tb.SemCorrida, tb.Gratif, tb.HExtra, tb.Proporc";
    for (const LineaBono& l : LeeLineas(sql, "idBonoAdm"))
        if (!CargaLinea(ctx, liq, l, bGrabar, "BonosAdm", "idBonoAdm")) return false;

    // The Law 20.281 top-up lifted the base salary; that much of the taxable
    // bonuses is already paid as salary.
    if (liq.AjusteLey20281 > 0) liq.BonoRebLey20281 = std::min(liq.AjusteLey20281, liq.Bono);
    return true;
}

}  // namespace qsr
