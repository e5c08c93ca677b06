// The yearly pay summary of one worker (see ResumenSueldos.h).
#include "reports/ResumenSueldos.h"

#include "common/Env.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "payroll/BaseExenta.h"
#include "payroll/DiasTrab.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

// One column's heading, one text per fixed heading row, and the column's width.
struct Col {
    const char* tit[3];
    int32_t ancho;
};
// Indexed by grid column. IniGridResumenSueldos reads tit[r] for each r below kRsFilasFijas, so
// every entry needs three texts.
const Col kCols[kRsCols] = {
    {{"Mes", "", ""}, 900},
    {{"Sueldo", "Base", ""}, 1100},
    {{"Otros", "Tributables", ""}, 1000},
    {{"Renta", "Total", ""}, 1100},
    {{"Imponible", "Previsional", ""}, 1000},
    {{"Cotización", "Previsional", ""}, 950},
    {{"Renta Afecta", "al Impuesto", "Unico"}, 1100},
    {{"Impuesto", "Unico", "Retenido"}, 900},
    {{"Renta", "Total", "Exenta"}, 1000},
    {{"Renta", "Total No", "Gravada"}, 900},
    {{"Días", "Trab.", ""}, 500},
};

// Whole numbers with thousands separators, for every amount cell.
std::string F0(double v) { return Format(v, "#,##0"); }

}  // namespace

int32_t AnoResumenSueldos(int32_t anoMesTrabajo) {
    const int32_t ano = anoMesTrabajo / 100;
    // Months 1 to 4 belong to the previous year: 202403 gives 2023, while 202405 gives 2024.
    return anoMesTrabajo % 100 < 5 ? ano - 1 : ano;
}

void IniGridResumenSueldos(GridModel& grid, GridModel& gridTot) {
    grid.SetCols(kRsCols);
    // Three heading rows plus January to December.
    grid.SetRows(kRsFilasFijas + 12);
    grid.SetFixedRows(kRsFilasFijas);
    grid.SetFixedCols(0);
    GridAlign(grid, false);
    for (int32_t c = 0; c < kRsCols; ++c) {
        grid.SetColWidth(c, kCols[c].ancho);
        grid.SetColAlignment(c, c == 0 ? kAlignLeftCenter : kAlignRightCenter);
        for (int32_t r = 0; r < kRsFilasFijas; ++r) grid.SetTextMatrix(r, c, kCols[c].tit[r]);
    }
    gridTot.SetCols(kRsCols);
    if (gridTot.Rows() < 1) gridTot.SetRows(1);
    // The totals grid takes the main grid's layout, so its columns line up under the months.
    GridCopyLayout(grid, gridTot, true);
}

ResultadoResumenSueldos LoadResumenSueldos(PayrollContext& ctx, const DbRef& db, int32_t idEmpl, int32_t ano,
                                           GridModel& grid, GridModel& gridTot) {
    ResultadoResumenSueldos res;
    GridClear(grid, false);
    if (gridTot.Rows() < 1) gridTot.SetRows(1);
    for (int32_t c = 0; c < gridTot.Cols(); ++c) gridTot.SetTextMatrix(0, c, "");
    // Month names are written before the early returns, so a missing worker still leaves twelve
    // named, blank rows.
    for (int32_t m = 1; m <= 12; ++m) grid.SetTextMatrix(kRsFilasFijas + m - 1, 0, QelEnv.MesNombre[size_t(m)]);
    // Ids below 1 stop here with encontrado false and no statement run.
    if (idEmpl < 1) return res;

    {
        RecordsetPtr rs = OpenRs(db, "SELECT RUT, FIngreso, FTermino, SinImpto FROM Empleados WHERE idEmpl=? And idEmpresa=?",
                                 DbParams{DbValue(idEmpl), DbValue(ctx.empresa.idEmpresa)});
        if (!rs) throw QsrError(kErrInternal, "no se pudo leer el empleado");
        RsCloser cierra(rs);
        if (rs->Eof()) return res;
        res.encontrado = true;
        // The stored RUT goes through Val before it is formatted.
        res.rut = FmtRut(Val(GetField((*rs)["RUT"]).Str()));
        res.sinImpto = GetField((*rs)["SinImpto"]).Dbl() != 0;
    }

    std::string sql =
        "SELECT r.SueldoBase, r.TotTribut, r.AnoMes, r.AFP+r.CotTPesado as CotPrevis, r.Isapre, r.APV, r.SegCes,"
        " r.Impto, r.BImponImpUnic, r.TotNoTribut, r.ImponPrev, r.DiasTrab, r.DiasTrabReal, r.DiasTrabLib"
        " FROM Resumen as r WHERE r.idEmpresa=? And r.idEmpl=? AND r.AnoMes Between ? And ?";
    // An empty list adds no cost-centre condition, so every month result is read.
    const std::string lista = ListaCCostosUsuario(ctx.usuario.CCostos);
    if (!lista.empty()) sql += " AND r.idCCosto IN ( " + lista + " )";
    sql += " ORDER BY r.AnoMes";
    // The year's months as AnoMes: for 2023, the range runs from 202301 to 202312.
    RecordsetPtr rs = OpenRs(db, sql,
                             DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(ano * 100 + 1),
                                      DbValue(ano * 100 + 12)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las remuneraciones del año");
    RsCloser cierra(rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        const Recordset& r = *rs;
        auto v = [&r](const char* n) { return GetField(r[n]).Dbl(); };
        const int32_t anoMes = GetField(r["AnoMes"]).Lng();
        const int32_t mes = anoMes % 100;
        // Skips an AnoMes whose month part falls outside 1 to 12, since it has no row.
        if (mes < 1 || mes > 12) continue;
        // March, for example, goes to row 5.
        const int32_t row = kRsFilasFijas + mes - 1;
        grid.SetTextMatrix(row, 1, F0(v("SueldoBase")));
        // Other taxable pay is the taxable total less the base salary.
        grid.SetTextMatrix(row, 2, F0(v("TotTribut") - v("SueldoBase")));
        grid.SetTextMatrix(row, 3, F0(v("TotTribut")));
        grid.SetTextMatrix(row, 4, F0(v("ImponPrev")));
        // Pension and heavy-work, health, voluntary savings and unemployment insurance
        // contributions added together.
        grid.SetTextMatrix(row, 5, F0(v("CotPrevis") + v("Isapre") + v("APV") + v("SegCes")));
        // An exempt month stores a base of 0: its income is what the base
        // would have been.
        const double exenta =
            res.sinImpto ? RentaExentaMes(v("BImponImpUnic"), ctx.empresa.idEmpresa, idEmpl, anoMes) : 0;
        // For an exempt worker this column shows 0 and the income moves to column 8.
        grid.SetTextMatrix(row, 6, F0(res.sinImpto ? 0 : v("BImponImpUnic")));
        grid.SetTextMatrix(row, 7, F0(v("Impto")));
        grid.SetTextMatrix(row, 8, F0(exenta));
        grid.SetTextMatrix(row, 9, F0(v("TotNoTribut")));
        const int32_t dias =
            r["DiasTrabLib"].IsNull() ? GetDiasTrab(ctx, anoMes, idEmpl) : GetField(r["DiasTrabLib"]).Lng();
        grid.SetTextMatrix(row, 10, std::to_string(dias));
    }

    // The totals add the figures as shown, so that they match the rows.
    gridTot.SetTextMatrix(0, 0, "Totales");
    // Only columns 1 to 9 are totalled; days worked get no total.
    for (int32_t c = 1; c <= 9; ++c) {
        double t = 0;
        // Reads back each formatted cell with ValDbl.
        for (int32_t row = kRsFilasFijas; row < kRsFilasFijas + 12; ++row) t += ValDbl(grid.TextMatrix(row, c));
        gridTot.SetTextMatrix(0, c, F0(t));
    }
    return res;
}

}  // namespace qsr
