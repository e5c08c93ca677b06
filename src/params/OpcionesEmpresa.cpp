// Saving the company options and their pictures (see OpcionesEmpresa.h).
#include "params/OpcionesEmpresa.h"

#include <filesystem>
#include <system_error>

#include "app/TablaOpciones.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "db/DbSession.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

// Updates the option's row according to its form: Codigo and ValidaRut rows get only the code,
// Encabezado and Firma rows the code and the value taken from the record, and Config rows the
// value, found by their fixed code. n is the count of rows the update touched.
void GrabaFila(GrabacionVigilada& t, int32_t idEmpresa, const EmpConfigRecord& cfg, const OpcionDef& o) {
    const DbValue empresa(idEmpresa);
    const DbValue tipo{std::string(o.tipo)};
    int32_t codigo = CodigoOpcion(cfg, o);
    // The definition's own value, which a Codigo or ValidaRut row gets only if it has to be
    // inserted below.
    std::string valor = o.valor;
    int32_t n = 0;
    switch (o.forma) {
        case FormaOpcion::Codigo:
        case FormaOpcion::ValidaRut:
            n = t.Escribe("UPDATE Param SET Codigo=? WHERE idEmpresa=? AND Tipo=?", {DbValue(codigo), empresa, tipo});
            break;
        case FormaOpcion::Encabezado:
        case FormaOpcion::Firma:
            valor = ValorOpcion(cfg, o);
            n = t.Escribe("UPDATE Param SET Codigo=?, Valor=? WHERE idEmpresa=? AND Tipo=?",
                          {DbValue(codigo), DbValue(valor), empresa, tipo});
            break;
        case FormaOpcion::Config:
            // A Config row is matched by the definition's code rather than one from the record,
            // and the insert below uses that same code.
            codigo = o.codigo;
            valor = ValorOpcion(cfg, o);
            n = t.Escribe("UPDATE Param SET Valor=? WHERE idEmpresa=? AND Tipo=? AND Codigo=?",
                          {DbValue(valor), empresa, tipo, DbValue(codigo)});
            break;
    }
    // A row lost since the company was opened is made again, so the option
    // the user saved is the one the next opening reads.
    if (n == 0)
        t.Escribe("INSERT INTO Param(idEmpresa,Tipo,Codigo,Valor) VALUES (?,?,?,?)",
                  {empresa, tipo, DbValue(codigo), DbValue(valor)});
}

// Keeps only the last component of the path, e.g. "/fotos/mi logo.jpg" gives "mi logo.jpg".
std::string NombreDe(const std::string& ruta) { return fs::path(ruta).filename().string(); }

}  // namespace

FilasCargadas OpcionesCargadas(int32_t idEmpresa, EmpConfigRecord& cfg) {
    // Only the option rows count: other rows the company keeps in Param
    // (the adjustment bonus's settings) are written elsewhere.
    std::string tipos;
    // Builds a list of distinct quoted types for the IN clause: two options of type A and one of
    // type B give "'A', 'B'". A type already in the list is skipped.
    for (const OpcionDef& o : TablaOpciones()) {
        const std::string t = "'" + std::string(o.tipo) + "'";
        if (tipos.find(t) == std::string::npos) tipos += (tipos.empty() ? "" : ", ") + t;
    }
    FilasCargadas c("Param", "idEmpresa");
    c.JuntaFilas("Tipo, Codigo", "Tipo IN (" + tipos + ")");
    c.Toma("idEmpresa=?", {DbValue(idEmpresa)});
    c.Nombra(idEmpresa, "la configuración de la empresa");
    // The options are read only after the rows are kept, so the window shows values no older than
    // what the save is checked against.
    if (!LeeOpcionesGuardadas(idEmpresa, cfg)) throw QsrError(kErrInternal, "No se pudo leer la configuración de la empresa.");
    return c;
}

bool GrabaOpcionesEmpresa(const DbRef& db, int32_t idEmpresa, const EmpConfigRecord& cfg,
                          FilasCargadas* cargadas, std::string* causa) {
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        // Every option row is written inside this transaction, and the commit comes only after all
        // of them. An exception before it leaves the table unchanged.
        GrabacionVigilada t(cargadas, {idEmpresa}, db);
        for (const OpcionDef& o : TablaOpciones()) GrabaFila(t, idEmpresa, cfg, o);
        t.Commit();
        return true;
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        const std::optional<std::string> causaFalla = CausaFallaGrabacion(avisa, e);
        // A failure with no cause in the clerk's words, such as a refusal or an unanswered commit,
        // goes up to the caller unchanged.
        if (!causaFalla) throw;
        const std::string& porque = *causaFalla;
        if (causa) *causa = porque;
        return false;
    }
}

bool RecargaOpcionesGuardadas(int32_t idEmpresa, EmpConfigRecord& cfg) {
    // The options are read into a copy, so cfg changes only after a read that succeeded.
    EmpConfigRecord leidas = cfg;
    try {
        const GuardadoQueAvisa calla;
        if (!LeeOpcionesGuardadas(idEmpresa, leidas)) return false;
    } catch (const std::exception& e) {
        // A failure here is logged and shown to no one; the caller gets false.
        WriteLog("RecargaOpcionesGuardadas: " + std::string(e.what()));
        return false;
    }
    cfg = leidas;
    return true;
}

bool FormatoImagenSoportado(const std::string& elegido) {
    const std::string nombre = NombreDe(elegido);
    // The last four characters are compared without regard to case: "Foto.JPG" gives ".jpg", which
    // the filter holds.
    if (nombre.size() < 4) return false;
    return LCase(kFiltroImagenes).find(LCase(nombre.substr(nombre.size() - 4))) != std::string::npos;
}

std::string NombreImagen(ImagenEmpresa tipo, int32_t rut, const std::string& elegido) {
    const std::string nombre = NombreDe(elegido);
    // For example, Logo with RUT 12345678 and "/a/mi.logo.png" gives "Logo_12345678.png".
    const size_t punto = nombre.rfind('.');
    return std::string(tipo == ImagenEmpresa::Logo ? "Logo_" : "Firma_") + std::to_string(rut) +
           (punto == std::string::npos ? std::string() : nombre.substr(punto));
}

bool EsImagenDeCarpeta(const std::string& elegido, const std::string& carpeta, const std::string& nombre) {
    std::error_code ec;
    // If either path does not exist, ec is set and the answer is false.
    return fs::equivalent(fs::path(elegido), fs::path(carpeta) / nombre, ec) && !ec;
}

CopiaImagenResultado CopiaImagen(const std::string& elegido, const std::string& carpeta, const std::string& nombre) {
    CopiaImagenResultado r;
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    // The copy is tried only when the folder exists or was made.
    if (!ec) fs::copy_file(elegido, fs::path(carpeta) / nombre, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        r.ok = true;
        return r;
    }
    // ec holds the error of whichever step failed first.
    r.numero = ec.value();
    r.mensaje = "Error " + std::to_string(r.numero) + ", " + SysErrText(ec.value()) + "\n" + elegido + "\n\n" + nombre;
    return r;
}

}  // namespace qsr
