// The data stored with their file, told as one outcome (see
// GuardaConArchivo.h).
#include "app/GuardaConArchivo.h"

#include <optional>

#include "common/ArchivoConDatos.h"
#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/ConfirmacionIncierta.h"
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

// Nobody knows whether the data were stored: the engine's words, then where
// the file stands, and nothing said of the data (whatever were said could
// be false).
std::string MensajeIncierto(const std::string& incierto, const std::string& ruta, const std::string& conQue,
                            bool escrito, const std::string& causa) {
    if (escrito)
        return incierto + kLb + "El archivo " + ruta + " quedó escrito" + (conQue.empty() ? "" : " " + conQue) + ".";
    return incierto + kLb + "El archivo nuevo" + (conQue.empty() ? "" : ", " + conQue + ",") +
           " no quedó escrito en " + ruta + (causa.empty() ? "" : ": " + causa) +
           ". El anterior, si lo había, sigue como estaba.";
}

}  // namespace

ResultadoConArchivo GuardaConArchivo(const DbRef& db, const std::string& ruta, const TextosGuardaConArchivo& textos,
                                     const std::function<std::string()>& guarda,
                                     const std::function<std::string()>& guardados) {
    const GuardadoQueAvisa avisa;
    ResultadoConArchivo r;
    // What is known once the transaction is over; the message is made
    // after it, so that nothing is held while the clerk reads it.
    bool confirmado = false;
    std::optional<std::string> incierto;
    int e = 0;
    try {
        DbTransaction t(db);
        const std::string bytes = guarda();
        // The writer commits before the file takes its name where the
        // previous file cannot keep a second one: a refusal after that
        // leaves the data stored.
        e = EscribeArchivoConDatos(ruta, bytes, [&] {
            try {
                t.Commit();
            } catch (const std::exception& ex) {
                if (!EsConfirmacionIncierta(ex)) throw;
                // The data may be stored: the file that goes with them
                // stays, as the writer keeps it when the commit returns.
                incierto = ex.what();
                return;
            }
            confirmado = true;
        });
    } catch (const QsrError& ex) {
        WriteLog(textos.rutina + ": " + ruta + ": " + ex.what());
        r.guardado = EsConfirmacionIncierta(ex) ? GuardadoConArchivo::Incierto : GuardadoConArchivo::Ninguno;
        r.aviso = r.guardado == GuardadoConArchivo::Incierto
                      ? MensajeIncierto(ex.what(), ruta, textos.conQue, false, "")
                      : MensajeArchivoYDatosFallido(ruta, CausaGuardado(ex.Number(), ex.what()), textos.datos);
        return r;
    }
    if (incierto) {
        WriteLog(textos.rutina + ": " + ruta + ": " + *incierto + (e != 0 ? " (" + SysErrText(e) + ")" : ""));
        r.guardado = GuardadoConArchivo::Incierto;
        r.archivoEscrito = e == 0;
        r.aviso = MensajeIncierto(*incierto, ruta, textos.conQue, e == 0, e != 0 ? CausaEscritura(e) : "");
        return r;
    }
    if (e == 0) {
        r.guardado = GuardadoConArchivo::Ambos;
        r.archivoEscrito = true;
        return r;
    }
    WriteLog(textos.rutina + ": " + ruta + ": " + SysErrText(e) + (confirmado ? " (los datos quedaron guardados)" : ""));
    const std::string dichos = confirmado ? guardados() : std::string();
    r.guardado = confirmado ? GuardadoConArchivo::SoloDatos : GuardadoConArchivo::Ninguno;
    r.aviso = dichos.empty() ? MensajeArchivoYDatosFallido(ruta, CausaEscritura(e), textos.datos)
                             : MensajeSoloDatos(ruta, CausaEscritura(e), dichos);
    return r;
}

}  // namespace qsr
