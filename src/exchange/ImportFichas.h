// The import files that are not of a month: new employees (Empleados.txt),
// vacation periods (Vacaciones.txt) and the employees' bank accounts
// (Cuentas.txt), each over the reading discipline of LecturaImport.h.  An
// empty path reads the kind's file in the company's import folder.  The
// result's completo says the file was read to its end; its aviso is the
// closing box the window shows.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/LecturaImport.h"

namespace qsr {

// One Empleados row per good line; a RUT already registered under the same
// code is refused, never changed.
ResultadoLectura ImportEmpleados(EntornoImport& env, const std::string& ruta);
// Vacation days (DiasLibres kind 1), one row per calendar month a period
// touches, the later rows linked to the first.  Periods longer than 61
// days and periods over issued payslips are asked through env.pregunta.
ResultadoLectura ImportVacaciones(EntornoImport& env, const std::string& ruta);
// The bank, kind and number of an active employee's account.
ResultadoLectura ImportCuentas(EntornoImport& env, const std::string& ruta);

// The codes of the employee record for the file's words (any case):
// nationality "Ext" 1, "ExtNoCot" 2, "ExtNoSis" 3, "ChiNoCot" 16, else 0;
// civil status by the first four letters (Solt 1, Casa 2, Viud 3, Divo 4,
// Conv 5, else 0); sex 1 for a text starting with F, else 0.
int16_t DecodeNacional(const std::string& texto);
int16_t DecodeEstCivil(const std::string& texto);
int16_t DecodeSexo(const std::string& texto);

}  // namespace qsr
