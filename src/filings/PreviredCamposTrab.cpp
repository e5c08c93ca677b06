// Fields 1 to 61 of the monthly contribution file: the worker, the period,
// days and movement lines, the family allowance, the AFP with the SIS and
// the employer-salary question, the second account, the substitute income,
// heavy work, the voluntary savings (APVI with the COVID-19 insurance, APVC)
// and the voluntary affiliate.  Values written "as read" are the stored
// number's plain text (no thousands separator, a decimal comma for a
// fraction), as Previred has always received them from this program.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "filings/GenPreviredInterno.h"
#include "filings/PreviredValores.h"
#include "payroll/Antiguedad.h"
#include "payroll/CargaAhorros.h"
#include "payroll/DiasTrab.h"
#include "payroll/Empleado.h"
#include "payroll/Indicadores.h"
#include "payroll/LeeLiquidacion.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr::prev {

namespace {

// Movement and voluntary-affiliate dates are written as dd/mm/yyyy.
std::string FechaMov(int32_t dia) { return FormatDate(dia, "dd/mm/yyyy"); }

}  // namespace

// ---- worker, period, days, movements, family allowance ----

void GenPrev::CampoRut() {
    // A RUT that did not parse to a positive number throws a type-mismatch error that quotes the
    // stored text.
    if (rut_ <= 0) throw QsrError(kErrTypeMismatch, "el RUT \"" + Leido("RUT") + "\" no es un número");
    M(1) = std::to_string(rut_);
    M(2) = DigitoRut(rut_);
}

void GenPrev::CamposNombre() {
    M(3) = PrevTexto(Leido("ApPaterno"), 30);
    M(4) = PrevTexto(Leido("ApMaterno"), 30);
    M(5) = PrevTexto(Leido("Nombres"), 30);
    // A blank maternal surname is written as three spaces when Nacional is nonzero.
    if (TrimBlanks(M(4)).empty() && Num("Nacional") != 0) M(4) = "   ";
}

void GenPrev::CamposSexoPeriodo() {
    const int32_t sexo = Col("Sexo").Lng();
    // Sexo 0 gives "M", 1 gives "F" and 2 gives an empty field; any other value leaves field 6 as
    // it stands.
    if (sexo == 0) M(6) = "M";
    else if (sexo == 1) M(6) = "F";
    else if (sexo == 2) M(6) = "";
    M(7) = EsExtranjero(Col("Nacional").Lng()) ? "1" : "0";
    // Fields 9 and 10 both hold the same period, so the line covers a single month.
    M(8) = "01";
    M(9) = periodo_;
    M(10) = periodo_;
}

void GenPrev::CampoRegimen() {
    // The regime is INP for Regimen 1, SIP when IdAFP is -2, and AFP otherwise.
    if (Num("Regimen") == 1) M(11) = "INP";
    else if (Num("IdAFP") != -2) M(11) = "AFP";
    else M(11) = "SIP";
}

void GenPrev::CampoTipoTrabajador() {
    // Age is counted at the month's last day.
    const int32_t edad = CalcAnos(Col("FNacim").Lng(), ultimoDia_);
    const int32_t sexo = Col("Sexo").Lng();
    const bool conAFP = Num("IdAFP") > 0;
    // edadPension_ takes its age thresholds from the raw Sexo value; CampoSIS uses it to skip its
    // question.
    edadPension_ = (sexo == 0 && edad > 64) || (sexo == 1 && edad > 59);
    // A pensioner gets 1 with an AFP and 2 without. Otherwise a man from 65 or a woman from 60
    // gets 3 or 8, and anyone else 0. This reads field 6, so CamposSexoPeriodo must run first.
    if (Num("Pensionado") != 0) M(12) = conAFP ? "1" : "2";
    else if (M(6) == "M" && edad >= 65) M(12) = conAFP ? "3" : "8";
    else if (M(6) == "F" && edad >= 60) M(12) = conAFP ? "3" : "8";
    else M(12) = "0";
}

void GenPrev::CampoDias() {
    // The stored payslip: SIS rate, re-liquidation sums, days.  A payslip
    // that cannot be read whole would give a wrong line.
    liq_ = RegLiquidacion{};
    liq_.idEmpl = idEmpl_;
    liq_.AnoMes = anoMes_;
    if (!LeeLiquidacion(ctx_, liq_, true))
        throw QsrError(kErrInternal, "no se pudo leer la liquidación guardada del mes");

    double dias = 0;
    // The raw column: the common read gives 0 for NULL.
    if (rs_->Fields("DiasTrabLib").IsNull()) {
        // With a NULL column the days are computed from the payslip; either way they are capped at
        // 30, so 31 becomes 30.
        CalcDiasTrab(ctx_, liq_, false);
        dias = std::min(static_cast<double>(liq_.DiasTrab), 30.0);
    } else {
        dias = std::min(Num("DiasTrabLib"), 30.0);
    }
    diasTrab_ = CLngVb(dias);
    const int32_t diasMov = PrevDiasMov(ctx_, idEmpl_, anoMes_, largoMes_);
    // A total above DiasMensuales only warns: 28 days plus 5 movement days is 33, which is over
    // 30.
    if (diasTrab_ + diasMov > Num("DiasMensuales"))
        Observa("Adv: La suma de días trabajados (" + std::to_string(diasTrab_) + ") más los movimientos de personal (" +
                    std::to_string(diasMov) + ") es mayor que " + Leido("DiasMensuales") +
                    ", Previred podría rechazar este registro.",
                false);
    M(13) = std::to_string(diasTrab_);
}

void GenPrev::Movimientos() {
    // Every line starts from the main line's identity, its type "00" and
    // its movement code as it stands (the default "0").
    M(kPrevTipoLinea) = std::string(kLineaPrincipal);
    // Fields 1 to kPrevCodMov are copied from the main line to every other line, so each line
    // repeats the worker's identity.
    for (int l = 1; l < kPrevNumLineas; ++l)
        for (int c = 1; c <= kPrevCodMov; ++c) F(l, c) = M(c);
    if (Terminado()) {
        // The month of a settled contract declares no movement lines.
        M(kPrevCodMov) = "12";
        M(kPrevMovDesde).clear();
        M(kPrevMovHasta).clear();
        return;
    }
    M(kPrevCodMov) = "0";
    if (mismoRut_) M(kPrevTipoLinea) = std::string(kLineaPropia);

    int cursor = 0;
    const int ultima = Tiene21227() ? kLinea21227 - 1 : kLinea21227;
    for (const MovimientoMes& m : LeeMovimientosMes(ctx_, idEmpl_, anoMes_)) {
        // Movements 13 to 15 always go to kLinea21227 and never advance the cursor; every other
        // movement takes the next line in order.
        const bool ley21227 = m.tipoMov >= 13 && m.tipoMov <= 15;
        if (!ley21227 && cursor > ultima) {
            Observa("No quedan líneas libres para los movimientos de personal (el archivo admite 16 líneas por "
                    "trabajador); debe declararlo directamente en Previred.",
                    true);
            return;
        }
        const int linea = ley21227 ? kLinea21227 : cursor;
        F(linea, kPrevCodMov) = std::to_string(m.tipoMov);
        if (m.desde > 0) F(linea, kPrevMovDesde) = FechaMov(m.desde);
        if (m.hasta > 0) F(linea, kPrevMovHasta) = FechaMov(m.hasta);
        // A movement 3 line gets the AFP code when its field 26 has none.
        if (m.tipoMov == 3 && PrevValor(F(linea, 26)) <= 0) F(linea, 26) = PrevCodigo2(Leido("CodAFP"));
        // A retirement (movement 2) is remembered, because AfiliadoVoluntario declares it in
        // fields 55 to 57.
        if (m.tipoMov == 2) {
            conRetiro_ = true;
            retiroHasta_ = m.hasta;
        }
        if (ley21227) {
            // The suspension is a record of its own on the last line; the
            // cursor line stays free for the next movement.
            l21227_ = kLinea21227;
            L(0) = "L";
            L(kPrevTipoLinea) = std::string(kLineaPropia);
            // Unless the cursor is the suspension line itself, the cursor line's movement is reset
            // to "0" with blank dates.
            if (cursor != kLinea21227) {
                F(cursor, kPrevCodMov) = "0";
                F(cursor, kPrevMovDesde).clear();
                F(cursor, kPrevMovHasta).clear();
            }
            int32_t dias = 0;
            // A suspension from the 1st to the month's end counts 30 days, for example the 1st to
            // the 28th of February. Any other span is its length capped at 30 (the 10th to the
            // 20th gives 11). The licence days in that span are then subtracted.
            if (DayVb(m.desde) == 1 && MonthVb(m.hasta + 1) != MonthVb(m.desde)) dias = 30;
            else dias = std::min(30, m.hasta - m.desde + 1);
            dias -= PrevDiasLicencia(ctx_, idEmpl_, anoMes_, DayVb(m.desde), DayVb(m.hasta));
            L(kPrevDiasTrab) = std::to_string(dias);
            continue;
        }
        // The first movement line keeps its type; every later one is marked as an additional line.
        if (cursor != 0) F(cursor, kPrevTipoLinea) = std::string(kLineaAdicional);
        ++cursor;
    }
    // The cursor has moved one past the last line used, hence cursor - 1.
    extra_ = std::max(extra_, cursor - 1);
}

void GenPrev::CamposAsigFam() {
    const int32_t tramo = Col("TramoAsigFam").Lng();
    // Tramo 1 to 4 maps to the letters A to D (2 gives "B"); any other value is declared as "D".
    M(18) = tramo >= 1 && tramo <= 4 ? std::string(1, static_cast<char>('A' + tramo - 1)) : "D";
    M(19) = Leido("NCargasFam");
    M(20) = Leido("NCargasMat");
    M(21) = Leido("NCargasInv");
    M(22) = Leido("AsigFamiliar");
    M(23) = Leido("CargasRetro");
    // avisosCargasRetro_ limits this warning to three times per generator.
    if (Num("CargasRetro") > 0 && mes_.idCCAF < 1 && avisosCargasRetro_ < 3) {
        ++avisosCargasRetro_;
        Avisa(TipoAviso::Advertencia,
              "Previred no soporta las Cargas Retroactivas sin CCAF, éstas deben ser informadas vía papeleta.");
    }
    M(24) = "0";
    M(25) = Num("SubTrabJoven") != 0 ? "S" : "N";
}

// ---- AFP, SIS, second account, substitute income, heavy work ----

void GenPrev::BloqueAFP() {
    if (Num("IdAFP") <= 0) return;
    if (const std::string falta = FaltaCodigoPrevired(InstitucionPrevired::Afp, Leido("CodAFP"), Leido("AFP"));
        !falta.empty())
        Observa(falta, true);
    M(27) = Leido("ImponPrev");
    // On the employer's salary, unless NoDescSisPat is set, field 28 excludes the SIS the worker
    // pays: 100000 less 15000 gives 85000.
    if (Num("Patronal") != 0 && !ctx_.opciones.NoDescSisPat)
        M(28) = PrevTxt(Num("CotizAFP") - Num("CotSISEmpl"));
    else
        M(28) = Leido("CotizAFP");
    if (Terminado()) {
        Suma(M(27), liq_.RelMonto);
        Suma(M(28), liq_.RelAfp);
    }
    // The AFP code is written only when the code is positive and there is a base, a contribution
    // or zero days worked.
    if ((PrevValor(M(27)) > 0 || diasTrab_ == 0 || PrevValor(M(28)) > 0) && NumCod("CodAFP") > 0)
        M(26) = PrevCodigo2(Leido("CodAFP"));

    if (!Tiene21227()) return;
    // For any code other than 15 from 202005 onwards, field 27 takes PagoAFC21227 and field 31 the
    // AFP base; otherwise field 27 takes the base.
    if (PrevValor(L(kPrevCodMov)) != 15 && anoMes_ >= 202005) {
        L(27) = Leido("PagoAFC21227");
        L(31) = Leido("ImponAfp21227");
    } else {
        L(27) = Leido("ImponAfp21227");
    }
    L(26) = PrevCodigo2(Leido("CodAFP"));
    L(28) = Leido("CotAfp21227");
    L(29) = Leido("CotSis21227");
    // AFP_FCS nonzero forces field 27 of the Law 21227 line to 0, whatever was chosen above.
    if (Num("AFP_FCS") != 0) L(27) = "0";
}

void GenPrev::CampoSIS() {
    if (Num("Patronal") != 0 && !ctx_.opciones.NoDescSisPat) {
        M(29) = Leido("CotSISEmpl");
        if (Terminado()) Suma(M(29), liq_.RelSIS);
        // imm_ is fetched once and reused for the following workers.
        if (imm_ < 1) imm_ = GetIMM(anoMes_, 0, false);
        // The SIS paid is compared with the IMM times the payslip's SIS rate, rounded: an IMM of
        // 400000 at 0.015 gives 6000. A lower SIS leads to the question unless the worker is of
        // pension age.
        if (Num("CotSISEmpl") < Redondea(imm_ * liq_.ComSIS, 0) && !edadPension_) {
            const std::string pregunta =
                nombre_ +
                " tiene Sueldo Patronal pero su imponible es menor que el IMM, por lo tanto Previred rechazará la "
                "cotización del SIS.\r\n"
                "Al incluirlo dentro de la nómina lo considera como Trabajador Dependiente en vez de Independiente, "
                "como Dependiente el SIS lo paga el empleador.\r\n"
                "¿ Desea excluirlo del archivo ?";
            // On a yes the worker is marked excluded and field 26 is left as it stands.
            if (Confirma(pregunta, false, TipoAviso::Advertencia)) {
                excluido_ = true;
                return;
            }
        }
    } else {
        M(29) = Leido("CotSISEmpr");
        if (Terminado()) Suma(M(29), liq_.RelSIS);
        // A positive employer SIS also sets the AFP base in field 27 from the month's base.
        if (Num("CotSISEmpr") > 0 && Num("ImponPrev") > 0) M(27) = Leido("ImponPrev");
    }
    // Any SIS amount needs an AFP code in field 26, so the code is filled when it is missing.
    if (PrevValor(M(29)) > 0 && PrevValor(M(26)) <= 0) M(26) = PrevCodigo2(Leido("CodAFP"));
}

void GenPrev::CampoCuenta2() {
    M(30) = Leido("AFPCuenta2");
    // Field 30 is always written; the second account's AFP is looked up only for a worker without
    // an AFP of his own.
    if (Num("AFPCuenta2") <= 0 || Num("IdAFP") > 0) return;
    Consulta q("SELECT CodPrevired, AFP.AFP FROM Cuenta2Emp INNER JOIN AFP ON Cuenta2Emp.IdAFP = AFP.IdAFP"
               " WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ?",
               {DbValue(idEmpl_), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)});
    if (q.Eof()) return;
    M(26) = PrevCodigo2(q.Txt("CodPrevired"));
    if (PrevValor(q.Txt("CodPrevired")) <= 0)
        Observa("Falta el código de la AFP recaudadora de la cuenta de Ahorro Voluntario o Cuenta 2 (" + q.Txt("AFP") +
                    ").",
                true);
}

void GenPrev::CamposSustitutiva() {
    // The substitute income exists only where an all-event indemnity is
    // agreed (a rate in field 32); any other worker declares 0.
    const double tasa = Num("TasaIndemTE");
    // The substitute income is the unemployment-insurance base capped at 90 UF, rounded: with uf_
    // at 30000 the cap is 2700000.
    M(31) = tasa > 0 ? PrevTxt(MinVal(Num("ImponSegCes"), Redondea(uf_ * 90, 0))) : "0";
    M(32) = PrevNumero(tasa * 100, "00.00");
    M(33) = Leido("IndemTE");
    M(34) = Num("IndemTE") > 0 ? "1" : "0";
}

void GenPrev::CamposTrabPesado() {
    // Dates and post are texts (blank); rate and amount are numbers, and a
    // numeric field that does not apply holds zero.
    for (int c = 35; c <= 37; ++c) M(c) = " ";
    M(38) = PrevNumero(0, "00.00");
    M(39) = "0";
    const double tasa = Num("PTPesado");
    if (tasa <= 0) return;
    // The post is trimmed and cut to 40 characters.
    M(37) = LeftLen(TrimBlanks(Leido("Cargo")), 40);
    M(38) = PrevNumero(tasa * 100, "00.00");
    // Field 39 is twice CotTPesado, rounded: 15000 gives 30000.
    M(39) = PrevTxt(Redondea(Num("CotTPesado") * 2, 0));
    if (Num("CotTPesado") > 0 && Num("ImponPrev") > 0) M(27) = Leido("ImponPrev");
}

// ---- voluntary savings, COVID-19 insurance, voluntary affiliate ----

void GenPrev::ContratosAPVI() {
    // The first contract goes on the main line and each later one on a new additional line.
    int cursor = 0;
    bool primero = true;
    for (Consulta q("SELECT APVEmp.IdAPV, NombresAPV.APV, TipoAPV, ValorAPV, ValorAPVPs, NumContrato, FormaPago, "
                    "CodPrevired as CodAPV, TipoDepConv, ValorDepConv, ValorDepConvPs"
                    " FROM APVEmp INNER JOIN NombresAPV ON APVEmp.IdAPV = NombresAPV.IdAPV "
                    " WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ? ORDER BY IdAPVEmp ",
                    {DbValue(idEmpl_), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)});
         !q.Eof(); q.MoveNext()) {
        if (!primero) {
            if (!SiguienteLinea(cursor, "los contratos de APV")) return;
            F(cursor, kPrevTipoLinea) = std::string(kLineaAdicional);
        }
        primero = false;
        F(cursor, 40) = q.Txt("CodAPV");
        if (q.Lng("IdAPV") > 0 && PrevValor(q.Txt("CodAPV")) <= 0)
            Observa("Falta ingresar el código Previred de una institución de APV (" + q.Txt("APV") + ").", true);
        F(cursor, 41) = PrevTexto(q.Txt("NumContrato"), 20);
        F(cursor, 42) = q.Txt("FormaPago");
        F(cursor, 43) = q.Txt("ValorAPVPs");
        F(cursor, 44) = q.Txt("ValorDepConvPs");
    }

    // The COVID-19 insurance is one more entry, a record of its own when it
    // cannot share the last contract's line.
    if (Num("MontoCovid") > 0 && mes_.idCiaCovid < 255) {
        // The COVID-19 entry shares the last contract's line only when field 40 there is still
        // zero; otherwise it takes a new line of its own type.
        if (PrevValor(F(cursor, 40)) != 0) {
            if (!SiguienteLinea(cursor, "el seguro COVID-19")) return;
            F(cursor, kPrevTipoLinea) = std::string(kLineaPropia);
        }
        // The insurer's code is padded to three digits: 7 gives "007".
        const std::string codigo = "000" + std::to_string(mes_.CodCiaCovid);
        F(cursor, 40) = codigo.substr(codigo.size() - 3);
        F(cursor, 41) = "19";
        F(cursor, 42) = "1";
        F(cursor, 43) = "0";
        F(cursor, 44) = Leido("MontoCovid");
    }
    extra_ = std::max(extra_, cursor);
}

void GenPrev::ContratosAPVC() {
    int cursor = 0;
    bool primero = true;
    for (Consulta q("SELECT APVCEmp.IdAPV, NombresAPV.APV, TipoAPV, ValorPsEmpleado, ValorPsEmpresa, NumContrato, "
                    "FormaPago, CodPrevired as CodAPVC FROM APVCEmp "
                    " INNER JOIN NombresAPV ON APVCEmp.IdAPV = NombresAPV.IdAPV "
                    " WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ? ORDER BY IdAPVCEmp ",
                    {DbValue(idEmpl_), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)});
         !q.Eof(); q.MoveNext()) {
        if (!primero) {
            if (!SiguienteLinea(cursor, "los contratos de APV colectivo")) return;
            F(cursor, kPrevTipoLinea) = std::string(kLineaAdicional);
        }
        primero = false;
        F(cursor, 45) = q.Txt("CodAPVC");
        if (q.Lng("IdAPV") > 0 && PrevValor(q.Txt("CodAPVC")) <= 0)
            Observa("Falta código de Previred de institución de APV Colectivo (" + q.Txt("APV") + ").", true);
        F(cursor, 46) = PrevTexto(q.Txt("NumContrato"), 20);
        F(cursor, 47) = q.Txt("FormaPago");
        F(cursor, 48) = q.Txt("ValorPsEmpleado");
        F(cursor, 49) = q.Txt("ValorPsEmpresa");
    }
    extra_ = std::max(extra_, cursor);
}

void GenPrev::AfiliadoVoluntario() {
    // This reads from liq_, which CampoDias loads for the current worker; a TipoAfVol of 0 means
    // no voluntary affiliate.
    LoadAfilVol(ctx_, liq_, false);
    if (liq_.TipoAfVol == 0) return;
    // The affiliate's RUT is kept as text; its number and check digit are
    // what Previred takes.
    const int32_t rutAfVol = NumeroRutTexto(Leido("RutAfVol"));
    if (rutAfVol <= 0)
        throw QsrError(kErrTypeMismatch, "el RUT del afiliado voluntario \"" + Leido("RutAfVol") + "\" no es un número");
    M(50) = std::to_string(rutAfVol);
    M(51) = DigitoRut(rutAfVol);
    M(52) = PrevTexto(Leido("ApPaternoAfVol"), 30);
    M(53) = PrevTexto(Leido("ApMaternoAfVol"), 30);
    M(54) = PrevTexto(Leido("NombresAfVol"), 30);
    // A retirement found by Movimientos gives code "10" and its end date as both the start and end
    // dates.
    if (conRetiro_) {
        M(55) = "10";
        M(56) = FechaMov(retiroHasta_);
        M(57) = FechaMov(retiroHasta_);
    }
    M(58) = liq_.AfVolCodAFP;
    M(59) = Leido("AfVolCap");
    M(60) = Leido("AfVolAhorro");
    M(61) = "1";
    // The missing code is only reported; field 58 is still written as stored.
    if (PrevValor(liq_.AfVolCodAFP) <= 0)
        Observa("Falta código Previred de AFP utilizada para un afiliado voluntario (" + liq_.AfVolAFP + ").", true);
}

}  // namespace qsr::prev
