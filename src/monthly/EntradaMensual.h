// What the loads of the monthly entry grids share below their windows: the
// filters of a load (the month read, the cost centre of the month's salary
// card, one employee, the private roll, and for a copy from the previous
// month the employees still employed in the shown month) as SQL conditions
// with bound values, and the ordering by employee.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "monthly/FiltroMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

// " AND Empleados.IdEmpl = ?" for one employee, the cost centre of the
// salary card (table alias aliasSueldos), the private roll hidden from a
// user without its right, and for a copy " AND Empleados.Activo=1" with
// the employees still employed on primerDia.  The values are appended to
// params.
std::string CondicionesEntrada(const PayrollContext& ctx, const FiltroMensual& f, const std::string& aliasSueldos,
                               DbParams& params);

// " ORDER BY" the employee's surnames, names and RUT, then the given keys.
std::string OrdenEntrada(const std::string& claves);

// Deletes a personnel movement of the employee by its id (the movement of
// a deleted leave or period goes with it).
SentenciaGrilla BorraMovimiento(int32_t idEmpresa, int32_t idEmpl, int32_t idMov);

}  // namespace qsr
