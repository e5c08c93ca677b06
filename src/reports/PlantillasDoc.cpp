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
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

std::string Tabla(bool deEmpresa) { return deEmpresa ? "TipoDocEmp" : "TipoDoc"; }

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

// A sample document: a title and paragraphs of plain ASCII text with merge
// tags, in the fonts every word processor has.
std::string RtfDemo(const std::string& titulo, const std::vector<std::string>& parrafos) {
    std::string r = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22\r\n";
    r += "\\qc\\b " + titulo + "\\b0\\par\\par\\ql\r\n";
    for (const std::string& p : parrafos) r += p + "\\par\\par\r\n";
    return r + "}\r\n";
}

std::string TextoDemo(int32_t tipo) {
    const std::string lugar = "En <ciudad>, a <diahoy> de <meshoy> de <anohoy>, ";
    const std::string partes =
        "<razonsoc>, RUT <rutempr>, representada por <replegal>, RUT <rutreplegal>, ambos domiciliados en "
        "<direccion>, <comuna>, y <sr> <nombrecompleto>, RUT <rut>, domiciliado en <direccionempl>, <comunaempl>";
    switch (tipo) {
        case 2:
            return RtfDemo("FINIQUITO DE CONTRATO DE TRABAJO (DEMO)",
                           {lugar + "entre " + partes + ", se deja constancia del termino del contrato de trabajo.",
                            "El trabajador presto servicios como <cargo> desde el <fingreso> hasta el <ftermino>.",
                            "_____________________          _____________________", "Empleador          Trabajador"});
        case 3:
            return RtfDemo("CERTIFICADO DE VACACIONES (DEMO)",
                           {lugar + "<razonsoc>, RUT <rutempr>, certifica que <sr> <nombrecompleto>, RUT <rut>, hara "
                                    "uso de su feriado legal.",
                            "_____________________", "<replegal>"});
        case 4:
            return RtfDemo("CERTIFICADO DE ANTIGUEDAD (DEMO)",
                           {lugar + "<razonsoc>, RUT <rutempr>, certifica que <sr> <nombrecompleto>, RUT <rut>, "
                                    "trabaja en la empresa como <cargo> desde el <fingreso>.",
                            "_____________________", "<replegal>"});
        default:
            return RtfDemo("CONTRATO DE TRABAJO (DEMO)",
                           {lugar + "entre " + partes + ", se ha convenido el siguiente contrato de trabajo.",
                            "PRIMERO: El trabajador se desempenara como <cargo>, a contar del <fingreso>.",
                            "SEGUNDO: El contrato es de <plazo2>.",
                            "_____________________          _____________________", "Empleador          Trabajador"});
    }
}

}  // namespace

int32_t AseguraPlantillaDemo(const std::string& carpeta, const std::string& archivo) {
    for (const TipoDocSeed& t : SeedTipoDoc()) {
        if (LCase(archivo) != LCase(t.fileRTF)) continue;
        const std::string ruta = carpeta + (carpeta.empty() || carpeta.back() == '/' ? "" : "/") + archivo;
        if (FileExist(ruta)) return 0;
        std::error_code ec;
        std::filesystem::create_directories(carpeta, ec);
        return EscribeArchivoEntero(ruta, TextoDemo(t.tipoDocRTF));
    }
    return 0;
}

std::string TipoDocRTFNombre(int32_t tipo) {
    return tipo >= 0 && tipo < static_cast<int32_t>(kTipoDocRTFNombre.size()) ? kTipoDocRTFNombre[tipo] : "";
}

std::vector<PlantillaDocFila> PlantillasConArchivo(const PayrollContext& ctx, bool deEmpresa, int32_t tipo) {
    std::string sql = "SELECT idTipoDoc, Nombre, FileRTF, TipoDocRTF FROM " + Tabla(deEmpresa) +
                      " WHERE FileRTF IS NOT NULL And length(FileRTF) > 1";
    DbParams p;
    if (tipo > 0) {
        sql += " And TipoDocRTF=?";
        p.push_back(DbValue(tipo));
    }
    if (deEmpresa) {
        sql += " And idEmpresa=?";
        p.push_back(DbValue(ctx.empresa.idEmpresa));
    }
    std::vector<PlantillaDocFila> r;
    for (Consulta q(sql + " ORDER BY Nombre", p); !q.Eof(); q.MoveNext()) r.push_back(Fila(q));
    return r;
}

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

int32_t LargoMaxArchivoPlantilla(bool /*deEmpresa*/) {
    // Both tables declare FileRTF as text of 50.
    return 50;
}

bool PuedeEditarPlantillas(const PayrollContext& ctx) { return TienePriv(ctx, PrivUsuarios); }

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
        if (!std::filesystem::is_regular_file(carpeta + archivo, ec))
            return {n, "Archivo " + UCase(archivo) + " no existe en el directorio " + carpeta +
                           ", asegúrese de que exista para identificarlo como " + TipoDocRTFNombre(f.tipo) + "."};
        f.archivo = archivo;
    }
    return {};
}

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
            if (f.estado == 'D') {
                if (f.id == 0) continue;
                n = ExecSql(db, "DELETE FROM " + tabla + " WHERE idTipoDoc=?", DbParams{DbValue(f.id)}, false);
            } else if (TrimBlanks(f.nombre).empty()) {
                continue;
            } else if (f.estado == 'I') {
                DbParams p{DbValue(TrimBlanks(f.nombre)), DbValue(f.archivo), DbValue(f.tipo)};
                if (deEmpresa) p.push_back(DbValue(ctx.empresa.idEmpresa));
                n = ExecSql(db,
                            "INSERT INTO " + tabla + " (Nombre, FileRTF, TipoDocRTF" +
                                (deEmpresa ? ", idEmpresa) VALUES (?, ?, ?, ?)" : ") VALUES (?, ?, ?)"),
                            p, false);
            } else if (f.estado == 'U') {
                n = ExecSql(db, "UPDATE " + tabla + " SET Nombre=?, FileRTF=?, TipoDocRTF=? WHERE idTipoDoc=?",
                            DbParams{DbValue(TrimBlanks(f.nombre)), DbValue(f.archivo), DbValue(f.tipo), DbValue(f.id)},
                            false);
            }
            if (n < 0) throw QsrError(kErrInternal, "\"" + f.nombre + "\"");
        }
        t.Commit();
    } catch (const std::exception& e) {
        error = std::string("No se pudieron grabar las plantillas; no se guardó ningún cambio.\r\n") + e.what();
        return false;
    }
    return true;
}

}  // namespace qsr
