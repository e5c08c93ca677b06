// The payslip's deductions, grand totals and notes.
#include <algorithm>

#include "app/Vocabularios.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbValue.h"
#include "payroll/CargaMes.h"
#include "payroll/Ley21227Calc.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payslips/LiqGridInterno.h"

namespace qsr::liqgrid {

namespace {

// A whole-peso amount of 64 bits as Format takes it.
double D(int64_t v) { return static_cast<double>(v); }

// Any code outside 0 to N-1, negative included, gives "".
template <std::size_t N>
std::string Nombre(const std::array<std::string_view, N>& lista, int32_t codigo) {
    if (codigo < 0 || static_cast<std::size_t>(codigo) >= N) return "";
    return std::string(lista[static_cast<std::size_t>(codigo)]);
}

// " (UF 2,50)" of an amount given in UF, and its pesos.
std::string TextoUF(int32_t tipoValor, double monto, double uf, double& pesos) {
    // pesos is always set. Only TipoValor 3 converts it, for example 2,5 UF at 36.000 gives
    // 90.000.
    pesos = monto;
    if (tipoValor != 3) return "";
    pesos = Redondea(monto * uf, 0);
    return " (UF " + Format(monto, "#,##0.00") + ")";
}

// The value of a voluntary-savings line by its unit.
std::string ValorAhorro(int32_t tipo, double valor) {
    // The unit codes are 1 percentage, 2 pesos and 3 UF. Any other code gives an empty value.
    switch (tipo) {
        case 1: return Format(valor, "#,##0.00%");
        case 2: return "$" + Format(valor, "#,##0");
        case 3: return Format(valor, "#,##0.00") + " UF";
        default: return "";
    }
}

// "  [96,7%]" when the health plan is prorated by days with leave.
std::string TextoFactor(const RegLiquidacion& l) {
    // Example: FactorSinLic 0.967 gives "  [96,7%]". A factor of 1 or more adds nothing.
    return l.FactorSinLic < 1 ? "  [" + Format(l.FactorSinLic, "0.0%") + "]" : std::string();
}

// An IsapreUF of 100 or more is read as pesos, one above 0 and below 100 as UF with four decimals,
// and 0 or less shows "7%". Example: 2.5 gives "UF 2,5000" and 85.000 gives "$85.000". The
// additional amount is in UF when monAdicSalud is 3, otherwise in pesos.
std::string TextoPlan(const RegLiquidacion& l) {
    std::string t;
    if (l.IsapreUF > 0)
        t = l.IsapreUF >= 100 ? "$" + Format(l.IsapreUF, "#,##0") : "UF " + Format(l.IsapreUF, "#,##0.0000");
    else
        t = "7%";
    if (l.AdicSalud > 0)
        t += l.monAdicSalud == 3 ? " + UF " + Format(l.AdicSalud, "#,##0.0000") : " + $" + Format(l.AdicSalud, "#,##0");
    return t + TextoFactor(l);
}

std::string TextoCCAF(int32_t ccaf) {
    return ccaf >= 1 ? " ($" + Format(ccaf, "#,##0") + " a CCAF)" : std::string();
}

// The old-regime totals add the Ley 21.227 amounts whatever TipoMov21227 holds, although their own
// rows appear only for movement 15. Example: AFP 40.000 with 5.000 from the law prints "(45.000)".
void RegimenAntiguo(Armado& a) {
    const RegLiquidacion& l = a.liq;
    const int32_t afp21227 = GetValLey21227(l, "Afp");
    const int32_t salud21227 = GetValLey21227(l, "Salud");
    a.Add(kSp12 + "Regimen Antiguo: (Com. " + Sgl(l.PorcRegAnt * 100) + "% " + l.ExCajaReg + ")",
          Format(l.ComisAFPPs, "#,###"), "", false);
    if (l.TipoMov21227 == 15) a.Add(kSp12 + "Ley 21.227, IPS:", Format(afp21227, "#,###"), "", a.cero);
    a.Add(kSp8 + "Total Previsión", Format(D(-static_cast<int64_t>(l.AFP) - afp21227), "#,###;(#,###)"), "B", false);
    std::string ges;
    // The GES suffix needs ValGesPs of 1 or more. A TValGes of 3 means UF, any other value pesos.
    if (l.ValGesPs >= 1)
        ges = l.TValGes != 3 ? " + $" + Format(l.ValGes, "#,##0") : " + UF " + Format(l.ValGes, "#,##0.0000");
    a.Add(kSp12 + (l.idIsapre == 1 ? std::string("FONASA")
                                   : "Isapre " + l.IsapreNombre + " " + Format(l.IsapreUF, "#,##0.0000") + " UF") +
              ges,
          "", "", false);
    a.Add(kSp12 + "Salud " + Format(0.07, "0%"), Format(l.Salud7, "#,###"), "", false);
    a.Add(kSp12 + "Adicional Salud", Format(l.AdicIsapre, "#,###"), "", false);
    if (l.TipoMov21227 == 15) a.Add(kSp12 + "Ley 21.227, Salud (7%):", Format(salud21227, "#,###"), "", a.cero);
    a.Add(kSp8 + "Total Salud", Format(D(-static_cast<int64_t>(l.Isapre) - salud21227), "#,###;(#,###)"), "B", false);
}

// An idAFP of -2 skips the whole AFP block, and an idIsapre below 0 skips the whole health block.
void RegimenAfp(Armado& a) {
    const RegLiquidacion& l = a.liq;
    if (l.idAFP != -2) {
        const int32_t afp21227 = GetValLey21227(l, "Afp");
        a.Add(kSp12 + "AFP " + l.AFPNombre + " 10%:", Format(l.CotAFP10, "#,###"), "", false);
        if (l.CotAdicAfp >= 1) a.Add(kSp12 + "Adicional AFP 1%:", Format(l.CotAdicAfp, "#,###"), "", false);
        a.Add(kSp12 + "Comisión AFP " + l.AFPNombre + " " + Format(l.ComisAFP, "0.00%") + ":",
              Format(l.ComisAFPPs, "#,###"), "", false);
        // The SIS row is shown for months before 201108, or later when the employee's SIS amount
        // is non-zero.
        if (l.AnoMes < 201108 || l.CotSISEmpl != 0)
            a.Add(kSp12 + "Comisión SIS " + Format(l.ComSIS, "0.00%") + ":", Format(l.CotSISEmpl, "#,###"), "", a.cero);
        if (a.incluirReliq && l.RelAfp != 0)
            a.Add(kSp12 + "Reliquidación AFP:", Format(l.RelAfp, "#,###"), "", a.cero);
        if (l.TipoMov21227 == 15) a.Add(kSp12 + "Ley 21.227, AFP:", Format(afp21227, "#,###"), "", a.cero);
        // RelAfp counts only when the payslip includes re-liquidations, matching the row above.
        const int64_t total = static_cast<int64_t>(l.AFP) + (a.incluirReliq ? l.RelAfp : 0) + afp21227;
        a.Add(kSp8 + "Total AFP", Format(D(-total), "#,##0;(#,##0)"), "B", false);
    }
    if (l.idIsapre < 0) return;
    const int32_t salud21227 = GetValLey21227(l, "Salud");
    if (l.idIsapre != 1)
        a.Add(kSp4 + "Isapre " + l.IsapreNombre + " (" + TextoPlan(l) + ")", "", "B", false);
    else
        a.Add(kSp4 + ProperCase("FONASA"), "", "B", false);
    a.Add(kSp12 + "Salud " + Format(0.07, "0%") + TextoCCAF(l.CCAF), Format(l.Salud7, "#,###"), "", false);
    // The row's value is AdicIsapre minus the GES amount in pesos, because GES gets its own row
    // below.
    if (l.AdicIsapre >= 1) {
        std::string t = kSp12 + "Adicional Salud";
        // The tax-base note appears only when DifTope7 is at least 1 and below the additional
        // amount.
        if (l.DifTope7 >= 1 && l.DifTope7 < l.AdicIsapre)
            t += " (rebaja adicional base impto hasta $" + Format(l.DifTope7, "#,##0") + ")";
        if (l.AdicRebajado >= 1) t += " ($" + Format(l.AdicRebajado, "#,##0") + " a pagar en Isapre)";
        a.Add(t, Format(D(static_cast<int64_t>(l.AdicIsapre) - l.ValGesPs), "#,###"), "", true);
    }
    if (l.ValGes > 0)
        a.Add(kSp12 + "Ges: " +
                  (l.TValGes != 3 ? " $" + Format(l.ValGes, "#,##0") : " UF " + Format(l.ValGes, "#,##0.0000")) +
                  TextoFactor(l),
              Format(l.ValGesPs, "#,###"), "", false);
    if (a.incluirReliq && l.RelSalud != 0)
        a.Add(kSp12 + "Reliquidación Salud", Format(l.RelSalud, "#,###"), "", a.cero);
    if (l.TipoMov21227 == 15)
        a.Add(kSp12 + "Ley 21.227, Salud " + TextoCCAF(l.CotCCAF21227), Format(salud21227, "#,###"), "", a.cero);
    // The same composition as the AFP total: Isapre, plus RelSalud only with re-liquidations, plus
    // the Ley 21.227 health amount.
    const int64_t total = static_cast<int64_t>(l.Isapre) + (a.incluirReliq ? l.RelSalud : 0) + salud21227;
    a.Add(kSp8 + "Total Salud", Format(D(-total), "#,##0;(#,##0)"), "B", false);
}

}  // namespace

// Each term is widened to 64 bits before summing. The sum is negative when refunds outweigh
// charges.
int64_t TotalRelDescuentos(const RegLiquidacion& l) {
    return static_cast<int64_t>(l.RelSalud) + l.RelAfp + l.RelSegCesEmpl + l.RelImpto + l.RelRetenc3P;
}

void DescuentosVarios(Armado& a) {
    const RegLiquidacion& l = a.liq;
    const PayrollContext& ctx = a.ctx;
    a.Add(ProperCase("DESCUENTOS VARIOS"), "", "B", false);
    // The counter right after the title, compared at the end to tell whether any line was added.
    const int32_t despuesTitulo = a.fila;
    // One parameter list in the order month, employee, company, shared by all three queries below.
    const DbParams clave{DbValue(l.AnoMes), DbValue(l.idEmpl), DbValue(ctx.empresa.idEmpresa)};

    {
        Consulta q("SELECT Descrip, Monto FROM Anticipos WHERE AnoMes=? AND idEmpl=? AND idEmpresa=? AND Monto<>0",
                   clave);
        for (; !q.Eof(); q.MoveNext())
            a.Add(kSp12 + "Anticipo " + QuitaArroba(q.Txt("Descrip")) + ":", Format(q.Dbl("Monto"), "#,###"), "",
                  false);
    }
    {
        // Only loans whose current instalment is within NCuotas are shown, plus those with NCuotas
        // 0. With the CuotasPrestLiq option the caption adds "(3 de 12)", or "(3)" when NCuotas is
        // 0.
        Consulta q("SELECT idPrestamo, Descrip, TipoValor, Monto, NCuotas, CuotaActual FROM Prestamos"
                   " WHERE AnoMes=? AND idEmpl=? AND idEmpresa=? AND Monto<>0"
                   " And (CuotaActual <= NCuotas or NCuotas = 0) ORDER BY idPrestamo",
                   clave);
        for (; !q.Eof(); q.MoveNext()) {
            double pesos = 0;
            const std::string uf = TextoUF(q.Lng("TipoValor"), q.Dbl("Monto"), l.ValorUFAnt, pesos);
            std::string cuota;
            if (ctx.opciones.CuotasPrestLiq != 0) {
                const int32_t n = q.Lng("NCuotas");
                cuota = " (" + std::to_string(q.Lng("CuotaActual")) + (n > 0 ? " de " + std::to_string(n) : "") + ")";
            }
            a.Add(kSp12 + "Préstamo " + QuitaArroba(q.Txt("Descrip")) + cuota + ":" + uf, Format(pesos, "#,###"), "",
                  false);
        }
    }
    {
        Consulta q("SELECT idDescuento, TipoValor, Descrip, Monto, Valor FROM Descuentos"
                   " WHERE AnoMes=? AND idEmpl=? AND idEmpresa=? AND Monto<>0 ORDER BY idDescuento",
                   clave);
        for (; !q.Eof(); q.MoveNext()) {
            double pesos = 0;
            const std::string uf = TextoUF(q.Lng("TipoValor"), q.Dbl("Monto"), l.ValorUFAnt, pesos);
            // The value column shows the stored Valor, and only the caption takes the UF text from
            // TextoUF.
            a.Add(kSp12 + "Descuento " + QuitaArroba(q.Txt("Descrip")) + ":" + uf, Format(q.Dbl("Valor"), "#,###"), "",
                  false);
        }
    }
    // Every element of the lists, however many the month has.
    const auto nCta2 = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, l.nCuenta2)), l.ListaCuenta2.size());
    // The count is clamped: a negative nCuenta2 counts as 0, and one beyond the list's size stops
    // at the list's end.
    for (std::size_t i = 0; i < nCta2; ++i) {
        const Cuenta2Entry& e = l.ListaCuenta2[i];
        a.Add(kSp12 + "Cuenta Ahorro AFP" + BonusValueText(std::to_string(e.TipoCuenta2), e.ValorCuenta2, ""),
              Format(e.ValorCuenta2Ps, "#,###"), "", false);
    }
    const auto nCred = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, l.nCredCaja)), l.ListaCredCaja.size());
    for (std::size_t i = 0; i < nCred; ++i) {
        const CredCajaEntry& e = l.ListaCredCaja[i];
        std::string cuota;
        // The instalment text needs both numbers to be at least 1, with the current one not past
        // the total.
        if (e.CuotaActual >= 1 && e.NCuotas >= 1 && e.NCuotas >= e.CuotaActual)
            cuota = " (Cuota " + std::to_string(e.CuotaActual) + " de " + std::to_string(e.NCuotas) + ") ";
        a.Add(kSp12 + "CCAF " + Nombre(TiposCredCaja, e.TipoDesc) +
                  BonusValueText(std::to_string(e.TipoValor), e.ValorCuota, "") + cuota,
              Format(e.ValorCuotaPS, "#,###"), "", false);
    }
    a.Add(kSp12 + "Afiliado Voluntario Capitalización", Format(l.AfVolCap, "#,###"), "", a.cero);
    a.Add(kSp12 + "Afiliado Voluntario Ahorro", Format(l.AfVolAhorro, "#,###"), "", a.cero);
    const auto nApv = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, l.nAPV)), l.ListaAPV.size());
    for (std::size_t i = 0; i < nApv; ++i) {
        const ApvEntry& e = l.ListaAPV[i];
        // A depósito convenido row needs at least 1 peso. Its caption carries the APV
        // institution's name.
        if (e.ValorDepConvPs >= 1)
            a.Add(kSp12 + "Depósito Convenido" + BonusValueText(std::to_string(e.TipoDepConv), e.ValorDepConv, e.APV),
                  Format(e.ValorDepConvPs, "#,###"), "", false);
    }
    // Because AddLiqRow cuts the list to the counter, stepping back makes the next section's title
    // overwrite this one.
    if (a.fila == despuesTitulo) {
        --a.fila;  // nothing under the title: the next row takes its place
    } else {
        a.Add(kSp8 + ProperCase("TOTAL DESCUENTOS VARIOS"), Format(D(-static_cast<int64_t>(l.TotOtrosDesc)), "#,##0;(#,##0)"),
              "B", false);
    }
}

void DescuentosLegales(Armado& a) {
    const RegLiquidacion& l = a.liq;
    a.Add(ProperCase("DESCUENTOS LEGALES"), "", "B", false);
    a.Add(kSp12 + "Imponible Previsional: $" + Format(l.ImponPrev, "#,##0"), "", "", false);
    // A non-zero Regimen uses the old-regime layout, and 0 uses the AFP and health layout.
    if (l.Regimen != 0)
        RegimenAntiguo(a);
    else
        RegimenAfp(a);

    a.Blanco();
    // The same clamped count as in DescuentosVarios. Here only the APVI part of each entry is
    // shown, and only when non-zero.
    const auto nApv = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, l.nAPV)), l.ListaAPV.size());
    for (std::size_t i = 0; i < nApv; ++i) {
        const ApvEntry& e = l.ListaAPV[i];
        if (e.ValorAPVPs != 0)
            a.Add(kSp12 + "APVI " + e.APV + " (" + ValorAhorro(e.TipoAPV, e.ValorAPV) + " reg. " +
                      Nombre(RebajaApv, e.idRegimen) + ")",
                  Format(D(-static_cast<int64_t>(e.ValorAPVPs)), "#,###;(#,###)"), "", false);
    }
    const auto nApvc = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, l.nAPVC)), l.ListaAPVC.size());
    for (std::size_t i = 0; i < nApvc; ++i) {
        const ApvcEntry& e = l.ListaAPVC[i];
        a.Add(kSp12 + e.APV + " (" + ValorAhorro(e.TipoAPV, e.ValorEmpleado) + " reg. " +
                  Nombre(RebajaApv, e.idRegimen) + ")",
              Format(D(-static_cast<int64_t>(e.ValorPsEmpleado)), "#,###;(#,###)"), "", false);
    }
    // The unemployment-insurance row needs a positive worker rate and a TipoPlazo of 1.
    if (l.TasaSegCesTrab > 0 && l.TipoPlazo == 1)
        a.Add(kSp12 + "Seguro de Cesantía " + Format(l.TasaSegCesTrab, "0.0%") + " (Imponible: " +
                  Format(l.ImponSegCesEmpl, "#,##0") + ")",
              Format(D(-static_cast<int64_t>(l.SegCes)), "#,##0;(#,##0)"), "", false);
    if (a.incluirReliq && l.RelSegCesEmpl != 0)
        a.Add(kSp12 + "Reliquidación Seguro Cesantía:", Format(D(-static_cast<int64_t>(l.RelSegCesEmpl)), "#,###;(#,###)"),
              "", a.cero);
    if (l.TipoMov21227 == 15)
        a.Add(kSp12 + "Ley 21.227, Seguro Cesantía:",
              Format(D(-static_cast<int64_t>(GetValLey21227(l, "SCTrab"))), "#,###;(#,###)"), "", a.cero);
    // The heavy-work rate is shown at half of PTPesado.
    a.Add(kSp12 + "Trabajo Pesado " + Format(l.PTPesado / 2, "0.0%"),
          Format(D(-static_cast<int64_t>(l.CotTPesado)), "#,###;(#,###)"), "", a.cero);
    a.Add(kSp12 + "Mayor Retención:", Format(D(-static_cast<int64_t>(l.MayorRet)), "#,###;(#,###)"), "", true);
    // The tax row is replaced by the Easter Island text only when SinImpto is set and the tax is
    // 0.
    if (!l.SinImpto || l.Impto != 0) {
        std::string reb;
        if (l.RebZona > 0) reb = ", Reb. zona: $" + Format(l.RebZona, "#,###");
        if (l.RebBImptoEx >= 1) reb += ", Reb. cot. ext.: $" + Format(l.RebBImptoEx, "#,###");
        // TipoTrab 1 adds " agr" to the base.
        a.Add(kSp12 + "Impuesto Unico: (Base: $" + Format(l.BImponImpUnic, "#,##0") + reb +
                  (l.TipoTrab == 1 ? " agr" : "") + ")",
              Format(D(-static_cast<int64_t>(l.Impto)), "#,##0;(#,##0)"), "", false);
    } else {
        a.Add(kSp12 + "Impuesto Unico: no aplica por ser residente Isla de Pascua", "", "", false);
    }
    if (a.incluirReliq && l.RelImpto != 0)
        a.Add(kSp12 + "Reliquidación Impuesto:", Format(D(-static_cast<int64_t>(l.RelImpto)), "#,###;(#,###)"), "",
              a.cero);
    if (l.Retenc3P >= 1)
        a.Add(kSp12 + "Retención Adicional del 3% (Préstamo tasa cero)",
              Format(D(-static_cast<int64_t>(l.Retenc3P)), "#,##0;(#,##0)"), "", false);
    if (l.RelRetenc3P >= 1 && a.incluirReliq)
        a.Add(kSp12 + "Reliquidación Retención Adicional del 3%",
              Format(D(-static_cast<int64_t>(l.RelRetenc3P)), "#,###;(#,###)"), "", false);
    if (l.SegAccEmpl != 0) a.Add(kSp12 + "Seguro Accidentes:", Format(l.SegAccEmpl, "#,###"), "", true);
    // The re-liquidation differences enter only when they are included, matching their rows above.
    const int64_t total = static_cast<int64_t>(l.TotPrevision) + l.Impto + l.MayorRet + l.Retenc3P +
                          (a.incluirReliq ? TotalRelDescuentos(l) : 0) + l.SegAccEmpl;
    a.Add(ProperCase("TOTAL DESCUENTOS LEGALES"), Format(D(-total), "#,##0;(#,##0)"), "B", false);
    a.Blanco();
}

// Without re-liquidations, their amounts come off each total. Example: TotalHaberes 900.000,
// RelMonto 50.000, TotDescuentos 200.000, rel 8.500 and Liquido 700.000 give 850.000, (191.500)
// and 658.500.
void Totales(Armado& a) {
    const RegLiquidacion& l = a.liq;
    const int64_t rel = TotalRelDescuentos(l);
    const int64_t haberes = static_cast<int64_t>(l.TotalHaberes) - (a.incluirReliq ? 0 : l.RelMonto);
    const int64_t descuentos = static_cast<int64_t>(l.TotDescuentos) - (a.incluirReliq ? 0 : rel);
    a.Add("Total Haberes", Format(D(haberes), "#,##0"), "B", false);
    a.Add("Total Descuentos", Format(D(-descuentos), "#,##0;(#,##0)"), "B", false);
    // The subtotal and family rows need a non-zero allowance or retroactive amount. The allowance
    // row prints the dependants text Haberes left in a.cargas.
    if (l.AsigFamiliar != 0 || l.CargasRetro != 0) {
        a.Add("Sub Total", Format(D(haberes - descuentos), "#,##0;(#,##0)"), "B", false);
        a.Add("Asignación Familiar: " + a.cargas, Format(l.AsigFamiliar, "#,###"), "", a.cero);
        a.Add("Cargas Familiares Retroactivas: ", Format(l.CargasRetro, "#,###"), "", a.cero);
    }
    const int64_t liquido = static_cast<int64_t>(l.Liquido) - (a.incluirReliq ? 0 : l.RelMonto - rel);
    a.Add("Total Líquido", Format(D(liquido), "#,##0;(#,##0)"), "B", false);
}

std::string LineaBanco(const PayrollContext& ctx, const RegLiquidacion& l) {
    // The inner join gives no row when the employee's bank is not in Bancos, and that case returns
    // "".
    Consulta q("SELECT e.idBanco, b.Banco, e.TipoCta, e.NroCta FROM Empleados as e"
               " INNER JOIN Bancos as b ON e.idBanco = b.idBanco WHERE e.idEmpresa=? And e.idEmpl=?",
               {DbValue(ctx.empresa.idEmpresa), DbValue(l.idEmpl)});
    if (q.Eof()) return "";
    const int32_t tipo = q.Lng("TipoCta");
    const std::string nombre = Nombre(TiposCuenta, tipo);
    // A TipoCta of 0 or less, or one with no name in TiposCuenta, also gives "".
    if (tipo <= 0 || nombre.empty()) return "";
    return "Depositado en " + nombre + " N° " + TrimBlanks(q.Txt("NroCta")) + " del banco " + TrimBlanks(q.Txt("Banco"));
}

void Notas(Armado& a) {
    const RegLiquidacion& l = a.liq;
    // The Ley 21.227 block needs a non-zero movement and a month from 202004 on.
    if (l.TipoMov21227 != 0 && l.AnoMes >= 202004) {
        a.Blanco();
        a.Add("Acogido a Ley 21.227 desde el día " + std::to_string(l.DiaDesde21227) + " al día " +
                  std::to_string(l.Hasta21227) + ".",
              "", "B", false);
        std::string base;
        if (l.TienePactado21227) {
            base = "Imponible mes anterior (ingresado) ";
        } else {
            base = "Imponible mes anterior";
            if (l.DiasLic21227 > 0) base += " menos " + Sgl(l.DiasLic21227) + " días Lic.";
        }
        // Movements 13 and 14 show the suspension base. The row for the AFC payment starts in
        // 202005.
        if (l.TipoMov21227 == 13 || l.TipoMov21227 == 14) {
            a.Add(kSp12 + "Suspensión por " + (l.TipoMov21227 == 13 ? "acto de autoridad." : "pacto.") +
                      std::string(10, ' ') + base,
                  Format(l.ImponSC21227, "#,##0"), "", false);
            if (l.AnoMes >= 202005)
                a.Add(kSp12 + "Pagado por la AFC al trabajador.", Format(l.PagoAFC21227, "#,##0"), "", false);
        }
        if (l.TipoMov21227 == 15)
            a.Add(kSp12 + "Reducción de jornada laboral un " + Format(l.Reduc21227, "0%") + ".  Imponible pactado",
                  Format(l.ImponPactado21227, "#,##0"), "", false);
        // Movement 15 shows the pension and health amounts in DescuentosLegales, so here only the
        // other movements list them.
        if (l.TipoMov21227 != 15) {
            a.Add(kSp12 + (l.Regimen == 0 ? "AFP:" : "IPS:"), Format(l.CotAfp21227, "#,##0"), "", false);
            a.Add(kSp12 + "Salud " + Format(0.07, "0%") + TextoCCAF(l.CotCCAF21227), Format(l.CotSalud21227, "#,##0"), "",
                  false);
        }
        if (l.TieneSIS) a.Add(kSp12 + "SIS:", Format(l.CotSis21227, "#,##0"), "", false);
        if (l.TipoMov21227 != 15) {
            a.Add(kSp12 + "Ley Sanna:", Format(l.CotAcc21227, "#,##0"), "", false);
            a.Add(kSp12 + "Seguro Cesantía Trabajador:", Format(l.CotSCesTrab21227, "#,##0"), "", false);
        } else {
            a.Add(kSp12 + "Seg Accidente + Ley Sanna:", Format(l.CotAcc21227, "#,##0"), "", false);
        }
        a.Add(kSp12 + "Seguro Cesantía Empresa:", Format(l.CotSCesEmpr21227, "#,##0"), "", false);
    }
    // The day the fixed-term contract became indefinite, as the movement
    // gives it.
    int32_t desde = 0;
    // LeeDiaPasoIndefinido is called only for TipoPlazo 1. The row appears only when it succeeds
    // with a non-zero day.
    if (l.TipoPlazo == 1 && LeeDiaPasoIndefinido(a.ctx, l, desde) && desde != 0) {
        a.Blanco();
        a.Add("Cambio Tipo Contrato de Fijo a Indefinido el día " + std::to_string(desde), "", "", false);
    }
    a.Blanco();
    if (a.ctx.opciones.CtaBco) {
        const std::string banco = LineaBanco(a.ctx, l);
        if (!banco.empty()) a.Add(banco, "", "", false);
    }
    // Regimen 1 shows both the month's UF and the previous month's. Every other regime shows
    // ValorUFAnt alone, labelled as the month's UF.
    std::string uf = l.Regimen != 1 ? "UF del mes: $" + Format(l.ValorUFAnt, "#,##0.00")
                                    : "UF del mes: $" + Format(l.ValorUF, "#,##0.00") + ", UF mes anterior: $" +
                                          Format(l.ValorUFAnt, "#,##0.00");
    a.Add(uf + ", UTM del mes: $" + Format(l.ValorUTM, "#,##0"), "", "", false);
}

}  // namespace qsr::liqgrid
