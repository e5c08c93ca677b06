// The data stored with their file, told as one outcome (see
// GuardaConArchivo.h).
#include "app/GuardaConArchivo.h"

#include "common/ArchivoConDatos.h"
#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"

namespace qsr {

namespace {

const std::string kLb = "\n";  // line break inside message boxes

// Neither the file nor the data were kept.
std::string MensajeArchivoYDatosFallido(const std::string& ruta, const std::string& causa, const std::string& datos) {
    return "No se pudo escribir el archivo " + ruta + kLb + "Causa: " + causa + "." + kLb +
           "El archivo anterior, si lo había, y " + datos + " quedaron sin cambios.";
}

// The data were committed before the file was refused its name.
std::string MensajeSoloDatos(const std::string& ruta, const std::string& causa, const std::string& guardados) {
    return "No se pudo escribir el archivo " + ruta + kLb + "Causa: " + causa + "." + kLb +
           "El archivo anterior, si lo había, quedó sin cambios, pero " + guardados + ".";
}

}  // namespace

GuardadoConArchivo GuardaConArchivo(const DbRef& db, const std::string& ruta, const TextosGuardaConArchivo& textos,
                                    const std::function<std::string()>& guarda,
                                    const std::function<std::string()>& guardados) {
    const GuardadoQueAvisa avisa;
    try {
        DbTransaction t(db);
        const std::string bytes = guarda();
        // The writer commits before the file takes its name where the
        // previous file cannot keep a second one: a refusal after that
        // leaves the data stored.
        bool confirmado = false;
        const int e = EscribeArchivoConDatos(ruta, bytes, [&] {
            t.Commit();
            confirmado = true;
        });
        if (e == 0) return GuardadoConArchivo::Ambos;
        WriteLog(textos.rutina + ": " + ruta + ": " + SysErrText(e) + (confirmado ? " (los datos quedaron guardados)" : ""));
        const std::string dichos = confirmado ? guardados() : std::string();
        if (dichos.empty()) {
            Informa({TipoAviso::Error, MensajeArchivoYDatosFallido(ruta, CausaEscritura(e), textos.datos)});
        } else {
            Informa({TipoAviso::Error, MensajeSoloDatos(ruta, CausaEscritura(e), dichos)});
        }
        return confirmado ? GuardadoConArchivo::SoloDatos : GuardadoConArchivo::Ninguno;
    } catch (const QsrError& e) {
        WriteLog(textos.rutina + ": " + ruta + ": " + e.what());
        Informa({TipoAviso::Error, MensajeArchivoYDatosFallido(ruta, CausaGuardado(e.Number(), e.what()), textos.datos)});
        return GuardadoConArchivo::Ninguno;
    }
}

}  // namespace qsr
