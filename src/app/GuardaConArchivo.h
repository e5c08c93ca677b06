// Data stored together with the file they go with (the DJ 1887 certificate
// numbers, the Banco de Chile agreement number): one transaction committed
// with the file's writing, and the clerk told in the program's words when
// they could not both be kept.
#pragma once

#include <functional>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

// What the save and its file are called in the log and in the message.
struct TextosGuardaConArchivo {
    std::string rutina;  // the log line's routine ("GenFileDJ1887")
    std::string datos;   // the data, as the message names them ("los números de certificado")
    // What the new file carries, as told when nobody knows whether its data
    // were stored ("con el número de archivo 00017 y el número de convenio
    // 7"): the words that let the clerk tell that file from another.
    std::string conQue;
};

// What was kept of a save with its file.
enum class GuardadoConArchivo {
    Ambos,      // the data and the file
    Ninguno,    // neither: the previous file and data stay
    SoloDatos,  // the data were committed, then the file could not take its name
    Incierto,   // the commit was sent and its answer never came: the data may be stored or not
};

struct ResultadoConArchivo {
    GuardadoConArchivo guardado = GuardadoConArchivo::Ninguno;
    // The new file is in its place (Ambos, and Incierto when the file had
    // taken its name: it stays, as the data that go with it may be stored).
    bool archivoEscrito = false;
    // The one message for the clerk, empty for Ambos; the caller tells it
    // (nothing is held by then).
    std::string aviso;
};

// guarda runs inside a transaction of db: it stores the data (a QsrError
// when it cannot) and gives the file's bytes; the file is then written with
// EscribeArchivoConDatos (common/ArchivoConDatos.h), the transaction
// committed with it.  The transaction is over when this returns, and
// anything but Ambos is logged and put in the result's message (a full
// disk or a lost server shows no box of the database's before it): the
// file, the cause, and that the previous file and the data were left as
// they were; or, for SoloDatos, that the previous file was left and what
// the data stored say (guardados, asked then: "el número de convenio 7
// quedó guardado"; empty when nothing new was stored, which is told as
// nothing kept); or, for Incierto, the engine's words that nobody knows
// whether the data were stored, and where the file stands (kept with
// textos.conQue, or, when it could not take its name, the previous one).
ResultadoConArchivo GuardaConArchivo(const DbRef& db, const std::string& ruta, const TextosGuardaConArchivo& textos,
                                     const std::function<std::string()>& guarda,
                                     const std::function<std::string()>& guardados);

}  // namespace qsr
