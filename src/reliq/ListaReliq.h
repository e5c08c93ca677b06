// The re-liquidations of one payment month as the list window keeps them: a
// grid of 27 columns (the amount, its kind and its months as the clerk typed
// them, the differences the calculation stored, and hidden columns with the
// keys, the months as yyyymm, the "changed since calculated" mark and the
// row state), the rules of entry cell by cell, the mass modification that
// adds one amount for many employees, the choice of the rows that go to the
// calculation, the selection marks and the totals of the printed list.
//
// Everything works on the grid model, so the rules run without a window.
// Warnings go through the message sink (Informa); the window only moves the
// controls around them.  Saving the grid is GrabaReliq.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "grid/GridModel.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

// Grid columns.  8 to 19 are the results of the calculation; 20 to 26 are
// hidden.
enum ColReliq : int32_t {
    kRqMarca = 0,       // selection mark (a picture)
    kRqEmpleado = 1,
    kRqRut = 2,
    kRqDescrip = 3,
    kRqMonto = 4,
    kRqTipo = 5,        // kind label
    kRqDesde = 6,       // "Mar 2024"
    kRqHasta = 7,
    kRqUtmMes = 8,
    kRqFijoMes = 9,
    kRqDifImpto = 10,
    kRqDifAfp = 11,
    kRqDifSalud = 12,   // DifIsapre - DifCCAF
    kRqDifCcaf = 13,    // empty: not calculated
    kRqDifSegCes = 14,
    kRqDifRetenc = 15,
    kRqSaldo = 16,
    kRqDifSis = 17,
    kRqDifSegAcc = 18,
    kRqDifSegCesEmpr = 19,
    kRqIdEmpl = 20,
    kRqInicio = 21,     // yyyymm
    kRqTermino = 22,    // yyyymm
    kRqCambio = 23,     // "M": changed since its last calculation
    kRqImpTrib = 24,    // kind code
    kRqIdReliq = 25,    // empty until stored
    kRqEstado = 26,     // "I" new, "U" changed, "D" deleted, empty unchanged
    kColsReliq = 27,
};

// The two heading rows come first.
inline constexpr int32_t kFilaDatosReliq = 2;

// Kinds of amount (ImpTrib).
inline constexpr int32_t kTipoImpTrib = 1;  // taxable and contributory
inline constexpr int32_t kTipoTrib = 3;     // taxable only
inline constexpr int32_t kTipoImpon = 4;    // contributory only

// A stored kind as the window and the calculation take it: 3 and 4 as they
// are, anything else as 1.
int32_t TipoReliq(int32_t guardado);
// "Imp. y Trib.", "Tribut" or "Impon." (of TipoReliq).
std::string EtiquetaTipoReliq(int32_t tipo);

// Editors the grid opens on a cell.
enum EditorReliq : int32_t { kReliqSinEditor = 0, kReliqEditorTexto = 1, kReliqEditorLista = 3 };

// The earliest start month of a payment month: 24 months before it.
int32_t MesMinimoReliq(int32_t anoMesPago);

// Lays the grid out: 27 columns, two heading rows.
void SetUpReliqGrid(GridModel& grid);

// Loads the payment month's re-liquidations of the open company in the
// order of employee, start month and key: the private roll left out for a
// user who may not see it, and the cost centre (-1 all, -2 none, or one) of
// the employee's salary row of the payment month (so a particular centre
// hides re-liquidations without one).  Pads the grid with empty rows.
// Returns the rows loaded; a query that cannot be read raises QsrError.
// cargadas (when given) keeps the payment month's stored rows as read, for
// the save's check (SaveReliqGrid).
int32_t LoadReliqGrid(const PayrollContext& ctx, const DbRef& db, int32_t anoMesPago, int32_t idCCosto,
                      GridModel& grid, FilasCargadas* cargadas = nullptr);
// The payment month's stored rows, as LoadReliqGrid keeps them.
FilasCargadas ReliqCargadas();

// ---- entry ----
struct EditorCeldaReliq {
    int32_t tipo = kReliqSinEditor;
    int32_t largo = 0;  // most characters of the text editor; 0 unlimited
};
// Before a cell opens: which editor, and the cell prepared for it (the
// amount as a plain number, a month as mm/yyyy).  Nothing opens in a closed
// month, on the RUT or the results, on the employee of a row that follows
// one without an amount, nor out of order (a warning that names the column
// to fill first).  A click on the mark
// column marks or unmarks a calculated row.
EditorCeldaReliq ReliqBeforeEdit(GridModel& grid, int32_t row, int32_t col, bool mesCerrado,
                                 const GridPicturePtr& marca);

// What the edited column's drop-down held when the cell was committed.
struct EleccionReliq {
    int32_t idEmpl = 0;  // column 1
    int32_t tipo = 0;    // column 5
};
// A committed cell: true when accepted (texto rewritten as it is shown, the
// row marked changed when its employee, amount, kind or months changed, its
// state set, five rows added after the last); false when refused (the
// warning shown, the cell selected again, nothing of the row changed).
// anoSel is the year of the window's year list, for months typed alone.
bool ReliqAfterEdit(const PayrollContext& ctx, GridModel& grid, int32_t row, int32_t col, std::string& texto,
                    int32_t anoSel, int32_t anoMesPago, const EleccionReliq& eleccion);

// A month typed in "Desde" or "Hasta": a number up to 12 is that month of
// anoSel (0 and below count back into the years before); any other text a
// month and year ("03/2024", "3-2024").  A text that is no month reads as
// December 1899, before every month.
int32_t LeeMesReliq(const std::string& texto, int32_t anoSel);
// A month as the messages write it: "03/2024".
std::string MesBarraAno(int32_t anoMes);

// Deletion of the current row: marked "D" and hidden, one row appended.
// false when the row has no employee.
bool BorraFilaReliq(GridModel& grid, int32_t row);

// The detail window's accepted values written back into a row, which then
// counts as changed (results emptied, state set).
void EscribeDetalleReliq(GridModel& grid, int32_t row, int32_t desde, int32_t hasta, int32_t monto, int32_t tipo);

// ---- mass modification ----
struct ModMasiva {
    int32_t monto = 0;
    std::string descrip;
    int32_t desde = 0;  // yyyymm; 0 when no month was chosen
    int32_t hasta = 0;
};
// The warning of the first failing check, "" when it may be applied.
std::string ChkModMasiva(const ModMasiva& m, int32_t anoMesPago);
struct EmpleadoReliq {
    int32_t idEmpl = 0;
    std::string nombre;
};
// One new row per employee from the first row without an employee on.
// Returns the rows added.
int32_t AplicaModMasiva(const PayrollContext& ctx, GridModel& grid, const ModMasiva& m,
                        const std::vector<EmpleadoReliq>& empleados);

// ---- calculation ----
using CalculaReliqFn =
    std::function<bool(PayrollContext& ctx, int32_t idReliq, int32_t idEmpl, bool bForce, const std::string& nombre)>;
// Sends the stored rows that need it to the calculation, in grid order: a
// row not calculated (empty "CCAF"), a row marked changed, and every row
// after a recalculated row of the same employee (a re-liquidation counts in
// the same employee's earlier ones).  A row the calculation accepts loses
// its mark.  Returns the rows sent.  calcula is CalcReliquidacion unless a
// test gives another.
int32_t CalcReliqGrid(PayrollContext& ctx, GridModel& grid, bool bForce, const CalculaReliqFn& calcula = {});

// ---- marks and the printed list ----
bool FilaMarcadaReliq(const GridModel& grid, int32_t row);
// The heading click: with the lower heading cell of the mark column marked,
// every mark is removed; otherwise every calculated row is marked, up to
// the first row without an employee.
void MarcaTodasReliq(GridModel& grid, const GridPicturePtr& marca);
// The totals line of the printed list: "Totales" under the names and the
// sums of the difference columns (every row, deleted ones too).
std::vector<std::string> TotalesReliq(const GridModel& grid);

}  // namespace qsr
