// Tenth stage of the payslip calculation: the month's advances, loan
// instalments and other deductions (UF values converted, deductions prorated
// by the days worked when they say so, the pesos written back to each row),
// the warnings of article 58 of the labour code (15 % of the total earnings
// for deductions and loans, 30 % of the taxable earnings for Caja credits)
// and the total of deductions.
#include <string>
#include <vector>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/LecturasMes.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"

namespace qsr::calc {
namespace {

// Article 58: deductions and loans at most 15 % of the total earnings; Caja
// credits at most 30 % of the taxable earnings.
constexpr double kTopeArt58 = 0.15;
constexpr double kTopeCredCaja = 0.3;

// One loan or deduction row, held until its peso value is worked out; proporc stays 0 for loans
// and carries the low byte of Proporc for deductions.
struct Linea {
    int32_t id = 0;
    int32_t tipoValor = 0;
    double monto = 0;
    int32_t proporc = 0;
};

// The peso value of a line: UF at the cap's UF, anything else pesos.
bool ValorLinea(const RegLiquidacion& liq, const Linea& l, const std::string& concepto, int32_t& valor) {
    // A false result from MontoPorFactor makes EtapaDescuentos return false, and the run stops
    // without storing the payslip.
    if (l.tipoValor == kValorUF) return MontoPorFactor(concepto, l.monto, liq.ValorUFAnt, valor, liq.Nombre);
    valor = PesosLng(l.monto, concepto);
    return true;
}

// Only a warning: the stage goes on, and the payslip is still computed; `tope` is shown as a
// percentage, so 0.15 prints as 15%.
void AvisoArt58(const RegLiquidacion& liq, const std::string& que, double tope) {
    Informa({TipoAviso::Advertencia, "Advertencia\r\n\r\n" + que + ProperCase(liq.Nombre) + " superan el " + Format(tope, "0%") +
               " de su Remuneración Total de " + FmtAnoMes(liq.AnoMes, 0) +
               ".\r\nEsto contraviene el artículo 58 del código del trabajo. Puede corregir los datos y volver a "
               "generar la liquidación."});
}

}  // namespace

// Returns false only when a UF conversion fails; rows handled before that one already have their
// Valor written.
bool EtapaDescuentos(Calculo& c) {
    PayrollContext& ctx = c.ctx;
    RegLiquidacion& liq = c.liq;
    // The three values are bound after the row id in each UPDATE, in the order of the
    // placeholders: idEmpresa, row id, then clave's idEmpl and AnoMes.
    const DbValue emp(ctx.empresa.idEmpresa), empl(liq.idEmpl), mes(liq.AnoMes);
    const std::string clave = " And idEmpl=? AND AnoMes=?";

    // With bSoloLegal the advance, loan and other-deduction figures already in liq are kept and no
    // article 58 warning is given; only the totals below are recomputed.
    if (!c.bSoloLegal) {
        static const LecturaEmpl kAnticipos(DefLectura{
            .tabla = "Anticipos",
            .columnas = "Sum(Monto) as Anticip",
            .desde = "Anticipos",
            .agregado = true,
            .indicePorEmpleado = true});
        {
            Consulta q;
            AbreLectura(q, ctx, kAnticipos, liq.idEmpl, liq.AnoMes);
            // An empty result counts as no advance.
            liq.Anticipo = PesosLng(q.Eof() ? 0 : q.Dbl(0), "anticipos");
        }

        // Reset because Suma adds each loan's value into it.
        liq.Prestamo = 0;
        std::vector<Linea> lineas;
        static const LecturaEmpl kPrestamos(DefLectura{.tabla = "Prestamos",
                                                       .columnas = "idPrestamo, TipoValor, Monto",
                                                       .desde = "Prestamos",
                                                       .filtro = " And (CuotaActual <= NCuotas or NCuotas = 0)"});
        Consulta q;
        // All loan rows are read before the first UPDATE, and q is then reused for the deductions.
        // The filter keeps loans whose current instalment is within NCuotas, or whose NCuotas is
        // 0.
        for (AbreLectura(q, ctx, kPrestamos, liq.idEmpl, liq.AnoMes); !q.Eof(); q.MoveNext())
            lineas.push_back({q.Lng(0), q.Lng(1), q.Dbl(2), 0});
        static const PreparedSql kValorPrestamo("UPDATE Prestamos SET Valor=? WHERE idEmpresa=? And idPrestamo=?" +
                                                clave);
        for (const Linea& l : lineas) {
            int32_t valor = 0;
            if (!ValorLinea(liq, l, "Prestamos", valor)) return false;
            Suma(liq.Prestamo, valor, "préstamos");
            // Each loan row keeps the pesos charged this month.
            EjecutaSql(kValorPrestamo, {DbValue(valor), emp, DbValue(l.id), empl, mes});
        }

        lineas.clear();
        static const LecturaEmpl kDescuentos(DefLectura{
            .tabla = "Descuentos",
            .columnas = "idDescuento, TipoValor, Monto, Proporc",
            .desde = "Descuentos",
            .indicePorEmpleado = true});
        for (AbreLectura(q, ctx, kDescuentos, liq.idEmpl, liq.AnoMes); !q.Eof(); q.MoveNext())
            lineas.push_back({q.Lng(0), q.Lng(1), q.Dbl(2), q.Lng(3) & 0xFF});
        static const PreparedSql kValorDescuento("UPDATE Descuentos SET Valor=? WHERE idEmpresa=? And idDescuento=?" +
                                                 clave);
        for (const Linea& l : lineas) {
            int32_t valor = 0;
            if (!ValorLinea(liq, l, "Otros descuentos", valor)) return false;
            int32_t dias = 0;
            // The prorated value is what both the total and the stored Valor receive.
            valor = ProporcDias(liq, valor, dias, l.proporc);
            Suma(liq.OtrosDesc, valor, "otros descuentos");
            EjecutaSql(kValorDescuento, {DbValue(valor), emp, DbValue(l.id), empl, mes});
        }

        // Ordinary months only. Example: total earnings 1,000,000 give a cap of 150,000, so
        // 100,000 of deductions plus 60,000 of loans (160,000) triggers the warning.
        if (c.Ordinario() &&
            static_cast<double>(liq.OtrosDesc) + liq.Prestamo > Redondea(liq.TotalHaberes * kTopeArt58, 0))
            AvisoArt58(liq, "Los Otros Descuentos y Préstamos de ", kTopeArt58);
        // Also checked for re-liquidations. Example: taxable earnings of 800,000 allow 240,000 of
        // Caja credits.
        if (liq.CredCCAFValor > Redondea(liq.TotTribut * kTopeCredCaja, 0))
            AvisoArt58(liq, "Los Créditos CCAF de ", kTopeCredCaja);
    }

    // Summed in double and converted once. It includes the amounts set by earlier stages (AFP
    // second account, voluntary savings, Caja credit, DepConv), so it is filled even under
    // bSoloLegal.
    liq.TotOtrosDesc = PesosLng(static_cast<double>(liq.Prestamo) + liq.Anticipo + liq.OtrosDesc + liq.AFPCuenta2 +
                                    liq.AfVolAhorro + liq.AfVolCap + liq.CredCCAFValor + liq.DepConv,
                                "otros descuentos");
    // This uses the TotOtrosDesc just computed, so the two totals must stay in this order.
    liq.TotDescuentos = PesosLng(static_cast<double>(liq.RelImpto) + liq.Impto + liq.TotPrevision + liq.TotOtrosDesc +
                                     liq.MayorRet + liq.RelAfp + liq.RelSalud + liq.RelSegCesEmpl + liq.RelRetenc3P +
                                     liq.Retenc3P,
                                 "total descuentos");
    return true;
}

}  // namespace qsr::calc
