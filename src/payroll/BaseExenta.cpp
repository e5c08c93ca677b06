// The tax base of an exempt month (see BaseExenta.h).
#include "payroll/BaseExenta.h"

#include <algorithm>
#include <cmath>

#include "db/DbEngine.h"
#include "payroll/Indicadores.h"
#include "payroll/Ley21227.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

// Regime-B savings deducted from the base: at most 50 UF a month.
constexpr double kTopeAPVUF = 50;
// The share of the pension cap, in pesos, up to which the health contribution is deducted.
constexpr double kSalud7 = 0.07;

// Rounds to whole pesos in the current rounding mode, which by default takes halves to the even
// peso.
double Pesos(double v) { return std::nearbyint(v); }

}  // namespace

int64_t BaseImptoDeMes(const MesBaseImpto& m) {
    const double uf = std::max(0.0, GetValorUF(m.anoMes, 0));
    // The offset -1 asks for the UF of the month before; a negative result is taken as 0, so a
    // missing UF makes its caps 0.
    const double ufAnt = std::max(0.0, GetValorUF(m.anoMes, -1));
    // Regime 0 takes the cap at the month's UF; any other regime takes it at the previous month's
    // UF.
    const double topeImp = Pesos(TopeImpAFP(m.anoMes, m.regimen) * (m.regimen == 0 ? uf : ufAnt));
    const double tope7 = Pesos(topeImp * kSalud7);
    // For example, taxable pay 1,000,000 less pension 110,000 and unemployment 6,000 gives
    // 884,000; with a cap of 3,000,000 the health cap is 210,000, so a health contribution of
    // 70,000 leaves 814,000.
    double base = Pesos(m.totTribut - m.afp - m.segCes - m.cotTPesado - m.rebBImptoEx);
    // With the reduction, both health contributions share the single 7 % cap, and the reduction's
    // pension and unemployment contributions come off in full.
    if (m.reduccion21227)
        base -= m.cotAfp21227 + m.cotSCesTrab21227 + Pesos(std::min(m.cotSalud21227 + m.salud, tope7));
    else
        base -= Pesos(std::min(m.salud, tope7));
    // The floor comes before the savings, so contributions larger than the pay cannot be offset
    // against the savings.
    base = std::max(0.0, base);
    // At a previous UF of 37,000 the ordinary cap is 50 × 37,000 = 1,850,000 pesos.
    const double topeApv = m.patronal ? Pesos(TopeAFP10(m.anoMes) * ufAnt) : Pesos(ufAnt * kTopeAPVUF);
    base -= std::min(Pesos(m.ahorroRegB), topeApv);
    // The result is floored again, so savings above the remaining base leave 0, never a negative
    // base.
    return static_cast<int64_t>(std::max(0.0, base));
}

int64_t BaseImptoExenta(int32_t idEmpresa, int32_t idEmpl, int32_t anoMes) {
    const DbParams clave{DbValue(idEmpresa), DbValue(idEmpl), DbValue(anoMes)};
    Consulta q("SELECT r.TotTribut, r.AFP, r.SegCes, r.CotTPesado, r.Isapre, r.CotAfp21227, r.CotSCesTrab21227,"
               " r.CotSalud21227, r.Regimen, r.APV, r.APVCEmpl, s.RebBImptoEx, h.Patronal"
               " FROM (Resumen as r LEFT JOIN Sueldos as s ON r.idEmpresa=s.idEmpresa AND r.idEmpl=s.idEmpl AND"
               " r.AnoMes=s.AnoMes) LEFT JOIN EmplHist as h ON r.idEmpresa=h.idEmpresa AND r.idEmpl=h.idEmpl AND"
               " r.AnoMes=h.AnoMes WHERE r.idEmpresa=? And r.idEmpl=? And r.AnoMes=?",
               clave);
    // A month with no Resumen row has no base to work from.
    if (q.Eof()) return 0;
    // The LEFT JOINs give NULL columns when the salary row or the snapshot is missing; those read
    // as 0.
    auto v = [&q](const char* c) { return q.IsNull(c) ? 0.0 : q.Dbl(c); };
    MesBaseImpto m;
    m.anoMes = anoMes;
    m.regimen = static_cast<int32_t>(v("Regimen"));
    m.patronal = v("Patronal") != 0;
    m.totTribut = v("TotTribut");
    m.afp = v("AFP");
    m.segCes = v("SegCes");
    m.cotTPesado = v("CotTPesado");
    m.rebBImptoEx = v("RebBImptoEx");
    m.salud = v("Isapre");
    m.cotAfp21227 = v("CotAfp21227");
    m.cotSCesTrab21227 = v("CotSCesTrab21227");
    m.cotSalud21227 = v("CotSalud21227");
    // Read before the query is closed; they decide whether each savings table is queried at all.
    const bool conApv = v("APV") > 0, conApvc = v("APVCEmpl") > 0;
    q.Cierra();
    {
        Consulta mov("SELECT Count(*) as N FROM MovPersonal WHERE idEmpresa=? And idEmpl=? And AnoMes=? And TipoMov=" +
                         std::to_string(kMovReduccion21227),
                     clave);
        // Any movement of the reduction type in the month, one or more, switches to the
        // reduction's deductions.
        m.reduccion21227 = !mov.Eof() && mov.Dbl("N") > 0;
    }
    // The savings of regime B: every regime but the first (A).
    if (conApv) {
        Consulta a("SELECT Sum(ValorAPVPs) as S FROM APVEmp WHERE idEmpresa=? And idEmpl=? And AnoMes=? And"
                   " idRegimen<>1",
                   clave);
        // A sum over no rows comes back NULL and adds nothing.
        if (!a.Eof() && !a.IsNull("S")) m.ahorroRegB += a.Dbl("S");
    }
    if (conApvc) {
        Consulta a("SELECT Sum(ValorPsEmpleado) as S FROM APVCEmp WHERE idEmpresa=? And idEmpl=? And AnoMes=? And"
                   " idRegimen<>1",
                   clave);
        if (!a.Eof() && !a.IsNull("S")) m.ahorroRegB += a.Dbl("S");
    }
    return BaseImptoDeMes(m);
}

double RentaExentaMes(double baseGuardada, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes) {
    // A stored base of 0 or less is recomputed from the stored month.
    return baseGuardada > 0 ? baseGuardada : static_cast<double>(BaseImptoExenta(idEmpresa, idEmpl, anoMes));
}

}  // namespace qsr
