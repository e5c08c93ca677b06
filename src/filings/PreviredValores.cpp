// Value helpers of the contribution files (see PreviredValores.h).
#include "filings/PreviredValores.h"

#include <algorithm>
#include <cmath>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

std::string PrevTexto(std::string_view texto, int n) {
    const std::string t = TrimBlanks(texto);
    if (t.empty()) return " ";
    return LeftLen(t, n);
}

std::string PrevNumero(double valor, const std::string& patron) {
    return StrReplace(Format(valor, patron), ".", ",", vbBinaryCompare);
}

double PrevValor(const std::string& campo) { return Val(campo); }

std::string PrevCodigo2(const std::string& codigo) { return Format(Val(codigo), "00"); }

std::string PrevTxt(double valor) { return Format(valor, ""); }

std::string FaltaCodigoPrevired(InstitucionPrevired institucion, const std::string& codigo,
                                const std::string& nombre) {
    // Val reads a blank, non-numeric, zero or negative code as at most 0, so each of these gets
    // the message.
    if (PrevValor(codigo) > 0) return "";
    switch (institucion) {
        case InstitucionPrevired::Afp:
            return "Falta ingresar el código Previred de la AFP (" + nombre + ").";
        case InstitucionPrevired::Isapre:
            return "Falta ingresar el código Previred de una Isapre (" + nombre + ").";
        case InstitucionPrevired::AfpRecaudadora:
            return "Falta el código de la AFP Recaudadora del Seguro de Cesantía (" + nombre + ").";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

std::vector<MovimientoMes> LeeMovimientosMes(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes) {
    std::vector<MovimientoMes> movs;
    // Rows with the same Desde keep a fixed order through IdMovPersonal, so a caller walking the
    // list sees the same sequence each run.
    Consulta q("SELECT TipoMov, Desde, Hasta FROM MovPersonal WHERE IdEmpresa=? AND AnoMes=? AND IdEmpl=?"
               " ORDER BY Desde, IdMovPersonal",
               {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes), DbValue(idEmpl)});
    for (; !q.Eof(); q.MoveNext()) movs.push_back({q.Lng("TipoMov"), q.Lng("Desde"), q.Lng("Hasta")});
    return movs;
}

int32_t PrevDiasMovFilas(const std::vector<MovimientoMes>& movs, int32_t anoMes, int32_t largoFebrero) {
    // anoMes is yyyymm, so the remainder is the month: 202402 takes largoFebrero, and every other
    // month counts 30, a 31-day month included.
    const int32_t largo = anoMes % 100 == 2 ? largoFebrero : 30;
    int32_t d = 0;
    for (const MovimientoMes& m : movs) {
        // Inclusive span of day numbers: a movement from the 5th to the 9th lasts 9 - 5 + 1 = 5
        // days.
        const int32_t duracion = m.hasta - m.desde + 1;
        switch (m.tipoMov) {
            // A hire on the 10th leaves 9 days before it.
            case 1: d += DayVb(m.desde) - 1; break;
            // A termination on the 20th of a 30-day month leaves 10 days; the floor at 0 stops a
            // termination on the 31st from subtracting.
            case 2: d += std::max(0, largo - DayVb(m.desde)); break;
            // A 12-day fixed-term contract leaves 30 - 12 = 18 days outside it.
            case 7: d += std::max(0, largo - duracion); break;
            case 3:
            case 4:
            case 6:
            case 11: d += duracion; break;
            default: break;
        }
    }
    // Overlapping rows are summed as they come, so the total is capped at 30.
    return std::min(d, 30);
}

int32_t PrevDiasMov(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, int32_t largoFebrero) {
    return PrevDiasMovFilas(LeeMovimientosMes(ctx, idEmpl, anoMes), anoMes, largoFebrero);
}

int PrevBuscaLinea(const PrevRecord& rec, int desde) {
    for (int l = std::max(desde, 0); l < kPrevNumLineas; ++l)
        if (rec[static_cast<size_t>(l)][kPrevTipoLinea] != kLineaPropia) return l;
    return 0;
}

int32_t PrevDiasLicencia(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, int32_t diaIni, int32_t diaFin) {
    Consulta q("SELECT count(*) as nLic, Sum(nDias * " + SqlIIf(0, "Parcial<>0", "0.5", "1") +
                   ") as N FROM Licencias WHERE idEmpresa=? And idEmpl=? AND AnoMes=? And ( DiaInicio BETWEEN ? And ? )",
               {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(anoMes), DbValue(diaIni), DbValue(diaFin)});
    if (q.Eof()) return 0;
    // Days are kept in a byte: halves go to the even day (2.5 gives 2).
    return std::clamp(CLngVb(Redondea(q.Dbl("N"), 1)), 0, 255);
}

bool PrevLineaConMontos(PrevLinea& linea) {
    // Rows are padded with 0, which the loop skips; the first field above 0 decides.
    static constexpr int kGrupos[][4] = {{28, 29, 0, 0}, {98, 71, 0, 0}, {101, 102, 0, 0}, {65, 70, 80, 81}, {90, 39, 0, 0}};
    for (const auto& grupo : kGrupos) {
        for (int campo : grupo) {
            if (campo > 0 && PrevValor(linea[static_cast<size_t>(campo)]) > 0) {
                // A line without amounts keeps whatever mark it had; only "P" is ever set here.
                linea[0] = "P";
                return true;
            }
        }
    }
    return false;
}

std::string PrevClaveLinea(PrevRecord& rec, int linea, int preferida) {
    PrevLinea& l = rec[static_cast<size_t>(linea)];
    const bool montos = PrevLineaConMontos(l);
    // With no preferred line (preferida below 1) every line takes '0'.
    const char t = preferida < 1 || linea == preferida ? '0' : '1';
    const std::string s = TrimBlanks(l[kPrevMovDesde]);
    std::string fecha;
    if (s.empty()) {
        // A marked line with days or amounts and no movement date sorts ahead of dated lines; any
        // other undated line sorts last.
        fecha = !l[0].empty() && (PrevValor(l[kPrevDiasTrab]) > 0 || montos) ? "00000000" : "30001212";
    } else {
        // "dd-mm-aaaa" or "dd/mm/aaaa": year, month and day.
        const size_t n = s.size();
        // "05-03-2024" gives "2024" + "03" + "05" = "20240305".
        fecha = (n >= 4 ? s.substr(n - 4) : s) + (n >= 5 ? s.substr(3, 2) : "") + s.substr(0, 2);
    }
    return fecha + t + Format(linea, "_00");
}

}  // namespace qsr
