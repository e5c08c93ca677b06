// The payslip's row model, its header block and its earning sections.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbValue.h"
#include "payroll/Empleado.h"
#include "payroll/Ley21227Calc.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"
#include "payslips/LiqGridInterno.h"

namespace qsr {

namespace liqgrid {

namespace {

// Gives the shortest text std::to_chars produces, with the decimal point turned into a comma.
// Example: 1.5 gives "1,5". A negative zero gives "-0", which is shown as "0".
template <class T>
std::string Corto(T value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
    std::replace(s.begin(), s.end(), '.', ',');
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

std::string Num(double value) { return Corto(value); }
// Goes through float, so stray double digits collapse. Example: 22.499999999999996 prints as
// "22,5" here, while Num keeps all its digits.
std::string Sgl(double value) { return Corto(static_cast<float>(value)); }

Armado::Armado(const PayrollContext& c, const RegLiquidacion& l, bool reliq)
    : ctx(c), liq(l), incluirReliq(reliq), cero(c.opciones.CeroLiq != 0) {}

// The name and formatted RUT go on a bold row. The cost-centre row appears only when the trimmed
// code is non-empty, and its description is appended only when that is non-empty too. The two
// dates depend on the FechaIngr and FechaTerm options.
void Identificacion(Armado& a, bool conContrato) {
    const RegLiquidacion& l = a.liq;
    const EmpConfigRecord& o = a.ctx.opciones;
    a.Add(l.Nombre, "RUT: " + FmtRut(l.RUT), "B", false);
    a.Add(kSp12 + "Cargo: " + l.Cargo + (l.Patronal ? " (patronal)" : ""),
          EsExtranjero(l.Nacional) ? "(extranjero)" : "", "", false);
    const std::string cc = TrimBlanks(l.CCosto);
    if (!cc.empty()) {
        const std::string d = TrimBlanks(l.Descrip);
        a.Add(kSp12 + "Centro de Costo: " + cc + (d.empty() ? "" : " - " + d), "", "", false);
    }
    if (o.FechaIngr != 0) a.Add(kSp12 + "Fecha Ingreso: " + FmtFechaTexto(l.FIngreso, 1), "", "", false);
    // The contract row needs both the caller's conContrato and the company's ContrLiq option.
    // FilasReliquidacion passes false, so its payslip never shows it.
    if (conContrato && o.ContrLiq)
        a.Add(kSp12 + "Contrato: " + Sgl(l.DiasMensuales) + " días mensuales y " + Format(l.HorasSem, "0.0") +
                  " horas semanales.",
              "", "", false);
    // An FTermino below 1 counts as no end date.
    if (o.FechaTerm != 0 && l.FTermino >= 1)
        a.Add(kSp12 + "Fecha Término: " + FmtFechaTexto(l.FTermino, 1), "", "", false);
}

void Encabezado(Armado& a) {
    const RegLiquidacion& l = a.liq;
    const EmpConfigRecord& o = a.ctx.opciones;
    Identificacion(a, true);

    std::string dias = "Días no Trabajados:   con licencia: " + Sgl(l.DiasLicTotal);
    // Example: DiasLic 4 with DiasLicenc 3 appends " - 3". The smaller of the two is shown only
    // when both are set.
    if (l.DiasLic > 0 && l.DiasLicenc >= 1) dias += " - " + Sgl(std::min<double>(l.DiasLic, l.DiasLicenc));
    // Days not counted for deduction are subtracted. Example: DiasNoTrab 3 with DiasNoDescontados
    // 1 shows "sin licencia: 2".
    dias += " - sin licencia: " + Sgl(l.DiasNoTrab - l.DiasNoDescontados);
    if (l.HorasNoTrab > 0) dias += " (+" + Sgl(l.HorasNoTrab) + " hr)";
    // Each total adds the Ley 21.227 days to the ordinary ones, computed in float and printed
    // through Sgl.
    dias += " - vacaciones: " + Sgl(static_cast<float>(l.DiasVacac21227) + l.DiasVacac) + "/ " +
            Sgl(static_cast<float>(l.DiasVacacHab21227) + l.DiasVacacHab);
    a.Add(kSp12 + dias, "", "", false);

    // Any one of the three day options is enough to show the days-worked row.
    if (o.DiasTrabS != 0 || o.DiasTrab30 != 0 || o.DiasTrabLibro != 0)
        a.Add(kSp12 + "Días Trabajados: " + Sgl(l.DiasTrabLiq), "", "", false);
    a.Blanco();
    // TSueldo 2 adds the agreed daily wage and the worked-day detail.
    if (l.TSueldo == 2) {
        a.Add("Sueldo Diario Pactado:", Format(l.SueldoDiario, "#,###"), "", false);
        a.Add(kSp12 + "Días trabajados: (Fest.: " + std::to_string(l.DiasFest) + ", Días Sem.: " + Sgl(l.DiasSemana) +
                  ", Hrs Sem.: " + Sgl(l.HorasSem) + ")",
              Sgl(l.DiasTrabLib) + " de " + std::to_string(l.DiasPactados), "", false);
    }
}

namespace {

// "(1,5 días y 3 hrs)" of the month's days off counted as absences.
std::string TextoAusencias(const RegLiquidacion& l) {
    // Sums days and hours of DiasLibres types 4 and 6. Days are rounded to 2 decimals and hours to
    // 1. Example: N 1.5 and nHora 3 give "(1,5 días y 3 hrs)". Zero sums give "".
    Consulta q("SELECT Sum(nDias) as N, Sum(nHoras) as nHora FROM DiasLibres WHERE idEmpl=? AND AnoMes=?"
               " And Tipo IN (4,6)",
               {DbValue(l.idEmpl), DbValue(l.AnoMes)});
    if (q.Eof()) return "";
    std::string t;
    const double n = q.Dbl("N");
    const double h = q.Dbl("nHora");
    if (n > 0) t = Num(Redondea(n, 2)) + " días";
    if (h > 0) {
        if (!t.empty()) t += " y ";
        t += Num(Redondea(h, 1)) + " hrs";
    }
    return t.empty() ? t : "(" + t + ")";
}

// The caption of the month's extra-bonus column of the salary rows.
std::string CaptionBono(const PayrollContext& ctx, int32_t anoMes) {
    // With no AnoMesEmpr row for the month, the caption is empty and the label reads "Bono :".
    Consulta q("SELECT TxBono FROM AnoMesEmpr WHERE idEmpresa=? AND AnoMes=?",
               {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)});
    return q.Eof() ? std::string() : TrimBlanks(q.Txt("TxBono"));
}

void HaberesImponibles(Armado& a) {
    const RegLiquidacion& l = a.liq;
    a.Add(ProperCase("HABERES TRIBUTABLES E IMPONIBLES"), "", "B", false);
    // A non-zero adjustment splits the base into three rows. Example: SueldoBase 460.000 with an
    // adjustment of 60.000 shows 400.000 agreed, 60.000 adjustment and 460.000 minimum income.
    if (l.AjusteLey20281 != 0) {
        a.Add(kSp12 + "Sueldo Base pactado:", Format(l.SueldoBase - l.AjusteLey20281, "#,###"), "", false);
        a.Add(kSp12 + "Ajuste Ley 20281 sueldo base:", Format(l.AjusteLey20281, "#,###"), "", false);
        a.Add(kSp12 + "Ingreso mínimo:", Format(l.SueldoBase, "#,###"), "", false);
    } else {
        // TipoTrab 2 uses the company's TextoSueldoBase as the caption.
        const std::string base = l.TipoTrab == 2 ? a.ctx.opciones.TextoSueldoBase : std::string("Sueldo Base");
        a.Add(kSp12 + base + ":", Format(l.SueldoBase, "#,##0"), "", false);
    }
    // Shown only for ValNoTrab of 1 or more. The amount is negated, so it prints in parentheses
    // next to the summary of absences.
    if (l.ValNoTrab >= 1)
        a.Add(kSp12 + "Descto días no trabajados: " + TextoAusencias(l), Format(-l.ValNoTrab, "#,###;(#,###)"),
              "", a.cero);
    a.Add(kSp12 + "Descto atrasos: (" + std::to_string(l.MinAtrasos) + " min)", Format(-l.DescAtraso, "#,###;(#,###)"),
          "", a.cero);
    a.Add(kSp12 + "Comisión Ventas:", Format(l.Comision, "#,###"), "", a.cero);
    {
        Consulta q("SELECT Bono FROM Sueldos WHERE AnoMes=? AND idEmpl=? AND idEmpresa=?",
                   {DbValue(l.AnoMes), DbValue(l.idEmpl), DbValue(a.ctx.empresa.idEmpresa)});
        const double bono = q.Eof() ? 0 : q.Dbl("Bono");
        // The query is closed before CaptionBono opens its own.
        q.Cierra();
        if (bono != 0) a.Add(kSp12 + "Bono " + CaptionBono(a.ctx, l.AnoMes) + ":", Format(bono, "#,###"), "", false);
    }
    int32_t n = 0;
    // Class 1 bonuses go inside this section with no title of their own. n is not read afterwards.
    AddBonusLines(a.ctx, l, a.filas, 1, l.ValorUFAnt, "", a.fila, n);
    a.Add(kSp12 + "Horas Extras 50% " + FmtHoras(a.ctx, l.nHorasExt, false), Format(l.HorasExt, "#,###"), "", a.cero);
    a.Add(kSp12 + "Horas Extras 100% " + FmtHoras(a.ctx, l.nHorasExt100, false), Format(l.HorasExt100, "#,###"), "",
          a.cero);
    a.Add(kSp12 + "Valor Otras Horas Extras" + FmtHoras(a.ctx, l.nOtrasHrsExt, false), Format(l.OtrasHrsExt, "#,###"),
          "", a.cero);
    // The commission split needs an adjustment of 1 or more, whereas the base split above triggers
    // on any non-zero value.
    if (l.AjusteLey20281 >= 1) {
        a.Add(kSp12 + ProperCase("Comisión Total"), Format(l.Bono, "#,##0"), "", false);
        a.Add(kSp12 + ProperCase("Ajuste Ley 20281 Sueldo base"), Format(l.BonoRebLey20281, "#,##0"), "", false);
        a.Add(kSp12 + ProperCase("Comisión Efectiva"),
              Format(static_cast<double>(static_cast<int64_t>(l.Bono) - l.BonoRebLey20281), "#,##0"), "", false);
    }
    a.Add(kSp12 + "Semana Corrida:", Format(l.ValSemCorr, "#,###"), "", a.cero);
    a.Add(kSp12 + "Horas Domingo (" + Sgl(l.HorasDom) + "):", Format(l.BonoDomingo, "#,###"), "", a.cero);
    a.Add(kSp12 + "Horas Extra Domingo (" + Sgl(l.HrsExtraDom) + "):", Format(l.BonoDomingoEx, "#,###"), "", a.cero);
    a.Add(kSp12 + "Gratificación:", Format(l.Gratif, "#,###"), "", a.cero);
    if (l.TipoMov21227 == 15) {
        a.Add(kSp12 + "Ley 21.227, Imponible Pactado:", Format(GetValLey21227(l, "Impon"), "#,###"), "", a.cero);
        a.Add(kSp12 + "Ley 21.227, Días No Trabajados:" +
                  (l.DiasLic21227 > 0 ? " (licencia " + Sgl(l.DiasLic21227) + " días)" : std::string()),
              Format(-static_cast<double>(GetValLey21227(l, "ValNoTrab")), "#,###"), "", a.cero);
    }
    // BonoTribNoImp is left out of this total. Haberes shows it next as the total of the class 3
    // section.
    a.Add(kSp8 + ProperCase("TOTAL HABERES TRIBUTABLES E IMPONIBLES"),
          Format(static_cast<double>(static_cast<int64_t>(l.TotTribut) - l.BonoTribNoImp), "#,##0"), "B", false);
}

}  // namespace

void Haberes(Armado& a) {
    const RegLiquidacion& l = a.liq;
    // Order of the sections: taxable-and-imponible (with class 1 bonuses), class 3, class 4, then
    // the non-imponible section with class 2.
    HaberesImponibles(a);

    int32_t n = 0;
    // AddBonusLines resets n and adds its title only before a first line. A class with no bonuses
    // therefore leaves neither a title nor a total.
    AddBonusLines(a.ctx, l, a.filas, 3, l.ValorUFAnt, ProperCase("HABERES TRIBUTABLES Y NO IMPONIBLES"), a.fila, n);
    if (n > 0)
        a.Add(kSp8 + ProperCase("TOTAL HABERES TRIBUTABLES Y NO IMPONIBLES"), Format(l.BonoTribNoImp, "#,##0"), "B",
              false);
    AddBonusLines(a.ctx, l, a.filas, 4, l.ValorUFAnt, ProperCase("HABERES IMPONIBLES y NO TRIBUTABLES"), a.fila, n);
    if (n > 0)
        a.Add(kSp8 + ProperCase("TOTAL HABERES IMPONIBLES y NO TRIBUTABLES"), Format(l.BonoImpNoTrib, "#,##0"), "B",
              false);

    // The re-liquidation amount is taken out. Example: TotNoTribut 80.000 with RelMonto 20.000
    // gives 60.000, and the section appears only when this is 1 or more.
    const int64_t noTributable = static_cast<int64_t>(l.TotNoTribut) - l.RelMonto;
    if (noTributable >= 1) {
        a.Add(ProperCase("HABERES NO IMPONIBLES NI TRIBUTABLES"), "", "B", false);
        a.Add(kSp12 + "Asignación Colación:", Format(l.Colac, "#,###"), "", a.cero);
        a.Add(kSp12 + "Asignación Movilización:", Format(l.Moviliz, "#,###"), "", a.cero);
        a.Add(kSp12 + "Depósito Convenido:", Format(l.DepConv, "#,###"), "", a.cero);
        AddBonusLines(a.ctx, l, a.filas, 2, l.ValorUFAnt, "", a.fila, n);
        a.Add(kSp8 + ProperCase("TOTAL HABERES NO IMPONIBLES NI TRIBUTABLES"),
              Format(static_cast<double>(noTributable), "#,###"), "B", false);
        // Example: 2 family dependants and 1 invalid give ", F: 2, I: 1", and substr(2) drops the
        // leading ", ". Totales prints the result. It is only set here, inside the non-imponible
        // section and with a non-zero TramoAsigFam.
        if (l.TramoAsigFam != 0) {
            std::string c;
            if (l.NCargasFam != 0) c += ", F: " + std::to_string(l.NCargasFam);
            if (l.NCargasInv != 0) c += ", I: " + std::to_string(l.NCargasInv);
            if (l.NCargasMat != 0) c += ", M: " + std::to_string(l.NCargasMat);
            a.cargas = c.size() > 2 ? c.substr(2) : std::string();
        }
    }

    if (a.incluirReliq)
        a.Add(l.nReliq == 1 ? std::string("Reliquidación:") : "Reliquidaciones (" + std::to_string(l.nReliq) + "):",
              Format(l.RelMonto, "#,###"), "B", a.cero);
    a.Blanco();
    // The amount goes in the label, and the value column stays empty.
    if (l.RebZona != 0) a.Add("Descuento zona $ " + Format(l.RebZona, "#,###"), "", "", a.cero);
}

}  // namespace liqgrid

// Example: with 5 rows and row 3, the list is cut to 3, element 2 (grid row 3) is overwritten and
// row becomes 4. A row above size + 1 pads the gap with default rows of kind "L". A skipped zero
// value changes neither the list nor the counter.
void AddLiqRow(LiqGridRows& rows, const std::string& label, const std::string& value, int32_t& row,
               const std::string& fmt, const std::string& suffix, bool skipZero) {
    if (skipZero && ValDbl(value) == 0) return;
    // A counter of 0 or less is treated as grid row 1.
    if (row < 1) row = 1;
    rows.resize(static_cast<std::size_t>(row));
    rows.back() = LiqGridRow{label, value + suffix, "L", fmt};
    ++row;
}

std::string BonusValueText(const std::string& typeCode, double value, const std::string& name) {
    // A zero value gives "" even for type "2", which would show only the name.
    if (value == 0) return "";
    const std::string nombre = name.empty() ? std::string() : " " + name;
    if (typeCode == "1") return nombre + " (" + Format(value, "#,##0.00%") + ")";
    if (typeCode == "2") return nombre;
    if (typeCode == "3") return nombre + " (" + Format(value, "#,##0.00") + " UF)";
    return "";
}

int32_t AddBonusLines(const PayrollContext& ctx, const RegLiquidacion& liq, LiqGridRows& rows, int32_t cls,
                      double ufValue, const std::string& title, int32_t& row, int32_t& count) {
    // count is reset here, so the caller's counter covers this call only.
    count = 0;
    // The first query reads the employee's own Bonos filtered on Imponible. The second reads the
    // company's BonosAdm joined with TiposBono and filtered on ImponTrib. Both bind month,
    // employee, company and class in that order.
    static const char* const kFuentes[] = {
        "SELECT idBono, Descrip, TipoValor, Monto, Valor, Proporc, SemCorrida FROM Bonos"
        " WHERE AnoMes=? AND idEmpl=? And idEmpresa=? AND Imponible=? AND Monto<>0 ORDER BY idBono",
        "SELECT b.idBonoAdm, tb.Descrip, b.TipoValor, b.Monto, b.Valor, tb.Proporc, tb.SemCorrida"
        " FROM BonosAdm as b INNER JOIN TiposBono tb ON b.idEmpresa=tb.idEmpresa And b.idTBono=tb.idTBono"
        " WHERE b.AnoMes=? AND b.idEmpl=? And b.idEmpresa=? AND tb.ImponTrib=? AND b.Monto<>0"
        " ORDER BY b.idBonoAdm"};
    for (const char* sql : kFuentes) {
        Consulta q(sql, {DbValue(liq.AnoMes), DbValue(liq.idEmpl), DbValue(ctx.empresa.idEmpresa), DbValue(cls)});
        for (; !q.Eof(); q.MoveNext()) {
            // count runs across both sources, so the title appears once, before the first line of
            // either.
            if (title.size() > 2 && count == 0) AddLiqRow(rows, title, "", row, "B", "", false);
            double monto = q.Dbl("Monto");
            std::string texto;
            // TipoValor 3 gives an amount in UF. Example: 2,5 UF at a ufValue of 36.000 gives
            // 90.000 pesos, captioned " (UF 2,50)".
            if (q.Lng("TipoValor") == 3) {
                texto = " (UF " + Format(q.Dbl("Monto"), "#,##0.00") + ")";
                monto = Redondea(q.Dbl("Monto") * ufValue, 0);
            }
            // For a daily-wage employee (TSueldo 2), a SemCorrida bonus is a daily amount.
            // Example: 5.000 for 22 DiasTrab gives 110.000, captioned " ($5000 diario)". Otherwise
            // a non-zero Proporc prorates it by days through ProporcDias.
            if (q.Flag("SemCorrida") && liq.TSueldo == 2) {
                if (!texto.empty()) texto += ",";
                texto += " ($" + liqgrid::Num(monto) + " diario)";
                monto = Redondea(static_cast<double>(liq.DiasTrab) * monto, 0);
            } else if (q.Lng("Proporc") != 0) {
                int32_t dias = 0;
                monto = ProporcDias(liq, monto, dias, q.Lng("Proporc"));
            }
            // A non-null Valor replaces whatever amount was computed above, while the captions
            // built from that computation stay.
            if (!q.IsNull("Valor")) monto = q.Dbl("Valor");
            AddLiqRow(rows, liqgrid::kSp12 + q.Txt("Descrip") + ":" + texto, Format(monto, "#,###"), row, "", "", false);
            ++count;
        }
    }
    return count;
}

}  // namespace qsr
