// A file whose stored data go with it (numbers kept only with their file):
// the file put in place and the data's commit made one outcome.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qsr {

// Writes the whole file as EscribeArchivoEntero does (Archivos.h) and runs
// confirma (the commit of the data) once the new file is in place; when it
// throws, the previous file is put back (the new one removed when there was
// none) and the exception goes on to the caller.  0 when written and
// confirmed, else the errno of the write (confirma not run, the previous
// file as it was).  Where the disk cannot give the previous file a second
// name (no hard links, or a folder in the file's place), confirma runs
// before the whole new file is renamed into place instead: a rename
// refused then answers its errno with the data confirmed (the caller's
// confirma knows it ran).
int EscribeArchivoConDatos(const std::string& ruta, std::string_view bytes, const std::function<void()>& confirma);
// The second name the previous file keeps meanwhile (a temporary name of
// the writer, so that a stop leaves nothing the next start keeps).
std::string NombreAnterior(const std::string& ruta);

}  // namespace qsr
