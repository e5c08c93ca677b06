// The complementary employee data grid without its window: the columns, the
// set-up, the load (one row per employee of the open company with a stored
// row), the editing rules, the checks and the save plan.  The window
// (ui/hr/FrmAdicEmpl) shows the grid and calls these.
#pragma once

#include <cstdint>
#include <string>

#include "hr/GrillaRrHh.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/ParamEmpresa.h"

namespace qsr {

class GridModel;
struct PayrollContext;

// Columns of the grid.
inline constexpr int32_t kAdicIdEmpl = 0;      // hidden: employee id
inline constexpr int32_t kAdicNombre = 1;      // employee's display name
inline constexpr int32_t kAdicPais = 2;        // country of origin
inline constexpr int32_t kAdicPasaporte = 3;   // passport number
inline constexpr int32_t kAdicEstCivil = 4;    // civil-status text
inline constexpr int32_t kAdicCodEstCivil = 5; // hidden: its code
inline constexpr int32_t kAdicVisa = 6;        // visa-type text
inline constexpr int32_t kAdicCalzado = 7;     // shoe size
inline constexpr int32_t kAdicTalla = 8;       // clothing-size text
inline constexpr int32_t kAdicCodTalla = 9;    // hidden: its code
inline constexpr int32_t kAdicSangre = 10;     // blood-group text
inline constexpr int32_t kAdicCodSangre = 11;  // hidden: its code
inline constexpr int32_t kAdicAlergico = 12;   // "Si", "No" or " "
inline constexpr int32_t kAdicDestacado = 13;  // "Si", "No" or " "
inline constexpr int32_t kAdicObs = 14;        // observations
inline constexpr int32_t kAdicCodVisa = 15;    // hidden: visa code
inline constexpr int32_t kAdicId = 16;         // hidden: stored row's Id
inline constexpr int32_t kAdicEstado = 17;     // hidden: row state
inline constexpr int32_t kAdicColumnas = 18;

// Column sizes of the table, to which typed texts are cut.
inline constexpr int32_t kAdicLargoPais = 25;
inline constexpr int32_t kAdicLargoPasaporte = 15;
inline constexpr int32_t kAdicLargoObs = 100;

inline constexpr const char* kAdicCaption = "Información Complementaria Empleados";

// 18 columns, two heading rows, one hidden fixed column, the widths and
// headings, and empty rows.
void PreparaGrillaAdicEmpl(GridModel& g);

// Loads the open company's rows (idEmpl above 0: that employee's only) whose
// employee's name holds every word of busqueda, leaving out private-roll
// employees for a user without that right.  visas gives the visa texts.  A
// stored code outside its list shows blank.  On a failure the grid keeps no
// data row.
CargaRrHh CargaAdicEmpl(PayrollContext& ctx, GridModel& g, int32_t idEmpl, const std::string& busqueda,
                        const ItemsLista& visas);

// The editor of a cell in either mode (unEmpleado: one employee).  The
// employee cell is open only in a new row whose row above is not blank
// (rows fill top down) and never in a stored row, whose employee the save
// would not change; other cells need an employee; the yes/no cells have no
// editor (the window toggles them with CicloSiNoRh).
EditorCelda EditorAdicEmpl(const GridModel& g, int32_t fila, int32_t col, bool unEmpleado);
// True when the cell toggles yes/no in place.
inline bool EsSiNoAdicEmpl(int32_t col) { return col == kAdicAlergico || col == kAdicDestacado; }

// The checks before the save: an employee of a new row that another row
// holds, or that has a stored row the search hides.
FallaRrHh ChequeaAdicEmpl(PayrollContext& ctx, const GridModel& g);

// The save's statements, deletions first: each marked row with a name
// ("I" insert, "U" update of the stored row without touching its employee,
// "D" delete of a stored row), values bound, texts cut to their columns.
// unEmpleado: the observations come from obs (the box under the grid).
PlanGrabacion PlanAdicEmpl(const PayrollContext& ctx, const GridModel& g, bool unEmpleado, const std::string& obs);

}  // namespace qsr
