// What the monthly entry windows share in their loads: the month read (the
// previous one when copying), the employee a window was opened on, the cost
// centre of the employees' salary row of that month, the private roll hidden
// from a user without the right, and, for a copy, only active employees
// (still employed on the first day of the month shown, where the window asks
// for it).  Values reach the statements bound; the cost-centre list is
// rebuilt from numbers by SqlFiltroCCosto.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

struct PayrollContext;

struct FiltroMensual {
    int32_t anoMes = 0;     // the month read
    int32_t idCCosto = -1;  // -1 all (within the user's), -2 none, else one
    int32_t idEmpl = 0;     // 0 every employee
    bool copia = false;
    int32_t primerDia = 0;  // day number of the first day of the month shown
};

// The first day of the month of a key (year x 100 + month).
int32_t PrimerDia(int32_t anoMes);

// " LEFT JOIN Sueldos as s ON <t>.idEmpresa=s.idEmpresa AND <t>.idEmpl=s.idEmpl
// AND <t>.AnoMes=s.AnoMes" for the table's alias t.
std::string JoinSueldosMes(const std::string& alias);
// " WHERE <t>.AnoMes=? AND <t>.idEmpresa=?", the employee, the private roll
// and the cost centre; the values appended to params.
std::string CondicionesMes(const PayrollContext& ctx, const std::string& alias, const FiltroMensual& f,
                           DbParams& params);
// A copy's conditions: " AND Empleados.Activo=1", and with vigente the
// employees without a termination before the first day of the month shown.
std::string CondicionCopia(const FiltroMensual& f, bool vigente);
// The order of every load: surnames, given names and RUT.
inline constexpr const char* kOrdenEmpleados =
    " ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.Rut";

}  // namespace qsr
