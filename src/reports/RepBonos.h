// The bonus report ("Reporte de Bonos"): the bonuses of the open company for
// one month or a whole year, both the bonus lines entered per employee
// (Bonos) and the monthly bonuses of the defined bonus types (BonosAdm with
// TiposBono) in one statement, for every employee or one, filtered by the
// cost centre of the employee's salary row of the bonus's month, and ordered
// by employee or by description with a subtotal under each group and a total
// row.  Employees on the private roll are left out for a user without the
// private-roll right, in the listing and in its employee list.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

enum ColBonos : int32_t {
    kBnEmpleado = 0,
    kBnRut = 1,
    kBnMes = 2,
    kBnSindic = 3,
    kBnDescrip = 4,
    kBnTipo = 5,
    kBnMonto = 6,
    kBnTipoBono = 7,
    kBnSemCorrida = 8,
    kBnGratif = 9,
    kBnValHora = 10,
    kBnProporc = 11,
    kBnIdEmpl = 12,
    kColsBonos = 13,
};

// The orderings of the listing (the item data of its list).
enum OrdenBonos : int32_t { kOrdenNinguno = 0, kOrdenNombre = 1, kOrdenBono = 2 };

struct SeleccionBonos {
    int32_t ano = 0;
    int32_t mes = 0;        // 1 to 12; 0 the whole year
    int32_t idEmpl = 0;     // 0 every employee; -1 (none chosen) lists nothing
    int32_t orden = kOrdenNinguno;
    int32_t idCCosto = -1;  // -1 all, -2 without a cost centre, else one
};

// Lays the grid out once: 13 columns, one heading row, the first column fixed.
void IniGridBonos(GridModel& grid);

// Builds the listing; returns the rows between the heading and the total row
// (bonus and subtotal rows; 0 when nothing matched).  A statement that
// cannot be read raises QsrError.
int32_t LlenaBonos(const PayrollContext& ctx, const DbRef& db, const SeleccionBonos& sel, GridModel& grid);

// The statement of the employee list: the company's employees (those kept
// out of the payroll book too) with their name and id, for the period (a
// month yyyymm, or a year) and, when one is chosen, the cost centre of their
// salary rows; the private roll left out for a user without its right.
std::string SqlEmpleadosBonos(const PayrollContext& ctx, int32_t periodo, int32_t idCCosto);

}  // namespace qsr
