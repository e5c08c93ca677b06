// The report of days not worked (see RepNoTrab.h).
#include "monthly/RepNoTrab.h"

#include "common/Fechas.h"
#include "common/VbFormat.h"
#include "db/SqlBuilders.h"
#include "monthly/DiasLibres.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// At most this many years of earlier employers count (Labour Code, art. 68).
constexpr int32_t kMaxAnosPrevios = 10;
// Progressive days start in this year of service.
constexpr int32_t kAnoProgresivos = 13;

// Placeholders and params are appended together in the same order. With year 2023 the range is
// 202301 to 202312, and ano -1 adds no range. The UNION calls this twice, so its values appear
// twice, each time matching its own placeholders.
std::string CondicionesComunes(const PayrollContext& ctx, const FiltroNoTrab& f, DbParams& params) {
    params.push_back(DbValue(ctx.empresa.idEmpresa));
    params.push_back(DbValue(f.idEmpl));
    std::string s = " WHERE idEmpresa=? AND idEmpl=?";
    if (f.ano > 0) {
        s += " AND AnoMes BETWEEN ? AND ?";
        params.push_back(DbValue(f.ano * 100 + 1));
        params.push_back(DbValue(f.ano * 100 + 12));
    }
    return s;
}

// Gives the leaves the same columns as DiasLibres. nHabiles is 0, Tipo is -1 to mark a medical
// leave, and Ano is the year taken from AnoMes.
std::string ParteLicencias(const PayrollContext& ctx, const FiltroNoTrab& f, DbParams& params) {
    return " SELECT AnoMes, DiaInicio, nDias, 0 as nHabiles, -1 as Tipo, " + SqlInt("AnoMes/100") +
           " as Ano FROM Licencias" + CondicionesComunes(ctx, f, params);
}

// A number of days with up to two decimals and no lone decimal sign.
std::string Dias(double v) {
    // The "0.##" format can leave a bare decimal sign on whole numbers, so 5 becomes "5." and then
    // "5", while 2.5 is kept.
    std::string t = Format(v, "0.##");
    if (!t.empty() && (t.back() == ',' || t.back() == '.')) t.pop_back();
    return t;
}

}  // namespace

// The leaves-only filter reads Licencias alone. Every other value reads DiasLibres, and "all" adds
// the leaves through a UNION.
std::string SqlNoTrab(const PayrollContext& ctx, const FiltroNoTrab& f, DbParams& params) {
    params.clear();
    std::string s;
    if (f.tipo == kNoTrabLicencias) {
        s = ParteLicencias(ctx, f, params);
    } else {
        s = "SELECT AnoMes, DiaInicio, nDias, nHabiles, Tipo, Ano FROM DiasLibres" + CondicionesComunes(ctx, f, params);
        // Only a real kind (above 0) narrows the rows, so "all" (-1) passes every kind.
        if (f.tipo > 0) {
            s += " AND Tipo = ?";
            params.push_back(DbValue(f.tipo));
        }
        if ((f.tipo == kNoTrabTodos || f.tipo == kTipoVacaciones) && f.anoVac > 0) {
            // With a vacation year only the vacations charged to it come
            // from the periods of days not worked.
            s += " AND Tipo = 1 AND Ano=?";
            params.push_back(DbValue(f.anoVac));
        }
        // The leaves part appends its params after the first part's, in placeholder order. Neither
        // the kind nor the vacation year filters leaves.
        if (f.tipo == kNoTrabTodos) s += " UNION" + ParteLicencias(ctx, f, params);
    }
    // The ORDER BY applies to the whole UNION, so leaves and days off interleave by month and
    // start day.
    return s + " ORDER BY AnoMes, DiaInicio";
}

// The seventh column has width 0 and stays hidden. Kind is left-aligned and the rest
// right-aligned. Two rows give the heading plus one empty data row.
void IniGridNoTrab(GridModel& grid) {
    grid.SetCols(kColsNoTrab);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    grid.SetRows(2);
    const char* titulos[] = {"Desde", "Hasta", "Días", "Hábiles", "Tipo", "Año", ""};
    const int32_t anchos[] = {1200, 1200, 900, 900, 1900, 700, 0};
    for (int32_t c = 0; c < kColsNoTrab; ++c) {
        grid.SetTextMatrix(0, c, titulos[c]);
        grid.SetColWidth(c, anchos[c]);
        grid.SetColAlignment(c, c == kNtTipo ? kAlignLeftCenter : kAlignRightCenter);
        grid.SetFixedAlignment(c, kAlignCenterCenter);
    }
}

// Resetting to the fixed rows drops the previous data and keeps the heading. Without an employee
// the result is just vacaUsadas.
double LlenaNoTrab(const PayrollContext& ctx, const FiltroNoTrab& f, int32_t vacaUsadas, GridModel& grid) {
    grid.SetRows(grid.FixedRows());
    double total = vacaUsadas;
    if (f.idEmpl <= 0) return total;
    DbParams params;
    const std::string sql = SqlNoTrab(ctx, f, params);
    for (Consulta q(sql, params); !q.Eof(); q.MoveNext()) {
        const int32_t anoMes = q.Lng("AnoMes");
        const int32_t desde = FechaYMD(anoMes / 100, anoMes % 100, q.Lng("DiaInicio"));
        const double nDias = q.Dbl("nDias");
        const int32_t tipo = q.Lng("Tipo");
        const int32_t r = grid.Rows();
        grid.SetRows(r + 1);
        grid.SetTextMatrix(r, kNtDesde, FmtFechaTexto(desde, 0));
        // The end date is start plus whole days minus one, with the fraction dropped. Day 10 with
        // 2.5 days ends on day 11.
        grid.SetTextMatrix(r, kNtHasta, FmtFechaTexto(desde + static_cast<int32_t>(nDias) - 1, 0));
        grid.SetTextMatrix(r, kNtDias, Dias(nDias));
        grid.SetTextMatrix(r, kNtHabiles, Dias(q.Dbl("nHabiles")));
        grid.SetTextMatrix(r, kNtTipo, tipo == -1 ? std::string("Licencia médica") : NombreTipoDiasLibres(tipo));
        // Only vacation rows show a year (when above 0) and add their working days to the total.
        if (tipo == kTipoVacaciones) {
            if (q.Lng("Ano") > 0) grid.SetTextMatrix(r, kNtAno, std::to_string(q.Lng("Ano")));
            total += q.Dbl("nHabiles");
        }
    }
    return total;
}

// Every info line starts with "\r\n". Bases of 15 or 0 are not mentioned.
PanelVacaciones TextosCuenta(const CuentaVac& c) {
    PanelVacaciones p;
    std::string info;
    if (c.BaseVacaAnual != 15 && c.BaseVacaAnual != 0)
        info += "\r\nBase de " + std::to_string(c.BaseVacaAnual) + " días de vacaciones anuales.";
    if (c.VacaUsadas > 0)
        info += "\r\n" + std::to_string(c.VacaUsadas) + " días usados antes de " + FmtFechaTexto(c.FIngreso, 0) +
                "\r\n" + Dias(c.tomados) + " días usados después de " + FmtFechaTexto(c.inicio, 0);
    p.hasta = "total hasta " + FmtFechaTexto(c.fecha, 0) + ".";
    info += "\r\n" + Dias(c.devengados) + " días de vacaciones devengados.";
    // More than 10 earlier years are shown with a note that only 10 count. usadoDev then reads,
    // for example, "12/ (15+2)".
    if (c.progresivos > 0) {
        if (c.AnosPrevios != 0) {
            info += "\r\n" + std::to_string(c.AnosPrevios) + " años cotizando antes de ingresar a la empresa.";
            if (c.AnosPrevios > kMaxAnosPrevios)
                info += " Sólo se consideran " + std::to_string(kMaxAnosPrevios) + " años.";
        }
        info += "\r\n" + std::to_string(c.progresivos) + " días progresivos acumulados desde el año " +
                std::to_string(kAnoProgresivos) + " en la empresa.";
        info += "\r\nEl último año acumuló " + std::to_string(c.progUltAno) + " días progresivos.";
        p.usadoDev = Dias(c.usados) + "/ (" + Dias(c.devengados) + "+" + std::to_string(c.progresivos) + ")";
    } else {
        p.usadoDev = Dias(c.usados) + "/ " + Dias(c.devengados);
    }
    // Drops the leading "\r\n". The earned-days line is always added, so info is never empty here.
    p.info = info.size() >= 2 ? info.substr(2) : info;
    p.saldo = Format(c.saldo, "#,##0.00");
    return p;
}

}  // namespace qsr
