// Fields 62 to 105 of the monthly contribution file: the former regime, the
// desahucio, Fonasa, the accident insurance paid to the ISL, the Isapre, the
// Caja (contribution, family-allowance deduction and credit instalments,
// other Cajas on lines of their own), the mutual, the unemployment
// insurance, the subsidy payer and the cost centre.
#include <algorithm>
#include <string>

#include "app/Vocabularios.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/SqlBuilders.h"
#include "filings/GenPreviredInterno.h"
#include "filings/PreviredValores.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr::prev {

// ---- former regime, desahucio, Fonasa, ISL, Isapre ----

void GenPrev::ExCaja() {
    // Only a worker with Regimen 1 fills fields 62 to 65; any other keeps the defaults. Field 62
    // takes the fixed code when IdExCajaReg is -2, and the stored CodExCajaReg otherwise.
    if (Num("Regimen") != 1) return;
    M(62) = Num("IdExCajaReg") == -2 ? "0901" : Leido("CodExCajaReg");
    const double tasa = Num("PorcRegAnt");
    // The rate is stored as a fraction and written as a percent with two decimals: a rate of 0.1
    // is written from 10 with the "00.00" mask.
    M(63) = PrevNumero(tasa * 100, "00.00");
    M(64) = Leido("ImponPrev");
    // The contribution is the taxable base times the rate, rounded to whole pesos: a base of
    // 500000 at 0.1 gives 50000.
    M(65) = PrevTxt(Redondea(Num("ImponPrev") * tasa, 0));
    // The Law 21227 line repeats the main line's institution and rate, then declares its own base
    // and contribution.
    if (!Tiene21227()) return;
    L(62) = M(62);
    L(63) = M(63);
    const double impon = Num("ImponAfp21227");
    const int32_t mov = static_cast<int32_t>(PrevValor(L(kPrevCodMov)));
    // With movement code 13 or 14 on that line the base is rounded to pesos before it is written;
    // with any other code the stored number is written as read.
    L(64) = mov == 13 || mov == 14 ? PrevTxt(Redondea(impon, 0)) : Leido("ImponAfp21227");
    L(65) = PrevTxt(Redondea(impon * tasa, 0));
}

void GenPrev::Desahucio() {
    // The desahucio block is always declared empty: zeros, with a zero rate in the "00.00" form.
    M(66) = "0";
    M(67) = "0";
    M(68) = PrevNumero(0, "00.00");
    M(69) = "0";
}

void GenPrev::Fonasa() {
    // Fonasa applies only to IdIsapre 1. With a Caja (idCCAF above 0), field 70 is the health
    // contribution less the CCAF amount, which CajaEmpresa declares in field 90 for these same
    // workers.
    if (Num("IdIsapre") != 1) return;
    M(64) = Leido("ImponPrev");
    M(70) = mes_.idCCAF <= 0 ? Leido("CotizIsapre") : PrevTxt(Num("CotizIsapre") - Num("CCAF"));
    // For a settled contract the stored payslip's re-liquidation sums are passed to Suma on the
    // base and the contribution; RelSalud less RelCCAF mirrors the subtraction above.
    if (Terminado()) {
        Suma(M(64), liq_.RelMonto);
        Suma(M(70), static_cast<double>(liq_.RelSalud) - liq_.RelCCAF);
    }
    // The Law 21227 line gets health fields only when its health contribution is positive; a
    // Fonasa code sets currency "1" there, as CodigoSalud does for the main line.
    if (Tiene21227() && Num("CotSalud21227") > 0) {
        L(75) = Leido("CodIsapre");
        if (PrevValor(L(75)) == kCodFonasa) L(78) = "1";
        L(64) = Leido("ImponAfp21227");
        L(70) = mes_.idCCAF < 1 ? Leido("CotSalud21227") : PrevTxt(Num("CotSalud21227") - Num("CotCCAF21227"));
    }
}

void GenPrev::AccidenteISL() {
    // The ISL fields are filled only when the company has no mutual; otherwise Mutual declares the
    // accident insurance in fields 96 to 98. The insurance is declared for a worker who is not on
    // the employer's salary, or who is but has an employer insurance amount.
    if (mes_.idMutual != 0) return;
    const bool paga = Num("Patronal") == 0 || Num("SegAccPat") != 0;
    if (paga) {
        // A month with no taxable base but a SANNA charge declares the SANNA base and charge;
        // otherwise the month's base and SegAcc, or SegAccEmpl when SegAcc is zero.
        if (Num("ImponPrev") == 0 && Num("SegAccSanna") > 0) {
            M(64) = Leido("ImponSanna");
            M(71) = Leido("SegAccSanna");
        } else {
            M(64) = Leido("ImponPrev");
            M(71) = Num("SegAcc") != 0 ? Leido("SegAcc") : Leido("SegAccEmpl");
        }
        if (Terminado()) {
            Suma(M(64), liq_.RelMonto);
            Suma(M(71), liq_.RelSegAcc);
        }
    }
    if (Tiene21227()) {
        L(64) = Leido("ImponAfp21227");
        L(71) = Leido("CotAcc21227");
    }
}

void GenPrev::Campos72a74() {
    M(72) = "0";
    // Field 73 carries the family allowance only without a Caja; with one, CajaEmpresa declares
    // the allowance in field 91 instead.
    if (mes_.idCCAF <= 0) M(73) = Leido("AsigFamiliar");
    M(74) = "0";
}

void GenPrev::CodigoSalud() {
    M(75) = Leido("CodIsapre");
    // A blank health code is written as "00".
    if (TrimBlanks(M(75)).empty()) M(75) = "00";
    // Previred's table of plan currencies has no 0; a Fonasa worker's
    // compulsory 7 % is in pesos.
    if (PrevValor(M(75)) == kCodFonasa) M(78) = "1";
}

void GenPrev::Isapre() {
    // Values of IdIsapre up to 1 skip this block; 1 is handled by Fonasa.
    if (Num("IdIsapre") <= 1) return;
    M(76) = PrevTexto(Leido("NumContIsapre"), 16);
    if (const std::string falta =
            FaltaCodigoPrevired(InstitucionPrevired::Isapre, Leido("CodIsapre"), Leido("Isapre"));
        !falta.empty())
        Observa(falta, true);
    const double plan = Num("ValorUFIsapre");
    M(77) = Leido("ImponPrev");
    // A plan value below 100 gives currency "2" and any other gives "1": a plan of 3.5 gives "2",
    // one of 85000 gives "1".
    M(78) = plan < 100 ? "2" : "1";
    M(79) = Leido("ValorUFIsapre");
    // Field 80 is the total health contribution less the additional amount, which field 81 carries
    // on its own.
    M(80) = PrevTxt(Num("CotizIsapre") - Num("AdicIsapre"));
    M(81) = Leido("AdicIsapre");
    if (Terminado()) {
        Suma(M(77), liq_.RelMonto);
        Suma(M(80), liq_.RelSalud);
    }
    if (Tiene21227()) {
        L(75) = M(75);
        L(77) = Leido("ImponAfp21227");
        if (Num("ImponPrev") == 0 && plan > 0) {
            // A month with no pay of its own declares the plan with the
            // suspension.
            L(78) = M(78);
            L(79) = Leido("ValorUFIsapre");
            L(81) = Leido("AdicIsapre");
            // Once the plan fields are copied to the Law 21227 line, the main line's plan fields
            // are zeroed so that the plan is declared only once.
            M(78) = "0";
            M(79) = "0";
            M(81) = "0";
        }
        const double salud = Num("CotSalud21227");
        if (salud > 0) {
            // The compulsory part is 7 % of the Law 21227 base, rounded by CLngVb, and any excess
            // goes to field 81: a base of 400000 gives 28000, so a contribution of 35000 is split
            // into 28000 and 7000.
            const double obligatoria = CLngVb(Num("ImponAfp21227") * 0.07);
            if (salud > obligatoria) {
                L(80) = PrevTxt(obligatoria);
                L(81) = PrevTxt(salud - obligatoria);
            } else {
                L(80) = Leido("CotSalud21227");
            }
        }
    }
    M(82) = "0";
}

// ---- Caja, credits, mutual, unemployment insurance, cost centre ----

void GenPrev::CajaEmpresa() {
    // The Caja fields are filled only when the company has a Caja and the worker is not on the
    // employer's salary.
    if (mes_.idCCAF <= 0 || Num("Patronal") != 0) return;
    M(83) = codCCAF_;
    M(84) = Leido("ImponPrev");
    if (Tiene21227()) {
        L(83) = codCCAF_;
        L(84) = Leido("ImponAfp21227");
    }
    // The Caja health share (field 90) is declared only for Fonasa workers, matching the amount
    // Fonasa subtracts from field 70.
    if (Num("IdIsapre") == 1) {
        M(90) = Leido("CCAF");
        if (Terminado()) {
            Suma(M(84), liq_.RelMonto);
            Suma(M(90), liq_.RelCCAF);
        }
        if (Tiene21227()) L(90) = Leido("CotCCAF21227");
    }
    // Field 91 adds the retroactive allowances to the month's allowance: 20000 and 5000 give
    // 25000.
    const double asig = Num("AsigFamiliar") + Num("CargasRetro");
    M(91) = PrevTxt(asig);
    // When the Law 21227 line has an allowance but a zero Caja base, it takes that line's field
    // 27, which BloqueAFP fills.
    if (Tiene21227() && asig > 0 && PrevValor(L(84)) == 0) L(84) = L(27);
}

void GenPrev::CreditosCaja() {
    // The same expression is both a selected column and the first sort key, so the rows are
    // grouped by it first, then by IdCaja, so that each Caja's rows come one after another.
    const std::string orden = SqlIIf(0, "CredCaja.idCaja=" + std::to_string(mes_.idCCAF), "0", "1");
    // Fields 85 to 89 start at zero on every line, because the main line's instalments are added
    // to the value already there.
    for (int l = 0; l < kPrevNumLineas; ++l)
        for (int c = 85; c <= 89; ++c) F(l, c) = "0";
    int cursor = 0;
    int32_t ultimaCaja = 0;
    // cajaPrincipal is the company's Caja, or 0 without one; in that case the first Caja read
    // takes over the main line.
    int32_t cajaPrincipal = std::max(mes_.idCCAF, 0);
    for (Consulta q("SELECT CredCaja.IdCaja, Cajas.Caja, TipoValor, TipoDesc, ValorCuota, ValorCuotaPs, CodPrevired as "
                    "CodCaja , " + orden + " as O FROM CredCaja "
                    " INNER JOIN Cajas ON CredCaja.IdCaja = Cajas.IdCaja "
                    " WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ? ORDER BY " + orden + ", CredCaja.IdCaja, IdCredCaja",
                    {DbValue(idEmpl_), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)});
         !q.Eof(); q.MoveNext()) {
        const int32_t idCaja = q.Lng("IdCaja");
        if (idCaja <= 0) continue;
        const int32_t tipo = q.Lng("TipoDesc");
        // TipoDesc 0 to 4 maps to fields 85 to 89 (type 2 goes to field 87); any other type writes
        // no amount but still gets the warnings.
        const bool tipoValido = tipo >= 0 && tipo <= 4;
        const double cuota = q.Dbl("ValorCuotaPs");
        if (idCaja != mes_.idCCAF)
            Observa("Adv. Previred podría no aceptar descuentos de una CCAF que no sea la de la empresa ($" +
                        Format(cuota, "#,##0") + "), debe verificar directamente con Previred.",
                    false);
        if (cajaPrincipal <= 0 || cajaPrincipal == idCaja) {
            if (cajaPrincipal <= 0) {
                M(83) = q.Txt("CodCaja");
                M(84) = Leido("ImponPrev");
                cajaPrincipal = idCaja;
            }
            // Several instalments of one kind add up on the main line.
            if (tipoValido) M(85 + tipo) = PrevTxt(ValDbl(M(85 + tipo)) + cuota);
            continue;
        }
        // Each Caja other than the main one opens one additional line, carrying that Caja's code
        // and the month's base.
        if (idCaja != ultimaCaja) {
            ultimaCaja = idCaja;
            // When no free line is left the function returns at once, without updating extra_.
            if (!SiguienteLinea(cursor, "los créditos de otra Caja de Compensación")) return;
            F(cursor, kPrevTipoLinea) = std::string(kLineaAdicional);
            F(cursor, 83) = q.Txt("CodCaja");
            F(cursor, 84) = Leido("ImponPrev");
        }
        if (tipoValido) F(cursor, 85 + tipo) = q.Txt("ValorCuotaPs");
        if (cuota > 0 && TrimBlanks(q.Txt("CodCaja")).empty())
            Observa("Falta ingresar el código Previred de una Caja de Compensación utilizada para un " +
                        std::string(tipoValido ? TiposCredCaja[static_cast<size_t>(tipo)] : "descuento") + " (" +
                        q.Txt("Caja") + ").",
                    true);
    }
    // extra_ holds the highest line index that any block has used.
    extra_ = std::max(extra_, cursor);
}

void GenPrev::Campos92a99() {
    // Fields 96 to 98 are also written by Mutual; the block that runs later sets them.
    for (int c = 92; c <= 99; ++c) M(c) = "0";
}

void GenPrev::Mutual() {
    if (mes_.idMutual == 0 || PrevValor(mes_.CodMutual) == 0) return;
    // The mutual code is padded to two digits by keeping the last two characters of "00" plus the
    // code: "3" gives "03".
    const std::string c2 = "00" + mes_.CodMutual;
    const std::string codigo = c2.substr(c2.size() - 2);
    // This uses the same condition and the same SANNA choice as AccidenteISL, but declares into
    // the mutual's fields.
    if (Num("Patronal") == 0 || Num("SegAccPat") != 0) {
        M(96) = codigo;
        if (Num("ImponPrev") == 0 && Num("SegAccSanna") > 0) {
            M(97) = Leido("ImponSanna");
            M(98) = Leido("SegAccSanna");
        } else {
            M(97) = Leido("ImponPrev");
            M(98) = Num("SegAcc") != 0 ? Leido("SegAcc") : Leido("SegAccEmpl");
        }
        if (Terminado()) {
            Suma(M(97), liq_.RelMonto);
            Suma(M(98), liq_.RelSegAcc);
        }
    }
    if (!Tiene21227()) return;
    L(96) = codigo;
    L(98) = Leido("CotAcc21227");
    // The Law 21227 base is 0 without a contribution. Otherwise it is the accident base when
    // positive, the unemployment-insurance base when the AFP base is zero, and the AFP base in any
    // other case.
    const double cot = Num("CotAcc21227"), acc = Num("ImponAcc21227");
    if (cot <= 0) L(97) = "0";
    else if (acc > 0) L(97) = Leido("ImponAcc21227");
    else if (Num("ImponAfp21227") == 0) L(97) = Leido("ImponSC21227");
    else L(97) = Leido("ImponAfp21227");
}

void GenPrev::SeguroCesantia() {
    const bool aportes = Num("SegCes") > 0 || Num("SegCesEmpl") > 0;
    // These fields are filled only when there is an unemployment-insurance base; field 100 is also
    // left empty unless a contribution exists.
    if (Num("ImponSegCes") > 0 || Num("ImponSegCesEmpl") > 0) {
        M(101) = Leido("SegCes");
        M(102) = Leido("SegCesEmpl");
        if (aportes) M(100) = Num("ImponSegCes") != 0 ? Leido("ImponSegCes") : Leido("ImponSegCesEmpl");
        // A worker without an AFP pays through the collecting AFP he chose.
        if (Num("IdAFP") <= 0 && PrevValor(M(26)) <= 0) {
            const std::string falta =
                FaltaCodigoPrevired(InstitucionPrevired::AfpRecaudadora, Leido("CodAFPRec"), Leido("AFPRec"));
            // A missing code is reported only when there are contributions; otherwise field 26
            // takes whatever code is stored.
            if (!falta.empty() && aportes)
                Observa(falta, true);
            else
                M(26) = PrevCodigo2(Leido("CodAFPRec"));
        }
    }
    // The settled-contract sums go in even when no base was read above.
    if (Terminado()) {
        Suma(M(100), liq_.RelMonto);
        Suma(M(101), liq_.RelSegCesEmpl);
        Suma(M(102), liq_.RelSegCesEmpr);
    }
    if (Tiene21227() && (Num("CotSCesTrab21227") > 0 || Num("CotSCesEmpr21227") > 0)) {
        L(100) = Leido("ImponSC21227");
        L(101) = Leido("CotSCesTrab21227");
        L(102) = Leido("CotSCesEmpr21227");
        // The collecting AFP code replaces field 26 on the Law 21227 line only when that code is
        // positive.
        if (NumCod("CodAFPRec") > 0) L(26) = PrevCodigo2(Leido("CodAFPRec"));
    }
}

void GenPrev::PagadorSubsidio() {
    // Field 104 is the payer's check digit, a text: blank without a payer.
    M(103) = "0";
    M(104) = " ";
}

void GenPrev::CentroCosto() {
    // The cost centre, cut to 20 characters, is written only when the option asks for it;
    // otherwise the field is a blank text.
    M(kPrevCentroCosto) = op_.incluirCCostos ? PrevTexto(Leido("CCosto"), 20) : " ";
}

}  // namespace qsr::prev
