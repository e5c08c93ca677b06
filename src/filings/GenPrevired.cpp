// The monthly contribution file: checks before the run, the selection of
// the month's stored payslips, the worker loop, the arrangement, order and
// types of a worker's lines, and the writing of the file (see GenPrevired.h).
// The fields themselves are filled by the steps of PreviredCamposTrab.cpp
// and PreviredCamposInst.cpp.
#include "filings/GenPrevired.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/AppState.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "filings/GenPreviredInterno.h"
#include "filings/PreviredValores.h"
#include "payroll/EstadoLiq.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

namespace fs = std::filesystem;

// Line end of every file line; also breaks the lines inside notice texts.
const std::string kCrLf = "\r\n";

// The selection: one row per stored payslip of the month (and per Law
// 21.227 movement of it, which the run reads once), ordered by RUT.
std::string SqlSeleccion(const PayrollContext& ctx, int32_t idCCosto) {
    // The columns are read by name through Col, Leido and Num, so a renamed alias here must be
    // renamed where it is read. The ORDER BY keeps rows of one RUT next to each other, which the
    // run's same-RUT checks (mismoRut_, rutAnteriorNum_) rely on; IdEmpl as the last key makes
    // ties come out in a fixed order.
    return "SELECT Sueldos.IdEmpl, RUT, ApPaterno, ApMaterno, Nombres, Sexo, Nacional, Empleados.RolPrivado," +
           SqlNombreEmpl(true, "Empleados", false) +
           ", r.Regimen, FNacim, r.Pensionado, eh.IdAFP, eh.IdExCajaReg, Empleados.PorcRegAnt"
           ", ExCajasReg.CodPrevired as CodExCajaReg, r.DiasNoTrab, r.DiasLic, r.AsigFamiliar"
           ", NCargasFam, NCargasMat, NCargasInv, TramoAsigFam, r.DiasTrab, r.DiasTrabReal, r.DiasTrabLib, "
           "Sueldos.DiasMensuales"
           ", r.ImponPrev, AFP.AFP, AFP.CodPrevired as CodAFP, eh.Patronal, eh.OptSegCes"
           ", IsapreEmp.IdIsapre, Isapres.Isapre, Isapres.CodPrevired as CodIsapre, IsapreEmp.NumContrato as "
           "NumContIsapre"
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
           "r.CotSis21227, r.CotSalud21227, r.CotAcc21227, r.CotSCesTrab21227, r.CotSCesEmpr21227, r.CotCCAF21227"
           ", r.ImponAcc21227"
           ", eh.TasaIndemTE, r.IndemTE"
           ", r.MontoCovid"
           ", Sueldos.AFP_FCS" +
           prev::SqlDesdeMes(ctx, idCCosto, "QMov21227") +
           " ORDER BY Empleados.RUT, Empleados.FIngreso, Empleados.ApPaterno, Empleados.ApMaterno, "
           "Empleados.Nombres, Sueldos.IdEmpl";
}

}  // namespace

// Example: carpetaBase empty and anoMes 202403 give WorkDir + "/Previred/2024-03", or
// "/DTrabajo/2024-03" for the directorate.
std::string CarpetaPrevired(const OpcionesPrevired& op) {
    // An empty carpetaBase falls back to the work folder.
    const std::string base = op.carpetaBase.empty() ? QelEnv.WorkDir : op.carpetaBase;
    const char* carpeta = op.receptor == ReceptorArchivo::Previred ? "Previred" : "DTrabajo";
    return base + "/" + carpeta + "/" + std::to_string(op.anoMes / 100) + "-" + Format(op.anoMes % 100, "00");
}

// Example: RUT 76123456, idCCosto 5, textoCCosto " 12 - Ventas ", anoMes 202403, Previred:
// "76123456_12_202403.txt"; with bGratif "76123456_Gratif_12_202403.txt".
std::string RutaArchivoPrevired(const PayrollContext& ctx, const OpcionesPrevired& op, bool bGratif) {
    std::string nombre = op.nombreConRut ? std::to_string(ctx.empresa.Rut) : ctx.empresa.RazonSoc;
    if (bGratif) nombre += "_Gratif";
    if (op.idCCosto > 0) {
        std::string codigo = TrimBlanks(op.textoCCosto);
        // Only the text before the first hyphen is the code; without a hyphen the whole trimmed
        // text is used.
        if (const size_t guion = codigo.find('-'); guion != std::string::npos)
            codigo = TrimBlanks(codigo.substr(0, guion));
        nombre += "_" + codigo;
    }
    nombre += "_" + std::to_string(op.anoMes);
    nombre += op.receptor == ReceptorArchivo::Previred ? ".txt" : ".csv";
    // Only the name is cleaned; the folder part is joined as built.
    return CarpetaPrevired(op) + "/" + CleanFileName(nombre);
}

// The result is filled by reference while GenPrev runs and returned once CorreArchivo ends, with
// or without an exception.
ResultadoArchivo GenFilePrevired(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs) {
    // A failure outside a worker is the checks' or the selection's query.
    return prev::CorreArchivo("GenFilePrevired", "No se pudo generar el archivo.",
                              [&](ResultadoArchivo& res) { prev::GenPrev(ctx, op, obs, res).Corre(); });
}

namespace prev {

// The nine opening parentheses are closed one by one by the first nine joins; the Law 21.227 join
// comes last, outside them. movs21227 is pasted into the text as it is, so it must be a table name
// or a parenthesised query. Being a LEFT JOIN, a payslip with two such movements gives two rows.
// The inner joins leave out a payslip with no Resumen or Empleados row. The five placeholders
// take, in order, company, company, month, company, month.
std::string SqlDesdeMes(const PayrollContext& ctx, int32_t idCCosto, const std::string& movs21227) {
    return " FROM ((((((((( Sueldos INNER JOIN Resumen as r ON Sueldos.IdEmpresa = r.IdEmpresa AND Sueldos.IdEmpl = "
           "r.IdEmpl And Sueldos.AnoMes = r.AnoMes)"
           " INNER JOIN Empleados ON Sueldos.IdEmpresa=Empleados.IdEmpresa AND Sueldos.IdEmpl=Empleados.IdEmpl)"
           " LEFT JOIN IsapreEmp ON Sueldos.IdEmpresa=IsapreEmp.IdEmpresa AND Sueldos.IdEmpl=IsapreEmp.IdEmpl AND "
           "Sueldos.AnoMes=IsapreEmp.AnoMes)"
           " LEFT JOIN Isapres ON IsapreEmp.IdIsapre = Isapres.IdIsapre)"
           " LEFT JOIN EmplHist as eh ON Sueldos.IdEmpresa=eh.IdEmpresa And Sueldos.AnoMes=eh.AnoMes And "
           "Sueldos.IdEmpl=eh.IdEmpl)"
           " LEFT JOIN AFP ON eh.IdAFP = AFP.IdAFP)"
           " LEFT JOIN AFP as AFPRec ON Empleados.IdAFPRecSegCes = AFPRec.IdAFP)"
           " LEFT JOIN CCostos ON CCostos.IdEmpresa = Sueldos.IdEmpresa And CCostos.IdCCosto = Sueldos.IdCCosto)"
           " LEFT JOIN ExCajasReg ON ExCajasReg.IdExCajaReg = eh.IdExCajaReg)"
           " LEFT JOIN " +
           movs21227 +
           " as qm ON r.idEmpresa=qm.idEmpresa And r.AnoMes=qm.AnoMes And r.idEmpl=qm.idEmpl"
           " WHERE Empleados.IdEmpresa = ? AND Sueldos.IdEmpresa = ? AND Sueldos.AnoMes = ? AND r.IdEmpresa = ?"
           " AND r.AnoMes = ? AND Empleados.NoLibroRemu = 0" +
           SqlFiltroCCosto(ctx, idCCosto, "");
}

// create_directories with an error code does not throw; a folder that already exists leaves ec
// clear and counts as made.
bool CreaCarpetaArchivo(const OpcionesPrevired& op) {
    const std::string carpeta = CarpetaPrevired(op);
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    if (!ec) return true;
    Informa({TipoAviso::Advertencia, "No se pudo crear la carpeta " + carpeta + kCrLf + ec.message()});
    return false;
}

// The registry is in place for the whole run, the catch included, so the failure message given
// there is still recorded in res.avisos. Only std::exception is caught; the counts the run reached
// stay in res, with ok false.
ResultadoArchivo CorreArchivo(const char* quien, const std::string& mensaje,
                              const std::function<void(ResultadoArchivo& res)>& corre) {
    // Declared before the registry, so the registry's reference to res.avisos stays valid until
    // the registry is gone.
    ResultadoArchivo res;
    RegistroAvisos registro(res.avisos);
    try {
        corre(res);
    } catch (const std::exception& e) {
        SetErr(e);
        WriteLog(std::string(quien) + ": " + e.what());
        InformaError(mensaje);
        res.ok = false;
    }
    return res;
}

// Only references are kept: ctx, op, obs and res must outlive the object, as the temporary in
// GenFilePrevired does.
GenPrev::GenPrev(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs, ResultadoArchivo& res)
    : ctx_(ctx), op_(op), obs_(obs), res_(res) {}

void GenPrev::Avisa(TipoAviso tipo, const std::string& texto) { Informa({tipo, texto}); }

void GenPrev::Corre() {
    // Month values.
    anoMes_ = op_.anoMes;
    // Example: 202403 gives ano 2024, mes 3 and periodo_ "032024".
    const int ano = anoMes_ / 100, mes = anoMes_ % 100;
    periodo_ = Format(mes, "00") + std::to_string(ano);
    // Day 0 of the next month is the last day of this one: 202402 gives 29 February 2024 and
    // largoMes_ 29; for December, month 13 rolls over to January of the next year, so day 0 is 31
    // December.
    ultimoDia_ = static_cast<int32_t>(DateSerialVb(ano, mes + 1, 0));
    largoMes_ = DayVb(ultimoDia_);
    // A UF of 0 or less is caught by Chequeos before any worker is read.
    uf_ = GetValorUF(anoMes_, 0);
    // A month without parameters has shown its message; it then counts as
    // not set by bracket and stops at that check.
    if (!LoadMesEmpr(ctx_, anoMes_, mes_)) mes_ = MesEmpr{};

    // Checks before the run.
    if (!Chequeos()) return;

    // The file itself is written once complete.
    res_.ruta = RutaArchivoPrevired(ctx_, op_, false);

    // Preparation and the employer salaries without accident insurance.
    RegistroPorDefecto();
    // Cleared only after the checks pass, so a run stopped by a check leaves the sink's earlier
    // rows in place.
    obs_.Limpia();
    ObservaPatronales();
    // Read before the loop, since each row consults the set.
    LeeLey21227Repetidos();

    // The selection and the worker loop.
    DbParams p;
    // The order of the bound values must follow the placeholders of SqlDesdeMes: company twice,
    // month, company, month.
    for (int i = 0; i < 2; ++i) p.emplace_back(ctx_.empresa.idEmpresa);
    p.emplace_back(anoMes_);
    p.emplace_back(ctx_.empresa.idEmpresa);
    p.emplace_back(anoMes_);
    const std::string sql = SqlSeleccion(ctx_, op_.idCCosto);
    rs_ = OpenRs(DbSession.Db, sql, p, false);
    // A failed open throws; CorreArchivo reports it and no file is written. Without an error
    // number from the session, kErrInternal is used.
    if (!rs_) throw QsrError(DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal, DbSession.LastErrText);
    // Closes the recordset if a step throws out of the loop; on the normal path CloseRs below does
    // it.
    RsCloser cierre(rs_);
    for (; !rs_->Eof(); rs_->MoveNext()) {
        // Read first, because the Law 21.227 sets are keyed by it.
        idEmpl_ = Col("IdEmpl").Lng();
        // A private-roll worker is skipped for a user without the right.
        if (Num("RolPrivado") != 0 && !ctx_.usuario.RolPrivado) {
            if (!avisoRolPrivado_) {
                avisoRolPrivado_ = true;
                Avisa(TipoAviso::Informacion,
                      "Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo.");
            }
            continue;
        }
        // A worker with two Law 21.227 movements comes once per movement;
        // only his first row is read.
        const bool repetido = repetidos21227_.count(idEmpl_) > 0;
        // insert().second is false from the second row of the same worker on. The first row goes
        // through the branch below with fin still Invalido, so the worker is counted in
        // noAgregados and no line is written for him.
        if (repetido && !vistos21227_.insert(idEmpl_).second) continue;

        FinTrabajador fin = FinTrabajador::Invalido;
        if (repetido) {
            // Only the name and RUT are read, so the observation names the worker and the next
            // row's same-RUT test compares against him.
            nombre_ = Leido("Nombre");
            rut_ = NumeroRutTexto(Leido("RUT"));
            rutAnteriorTxt_ = std::to_string(rut_);
            Observa("Tiene más de un movimiento de la Ley 21.227 en el mes y el archivo admite uno por trabajador; "
                    "debe declararlo directamente en Previred.",
                    true);
        } else {
            fin = Trabajador();
        }
        // A worker the user excluded is not counted and leaves rutAnteriorNum_ as it was, so the
        // next worker's line type compares with the last counted one.
        if (fin == FinTrabajador::Excluido) {
            RegistroPorDefecto();
            continue;
        }
        if (fin == FinTrabajador::Valido) {
            // FinValido must run first: it decides whether the main line is written and moves data
            // to the Law 21.227 line before the lines are ordered.
            FinValido();
            OrdenaYEscribe();
        } else {
            ++res_.noAgregados;
        }
        // Every line and l21227_ go back to their defaults before the next row.
        RegistroPorDefecto();
        // Updated for an invalid worker too; OrdenaYEscribe compares it with the next worker's RUT
        // field.
        rutAnteriorNum_ = rut_;
        ++res_.trabajadores;
    }
    CloseRs(rs_);

    // The file, then the closing messages; with no line to write, no file,
    // and a file of that name from before stays.
    if (res_.lineas == 0) {
        MensajesFinales();
        return;
    }
    // The folder is made only now that there is something to write.
    if (!CreaCarpetaArchivo(op_)) return;
    res_.ok = EscribeArchivo();
    // The closing messages, including the path notice, are given only after a successful write.
    if (res_.ok) MensajesFinales();
}

bool GenPrev::Chequeos() {
    const int32_t idEmpresa = ctx_.empresa.idEmpresa;
    // COVID-19 insurance paid outside Previred.
    if (anoMes_ >= 202106 && (mes_.idCiaCovid == 0 || mes_.idCiaCovid == 255)) {
        Consulta q("SELECT idEmpl FROM Sueldos WHERE idEmpresa=? And AnoMes=? And SegCovid > 0",
                   {DbValue(idEmpresa), DbValue(anoMes_)});
        if (!q.Eof()) {
            if (mes_.idCiaCovid == 255)
                Avisa(TipoAviso::Informacion,
                      "Recuerde que este mes debe pagar el Seguro COVID-19 directamente en la compañia de su elección, "
                      "ya que no se seleccionó ninguna de las compañias que tiene convenio con Previred.");
            else
                Avisa(TipoAviso::Advertencia,
                      "No se ha seleccionado la compañia para el Seguro COVID-19, esto debe hacerlo en los Parámetros "
                      "Mensuales.");
        }
    }
    // Salary rows without a stored payslip.
    AvisoSinLiqExport(idEmpresa, anoMes_, op_.idCCosto, true);
    // The Caja's code.
    if (mes_.idCCAF > 0) {
        // A Caja chosen without a code stops the run.
        if (TrimBlanks(mes_.CodCCAF).empty()) {
            Avisa(TipoAviso::Advertencia, "Falta ingresar el código de la CCAF (" + mes_.CCAF + ").");
            return false;
        }
        codCCAF_ = mes_.CodCCAF;
    } else {
        // With no Caja, the code is a single blank.
        codCCAF_ = " ";
    }
    // Family allowance by bracket and number of dependants.
    if (!mes_.AsigFamPorTramo) {
        // Not by bracket stops the run, because Previred needs the bracket code and number of
        // dependants.
        Avisa(TipoAviso::Advertencia,
              "Previred requiere que se indique el código del Tramo de Asignación Familiar y la cantidad de cargas, por "
              "lo tanto en los parámetros mensuales se debe seleccionar la opción 'Por tramo y número de cargas' y "
              "completar la información necesaria.");
        return false;
    }
    // The accident insurer's code.
    if (mes_.CodMutual.empty()) {
        // An empty accident-insurer code stops the run.
        Avisa(TipoAviso::Advertencia,
              "Falta completar el código de Previded de la Mutual o ISL (" + ProperCase(mes_.Mutual) + ").");
        return false;
    }
    // Without the month's UF the substitute income (field 31) would be
    // negative: no file rather than a wrong one.
    if (uf_ <= 0) {
        Avisa(TipoAviso::Advertencia, "Falta el valor de la UF para " + FmtAnoMes(anoMes_, 0) + "." + kCrLf +
                                          "No se generó el archivo, porque sin ella no se puede calcular la renta "
                                          "imponible sustitutiva (campo 31).");
        return false;
    }
    // Cost centres must exist in Previred as they are here.
    if (op_.incluirCCostos && ItemsCCosto(ctx_, true).items.size() > 1)
        Avisa(TipoAviso::Informacion,
              "Si usa Centros de Costo, en Previred debe ingresarlos en 'Datos Empresa' exactamente igual como están en "
              "el sistema, respetando mayúsculas, minúsculas y signos.");
    // Reached only when none of the stopping checks failed; the COVID-19 and cost-centre notices
    // are informative only.
    return true;
}

void GenPrev::ObservaPatronales() {
    // The list keeps to the workers the run may declare: the chosen cost
    // centre and, for a user without the right, not the private roll.
    std::string sql = "SELECT " + SqlNombreEmpl(true, "e", false) +
                      " FROM Sueldos as s INNER JOIN Empleados as e ON s.idEmpresa=e.idEmpresa And s.idEmpl=e.idEmpl"
                      " WHERE s.IdEmpresa = ? AND s.AnoMes = ? AND e.NoLibroRemu = 0"
                      " And (e.Patronal <> 0 And e.SegAccPat = 0 )" +
                      SqlFiltroCCosto(ctx_, op_.idCCosto, "s");
    // The same private-roll rule the worker loop applies, so no observation names a worker the
    // file leaves out for that reason.
    if (!ctx_.usuario.RolPrivado) sql += " AND (e.RolPrivado = 0 OR e.RolPrivado IS NULL)";
    // One observation row per matching worker; it does not leave the worker out.
    for (Consulta q(sql, {DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)}); !q.Eof(); q.MoveNext())
        obs_.Agrega(ProperCase(q.Txt("Nombre")), "Tiene Sueldo Patronal y no paga Seguro de Accidentes.");
}

void GenPrev::LeeLey21227Repetidos() {
    // Counts each worker's movements of types 13 to 15 in the month and keeps only workers with
    // more than one.
    Consulta q("SELECT IdEmpl, Count(*) as N FROM MovPersonal WHERE IdEmpresa=? AND AnoMes=? AND TipoMov BETWEEN 13 "
               "AND 15 GROUP BY IdEmpl HAVING Count(*) > 1",
               {DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)});
    for (; !q.Eof(); q.MoveNext()) repetidos21227_.insert(q.Lng("IdEmpl"));
}

void GenPrev::RegistroPorDefecto() {
    // Every line of rec_ takes the default values; l21227_ at 0 makes Tiene21227 false until a
    // worker's movement sets it again.
    const PrevLinea def = LineaPorDefecto();
    for (PrevLinea& l : rec_) l = def;
    l21227_ = 0;
}

// ---------------------------------------------------------------------------
// One worker.
// ---------------------------------------------------------------------------

DbValue GenPrev::Col(const char* nombre) const { return rs_->Value(nombre); }

// NULL texts come back as "", per the header's rule for Col.
std::string GenPrev::Leido(const char* nombre) const { return Col(nombre).Str(); }

double GenPrev::Num(const char* nombre) const { return Col(nombre).Dbl(); }

// PrevValor of the text takes the code's leading number.
double GenPrev::NumCod(const char* nombre) const { return PrevValor(Leido(nombre)); }

// The field is rewritten as text through PrevTxt after adding the sum to its current value.
void GenPrev::Suma(std::string& campo, double suma) { campo = PrevTxt(PrevValor(campo) + suma); }

// The row is always added; only bExcluye marks the worker invalid, which Trabajador turns into
// Invalido.
void GenPrev::Observa(const std::string& texto, bool bExcluye) {
    obs_.Agrega(ProperCase(nombre_), texto);
    if (bExcluye) valido_ = false;
}

bool GenPrev::SiguienteLinea(int& cursor, std::string_view tipo) {
    cursor = PrevBuscaLinea(rec_, cursor + 1);
    if (cursor > 0) return true;
    // The main line is never written over.
    Observa("No quedan líneas libres para " + std::string(tipo) +
                " (el archivo admite 16 líneas por trabajador); debe declararlo directamente en Previred.",
            true);
    return false;
}

// The steps fill rec_ in array order, and later steps use what earlier ones set (CampoDias reads
// the stored payslip).
FinTrabajador GenPrev::Trabajador() {
    struct Paso {
        int campo;
        void (GenPrev::*fn)();
    };
    // campo only names the step's first field in the log and the observation, and indexes
    // PrevTitulos.
    static constexpr Paso kPasos[] = {
        {1, &GenPrev::CampoRut},          {3, &GenPrev::CamposNombre},      {6, &GenPrev::CamposSexoPeriodo},
        {11, &GenPrev::CampoRegimen},     {12, &GenPrev::CampoTipoTrabajador}, {13, &GenPrev::CampoDias},
        {15, &GenPrev::Movimientos},      {18, &GenPrev::CamposAsigFam},    {27, &GenPrev::BloqueAFP},
        {29, &GenPrev::CampoSIS},         {30, &GenPrev::CampoCuenta2},     {31, &GenPrev::CamposSustitutiva},
        {37, &GenPrev::CamposTrabPesado}, {40, &GenPrev::ContratosAPVI},    {45, &GenPrev::ContratosAPVC},
        {50, &GenPrev::AfiliadoVoluntario}, {62, &GenPrev::ExCaja},         {66, &GenPrev::Desahucio},
        {70, &GenPrev::Fonasa},           {71, &GenPrev::AccidenteISL},     {72, &GenPrev::Campos72a74},
        {75, &GenPrev::CodigoSalud},      {76, &GenPrev::Isapre},           {83, &GenPrev::CajaEmpresa},
        {85, &GenPrev::CreditosCaja},     {92, &GenPrev::Campos92a99},      {96, &GenPrev::Mutual},
        {100, &GenPrev::SeguroCesantia},  {103, &GenPrev::PagadorSubsidio}, {105, &GenPrev::CentroCosto},
    };

    // The worker starts.
    valido_ = true;
    // Per-worker state is reset here because the object serves every row of the run.
    excluido_ = false;
    extra_ = 0;
    retiroHasta_ = 0;
    conRetiro_ = false;
    nombre_ = Leido("Nombre");
    rut_ = NumeroRutTexto(Leido("RUT"));
    const std::string rutTxt = std::to_string(rut_);
    // True when the previous row read had the same RUT, including a repeated Law 21.227 row or an
    // excluded worker, since both set rutAnteriorTxt_.
    mismoRut_ = rutTxt == rutAnteriorTxt_;
    rutAnteriorTxt_ = rutTxt;
    // Finiquit 0 means the worker is not terminated.
    noTerminado_ = Num("Finiquit") == 0;

    // Law 21.227: the worker is declared, with a warning.
    if (Num("T21227") > 0) {
        l21227_ = kLinea21227;
        ++res_.ley21227;
        Observa("Acogido a Ley 21.227, podría tener advertencias al cargar el archivo en Previred.", false);
    }

    // The fields in file order.  A step that fails leaves the worker
    // out with the field named, rather than a line with a wrong value.
    for (const Paso& paso : kPasos) {
        // A throwing step stops the worker at once: it is logged, noted with the field's title,
        // and the later steps do not run.
        try {
            (this->*paso.fn)();
        } catch (const std::exception& e) {
            WriteLog("GenFilePrevired: " + nombre_ + ", campo " + std::to_string(paso.campo) + ": " + e.what());
            Observa("No se pudo obtener el campo " + std::to_string(paso.campo) + " (" +
                        PrevTitulos()[static_cast<size_t>(paso.campo)] + "): " + e.what() +
                        ". No se incluyó en el archivo.",
                    true);
            return FinTrabajador::Invalido;
        }
        // Checked after each step, so no step runs after the user excludes the worker.
        if (excluido_) return FinTrabajador::Excluido;
    }
    // A step may also mark the worker invalid through Observa without throwing; all steps still
    // run then.
    return valido_ ? FinTrabajador::Valido : FinTrabajador::Invalido;
}

// ---------------------------------------------------------------------------
// The worker's lines: end adjustments, order, final types, writing.
// ---------------------------------------------------------------------------

void GenPrev::FinValido() {
    // The main line is written when it carries a movement or an amount.
    if (PrevValor(M(kPrevCodMov)) > 0) M(0) = "P";
    // Whether the main line carries amounts decides below whether its worker data moves to the Law
    // 21.227 line.
    const bool montos = PrevLineaConMontos(rec_[0]);
    // A main line that is not written hands its worker data to the Law
    // 21.227 line.
    if (!montos && PrevValor(M(kPrevCodMov)) == 0 && Tiene21227()) {
        // Fields 18 to 22 move only when field 22 is positive; 73 also moves only without a Caja.
        if (PrevValor(M(22)) > 0) {
            if (mes_.idCCAF <= 0) L(73) = M(73);
            for (int c = 18; c <= 22; ++c) L(c) = M(c);
        }
        for (int c : {23, 24, 25}) L(c) = M(c);
        for (int c = 40; c <= 61; ++c) L(c) = M(c);
        for (int c = 85; c <= 89; ++c) L(c) = M(c);
        for (int c : {91, 30, 105}) L(c) = M(c);
    }
    // The additional health contribution of a leave month goes with the
    // suspension.
    if (PrevValor(M(kPrevCodMov)) == 3 && PrevValor(M(77)) == 0 && PrevValor(M(81)) > 0 && Tiene21227()) {
        // Moved to the suspension line and zeroed on the main line so it is not declared twice.
        L(81) = M(81);
        M(81) = "0";
    }
}

void GenPrev::OrdenaYEscribe() {
    // The lines in the order of their keys.
    std::vector<std::pair<std::string, int>> orden;
    // The main line takes part only when something set its type field, such as the "P" set for a
    // movement.
    if (!TrimBlanks(M(0)).empty()) orden.emplace_back(PrevClaveLinea(rec_, 0, l21227_), 0);
    for (int i = 1; i <= extra_; ++i) {
        F(i, kPrevCentroCosto) = M(kPrevCentroCosto);
        orden.emplace_back(PrevClaveLinea(rec_, i, l21227_), i);
    }
    if (Tiene21227()) {
        L(kPrevCentroCosto) = M(kPrevCentroCosto);
        orden.emplace_back(PrevClaveLinea(rec_, kLinea21227, kLinea21227), kLinea21227);
        // With no movement on a main line that has amounts, next to a suspension line of 30 days,
        // the main line's days are set to 30 as well.
        if (PrevValor(L(kPrevDiasTrab)) == 30 && PrevValor(M(kPrevDiasTrab)) == 0 && PrevValor(M(kPrevCodMov)) == 0 &&
            PrevLineaConMontos(rec_[0]))
            M(kPrevDiasTrab) = "30";
    }
    // Pairs compare by key first, then by line index, so equal keys keep the lines in index order.
    std::sort(orden.begin(), orden.end());

    // Final types and writing.
    const std::string totalHaberes = op_.receptor == ReceptorArchivo::DTrabajo ? ";" + Leido("TotalHaberes") : "";
    // For the directorate every line ends with ";" and the worker's total earnings; for Previred
    // nothing is appended.
    for (size_t i = 0; i < orden.size(); ++i) {
        PrevLinea& l = rec_[static_cast<size_t>(orden[i].second)];
        std::string& tipo = l[kPrevTipoLinea];
        if (i == 0) {
            // Only the first line in order may become the main line; this happens when its type is
            // the own-line type and the RUT differs from the previous counted worker.
            if (tipo == kLineaPropia) {
                // A second record of the same RUT stays "02"; otherwise the
                // first line written is the worker's main one.
                if (static_cast<int32_t>(PrevValor(M(kPrevRut))) != rutAnteriorNum_) tipo = kLineaPrincipal;
                // When the first line has amounts and the next one has a positive field 22, fields
                // 19 to 22 and 91 move up to it and are zeroed on the next line, so they appear
                // once.
                if (orden.size() >= 2 && PrevLineaConMontos(l)) {
                    PrevLinea& sig = rec_[static_cast<size_t>(orden[1].second)];
                    if (PrevValor(sig[22]) > 0) {
                        for (int c : {19, 20, 21, 22, 91}) {
                            l[static_cast<size_t>(c)] = sig[static_cast<size_t>(c)];
                            sig[static_cast<size_t>(c)] = "0";
                        }
                    }
                }
            }
        } else {
            // A later line with amounts takes the own-line type; one still without a type is an
            // additional line.
            if (PrevLineaConMontos(l)) tipo = kLineaPropia;
            if (PrevValor(tipo) == 0) tipo = kLineaAdicional;
        }
        // Blank fields 18 and 25 get "D" and "N" so no line leaves them empty.
        if (TrimBlanks(l[18]).empty()) l[18] = "D";
        if (TrimBlanks(l[25]).empty()) l[25] = "N";
        // The joined UTF-8 text is converted to Windows-1252 before it joins the buffer, so
        // contenido_ holds the file's bytes.
        contenido_ += Utf8ToCp1252(JoinPrevFields(l, false) + totalHaberes);
        contenido_ += kCrLf;
        ++res_.lineas;
    }
}

// ---------------------------------------------------------------------------
// The file and the closing messages.
// ---------------------------------------------------------------------------

bool GenPrev::EscribeArchivo() { return GrabaArchivoEntero(res_.ruta, contenido_); }

void GenPrev::MensajesFinales() {
    // The monthly file passes true, so a run whose workers all stayed out gets its own notice.
    MensajesFinalesMes(res_, true, [this](TipoAviso tipo, const std::string& texto) { Avisa(tipo, texto); });
}

// Notices in order: Law 21.227 advice, workers left out, then exactly one of no payslips, no line
// written, or the file's path. Example: trabajadores 5, noAgregados 5, lineas 0 and avisaSinLineas
// true give the left-out warning and then the no-line warning.
void MensajesFinalesMes(const ResultadoArchivo& res, bool avisaSinLineas,
                        const std::function<void(TipoAviso tipo, const std::string& texto)>& avisa) {
    if (res.ley21227 > 0)
        avisa(TipoAviso::Informacion,
              "ATENCIÓN" + kCrLf + kCrLf +
                  "Después de cargar el archivo en Previred NO debe ingresar a ver el detalle de cada trabajador, si lo "
                  "hace, Previred lo toma como ingreso manual y modifica los valores de la cotización de la AFP y SIS." +
                  kCrLf +
                  "Pruebe a usar el link 'Total Nómina por Centro de Costo', en la lista de las nóminas de Previred, "
                  "para revisar lo cargado.");
    if (res.noAgregados > 0)
        avisa(TipoAviso::Advertencia,
              "No se agregaron " + std::to_string(res.noAgregados) + " registros, revise las observaciones.");
    // No worker read means no payslips to declare, whatever the other counts.
    if (res.trabajadores == 0) {
        avisa(TipoAviso::Advertencia,
              "No hay información para generar el archivo." + kCrLf + "Debe emitir las liquidaciones de sueldo.");
    } else if (avisaSinLineas && res.lineas == 0) {
        // The path is shown even though no file was written under it.
        avisa(TipoAviso::Advertencia, "No se escribió ninguna línea en el archivo, porque ningún trabajador quedó "
                                      "incluido; revise las observaciones." + kCrLf + "Archivo: " + res.ruta);
    } else {
        // Reached also when avisaSinLineas is false and no line was written.
        avisa(TipoAviso::Informacion,
              "El archivo para Previred ha sido generado en la siguiente ruta: " + kCrLf + kCrLf + res.ruta);
    }
}

}  // namespace prev
}  // namespace qsr
