// What the loads of the monthly entry grids share below their windows: the
// filters of a load (the month read, the cost centre of the month's salary
// card, one employee, the private roll, and for a copy from the previous
// month the employees still employed in the shown month) as SQL conditions
// with bound values, and the ordering by employee.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

struct FiltroEntrada {
    int32_t anoMes = 0;     // the month read (the previous one when copying)
    int32_t idCCosto = -1;  // -1 all, -2 without a cost centre, else one
    int32_t idEmpl = 0;     // 0 every employee
    bool copia = false;
    int32_t primerDia = 0;  // copy: the first day of the shown month
};

// " AND Empleados.IdEmpl = ?" for one employee, the cost centre of the
// salary card (table alias aliasSueldos), the private roll hidden from a
// user without its right, and for a copy " AND Empleados.Activo=1" with
// the employees still employed on primerDia.  The values are appended to
// params.
std::string CondicionesEntrada(const PayrollContext& ctx, const FiltroEntrada& f, const std::string& aliasSueldos,
                               DbParams& params);

// " ORDER BY" the employee's surnames, names and RUT, then the given keys.
std::string OrdenEntrada(const std::string& claves);

// Deletes a personnel movement of the employee by its id (the movement of
// a deleted leave or period goes with it).
SentenciaGrilla BorraMovimiento(int32_t idEmpresa, int32_t idEmpl, int32_t idMov);

// The first day of the month of a key (year x 100 + month).
int32_t PrimerDia(int32_t anoMes);

}  // namespace qsr
