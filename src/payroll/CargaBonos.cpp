// The bonus loader of the payslip calculation and the stored-payslip loader.
#include "payroll/CargaBonos.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "common/VbFormat.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/LecturasMes.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

using calc::Suma;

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
    // The value the last calculation wrote (none: not written yet).
    bool hayValor = false;
    double valor = 0;
};

// The columns of both kinds of line, in this order: the line's id, then
// TipoValor, Bonos, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, CodLRE,
// Valor.
struct Col {
    enum : int { Id, TipoValor, Bonos, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, CodLRE, Valor };
};

std::vector<LineaBono> LeeLineas(Consulta& q) {
    std::vector<LineaBono> lineas;
    for (; !q.Eof(); q.MoveNext()) {
        LineaBono l;
        l.id = q.Lng(Col::Id);
        l.tipoValor = q.Lng(Col::TipoValor);
        l.monto = q.Dbl(Col::Bonos);
        l.imponTrib = q.Lng(Col::ImponTrib);
        l.semCorrida = q.Flag(Col::SemCorrida);
        l.gratif = q.Flag(Col::Gratif);
        l.hExtra = q.Flag(Col::HExtra);
        // A byte column: whatever a wider type left in it counts modulo 256.
        l.proporc = q.Lng(Col::Proporc) & 0xFF;
        l.codLRE = q.Lng(Col::CodLRE);
        l.hayValor = !q.IsNull(Col::Valor);
        if (l.hayValor) l.valor = q.Dbl(Col::Valor);
        lineas.push_back(l);
    }
    return lineas;
}

// Values one line, adds it to the record and writes it back (escribe: the
// UPDATE of its value, with the company and the line's id).  False after
// the line's message when it cannot be valued.
bool CargaLinea(PayrollContext& ctx, RegLiquidacion& liq, const LineaBono& l, bool bGrabar,
                const PreparedSql& escribe) {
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

    // A recalculation that gives the line the value it has writes nothing.
    if (bGrabar && !(l.hayValor && l.valor == v))
        EjecutaSql(escribe, {DbValue(v), DbValue(ctx.empresa.idEmpresa), DbValue(l.id)});
    return true;
}

}  // namespace

bool LeeBonosLiq(PayrollContext& ctx, RegLiquidacion& liq, bool bGrabar, bool bAjuste) {
    liq.BonosGratif = liq.Bono;
    const DbParams clave{DbValue(ctx.empresa.idEmpresa), DbValue(liq.idEmpl), DbValue(liq.AnoMes)};

    static const std::string kColumnas =
        "idBono, TipoValor, Monto as Bonos, Imponible as ImponTrib, SemCorrida, Gratif, HExtra, Proporc, CodLRE, Valor";
    static const std::string kOrden = "idBono, TipoValor, Imponible, SemCorrida, Gratif, HExtra, Proporc";
    static const LecturaEmpl kTodos(
        DefLectura{.tabla = "Bonos", .columnas = kColumnas, .desde = "Bonos", .orden = kOrden, .indicePorEmpleado = true});
    static const PreparedSql kSinInversos("SELECT " + kColumnas +
                                          " FROM Bonos WHERE idEmpresa=? And idEmpl=? AND AnoMes=?"
                                          " AND (bInverso IS NULL OR bInverso=0) ORDER BY " + kOrden);
    static const PreparedSql kValorBono("UPDATE Bonos SET Valor=? WHERE idEmpresa=? And idBono=?");
    {
        Consulta q;
        if (bAjuste)
            q.Abre(kSinInversos, clave);
        else
            AbreLectura(q, ctx, kTodos, liq.idEmpl, liq.AnoMes);
        for (const LineaBono& l : LeeLineas(q))
            if (!CargaLinea(ctx, liq, l, bGrabar, kValorBono)) return false;
    }

    static const LecturaEmpl kAdm(DefLectura{
        .tabla = "BonosAdm",
        .columnas = "b.idBonoAdm, b.TipoValor, b.Monto as Bonos, tb.ImponTrib, tb.SemCorrida, tb.Gratif, tb.HExtra, "
                    "tb.Proporc, tb.CodLRE, b.Valor",
        .desde = "BonosAdm as b INNER JOIN TiposBono tb ON b.idEmpresa=tb.idEmpresa And b.idTBono=tb.idTBono",
        .clave = "b.",
        .orden = "b.idBonoAdm, b.TipoValor, tb.ImponTrib, tb.SemCorrida, tb.Gratif, tb.HExtra, tb.Proporc"});
    static const PreparedSql kValorAdm("UPDATE BonosAdm SET Valor=? WHERE idEmpresa=? And idBonoAdm=?");
    {
        Consulta q;
        AbreLectura(q, ctx, kAdm, liq.idEmpl, liq.AnoMes);
        for (const LineaBono& l : LeeLineas(q))
            if (!CargaLinea(ctx, liq, l, bGrabar, kValorAdm)) return false;
    }

    // The Law 20.281 top-up lifted the base salary; that much of the taxable
    // bonuses is already paid as salary.
    if (liq.AjusteLey20281 > 0) liq.BonoRebLey20281 = std::min(liq.AjusteLey20281, liq.Bono);
    return true;
}

}  // namespace qsr
