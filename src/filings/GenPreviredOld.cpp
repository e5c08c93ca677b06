// The older Previred file run (see GenPreviredOld.h): start checks, the
// selection of the month's stored payslips, one main line and fifteen
// further lines per worker filled by the field steps in file order, the two
// printing passes, and the closing messages.
//
// Lines are a PrevRecord: line 0 is the main line, lines 1 to 15 the further
// lines.  Field 14 of a further line says whether it is printed: "00" not in
// use, "01" first pass, "02" (a Law 21.227 suspension) second pass, or in
// place of the main line when that one carries no amount.
#include "filings/GenPreviredOld.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/AppState.h"
#include "app/Vocabularios.h"
#include "common/Archivos.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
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
#include "payroll/DiasTrab.h"
#include "payroll/Empleado.h"
#include "payroll/EstadoLiq.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

namespace fs = std::filesystem;

const std::string kCrLf = "\r\n";
constexpr int kUltimaLinea = kPrevNumLineas - 1;  // further lines 1 to 15

// A text field: the separator and line ends become blanks first, so that
// the cut counts what the file will hold; then trimmed and cut to n
// characters, one blank when nothing is left.
std::string Texto(const std::string& texto, int n) {
    // The copy keeps the caller's text unchanged; each separator or line end becomes one blank, so
    // the length before the cut is the length the file will hold.
    std::string limpio = texto;
    for (char& c : limpio)
        if (c == ';' || c == '\r' || c == '\n') c = ' ';
    return PrevTexto(limpio, n);
}

// Turns a day serial into the dd/mm/yyyy text used by every movement date field.
std::string Fecha(int32_t dia) { return FormatDate(dia, "dd/mm/yyyy"); }

// The selection: one row per stored payslip of the month in the payroll
// book, with the worker's Law 21.227 movements folded into one (their AFC
// payments summed), ordered by names so that two contracts of one person
// follow each other.
std::string SqlSeleccion(const PayrollContext& ctx, int32_t idCCosto) {
    // The parameters are bound by Corre in placeholder order. The subquery groups QMov21227 by
    // company, month and worker, so the join adds at most one row per worker and month, with the
    // lowest movement type as T21227.
    return "SELECT Sueldos.IdEmpl, RUT, ApPaterno, ApMaterno, Nombres, Sexo, Nacional, Empleados.RolPrivado," +
           SqlNombreEmpl(true, "Empleados", false) +
           ", r.Regimen, FNacim, r.Pensionado, eh.IdAFP, eh.IdExCajaReg, Empleados.PorcRegAnt"
           ", ExCajasReg.CodPrevired as CodExCajaReg, r.DiasNoTrab, r.DiasLic, r.AsigFamiliar"
           ", NCargasFam, NCargasMat, NCargasInv, TramoAsigFam, r.DiasTrab, r.DiasTrabReal, r.DiasTrabLib, "
           "Sueldos.DiasMensuales, Sueldos.TSueldo"
           ", r.ImponPrev, AFP.AFP, AFP.CodPrevired as CodAFP, eh.Patronal, eh.OptSegCes"
           ", IsapreEmp.IdIsapre, Isapres.CodPrevired as CodIsapre, IsapreEmp.NumContrato as NumContIsapre"
           ", r.AFP as CotizAFP, r.Isapre As CotizIsapre, r.AdicIsapre"
           ", IsapreEmp.ValorUF as ValorUFIsapre, r.SegAcc, r.SegAccEmpl, r.SegAccSanna, r.ImponSanna"
           ", r.ImponSegCes, r.SegCesEmpl, r.SegCes, r.CargasRetro, r.AFPCuenta2"
           ", RutAfVol, NombresAfVol, ApPaternoAfVol, ApMaternoAfVol, AfVolActivo, CCostos.CCosto "
           ", r.AfVolCodAFP, r.AfVolCap, r.AfVolAhorro, r.AfVolUltCoti"
           ", r.CCAF"
           ", AFPRec.CodPrevired as CodAFPRec, AFPRec.AFP as AFPRec, r.CotSISEmpr, r.CotSISEmpl, r.TotalHaberes"
           ", Empleados.Cargo, Sueldos.PTPesado, r.CotTPesado, eh.Finiquit, eh.SegAccPat, eh.SubTrabJoven"
           ", Empleados.FIngreso, Empleados.FTermino, r.ImponSegCesEmpl"
           ", qm.TipoMov as T21227, qm.PagoAFC21227, r.ImponSC21227, r.ImponAfp21227, r.CotAfp21227, "
           "r.CotSis21227, r.CotSalud21227, r.CotAcc21227, r.CotSCesTrab21227, r.CotSCesEmpr21227, r.CotCCAF21227" +
           prev::SqlDesdeMes(ctx, idCCosto,
                             "(SELECT idEmpresa, AnoMes, idEmpl, Min(TipoMov) as TipoMov, Sum(PagoAFC21227) as "
                             "PagoAFC21227 FROM QMov21227 GROUP BY idEmpresa, AnoMes, idEmpl)") +
           " ORDER BY ApPaterno, ApMaterno, Nombres, RUT, Sueldos.IdEmpl";
}

// Holds one run. Corre reads the selection row by row. For each row, Trabajador resets the worker
// flags and calls the field steps in file order, which fill rec_ through F, M and C. Imprime
// appends the printable lines to contenido_, and Reinicia clears rec_ for the next row. nExtra_,
// rutAnterior_ and the warning counters carry over from one worker to the next.
class GenPrevOld {
public:
    // The four references are stored, not copied, so the objects they name must outlive this one;
    // GenFilePreviredOld builds it as a temporary for a single Corre.
    GenPrevOld(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs, ResultadoArchivo& res)
        : ctx_(ctx), op_(op), obs_(obs), res_(res) {}

    // Sets the month values, runs Chequeos, creates the folder, loops over the selection and
    // writes the file whole at the end.
    void Corre();

private:
    // ---- run ----
    bool Chequeos();
    void Trabajador();
    void Imprime();
    void Escribe(const std::string& linea);
    void Reinicia();
    void MensajesFinales();
    // Every message of the run goes through Informa, as a type and a text.
    void Avisa(TipoAviso tipo, const std::string& texto) { Informa({tipo, texto}); }

    // ---- field steps, in file order ----
    void Identidad();          // 1 to 14, further lines 1 to 15
    void Movimientos();        // 15 to 17, movement and suspension lines
    void AsignacionFamiliar(); // 18 to 25
    void Afp();                // 26 to 39; may exclude the worker
    void Apv();                // 40 to 49
    void AfiliadoVoluntario(); // 50 to 61
    void RegimenAntiguo();     // 62 to 74
    void Isapre();             // 75 to 82
    void Caja();               // 83 to 95
    void MutualCesantia();     // 96 to 105

    // ---- worker helpers ----
    DbValue Col(const char* nombre) const { return rs_->Value(nombre); }
    std::string Txt(const char* nombre) const { return Col(nombre).Str(); }
    double Num(const char* nombre) const { return Col(nombre).Dbl(); }
    // A stored number as the file writes it.
    std::string Plano(const char* nombre) const { return PrevTxt(Num(nombre)); }
    std::string& F(int linea, int campo) {
        return rec_[static_cast<size_t>(linea)][static_cast<size_t>(campo)];
    }
    std::string& M(int campo) { return F(0, campo); }
    // The worker's Law 21.227 line (the current line), 0 when he has none.
    std::string& C(int campo) { return F(actual_, campo); }
    // Only sets the flag, never clears it; Reinicia clears it for the next worker. For example,
    // "0" or an empty amount leaves montos_ unchanged.
    void Monto(const std::string& campo) {
        if (PrevValor(campo) > 0) montos_ = true;
    }
    // The note is filed under the worker's name in proper case. An excluding note makes Corre
    // count the worker in noAgregados instead of printing him.
    void Observa(const std::string& texto, bool bExcluye) {
        obs_.Agrega(ProperCase(nombre_), texto);
        if (bExcluye) valido_ = false;
    }
    // Past the fifteenth further line: the worker is left out rather than a
    // line lost.
    void SinLineas(const std::string& que) {
        Observa("No quedan líneas libres para " + que +
                    " (el archivo admite 16 líneas por trabajador); debe declararlo directamente en Previred.",
                true);
    }

    PayrollContext& ctx_;
    const OpcionesPrevired& op_;
    ObservacionesSink& obs_;
    ResultadoArchivo& res_;

    // Month and company-month values.
    int32_t anoMes_ = 0;
    // Month then year: 202005 gives "052020". It fills both period fields of the main line.
    std::string periodo_;
    // Day serial of the month's last day; the worker's age and open-ended suspensions are measured
    // against it.
    int32_t ultimoDia_ = 0;
    int32_t largoMes_ = 0;
    // Stays 0 when the company-month row has no caja; codCaja_ is then one blank.
    int32_t idCaja_ = 0;
    std::string codCaja_ = " ";
    // Passed to GetCodMutual in Chequeos. Zero sends accident insurance to fields 64 and 71 in
    // RegimenAntiguo instead of the mutual fields in MutualCesantia.
    int32_t idMutual_ = 0;
    std::string codMutual_;

    // Run state.
    std::string rutAnterior_;
    // The private-roll notice is shown at most once per run, and avisosRetro_ caps the
    // retroactive-charges warning at three.
    bool avisoRolPrivado_ = false;
    int32_t avisosRetro_ = 0;
    // Minimum wage for the month, read lazily by Afp and kept for the rest of the run once it is
    // positive.
    int32_t imm_ = 0;
    int nExtra_ = 0;  // highest further line used by any worker so far
    // The whole file in CP1252 with CRLF line ends, built by Escribe and written only after the
    // last worker.
    std::string contenido_;

    // Worker state.
    RecordsetPtr rs_;
    PrevRecord rec_;
    int32_t idEmpl_ = 0;
    std::string nombre_;
    // valido_ false means the worker is not printed and is counted in noAgregados. excluido_ means
    // the worker is neither printed nor counted there; Afp sets it when the user confirms the
    // exclusion.
    bool valido_ = true;
    bool excluido_ = false;
    bool rutRepetido_ = false;
    bool noFiniquito_ = true;
    // True from 65 years for sexo 0 and from 60 for sexo 1, with age taken at ultimoDia_.
    bool edadPension_ = false;
    bool montos_ = false;  // the main line carries an amount or a movement
    int actual_ = 0;       // current line
    // Set by a movement of type 2. AfiliadoVoluntario reads it and uses retiroHasta_ as both
    // movement dates.
    bool retiro_ = false;
    int32_t retiroHasta_ = 0;
};

void GenPrevOld::Corre() {
    // For 202005, ano is 2020 and mes is 5. Day 0 of month 6 gives the last day of May, so
    // largoMes_ is 31.
    anoMes_ = op_.anoMes;
    const int ano = anoMes_ / 100, mes = anoMes_ % 100;
    periodo_ = Format(mes, "00") + std::to_string(ano);
    ultimoDia_ = static_cast<int32_t>(DateSerialVb(ano, mes + 1, 0));
    largoMes_ = DayVb(ultimoDia_);

    // A failed check has already shown its warning, and nothing has been created yet.
    if (!Chequeos()) return;

    res_.ruta = RutaArchivoPrevired(ctx_, op_, false);
    const std::string carpeta = CarpetaPrevired(op_);
    // The error_code overload reports failure in ec instead of throwing. A folder that already
    // exists is not an error.
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    if (ec) {
        Avisa(TipoAviso::Error, "No se pudo crear la carpeta " + carpeta + kCrLf + ec.message() + kCrLf +
                                    "No se generó el archivo.");
        return;
    }

    // Puts every line in its default state before the first worker; afterwards it runs after each
    // worker.
    Reinicia();
    DbParams p{DbValue(ctx_.empresa.idEmpresa), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_),
               DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)};
    rs_ = OpenRs(DbSession.Db, SqlSeleccion(ctx_, op_.idCCosto), p, false);
    // Falls back to kErrInternal when the session holds no error number.
    if (!rs_) throw QsrError(DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal, DbSession.LastErrText);
    RsCloser cierre(rs_);
    // Observations start empty for each run.
    obs_.Limpia();
    for (; !rs_->Eof(); rs_->MoveNext()) {
        // A private-roll worker is left out for a user without the right.
        if (Num("RolPrivado") != 0 && !ctx_.usuario.RolPrivado) {
            if (!avisoRolPrivado_) {
                avisoRolPrivado_ = true;
                Avisa(TipoAviso::Informacion,
                      "Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo.");
            }
            continue;
        }
        // Every row that reaches Trabajador is counted in trabajadores, including excluded and
        // invalid ones.
        Trabajador();
        if (!excluido_) {
            if (valido_) Imprime();
            else ++res_.noAgregados;
        }
        // Only rec_, montos_ and actual_ are reset here; Trabajador resets valido_ and excluido_
        // at its start.
        Reinicia();
        ++res_.trabajadores;
    }
    CloseRs(rs_);

    // The file whole, then the closing messages; a file that cannot be
    // written has said why and the previous one stays, as it does when
    // there is no line to write.
    if (res_.lineas == 0) {
        MensajesFinales();
        return;
    }
    res_.ok = GrabaArchivoEntero(res_.ruta, contenido_);
    if (res_.ok) MensajesFinales();
}

bool GenPrevOld::Chequeos() {
    const int32_t idEmpresa = ctx_.empresa.idEmpresa;
    AvisoSinLiqExport(idEmpresa, anoMes_, op_.idCCosto, true);

    // With no company-month row, porTramo stays false and the check below stops the run.
    bool porTramo = false;
    {
        Consulta q("SELECT m.IdCaja, c.Caja, c.CodPrevired, m.AsigFamPorTramo"
                   " FROM AnoMesEmpr as m LEFT JOIN Cajas as c ON c.IdCaja = m.IdCaja"
                   " WHERE m.AnoMes = ? AND m.IdEmpresa = ?",
                   {DbValue(anoMes_), DbValue(idEmpresa)});
        // Without a row, idCaja_ stays 0 and codCaja_ stays one blank.
        if (!q.Eof()) {
            idCaja_ = q.Lng("IdCaja");
            codCaja_ = q.Txt("CodPrevired");
            porTramo = q.Dbl("AsigFamPorTramo") != 0;
        }
    }
    // A caja that has no Previred code stops the run.
    if (idCaja_ > 0 && TrimBlanks(codCaja_).empty()) {
        Avisa(TipoAviso::Advertencia,
              "Falta ingresar el código de Previred para la caja de compensación de la empresa.");
        return false;
    }
    // Drops whatever code the join gave, so that without a caja field 83 shows one blank.
    if (idCaja_ <= 0) codCaja_ = " ";
    if (!porTramo) {
        Avisa(TipoAviso::Advertencia,
              "Previred requiere que se indique el código del Tramo de Asignación Familiar y la cantidad de cargas, por "
              "lo tanto en los parámetros mensuales se debe seleccionar la opción 'Por tramo y número de cargas' y "
              "completar la información necesaria.");
        return false;
    }
    codMutual_ = GetCodMutual(ctx_, anoMes_, idMutual_);
    if (codMutual_.empty()) {
        Avisa(TipoAviso::Advertencia, "Falta completar el código de la Mutual o ISL.");
        return false;
    }
    // This is only a notice; the run goes on.
    if (op_.incluirCCostos && ItemsCCosto(ctx_, true).items.size() > 1)
        Avisa(TipoAviso::Informacion,
              "Si usa Centros de Costo, en Previred debe ingresarlos en 'Datos Empresa' exactamente igual como están en "
              "el sistema, respetando mayúsculas, minúsculas y signos.");
    return true;
}

void GenPrevOld::Reinicia() {
    // Every line, the main one included, goes back to the defaults. The further lines get the
    // identity again from Identidad.
    const PrevLinea def = LineaPorDefecto();
    for (PrevLinea& l : rec_) l = def;
    montos_ = false;
    actual_ = 0;
}

void GenPrevOld::Trabajador() {
    idEmpl_ = Col("IdEmpl").Lng();
    nombre_ = Txt("Nombre");
    valido_ = true;
    excluido_ = false;
    const std::string rut = Txt("RUT");
    // Compared before rutAnterior_ is overwritten. Movimientos uses the result to give a repeated
    // RUT's main line its own type.
    rutRepetido_ = rut == rutAnterior_;
    rutAnterior_ = rut;
    noFiniquito_ = Num("Finiquit") == 0;
    // The value is provisional. Movimientos moves actual_ to the further line it opens for a
    // suspension, and the later steps write that line through C.
    if (Num("T21227") > 0) {
        actual_ = 1;
        ++res_.ley21227;
        Observa("Acogido a Ley 21.227, podría tener advertencias al cargar el archivo en Previred.", false);
    } else {
        actual_ = 0;
    }

    // The order matters. Identidad copies the identity into every further line before any of them
    // is opened. Movimientos sets actual_, montos_ and retiro_, which the later steps read.
    Identidad();
    Movimientos();
    AsignacionFamiliar();
    Afp();
    // A worker the user chose to exclude skips the remaining steps, and Corre does not print him.
    if (excluido_) return;
    Apv();
    AfiliadoVoluntario();
    RegimenAntiguo();
    Isapre();
    Caja();
    MutualCesantia();
}

void GenPrevOld::Escribe(const std::string& linea) {
    // Each line is converted to CP1252 on its own and ended with CRLF.
    contenido_ += Utf8ToCp1252(linea);
    contenido_ += kCrLf;
    ++res_.lineas;
}

void GenPrevOld::Imprime() {
    // For the DTrabajo receiver, the main line gets one more field with TotalHaberes and every
    // further line gets ";0".
    const bool dt = op_.receptor == ReceptorArchivo::DTrabajo;
    // The main line is printed when the worker has no suspension line or when the main line
    // carries an amount. Otherwise the suspension line takes its place below.
    if (actual_ == 0 || montos_)
        Escribe(JoinPrevFields(rec_[0], false) + (dt ? ";" + Plano("TotalHaberes") : std::string()));
    // First pass: the movement, APV and caja lines. Second pass: the kLineaPropia lines. nExtra_
    // is the run's maximum, so unused lines up to it are also checked.
    for (const bool segunda : {false, true}) {
        for (int i = 1; i <= nExtra_; ++i) {
            const std::string tipo = F(i, kPrevTipoLinea);
            // A further line still holding the main line's type, as copied by Identidad, was never
            // opened and is skipped.
            if (tipo == kLineaPrincipal || (tipo == kLineaPropia) != segunda) continue;
            if (tipo == kLineaPropia && !montos_) {
                // The suspension line stands in for a main line without
                // amounts and takes the worker's data that only it has.
                F(i, kPrevTipoLinea) = std::string(kLineaPrincipal);
                // The allowance fields 18 to 22, and field 73 when there is no caja, are copied
                // only when the main line's allowance is positive.
                if (PrevValor(M(22)) > 0) {
                    for (int c = 18; c <= 22; ++c) F(i, c) = M(c);
                    if (idCaja_ == 0) F(i, 73) = M(73);
                }
                // Copies the APV and voluntary-affiliate fields 40 to 61 and the Cuenta 2 amount
                // in field 30, which the steps write only on the main line.
                for (int c = 40; c <= 61; ++c) F(i, c) = M(c);
                F(i, 30) = M(30);
            }
            // MutualCesantia sets the cost centre only on the main line, so it is copied into each
            // further line just before that line is printed.
            F(i, kPrevCentroCosto) = M(kPrevCentroCosto);
            Escribe(JoinPrevFields(rec_[static_cast<size_t>(i)], false) + (dt ? ";0" : ""));
        }
    }
}

void GenPrevOld::MensajesFinales() {
    prev::MensajesFinalesMes(res_, false, [this](TipoAviso tipo, const std::string& texto) { Avisa(tipo, texto); });
}

// ---------------------------------------------------------------------------
// Worker identity, period and days worked: fields 1 to 14.
// ---------------------------------------------------------------------------

void GenPrevOld::Identidad() {
    // A RUT that does not read as a positive number leaves fields 1 and 2 at their defaults and
    // excludes the worker.
    const int32_t rut = NumeroRutTexto(Txt("RUT"));
    if (rut > 0) {
        M(1) = std::to_string(rut);
        M(2) = DigitoRut(rut);
    } else {
        Observa("El RUT \"" + Txt("RUT") + "\" no es un número; no se incluyó en el archivo.", true);
    }
    M(3) = Texto(Txt("ApPaterno"), 30);
    M(4) = Texto(Txt("ApMaterno"), 30);
    M(5) = Texto(Txt("Nombres"), 30);
    // A blank second surname becomes three blanks instead of Texto's single blank when Nacional is
    // non-zero.
    if (TrimBlanks(M(4)).empty() && Num("Nacional") != 0) M(4) = "   ";
    // Sexo 0 gives "M" and 1 gives "F". Any other value leaves field 6 at its default and excludes
    // the worker.
    const int32_t sexo = Col("Sexo").Lng();
    if (sexo == 0) M(6) = "M";
    else if (sexo == 1) M(6) = "F";
    else Observa("El sexo registrado (" + Txt("Sexo") + ") no es masculino ni femenino; no se incluyó en el archivo.", true);
    M(7) = EsExtranjero(Col("Nacional").Lng()) ? "1" : "0";
    M(8) = "01";
    M(9) = periodo_;
    M(10) = periodo_;

    // Regimen 1 gives "INP", an IdAFP of -2 gives "SIP", and anything else gives "AFP".
    const double idAfp = Num("IdAFP");
    if (Num("Regimen") == 1) M(11) = "INP";
    else if (idAfp != -2) M(11) = "AFP";
    else M(11) = "SIP";

    const int32_t edad = CalcAnos(Col("FNacim").Lng(), ultimoDia_);
    edadPension_ = (sexo == 0 && edad >= 65) || (sexo == 1 && edad >= 60);
    int tipo = 0;
    // A pensioned worker gets 1 with an AFP and 2 without. An unpensioned worker at pension age
    // gets 3 with an AFP and 1 without. Everyone else gets 0.
    if (Num("Pensionado") != 0) tipo = idAfp > 0 ? 1 : 2;
    else if (edadPension_) tipo = idAfp > 0 ? 3 : 1;
    M(12) = std::to_string(tipo);

    double dias = 0;
    // The raw column: the common read gives 0 for NULL.
    if (rs_->Fields("DiasTrabLib").IsNull()) {
        // A record of its own for each worker (nothing of the previous
        // worker's month reaches the count), with the contract dates and
        // pay type the count needs: a hire in the month is not a full month.
        RegLiquidacion liq;
        liq.idEmpl = idEmpl_;
        liq.AnoMes = anoMes_;
        liq.FIngreso = Col("FIngreso").Lng();
        liq.FTermino = Col("FTermino").Lng();
        // Only a TSueldo of 2 is passed on; otherwise liq keeps its own default.
        if (Num("TSueldo") == 2) liq.TSueldo = 2;
        CalcDiasTrab(ctx_, liq, true);
        dias = liq.DiasTrab;
    } else {
        dias = Num("DiasTrabLib");
    }
    // The count is capped at 30, so a 31-day month declares 30 days.
    const int32_t diasTrab = CLngVb(std::min(dias, 30.0));
    const int32_t diasMov = PrevDiasMov(ctx_, idEmpl_, anoMes_, largoMes_);
    // The sum is only checked and noted; the worker is not excluded.
    if (diasTrab + diasMov > Num("DiasMensuales"))
        Observa("Adv: La suma de días trabajados (" + std::to_string(diasTrab) + ") más los movimientos de personal (" +
                    std::to_string(diasMov) + ") es mayor que " + Plano("DiasMensuales") +
                    ", Previred podría rechazar este registro.",
                false);
    M(13) = std::to_string(diasTrab);
    M(kPrevTipoLinea) = std::string(kLineaPrincipal);
    // Fields 1 to kPrevCodMov, the line type included, go to every further line. The steps that
    // open a line overwrite its own type and movement fields.
    for (int l = 1; l <= kUltimaLinea; ++l)
        for (int c = 1; c <= kPrevCodMov; ++c) F(l, c) = M(c);
}

// ---------------------------------------------------------------------------
// Personnel movements: fields 15 to 17, the movement lines ("01") and the
// Law 21.227 suspension lines ("02").
// ---------------------------------------------------------------------------

void GenPrevOld::Movimientos() {
    retiro_ = false;
    retiroHasta_ = 0;
    // A settled contract keeps no dates, opens no further lines and leaves nExtra_ unchanged.
    if (!noFiniquito_) {
        // The month of a settled contract declares no movements.
        M(kPrevCodMov) = "12";
        M(kPrevMovDesde).clear();
        M(kPrevMovHasta).clear();
        return;
    }
    M(kPrevCodMov) = "0";
    if (rutRepetido_) M(kPrevTipoLinea) = std::string(kLineaPropia);

    bool principalTomada = false;
    int n = 0;
    // The main line's movement counts as content, so the main line is printed even with no amount.
    const auto principal = [&](int32_t tipo, int32_t desde, int32_t hasta) {
        montos_ = true;
        M(kPrevCodMov) = std::to_string(tipo);
        if (desde > 0) M(kPrevMovDesde) = Fecha(desde);
        if (hasta > 0) M(kPrevMovHasta) = Fecha(hasta);
        principalTomada = true;
    };
    // The next further line, false (the worker left out) past the last.
    const auto abre = [&](int32_t tipo, int32_t desde, int32_t hasta) {
        // n counts the further lines opened by this step; the fifteenth is the last one allowed.
        if (n >= kUltimaLinea) {
            SinLineas("los movimientos de personal");
            return false;
        }
        ++n;
        F(n, kPrevTipoLinea) = std::string(kLineaAdicional);
        F(n, kPrevCodMov) = std::to_string(tipo);
        if (desde > 0) F(n, kPrevMovDesde) = Fecha(desde);
        if (hasta > 0) F(n, kPrevMovHasta) = Fecha(hasta);
        return true;
    };
    const std::string sql = "SELECT TipoMov, Desde, Hasta FROM MovPersonal  WHERE IdEmpl=? AND IdEmpresa = ? AND "
                            "AnoMes = ? AND TipoMov ";
    const DbParams p{DbValue(idEmpl_), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)};

    // Leave first, whatever its dates.
    {
        // The first leave goes to the main line and each later one to a further line.
        Consulta q(sql + "= 3 ORDER BY Desde, IdMovPersonal ", p);
        for (bool primera = true; !q.Eof(); q.MoveNext(), primera = false) {
            if (primera) principal(q.Lng("TipoMov"), q.Lng("Desde"), q.Lng("Hasta"));
            else if (!abre(q.Lng("TipoMov"), q.Lng("Desde"), q.Lng("Hasta"))) break;
        }
    }
    nExtra_ = std::max(nExtra_, n);
    // Stops once the leaves have used every further line and the worker is already left out.
    if (!valido_ && n >= kUltimaLinea) return;

    Consulta q(sql + "<> 3 ORDER BY Desde, IdMovPersonal ", p);
    for (bool primera = true; !q.Eof(); q.MoveNext(), primera = false) {
        const int32_t tipo = q.Lng("TipoMov");
        const int32_t desde = q.Lng("Desde");
        int32_t hasta = q.Lng("Hasta");
        const bool ley21227 = tipo >= 13 && tipo <= 15;
        // Only the first row can take the main line, and only when no leave took it and it is not
        // a suspension. If the first row is a suspension, a later ordinary movement goes to a
        // further line.
        if (primera && !principalTomada && !ley21227) {
            principal(tipo, desde, hasta);
        } else {
            if (ley21227 && hasta <= 0) {
                // A suspension without its end runs to the month's end.
                hasta = ultimoDia_;
                Observa("Adv: La suspensión de la Ley 21.227 no tiene fecha de término; se declara hasta el " +
                            Fecha(hasta) + ".",
                        false);
            }
            if (!abre(tipo, desde, hasta)) break;
            if (ley21227) {
                // When there are several suspensions, the last one opened becomes the line that C
                // writes.
                actual_ = n;
                F(n, kPrevTipoLinea) = std::string(kLineaPropia);
                F(n, 18) = "D";
                F(n, 25) = "N";
                // A suspension from day 1 past the month's end counts 30 days. Otherwise it counts
                // its span, capped at 30. For example, 1 May to 31 May counts 30, and 10 May to 20
                // May counts 11.
                int32_t dias = DayVb(desde) == 1 && MonthVb(hasta + 1) != MonthVb(desde)
                                   ? 30
                                   : std::min(30, hasta - desde + 1);
                // Types 13 and 14 lose the licence days within their span; type 15 does not. The
                // clamp then keeps the result between 0 and 30.
                if (tipo <= 14) dias -= PrevDiasLicencia(ctx_, idEmpl_, anoMes_, DayVb(desde), DayVb(hasta));
                F(n, kPrevDiasTrab) = std::to_string(std::clamp(dias, 0, 30));
            }
        }
        // A row that found no free line breaks out before this point, so it never sets retiro_.
        if (tipo == 2) {
            retiro_ = true;
            retiroHasta_ = hasta;
        }
    }
    nExtra_ = std::max(nExtra_, n);
}

// ---------------------------------------------------------------------------
// Family allowance: fields 18 to 25.
// ---------------------------------------------------------------------------

void GenPrevOld::AsignacionFamiliar() {
    const int32_t tramo = Col("TramoAsigFam").Lng();
    // Tramos 1 to 4 become "A" to "D", so tramo 2 gives "B". Any other value gives "D".
    M(18) = tramo >= 1 && tramo <= 4 ? std::string(1, static_cast<char>('A' + tramo - 1)) : "D";
    M(19) = Plano("NCargasFam");
    M(20) = Plano("NCargasMat");
    M(21) = Plano("NCargasInv");
    M(22) = Plano("AsigFamiliar");
    M(23) = Plano("CargasRetro");
    // Retroactive charges make the main line count as having amounts. The warning appears only
    // without a caja, and at most three times per run.
    if (Num("CargasRetro") > 0) {
        montos_ = true;
        if (avisosRetro_ < 3 && idCaja_ < 1) {
            ++avisosRetro_;
            Avisa(TipoAviso::Advertencia,
                  "Previred no soporta las Cargas Retroactivas sin CCAF, éstas deben ser informadas vía papeleta.");
        }
    }
    M(24) = "0";
    M(25) = Num("SubTrabJoven") != 0 ? "S" : "N";
}

// ---------------------------------------------------------------------------
// Pension fund: fields 26 to 39, the suspension line's 26 to 31, the
// employer-salary question.
// ---------------------------------------------------------------------------

void GenPrevOld::Afp() {
    const double idAfp = Num("IdAFP");
    // Patronal SIS applies only when the company option does not turn it off.
    const bool sisPatronal = Num("Patronal") != 0 && !ctx_.opciones.NoDescSisPat;
    if (idAfp > 0) {
        // A missing code excludes the worker, but the fields are still filled.
        if (PrevValor(Txt("CodAFP")) <= 0)
            Observa("Falta ingresar el código Previred de la AFP '" + Txt("AFP") + ".", true);
        M(26) = Txt("CodAFP");
        M(27) = Plano("ImponPrev");
        // With patronal SIS, the worker's SIS share is taken out of the AFP contribution.
        M(28) = sisPatronal ? PrevTxt(Num("CotizAFP") - Num("CotSISEmpl")) : Plano("CotizAFP");
        Monto(M(28));
        if (actual_ > 0) {
            // When the suspension's movement code is not 15 and the month is 202005 or later,
            // field 27 holds the AFC payment and field 31 the taxable amount. Otherwise field 27
            // holds the taxable amount.
            if (PrevValor(C(kPrevCodMov)) != 15 && anoMes_ >= 202005) {
                C(27) = Plano("PagoAFC21227");
                C(31) = Plano("ImponAfp21227");
            } else {
                C(27) = Plano("ImponAfp21227");
            }
            C(26) = PrevCodigo2(Txt("CodAFP"));
            C(28) = Plano("CotAfp21227");
            C(29) = Plano("CotSis21227");
        }
    }

    if (!sisPatronal) {
        M(29) = Plano("CotSISEmpr");
        Monto(M(29));
        // When the worker has no AFP, field 27 is still at its default; this gives it the taxable
        // amount.
        if (Num("CotSISEmpr") > 0 && Num("ImponPrev") > 0) M(27) = Plano("ImponPrev");
    } else {
        M(29) = Plano("CotSISEmpl");
        if (imm_ < 1) imm_ = GetIMM(anoMes_, 0, false);
        // The rate of the worker's own AFP; an AFP without the month's rate
        // asks nothing rather than borrow another AFP's.
        double tasa = 0;
        {
            Consulta q("SELECT ComSIS FROM ComisAFP WHERE AnoMes=? And idAFP=?",
                       {DbValue(anoMes_), DbValue(Col("IdAFP").Lng())});
            if (!q.Eof()) tasa = q.Dbl("ComSIS");
        }
        // The question comes only when the worker's SIS is below imm_ times the rate, rounded, and
        // the worker is not of pension age. If that product rounds to 8000, a CotSISEmpl of 5000
        // asks.
        if (Num("CotSISEmpl") < Redondea(imm_ * tasa, 0) && !edadPension_) {
            const std::string pregunta =
                nombre_ +
                " tiene Sueldo Patronal pero su imponible es menor que el IMM, por lo tanto Previred rechazará la "
                "cotización del SIS." + kCrLf +
                "Al incluirlo dentro de la nómina lo considera como Trabajador Dependiente en vez de Independiente, "
                "como Dependiente el SIS lo paga el empleador." + kCrLf + "¿ Desea excluirlo del archivo ?";
            // A yes leaves fields 30 to 39 unwritten and ends the steps for this worker; a no goes
            // on.
            if (Confirma(pregunta, false, TipoAviso::Advertencia)) {
                excluido_ = true;
                return;
            }
        }
    }

    M(30) = Plano("AFPCuenta2");
    // For a Cuenta 2 without an AFP, field 26 takes the code of the collecting AFP. A missing code
    // excludes the worker.
    if (Num("AFPCuenta2") > 0 && idAfp <= 0) {
        Consulta q("SELECT CodPrevired, AFP.AFP FROM Cuenta2Emp INNER JOIN AFP ON Cuenta2Emp.IdAFP = AFP.IdAFP"
                   " WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ?",
                   {DbValue(idEmpl_), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)});
        if (!q.Eof()) {
            M(26) = q.Txt("CodPrevired");
            if (PrevValor(M(26)) <= 0)
                Observa("Falta el código de la AFP recaudadora de la cuenta de Ahorro Voluntario o Cuenta 2 (" +
                            q.Txt("AFP") + ").",
                        true);
        }
    }

    for (int c = 31; c <= 34; ++c) M(c) = "0";
    for (int c = 35; c <= 39; ++c) M(c) = " ";
    if (Num("PTPesado") > 0) {
        std::string cargo = Txt("Cargo");
        for (char& ch : cargo)
            if (ch == ';' || ch == '\r' || ch == '\n') ch = ' ';
        // The job title gets the same cleaning as Texto, but it is cut at 40 characters with no
        // single-blank fallback.
        M(37) = LeftLen(TrimBlanks(cargo), 40);
        // The rate is written as a percentage: 0.02 gives "02.00".
        M(38) = PrevNumero(Num("PTPesado") * 100, "00.00");
        // The stored heavy-work contribution is doubled and rounded: 1500.4 gives 3001.
        M(39) = PrevTxt(Redondea(Num("CotTPesado") * 2, 0));
        Monto(M(39));
        if (Num("CotTPesado") > 0 && Num("ImponPrev") > 0) M(27) = Plano("ImponPrev");
    }
}

// ---------------------------------------------------------------------------
// Voluntary pension savings: APVI with agreed deposits (40 to 44) and APVC
// (45 to 49), the first entry on the main line, each later one on a further
// line not of type "02".
// ---------------------------------------------------------------------------

void GenPrevOld::Apv() {
    // Describes one APV table: its query, its code column, the first of its five fields, its two
    // amount columns, and its excluding note and SinLineas text.
    struct Paso {
        const char* sql;
        const char* codigo;
        int campo;
        const char* monto1;
        const char* monto2;
        const char* falta;
        const char* que;
    };
    static const Paso kPasos[] = {
        {"SELECT APVEmp.IdAPV, TipoAPV, ValorAPV, ValorAPVPs, NumContrato, FormaPago, CodPrevired as CodAPV"
         ", TipoDepConv, ValorDepConv, ValorDepConvPs"
         " FROM APVEmp INNER JOIN NombresAPV ON APVEmp.IdAPV = NombresAPV.IdAPV "
         " WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ? ORDER BY IdAPVEmp ",
         "CodAPV", 40, "ValorAPVPs", "ValorDepConvPs", "Falta ingresar el código Previred de una institución de APV.",
         "los ahorros previsionales voluntarios (APV)"},
        {"SELECT APVCEmp.IdAPV, TipoAPV, ValorPsEmpleado, ValorPsEmpresa, NumContrato, FormaPago, CodPrevired as "
         "CodAPVC FROM APVCEmp "
         " INNER JOIN NombresAPV ON APVCEmp.IdAPV = NombresAPV.IdAPV "
         " WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ? ORDER BY IdAPVCEmp ",
         "CodAPVC", 45, "ValorPsEmpleado", "ValorPsEmpresa",
         "Falta ingresar el código Previred de una institución de APV Colectivo.",
         "los ahorros previsionales voluntarios colectivos (APVC)"},
    };
    for (const Paso& paso : kPasos) {
        int n = 0;
        Consulta q(paso.sql, {DbValue(idEmpl_), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)});
        for (bool primera = true; !q.Eof(); q.MoveNext(), primera = false) {
            int linea = 0;
            // The first row goes on the main line. Each later row takes the line that
            // PrevBuscaLinea finds after the last one used, and 0 means no line is left.
            if (!primera) {
                const int siguiente = PrevBuscaLinea(rec_, n + 1);
                if (siguiente == 0) {
                    SinLineas(paso.que);
                    break;
                }
                n = linea = siguiente;
                F(linea, kPrevTipoLinea) = std::string(kLineaAdicional);
            }
            const int c = paso.campo;
            F(linea, c) = q.Txt(paso.codigo);
            // A missing code excludes the worker only when the row names an institution, that is,
            // when IdAPV is positive.
            if (q.Lng("IdAPV") > 0 && PrevValor(q.Txt(paso.codigo)) <= 0) Observa(paso.falta, true);
            F(linea, c + 1) = Texto(q.Txt("NumContrato"), 20);
            F(linea, c + 2) = PrevTxt(q.Dbl("FormaPago"));
            F(linea, c + 3) = PrevTxt(q.Dbl(paso.monto1));
            F(linea, c + 4) = PrevTxt(q.Dbl(paso.monto2));
        }
        nExtra_ = std::max(nExtra_, n);
    }
}

// ---------------------------------------------------------------------------
// Voluntary affiliate: fields 50 to 61.
// ---------------------------------------------------------------------------

void GenPrevOld::AfiliadoVoluntario() {
    const std::string codAfp = Txt("AfVolCodAFP");
    // An inactive affiliate, or one without an AFP code, leaves fields 50 to 61 at their defaults.
    if (Num("AfVolActivo") == 0 || TrimBlanks(codAfp).empty()) return;
    const int32_t rut = NumeroRutTexto(Txt("RutAfVol"));
    if (rut > 0) {
        M(50) = std::to_string(rut);
        M(51) = DigitoRut(rut);
    } else {
        // A RUT that is not numeric goes into field 50 as text, and field 51 keeps its default.
        M(50) = Texto(Txt("RutAfVol"), 12);
    }
    M(52) = Texto(Txt("ApPaternoAfVol"), 30);
    M(53) = Texto(Txt("ApMaternoAfVol"), 30);
    M(54) = Texto(Txt("NombresAfVol"), 30);
    if (retiro_) {
        M(55) = "10";
        if (retiroHasta_ > 0) {
            M(56) = Fecha(retiroHasta_);
            M(57) = M(56);
        } else {
            Observa("Adv: El retiro del mes no tiene fecha de término; las fechas del movimiento del afiliado "
                    "voluntario quedan en blanco.",
                    false);
        }
    }
    M(58) = codAfp;
    M(59) = Plano("AfVolCap");
    M(60) = Plano("AfVolAhorro");
    M(61) = "1";
    // A code that is not a positive number excludes the worker after the fields are filled.
    if (PrevValor(codAfp) <= 0)
        Observa("Falta ingresar el código Previred de una AFP utilizada para un afiliado voluntario.", true);
}

// ---------------------------------------------------------------------------
// Former regime, desahucio, Fonasa, accident insurance with the public
// insurer, family-allowance discount: fields 62 to 74.
// ---------------------------------------------------------------------------

void GenPrevOld::RegimenAntiguo() {
    if (Num("Regimen") == 1) {
        const double tasa = Num("PorcRegAnt");
        // An IdExCajaReg of -2 takes the fixed code; any other value uses the former fund's
        // Previred code.
        M(62) = Num("IdExCajaReg") == -2 ? "0901" : Txt("CodExCajaReg");
        // The stored rate is written as a percentage: 0.1884 gives "18.84". For a taxable 500000,
        // field 65 is 94200.
        M(63) = PrevNumero(tasa * 100, "00.00");
        M(64) = Plano("ImponPrev");
        M(65) = PrevTxt(Redondea(Num("ImponPrev") * tasa, 0));
        Monto(M(65));
        if (actual_ > 0) {
            C(62) = M(62);
            C(63) = M(63);
            const double mov = PrevValor(C(kPrevCodMov));
            // Movements 13 and 14 round the suspension's taxable amount; other codes write it as
            // stored.
            C(64) = mov == 13 || mov == 14 ? PrevTxt(Redondea(Num("ImponAfp21227"), 0)) : Plano("ImponAfp21227");
            C(65) = PrevTxt(Redondea(Num("ImponAfp21227") * tasa, 0));
        }
    }
    M(66) = "0";
    M(67) = "0";
    M(68) = PrevNumero(0, "00.00");
    M(69) = "0";
    // IdIsapre 1 is handled here because Isapre returns for 1 or less. Field 64 is written by
    // several branches in turn, and the last one to run decides it.
    if (Num("IdIsapre") == 1) {
        M(64) = Plano("ImponPrev");
        // With a caja, the CCAF share is taken out: 35000 with a CCAF of 2000 gives 33000.
        M(70) = idCaja_ > 0 ? PrevTxt(Num("CotizIsapre") - Num("CCAF")) : Plano("CotizIsapre");
        Monto(M(70));
        if (Num("CotSalud21227") > 0 && actual_ > 0) {
            C(75) = Txt("CodIsapre");
            C(64) = Plano("ImponAfp21227");
            C(70) = idCaja_ > 0 ? PrevTxt(Num("CotSalud21227") - Num("CotCCAF21227")) : Plano("CotSalud21227");
        }
    }
    if (idMutual_ == 0) {
        if (Num("ImponPrev") == 0 && Num("SegAccSanna") > 0) {
            M(64) = Plano("ImponSanna");
            M(71) = Plano("SegAccSanna");
        } else {
            M(64) = Plano("ImponPrev");
            M(71) = Num("SegAcc") != 0 ? Plano("SegAcc") : Plano("SegAccEmpl");
        }
        Monto(M(71));
        if (actual_ > 0) {
            C(64) = Plano("ImponAfp21227");
            C(71) = Plano("CotAcc21227");
        }
    }
    M(72) = "0";
    // The family allowance goes in field 73 only without a caja; with one, Caja puts it in field
    // 91.
    if (idCaja_ == 0) M(73) = Plano("AsigFamiliar");
    M(74) = "0";
}

// ---------------------------------------------------------------------------
// Health insurer: fields 75 to 82 and the suspension line's share.
// ---------------------------------------------------------------------------

void GenPrevOld::Isapre() {
    M(75) = Txt("CodIsapre");
    // An empty code becomes "00", also for workers with no Isapre.
    if (M(75).empty()) M(75) = "00";
    // The return skips every field from 76 to 82, so field 82 keeps its default for these workers.
    if (Num("IdIsapre") <= 1) return;
    M(76) = Texto(Txt("NumContIsapre"), 16);
    if (PrevValor(Txt("CodIsapre")) <= 0) Observa("Falta ingresar el código Previred de una Isapre.", true);
    const double plan = Num("ValorUFIsapre");
    M(77) = Plano("ImponPrev");
    M(78) = plan < 100 ? "2" : "1";
    M(79) = PrevTxt(plan);
    M(80) = PrevTxt(Num("CotizIsapre") - Num("AdicIsapre"));
    Monto(M(80));
    M(81) = Plano("AdicIsapre");
    Monto(M(81));
    if (actual_ > 0) {
        C(75) = M(75);
        C(77) = Plano("ImponAfp21227");
        const double salud = Num("CotSalud21227");
        if (salud > 0) {
            // The compulsory 7 % of the suspended part; the rest is the
            // additional contribution.
            const double siete = std::nearbyint(Num("ImponAfp21227") * 0.07);
            if (salud > siete) {
                C(80) = PrevTxt(siete);
                C(81) = PrevTxt(salud - siete);
            } else {
                C(80) = PrevTxt(salud);
            }
        }
    }
    M(82) = "0";
}

// ---------------------------------------------------------------------------
// Caja de Compensación: fields 83 to 95, the instalments of other Cajas on
// further lines.
// ---------------------------------------------------------------------------

void GenPrevOld::Caja() {
    // Only a company with a caja and a non-patronal worker fill fields 83, 84 and 91 here.
    if (idCaja_ > 0 && Num("Patronal") == 0) {
        M(83) = codCaja_;
        M(84) = Plano("ImponPrev");
        if (Num("IdIsapre") == 1) {
            M(90) = Plano("CCAF");
            Monto(M(90));
            if (actual_ > 0) {
                C(83) = M(83);
                C(84) = Plano("ImponAfp21227");
                C(90) = Plano("CotCCAF21227");
            }
        }
        M(91) = PrevTxt(Num("AsigFamiliar") + Num("CargasRetro"));
    }
    // The instalment fields are zeroed on every line before any instalment is added, so the main
    // line's sums start at 0.
    for (PrevLinea& l : rec_)
        for (int c = 85; c <= 89; ++c) l[static_cast<size_t>(c)] = "0";

    // Without a company caja, the first credit's caja becomes the main line's caja.
    int32_t cajaPrincipal = idCaja_;
    int32_t ultimaCaja = 0;
    int ultimaLinea = 0;
    // O puts the company caja's credits first. Ordering by IdCaja then keeps each other caja's
    // rows together, so each caja opens only one further line.
    Consulta q("SELECT CredCaja.IdCaja, TipoValor, TipoDesc, ValorCuota, ValorCuotaPs, CodPrevired as CodCaja"
               " , CASE WHEN CredCaja.IdCaja = ? THEN 0 ELSE 1 END as O FROM CredCaja "
               " INNER JOIN Cajas ON CredCaja.IdCaja = Cajas.IdCaja "
               " WHERE CredCaja.IdEmpl=? AND CredCaja.IdEmpresa = ? AND CredCaja.AnoMes = ?"
               " ORDER BY O, CredCaja.IdCaja, CredCaja.IdCredCaja",
               {DbValue(idCaja_), DbValue(idEmpl_), DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)});
    for (; !q.Eof(); q.MoveNext()) {
        const int32_t idCaja = q.Lng("IdCaja");
        if (idCaja <= 0) continue;
        const int32_t tipo = q.Lng("TipoDesc");
        // Types 0 to 4 map to fields 85 to 89.
        const bool tipoValido = tipo >= 0 && tipo <= 4;
        const double cuota = q.Dbl("ValorCuotaPs");
        const std::string codigo = q.Txt("CodCaja");
        if (!tipoValido)
            Observa("Adv: Un descuento de Caja de Compensación de $" + Format(cuota, "#,##0") +
                        " tiene un tipo desconocido (" + std::to_string(tipo) + ") y no se declara en el archivo.",
                    false);
        // This warns on every row of another caja, so without a company caja every row warns.
        if (idCaja != idCaja_)
            Observa("Adv. Previred podría no aceptar descuentos de una CCAF que no sea la de la empresa ($" +
                        Format(cuota, "#,##0") + "), debe verificar directamente con Previred.",
                    false);
        // The main caja's instalments are summed by type: two of type 1, of 10000 and 5000, give
        // 15000 in field 86.
        if (cajaPrincipal <= 0 || cajaPrincipal == idCaja) {
            if (cajaPrincipal <= 0) {
                M(83) = codigo;
                M(84) = Plano("ImponPrev");
                cajaPrincipal = idCaja;
            }
            if (tipoValido) {
                std::string& campo = M(85 + tipo);
                campo = PrevTxt(ValDbl(campo) + cuota);
                Monto(campo);
            }
            // Because of this continue, only rows of other cajas reach the missing-code check
            // below.
            continue;
        }
        if (idCaja != ultimaCaja) {
            ultimaCaja = idCaja;
            const int siguiente = PrevBuscaLinea(rec_, ultimaLinea + 1);
            if (siguiente == 0) {
                SinLineas("los descuentos de otra Caja de Compensación");
                break;
            }
            ultimaLinea = siguiente;
            F(ultimaLinea, kPrevTipoLinea) = std::string(kLineaAdicional);
            F(ultimaLinea, 83) = codigo;
            F(ultimaLinea, 84) = Plano("ImponPrev");
        }
        // On another caja's line, the amount is set rather than summed.
        if (tipoValido) F(ultimaLinea, 85 + tipo) = PrevTxt(cuota);
        // A blank code excludes the worker only when the instalment is positive.
        if (cuota > 0 && TrimBlanks(codigo).empty())
            Observa("Falta ingresar el código Previred de una Caja de Compensación utilizada para un " +
                        (tipoValido ? std::string(TiposCredCaja[static_cast<size_t>(tipo)])
                                    : "descuento de tipo " + std::to_string(tipo)) +
                        ".",
                    true);
    }
    nExtra_ = std::max(nExtra_, ultimaLinea);
    for (int c = 92; c <= 95; ++c) M(c) = "0";
}

// ---------------------------------------------------------------------------
// Mutual, unemployment insurance, subsidy payer, cost centre: fields 96 to
// 105 (and 26 for the AFP that collects a worker's unemployment insurance).
// ---------------------------------------------------------------------------

void GenPrevOld::MutualCesantia() {
    for (int c = 96; c <= 99; ++c) M(c) = "0";
    // A mutual needs a code that is a non-zero number and a non-zero id.
    if (PrevValor(codMutual_) != 0 && idMutual_ != 0) {
        // A patronal worker is declared to the mutual only when SegAccPat is set. The suspension
        // line below is written either way.
        if (Num("Patronal") == 0 || Num("SegAccPat") != 0) {
            M(96) = codMutual_;
            if (Num("ImponPrev") == 0 && Num("SegAccSanna") > 0) {
                M(97) = Plano("ImponSanna");
                M(98) = Plano("SegAccSanna");
            } else {
                M(97) = Plano("ImponPrev");
                M(98) = Num("SegAcc") != 0 ? Plano("SegAcc") : Plano("SegAccEmpl");
            }
            Monto(M(98));
        }
        if (actual_ > 0) {
            C(96) = codMutual_;
            C(97) = Plano("ImponAfp21227");
            C(98) = Plano("CotAcc21227");
        }
    }
    if (Num("ImponSegCes") > 0) {
        M(100) = Plano("ImponSegCes");
        M(101) = Plano("SegCes");
        M(102) = Plano("SegCesEmpl");
        Monto(M(101));
        Monto(M(102));
        // A worker without an AFP takes the collecting AFP in field 26, which overwrites any
        // Cuenta 2 code set by Afp. A missing code excludes the worker.
        if (Num("IdAFP") <= 0) {
            if (PrevValor(Txt("CodAFPRec")) > 0)
                M(26) = Txt("CodAFPRec");
            else
                Observa("Falta el código de la AFP recaudadora del Seguro de Cesantía (" + Txt("AFPRec") + ").", true);
        }
    }
    if ((Num("CotSCesTrab21227") > 0 || Num("CotSCesEmpr21227") > 0) && actual_ > 0) {
        C(100) = Plano("ImponSC21227");
        C(101) = Plano("CotSCesTrab21227");
        C(102) = Plano("CotSCesEmpr21227");
        if (PrevValor(Txt("CodAFPRec")) > 0) C(26) = PrevCodigo2(Txt("CodAFPRec"));
    }
    M(103) = "0";
    M(104) = "0";
    // Only the main line gets the cost centre here; Imprime copies it into each printed further
    // line.
    M(kPrevCentroCosto) = op_.incluirCCostos ? Texto(Txt("CCosto"), 20) : " ";
}

}  // namespace

// Each call builds a new GenPrevOld, so no run state carries over from one run to the next.
// CorreArchivo supplies the result the run fills.
ResultadoArchivo GenFilePreviredOld(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs) {
    // A query that cannot be read stops the run.
    return prev::CorreArchivo("GenFilePreviredOld",
                              "No se pudo generar el archivo; el archivo anterior, si lo había, quedó sin cambios.",
                              [&](ResultadoArchivo& res) { GenPrevOld(ctx, op, obs, res).Corre(); });
}

}  // namespace qsr
