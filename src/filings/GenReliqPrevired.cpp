// The differences file of re-liquidations and gratifications (see
// GenReliqPrevired.h).
#include "filings/GenReliqPrevired.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/Archivos.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "filings/GenPreviredInterno.h"
#include "filings/PreviredRecord.h"
#include "filings/PreviredValores.h"
#include "payroll/Antiguedad.h"
#include "payroll/Empleado.h"
#include "payroll/EstadoLiq.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// Ends each file line and also breaks lines inside the notices shown in MensajesFinales.
const std::string kCrLf = "\r\n";

// The re-liquidations paid in the month with a contribution difference,
// each with its worker's month (salary row, month result, snapshot, health
// insurer, AFP and its rates of the payment month, Caja and accident rates).
std::string SqlReliquidaciones(const PayrollContext& ctx, int32_t idCCosto) {
    // The five placeholders are, in order, Empleados.IdEmpresa, Sueldos.IdEmpresa, Sueldos.AnoMes,
    // r.IdEmpresa and r.AnoMes, and Corre binds them in that order. eh.Finiquit = 0 also drops any
    // row without an EmplHist row for the month, since a NULL never equals 0. The ORDER BY keeps a
    // worker's rows next to each other, and Registro relies on that to tell "00" lines from "02"
    // lines.
    return "SELECT Sueldos.IdEmpl, RUT, ApPaterno, ApMaterno, Nombres, Sexo, Nacional, Empleados.RolPrivado, " +
           SqlNombreEmpl(true, "Empleados", false) +
           ", r.Regimen, FNacim, r.Pensionado, eh.IdAFP, eh.IdExCajaReg, Empleados.PorcRegAnt, Sueldos.DiasMensuales"
           ", ExCajasReg.CodPrevired as CodExCajaReg"
           ", AFP.AFP, AFP.CodPrevired as CodAFP, eh.Patronal, eh.OptSegCes"
           ", IsapreEmp.IdIsapre, Isapres.Isapre, Isapres.CodPrevired as CodIsapre"
           ", IsapreEmp.NumContrato as NumContIsapre"
           ", Rel.AnoMesInicio, Rel.AnoMesTermino, Rel.DifAFP, Rel.DifIsapre, Rel.DifSegCesEmpr, Rel.DifSegCesEmpl, "
           "Rel.DifSegAcc, Rel.DifSISEmpr, Rel.DifCCAF"
           ", ComisAFP.Comision as ComAFP, ComisAFP.ComPens, ComisAFP.ComSIS"
           ", ame.PorcSeguro, ame.PorcCaja"
           ", CCostos.CCosto"
           ", AFPRec.CodPrevired as CodAFPRec, AFPRec.AFP as AFPRec"
           ", Empleados.Cargo, eh.Finiquit, eh.SegAccPat, eh.SubTrabJoven"
           ", Empleados.FIngreso, Empleados.FTermino, r.ImponSegCesEmpl"
           " FROM ((((((((((( Sueldos INNER JOIN Resumen as r ON Sueldos.IdEmpresa = r.IdEmpresa AND Sueldos.IdEmpl = "
           "r.IdEmpl And Sueldos.AnoMes = r.AnoMes)"
           " INNER JOIN Reliquidacion as Rel ON r.IdEmpresa = Rel.IdEmpresa AND r.IdEmpl = Rel.IdEmpl And r.AnoMes = "
           "Rel.AnoMes)"
           " INNER JOIN Empleados ON Sueldos.IdEmpresa=Empleados.IdEmpresa AND Sueldos.IdEmpl=Empleados.IdEmpl)"
           " LEFT JOIN IsapreEmp ON Sueldos.IdEmpresa=IsapreEmp.IdEmpresa AND Sueldos.IdEmpl=IsapreEmp.IdEmpl AND "
           "Sueldos.AnoMes=IsapreEmp.AnoMes)"
           " LEFT JOIN Isapres ON IsapreEmp.IdIsapre = Isapres.IdIsapre)"
           " LEFT JOIN EmplHist as eh ON Sueldos.IdEmpresa=eh.IdEmpresa And Sueldos.AnoMes=eh.AnoMes And "
           "Sueldos.IdEmpl=eh.IdEmpl)"
           " LEFT JOIN AnoMesEmpr as ame ON ame.IdEmpresa=eh.IdEmpresa And ame.AnoMes=eh.AnoMes)"
           " LEFT JOIN AFP ON eh.IdAFP = AFP.IdAFP)"
           " LEFT JOIN AFP as AFPRec ON Empleados.IdAFPRecSegCes = AFPRec.IdAFP)"
           " LEFT JOIN CCostos ON CCostos.IdEmpresa = Sueldos.IdEmpresa And CCostos.IdCCosto = Sueldos.IdCCosto)"
           " LEFT JOIN ExCajasReg ON ExCajasReg.IdExCajaReg = eh.IdExCajaReg)"
           " LEFT JOIN ComisAFP ON eh.IdAFP=ComisAFP.idAFP And eh.AnoMes=ComisAFP.AnoMes"
           " WHERE Empleados.IdEmpresa = ? AND Sueldos.IdEmpresa = ? AND Sueldos.AnoMes = ? AND r.IdEmpresa = ?"
           " AND r.AnoMes = ? AND Empleados.NoLibroRemu = 0 And eh.Finiquit = 0"
           " And (Rel.DifAFP>0 OR Rel.DifIsapre>0 OR Rel.DifSegCesEmpr>0 OR Rel.DifSegCesEmpl>0 OR Rel.DifSegAcc>0 or "
           "Rel.DifSISEmpr>0 or Rel.DifRetenc3P>0)" +
           SqlFiltroCCosto(ctx, idCCosto, "") +
           // A worker's re-liquidations in the order they were made, so the
           // first is his "00" line in every run.
           " ORDER BY Empleados.RUT, Empleados.FIngreso, ApPaterno, ApMaterno, Nombres, RUT, Sueldos.IdEmpl, "
           "Rel.IdReliq";
}

// A yyyymm month as the file's period: mmaaaa.
std::string Periodo(int32_t anoMes) { return Format(anoMes % 100, "00") + std::to_string(anoMes / 100); }

// A base derived from a difference and a rate, as a whole number (halves to
// even); false when it does not fit one.
bool BaseEntera(double valor, double& base) {
    // Under the default rounding mode nearbyint rounds halves to even, so 2.5 gives 2 and 3.5
    // gives 4. This also absorbs division noise: 3000 / 0.03 comes out a hair under 100000 and
    // rounds to 100000.
    base = std::nearbyint(valor);
    // Rejects NaN, infinities and anything beyond the int32 range (for example 3e9), so the caller
    // can throw instead of writing an impossible base.
    return std::isfinite(base) && std::fabs(base) <= std::numeric_limits<int32_t>::max();
}

// One run of the differences file. It is built per call, and Corre is called once: Preparacion
// reads the month's settings, then each query row passes through Registro and Campos, and the
// accumulated text is written at the end.
class GenReliq {
public:
    GenReliq(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs, ResultadoArchivo& res)
        : ctx_(ctx), op_(op), obs_(obs), res_(res) {
        // op_ is a copy held by value, so forcing the Previred receptor here leaves the caller's
        // options untouched. It does affect the path that Preparacion asks for and the folder that
        // Corre creates.
        op_.receptor = ReceptorArchivo::Previred;
    }

    void Corre();

private:
    bool Preparacion();
    void Registro();
    void Campos();
    void Observa(const std::string& texto, bool bExcluye);
    void MensajesFinales();

    // Field numbers are the file's own field numbers, used directly as indexes into linea_.
    std::string& F(int campo) { return linea_[static_cast<size_t>(campo)]; }
    std::string Txt(const char* col) const { return q_.Txt(col); }
    double Num(const char* col) const { return q_.Dbl(col); }
    bool Nulo(const char* col) const { return q_.IsNull(col); }
    // An amount written as stored (NULL as 0).
    std::string Monto(const char* col) const { return PrevTxt(Num(col)); }

    PayrollContext& ctx_;
    OpcionesPrevired op_;
    ObservacionesSink& obs_;
    ResultadoArchivo& res_;

    // The payment month as yyyymm. Every query and the age and movement checks use it.
    int32_t anoMes_ = 0;
    // Serial date of the month's last day; ages are measured at this day.
    int32_t ultimoDia_ = 0;
    // Number of days in the month, for example 29 for 202402.
    int32_t largoMes_ = 0;
    int32_t idCaja_ = 0;
    // Only written into field 83 when the company has a Caja that month.
    std::string codCaja_ = " ";
    int32_t idMutual_ = 0;
    std::string codMutual_;

    Consulta q_;
    PrevLinea linea_;
    // RUT of the previous row counted. Together with primerRegistro_ it decides whether a row is a
    // worker's first line.
    std::string rutAnterior_;
    bool primerRegistro_ = true;
    // Ensures the private-roll notice is shown at most once per run.
    bool avisoRolPrivado_ = false;
    // Reset for each row; cleared by an excluding observation or a conversion error, which keeps
    // that row's line out of the file.
    bool valido_ = true;
    std::string nombre_;
    // The whole file in Windows-1252, one CRLF-ended line per accepted row.
    std::string contenido_;
};

void GenReliq::Corre() {
    if (!Preparacion()) return;

    // Bound in the same order as the placeholders of SqlReliquidaciones: company, company, month,
    // company, month.
    DbParams p{DbValue(ctx_.empresa.idEmpresa), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_),
               DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)};
    q_.Abre(SqlReliquidaciones(ctx_, op_.idCCosto), p);
    // Observations are cleared only after the start checks have passed and the query has opened,
    // so a run that stops early leaves the earlier list in place.
    obs_.Limpia();
    linea_ = LineaPorDefecto();
    for (; !q_.Eof(); q_.MoveNext()) {
        // A private-roll worker is skipped for a user without the right;
        // he changes no count and no previous RUT.
        if (Num("RolPrivado") != 0 && !ctx_.usuario.RolPrivado) {
            if (!avisoRolPrivado_) {
                avisoRolPrivado_ = true;
                Informa({TipoAviso::Informacion,
                         "Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo."});
            }
            continue;
        }
        Registro();
        // Runs after every counted row, whether or not its line was written, so each worker starts
        // from a reset line.
        ResetPrevFields(linea_, true);
        // Rows that were excluded are counted here as well; they are also counted in
        // res_.noAgregados.
        ++res_.trabajadores;
    }
    q_.Cierra();

    // Nothing to declare: no file, no folder made for it, and a file of that
    // name from before stays.
    if (res_.trabajadores == 0) {
        MensajesFinales();
        return;
    }
    // If the folder cannot be made, Corre returns without the final notices. If every row was
    // excluded, an empty file is still written.
    if (!prev::CreaCarpetaArchivo(op_)) return;
    res_.ok = GrabaArchivoEntero(res_.ruta, contenido_);
    // The closing notices with the path appear only after the write succeeded.
    if (res_.ok) MensajesFinales();
}

// The checks run in order: any re-liquidation for the month, then the Caja code, then the mutual
// code. Any failure returns false before the main query, so no file is made.
bool GenReliq::Preparacion() {
    const int32_t idEmpresa = ctx_.empresa.idEmpresa;
    anoMes_ = op_.anoMes;
    const int ano = anoMes_ / 100, mes = anoMes_ % 100;
    // Day 0 of the following month is the last day of this one, and month 13 rolls over into
    // January. For example, 202402 gives 29 Feb 2024, so largoMes_ is 29.
    ultimoDia_ = static_cast<int32_t>(DateSerialVb(ano, mes + 1, 0));
    largoMes_ = DayVb(ultimoDia_);
    AvisoSinLiqExport(idEmpresa, anoMes_, op_.idCCosto, true);

    {
        // Only checks that some re-liquidation with FijoMes > 0 exists. The main query filters on
        // the differences instead, so passing here does not guarantee that any line is produced.
        Consulta q("SELECT idReliq as N FROM Reliquidacion WHERE idEmpresa=? And AnoMes=? And FijoMes > 0",
                   {DbValue(idEmpresa), DbValue(anoMes_)});
        if (q.Eof()) {
            Informa({TipoAviso::Advertencia, "No hay Reliquidaciones para este mes que afecten las cotizaciones."});
            return false;
        }
    }
    {
        Consulta q("SELECT m.IdCaja, c.CodPrevired, m.AsigFamPorTramo FROM AnoMesEmpr as m LEFT JOIN Cajas as c ON "
                   "c.IdCaja = m.IdCaja WHERE m.AnoMes = ? AND m.IdEmpresa = ?",
                   {DbValue(anoMes_), DbValue(idEmpresa)});
        // With no monthly parameters row, the company is treated as having no Caja.
        idCaja_ = q.Eof() ? 0 : q.Lng("IdCaja");
        if (idCaja_ > 0) {
            codCaja_ = q.Txt("CodPrevired");
            // A Caja whose code is blank stops the whole run rather than writing a blank field 83.
            if (TrimBlanks(codCaja_).empty()) {
                Informa({TipoAviso::Advertencia,
                         "Falta ingresar el código de Previred para la caja de compensación de la empresa."});
                return false;
            }
        }
    }
    // An empty code has been told by the look-up itself.
    codMutual_ = GetCodMutual(ctx_, anoMes_, idMutual_);
    if (codMutual_.empty()) return false;

    if (op_.incluirCCostos)
        Informa({TipoAviso::Informacion,
                 "Si usa Centros de Costo, en Previred debe ingresarlos en 'Datos Empresa' exactamente igual como "
                 "están en el sistema, respetando mayúsculas, minúsculas y signos."});

    // Set here so that MensajesFinales can show the path.
    res_.ruta = RutaArchivoPrevired(ctx_, op_, true);
    return true;
}

// Notes are keyed by the worker's name in proper case. Warnings (bExcluye false) leave the line in
// the file.
void GenReliq::Observa(const std::string& texto, bool bExcluye) {
    obs_.Agrega(ProperCase(nombre_), texto);
    if (bExcluye) valido_ = false;
}

void GenReliq::Registro() {
    valido_ = true;
    nombre_ = Txt("Nombre");
    const std::string rut = TrimBlanks(Txt("RUT"));
    // Computed before Campos runs. rutAnterior_ is updated even for rows that are later excluded,
    // so if a worker's first row fails, his next row is written as "02".
    const bool mismoRut = !primerRegistro_ && rut == rutAnterior_;
    primerRegistro_ = false;
    rutAnterior_ = rut;
    try {
        Campos();
        // Set only after Campos returns, so a thrown error never leaves a half-built line marked.
        F(14) = mismoRut ? "02" : "00";
    } catch (const std::exception& e) {
        // A value that cannot be converted leaves the worker out, named,
        // rather than a line with a wrong field.
        WriteLog("GenFileReliq: " + nombre_ + ": " + e.what());
        Observa(std::string("No se pudo generar su línea: ") + e.what() + ". No se incluyó en el archivo.", true);
    }
    // valido_ is false either because an excluding observation was made or because the catch above
    // ran.
    if (!valido_) {
        ++res_.noAgregados;
        return;
    }
    // Fields are joined as UTF-8 text and then converted, so every accented name reaches the file
    // in Windows-1252.
    contenido_ += Utf8ToCp1252(JoinPrevFields(linea_, false));
    contenido_ += kCrLf;
    ++res_.lineas;
}

void GenReliq::Campos() {
    const double idAFP = Num("IdAFP");
    const bool conAFP = idAFP > 0;
    const double idIsapre = Num("IdIsapre");
    // Health insurer id 1 is treated as Fonasa throughout this line.
    const bool fonasa = idIsapre == 1;
    const bool regimenAntiguo = Num("Regimen") == 1;
    const bool conCaja = idCaja_ > 0;
    const bool sinMutual = idMutual_ == 0;

    // The taxable bases, derived back from the differences.
    double base = 0;
    // The commission check is made only for workers with an AFP. After an excluding observation
    // the remaining fields are still filled, but the line is dropped.
    if (conAFP && q_.IsNull("ComAFP")) {
        // Without the month's commission the base would come out of the 10 %
        // alone: a wrong figure declared as right.
        Observa("Falta la comisión de su AFP para el mes de la diferencia (Comisiones AFP), sin ella no se puede "
                "calcular la renta imponible de la diferencia.",
                true);
    } else if (conAFP) {
        // ComAFP is a fraction added to the 10 %. Example: a DifAFP of 11500 with ComAFP 0.015
        // gives 11500 / 0.115 = 100000.
        if (!BaseEntera(Num("DifAFP") / (0.1 + Num("ComAFP")), base))
            throw QsrError(kErrOverflow, "la renta imponible de la diferencia no es un número válido");
    } else if (Num("PorcSeguro") > 0) {
        // Without an AFP the base is DifSegAcc divided by the accident rate. Example: 930 / 0.0093
        // = 100000.
        if (!BaseEntera(Num("DifSegAcc") / Num("PorcSeguro"), base))
            throw QsrError(kErrOverflow, "la renta imponible de la diferencia no es un número válido");
    } else {
        // Without an AFP the base comes from the accident insurance; with no
        // rate for the month there is none to declare.
        Observa("Falta la tasa del Seguro de Accidentes del mes (Parámetros mensuales), sin ella no se puede calcular "
                "la renta imponible de la diferencia.",
                true);
    }
    double baseCes = 0;
    // The employer and worker differences together are 3 % of the base. Example: 2400 + 600 =
    // 3000, and 3000 / 0.03 = 100000.
    if (!BaseEntera((Num("DifSegCesEmpr") + Num("DifSegCesEmpl")) / 0.03, baseCes))
        throw QsrError(kErrOverflow, "la renta imponible del seguro de cesantía no es un número válido");
    const std::string sBase = PrevTxt(base);

    // Worker, payment type and period.
    const int32_t rut = NumeroRutTexto(Txt("RUT"));
    // Thrown errors are caught in Registro, which leaves the worker out and names him.
    if (rut <= 0) throw QsrError(kErrTypeMismatch, "el RUT \"" + Txt("RUT") + "\" no es un número");
    F(1) = std::to_string(rut);
    F(2) = DigitoRut(rut);
    F(3) = PrevTexto(Txt("ApPaterno"), 30);
    F(4) = PrevTexto(Txt("ApMaterno"), 30);
    // With Nacional non-zero, a missing maternal surname is written as three spaces instead of an
    // empty field.
    if (TrimBlanks(F(4)).empty() && Num("Nacional") != 0) F(4) = "   ";
    F(5) = PrevTexto(Txt("Nombres"), 30);
    // Any Sexo value other than 0, 1 or 2 leaves field 6 as it was, and the pension-age test below
    // then fails.
    const int32_t sexo = q_.Lng("Sexo");
    if (sexo == 0) F(6) = "M";
    else if (sexo == 1) F(6) = "F";
    else if (sexo == 2) F(6) = "";
    F(7) = EsExtranjero(q_.Lng("Nacional")) ? "1" : "0";
    F(8) = "02";
    F(9) = Periodo(q_.Lng("AnoMesInicio"));
    F(10) = Periodo(q_.Lng("AnoMesTermino"));
    if (regimenAntiguo) F(11) = "INP";
    else F(11) = idAFP != -2 ? "AFP" : "SIP";

    // Worker type.  At pension age without an AFP this file writes "1"
    // where the monthly file writes "8": each as Previred received it.
    if (Num("Pensionado") != 0) {
        F(12) = conAFP ? "1" : "2";
    } else {
        // Age is counted at the month's last day. Example: a woman aged 60 with an AFP gets "3",
        // and without an AFP she gets "1".
        const int32_t edad = CalcAnos(q_.Lng("FNacim"), ultimoDia_);
        const bool edadPension = (F(6) == "F" && edad >= 60) || (F(6) == "M" && edad >= 65);
        F(12) = edadPension ? (conAFP ? "3" : "1") : "0";
    }

    // The month's movements: a warning only.
    const int32_t diasMov = PrevDiasMov(ctx_, q_.Lng("IdEmpl"), anoMes_, largoMes_);
    // The message states 0 days worked. This check only warns and never excludes the row.
    if (diasMov > Num("DiasMensuales"))
        Observa("Adv: La suma de días trabajados (0) más los movimientos de personal (" + std::to_string(diasMov) +
                    ") es mayor que " + PrevTxt(Num("DiasMensuales")) + ", Previred podría rechazar este registro.",
                false);
    F(13) = "30";
    F(15) = "0";
    F(18) = "D";
    // Fields 16 and 17 are not set here and keep the values of the reset line.
    for (int c = 19; c <= 24; ++c) F(c) = "0";
    F(25) = Num("SubTrabJoven") != 0 ? "S" : "N";

    // AFP and SIS.
    if (conAFP) {
        // A missing AFP code excludes the worker, but the remaining fields are still filled.
        if (const std::string falta = FaltaCodigoPrevired(InstitucionPrevired::Afp, Txt("CodAFP"), Txt("AFP"));
            !falta.empty())
            Observa(falta, true);
        F(26) = Txt("CodAFP");
        F(27) = sBase;
        F(28) = Monto("DifAFP");
    }
    // The stored SIS difference is used when the worker is pensioned or the value is present (for
    // a pensioned worker with a NULL value, 0 is written). Otherwise the SIS is derived from the
    // rate: 0.0149 × 100000 = 1490.
    F(29) = Num("Pensionado") != 0 || !Nulo("DifSISEmpr") ? Monto("DifSISEmpr")
                                                          : PrevTxt(Redondea(Num("ComSIS") * base, 0));
    for (int c = 30; c <= 34; ++c) F(c) = "0";
    for (int c = 35; c <= 37; ++c) F(c) = " ";
    F(38) = PrevNumero(0, "00.00");
    F(39) = "0";

    // Former regime, Fonasa, the ISL.
    const double porcRegAnt = Num("PorcRegAnt");
    if (regimenAntiguo) {
        // An ex-Caja id of -2 is written as "0901" instead of looking up its code.
        F(62) = Num("IdExCajaReg") == -2 ? "0901" : Txt("CodExCajaReg");
        // The stored rate is a fraction: 0.1884 is written as 18.84.
        F(63) = PrevNumero(porcRegAnt * 100, "00.00");
    }
    if (regimenAntiguo || fonasa || sinMutual) F(64) = sBase;
    if (regimenAntiguo) F(65) = PrevTxt(Redondea(porcRegAnt * base, 0));
    F(66) = "0";
    F(67) = "0";
    F(68) = PrevNumero(0, "00.00");
    F(69) = "0";
    const double porcCaja = Num("PorcCaja");
    const bool sinDifCCAF = Nulo("DifCCAF");
    if (fonasa) {
        // With no stored Caja difference, Fonasa gets 7 % less the Caja rate. Example: a Caja rate
        // of 0.006 gives 0.064 × 100000 = 6400. Otherwise it gets the health difference less the
        // Caja difference.
        if (sinDifCCAF) F(70) = PrevTxt(Redondea((conCaja ? 0.07 - porcCaja : 0.07) * base, 0));
        else F(70) = PrevTxt(Num("DifIsapre") - Num("DifCCAF"));
    }
    if (sinMutual) F(71) = Monto("DifSegAcc");
    F(72) = "0";
    F(74) = "0";

    // Health insurer.
    F(75) = TrimBlanks(Txt("CodIsapre")).empty() ? "00" : Txt("CodIsapre");
    // A Fonasa code in field 75 sets field 78 even when the worker has no Isapre.
    if (PrevValor(F(75)) == kCodFonasa) F(78) = "1";
    // Applies only to Isapre workers. Both fields 79 and 80 carry the same health difference.
    if (idIsapre > 1) {
        F(76) = PrevTexto(Txt("NumContIsapre"), 16);
        if (const std::string falta =
                FaltaCodigoPrevired(InstitucionPrevired::Isapre, Txt("CodIsapre"), Txt("Isapre"));
            !falta.empty())
            Observa(falta, true);
        F(77) = sBase;
        F(78) = "1";
        F(79) = Monto("DifIsapre");
        F(80) = Monto("DifIsapre");
        F(81) = "0";
        F(82) = "0";
    }

    // Caja.
    if (conCaja) {
        F(83) = codCaja_;
        F(84) = sBase;
    }
    for (int c = 85; c <= 89; ++c) F(c) = "0";
    if (conCaja && fonasa)
        F(90) = PrevTxt(sinDifCCAF ? Redondea(porcCaja * base, 0) : Redondea(Num("DifCCAF"), 0));
    if (conCaja) F(91) = "0";
    for (int c = 92; c <= 99; ++c) F(c) = "0";

    // Mutual.
    if (PrevValor(codMutual_) != 0 && !sinMutual && (Num("Patronal") == 0 || Num("SegAccPat") != 0)) {
        F(96) = codMutual_;
        F(97) = sBase;
        F(98) = Monto("DifSegAcc");
    }

    // Unemployment insurance; without an AFP of his own the worker pays
    // through the collecting AFP.
    if (baseCes > 0) {
        F(100) = PrevTxt(baseCes);
        F(101) = Monto("DifSegCesEmpl");
        F(102) = Monto("DifSegCesEmpr");
        if (!conAFP) {
            if (const std::string falta =
                    FaltaCodigoPrevired(InstitucionPrevired::AfpRecaudadora, Txt("CodAFPRec"), Txt("AFPRec"));
                !falta.empty())
                Observa(falta, true);
            else
                F(26) = Txt("CodAFPRec");
        }
    }
    F(103) = "0";
    F(104) = " ";
    // Cost-centre names are cut to 20 characters and must match Previred's records exactly.
    F(105) = op_.incluirCCostos ? PrevTexto(Txt("CCosto"), 20) : " ";
}

// Also reached when no rows were counted; in that case the "no records" notice replaces the path
// notice.
void GenReliq::MensajesFinales() {
    if (res_.noAgregados > 0)
        Informa({TipoAviso::Advertencia,
                 "No se agregaron " + std::to_string(res_.noAgregados) + " registros, revise las observaciones."});
    if (res_.trabajadores == 0)
        Informa({TipoAviso::Advertencia, "No hay registros con diferencias en cotizaciones para generar el archivo." +
                                             kCrLf + "Debe emitir las liquidaciones de sueldo."});
    else
        Informa({TipoAviso::Informacion,
                 "El archivo para Previred ha sido generado en la siguiente ruta: " + kCrLf + kCrLf + res_.ruta});
}

}  // namespace

// Runs one GenReliq inside prev::CorreArchivo, passing the name used for logs and the failure
// notice, and returns the result it filled.
ResultadoArchivo GenFileReliq(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs) {
    return prev::CorreArchivo("GenFileReliq", "No se pudo generar el archivo.",
                              [&](ResultadoArchivo& res) { GenReliq(ctx, op, obs, res).Corre(); });
}

}  // namespace qsr
