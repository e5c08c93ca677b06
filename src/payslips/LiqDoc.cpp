// The payslip documents whole: the month's payslip and the re-liquidation
// payslip, their texts around the rows, and the storing of a payslip the
// build computed.
#include <exception>

#include "common/Fechas.h"
#include "common/Palabras.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbValue.h"
#include "payroll/DelLiq.h"
#include "payroll/Empleado.h"
#include "payroll/GrabaResumen.h"
#include "payroll/LeeLiquidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payslips/LiqGridInterno.h"

namespace qsr {

namespace {

using namespace liqgrid;

// A record that carries nothing of an earlier payslip: the key, whether it
// is to be stored and the name the logs use.
RegLiquidacion RegistroNuevo(const RegLiquidacion& clave) {
    // Only the key fields, bGrabar and Nombre are copied from clave. Every other field keeps the
    // default of a fresh RegLiquidacion until GetLiquidacion or LeeLiquidacion fills it.
    RegLiquidacion r;
    r.idEmpl = clave.idEmpl;
    r.AnoMes = clave.AnoMes;
    r.bGrabar = clave.bGrabar;
    r.Nombre = clave.Nombre;
    return r;
}

// Builds the message the two Fill functions give when a build throws: the month (FmtAnoMes with
// 2), " de " and the name only when the name is known, then the exception's own text on a new
// line.
std::string MotivoError(const RegLiquidacion& liq, const std::exception& e) {
    return "No se pudo armar la liquidación de " + FmtAnoMes(liq.AnoMes, 2) +
           (liq.Nombre.empty() ? std::string() : " de " + liq.Nombre) + ":\r\n" + e.what();
}

// Reads d.liq, so it must run after the record is loaded and, for the re-liquidation payslip,
// after its title is set. The net comes in as a parameter because the month payslip passes Liquido
// and the re-liquidation payslip its own net. A non-zero FechaLiq option leaves the issue date
// empty.
void TextosDoc(const PayrollContext& ctx, DocLiq& d, int64_t liquido) {
    d.titulo = d.liq.Titulo;
    d.fecha = ctx.opciones.FechaLiq != 0 ? std::string() : FmtFechaTexto(d.liq.Fecha, 0);
    d.textoRecibi = TextoRecibiLiq(ctx, liquido);
    d.firma = ProperCase(d.liq.Nombre);
    d.notas = NotasLiq(d.liq);
}

}  // namespace

// The sections share one Armado, and its row counter carries from one to the next. Haberes fills
// a.cargas, which Totales then prints on the family-allowance row, so Haberes must run before
// Totales. DescuentosVarios may move the counter back to drop its own title.
LiqGridRows FilasLiquidacion(const PayrollContext& ctx, const RegLiquidacion& liq, bool incluirReliq) {
    Armado a(ctx, liq, incluirReliq);
    Encabezado(a);
    Haberes(a);
    DescuentosVarios(a);
    DescuentosLegales(a);
    Totales(a);
    Notas(a);
    return std::move(a.filas);
}

LiqGridRows FilasReliquidacion(const PayrollContext& ctx, const RegLiquidacion& l) {
    Armado a(ctx, l, true);
    const EmpConfigRecord& o = ctx.opciones;
    // false leaves out the contract line, which only the month payslip shows.
    Identificacion(a, false);
    a.Blanco();
    a.Blanco();
    a.Add(ProperCase("HABERES"), "", "B", false);
    a.Add(kSp12 + "Reliquidación:", Format(l.RelMonto, "#,###"), "", a.cero);
    a.Blanco();
    a.Add(ProperCase("DESCUENTOS LEGALES"), "", "B", false);
    // The differences as stored: a refund shows in parentheses.
    if (l.Regimen == 0 && l.idAFP != -2)
        a.Add(kSp12 + "Reliquidación AFP:", Format(l.RelAfp, "#,###;(#,###)"), "", a.cero);
    // Unlike the AFP line, the health line needs a health institution (idIsapre >= 0) and a
    // positive difference.
    if (l.Regimen == 0 && l.idIsapre >= 0 && l.RelSalud > 0)
        a.Add(kSp12 + "Reliquidación Salud", Format(l.RelSalud, "#,###;(#,###)"), "", a.cero);
    if (l.RelSegCesEmpl != 0)
        a.Add(kSp12 + "Reliquidación Seguro Cesantía:", Format(l.RelSegCesEmpl, "#,###;(#,###)"), "", a.cero);
    if (l.RelRetenc3P > 0)
        a.Add(kSp12 + "Reliquidación Retención Adicional del 3%", Format(l.RelRetenc3P, "#,###;(#,###)"), "", false);
    if (l.RelImpto != 0) a.Add(kSp12 + "Reliquidación Impuesto:", Format(l.RelImpto, "#,###;(#,###)"), "", a.cero);
    // The sum of all five differences, widened to 64 bits. It is negated for display, so a
    // positive sum prints in parentheses.
    const int64_t rel = TotalRelDescuentos(l);
    a.Add(ProperCase("TOTAL DESCUENTOS LEGALES"), Format(static_cast<double>(-rel), "#,##0;(#,##0)"), "B", false);
    a.Blanco();
    a.Add("Total Haberes", Format(l.RelMonto, "#,##0"), "B", false);
    a.Add("Total Descuentos", Format(static_cast<double>(-rel), "#,##0;(#,##0)"), "B", false);
    a.Add("Total Líquido", Format(static_cast<double>(l.RelMonto - rel), "#,##0;(#,##0)"), "B", false);
    a.Blanco();
    // Needs the company's CtaBco option, and LineaBanco must find an account of a known type. An
    // empty line adds no row.
    if (o.CtaBco) {
        const std::string banco = LineaBanco(ctx, l);
        if (!banco.empty()) a.Add(banco, "", "", false);
    }
    return std::move(a.filas);
}

// A net of 0 or less gives no sentence. Otherwise "%liquido%" is replaced in any case
// (vbTextCompare) with the trimmed amount in words.
std::string TextoRecibiLiq(const PayrollContext& ctx, int64_t monto) {
    if (monto < 1) return "";
    return StrReplace(ctx.opciones.PieLiq, "%liquido%", TrimBlanks(NumPalabras(static_cast<double>(monto))),
                      vbTextCompare);
}

// One leading CRLF is removed and the notes are made to end in a line break. Example: "\r\nHoras
// ajustadas" becomes "Horas ajustadas\r\nFecha cálculo: …\r\n". Empty notes start directly with
// the date line.
std::string NotasLiq(const RegLiquidacion& liq) {
    std::string t = liq.Notas;
    if (t.rfind("\r\n", 0) == 0) t.erase(0, 2);
    if (!t.empty() && t.back() != '\n') t += "\r\n";
    t += "Fecha cálculo: " + FmtFechaTexto(liq.Fecha, 0);
    // The version date is added only for FVersion of 1001 or more.
    if (liq.FVersion >= 1001) t += ", fecha versión: " + FmtFechaTexto(liq.FVersion, 0);
    return t + "\r\n";
}

// Steps: load or compute the record, build the rows, fill the texts; then, only for a computed
// record, store it. Any throw in the build returns before the store is tried.
DocLiq FillLiquidacion(PayrollContext& ctx, const RegLiquidacion& clave, bool incluirReliq, const std::string& origen) {
    DocLiq d;
    d.liq = RegistroNuevo(clave);
    try {
        bool desdeResumen = false;
        // A false return leaves ok false and motivo empty, which DocLiq reads as "the engine has
        // told the user".
        if (!GetLiquidacion(ctx, d.liq, origen, desdeResumen)) return d;  // the engine has told why
        d.desdeResumen = desdeResumen;
        d.filas = FilasLiquidacion(ctx, d.liq, incluirReliq);
        TextosDoc(ctx, d, d.liq.Liquido);
    } catch (const std::exception& e) {
        // The rows are cleared so a failed document never carries a partial list; ok stays false.
        d.filas.clear();
        d.motivo = MotivoError(d.liq, e);
        return d;
    }
    // Stored only once the whole document stands; whatever happens at the
    // commit comes back as the store's message, for the window to tell.
    if (!d.desdeResumen) {
        try {
            // The store receives &d.noGrabada. Any text left there makes Emitible() false,
            // although ok is still set below.
            d.grabada = GrabaResumen(ctx, d.liq, FilaResumen::Busca, false, nullptr, &d.noGrabada);
        } catch (const std::exception& e) {
            // An error of the store itself (its transaction not begun): its failure.
            d.grabada = false;
            d.noGrabada = MensajeLiqNoGrabada(d.liq.AnoMes, d.liq.Nombre, e);
        }
    }
    // ok is set even when the store failed. The rows stand, and Emitible() separates the two
    // cases.
    d.ok = true;
    return d;
}

// The month must already have a row in Resumen. The record is then only loaded, never computed or
// stored, so grabada stays false.
DocLiq FillReliquidacion(PayrollContext& ctx, const RegLiquidacion& clave) {
    DocLiq d;
    d.reliq = true;
    d.liq = RegistroNuevo(clave);
    try {
        {
            // The braces end this query's lifetime before LeeLiquidacion runs.
            Consulta q("SELECT AnoMes FROM Resumen WHERE idEmpresa=? And AnoMes=? And idEmpl=?",
                       {DbValue(ctx.empresa.idEmpresa), DbValue(d.liq.AnoMes), DbValue(d.liq.idEmpl)});
            if (q.Eof()) {
                d.motivo = "No hay una liquidación calculada de " + FmtAnoMes(d.liq.AnoMes, 2) +
                           (d.liq.Nombre.empty() ? std::string() : " para " + d.liq.Nombre) +
                           "; la liquidación de reliquidación se emite sobre la liquidación calculada del mes.";
                return d;
            }
        }
        // A false return leaves motivo empty, the same rule as the engine's refusal in
        // FillLiquidacion.
        if (!LeeLiquidacion(ctx, d.liq, false)) return d;  // the loader has told why
        // Replaces the loaded title, so TextosDoc copies this one into d.titulo.
        d.liq.Titulo = "Liquidación de Reliquidación - " + FmtAnoMes(d.liq.AnoMes, 2);
        d.filas = FilasReliquidacion(ctx, d.liq);
        // The receipt states this document's own net.
        TextosDoc(ctx, d, static_cast<int64_t>(d.liq.RelMonto) - TotalRelDescuentos(d.liq));
    } catch (const std::exception& e) {
        d.filas.clear();
        d.motivo = MotivoError(d.liq, e);
        return d;
    }
    // desdeResumen is set because the record came from the stored month result, and this is what
    // keeps any store from being attempted.
    d.desdeResumen = true;
    d.ok = true;
    return d;
}

}  // namespace qsr
