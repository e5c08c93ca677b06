// Loading the salary-detail grid (see SueldosCarga.h).
#include "monthly/SueldosCarga.h"


#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/Rut.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// A stored amount in the grid's format; NULL shows nothing.
std::string Fmt(const Consulta& q, const char* campo, const char* patron) {
    // A NULL column gives an empty cell, while a stored 0 shows as "0" under any pattern that has
    // a required digit.
    if (q.IsNull(campo)) return "";
    // A pattern without a required digit turns 0 into a lone separator
    // ("," for "#,###.##"): the cell stays empty instead.
    std::string t = Format(q.Dbl(campo), patron);
    // Any text holding at least one digit is kept, so "0" from "#,##0" still shows; only digitless
    // results such as a lone separator are emptied.
    if (t.find_first_of("0123456789") == std::string::npos) t.clear();
    return t;
}

// A stored number as text, unformatted (NULL reads 0).
std::string Numero(double v) { return Format(v, ""); }

// Flags show as "Si" when set and as an empty cell otherwise; the grid never shows a "No".
std::string SiVacio(bool b) { return b ? "Si" : ""; }

// The statement of the load: one row per Sueldos row of the month, with
// the employee and the names of cost centre, zone and branch.
std::string SqlCarga(const PayrollContext& ctx, const OpcionesCargaSueldos& p, const std::string& excluir) {
    // Two parameters bind in order: the month read (the previous month in a copy) and the company.
    // Every filter below is appended as text after the WHERE and before the ORDER BY.
    std::string sql =
        "SELECT s.idSueldos,Empleados.idEmpl,Empleados.Rut,s.AnoMes,s.SueldoBase, ImpSegCes, ImpSIS,Gratific,"
        "s.Colac,s.Moviliz,MayorRet,RebBImptoEx"
        ", s.DiasNoTrab,s.Bono,s.Comision,s.AsigFamiliar, " +
        SqlNombreEmpl(true, "Empleados") +
        ", s.HorasExt,s.HorasExt100, s.OtrasHrsExt, DiasLicenc, s.idCCosto, CCostos.CCosto, Empleados.ConSegCes"
        ", Empleados.idAFP as EidAFP, Empleados.IdExCajaReg as EidExCajaReg, s.HorasSem, s.DiasSemana,"
        " Empleados.Regimen"
        ", NCargasFam, NCargasMat, NCargasInv, TramoAsigFam, DiasMensuales, IdCajaEmpl, MinAtrasos, s.idZona,"
        " Zonas.Zona"
        ", s.LiquidoEsp, s.LiquidoObt, s.TSueldo, s.PTPesado, Empleados.Patronal, Empleados.FIngreso,"
        " Empleados.FTermino, Empleados.Nacional"
        ",s.idSucursal,Sucursales.Sucursal"
        ", s.nOtrasHrsExt"
        ",s.AdicAfp, s.SegCovid"
        ",s.AFP_FCS"
        ",s.CodBonoLre"
        ",s.Retenc3P"
        " FROM (((Sueldos as s INNER JOIN Empleados ON s.idEmpresa=Empleados.idEmpresa AND"
        " s.idEmpl=Empleados.idEmpl)"
        " LEFT JOIN CCostos ON s.idEmpresa = CCostos.idEmpresa AND s.idCCosto = CCostos.idCCosto)"
        " LEFT JOIN Zonas ON s.idZona = Zonas.idZona)"
        " LEFT JOIN Sucursales ON s.idEmpresa = Sucursales.idEmpresa AND s.idSucursal = Sucursales.idSucursal"
        " WHERE s.AnoMes=? AND s.idEmpresa=?";
    // The chosen cost centre narrows the rows through SqlFiltroCCosto on the alias s.
    sql += SqlFiltroCCosto(ctx, p.idCCosto, "s");
    // The user's allowed cost centres, rebuilt from their numbers.
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    // The user's own list is added only when it is non-empty and the selection is not -1 (all cost
    // centres). It comes as an IN clause on top of the chosen filter.
    if (!permitidos.empty() && p.idCCosto != -1) sql += " AND s.idCCosto IN ( " + permitidos + " )";
    // Without the privilege, rows marked RolPrivado are left out; a NULL counts as not private.
    if (!TienePriv(ctx, PrivRolPrivado)) sql += " AND (RolPrivado = 0 OR RolPrivado IS NULL)";
    // A copy takes only active employees, the same rows that CuentaSueldosActivos counts for the
    // source month.
    if (p.copia) sql += " AND Activo=1";
    // The ids of rows already kept in the grid are excluded, so only missing employees come in;
    // CargaSueldos builds this list from numbers.
    if (!excluir.empty()) sql += " And Not s.idEmpl IN (" + excluir + ")";
    // Both orders end with the cost centre's name, so an employee with rows in several cost
    // centres gets them in that order.
    if (p.ordenRut) {
        // Padded on the left to ten characters, RUTs sort by their number.
        sql += " ORDER BY right(" + SqlConcat(0, "'          '", "Empleados.Rut") +
               ", 10), ApPaterno, Nombres, ApMaterno, CCostos.CCosto";
    } else {
        // Among equal names, the RUT as text breaks the tie before the cost centre.
        sql += " ORDER BY ApPaterno, Nombres, ApMaterno, RUT, CCostos.CCosto";
    }
    return sql;
}

// The bonus label of the previous month is one whose amounts are not
// carried into the next month (September, Christmas).
bool BonoNoSeCopia(const PayrollContext& ctx, int32_t mesAnterior) {
    // The previous month's stored bonus caption for the company is read here; with no row, there
    // is nothing to drop.
    Consulta q("SELECT TxBono FROM AnoMesEmpr WHERE AnoMes=? AND idEmpresa=?",
               {DbValue(mesAnterior), DbValue(ctx.empresa.idEmpresa)});
    if (q.Eof()) return false;
    // Case and surrounding blanks are ignored, so a caption "  BONO X " matches an entry named
    // "Bono x".
    const std::string anterior = LCase(TrimBlanks(q.Txt("TxBono")));
    if (anterior.empty()) return false;
    // Only BonosMes entries with flag 1 count; a name that matches an entry with another flag lets
    // the bonus be copied.
    for (const BonoMes& b : BonosMes)
        if (b.flag == 1 && LCase(b.nombre) == anterior) return true;
    return false;
}

// UF and IMM for both months come from a single query. A month without a row keeps the defaults of
// IndicadoresCopia (UF -2, IMM 0), and SueldoBaseCopiado reads a UF that is not above 0 as
// missing.
IndicadoresCopia LeeIndicadores(int32_t mesAnterior, int32_t mes) {
    IndicadoresCopia ind;
    ind.mesAnterior = mesAnterior;
    ind.mes = mes;
    // Rows of any other month in the range match neither branch and are skipped.
    Consulta q("SELECT AnoMes, ValorUF, IMM FROM UF WHERE AnoMes BETWEEN ? AND ?", {DbValue(mesAnterior), DbValue(mes)});
    for (; !q.Eof(); q.MoveNext()) {
        if (q.Lng("AnoMes") == mesAnterior) {
            ind.ufAnterior = q.Dbl("ValorUF");
            ind.immAnterior = q.Dbl("IMM");
        } else if (q.Lng("AnoMes") == mes) {
            ind.uf = q.Dbl("ValorUF");
            ind.imm = q.Dbl("IMM");
        }
    }
    return ind;
}

}  // namespace

std::string NombreTipoSueldo(int32_t tSueldo) {
    switch (tSueldo) {
        case 1:
            return "Mensual";
        case 2:
            return "Diario";
        default:
            // An empty kind is what EligeEmpleadoSueldo finds when it defaults a new row to
            // "Mensual".
            return "";
    }
}

std::string NombreTramoSueldo(int32_t tramo) {
    // Bracket 0 gives a single blank, unlike an out-of-range code, which gives an empty string.
    if (tramo == 0) return " ";
    if (tramo < 1 || tramo > 4) return "";
    // LetrasTramoAF is indexed by the bracket itself (1 to 4), so its entry 0 is never read here.
    return "Tramo " + std::string(LetrasTramoAF[static_cast<size_t>(tramo)]);
}

std::string FmtTPesado(double fraccion) {
    // A zero rate leaves the cell empty. Otherwise the fraction is rounded to four places and
    // shown through a percent pattern, 0.04 as "4%".
    if (fraccion == 0) return "";
    return Format(Redondea(fraccion, 4), " 0%");
}

double SueldoBaseCopiado(const IndicadoresCopia& ind, double base, bool patronal, int32_t regimen, int32_t tSueldo,
                         CambioCopia& cambio) {
    // The result stays Ninguno unless a rule below rewrites the base. When both rules apply, the
    // IMM rule runs last and is the one reported.
    cambio = CambioCopia::Ninguno;
    if (patronal) {
        // This is the previous month's cap in UF for the employee's regime. The base is compared
        // with it directly in UF, or in pesos after conversion.
        const double topeUfAnt = TopeImpAFP(ind.mesAnterior, regimen);
        // 3000 separates peso amounts from UF amounts. A peso base is compared with the old cap at
        // the old UF, rounded to whole pesos. E.g. a cap of 81.6 UF at UF 36000 gives 2937600; a
        // base of exactly 2937600 becomes the new cap times the new UF.
        if (base >= 3000) {
            // Both UF values must be above 0; otherwise a peso base at the cap is copied
            // unchanged.
            if (ind.ufAnterior > 0 && ind.uf > 0 && base == Redondea(topeUfAnt * ind.ufAnterior, 0)) {
                base = Redondea(TopeImpAFP(ind.mes, regimen) * ind.uf, 0);
                cambio = CambioCopia::Empresarial;
            }
        } else if (base == topeUfAnt) {
            base = TopeImpAFP(ind.mes, regimen);
            cambio = CambioCopia::Empresarial;
        }
    }
    // This rule runs on the result of the employer rule. It applies only to monthly peso salaries,
    // and only when the minimum income rose. E.g. old 460000, new 500000: 460000 and 480000 become
    // 500000, while 500000 and 450000 stay.
    if (tSueldo == 1 && base >= 3000 && ind.immAnterior < ind.imm &&
        (base == ind.immAnterior || (base > ind.immAnterior && base < ind.imm))) {
        base = ind.imm;
        cambio = CambioCopia::IMM;
    }
    return base;
}

// A hidden column gets width 0 and empty text in both title rows; a shown column gets its fixed
// width and both titles.
void ColumnasAsigFam(GridModel& g, bool porTramo) {
    auto pon = [&g](int32_t c, bool ver, int32_t ancho, const char* t0, const char* t1) {
        g.SetColWidth(c, ver ? ancho : 0);
        g.SetTextMatrix(0, c, ver ? t0 : "");
        g.SetTextMatrix(1, c, ver ? t1 : "");
    };
    // The amount column and the four bracket columns are exclusive: by bracket shows the bracket
    // and three dependant counts, otherwise only the amount shows.
    pon(kSuAsigFamiliar, !porTramo, 1100, "Asignación", "Familiar");
    pon(kSuTramo, porTramo, 900, "Tramo Asig.", "Familiar");
    pon(kSuNCargasFam, porTramo, 600, "Cargas", "Famil.");
    pon(kSuNCargasMat, porTramo, 600, "Cargas", "Matern.");
    pon(kSuNCargasInv, porTramo, 600, "Cargas", "Invál.");
}

// Returns 0 when the month's UF is not above 0. Otherwise the regime-0 cap in UF times the UF is
// made whole by CLngVb.
int32_t TopeAfpPesosMes(int32_t anoMes) {
    const double uf = GetValorUF(anoMes);
    if (uf <= 0) return 0;
    return CLngVb(TopeImpAFP(anoMes, 0) * uf);
}

int32_t CuentaSueldosActivos(const PayrollContext& ctx, int32_t anoMes) {
    Consulta q("SELECT Count(*) as n FROM Sueldos INNER JOIN Empleados ON Sueldos.idEmpresa=Empleados.idEmpresa And"
               " Sueldos.idEmpl=Empleados.idEmpl WHERE AnoMes=? AND Sueldos.idEmpresa=? AND Activo=1",
               {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)});
    // Counts Sueldos rows joined with active employees for the month and company; no row read
    // gives 0.
    return q.Eof() ? 0 : q.Lng("n");
}

ResultadoCargaSueldos CargaSueldos(PayrollContext& ctx, GridModel& g, const OpcionesCargaSueldos& p, MesEmpr& mes) {
    ResultadoCargaSueldos res;
    const int32_t primera = kSuPrimeraFila;

    // Stage 1: the month's parameters, read afresh.
    mes.idEmpresa = -1;
    // On failure the grid is cut back to its title rows, and the result returns with ok false and
    // no rows or messages.
    if (!LoadMesEmpr(ctx, p.anoMes, mes)) {
        g.SetRows(primera);
        return res;
    }
    res.ok = true;
    // inicio is the first row the load writes. Only copying missing employees moves it below rows
    // already in the grid.
    int32_t inicio = primera;
    // This is the month the query reads: the selected one, replaced by the previous one in a copy.
    int32_t mesConsulta = p.anoMes;
    std::string excluir;
    bool sinBono = false;
    IndicadoresCopia ind;

    // Stage 2: copy mode.
    if (p.copia) {
        // AnoMes is split as anoMes/100 and anoMes%100, e.g. 202401 into 2024 and 1.
        const int32_t mesAnt = AnoMesAnterior(p.anoMes / 100, p.anoMes % 100);
        ind = LeeIndicadores(mesAnt, p.anoMes);
        // A missing new UF only warns. SueldoBaseCopiado then leaves peso bases at the cap
        // unchanged, and the load goes on.
        if (ind.uf <= 0)
            res.avisos.push_back({TipoAviso::Advertencia,
                                  "¡¡ATENCIÓN!!\nNo se ha ingresado el valor de la UF para este mes.\nSi tiene sueldos "
                                  "iguales al Sueldo Empresarial, no se actualizarán."});
        // The grid's leading rows with an employee are kept. Their ids form the exclusion list,
        // and writing starts at the first row without an id, or after the last row when all have
        // one.
        if (p.soloFaltantes) {
            std::string ids;
            inicio = g.Rows();
            for (int32_t r = primera; r < g.Rows(); ++r) {
                const int32_t id = SuId(g, r, kSuIdEmpl);
                // An id of 0 ends the kept block. Any rows below it, with ids or not, are then
                // dropped by SetRows(inicio).
                if (id == 0) {
                    inicio = r;
                    break;
                }
                if (!ids.empty()) ids += ",";
                ids += std::to_string(id);
            }
            excluir = ids;
        }
        // The bonus is dropped only when this month has a caption and the previous month's caption
        // is a non-copied bonus. The caption is then cleared in mes and in the Bono title, and the
        // Bono amounts are left empty.
        if (!TrimBlanks(mes.TxBono).empty() && BonoNoSeCopia(ctx, mesAnt)) {
            mes.TxBono.clear();
            g.SetTextMatrix(1, kSuBono, "");
            sinBono = true;
            res.bonoNoCopiado = true;
        }
        // From here the query reads the previous month's rows, with the excluded ids applied to
        // them.
        mesConsulta = mesAnt;
    }
    // Under PrtLiq 0, the month's caption titles both bonus columns. When the bonus was dropped,
    // neither title is set here.
    if (ctx.opciones.PrtLiq == 0 && !sinBono) {
        g.SetTextMatrix(1, kSuBono, mes.TxBono);
        g.SetTextMatrix(1, kSuBonoLre, mes.TxBono);
    }

    // Stage 3: the family-allowance columns of the month.
    ColumnasAsigFam(g, mes.AsigFamPorTramo);

    // Stage 4: the query, after the rows as the save checks them (read
    // first: a change in between refuses a save instead of being lost).
    if (p.cargadas && !p.copia) {
        // Whatever a previous load kept is dropped and read again for the selected month. Copies
        // skip this because their rows are written without idSueldos.
        p.cargadas->Olvida();
        p.cargadas->Toma("AnoMes=? AND idEmpresa=?", {DbValue(p.anoMes), DbValue(ctx.empresa.idEmpresa)});
    }
    // The month read (previous in a copy) and the company bind to SqlCarga's two placeholders.
    Consulta q(SqlCarga(ctx, p, excluir), {DbValue(mesConsulta), DbValue(ctx.empresa.idEmpresa)});

    // Stage 5: the rows.
    const bool redraw = g.Redraw();
    g.SetRedraw(false);
    // Rows from inicio down are removed before the fill, so no row from an earlier load is left
    // below the new ones.
    g.SetRows(inicio);
    const bool conLre = ctx.opciones.PrtLiq == 0;
    int32_t r = inicio;
    for (; !q.Eof(); q.MoveNext(), ++r) {
        // The grid grows one row per record and ends exactly at the last record loaded.
        g.SetRows(r + 1);
        auto pon = [&g, r](int32_t c, const std::string& t) { g.SetTextMatrix(r, c, t); };
        const int32_t tSueldo = q.Lng("TSueldo");
        const bool conSegCes = q.Lng("ConSegCes") == 1;
        // A copied row is marked "I", the new-row state; its idSueldos stays empty.
        if (p.copia) pon(kSuEstado, "I");

        pon(kSuEmpleado, ProperCase(q.Txt("Nombre")));
        pon(kSuRut, FmtRut(NumeroRutTexto(q.Txt("Rut"))));
        pon(kSuCCosto, q.Txt("CCosto"));
        pon(kSuSucursal, q.Txt("Sucursal"));
        pon(kSuTipoSueldo, NombreTipoSueldo(tSueldo));
        // A NULL base leaves the cell empty and skips the copy rules, so it counts in neither
        // update total.
        if (!q.IsNull("SueldoBase")) {
            double base = q.Dbl("SueldoBase");
            if (p.copia) {
                CambioCopia cambio = CambioCopia::Ninguno;
                base = SueldoBaseCopiado(ind, base, q.Flag("Patronal"), q.Lng("Regimen"), tSueldo, cambio);
                if (cambio == CambioCopia::Empresarial) ++res.actEmpresarial;
                if (cambio == CambioCopia::IMM) ++res.actIMM;
            }
            // 3000 again separates pesos from UF: pesos show with no decimals, and smaller values
            // keep two.
            pon(kSuSueldoBase, Format(base, base >= 3000 ? "#,##0" : "#,##0.00"));
        }
        // The unemployment-insurance base shows only for insured employees (ConSegCes 1);
        // otherwise the cell is empty whatever is stored.
        pon(kSuImpSegCes, conSegCes ? Fmt(q, "ImpSegCes", "#,##0") : std::string());
        pon(kSuImpSIS, Fmt(q, "ImpSIS", "#,##0"));
        pon(kSuAdicAfp, SiVacio(q.Flag("AdicAfp")));
        pon(kSuAsigFamiliar, Fmt(q, "AsigFamiliar", "#,##0"));
        // A bracket outside 0 to 4 shows nothing and is stored back as 0 in the hidden column; a
        // valid one gets its label.
        int32_t tramo = q.Lng("TramoAsigFam");
        if (tramo < 0 || tramo > 4) {
            tramo = 0;
        } else {
            pon(kSuTramo, NombreTramoSueldo(tramo));
        }
        pon(kSuColac, Fmt(q, "Colac", "#,##0"));
        pon(kSuMoviliz, Fmt(q, "Moviliz", "#,##0"));
        pon(kSuGratific, Fmt(q, "Gratific", "#,##0"));
        // When the bonus was dropped in a copy, the previous month's Bono amounts stay empty.
        if (!sinBono) pon(kSuBono, Fmt(q, "Bono", "#,##0"));
        pon(kSuComision, Fmt(q, "Comision", "#,##0"));
        pon(kSuMayorRet, Fmt(q, "MayorRet", "#,##0"));
        // Days are written unformatted; Numero turns NULL into "0".
        pon(kSuDiasMensuales, Numero(q.Dbl("DiasMensuales")));
        pon(kSuHorasSem, Fmt(q, "HorasSem", "#,##0.0"));
        pon(kSuDiasSemana, Numero(q.Dbl("DiasSemana")));
        // Overtime, absences, delays, the obtained net and the stored key belong to the loaded
        // month, so a copied row leaves them empty.
        if (!p.copia) {
            pon(kSuHorasExt, Fmt(q, "HorasExt", "#,###.##"));
            pon(kSuHorasExt100, Fmt(q, "HorasExt100", "#,###.##"));
            pon(kSuNOtrasHrsExt, Fmt(q, "nOtrasHrsExt", "#,###.##"));
            pon(kSuOtrasHrsExt, Fmt(q, "OtrasHrsExt", "#,###"));
            pon(kSuDiasNoTrab, Fmt(q, "DiasNoTrab", "#,###.#"));
            pon(kSuMinAtrasos, Fmt(q, "MinAtrasos", "#,###"));
            pon(kSuLiquidoObt, Numero(q.Dbl("LiquidoObt")));
            pon(kSuDiasNoTrabIni, Numero(q.Dbl("DiasNoTrab")));
            // The key is written only for a search, so a copied row's empty idSueldos reads as not
            // stored yet.
            pon(kSuIdSueldos, std::to_string(q.Lng("idSueldos")));
        }
        pon(kSuDiasLicenc, Fmt(q, "DiasLicenc", "#,###"));
        const int32_t idZona = q.Lng("idZona");
        // A negative idZona shows "(no aplica)" and is kept as -1. Otherwise the joined zone name
        // shows, and it is empty when no zone matched.
        pon(kSuZona, idZona < 0 ? std::string("(no aplica)") : q.Txt("Zona"));
        pon(kSuNCargasFam, Fmt(q, "NCargasFam", "#,###"));
        pon(kSuNCargasMat, Fmt(q, "NCargasMat", "#,###"));
        pon(kSuNCargasInv, Fmt(q, "NCargasInv", "#,###"));
        pon(kSuSegCovid, SiVacio(q.Flag("SegCovid")));
        pon(kSuAfpFcs, SiVacio(q.Flag("AFP_FCS")));
        pon(kSuRebBImpto, Fmt(q, "RebBImptoEx", "#,###"));
        // The rate is stored as a fraction. The visible cell gets the percent text, and the hidden
        // one gets the rate times 100 to two places, e.g. 0.04 gives "4". A zero rate leaves both
        // empty.
        const double pesado = q.Dbl("PTPesado");
        pon(kSuTPesado, FmtTPesado(pesado));
        if (pesado != 0) pon(kSuPTPesado, Numero(Redondea(pesado * 100, 2)));
        const int32_t codLre = q.Lng("CodBonoLre");
        // The LRE bonus name and code show only under PrtLiq 0. An index of 0 or less leaves the
        // name empty, but the code is still written.
        if (conLre) {
            const int32_t idx = IdxHaberLRE(codLre);
            if (idx > 0) pon(kSuBonoLre, LreHaberes[static_cast<size_t>(idx)].Nombre);
            pon(kSuCodBonoLre, std::to_string(codLre));
        }
        pon(kSuRetenc3P, SiVacio(q.Flag("Retenc3P")));
        pon(kSuIdEmpl, std::to_string(q.Lng("idEmpl")));
        pon(kSuLiquidoEsp, Numero(q.Dbl("LiquidoEsp")));
        pon(kSuTSueldo, std::to_string(tSueldo));
        pon(kSuIdCCosto, std::to_string(q.Lng("idCCosto")));
        pon(kSuIdSucursal, std::to_string(q.Lng("idSucursal")));
        pon(kSuTramoAsigFam, std::to_string(tramo));
        pon(kSuIdZona, std::to_string(idZona < 0 ? -1 : idZona));
        pon(kSuConSegCes, std::to_string(q.Lng("ConSegCes")));
        pon(kSuFIngreso, std::to_string(q.Lng("FIngreso")));
        pon(kSuFTermino, std::to_string(q.Lng("FTermino")));
        pon(kSuNacional, std::to_string(q.Lng("Nacional")));
        // Daily-wage rows are counted in every mode; only a copy reports them.
        if (tSueldo == 2) ++res.diarios;
        // A bracket outside the month's table is written back as none.
        if (tramo != q.Lng("TramoAsigFam") || p.copia) GridRowDel(g, r, "U", kSuIdSueldos, kSuEstado, false);
    }
    q.Cierra();

    // Stage 6: the count and the messages.
    res.filas = 0;
    // filas is the position of the last row holding a name, counted from 1 at the first data row.
    // Blank rows before it still count.
    for (int32_t f = primera; f < g.Rows(); ++f)
        if (SuFilaConNombre(g, f)) res.filas = f - primera + 1;
    // Messages follow a fixed order: the UF warning from stage 2, then employer-salary updates,
    // IMM updates and, in a copy only, the daily-wage reminder.
    if (res.actEmpresarial > 0)
        res.avisos.push_back({TipoAviso::Informacion, "Se actualizaron " + std::to_string(res.actEmpresarial) +
                                                          " remuneraciones de Sueldo Empresarial."});
    if (res.actIMM > 0)
        res.avisos.push_back(
            {TipoAviso::Informacion, "Se actualizaron " + std::to_string(res.actIMM) + " remuneraciones de IMM."});
    if (p.copia && res.diarios > 0)
        res.avisos.push_back({TipoAviso::Informacion,
                              "ATENCIÓN\r\n\r\nHay " + std::to_string(res.diarios) +
                                  " empleados con sueldo diario, debe actualizar la cantidad de días laborales para "
                                  "este mes\r\ndado que esto afecta el cálculo de la Semana Corrida."});
    g.SetRedraw(redraw);
    return res;
}

}  // namespace qsr
