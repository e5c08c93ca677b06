// The yearly salary certificate (see CertifSueldos.h).
#include "reports/CertifSueldos.h"

#include <algorithm>

#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "payroll/BaseExenta.h"
#include "payroll/EstadoLiq.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

// One grid column: its three stacked heading texts, one per fixed row, and the width it gets when
// shown.
struct Col {
    const char* tit[3];
    int32_t ancho;
};
// Indexed by column number, so the order must match kCsFactor (9), kCsJornada (17) and the column
// numbers LoadCertif writes to. IniGridCertif and ResetOptColsCertif take widths and headings from
// here.
const Col kCols[kCsCols] = {
    {{"Períodos", "", ""}, 1100},
    {{"Sueldo", "Bruto", ""}, 1100},
    {{"Cotización", "Previsional", "y de Salud"}, 1100},
    {{"Renta Afecta", "al Impuesto", "Único"}, 1100},
    {{"Impuesto", "Unico", "Retenido"}, 900},
    {{"Mayor Ret.", "Impto", "Solicitada"}, 1000},
    {{"Renta", "Total", "Exenta"}, 1100},
    {{"Renta", "Total", "No Gravada"}, 1100},
    {{"Rebaja", "Zonas", "Extremas"}, 900},
    {{"Factor", "de", "Actualiz."}, 800},
    {{"Renta Afecta", "Imp. Único", "Actualizada"}, 1100},
    {{"Imp. Único", "Retenido", "Actualizado"}, 1100},
    {{"May Ret. Imp", "Solicitada", "Actualizado"}, 1000},
    {{"Renta Total", "Exenta", "Actualizada"}, 1100},
    {{"Renta Total", "No Gravada", "Actualizada"}, 1100},
    {{"Rebaja", "Zonas Ext.", "Actualiz."}, 900},
    {{"Retención", "3%", ""}, 1100},
    {{"Tipo", "Jornada", ""}, 650},
};
// The columns HideEmptyCols may hide: each plain column followed by its updated twin (5 and 12, 6
// and 13, 8 and 15), and 16, which has no twin.
const int32_t kOpcionales[] = {5, 12, 6, 13, 8, 15, 16};

// Whole-number display with thousands separators. The totals row parses these strings back with
// ValDbl, so every summed cell should be written through F0 or the U lambda.
std::string F0(double v) { return Format(v, "#,##0"); }
// Rounds an amount to an integer through CLngVb. Nearly every figure passes through it before
// display, so the grid holds whole pesos.
double Entero(double v) { return CLngVb(v); }

void Avisa(const std::string& texto) { Informa({TipoAviso::Advertencia, texto}); }

// The employees the user may see: the private roll and the user's cost
// centres, as the employee list filters them.
std::string FiltroVisibles(const PayrollContext& ctx, const std::string& tabla) {
    // Callers append the result directly after a WHERE condition, with no connector of their own.
    // It must therefore be empty or begin with its own connector, as the cost-centre part below
    // does with " AND ".
    std::string s = FiltroRolPrivado(ctx, true);
    if (tabla != "Empleados") {
        // FiltroRolPrivado names table Empleados.
        const std::string de = "Empleados.";
        // The search resumes at the start of the replaced text. That is safe because the table
        // name is never "Empleados" here. With tabla "e", every "Empleados." prefix becomes "e.".
        for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p)) s.replace(p, de.size(), tabla + ".");
    }
    // An empty list means no cost-centre restriction. Otherwise an employee is visible when any of
    // its Sueldos rows in the same company, in any month, has one of the user's cost centres.
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    if (!permitidos.empty())
        s += " AND " + tabla + ".idEmpl IN (SELECT idEmpl FROM Sueldos WHERE Sueldos.idEmpresa=" + tabla +
             ".idEmpresa AND Sueldos.idCCosto IN ( " + permitidos + " ))";
    return s;
}

// The parameters bind in order, idEmpl then anoMes. The result is the first field of the first
// row, or 0 when the query returns no rows.
double SumaApv(const DbRef& db, const char* sql, int32_t idEmpl, int32_t anoMes) {
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(idEmpl), DbValue(anoMes)});
    // A failed open raises QsrError, which ends the whole certificate load.
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer el ahorro previsional voluntario");
    RsCloser cierra(rs);
    return rs->Eof() ? 0 : GetField(rs->Fields(0)).Dbl();
}

// The decision rests only on col's flag. The twin is hidden together with it, so each pair is
// either shown or hidden as one. Hiding sets width 0 in both grids and blanks the headings and the
// total cell. ResetOptColsCertif undoes this on the next load.
void HideEmptyCols(GridModel& grid, GridModel& gridTot, const ResultadoCertif& res, int32_t col, int32_t gemela) {
    if (res.colConDatos[size_t(col)]) return;
    for (int32_t c : {col, gemela}) {
        grid.SetColWidth(c, 0);
        gridTot.SetColWidth(c, 0);
        for (int32_t r = 0; r < kCsFilasFijas; ++r) grid.SetTextMatrix(r, c, "");
        gridTot.SetTextMatrix(0, c, "");
    }
}

}  // namespace

// Restores what HideEmptyCols changed. The headings loop needs kCsFilasFijas to be at most 3, the
// size of tit.
void ResetOptColsCertif(GridModel& grid) {
    for (int32_t c : kOpcionales) {
        grid.SetColWidth(c, kCols[c].ancho);
        for (int32_t r = 0; r < kCsFilasFijas; ++r) grid.SetTextMatrix(r, c, kCols[c].tit[r]);
    }
}

// Creates three fixed heading rows plus twelve month rows, with the period column fixed. The
// totals grid gets the same column count and at least one row, then copies the column layout so
// its cells line up under the months.
void IniGridCertif(GridModel& grid, GridModel& gridTot) {
    grid.SetCols(kCsCols);
    grid.SetRows(kCsFilasFijas + 12);
    grid.SetFixedRows(kCsFilasFijas);
    grid.SetFixedCols(1);
    GridAlign(grid, false);
    for (int32_t c = 0; c < kCsCols; ++c) {
        grid.SetColWidth(c, kCols[c].ancho);
        // Period names are left-aligned, the working-day letter is centred and every amount is
        // right-aligned.
        grid.SetColAlignment(c, c == 0 ? kAlignLeftCenter : c == kCsJornada ? kAlignCenterCenter : kAlignRightCenter);
        for (int32_t r = 0; r < kCsFilasFijas; ++r) grid.SetTextMatrix(r, c, kCols[c].tit[r]);
    }
    gridTot.SetCols(kCsCols);
    if (gridTot.Rows() < 1) gridTot.SetRows(1);
    ResetOptColsCertif(grid);
    GridCopyLayout(grid, gridTot, true);
}

ResultadoCertif LoadCertif(PayrollContext& ctx, const DbRef& db, const SelCertif& sel, GridModel& grid,
                           GridModel& gridTot, std::array<bool, 13>& factAvisado) {
    ResultadoCertif res;
    // Everything is cleared first. An early return (invalid RUT, not found, no salaries) then
    // shows empty months and totals rather than the previous employee's.
    ResetOptColsCertif(grid);
    GridClear(grid, false);
    if (gridTot.Rows() < 1) gridTot.SetRows(1);
    for (int32_t c = 0; c < gridTot.Cols(); ++c) gridTot.SetTextMatrix(0, c, "");
    // Labels rows 3 to 14 with the month names. MesNombre is indexed from 1 to 12.
    for (int32_t m = 1; m <= 12; ++m) {
        grid.SetTextMatrix(kCsFilasFijas + m - 1, 0, QelEnv.MesNombre[size_t(m)]);
    }
    const int32_t idEmpresa = ctx.empresa.idEmpresa;

    // The employee: the typed RUT, or the one chosen in the list.
    int32_t id = sel.idEmplLista;
    {
        std::string sql = "SELECT Empleados.idEmpl, Empleados.RUT FROM Empleados WHERE Empleados.idEmpresa=?";
        DbParams p{DbValue(idEmpresa)};
        const std::string rut = TrimBlanks(sel.rutTecleado);
        // The typed RUT is used when no list entry is chosen, or when the box was edited after
        // choosing one. Otherwise the chosen code is looked up directly. The visibility filter
        // applies only on the typed-RUT branch.
        if (!rut.empty() && (sel.idEmplLista < 1 || sel.rutEditado)) {
            if (!RutValido(rut)) {
                Avisa("RUT Inválido.");
                res.estado = EstadoCertif::RutInvalido;
                return res;
            }
            sql += " And Empleados.Rut=?" + FiltroVisibles(ctx, "Empleados") + " ORDER BY Empleados.idEmpl";
            // The RUT column is compared with the text of the number that RutNum returns. id is
            // reset to -1 so that a RUT with no visible employee ends as "not found" instead of
            // falling back to the list choice.
            p.emplace_back(std::to_string(RutNum(rut)));
            id = -1;
        } else {
            sql += " And Empleados.idEmpl=?";
            p.emplace_back(id);
        }
        RecordsetPtr rs = OpenRs(db, sql, p);
        if (!rs) throw QsrError(kErrInternal, "no se pudo leer el empleado");
        RsCloser cierra(rs);
        // When the RUT has several codes, ORDER BY idEmpl makes the lowest visible one the found
        // employee. rutNum is read back from the stored RUT on both branches.
        if (!rs->Eof()) {
            id = GetField((*rs)["idEmpl"]).Lng();
            res.rutNum = static_cast<int32_t>(Val(GetField((*rs)["RUT"]).Str()));
        }
    }
    if (id < 1) {
        Avisa("RUT no encontrado.");
        res.estado = EstadoCertif::RutNoEncontrado;
        return res;
    }
    res.idEmpl = id;

    // The employee codes of the certificate.
    if (!sel.porRut) {
        res.ids = {id};
    } else {
        RecordsetPtr rs = OpenRs(db,
                                 "SELECT DISTINCT e.idEmpl FROM Empleados as e INNER JOIN Sueldos as s ON"
                                 " e.idEmpresa=s.idEmpresa And e.idEmpl=s.idEmpl WHERE e.idEmpresa=? And e.Rut=?"
                                 " And s.AnoMes BETWEEN ? AND ?" +
                                     FiltroVisibles(ctx, "e") + " ORDER BY e.idEmpl DESC",
                                 DbParams{DbValue(idEmpresa), DbValue(std::to_string(res.rutNum)),
                                          DbValue(sel.ano * 100 + 1), DbValue(sel.ano * 100 + 12)});
        if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los códigos del RUT");
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext()) res.ids.push_back(GetField((*rs)["idEmpl"]).Lng());
        if (res.ids.empty()) {
            res.estado = EstadoCertif::SinSueldos;
            return res;
        }
    }
    // The certificate's employee is the lowest code among those covered, which can differ from the
    // found idEmpl.
    res.idEmplCert = *std::min_element(res.ids.begin(), res.ids.end());

    // Factors of the year.
    std::array<double, 13> factor{};
    {
        RecordsetPtr rs = OpenRs(db, "SELECT AnoMes, FactorAct FROM UF WHERE AnoMes BETWEEN ? AND ? ORDER BY AnoMes",
                                 DbParams{DbValue(sel.ano * 100 + 1), DbValue(sel.ano * 100 + 12)});
        if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los factores del año");
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            // AnoMes is year times 100 plus month, so 202403 gives month 3.
            const int32_t m = GetField((*rs)["AnoMes"]).Lng() % 100;
            if (m < 1 || m > 12) continue;
            factor[size_t(m)] = GetField((*rs)["FactorAct"]).Dbl();
            ChkFactorMes(m, factor[size_t(m)]);
        }
    }

    // One placeholder per code: codes {12, 7} give "?,?" with parameters 12 and 7. These are
    // followed by the year's first and last AnoMes and the company, in the order the placeholders
    // appear in the statement.
    std::string lista;
    DbParams p;
    for (int32_t x : res.ids) {
        lista += lista.empty() ? "?" : ",?";
        p.emplace_back(x);
    }
    p.emplace_back(sel.ano * 100 + 1);
    p.emplace_back(sel.ano * 100 + 12);
    p.emplace_back(idEmpresa);
    // Uses inner joins, so a Resumen month without its Sueldos or Empleados row is skipped.
    // EmplHist and the last re-liquidation are optional. Ordering by AnoMes puts two codes paid in
    // the same month next to each other.
    RecordsetPtr rs = OpenRs(
        db,
        "SELECT r.idEmpl, r.AnoMes, r.TotTribut, r.AFP, r.SegCes, r.CotTPesado, r.CotAfp21227,"
        " r.CotSCesTrab21227, r.Isapre, r.CotSalud21227, r.Impto, r.BImponImpUnic,"
        " r.TotNoTribut, r.RebZona, r.APV, r.APVCEmpl, r.Regimen"
        ", d.AnoMesRel, d.RelMonto, d.RelTotTrib, d.RelAfp, d.RelSegCesEmpl, d.RelSalud, d.RelImptoCert,"
        " d.RelImpto, d.RelBaseImpto, d.RelRebZona"
        ", s.MayorRet, s.HorasSem, s.RebBImptoEx, h.SinImpto, e.TipoTrab, r.AsigFamiliar, r.CargasRetro, r.FVersion,"
        " r.Retenc3P"
        " FROM (((Resumen as r INNER JOIN Sueldos s ON r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes AND"
        " r.idEmpresa=s.idEmpresa)"
        " INNER JOIN Empleados as e ON r.idEmpl=e.idEmpl And r.idEmpresa=e.idEmpresa)"
        " LEFT JOIN EmplHist as h ON r.idEmpresa=h.idEmpresa AND r.idEmpl=h.idEmpl AND r.AnoMes=h.AnoMes)"
        " LEFT JOIN QLastReliq as d ON r.idEmpresa=d.idEmpresa AND r.idEmpl=d.idEmpl AND r.AnoMes=d.AnoMes"
        " WHERE r.idEmpl IN (" +
            lista + ") AND r.AnoMes BETWEEN ? AND ? And r.idEmpresa=? ORDER BY r.AnoMes",
        p);
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las remuneraciones del año");
    {
        RsCloser cierra(rs);
        int32_t anterior = -1;
        for (; !rs->Eof(); rs->MoveNext()) {
            const Recordset& r = *rs;
            auto v = [&r](const char* n) { return GetField(r[n]).Dbl(); };
            const int32_t anoMes = GetField(r["AnoMes"]).Lng();
            const int32_t m = anoMes % 100;
            if (m < 1 || m > 12) continue;
            const int32_t row = kCsFilasFijas + m - 1;
            // The grid keeps the rows already written and the totals are still summed. detenido
            // tells the window a message was already shown.
            if (anoMes == anterior) {
                Avisa("El RUT " + FmtRut(res.rutNum) + " tiene dos o más sueldos en " + FmtAnoMes(anoMes, 0) +
                      ", no se puede generar el certificado. Desmarque la casilla 'Por Rut' y obtenga los "
                      "certificados por separado.");
                res.detenido = true;
                break;
            }
            anterior = anoMes;
            // Offsets 0 and -1 give this month's UF and the previous month's. A negative value is
            // treated as missing.
            const double uf = GetValorUF(anoMes, 0);
            const double ufAnt = GetValorUF(anoMes, -1);
            const int32_t regimen = GetField(r["Regimen"]).Lng();
            if (uf < 0) {
                Avisa("Falta la UF de " + FmtAnoMes(anoMes, 0) + ".");
                res.detenido = true;
                break;
            }
            // The previous month's UF matters only under regime 1, because only that regime's cap
            // uses it.
            if (regimen == 1 && ufAnt < 0) {
                Avisa("Falta la UF de " + FmtAnoMes(AnoMesAdd(anoMes, -1), 0) + ".");
                res.detenido = true;
                break;
            }
            const bool exento = v("SinImpto") != 0;
            // A month with a positive re-liquidated taxable total takes its amounts from the
            // re-liquidation instead of Resumen.
            const bool reliq = v("RelTotTrib") > 0;
            const double mayRet = Entero(v("MayorRet"));
            const int32_t idEmpl = GetField(r["idEmpl"]).Lng();
            // The Resumen figure only decides whether to look further. When it is positive, the
            // amount shown is the sum of the idRegimen 2 rows, which may be 0.
            double apv = Entero(v("APV"));
            if (apv > 0)
                apv = Entero(SumaApv(db, "SELECT Sum(ValorAPVPs) as APVI FROM APVEmp WHERE idEmpl=? And AnoMes=? And idRegimen=2",
                                     idEmpl, anoMes));
            double apvc = Entero(v("APVCEmpl"));
            if (apvc > 0)
                apvc = Entero(SumaApv(db,
                                      "SELECT Sum(ValorPsEmpleado) as APVC FROM APVCEmp WHERE idEmpl=? And AnoMes=? And"
                                      " idRegimen=2",
                                      idEmpl, anoMes));
            // Combined voluntary savings are capped at 50 UF of the month and added to the pension
            // part. With a UF of 37,000 the cap is 1,850,000.
            const double ahorro = Entero(MinVal(apv + apvc, 50 * uf));
            double prevision, salud, base, impto, rebaja, bruto, reduccion = 0, pagadoReliq = 0;
            if (reliq) {
                prevision = Entero(v("RelAfp") + v("RelSegCesEmpl") + ahorro);
                salud = Entero(v("RelSalud"));
                base = Entero(v("RelBaseImpto"));
                // Tests the field for null, not zero, so a stored RelImptoCert of 0 is used as is.
                impto = Entero(r["RelImptoCert"].IsNull() ? v("RelImpto") : v("RelImptoCert"));
                rebaja = Entero(v("RelRebZona"));
                bruto = Entero(v("RelTotTrib"));
                // The re-liquidation amount is taken out of non-taxable income only when it was
                // paid in this same month (AnoMesRel equals the row's AnoMes).
                if (GetField(r["AnoMesRel"]).Lng() == anoMes) pagadoReliq = Entero(v("RelMonto"));
            } else {
                // Added here, not in SQL, so that one missing part does not blank the sum.
                prevision = Entero(v("AFP") + v("SegCes") + v("CotTPesado") + v("CotAfp21227") +
                                   v("CotSCesTrab21227") + ahorro);
                salud = Entero(v("Isapre") + v("CotSalud21227"));
                base = Entero(v("BImponImpUnic"));
                impto = Entero(v("Impto"));
                rebaja = Entero(v("RebZona"));
                bruto = Entero(v("TotTribut"));
                // RebBImptoEx adds to the contributions column only in months without a
                // re-liquidation.
                reduccion = Entero(v("RebBImptoEx"));
            }
            // An exempt month stores a base of 0; its income is declared as
            // exempt, for what the base would have been, and kept out of the
            // taxable and non-taxable columns.
            double exenta = 0;
            if (exento) {
                exenta = RentaExentaMes(base, idEmpresa, idEmpl, anoMes);
                bruto = 0;
            }
            // Column 1 is written before the health cap below. An exempt month shows a gross of 0.
            grid.SetTextMatrix(row, 1, F0(bruto));
            // Regime 1 (the old funds) caps at the previous month's UF.
            const double tope = Redondea(TopeImpAFP(anoMes, regimen) * (regimen == 1 ? ufAnt : uf), 0);
            const double permitido = Entero(MinVal(tope * 0.07, salud));
            if (permitido != salud) {
                GridBackColor(grid, row, 2, kCsColorTope);
                salud = permitido;
            }
            // Contributions column: capped health, plus pension with savings, plus the exempt-base
            // reduction.
            grid.SetTextMatrix(row, 2, F0(salud + prevision + reduccion));
            // An exempt month shows 0 here, while its base still fed RentaExentaMes above.
            grid.SetTextMatrix(row, 3, exento ? "0" : F0(base));
            grid.SetTextMatrix(row, 4, F0(impto));
            grid.SetTextMatrix(row, 5, F0(mayRet));
            grid.SetTextMatrix(row, 6, F0(exenta));
            grid.SetTextMatrix(row, 8, F0(rebaja));
            grid.SetTextMatrix(row, 16, F0(v("Retenc3P")));
            // Non-taxable income minus the same-month re-liquidation payment. Rows whose FVersion
            // is above 44119 also add the family allowance and the retroactive dependants.
            double noGrav = Entero(v("TotNoTribut") - pagadoReliq);
            if (v("FVersion") > 44119) noGrav = Entero(noGrav + v("AsigFamiliar") + v("CargasRetro"));
            grid.SetTextMatrix(row, 7, F0(noGrav));
            // Only columns 5, 6, 8 and 16 have flags. Their twins follow the same flag in
            // HideEmptyCols.
            if (mayRet != 0) res.colConDatos[5] = true;
            if (rebaja != 0) res.colConDatos[8] = true;
            if (exenta != 0) res.colConDatos[6] = true;
            if (v("Retenc3P") != 0) res.colConDatos[16] = true;

            // A zero, negative, missing or NaN factor becomes 1, so the updated columns repeat the
            // plain ones. The message appears once per month per window through factAvisado.
            // factorCero is set on every load that meets such a month.
            double f = factor[size_t(m)];
            if (!(f > 0)) {
                if (!factAvisado[size_t(m)]) {
                    Avisa("El factor para " + QelEnv.MesNombre[size_t(m)] + " " + std::to_string(sel.ano) +
                          " es cero, se asumirá uno.\r\n\r\nPuede ingresarlo en el menú Mantención >> Valores "
                          "mensuales.");
                    factAvisado[size_t(m)] = true;
                }
                res.factorCero = true;
                f = 1;
            }
            // Rounds to pesos after multiplying: a base of 1,000,000 with factor 1.023 shows
            // 1,023,000.
            auto U = [f](double x) { return F0(Redondea(x * f, 0)); };
            grid.SetTextMatrix(row, kCsFactor, Format(f, "#,##0.000"));
            grid.SetTextMatrix(row, 10, U(exento ? 0 : base));
            grid.SetTextMatrix(row, 11, U(impto));
            grid.SetTextMatrix(row, 12, U(mayRet));
            grid.SetTextMatrix(row, 13, U(exenta));
            grid.SetTextMatrix(row, 14, U(noGrav));
            grid.SetTextMatrix(row, 15, U(rebaja));
            // C is full time and P part time; A and B are the agricultural counterparts of C and
            // P.
            const bool completa = !JornadaParcial(v("HorasSem"), anoMes);
            const bool agricola = GetField(r["TipoTrab"]).Lng() == 1;
            grid.SetTextMatrix(row, kCsJornada, completa ? (agricola ? "A" : "C") : (agricola ? "B" : "P"));
        }
    }

    // With sinDatos set, every optional column stays visible. Otherwise a pair is hidden only when
    // no month set its flag.
    if (!sel.sinDatos) {
        HideEmptyCols(grid, gridTot, res, 6, 13);
        HideEmptyCols(grid, gridTot, res, 5, 12);
        HideEmptyCols(grid, gridTot, res, 8, 15);
        HideEmptyCols(grid, gridTot, res, 16, 16);
    }
    gridTot.SetTextMatrix(0, 0, "Totales");
    // Re-adds the displayed, already rounded cell texts of columns 1 to 16, skipping the factor.
    // The totals therefore match the visible figures. The working-day column 17 gets no total.
    for (int32_t c = 1; c <= 16; ++c) {
        if (c == kCsFactor) continue;
        double t = 0;
        for (int32_t row = kCsFilasFijas; row < kCsFilasFijas + 12; ++row) t += ValDbl(grid.TextMatrix(row, c));
        gridTot.SetTextMatrix(0, c, F0(t));
    }
    // Copies the layout again so that widths zeroed by HideEmptyCols also apply to the totals
    // grid.
    GridCopyLayout(grid, gridTot, true);
    return res;
}

std::string EncabezadoCertif(const std::string& razonSoc, const std::string& sr, const std::string& nombre,
                             int32_t rutEmpl, const std::string& ano) {
    // Any letter a in the title, in either case, selects "a la ". "Sra." gives "a la Sra. ", while
    // "Sr." gives "al Sr. ".
    std::string bajo = sr;
    // Converting through unsigned char keeps tolower defined for bytes above 127.
    std::transform(bajo.begin(), bajo.end(), bajo.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::string trato = (bajo.find('a') != std::string::npos ? "a la " : "al ") + sr + " ";
    return "El Empleador, Habilitado o Pagador " + razonSoc + " certifica que " + trato + nombre + " RUT N° " +
           FmtRut(rutEmpl) + ", en su calidad de empleado dependiente, durante el año " + ano +
           " se le han pagado las rentas que se indican y sobre las cuales se le practican las retenciones de "
           "impuestos que se señalan:";
}

std::string PieCertif(const std::string& nomRep, int32_t rutRep) {
    std::string s =
        "Se extiende el presente certificado en cumplimiento a lo establecido en la Resolución Ex. 6509 del Servicio "
        "de Impuestos Internos, publicada en el Diario Oficial de la fecha 20 de Diciembre de 1993, y sus "
        "modificaciones posteriores.";
    // The blank lines leave room for the signature above the underline.
    for (int i = 0; i < 6; ++i) s += "\r\n";
    s += std::string(160, ' ') + " " + std::string(41, '_') + " \r\n";
    // The representative is printed under the line only when both the name and a nonzero RUT are
    // given. Otherwise the generic caption is printed.
    if (!nomRep.empty() && rutRep != 0)
        s += std::string(180, ' ') + nomRep + "\r\n" + std::string(180, ' ') + "RUT: " + FmtRut(rutRep);
    else
        s += std::string(160, ' ') + "Nombre, RUT y Firma del Empleador, Habilitado o\r\n" + std::string(160, ' ') +
             "Pagador o del Representante Legal en su caso";
    return s;
}

}  // namespace qsr
