// A data file the program cannot use: damaged, held by another program, or
// not readable by the user the program runs as.  The clerk gets one box in
// the program's words that says what happened and what to do: for a
// damaged file, the newest backup the program kept beside it (QsRemu.db_NN)
// and how to put it in the file's place.  A damaged file met while working
// (anywhere the engine reads or writes it: see DbSession.h) is told the
// same way, once, at once in the program's own box whatever holds the
// boxes back, saying what was not stored only when something was on its
// way; then the program ends, writing nothing more into the file: every
// window would go on showing nothing, as if there were no data.
#pragma once

#include <functional>
#include <string>

namespace qsr {

enum class FallaArchivo { Danado, Bloqueado, Ilegible };

// The box of a data file that cannot be used (path: the file).
std::string TextoFallaArchivo(FallaArchivo falla, const std::string& path);

// The failure a database error number stands for at the opening of a data
// file: true with falla set for a damaged, locked or unreadable file.
bool FallaArchivoDeError(int32_t numero, FallaArchivo& falla);

// True when the file cannot be read by the user the program runs as (the
// system refuses it, or its owner's read bit is off: the same rule as for
// a file its owner made read-only).
bool ArchivoIlegible(const std::string& path);

// Installs the notice of a damaged file met while working (see
// FijaAvisoArchivoDanado): the box, then the program's end.
void InstalaAvisoArchivoDanado();
// How the program ends after that box (the window layer's exit); without
// one the program goes on.
void FijaFinPorArchivoDanado(std::function<void()> fin);

}  // namespace qsr
