// The registry of document templates (see PlantillasDoc.h).
#include "reports/PlantillasDoc.h"

#include <filesystem>

#include "common/Archivos.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbValue.h"
#include "db/schema/SeedData.h"
#include "monthly/Anticipos.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/MergeRtf.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Picks the company's own list (TipoDocEmp) or the general one (TipoDoc). Every query and
// statement below is built on it, so both tables are read and written through the same columns
// idTipoDoc, Nombre, FileRTF and TipoDocRTF; only the company table also takes idEmpresa.
std::string Tabla(bool deEmpresa) { return deEmpresa ? "TipoDocEmp" : "TipoDoc"; }

// Copies the current query row into a list row with name and file trimmed of blanks. estado stays
// ' ', so GrabaPlantillasDoc skips a row read here until the editor marks it 'I', 'U' or 'D'.
PlantillaDocFila Fila(const Consulta& q) {
    PlantillaDocFila f;
    f.id = q.Lng("idTipoDoc");
    f.nombre = TrimBlanks(q.Txt("Nombre"));
    f.archivo = TrimBlanks(q.Txt("FileRTF"));
    f.tipo = q.Lng("TipoDocRTF");
    return f;
}

}  // namespace

namespace {

// A sample document: a title, paragraphs with merge tags and the signature
// blocks (their lines apart by "\n"), in the fonts every word processor has.
// The text is written as RTF, accents as Unicode escapes; a tag never spans
// two lines, as the merge finds the tags line by line.
std::string RtfDemo(const std::string& titulo, const std::vector<std::string>& parrafos,
                    const std::vector<std::string>& firmas) {
    // Opens the RTF group with one font, f0 = Arial, made the default; \fs counts half points, so
    // fs22 is 11 points.
    std::string r = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22\r\n";
    // The title is centred and bold. Two paragraph breaks follow, and \qj makes the paragraphs
    // after it justified.
    r += "\\qc\\b " + TextoRtf(titulo) + "\\b0\\par\\par\\qj\r\n";
    for (const std::string& p : parrafos) r += TextoRtf(p) + "\\par\\par\r\n";
    // One empty paragraph, then \ql sets left alignment for the signature blocks.
    r += "\\ql\\par\r\n";
    // Three paragraph breaks after each block keep the blocks apart on the page.
    for (const std::string& f : firmas) r += TextoRtf(f) + "\\par\\par\\par\r\n";
    // Closes the group opened by "{\rtf1" in the header.
    return r + "}\r\n";
}

// Where and when a document is signed, and who the parties are.
constexpr const char* kLugarYFecha = "En <comuna>, a <diahoy> de <meshoy> de <anohoy>, ";
// Shared by the contract and the settlement samples, and placed mid-sentence after "entre ". It
// holds only merge tags and fixed words, each tag on one line.
constexpr const char* kEmpleador =
    "<razonsoc>, RUT <rutempr>, representada por <replegal>, RUT <rutreplegal>, con domicilio en <direccion>, "
    "comuna de <comuna>, en adelante \"el empleador\"";
constexpr const char* kTrabajador =
    "<sr> <nombrecompleto>, RUT <rut>, con domicilio en <direccionempl>, comuna de <comunaempl>, en adelante "
    "\"el trabajador\"";
// Each signature block's lines are separated by "\n". The contract and settlement samples add a
// role line below them.
constexpr const char* kFirmaEmpleador = "______________________________\n<replegal>\np.p. <razonsoc>";
constexpr const char* kFirmaTrabajador = "______________________________\n<nombrecompleto>\nRUT <rut>";

// Chooses the sample by document kind (the TipoDocRTF values of kTipoDocRTFNombre). 2 gives the
// settlement, 3 the vacation certificate and 4 the seniority certificate. Any other value falls to
// default and gets the contract sample; that includes 1, the loan and advance certificates, 7 and
// out-of-range numbers.
std::string TextoDemo(int32_t tipo) {
    // Every sample's first paragraph starts with place and date. The constant ends in ", " so the
    // sentence goes on with the parties or the certifying company.
    const std::string lugar = kLugarYFecha;
    switch (tipo) {
        case 2:
            return RtfDemo(
                "FINIQUITO DE CONTRATO DE TRABAJO (DEMO)",
                {lugar + "entre " + kEmpleador + ", y " + kTrabajador + ", se deja constancia de lo siguiente:",
                 "PRIMERO: El trabajador prestó servicios al empleador como <cargo> desde el <fingreso> hasta el "
                 "<ffiniquito>, fecha en que su contrato de trabajo terminó por la causal \"<causalfin>\" "
                 "(<articfin> del Código del Trabajo).",
                 "SEGUNDO: El empleador paga en este acto al trabajador la suma de $<totfiniquito> "
                 "(<txtotfiniquito> pesos), que comprende la indemnización por mes de aviso, $<indaviso>; la "
                 "indemnización por años de servicio, $<indanos>, y la indemnización por feriado legal, "
                 "$<indferiado>; menos el aporte del empleador al seguro de cesantía (artículo 13 de la Ley "
                 "19.728), $<aporteafc>, y la retención por pensión de alimentos, $<retalim>.",
                 "TERCERO: El trabajador declara recibir dicha suma a su entera satisfacción y que el empleador nada "
                 "le adeuda por concepto alguno relacionado con el contrato de trabajo que los unió."},
                {std::string(kFirmaEmpleador) + "\nEMPLEADOR", std::string(kFirmaTrabajador) + "\nTRABAJADOR"});
        // The vacation certificate has one signature, the employer's.
        case 3:
            return RtfDemo("CERTIFICADO DE VACACIONES (DEMO)",
                           {lugar + "<razonsoc>, RUT <rutempr>, certifica que <sr> <nombrecompleto>, RUT <rut>, "
                                    "hará uso de su feriado legal del período <anovacaciones> desde el "
                                    "<periodovacaciones>: <ndiashabiles> días hábiles y <ndiasferiados> días "
                                    "inhábiles, <ndiasvacaciones> días corridos en total.",
                            "Al <fechasaldo>, su saldo de feriado es de <saldodiasvacaciones> días hábiles."},
                           {kFirmaEmpleador});
        // The seniority certificate also takes only the employer's signature.
        case 4:
            return RtfDemo("CERTIFICADO DE ANTIGÜEDAD (DEMO)",
                           {lugar + "<razonsoc>, RUT <rutempr>, certifica que <sr> <nombrecompleto>, RUT <rut>, "
                                    "trabaja en la empresa desde el <fingreso>, con contrato <plazo2>, y se "
                                    "desempeña como <cargo>.",
                            "Se extiende el presente certificado a solicitud de la persona interesada, para los "
                            "fines que estime convenientes."},
                           {kFirmaEmpleador});
        // The contract sample; it also serves every kind without a sample of its own.
        default:
            return RtfDemo(
                "CONTRATO DE TRABAJO (DEMO)",
                {lugar + "entre " + kEmpleador + ", y " + kTrabajador +
                     ", de nacionalidad <nacionalidad>, nacido(a) el <fechanacim>, se ha convenido el siguiente "
                     "contrato de trabajo:",
                 "PRIMERO: El trabajador se desempeñará como <cargo> a contar del <fingreso>.",
                 "SEGUNDO: El empleador pagará al trabajador un sueldo base de <sueldobase> <monedasueldo> "
                 "<tiposueldo>, más una asignación de movilización de $<movilizacion> y una asignación de colación "
                 "de $<colacion> al mes.",
                 "TERCERO: La jornada ordinaria de trabajo será de <horassem> horas semanales, distribuidas en "
                 "<diassem> días.",
                 "CUARTO: El trabajador está afiliado a la AFP <afpempl> y a la institución de salud <saludempl>.",
                 "QUINTO: El presente contrato es <plazo2>.",
                 "El contrato se firma en dos ejemplares, quedando uno en poder de cada parte."},
                {std::string(kFirmaEmpleador) + "\nEMPLEADOR", std::string(kFirmaTrabajador) + "\nTRABAJADOR"});
    }
}

}  // namespace

// Only a file named by a seed row is written, compared in lower case: "CONTRATO.RTF" matches a
// seed "Contrato.rtf". The first seed that matches decides. A "/" is added only when the folder is
// not empty and does not end in one. So "Plantillas" + "Contrato.rtf" becomes
// "Plantillas/Contrato.rtf", and an empty folder leaves just "Contrato.rtf".
int32_t AseguraPlantillaDemo(const std::string& carpeta, const std::string& archivo) {
    for (const TipoDocSeed& t : SeedTipoDoc()) {
        if (LCase(archivo) != LCase(t.fileRTF)) continue;
        const std::string ruta = carpeta + (carpeta.empty() || carpeta.back() == '/' ? "" : "/") + archivo;
        // An existing file is kept as it is, even when it differs from the sample.
        if (FileExist(ruta)) return 0;
        std::error_code ec;
        // A failure to create the folder goes into ec and is not returned. Only the write's own
        // result is returned.
        std::filesystem::create_directories(carpeta, ec);
        // The sample's text comes from the seed's kind, not from the file name.
        return EscribeArchivoEntero(ruta, TextoDemo(t.tipoDocRTF));
    }
    // No seed names the file, so nothing is written.
    return 0;
}

// Out-of-range kinds give an empty name instead of indexing past the table. For example, 3 gives
// "Certificado de Vacaciones", while -1 and 8 give "".
std::string TipoDocRTFNombre(int32_t tipo) {
    return tipo >= 0 && tipo < static_cast<int32_t>(kTipoDocRTFNombre.size()) ? kTipoDocRTFNombre[tipo] : "";
}

// length(FileRTF) > 1 leaves out NULL, empty and one-character file names. A kind of 0 or less
// adds no kind filter. The parameters are pushed in the same order as their "?" placeholders are
// appended, so the two filters must keep this order.
std::vector<PlantillaDocFila> PlantillasConArchivo(const PayrollContext& ctx, bool deEmpresa, int32_t tipo) {
    std::string sql = "SELECT idTipoDoc, Nombre, FileRTF, TipoDocRTF FROM " + Tabla(deEmpresa) +
                      " WHERE FileRTF IS NOT NULL And length(FileRTF) > 1";
    DbParams p;
    if (tipo > 0) {
        sql += " And TipoDocRTF=?";
        p.push_back(DbValue(tipo));
    }
    // The company list is narrowed to the open company; the general list has no such column.
    if (deEmpresa) {
        sql += " And idEmpresa=?";
        p.push_back(DbValue(ctx.empresa.idEmpresa));
    }
    std::vector<PlantillaDocFila> r;
    // ORDER BY goes after every WHERE condition has been appended.
    for (Consulta q(sql + " ORDER BY Nombre", p); !q.Eof(); q.MoveNext()) r.push_back(Fila(q));
    return r;
}

// Unlike PlantillasConArchivo, this keeps rows without a file, so the editor can show them and
// complete them.
std::vector<PlantillaDocFila> LeePlantillasDoc(const PayrollContext& ctx, bool deEmpresa) {
    std::string sql = "SELECT idTipoDoc, Nombre, FileRTF, TipoDocRTF FROM " + Tabla(deEmpresa);
    DbParams p;
    if (deEmpresa) {
        sql += " WHERE idEmpresa=?";
        p.push_back(DbValue(ctx.empresa.idEmpresa));
    }
    std::vector<PlantillaDocFila> r;
    for (Consulta q(sql + " ORDER BY TipoDocRTF, Nombre", p); !q.Eof(); q.MoveNext()) r.push_back(Fila(q));
    return r;
}

// Returns the same 50 for both tables; the flag is not used.
int32_t LargoMaxArchivoPlantilla(bool /*deEmpresa*/) {
    // Both tables declare FileRTF as text of 50.
    return 50;
}

bool PuedeEditarPlantillas(const PayrollContext& ctx) { return TienePriv(ctx, PrivUsuarios); }

// Only new or changed rows with a non-blank name are checked; deleted and unchanged rows pass. A
// name without a dot gets ".RTF" added in filas itself: "Contrato" becomes "Contrato.RTF".
// "contrato.rtf" passes as typed, because the extension is compared in upper case. "x.doc" and
// "a.b" (fewer than 4 characters) are refused. Rows checked before a failure keep any extension
// added to them.
FallaPlantilla ChequeaPlantillasDoc(const PayrollContext& ctx, bool deEmpresa, std::vector<PlantillaDocFila>& filas) {
    const std::string carpeta = CarpetaPlantillas(ctx, deEmpresa);
    for (size_t i = 0; i < filas.size(); ++i) {
        PlantillaDocFila& f = filas[i];
        if ((f.estado != 'I' && f.estado != 'U') || TrimBlanks(f.nombre).empty()) continue;
        const int32_t n = static_cast<int32_t>(i);
        if (f.archivo.empty()) return {n, "Falta nombre archivo RTF"};
        std::string archivo = f.archivo;
        if (archivo.find('.') != std::string::npos) {
            if (archivo.size() < 4 || UCase(archivo.substr(archivo.size() - 4)) != ".RTF")
                return {n, "La extensión debe ser .RTF"};
        } else {
            archivo += ".RTF";
        }
        std::error_code ec;
        // No separator is put between folder and name. A failed status check counts as a missing
        // file, and so does a folder bearing the file's name.
        if (!std::filesystem::is_regular_file(carpeta + archivo, ec))
            return {n, "Archivo " + UCase(archivo) + " no existe en el directorio " + carpeta +
                           ", asegúrese de que exista para identificarlo como " + TipoDocRTFNombre(f.tipo) + "."};
        f.archivo = archivo;
    }
    return {};
}

// The privilege is checked before anything touches the database. All rows then run in one
// transaction, and a failure on any row commits none of them.
bool GrabaPlantillasDoc(const PayrollContext& ctx, bool deEmpresa, const std::vector<PlantillaDocFila>& filas,
                        std::string& error) {
    if (!PuedeEditarPlantillas(ctx)) {
        error = "No tiene privilegios para modificar las plantillas.";
        return false;
    }
    const DbRef& db = DbSession.Db;
    const std::string tabla = Tabla(deEmpresa);
    try {
        DbTransaction t(db);
        for (const PlantillaDocFila& f : filas) {
            int32_t n = 0;
            // A delete is done whatever the name, because this test comes before the blank-name
            // test. A row never stored (id 0) has nothing to delete.
            if (f.estado == 'D') {
                if (f.id == 0) continue;
                n = ExecSql(db, "DELETE FROM " + tabla + " WHERE idTipoDoc=?", DbParams{DbValue(f.id)}, false);
            } else if (TrimBlanks(f.nombre).empty()) {
                continue;
            } else if (f.estado == 'I') {
                DbParams p{DbValue(TrimBlanks(f.nombre)), DbValue(f.archivo), DbValue(f.tipo)};
                // idEmpresa goes last, to match the fourth placeholder of the company form of the
                // INSERT.
                if (deEmpresa) p.push_back(DbValue(ctx.empresa.idEmpresa));
                n = ExecSql(db,
                            "INSERT INTO " + tabla + " (Nombre, FileRTF, TipoDocRTF" +
                                (deEmpresa ? ", idEmpresa) VALUES (?, ?, ?, ?)" : ") VALUES (?, ?, ?)"),
                            p, false);
            } else if (f.estado == 'U') {
                // A changed row is found by its idTipoDoc. Rows with estado ' ' fall through every
                // branch and leave n at 0.
                n = ExecSql(db, "UPDATE " + tabla + " SET Nombre=?, FileRTF=?, TipoDocRTF=? WHERE idTipoDoc=?",
                            DbParams{DbValue(TrimBlanks(f.nombre)), DbValue(f.archivo), DbValue(f.tipo), DbValue(f.id)},
                            false);
            }
            // A negative count from ExecSql counts as failure. Throwing jumps past Commit to the
            // catch below, and the row's name is quoted in the error.
            if (n < 0) throw QsrError(kErrInternal, "\"" + f.nombre + "\"");
        }
        // Reached only after every row succeeded.
        t.Commit();
    } catch (const std::exception& e) {
        // The message is built from the exception and the fixed text, which states that no change
        // was kept.
        error = MensajeFallaGrabacion(
            e, std::string("No se pudieron grabar las plantillas; no se guardó ningún cambio.\r\n") + e.what());
        return false;
    }
    return true;
}

}  // namespace qsr
