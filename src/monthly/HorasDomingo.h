// The hours worked on Sundays (Law 20.823), "Horas en Domingo": one grid
// row per employee and day with the ordinary hours and their surcharge rate
// and the overtime hours and their rate, stored in HorasDomingo (the rates
// as fractions: the grid's 30 is 0.3).  The columns by number, the month's
// Sundays, the load (also of the previous month as new rows), the cell
// rules, the checks and the save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

enum ColDomingo : int32_t {
    kDoEmpleado = 0,
    kDoRut = 1,
    kDoDia = 2,
    kDoPorcAdic = 3,   // surcharge rate of the hours, in percent
    kDoHoras = 4,
    kDoHrsExtra = 5,
    kDoPorcExtra = 6,  // overtime rate, in percent
    // hidden
    kDoIdEmpl = 7,
    kDoIdHrs = 8,      // idHrsDomingo; empty: not stored yet
    kDoEstado = 9,
    kDoCols = 10,
};

inline constexpr int32_t kDoPrimeraFila = 1;
// The law's limits of the rates, in percent.
inline constexpr double kDoPorcAdicMin = 30;
inline constexpr double kDoPorcAdicMax = 300;
inline constexpr double kDoPorcExtraMin = 50;
inline constexpr double kDoPorcExtraTope = 200;  // from here on refused
inline constexpr double kDoHorasTope = 24;       // hours of a day: refused from here on

void SetupGridDomingo(GridModel& g);

// The days of the month (1 to 31) that are Sundays; holidays are not offered.
std::vector<int32_t> DomingosMes(int32_t anoMes);

struct CargaDomingo {
    int32_t anoMes = 0;        // the month searched
    int32_t idCCosto = -1;     // -1 all, -2 none, above 0 one
    int32_t idEmplFiltro = 0;  // one employee (the salary card), 0 all
    bool copia = false;        // the previous month's rows of active employees, as new rows
    // Where a search (not a copy) keeps the month's stored rows as read,
    // for the save's check; nullptr: not kept.
    FilasCargadas* cargadas = nullptr;
};
// Fills the grid from its first data row; returns the rows loaded.
// Nothing is written.  A query that cannot be read throws QsrError.
int32_t LoadDomingo(PayrollContext& ctx, GridModel& g, const CargaDomingo& p);

// Rows of the month whose employee is active (the copy's source).
int32_t CuentaDomingoActivos(const PayrollContext& ctx, int32_t anoMes);

// ---- the cells ----
// The editor of a cell: 3 the list of the employee (a new row only, else
// after the notice of NoCambiarEmpl) or the day, 1 a text box of largo
// characters for the hours and rates, rewritten first as plain numbers.
int32_t EditorCeldaDomingo(GridModel& g, int32_t row, int32_t col, bool mesCerrado, int32_t& largo);
// The employee chosen: his id and RUT, and the law's minimum rates where
// the rate cells are empty.
void EligeEmpleadoDomingo(const PayrollContext& ctx, GridModel& g, int32_t row, int32_t idEmpl);
// A typed hour or rate (columns 3 to 6): false refuses it, after its
// message (kMsgNumeroInvalido for a text that is no number; none for hours
// out of range); else texto is rewritten as the cell shows it.
bool ValorCeldaDomingo(int32_t col, std::string& texto);
void MarcaFilaDomingo(GridModel& g, int32_t row);

struct ResultadoValidaDomingo {
    bool ok = false;
    int32_t fila = -1;
    int32_t col = -1;
};
ResultadoValidaDomingo ValidaDomingo(const GridModel& g);

// The window's state the save works on.
struct EstadoDomingo {
    int32_t anoMes = 0;               // the month of the last search
    std::vector<int32_t> idsBorrar;   // stored rows of the month a copy replaces
    std::string origen;
    // The month's stored rows as the search read them: one another user
    // changed or deleted since refuses the save; a committed save keeps
    // what it stored.
    FilasCargadas cargadas{"HorasDomingo", "idHrsDomingo"};
};

struct ResultadoGrabaDomingo {
    bool ok = false;
    int32_t fila = -1;
    std::string error;
    bool filaCambiada = false;  // refused: another user changed a row since the window loaded it
    int32_t filas = 0;
    std::vector<std::string> liqBorradas;
    bool reliq = false;
};
// Saves in one transaction under the month of the last search: the rows a
// copy replaces, the deleted rows, the new and changed rows, and the
// invalidation of each written employee's stored result.  A failure rolls
// all of it back and names the row.
ResultadoGrabaDomingo SaveDomingo(PayrollContext& ctx, GridModel& g, EstadoDomingo& e);

}  // namespace qsr
