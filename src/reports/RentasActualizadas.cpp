// Yearly incomes updated by factor and the DJ 1887 file (see
// RentasActualizadas.h).
#include "reports/RentasActualizadas.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "common/Archivos.h"
#include "app/GuardaConArchivo.h"
#include "common/Log.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbEngine.h"
#include "db/DbSession.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "payroll/BaseExenta.h"
#include "payroll/EmpresaMant.h"
#include "payroll/EstadoLiq.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

// Titles of the two fixed header rows of a column (tit0 on row 0, tit1 on row 1) and the width
// given to SetColWidth; IniGridRentasAct reads entries 0 to kRaRet3Act, so that index must stay
// below the 21 entries.
struct Col {
    const char* tit0;
    const char* tit1;
    int32_t ancho;
};
// Columns 0 to 20 and 33; the month columns are named from MesNombre.
const Col kCols[21] = {
    {"RUT", "", 1050},           {"Nombre", "", 2200},           {"Renta Neta", "Anual", 1100},
    {"Renta Neta", "Actualizada", 1200}, {"Impuesto", "Anual", 1000}, {"Impuesto", "Actualizado", 1000},
    {"Mayor", "Retención", 1000},  {"May. Ret.", "Actualizada", 1000}, {"Renta Imp.Prev.", "Anual", 1250},
    {"Renta Imp.Prev.", "Actualizada", 1250}, {"Cotización", "Previsional", 1100},
    {"Aportes", "Patronales", 1100}, {"Aporte Tot.", "Lic y Susp", 1100}, {"Rta Exenta", "Anual", 1000},
    {"Rta Exenta", "Actualizada", 1000}, {"R. No Grav.", "Anual", 1000}, {"R. No Grav.", "Actualizada", 1000},
    {"Rebaja", "Zona", 900},        {"Rebaja", "Zona Act.", 900},   {"Retenc.", "3%", 900},
    {"Retenc.", "3% Act.", 900},
};

// Cell format for the rows: "#,##0" keeps one required digit, so a written zero shows as "0";
// FTot, used only on the total row, has optional digits only.
std::string F0(double v) { return Format(v, "#,##0"); }
std::string FTot(double v) { return Format(v, "#,###"); }

// Upper case without regard to the locale: RUT texts are ASCII.
std::string Mayus(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A month's update factor and its health and APV caps. The array is value-initialized, so a month
// with no UF row keeps factor 0 and caps 0, and U() then turns each of its amounts into 0.
struct Mes {
    double factor = 0;
    double topeSalud = 0;
    double topeApv = 0;
    bool hayUF = false;
};

// Runs the given sum query for one employee-month (the parameters bound in the order idEmpl,
// anoMes). It throws when the recordset cannot be opened and gives 0 when it has no row. RsCloser
// closes the recordset on every exit, a throw included.
double SumaApv(const DbRef& db, const char* sql, int32_t idEmpl, int32_t anoMes) {
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(idEmpl), DbValue(anoMes)});
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer el ahorro previsional voluntario");
    RsCloser cierra(rs);
    return rs->Eof() ? 0 : GetField(rs->Fields(0)).Dbl();
}

// Each month name comes after its own CRLF, so the list starts on a new line after the message's
// colon; {3, 5} gives two lines holding the names at MesNombre[3] and MesNombre[5].
std::string ListaMeses(const std::vector<int32_t>& meses) {
    std::string s;
    for (int32_t m : meses) s += "\r\n" + QelEnv.MesNombre[size_t(m)];
    return s;
}

}  // namespace

// Sets up the result grid: column count, fixed rows and one fixed column, titles and widths from
// kCols, the two columns of each month, days off and a hidden id column. Then the total grid
// copies that layout.
void IniGridRentasAct(GridModel& grid, GridModel& gridTot) {
    grid.SetCols(kRaCols);
    // Rows are only added here, never removed; LlenaGridRentasAct sets the exact count later.
    if (grid.Rows() < kRaFilasFijas) grid.SetRows(kRaFilasFijas);
    grid.SetFixedRows(kRaFilasFijas);
    grid.SetFixedCols(1);
    GridAlign(grid, false);
    for (int32_t c = 0; c <= kRaRet3Act; ++c) {
        grid.SetColWidth(c, kCols[c].ancho);
        grid.SetTextMatrix(0, c, kCols[c].tit0);
        grid.SetTextMatrix(1, c, kCols[c].tit1);
        grid.SetColAlignment(c, c == kRaNombre ? kAlignLeftCenter : kAlignRightCenter);
    }
    // Each month m has a mark column at kRaMarca1 + m - 1 and a net-income column at kRaNetaMes1 +
    // m - 1. Both are titled with the first three characters of the month name, and their second
    // header row is left blank.
    for (int32_t m = 1; m <= 12; ++m) {
        const std::string corto = QelEnv.MesNombre[size_t(m)].substr(0, 3);
        grid.SetColWidth(kRaMarca1 + m - 1, 400);
        grid.SetColAlignment(kRaMarca1 + m - 1, kAlignCenterCenter);
        grid.SetTextMatrix(0, kRaMarca1 + m - 1, corto);
        grid.SetTextMatrix(1, kRaMarca1 + m - 1, "");
        grid.SetColWidth(kRaNetaMes1 + m - 1, 1000);
        grid.SetColAlignment(kRaNetaMes1 + m - 1, kAlignRightCenter);
        grid.SetTextMatrix(0, kRaNetaMes1 + m - 1, corto);
        grid.SetTextMatrix(1, kRaNetaMes1 + m - 1, "");
    }
    grid.SetColWidth(kRaDiasLib, 600);
    grid.SetColAlignment(kRaDiasLib, kAlignRightCenter);
    grid.SetTextMatrix(0, kRaDiasLib, "Días");
    grid.SetTextMatrix(1, kRaDiasLib, "Libres");
    // Width 0 hides the column, yet LlenaGridRentasAct still writes each row's employee id into
    // it.
    grid.SetColWidth(kRaId, 0);
    gridTot.SetCols(kRaCols);
    if (gridTot.Rows() < 1) gridTot.SetRows(1);
    GridCopyLayout(grid, gridTot, true);
}

// Reads the year's UF factors, then every result record of the company for that year. It folds
// them into rows per RUT (or per code) and into column and month totals, then adds days off and
// warns about months without a UF row. Warnings go out through Informa and do not stop the load; a
// recordset that cannot be opened throws QsrError.
ResultadoRentasAct LoadRentasAct(PayrollContext& ctx, const DbRef& db, const SelRentasAct& sel) {
    ResultadoRentasAct res;
    res.ano = sel.ano;
    // Year 2023 gives the range 202301 to 202312.
    const int32_t desde = sel.ano * 100 + 1;
    const int32_t hasta = sel.ano * 100 + 12;

    // Factors and caps of each month.
    std::array<Mes, 13> mes{};
    std::vector<int32_t> sinFactor;
    {
        RecordsetPtr rs = OpenRs(db, "SELECT AnoMes, FactorAct, ValorUF FROM UF WHERE AnoMes BETWEEN ? AND ? ORDER BY AnoMes",
                                 DbParams{DbValue(desde), DbValue(hasta)});
        if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los factores del año");
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t anoMes = GetField((*rs)["AnoMes"]).Lng();
            // The month is taken from the last two digits of AnoMes; rows outside 1 to 12 are
            // skipped.
            const int32_t m = anoMes % 100;
            if (m < 1 || m > 12) continue;
            const double uf = GetField((*rs)["ValorUF"]).Dbl();
            Mes& x = mes[size_t(m)];
            x.hayUF = true;
            x.factor = GetField((*rs)["FactorAct"]).Dbl();
            // 7 % of the month's pension cap, to the peso (halves to even).
            x.topeSalud = CLngVb(0.07 * uf * TopeImpAFP(anoMes, 0));
            // The APV cap is 50 UF: with a UF of 30,000 the cap is 1,500,000.
            x.topeApv = 50 * uf;
            // A zero factor is listed for the warning and counted in factoresCero. It is replaced
            // by 1, so that month's amounts pass unchanged into the updated columns.
            if (x.factor != 0) {
                ChkFactorMes(m, x.factor);
            } else {
                sinFactor.push_back(m);
                x.factor = 1;
                ++res.factoresCero;
            }
        }
    }
    if (!sinFactor.empty())
        Informa({TipoAviso::Advertencia,
                 "Faltan los factores de:" + ListaMeses(sinFactor) +
                     "\r\n\r\nSe asumirá uno para el cálculo de estos meses.\r\n\r\n"
                     "Los factores debe ingresarlos en el menú Mantención >> Valores mensuales."});

    const std::string nombre = SqlNombreEmpl(false, "Empleados");
    // Sueldos is inner-joined, so a Resumen row without its Sueldos row is not read. The
    // reliquidation columns (Rel*) come from a left join and are NULL when the month has none.
    std::string sql =
        "SELECT " + nombre + " as Nombre, Empleados.Rut, Empleados.SinImpto, r.AnoMes, r.idEmpl"
        ", r.ImponPrev, r.BImponImpUnic, r.Impto, r.TotNoTribut, r.TotTribut, r.AsigFamiliar, r.CargasRetro, r.FVersion"
        ", r.AFP, r.APV, r.APVCEmpl, r.SegCes, r.CotTPesado, r.Isapre, r.RebZona, s.HorasSem, s.MayorRet,"
        " Empleados.TipoTrab"
        ", d.RelTotTrib, d.RelImponPrev, d.RelAfp, d.RelSegCesEmpl, d.RelSalud, d.RelImpto, d.RelBaseImpto"
        ", d.AnoMesRel, d.RelMonto, r.Retenc3P, r.DiasTrab, r.DiasLic"
        ", r.CotSisEmpr, r.SegAcc, r.SegCesEmpl as SegCesEmpr, r.APVCEmpr, m.TipoMov"
        ", r.CotAFP21227, r.CotSalud21227, r.CotSIS21227, r.CotAcc21227, r.CotSCesTrab21227, r.CotSCesEmpr21227"
        " FROM (((Resumen as r INNER JOIN Empleados ON r.idEmpl=Empleados.idEmpl AND r.idEmpresa=Empleados.idEmpresa)"
        " INNER JOIN Sueldos as s ON r.idEmpresa=s.idEmpresa AND r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes)"
        " LEFT JOIN QLastReliq as d ON r.idEmpresa=d.idEmpresa AND r.idEmpl=d.idEmpl AND r.AnoMes=d.AnoMes)"
        // One movement per employee-month, however many are stored, so that
        // no month is added twice; a suspension (13 or 14) wins over 15.
        " LEFT JOIN (SELECT idEmpresa, idEmpl, AnoMes, Min(TipoMov) as TipoMov FROM QMov21227"
        " GROUP BY idEmpresa, idEmpl, AnoMes) as m"
        " ON r.idEmpl=m.idEmpl AND r.idEmpresa=m.idEmpresa AND r.AnoMes=m.AnoMes"
        " WHERE r.AnoMes BETWEEN ? AND ? AND Empleados.idEmpresa=? AND r.idEmpresa=?"
        " AND (Empleados.NoLibroRemu=0 OR Empleados.NoLibroRemu IS NULL)";
    sql += SqlFiltroCCosto(ctx, sel.idCCosto, "r");
    if (!ctx.usuario.RolPrivado) sql += " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
    // The row break compares each record with the previous RUT, so one RUT's records must arrive
    // together; this order gives that as long as they share the same name.
    sql += " ORDER BY " + SqlOrdenEs(nombre) + ", Empleados.RUT, r.idEmpl, r.AnoMes";

    // The company id is bound twice because both Empleados and Resumen are filtered on it.
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    RecordsetPtr rs =
        OpenRs(db, sql, DbParams{DbValue(desde), DbValue(hasta), DbValue(idEmpresa), DbValue(idEmpresa)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las remuneraciones del año");

    // Sentinel values, so that the first record always opens a row.
    std::string ultRut = "#$%&";
    int32_t ultEmpl = -1111;
    int32_t ultMes = -1111;
    // Only the RUT warned last is kept, so the same RUT's later breaks do not repeat the warning.
    std::string rutAvisado;
    // Months that had at least one record; checked against hayUF once all records are read.
    std::array<bool, 13> mesConDatos{};
    {
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const Recordset& r = *rs;
            // Amounts as numbers: a NULL is 0 whatever its column's type, so
            // the left-joined columns, nearly always NULL, need none.
            auto v = [&r](const char* n) { return GetFieldDbl(r[n]); };
            const int32_t anoMes = GetField(r["AnoMes"]).Lng();
            const int32_t m = anoMes % 100;
            if (m < 1 || m > 12) continue;
            const int32_t idEmpl = GetField(r["idEmpl"]).Lng();
            const std::string rutGuardado = GetField(r["Rut"]).Str();
            mesConDatos[size_t(m)] = true;

            // Row break.
            if (Mayus(rutGuardado) != Mayus(ultRut) || (!sel.agruparRut && anoMes == ultMes && idEmpl != ultEmpl)) {
                FilaRentaAct f;
                f.rutGuardado = rutGuardado;
                f.rut = FmtRut(Val(rutGuardado));
                f.nombre = ProperCase(GetField(r["Nombre"]).Str());
                f.idEmpl = idEmpl;
                ultEmpl = idEmpl;
                // Warns when the previous row has the same formatted RUT and was opened in the
                // same month, that is, when a second code of one RUT opens a row.
                if (!res.filas.empty() && Mayus(res.filas.back().rut) == Mayus(f.rut) && f.rut != rutAvisado &&
                    anoMes == ultMes) {
                    rutAvisado = f.rut;
                    Informa({TipoAviso::Advertencia,
                             "ATENCIÓN:\r\nEl RUT " + f.rut +
                                 " aparece más de una vez porque tiene más un código en el mismo mes " +
                                 FmtAnoMes(anoMes, 0) + ".\r\nEl sistema no reliquida este tipo de situaciones."});
                }
                res.filas.push_back(std::move(f));
                ultRut = rutGuardado;
                ultMes = anoMes;
            }
            // The row this record adds to: the one just opened, or the current one.
            FilaRentaAct& fila = res.filas.back();
            const Mes& x = mes[size_t(m)];

            // The month's amounts.
            double totTrib, impto, impPrev, salud, prevision, baseImpto, parte21227 = 0, montoReliq = 0;
            // A positive reliquidated taxable total makes the whole month use the reliquidated
            // figures. Otherwise the original ones are used, with the 21227 contributions added
            // into health and pension and kept apart in parte21227.
            if (v("RelTotTrib") > 0) {
                totTrib = Redondea(v("RelTotTrib"), 0);
                impto = v("RelImpto");
                impPrev = Redondea(v("RelImponPrev"), 0);
                salud = CLngVb(v("RelSalud"));
                prevision = Redondea(v("RelAfp"), 0) + Redondea(v("RelSegCesEmpl"), 0);
                baseImpto = Redondea(v("RelBaseImpto"), 0);
                // The reliquidated amount counts only when the reliquidation belongs to this
                // month; it is taken out of the non-taxable income below.
                if (GetField(r["AnoMesRel"]).Lng() == anoMes) montoReliq = v("RelMonto");
            } else {
                totTrib = Redondea(v("TotTribut"), 0);
                impto = v("Impto");
                impPrev = Redondea(v("ImponPrev"), 0);
                salud = v("Isapre") + v("CotSalud21227");
                prevision = v("AFP") + v("SegCes") + v("CotAFP21227") + v("CotSCesTrab21227");
                parte21227 = v("CotAFP21227") + v("CotSalud21227") + v("CotSCesTrab21227");
                baseImpto = Redondea(v("BImponImpUnic"), 0);
            }
            // Health is held to the month's cap; in a month without a UF row the cap, and so the
            // health amount, is 0.
            salud = CLngVb(MinVal(x.topeSalud, salud));
            // A positive APV in Resumen is replaced by the sum of that month's regime-2 rows; 0 or
            // a negative value stays as read.
            double apvI = v("APV");
            if (apvI > 0)
                apvI = SumaApv(db, "SELECT Sum(ValorAPVPs) as APVI FROM APVEmp WHERE idEmpl=? And AnoMes=? And idRegimen=2",
                               idEmpl, anoMes);
            double apvC = v("APVCEmpl");
            if (apvC > 0)
                apvC = SumaApv(db,
                               "SELECT Sum(ValorPsEmpleado) as APVC FROM APVCEmp WHERE idEmpl=? And AnoMes=? And idRegimen=2",
                               idEmpl, anoMes);
            const double apv = CLngVb(MinVal(apvI + apvC, x.topeApv));
            const double cotiz = CLngVb(salud + prevision + apv + Redondea(v("CotTPesado"), 0));
            const bool hayMov = !r["TipoMov"].IsNull();
            const int32_t tipoMov = hayMov ? GetField(r["TipoMov"]).Lng() : 0;
            const bool suspension = hayMov && (tipoMov == 13 || tipoMov == 14);
            // In a suspension month the 21227 part is not deducted. Example: taxable 500,000,
            // contributions 120,000 and parte21227 80,000 give 500,000 - 40,000 = 460,000.
            double neta = totTrib - ((suspension && parte21227 > 0) ? cotiz - parte21227 : cotiz);
            // An exempt month stores a base of 0: its income is declared as
            // exempt, for what the base would have been, and none of it as
            // net taxable income.
            const bool exento = GetField(r["SinImpto"]).Dbl() != 0;
            // The income before an exemption sets it to 0; it decides below whether the month gets
            // a mark.
            const double ingresoMes = neta;
            double exenta = 0;
            if (exento) {
                exenta = RentaExentaMes(baseImpto, idEmpresa, idEmpl, anoMes);
                neta = 0;
            }
            const double aportes = CLngVb(v("SegAcc") + v("SegCesEmpr") + v("CotSisEmpr") + v("APVCEmpr"));
            double licSusp = 0;
            // Filled only for a month with no days worked and either leave days or a suspension:
            // the employer contributions without employer APVC, plus the 21227 parts.
            if (v("DiasTrab") == 0 && (v("DiasLic") > 0 || suspension))
                licSusp = aportes - v("APVCEmpr") +
                          (parte21227 + v("CotSIS21227") + v("CotAcc21227") + v("CotSCesEmpr21227"));
            const double mayRet = v("MayorRet");
            double noGrav = Redondea(v("TotNoTribut"), 0) - montoReliq;
            if (v("FVersion") > 44119) noGrav += v("AsigFamiliar") + v("CargasRetro");
            const double rebZona = CLngVb(Redondea(v("RebZona"), 0));
            const double ret3 = CLngVb(v("Retenc3P"));

            // The row's cells and the column totals.
            auto suma = [&](int32_t col, double valor) {
                fila.monto[size_t(col)] += valor;
                fila.escrito[size_t(col)] = true;
                res.totales[size_t(col)] += valor;
            };
            // Amount times the month's factor, to the peso: 1,000,000 with factor 1.023 gives
            // 1,023,000.
            auto U = [&x](double valor) { return Redondea(valor * x.factor, 0); };
            suma(kRaNetaAnual, neta);
            suma(kRaNetaAct, U(neta));
            // Two records of one month in a row (codes grouped by RUT) add up,
            // as the annual columns do.
            fila.rentaNetaMes[size_t(m)] += static_cast<int64_t>(CLngVb(neta));
            fila.mesEscrito[size_t(m)] = true;
            res.totalMes[size_t(m)] += neta;
            // Only exempt months write the exempt columns, so an employee with no exempt month
            // shows them blank.
            if (exento) {
                suma(kRaExenta, exenta);
                suma(kRaExentaAct, U(exenta));
            }
            suma(kRaNoGrav, noGrav);
            suma(kRaNoGravAct, U(noGrav));
            suma(kRaRebZona, rebZona);
            suma(kRaRebZonaAct, U(rebZona));
            suma(kRaRet3, ret3);
            suma(kRaRet3Act, U(ret3));
            suma(kRaCotiz, cotiz);
            suma(kRaAportes, aportes);
            suma(kRaLicSusp, licSusp);
            suma(kRaImptoAnual, impto);
            suma(kRaImptoAct, U(impto));
            suma(kRaMayRet, mayRet);
            suma(kRaMayRetAct, U(mayRet));
            suma(kRaImpPrev, impPrev);
            suma(kRaImpPrevAct, U(impPrev));
            // Only a month with nonzero income gets a mark: A or B for agricultural workers and C
            // or P for the others, with the first letter of each pair for a full working day.
            // These marks go into the DJ 1887 file.
            if (ingresoMes != 0) {
                const bool agricola = GetField(r["TipoTrab"]).Lng() == 1;
                const bool completa = !JornadaParcial(v("HorasSem"), anoMes);
                fila.marca[size_t(m)] = agricola ? (completa ? "A" : "B") : (completa ? "C" : "P");
            }
        }
    }

    // Days off: the first row of the employee code.
    {
        RecordsetPtr rd = OpenRs(db,
                                 "SELECT idEmpl, Sum(nDias) AS nDias FROM DiasLibres WHERE AnoMes BETWEEN ? AND ?"
                                 " AND idEmpresa=? GROUP BY idEmpl",
                                 DbParams{DbValue(desde), DbValue(hasta), DbValue(idEmpresa)});
        if (!rd) throw QsrError(kErrInternal, "no se pudieron leer los días libres");
        RsCloser cierra(rd);
        // Each employee's sum goes to the first row with that id; ids with no row are ignored. The
        // cast drops any fraction of nDias.
        for (; !rd->Eof(); rd->MoveNext()) {
            const int32_t id = GetField((*rd)["idEmpl"]).Lng();
            for (FilaRentaAct& f : res.filas)
                if (f.idEmpl == id) {
                    f.diasLibres = static_cast<int64_t>(GetField((*rd)["nDias"]).Dbl());
                    f.hayDiasLibres = true;
                    break;
                }
        }
    }

    // A month with results but no UF row would have its caps at 0 and no
    // factor: its figures cannot go to the sworn statement.
    for (int32_t m = 1; m <= 12; ++m)
        if (mesConDatos[size_t(m)] && !mes[size_t(m)].hayUF) res.mesesSinUF.push_back(m);
    if (!res.mesesSinUF.empty())
        Informa({TipoAviso::Advertencia,
                 "Faltan los valores de la UF de:" + ListaMeses(res.mesesSinUF) +
                     "\r\n\r\nSin ellos los topes de salud y APV de esos meses quedan en cero y sus montos no se "
                     "actualizan; no se podrá generar el archivo de la DJ 1887.\r\n\r\n"
                     "Los valores debe ingresarlos en el menú Mantención >> Valores mensuales."});
    return res;
}

// Sizes the grid to exactly one row per result and writes each row. Each row is cleared first so
// that nothing from an earlier load stays. The total row shows "TOTAL (n)" with n rows, e.g.
// "TOTAL (12)".
void LlenaGridRentasAct(const ResultadoRentasAct& res, GridModel& grid, GridModel& gridTot) {
    grid.SetRows(kRaFilasFijas + static_cast<int32_t>(res.filas.size()));
    int32_t row = kRaFilasFijas;
    for (const FilaRentaAct& f : res.filas) {
        for (int32_t c = 0; c < kRaCols; ++c) grid.SetTextMatrix(row, c, "");
        grid.SetTextMatrix(row, kRaRut, f.rut);
        grid.SetTextMatrix(row, kRaNombre, f.nombre);
        for (int32_t c = kRaNetaAnual; c <= kRaRet3Act; ++c)
            if (f.escrito[size_t(c)]) grid.SetTextMatrix(row, c, F0(f.monto[size_t(c)]));
        for (int32_t m = 1; m <= 12; ++m) {
            grid.SetTextMatrix(row, kRaMarca1 + m - 1, f.marca[size_t(m)]);
            if (f.mesEscrito[size_t(m)])
                grid.SetTextMatrix(row, kRaNetaMes1 + m - 1, F0(double(f.rentaNetaMes[size_t(m)])));
        }
        if (f.hayDiasLibres) grid.SetTextMatrix(row, kRaDiasLib, F0(double(f.diasLibres)));
        grid.SetTextMatrix(row, kRaId, std::to_string(f.idEmpl));
        ++row;
    }
    if (gridTot.Rows() < 1) gridTot.SetRows(1);
    for (int32_t c = 0; c < gridTot.Cols(); ++c) gridTot.SetTextMatrix(0, c, "");
    gridTot.SetTextMatrix(0, kRaNombre, "TOTAL (" + std::to_string(res.filas.size()) + ")");
    for (int32_t c = kRaNetaAnual; c <= kRaRet3Act; ++c) gridTot.SetTextMatrix(0, c, FTot(res.totales[size_t(c)]));
    for (int32_t m = 1; m <= 12; ++m) gridTot.SetTextMatrix(0, kRaNetaMes1 + m - 1, FTot(res.totalMes[size_t(m)]));
}

// Rut 76123456 and year 2023 give "F1887_76123456_2023.csv".
std::string NombreArchivoDJ1887(int32_t rutEmpresa, int32_t ano) {
    return "F1887_" + std::to_string(rutEmpresa) + "_" + std::to_string(ano) + ".csv";
}

ResultadoDJ1887 GenFileDJ1887(PayrollContext& ctx, const ResultadoRentasAct& res, const std::string& ruta) {
    ResultadoDJ1887 out;
    const int32_t ano = res.ano;
    // Rounds to the nearest peso, with halves away from zero.
    auto entero = [](double v) { return std::to_string(static_cast<long long>(std::llround(v))); };

    // The certificate numbers this file creates are kept only with the file:
    // a failure at any point (the numbers, the file, their commit) leaves the
    // previous file and the previous numbers.  The rows left out are told
    // once the transaction is over: the counter row of the year, which
    // another clerk taking a certificate number writes too, stays held
    // while it is open.
    std::vector<Aviso> chequeos;
    int32_t trabajadores = 0;
    // The numbers given now, told when the file cannot follow them.
    std::vector<int32_t> nuevos;
    // Describes the numbers given in this run. None gives empty text; {7} gives "el número de
    // certificado 7 quedó guardado"; {9, 5} gives "...5 y 9..."; {3, 8, 4} gives "los 3 números de
    // certificado del 3 al 8...".
    const auto guardados = [&nuevos]() -> std::string {
        if (nuevos.empty()) return {};
        if (nuevos.size() == 1) return "el número de certificado " + std::to_string(nuevos[0]) + " quedó guardado";
        const auto [menor, mayor] = std::minmax_element(nuevos.begin(), nuevos.end());
        if (nuevos.size() == 2)
            return "los números de certificado " + std::to_string(*menor) + " y " + std::to_string(*mayor) +
                   " quedaron guardados";
        return "los " + std::to_string(nuevos.size()) + " números de certificado del " + std::to_string(*menor) +
               " al " + std::to_string(*mayor) + " quedaron guardados";
    };
    // Runs inside GuardaConArchivo and returns the file's text. It also fills chequeos, nuevos and
    // trabajadores, which are read after it returns.
    const auto guarda = [&] {
        // The lines without their certificate number first, so that the
        // year's numbers are given in one go, in the rows' order.
        struct Linea {
            const FilaRentaAct* fila;
            std::string texto;
            size_t aviso;  // where its notice goes among the rows left out
        };
        std::vector<Linea> lineas;
        for (const FilaRentaAct& f : res.filas) {
            // The first row without a positive employee id ends the file: no row after it is
            // written.
            if (f.idEmpl <= 0) break;
            const std::string quien = f.nombre + " (" + f.rut + ")";
            auto m = [&f](int32_t col) { return f.monto[size_t(col)]; };
            if (m(kRaNetaAct) == 0 && m(kRaImptoAct) == 0 && m(kRaMayRetAct) == 0 && m(kRaNoGravAct) == 0 &&
                m(kRaExentaAct) == 0 && m(kRaRebZonaAct) == 0) {
                chequeos.push_back({TipoAviso::Advertencia,
                                    "No se incluye la información de " + quien + " porque no tiene rentas."});
                continue;
            }
            // A RUT that does not validate (none stored, or out of range) is
            // left out: written as 0 it would be declared for nobody.
            const int32_t rutNum = RutNum(f.rut);
            if (rutNum <= 0) {
                chequeos.push_back({TipoAviso::Advertencia,
                                    "No se incluye la información de " + quien + " porque su RUT no es válido."});
                continue;
            }
            const std::string dv = DigitoRut(rutNum);
            std::string linea;
            // Up to 2018 the RUT and its check digit form one field; from 2019 they are two
            // fields.
            if (ano <= 2018)
                linea = std::to_string(rutNum) + dv;
            else
                linea = std::to_string(rutNum) + ";" + dv;
            linea += ";" + entero(m(kRaNetaAct)) + ";" + entero(m(kRaImptoAct)) + ";" + entero(m(kRaMayRetAct)) + ";" +
                     entero(m(kRaNoGravAct)) + ";" + entero(m(kRaExentaAct)) + ";" +
                     entero(m(kRaRebZonaAct));
            // From 2021 the updated 3 % retention follows the six amounts; the twelve month marks
            // come after it.
            if (ano >= 2021) linea += ";" + entero(m(kRaRet3Act));
            for (int32_t mm = 1; mm <= 12; ++mm) linea += ";" + f.marca[size_t(mm)];
            // aviso is the number of skip notices given before this row. It lets a later
            // missing-certificate notice be placed among them in row order.
            lineas.push_back({&f, std::move(linea), chequeos.size()});
        }
        std::vector<int32_t> ids;
        ids.reserve(lineas.size());
        for (const Linea& l : lineas) ids.push_back(l.fila->idEmpl);
        // One call gives the numbers for all lines at once; certs.numeros[i] belongs to lineas[i].
        const NumerosCertificado certs = GenNumCerts(ctx, ids, ano);
        nuevos = certs.nuevos;
        std::string texto;
        std::vector<Aviso> avisos;
        avisos.reserve(chequeos.size());
        size_t dichos = 0;
        for (size_t i = 0; i < lineas.size(); ++i) {
            const FilaRentaAct& f = *lineas[i].fila;
            std::string& linea = lineas[i].texto;
            const int32_t cert = certs.numeros[i];
            linea += ";";
            // A number below 1 leaves the field empty after its semicolon. The skip notices of
            // earlier rows are moved out first, then this row's missing-certificate notice
            // follows.
            if (cert >= 1) {
                linea += std::to_string(cert);
            } else {
                for (; dichos < lineas[i].aviso; ++dichos) avisos.push_back(std::move(chequeos[dichos]));
                avisos.push_back(
                    {TipoAviso::Advertencia, "Falta el certificado para " + f.nombre + " (" + f.rut + ")."});
            }
            // From 2020 each line ends with the twelve monthly net incomes, as rounded per record.
            if (ano >= 2020)
                for (int32_t mm = 1; mm <= 12; ++mm) linea += ";" + std::to_string(f.rentaNetaMes[size_t(mm)]);
            texto += linea + "\r\n";
            ++trabajadores;
        }
        // Skip notices of rows after the last written line.
        for (; dichos < chequeos.size(); ++dichos) avisos.push_back(std::move(chequeos[dichos]));
        chequeos = std::move(avisos);
        return texto;
    };
    const ResultadoConArchivo r =
        GuardaConArchivo(DbSession.Db, ruta,
                         {"GenFileDJ1887", "los números de certificado",
                          "con los números de certificado que se estaban grabando"},
                         guarda, guardados);
    out.escrito = r.archivoEscrito;
    // An uncertain outcome gives only its error notice. The worker count is given only when the
    // file was written.
    if (r.guardado == GuardadoConArchivo::Incierto) {
        // Only the words that nobody knows whether the numbers were stored,
        // and where the file stands: a notice of a row would be a second box.
        out.incierto = true;
        if (out.escrito) out.trabajadores = trabajadores;
        out.avisos.push_back({TipoAviso::Error, r.aviso});
        return out;
    }
    out.avisos = std::move(chequeos);
    // Any outcome other than both stored gives the row notices and the error. trabajadores stays 0
    // in the result.
    if (r.guardado != GuardadoConArchivo::Ambos) {
        out.avisos.push_back({TipoAviso::Error, r.aviso});
        return out;
    }
    out.trabajadores = trabajadores;
    // One worker gives "con 1 trabajador."; any other count uses the plural.
    out.avisos.push_back({TipoAviso::Informacion, "Se generó el archivo " + ruta + " con " +
                                                      std::to_string(trabajadores) +
                                                      (trabajadores == 1 ? " trabajador." : " trabajadores.")});
    return out;
}

}  // namespace qsr
