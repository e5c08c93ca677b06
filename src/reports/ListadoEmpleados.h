// The staff listing (Listado de trabajadores): the open company's
// employees, one row each, with identification, contract, address, contact,
// nationality, health insurer and pension fund and, when only active
// employees are listed, the base salary, allowances and cost centre of
// their latest salary month.  Not a window: the listing's window
// (ui/reports) lays the grid out and calls it.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

enum ColEmpleados : int32_t {
    kLeRut = 0,
    kLeNombres = 1,
    kLePaterno = 2,
    kLeMaterno = 3,
    kLeTermino = 7,
    kLeSalud = 18,
    kLeAfp = 19,
    kLeSueldoBase = 21,
    kLeCCosto = 24,
    kColsEmpleados = 25,
};

// The 25 columns: one heading row, RUT and names as fixed columns.
void IniGridEmpleados(GridModel& grid);

struct ResultadoEmpleados {
    int32_t nEmpl = 0;
    bool info = false;      // an active-only list with rows: infoTexto names the salary month
    std::string infoTexto;  // "Sueldos de " and the last row's latest salary month
};

// Lists the employees of the cost centre (-1 all, -2 those without one;
// a centre applies to the active-only list, where it is the latest salary
// month's), inactive ones too when conInactivos.  A statement that cannot
// be read raises QsrError (already told).
ResultadoEmpleados LoadEmpleados(const PayrollContext& ctx, const DbRef& db, int32_t idCCosto, bool conInactivos,
                                 GridModel& grid);

}  // namespace qsr
