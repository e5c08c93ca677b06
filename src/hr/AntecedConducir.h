// The driving-records grid without its window: the columns, the set-up, the
// load (the open company's licences expiring in a period, or one
// employee's), the editing rules, the checks in order and the save plan.
// The window (ui/hr/FrmAntecedConducir) shows the grid and calls these.
#pragma once

#include <cstdint>
#include <string>

#include "hr/GrillaRrHh.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/ParamEmpresa.h"

namespace qsr {

class GridModel;
struct PayrollContext;

inline constexpr int32_t kCondId = 0;           // hidden: stored row's Id
inline constexpr int32_t kCondIdEmpl = 1;       // hidden: employee id
inline constexpr int32_t kCondNombre = 2;       // employee's display name
inline constexpr int32_t kCondLicencia = 3;     // licence-class text
inline constexpr int32_t kCondCodLicencia = 4;  // hidden: its code
inline constexpr int32_t kCondMunicipio = 5;    // issuing municipality
inline constexpr int32_t kCondDiaControl = 6;   // hidden: last control, day number
inline constexpr int32_t kCondControl = 7;      // last control, dd/mm/yyyy
inline constexpr int32_t kCondDiaVencim = 8;    // hidden: expiry, day number
inline constexpr int32_t kCondVencim = 9;       // expiry, dd/mm/yyyy
inline constexpr int32_t kCondHojaVida = 10;    // "Si", "No" or " "
inline constexpr int32_t kCondRestric = 11;     // restrictions
inline constexpr int32_t kCondEstado = 12;      // hidden: row state
inline constexpr int32_t kCondColumnas = 13;

inline constexpr int32_t kCondLargoMunicipio = 30;
inline constexpr int32_t kCondLargoRestric = 100;

inline constexpr const char* kCondCaption = "Antecedentes de Conducir";

// 13 columns, two heading rows, the widths, alignments and headings.
void PreparaGrillaAntecedConducir(GridModel& g);

// Loads the open company's records: for one employee (idEmpl above 0) that
// employee's record; otherwise those expiring from desde to hasta (day
// numbers, both included) whose employee's name holds every word of
// busqueda.  Private-roll employees stay out for a user without that right.
CargaRrHh CargaAntecedConducir(PayrollContext& ctx, GridModel& g, int32_t idEmpl, int32_t desde, int32_t hasta,
                               const std::string& busqueda);

// The municipalities already typed in the open company's records, in title
// case and alphabetical order, after a blank entry.
ItemsLista ItemsMunicipalidades(const PayrollContext& ctx);

// The editor of a cell (unEmpleado: one employee): the employee cell only
// in a new row below a non-blank row, never in a stored one; other cells
// need an employee; the sheet cell toggles yes/no in place.
EditorCelda EditorAntecedConducir(const GridModel& g, int32_t fila, int32_t col, bool unEmpleado);

// A typed date cell: the date read day-month-year, written dd/mm/yyyy, with
// its day number into the hidden column; a blank or unreadable text leaves
// both empty, so the check reports the missing date.
void FechaCeldaConducir(GridModel& g, int32_t fila, int32_t colFecha, const std::string& texto);

// The checks of the visible rows down to the first without employee, in
// order: licence class, municipality, last control, expiry, last control
// not after hoy, expiry not before the last control; then a new row's
// employee that another row holds or that has a stored record the list
// hides.  The message names the record ("En el registro n ...").
FallaRrHh ChequeaAntecedConducir(PayrollContext& ctx, const GridModel& g, int32_t hoy);

// The save's statements, deletions first (see PlanAdicEmpl); unEmpleado
// takes the restrictions from restric (the box under the grid).
PlanGrabacion PlanAntecedConducir(const PayrollContext& ctx, const GridModel& g, bool unEmpleado,
                                  const std::string& restric);

}  // namespace qsr
