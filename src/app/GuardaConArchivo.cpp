// The data stored with their file, told as one outcome (see
// GuardaConArchivo.h).
#include "app/GuardaConArchivo.h"

#include <cerrno>

#include "common/ArchivoConDatos.h"
#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"

namespace qsr {

namespace {

const std::string kLb = "\n";  // line break inside message boxes

// Neither the file nor the data were kept.
std::string MensajeArchivoYDatosFallido(const std::string& ruta, const std::string& causa, const std::string& datos) {
    return "No se pudo escribir el archivo " + ruta + kLb + "Causa: " + causa + "." + kLb +
           "El archivo anterior, si lo había, y " + datos + " quedaron sin cambios.";
}

}  // namespace

bool GuardaConArchivo(const DbRef& db, const std::string& ruta, const TextosGuardaConArchivo& textos,
                      const std::function<std::string()>& guarda) {
    try {
        DbTransaction t(db);
        const std::string bytes = guarda();
        if (const int e = EscribeArchivoConDatos(ruta, bytes, [&t] { t.Commit(); }); e != 0) {
            WriteLog(textos.rutina + ": " + ruta + ": " + SysErrText(e));
            Informa({TipoAviso::Error, MensajeArchivoYDatosFallido(ruta, CausaEscritura(e), textos.datos)});
            return false;
        }
    } catch (const QsrError& e) {
        WriteLog(textos.rutina + ": " + ruta + ": " + e.what());
        Informa({TipoAviso::Error, MensajeArchivoYDatosFallido(ruta, CausaGuardado(e.Number(), e.what()), textos.datos)});
        return false;
    }
    return true;
}

std::string CausaGuardado(int32_t numero, const std::string& texto) {
    if (numero == kDaoDiskFull) return CausaEscritura(ENOSPC);
    const std::string t = TrimBlanks(texto.substr(0, texto.find('\t')));
    return t.empty() ? "error " + std::to_string(numero) : t;
}

}  // namespace qsr
