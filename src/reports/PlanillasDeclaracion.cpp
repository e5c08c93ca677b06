// The AFP and Isapre declaration workbooks (see PlanillasDeclaracion.h).
#include "reports/PlanillasDeclaracion.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "app/AppState.h"
#include "app/EmpIdentity.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/ResumenMes.h"
#include "services/ExtInfo.h"
#include "services/PlantillaXlsx.h"

namespace qsr {

namespace {

namespace fs = std::filesystem;

// The first page, the "Resumen" sheet, takes 5 employee rows, and each later "Detalle" sheet takes
// 20. With 30 employees, rows 1 to 5 go on Resumen, 6 to 25 on "Detalle" and 26 to 30 on
// "Detalle1".
constexpr int32_t kFilasPrimera = 5;
constexpr int32_t kFilasDetalle = 20;
// Appended to the employee query only when the user lacks the private role, so private-role
// employees stay out of that user's forms; a NULL flag counts as 0.
constexpr const char* kSinRolPrivado = " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
// Always appended, so employees flagged as outside the payroll book never reach a declaration; a
// NULL flag counts as 0.
constexpr const char* kEnLibro = " AND (Empleados.NoLibroRemu=0 OR Empleados.NoLibroRemu IS NULL)";

// Detail field names, each written with the page number as a suffix, and the captions used when a
// base template has to be generated; the list is built once on first call.
const std::vector<CampoPlantilla>& CamposAfp() {
    static const std::vector<CampoPlantilla> c = {
        {"RutEmpl", "RUT"},          {"NomEmpl", "Nombre"},          {"ImpRemu", "Remuneración Imponible"},
        {"CotObli", "Cotización Obligatoria"}, {"Sis", "SIS"},       {"Ahorr", "Cuenta 2"},
        {"RemuImpCS", "Rem. Imponible Seg. Cesantía"}, {"SegCes", "Seg. Cesantía Trabajador"},
        {"CotiEmpl", "Seg. Cesantía Empleador"}, {"CodMovPers", "Cód. Mov."}, {"FIngreso", "Desde"},
        {"FTermino", "Hasta"},
    };
    return c;
}

const std::vector<CampoPlantilla>& CamposIsapre() {
    static const std::vector<CampoPlantilla> c = {
        {"RutEmpl", "RUT"}, {"NomEmpl", "Nombre"}, {"ImpRemu", "Remuneración Imponible"},
        {"Coti", "Cotización"}, {"CotAdic", "Cotización Adicional"},
    };
    return c;
}

// The company block of the Resumen sheet; the last entry is the cell for the institution name,
// whose field name the caller passes ("NombreAFP" or "NombreIsapre").
std::vector<CampoPlantilla> Cabecera(const char* institucion) {
    return {{"Ciudad", "Ciudad"},     {"Comuna", "Comuna"},           {"Direcc", "Dirección"},
            {"RazonSoc", "Razón Social"}, {"Rut", "RUT"},             {"MesAno", "Mes"},
            {"RepLegal", "Representante Legal"}, {"RutRepLegal", "RUT Representante"},
            {"Region", "Región"},     {"Telefono", "Teléfono"},       {institucion, "Institución"}};
}

// Both the payment and the non-payment AFP forms count as AFP; only the Isapre form does not.
bool EsAfp(FormaPlanilla f) { return f != FormaPlanilla::Isapre; }

// Columns are read by position: 0 name, 1 id, 2 template file and, for AFPs only, 3 the
// non-payment template file. A statement that cannot be opened yields an empty list rather than an
// error.
std::vector<InstitucionPlanilla> Lista(const DbRef& db, const std::string& sql, const DbParams& p, bool afp) {
    std::vector<InstitucionPlanilla> r;
    RecordsetPtr rs = OpenRs(db, sql, p);
    if (!rs) return r;
    for (; !rs->Eof(); rs->MoveNext()) {
        InstitucionPlanilla i;
        i.nombre = TrimBlanks(GetField(rs->Fields(0)).Str());
        i.id = GetField(rs->Fields(1)).Lng();
        i.archivo = TrimBlanks(GetField(rs->Fields(2)).Str());
        if (afp) i.archivoNP = TrimBlanks(GetField(rs->Fields(3)).Str());
        r.push_back(std::move(i));
    }
    CloseRs(rs);
    return r;
}

// The employees of the form, in its order: id, RUT and display name.
struct EmpleadoPlanilla {
    int32_t idEmpl = 0;
    std::string rut, nombre;
};

// For AFPs an employee needs a salary row and a history row for the month, and matches when either
// the pension AFP or the unemployment-insurance AFP is the institution. Rows are sorted by
// surnames, names and then the RUT left-padded to 9 characters, so "8123456" sorts as "008123456"
// before "012345678".
std::vector<EmpleadoPlanilla> Empleados(const PayrollContext& ctx, const DbRef& db, FormaPlanilla forma,
                                        int32_t idInst, int32_t anoMes) {
    std::string sql = "SELECT Empleados.idEmpl, Empleados.Rut, " + SqlNombreEmpl(true, "Empleados");
    if (EsAfp(forma))
        sql += " FROM ((Resumen r INNER JOIN Sueldos ON r.idEmpl=Sueldos.idEmpl AND r.idEmpresa=Sueldos.idEmpresa"
               " AND r.AnoMes=Sueldos.AnoMes)"
               " INNER JOIN EmplHist ON r.idEmpl=EmplHist.idEmpl AND r.idEmpresa=EmplHist.idEmpresa"
               " AND r.AnoMes=EmplHist.AnoMes)"
               " INNER JOIN Empleados ON r.idEmpl=Empleados.idEmpl AND r.idEmpresa=Empleados.idEmpresa"
               " WHERE r.idEmpresa=? AND r.AnoMes=? AND (EmplHist.idAFP=? Or EmplHist.idAFPSegCes=?)";
    else
        sql += " FROM (Resumen r INNER JOIN IsapreEmp ON r.idEmpresa=IsapreEmp.idEmpresa"
               " AND r.idEmpl=IsapreEmp.idEmpl AND r.AnoMes=IsapreEmp.AnoMes)"
               " INNER JOIN Empleados ON r.idEmpresa=Empleados.idEmpresa AND r.idEmpl=Empleados.idEmpl"
               " WHERE r.idEmpresa=? AND r.AnoMes=? AND IsapreEmp.idIsapre=?";
    // The bound values follow the placeholders in order: company, month, institution, and for AFPs
    // the institution again for idAFPSegCes.
    DbParams p{DbValue(ctx.empresa.idEmpresa), DbValue(anoMes), DbValue(idInst)};
    if (EsAfp(forma)) p.emplace_back(idInst);
    sql += kEnLibro;
    if (!ctx.usuario.RolPrivado) sql += kSinRolPrivado;
    // An empty list leaves the cost centres unrestricted; the list is inserted into the SQL text,
    // not bound.
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    if (!permitidos.empty()) sql += " AND r.idCCosto IN ( " + permitidos + " )";
    sql += " ORDER BY Empleados.ApPaterno, Empleados.ApMaterno, Empleados.Nombres, Right(" +
           SqlConcat(0, "'000000000'", "Empleados.Rut") + ",9)";
    std::vector<EmpleadoPlanilla> r;
    RecordsetPtr rs = OpenRs(db, sql, p);
    // Unlike the institution lists, a failed read here aborts the declaration.
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los empleados de la planilla");
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back({GetField(rs->Fields("idEmpl")).Lng(), GetField(rs->Fields("Rut")).Str(),
                     TrimBlanks(GetField(rs->Fields("Nombre")).Str())});
    CloseRs(rs);
    return r;
}

// A name the template lacks stops the company block there.
struct NombreFaltante {};

std::string Fecha(int32_t dia) { return FormatDate(dia, "dd/mm/yyyy"); }

}  // namespace

// AFPs are those used as pension AFP in some history row of the company's month; one used only for
// unemployment insurance is not listed.
std::vector<InstitucionPlanilla> AfpsPlanilla(const PayrollContext& ctx, const DbRef& db, int32_t anoMes) {
    return Lista(db,
                 "SELECT DISTINCT AFP.Afp as Afp, AFP.idAfp, AFP.ArchPago, AFP.ArchNoPago"
                 " FROM AFP INNER JOIN EmplHist as eh ON AFP.idAFP=eh.idAFP"
                 " WHERE eh.idEmpresa=? AND eh.AnoMes=? ORDER BY AFP.Afp",
                 {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)}, true);
}

// Institution id 1 is left out of the list.
std::vector<InstitucionPlanilla> IsapresPlanilla(const PayrollContext& ctx, const DbRef& db, int32_t anoMes) {
    return Lista(db,
                 "SELECT DISTINCT Isapres.Isapre, Isapres.idIsapre, Isapres.Archivo"
                 " FROM Isapres INNER JOIN IsapreEmp ON Isapres.idIsapre=IsapreEmp.idIsapre"
                 " WHERE IsapreEmp.idEmpresa=? AND Isapres.idIsapre<>1 AND IsapreEmp.AnoMes=?"
                 " ORDER BY Isapres.Isapre, Isapres.idIsapre",
                 {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)}, false);
}

std::string CarpetaPlanillas() { return QelEnv.WorkDir + "/Planillas"; }

std::string CarpetaDeclaracion(int32_t rutEmpresa) {
    return QelEnv.WorkDir + "/Declarac/" + std::to_string(rutEmpresa);
}

std::string PlantillaBase(FormaPlanilla forma) {
    switch (forma) {
        case FormaPlanilla::Afp: return "PlanillaBaseAFP.xlsx";
        case FormaPlanilla::AfpNoPago: return "NPPlanillaBaseAFP.xlsx";
        case FormaPlanilla::Isapre: break;
    }
    return "PlanillaBaseIsapre.xlsx";
}

// Writes each base template that is missing and leaves existing files as they are. A folder
// creation error is ignored; the directory check decides. The first writer error is returned and
// stops the remaining templates; 0 means all exist.
int32_t AseguraPlantillasBase() {
    std::error_code ec;
    fs::create_directories(CarpetaPlanillas(), ec);
    if (!fs::is_directory(CarpetaPlanillas())) return kErrPathNotFound;
    for (FormaPlanilla f : {FormaPlanilla::Afp, FormaPlanilla::AfpNoPago, FormaPlanilla::Isapre}) {
        const std::string path = CarpetaPlanillas() + "/" + PlantillaBase(f);
        if (FileExist(path)) continue;
        DisenoPlantilla d;
        d.titulo = f == FormaPlanilla::Afp        ? "Planilla de Declaración y Pago de Cotizaciones Previsionales"
                   : f == FormaPlanilla::AfpNoPago ? "Planilla de Declaración y No Pago de Cotizaciones Previsionales"
                                                   : "Planilla de Declaración y Pago de Cotizaciones de Salud";
        d.cabecera = Cabecera(EsAfp(f) ? "NombreAFP" : "NombreIsapre");
        d.detalle = EsAfp(f) ? CamposAfp() : CamposIsapre();
        d.paginas = 5;
        if (const int32_t e = EscribePlantilla(path, d)) return e;
    }
    return 0;
}

// An empty or all-dot cleaned name becomes "_". For the non-payment form, institution "Inst" and
// month 202403, the result is "NPInst_202403.xlsx".
std::string NombreDeclaracion(FormaPlanilla forma, const std::string& institucion, int32_t anoMes) {
    std::string n = CleanFileName(institucion);
    if (n.find_first_not_of('.') == std::string::npos) n = "_";
    return std::string(forma == FormaPlanilla::AfpNoPago ? "NP" : "") + n + "_" + std::to_string(anoMes) + ".xlsx";
}

// Reads the wait in seconds for the opened workbook. Empty text, trailing characters, infinity or
// NaN give 5; other values are rounded and must fall within 5 to 60, or 5 is used. "12.6" gives
// 13, "4" and "90" give 5.
int32_t EsperaPlanilla(const std::string& texto) {
    const std::string t = TrimBlanks(texto);
    char* fin = nullptr;
    const double v = std::strtod(t.c_str(), &fin);
    if (t.empty() || !fin || *fin != '\0' || !std::isfinite(v)) return 5;
    const double r = std::nearbyint(v);
    return r < 5 || r > 60 ? 5 : static_cast<int32_t>(r);
}

// Steps run in this order: folders and templates, the chosen template, the AFP UF check, the
// output callback, the employees and month results, the workbook header and rows, saving, then
// opening. Each early exit leaves guardada false, and an institution id of 0 returns at once.
ResultadoDeclaracion GeneraDeclaracion(PayrollContext& ctx, const DbRef& db, FormaPlanilla forma,
                                       const InstitucionPlanilla& inst, int32_t anoMes,
                                       const std::function<void(const std::string&)>& muestraSalida) {
    ResultadoDeclaracion res;
    if (inst.id == 0) return res;
    const bool afp = EsAfp(forma);
    const char* tipo = afp ? "AFP" : "Isapre";

    // Folders, and the base templates when missing.
    const std::string carpeta = CarpetaDeclaracion(ctx.empresa.Rut);
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    if (!fs::is_directory(carpeta)) {
        Informa({TipoAviso::Advertencia, "No se pudo crear la carpeta de las declaraciones:\n" + carpeta});
        return res;
    }
    // Failing to create the base templates only warns, because the institution's own template may
    // still be usable.
    if (const int32_t e = AseguraPlantillasBase())
        Informa({TipoAviso::Advertencia, "Error " + std::to_string(e) + " al crear las planillas base en\n" +
                                             CarpetaPlanillas()});

    // The institution's own template, else the base one.
    std::string propia = TrimBlanks(forma == FormaPlanilla::AfpNoPago ? inst.archivoNP : inst.archivo);
    // A stored ".xls" name is matched case-insensitively and extended, so "Form.XLS" becomes
    // "Form.XLSx".
    if (propia.size() >= 4 && LCase(propia.substr(propia.size() - 4)) == ".xls") propia += "x";
    std::string plantilla = CarpetaPlanillas() + "/" + propia;
    // A name containing '/' is not used, so the template is always looked up directly inside the
    // Planillas folder.
    if (propia.empty() || propia.find('/') != std::string::npos || !FileExist(plantilla)) {
        Informa({TipoAviso::Informacion, std::string("No existe una planilla específica para esta ") + tipo +
                                             ", se usará la planilla base '" + PlantillaBase(forma) + "'."});
        plantilla = CarpetaPlanillas() + "/" + PlantillaBase(forma);
    }
    // The output path is set before the template check, so the result carries it even when nothing
    // is written.
    res.salida = carpeta + "/" + NombreDeclaracion(forma, inst.nombre, anoMes);
    if (!FileExist(plantilla)) {
        Informa({TipoAviso::Advertencia, "No existe la planilla base para hacer la declaración:\n" + plantilla});
        return res;
    }

    // AFP: the month must have its UF value.  The amounts are declared as
    // the month's calculation stored them, already within their caps (the
    // Law 21.227 parts fill only what the month's own base left of it).
    if (afp) {
        // Only the presence of a UF row for the month is checked; its value is not read here.
        RecordsetPtr rs = OpenRs(db, "SELECT ValorUF FROM UF WHERE AnoMes=?", {DbValue(anoMes)});
        const bool hay = rs && !rs->Eof();
        if (rs) CloseRs(rs);
        if (!hay) {
            Informa({TipoAviso::Advertencia,
                     "¡ADVERTENCIA! No se puede generar porque falta valor de la UF del último día del mes."});
            return res;
        }
    }
    // The caller learns the output path before the employees are read, even if no workbook ends up
    // being written.
    if (muestraSalida) muestraSalida(res.salida);

    const auto empleados = Empleados(ctx, db, forma, inst.id, anoMes);
    // Month results are keyed by employee id; if one id appears twice, emplace keeps the first.
    std::unordered_map<int32_t, ResumenMes> resultados;
    for (auto& r : LeeResumenes(ctx, db, anoMes)) {
        const int32_t id = r.idEmpl;
        resultados.emplace(id, std::move(r));
    }
    size_t conResultado = 0;
    // Only employees with a month result count; those without one are skipped later when the rows
    // are written.
    for (const auto& e : empleados) conResultado += resultados.count(e.idEmpl);
    if (conResultado == 0) {
        Informa({TipoAviso::Advertencia, "No se encontraron datos de empleados para esta planilla."});
        return res;
    }

    LibroXlsx libro;
    if (!libro.Abre(plantilla)) {
        Informa({TipoAviso::Advertencia, "No se pudo abrir la planilla:\n" + plantilla + "\n" +
                                             (libro.Rechazo().empty() ? "No es un libro de Excel (.xlsx) legible."
                                                                      : libro.Rechazo())});
        return res;
    }
    if (!libro.TieneHoja("Resumen")) {
        Informa({TipoAviso::Advertencia, "La planilla no tiene la hoja \"Resumen\":\n" + plantilla});
        return res;
    }

    // Company block and institution on "Resumen"; a missing name ends the block.
    const std::string nombreInst = std::string(afp ? "AFP " : "Isapre ") + inst.nombre;
    const char* celdaInst = afp ? "NombreAFP" : "NombreIsapre";
    // Each name and value pair from LoadEmpRep goes to the Resumen sheet; the first name the
    // template lacks ends the company block, and the remaining values are not written.
    auto cabecera = [&] {
        try {
            LoadEmpRep(
                [&](const std::string& nombre, const std::string& valor) {
                    if (!libro.PonTexto("Resumen", nombre, 0, valor)) throw NombreFaltante{};
                },
                anoMes);
        } catch (const NombreFaltante&) {
        }
    };
    // The institution name is written outside the company block, so it is filled even when that
    // block stops early; its write result is ignored.
    if (afp) {
        libro.PonTexto("Resumen", celdaInst, 0, nombreInst);
        cabecera();
    } else {
        cabecera();
        libro.PonTexto("Resumen", celdaInst, 0, nombreInst);
    }

    // k is the 1-based row within the current sheet and pagina the sheet number, which becomes the
    // field suffix: "RutEmpl1" on Resumen, "RutEmpl2" on Detalle, "RutEmpl3" on Detalle1, with k-1
    // as the row offset.
    int32_t k = 1, pagina = 1;
    std::string hoja = "Resumen";
    for (const auto& e : empleados) {
        const auto it = resultados.find(e.idEmpl);
        if (it == resultados.end()) continue;
        const ResumenMes& r = it->second;
        // The page is turned before writing, so a new sheet is only needed when another employee
        // remains.
        if (k > (pagina == 1 ? kFilasPrimera : kFilasDetalle)) {
            k = 1;
            ++pagina;
            hoja = pagina == 2 ? "Detalle" : "Detalle" + std::to_string(pagina - 2);
            // When the next sheet is missing, writing stops with a warning, and the rows already
            // written are still saved.
            if (!libro.TieneHoja(hoja)) {
                Informa({TipoAviso::Advertencia, "Su información supera la cantidad máxima de " +
                                                     std::to_string((pagina - 2) * kFilasDetalle + kFilasPrimera) +
                                                     " empleados que soporta la plantilla."});
                break;
            }
        }
        const std::string sufijo = std::to_string(pagina);
        auto texto = [&](const char* campo, const std::string& v) { libro.PonTexto(hoja, campo + sufijo, k - 1, v); };
        auto numero = [&](const char* campo, double v) { libro.PonNumero(hoja, campo + sufijo, k - 1, v); };
        texto("RutEmpl", FmtRut(Val(e.rut)));
        texto("NomEmpl", e.nombre);
        if (afp) {
            // Taxable pay and the mandatory contribution are written only when the employee has a
            // pension AFP; one matched through the unemployment-insurance AFP alone gets only the
            // SIS, account 2 and unemployment-insurance figures. Each figure adds its Law 21.227
            // part.
            if (r.idAFP > 0) {
                numero("ImpRemu", r.ImponPrev + r.ImponAfp21227);
                numero("CotObli", r.AFP + r.CotAfp21227);
            }
            numero("Sis", r.CotSISEmpr + r.CotSis21227);
            numero("Ahorr", r.AFPCuenta2);
            numero("RemuImpCS", r.ImponSegCes + r.ImponSC21227);
            numero("SegCes", r.SegCes + r.CotSCesTrab21227);
            numero("CotiEmpl", r.SegCesEmpl + r.CotSCesEmpr21227);
            // One query per employee; the movement with the latest start date is used, and an end
            // date of 0 leaves FTermino empty.
            RecordsetPtr mv = OpenRs(db,
                                     "SELECT TipoMov, Desde, Hasta FROM MovPersonal WHERE idEmpl=? And idEmpresa=?"
                                     " And AnoMes=? ORDER BY Desde Desc",
                                     {DbValue(e.idEmpl), DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)});
            if (mv && !mv->Eof()) {
                texto("CodMovPers", std::to_string(GetField(mv->Fields("TipoMov")).Lng()));
                texto("FIngreso", Fecha(GetField(mv->Fields("Desde")).Lng()));
                const int32_t hasta = GetField(mv->Fields("Hasta")).Lng();
                if (hasta > 0) texto("FTermino", Fecha(hasta));
            }
            if (mv) CloseRs(mv);
        } else {
            numero("ImpRemu", r.ImponPrev);
            // The additional part goes to its own column and is taken out of Coti. Isapre 100000,
            // additional 30000 and a Law 21.227 part of 0 give Coti 70000 and CotAdic 30000.
            numero("Coti", r.Isapre - r.AdicIsapre + r.CotSalud21227);
            numero("CotAdic", r.AdicIsapre);
        }
        ++res.empleados;
        ++k;
    }

    // A save error returns with guardada false.
    if (const int32_t e = libro.Guarda(res.salida)) {
        Informa({TipoAviso::Advertencia, "Error " + std::to_string(e) + " al grabar la planilla:\n" + res.salida +
                                             "\nVerifique que el archivo no esté abierto y que la carpeta permita"
                                             " escribir. Se conserva la planilla anterior."});
        return res;
    }
    res.guardada = true;

    // The workbook is opened only when an open command exists for the extension; the wait is read
    // from the "TOutPlanilla" setting in seconds and passed in milliseconds.
    const std::vector<std::string> args = BuildOpenCmd(ExtXls, "open", res.salida);
    if (!args.empty()) {
        const int32_t espera = EsperaPlanilla(ReadIni(IniFile, "Config", "TOutPlanilla", "5"));
        ExecCmd(args, 3, espera * 1000, 0);
    }
    return res;
}

}  // namespace qsr
