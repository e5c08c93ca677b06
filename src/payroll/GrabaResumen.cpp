// The month-result writer: the Resumen row and the EmplHist snapshot of one
// employee-month.  The columns are listed once, as data, and the statements
// are built from the lists once per process, so every store runs the same
// two prepared statements with bound values.
#include "payroll/GrabaResumen.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "common/Env.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {
namespace {

using L = RegLiquidacion;

struct Columna {
    const char* nombre;
    DbValue (*valor)(const L&);
};

// A single-precision field as the decimal it was typed as (2.3, not
// 2.2999999523...): the shortest text that gives the float back.
DbValue Sgl(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return DbValue(d);
}
// A rate or amount held as double, for a single-precision column: its
// 15-digit decimal, so a computed 0.30000000000000004 is stored as 0.3.
DbValue Sgl(double v) {
    const std::string t = StrDbl(v);
    double d = 0;
    std::from_chars(t.data(), t.data() + t.size(), d);
    return DbValue(d);
}
DbValue Flag(bool b) { return DbValue(b ? 1 : 0); }

// The month result, in the order the columns are written.  FVersion is
// added by the writer.
const std::vector<Columna>& ColumnasResumen() {
    static const std::vector<Columna> cols{
        {"SueldoBase", [](const L& l) { return DbValue(l.SueldoBase); }},
        {"Fecha", [](const L& l) { return DbValue(l.Fecha); }},
        {"Gratif", [](const L& l) { return DbValue(l.Gratif); }},
        {"TotTribut", [](const L& l) { return DbValue(l.TotTribut); }},
        {"Moviliz", [](const L& l) { return DbValue(l.Moviliz); }},
        {"Colac", [](const L& l) { return DbValue(l.Colac); }},
        {"TotNoTribut", [](const L& l) { return DbValue(l.TotNoTribut); }},
        {"ImponPrev", [](const L& l) { return DbValue(l.ImponPrev); }},
        // The unemployment base the calculation settled for the month result.
        {"ImponSegCes", [](const L& l) { return DbValue(l.ImponSegCesGrabar); }},
        {"AFP", [](const L& l) { return DbValue(l.AFP); }},
        {"CotAdicAfp", [](const L& l) { return DbValue(l.CotAdicAfp); }},
        {"Isapre", [](const L& l) { return DbValue(l.Isapre); }},
        {"AdicIsapre", [](const L& l) { return DbValue(l.AdicIsapre); }},
        {"BImponImpUnic", [](const L& l) { return DbValue(l.BImponImpUnic); }},
        {"Liquido", [](const L& l) { return DbValue(l.Liquido); }},
        {"SubLiquido", [](const L& l) { return DbValue(l.SubLiquido); }},
        {"DiasTrab", [](const L& l) { return Sgl(l.DiasTrab); }},
        // The payroll book counts at most 30 days in any month.
        {"DiasTrabLib", [](const L& l) { return Sgl(std::min(l.DiasTrabLib, 30.0f)); }},
        {"DiasTrabLiq", [](const L& l) { return Sgl(l.DiasTrabLiq); }},
        {"DiasNoTrab", [](const L& l) { return Sgl(l.DiasNoTrab); }},
        {"DiasLic", [](const L& l) { return Sgl(l.DiasLic); }},
        {"Bono", [](const L& l) { return DbValue(l.Bono); }},
        {"Comision", [](const L& l) { return DbValue(l.Comision); }},
        {"Impto", [](const L& l) { return DbValue(l.Impto); }},
        {"HorasExt", [](const L& l) { return DbValue(l.HorasExt); }},
        {"HorasExt100", [](const L& l) { return DbValue(l.HorasExt100); }},
        {"OtrasHrsExt", [](const L& l) { return DbValue(l.OtrasHrsExt); }},
        {"Anticipo", [](const L& l) { return DbValue(l.Anticipo); }},
        {"Prestamo", [](const L& l) { return DbValue(l.Prestamo); }},
        {"OtrosDesc", [](const L& l) { return DbValue(l.OtrosDesc); }},
        {"AsigFamiliar", [](const L& l) { return DbValue(l.AsigFamiliar); }},
        {"APV", [](const L& l) { return DbValue(l.APV); }},
        {"DepConv", [](const L& l) { return DbValue(l.DepConv); }},
        {"SegCes", [](const L& l) { return DbValue(l.SegCes); }},
        {"SegCesEmpl", [](const L& l) { return DbValue(l.SegCesEmpl); }},
        {"SegAcc", [](const L& l) { return DbValue(l.SegAcc); }},
        {"SegAccSanna", [](const L& l) { return DbValue(l.SegAccSanna); }},
        {"ImponSanna", [](const L& l) { return DbValue(l.ImponSanna); }},
        {"BononoImp", [](const L& l) { return DbValue(l.BonoNoImp); }},
        {"ValNoTrab", [](const L& l) { return DbValue(l.ValNoTrab); }},
        {"DescAtraso", [](const L& l) { return DbValue(l.DescAtraso); }},
        {"idCCosto", [](const L& l) { return DbValue(l.idCCosto); }},
        {"RebZona", [](const L& l) { return DbValue(l.RebZona); }},
        {"ImponSIS", [](const L& l) { return DbValue(l.ImponSIS); }},
        {"CotSISEmpl", [](const L& l) { return DbValue(l.CotSISEmpl); }},
        {"CotSISEmpr", [](const L& l) { return DbValue(l.CotSISEmpr); }},
        {"APVCEmpr", [](const L& l) { return Sgl(l.APVCEmpr); }},
        {"APVCEmpl", [](const L& l) { return Sgl(l.APVCEmpl); }},
        {"AFPCuenta2", [](const L& l) { return DbValue(l.AFPCuenta2); }},
        // Stored as a text literal always was: trimmed, an empty code as one
        // blank.
        {"AfVolCodAFP",
         [](const L& l) {
             const std::string c = TrimBlanks(l.AfVolCodAFP);
             return DbValue(c.empty() ? std::string(" ") : c);
         }},
        {"AfVolCap", [](const L& l) { return DbValue(l.AfVolCap); }},
        {"AfVolAhorro", [](const L& l) { return DbValue(l.AfVolAhorro); }},
        {"AfVolUltCoti", [](const L& l) { return DbValue(l.AfVolUltCoti); }},
        {"CredCCAFValor", [](const L& l) { return DbValue(l.CredCCAFValor); }},
        {"CargasRetro", [](const L& l) { return DbValue(l.CargasRetro); }},
        {"CCAF", [](const L& l) { return DbValue(l.CCAF); }},
        {"idAFP", [](const L& l) { return DbValue(l.idAFP); }},
        {"Regimen", [](const L& l) { return DbValue(l.Regimen); }},
        {"ContrIndef", [](const L& l) { return DbValue(l.TipoPlazo); }},
        {"PorcRegAnt", [](const L& l) { return Sgl(l.PorcRegAnt); }},
        {"OptSegCes", [](const L& l) { return DbValue(l.OptSegCes); }},
        {"Pensionado", [](const L& l) { return Flag(l.Pensionado); }},
        {"RelAfp", [](const L& l) { return DbValue(l.RelAfp); }},
        {"RelSalud", [](const L& l) { return DbValue(l.RelSalud); }},
        {"RelImpto", [](const L& l) { return DbValue(l.RelImpto); }},
        {"TotalHaberes", [](const L& l) { return DbValue(l.TotalHaberes); }},
        {"TotDescuentos", [](const L& l) { return DbValue(l.TotDescuentos); }},
        {"DiasTrabReal", [](const L& l) { return Sgl(l.DiasTrabReal); }},
        {"ValSemCorr", [](const L& l) { return DbValue(l.ValSemCorr); }},
        {"ImponSegCesEmpl", [](const L& l) { return DbValue(l.ImponSegCesEmpl); }},
        {"CotTPesado", [](const L& l) { return DbValue(l.CotTPesado); }},
        {"SegAccEmpl", [](const L& l) { return DbValue(l.SegAccEmpl); }},
        {"BonoDomingo", [](const L& l) { return DbValue(l.BonoDomingo); }},
        {"BonoDomingoEx", [](const L& l) { return DbValue(l.BonoDomingoEx); }},
        {"ImponAfp21227", [](const L& l) { return DbValue(l.ImponAfp21227); }},
        {"ImponSC21227", [](const L& l) { return DbValue(l.ImponSC21227); }},
        {"CotAfp21227", [](const L& l) { return DbValue(l.CotAfp21227); }},
        {"CotSalud21227", [](const L& l) { return DbValue(l.CotSalud21227); }},
        {"CotSis21227", [](const L& l) { return DbValue(l.CotSis21227); }},
        {"CotAcc21227", [](const L& l) { return DbValue(l.CotAcc21227); }},
        {"CotSCesTrab21227", [](const L& l) { return DbValue(l.CotSCesTrab21227); }},
        {"CotSCesEmpr21227", [](const L& l) { return DbValue(l.CotSCesEmpr21227); }},
        {"CotCCAF21227", [](const L& l) { return DbValue(l.CotCCAF21227); }},
        {"ImponPactado21227", [](const L& l) { return DbValue(l.ImponPactado21227); }},
        {"ImponAcc21227", [](const L& l) { return DbValue(l.ImponAcc21227); }},
        {"ValNoTrab21227", [](const L& l) { return DbValue(l.ValNoTrab21227); }},
        {"IndemTE", [](const L& l) { return DbValue(l.IndemTE); }},
        {"MontoCovid", [](const L& l) { return DbValue(l.MontoCovid); }},
        {"Retenc3P", [](const L& l) { return DbValue(l.Retenc3P); }},
        {"RelRetenc3P", [](const L& l) { return DbValue(l.RelRetenc3P); }},
    };
    return cols;
}

// The month snapshot, in the order written; FVersion is added by the writer.
const std::vector<Columna>& ColumnasEmplHist() {
    static const std::vector<Columna> cols{
        {"idAFP", [](const L& l) { return DbValue(l.idAFP); }},
        {"Regimen", [](const L& l) { return DbValue(l.Regimen); }},
        {"IdExCajaReg", [](const L& l) { return DbValue(l.IdExCajaReg); }},
        {"PorcRegAnt", [](const L& l) { return Sgl(l.PorcRegAnt); }},
        {"OptSegCes", [](const L& l) { return DbValue(l.OptSegCes); }},
        {"Pensionado", [](const L& l) { return Flag(l.Pensionado); }},
        {"Patronal", [](const L& l) { return Flag(l.Patronal); }},
        {"SegAccPat", [](const L& l) { return Flag(l.SegAccPat); }},
        {"idAFPSegCes", [](const L& l) { return DbValue(l.idAFPSegCes); }},
        {"TipoPlazo", [](const L& l) { return DbValue(l.TipoPlazo); }},
        {"ColMovFija", [](const L& l) { return Flag(l.ColMovFija); }},
        // An employee whose contract does not reach the month was settled.
        {"Finiquit", [](const L& l) { return Flag(!l.Vigente); }},
        {"SubTrabJoven", [](const L& l) { return Flag(l.SubTrabJoven); }},
        {"SinImpto", [](const L& l) { return Flag(l.SinImpto); }},
        {"TasaIndemTE", [](const L& l) { return DbValue(l.TasaIndemTE); }},
        {"CodSind", [](const L& l) { return DbValue(l.CodSind); }},
    };
    return cols;
}

// The two statements of one table: UPDATE of every listed column and, for a
// row not there yet, INSERT of the key and every listed column.
struct Sentencias {
    std::string update;
    std::string insert;
};

Sentencias Construye(const char* tabla, const std::vector<Columna>& cols) {
    std::string set, nombres, marcas;
    for (const Columna& c : cols) {
        set += std::string(set.empty() ? " " : ", ") + c.nombre + "=?";
        nombres += std::string(", ") + c.nombre;
        marcas += ",?";
    }
    set += ", FVersion=?";
    nombres += ", FVersion";
    marcas += ",?";
    return {std::string("UPDATE ") + tabla + " SET" + set + " WHERE idEmpresa=? AND idEmpl=? And AnoMes=?",
            std::string("INSERT INTO ") + tabla + " (idEmpresa, idEmpl, AnoMes" + nombres + ") VALUES (?,?,?" + marcas +
                ")"};
}

// Writes one row: the update, or the insert when no row has the key.  The
// rows written, or -1 when a statement failed (its message shown).
int32_t GrabaFila(const Sentencias& s, const std::vector<Columna>& cols, const L& liq, int32_t idEmpresa) {
    const DbValue version(QelEnv.AppExeDate);
    DbParams p;
    p.reserve(cols.size() + 4);
    for (const Columna& c : cols) p.push_back(c.valor(liq));
    p.push_back(version);
    p.emplace_back(idEmpresa);
    p.emplace_back(liq.idEmpl);
    p.emplace_back(liq.AnoMes);
    const int32_t n = ExecSql(DbSession.Db, s.update, p);
    if (n != 0) return n;

    DbParams q;
    q.reserve(p.size());
    q.emplace_back(idEmpresa);
    q.emplace_back(liq.idEmpl);
    q.emplace_back(liq.AnoMes);
    q.insert(q.end(), p.begin(), p.end() - 3);
    return ExecSql(DbSession.Db, s.insert, q);
}

}  // namespace

bool GrabaResumen(PayrollContext& ctx, RegLiquidacion& liq) {
    if (liq.bGrabar && liq.Liquido <= 0)
        Informa({TipoAviso::Advertencia, "Atención\r\nEl monto líquido de " + ProperCase(liq.Nombre) + " es menor o igual a cero."});
    if (!liq.bGrabar) return false;

    static const Sentencias resumen = Construye("Resumen", ColumnasResumen());
    static const Sentencias hist = Construye("EmplHist", ColumnasEmplHist());
    const int32_t idEmpresa = ctx.empresa.idEmpresa;

    // A result without its snapshot (or the reverse) would be recomputed
    // later from other settings than those it was issued with: both rows or
    // neither.
    DbTransaction trans(DbSession.Db);
    if (GrabaFila(resumen, ColumnasResumen(), liq, idEmpresa) <= 0) return false;
    if (GrabaFila(hist, ColumnasEmplHist(), liq, idEmpresa) <= 0) return false;
    trans.Commit();
    liq.Grabada = true;
    return true;
}

}  // namespace qsr
