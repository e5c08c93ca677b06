// The company file (Empresas.txt): one new company a line, tab-separated,
// with its first month's accident insurer and Caja.  Each good line is one
// company created whole (its row, its first month, its own file with
// separate company files) or not at all; a bad line is reported and the
// next one is read.  A line whose commit got no answer from the server is
// reported in those words alone, and the closing count, of the companies
// known to be created, adds how many are not known.  Existing companies
// are never changed.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/FormatosImport.h"
#include "exchange/LecturaImport.h"

namespace qsr {

inline constexpr int32_t kMaxLineasEmpresas = 500;

// anoActual bounds the first month's year (two either side); 0: this year.
ResultadoLectura ImportEmpresas(EntornoImport& env, const std::string& ruta, int32_t anoActual = 0);

// The file's layout for the layout viewer ("*" marks a required column).
FormatoImport FormatoEmpresas();

}  // namespace qsr
