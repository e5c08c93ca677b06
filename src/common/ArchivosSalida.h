// Beside the shared whole-file writer (Archivos.h): a file whose stored
// data go with it, and the folders the program writes its files in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qsr {

// EscribeArchivoEntero for a file whose stored data go with it (numbers
// kept only with their file): once the new file is in place confirma runs
// (the commit of those data); when it throws, the previous file is put
// back (the new one removed when there was none) and the exception goes
// on to the caller.  0 when written and confirmed, else the errno of the
// write (confirma not run, the previous file as it was).  Where the disk
// cannot give the previous file a second name, confirma runs before the
// whole new file is renamed into place instead.
int EscribeArchivoEnteroY(const std::string& ruta, std::string_view bytes, const std::function<void()>& confirma);
// The second name the previous file keeps meanwhile (a temporary name of
// the writer, so that a stop leaves nothing the next start keeps).
std::string NombreAnterior(const std::string& ruta);
// The message when a file and the data stored with it could not both be
// kept: the file, the cause, and that the previous file and the data
// (datos: "los números de certificado") were left as they were.
std::string MensajeArchivoYDatosFallido(const std::string& ruta, const std::string& causa, const std::string& datos);
// The cause of a store that failed, in the clerk's words: "no hay espacio
// en el disco" for the database's full disk (error 3035), else the first
// part of the database's text (before its tab-separated details).
std::string CausaGuardado(int32_t numero, const std::string& texto);

// ---- the folders the program writes in ----
// Every folder under the work folder that the program writes files in
// (each cleared with its subfolders at start-up), beside the working
// folders the start-up makes.
std::vector<std::string> CarpetasSalidaFijas(const std::string& workDir);
// The other folders a file was written in (one the clerk chose in a save
// box, or one of the options), most recent last: remembered in the user's
// settings (section "CarpetasSalida") before the file's temporary name is
// made, so that the next start clears what a stopped write left there.
// At most kMaxCarpetasRecordadas; a new one takes the oldest one's place.
inline constexpr int kMaxCarpetasRecordadas = 30;
std::vector<std::string> CarpetasSalidaRecordadas();
// Remembers the folder when it is outside the fixed ones and not yet
// remembered; nothing before ActivaRecuerdoCarpetas (tests, tools).
void RecuerdaCarpetaSalida(const std::string& carpeta);
// From start-up on the whole-file writer remembers the folders it writes in.
void ActivaRecuerdoCarpetas(bool activo);

}  // namespace qsr
