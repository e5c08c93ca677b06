// The readers of the month's other import files, each over the reading
// discipline of LecturaImport.h with its own columns: health plans,
// time-clock totals, absences, medical leave, centralised bonuses and
// salaries.  Each takes the month, the file and the replace answer (for
// the kinds that add rows) and returns what it read; the result's aviso is
// the box the window shows at the end.  An empty path reads the kind's
// file of the month in the company's import folder.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/LecturaImport.h"

namespace qsr {

// IsapreEmp: one health plan per employee and month.
ResultadoLectura ImportSalud(EntornoImport& env, int32_t anoMes, const std::string& ruta, bool reemplazar = false);
// Sueldos (existing rows only) and the day-1 period of days not worked.
ResultadoLectura ImportReloj(EntornoImport& env, int32_t anoMes, const std::string& ruta);
// DiasLibres: PSS, PCS, ASP and VAC periods, with their movements.
ResultadoLectura ImportAusencias(EntornoImport& env, int32_t anoMes, const std::string& ruta, bool reemplazar = false);
// Licencias, each with its leave-subsidy movement.
ResultadoLectura ImportLicencias(EntornoImport& env, int32_t anoMes, const std::string& ruta, bool reemplazar = false);
// BonosAdm by the company's bonus-type code.
ResultadoLectura ImportBonosCentr(EntornoImport& env, int32_t anoMes, const std::string& ruta,
                                  bool reemplazar = false);
// Sueldos rows, and the period of days not worked with its movement.
ResultadoLectura ImportSueldos(EntornoImport& env, int32_t anoMes, const std::string& ruta, bool reemplazar = false);

}  // namespace qsr
