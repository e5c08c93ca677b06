// The four movement files (bonuses, advances, deductions, loans): one row a
// line in the month's table of the same name, the table the month's entry
// windows keep.  Columns 1 to 3 are RUT, description and amount; the kind's
// coded columns follow, each required and checked against its range.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/LecturaImport.h"

namespace qsr {

// kind: "Bonos", "Anticipos", "Descuentos" or "Prestamos" (also the table
// and the log's name).  reemplazar: the month's rows of the table go first.
ResultadoLectura ImportMovFile(EntornoImport& env, const std::string& kind, const std::string& ruta, int32_t anoMes,
                               bool reemplazar = false);

// The box after a movement file: problems (error lines, or the file not
// read) or success.
Aviso MensajeCierreMov(const EntornoImport& env, const std::string& kind, const ResultadoLectura& r);

}  // namespace qsr
