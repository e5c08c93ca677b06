// The daily attendance of the employees paid by the day ("Asistencia para
// sueldos diarios"): one grid row per employee whose salary row of the
// month is daily, one column per day of the month, the days worked and the
// Sundays and holidays that count for the weekly-rest pay.  Stored as one
// AsistDiario row per employee-month: the two counts and the ticked days
// as a bit set (Diario: day d is bit d - 1).  The columns by number, the
// month's calendar, the load, the cell rules, the checks and the save.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

enum ColAsistencia : int32_t {
    kAsEmpleado = 0,
    kAsRut = 1,
    kAsDiasLabor = 2,   // the salary row's monthly days
    kAsDomFest = 3,     // Sundays and holidays that count
    kAsDiasTrab = 4,    // days worked
    // hidden
    kAsIdEmpl = 5,
    kAsDomFestIni = 6,  // Sundays and holidays as loaded (stored or counted)
    kAsIdAsist = 7,     // empty: no stored row yet
    kAsEstado = 8,
    kAsPrimerDia = 9,   // day d of the month is column 8 + d
};

// Three title rows (weekday letter, tens, units of the day); one fixed column.
inline constexpr int32_t kAsPrimeraFila = 3;
// Above this a count of days is warned about.
inline constexpr int32_t kAsDiasAviso = 30;

// The month a load works on: its days and which of them are Sundays or
// holidays, read once.
struct MesAsistencia {
    int32_t anoMes = 0;
    int32_t primerDia = 0;  // day numbers
    int32_t ultimoDia = 0;
    int32_t nDias = 0;
    std::array<bool, 32> domFest{};  // by day of the month: a Sunday or a holiday
    int32_t domFestMes = 0;          // the month's Sundays and holidays
};
MesAsistencia LeeMesAsistencia(int32_t anoMes);

// Sundays and holidays of the month from dDesde to dHasta: a date outside
// the month (or no end date, 1000 or less) stands for the month's edge; a
// Sunday holiday counts once.
int32_t CuentaDomFest(const MesAsistencia& m, int32_t dDesde, int32_t dHasta);

// The first letter of the day's weekday name, Monday first (L M M J V S D).
std::string LetraDia(int32_t fecha);

// The grid's fixed columns, as the window lays them out.
void SetupGridAsistencia(GridModel& g);
// One column per day of the month, Sundays and holidays headed in red.
void ColumnasDias(GridModel& g, const MesAsistencia& m);

// Fills the grid with the month's daily-paid employees (of the cost centre
// chosen; the private roll hidden from a user without the right); returns
// how many.  Nothing is written.  cargadas (when given) keeps the month's
// stored rows as read, for the save's check.
int32_t LoadAsistencia(PayrollContext& ctx, GridModel& g, const MesAsistencia& m, int32_t idCCosto,
                       FilasCargadas* cargadas = nullptr);

// The ticked days of a row as the bit set Diario, and how many they are.
int32_t DiarioFila(const GridModel& g, int32_t row, int32_t nDias);
int32_t MarcasFila(const GridModel& g, int32_t row, int32_t nDias);

// ---- the cells ----
// The editor of a cell (before-edit): 1 a text box of largo characters for
// the two counts; a day column is toggled here (its days worked follow the
// marks) and opens none.  Nothing opens in a row without monthly days.
int32_t EditorCeldaAsistencia(GridModel& g, int32_t row, int32_t col, const MesAsistencia& m, int32_t& largo);
// A count typed (columns 3 and 4): false refuses it (the marks kept).
bool ValorCeldaAsistencia(GridModel& g, int32_t row, int32_t col, std::string& texto, const MesAsistencia& m);
void MarcaFilaAsistencia(GridModel& g, int32_t row);

struct ResultadoValidaAsistencia {
    bool ok = false;
    int32_t fila = -1;  // the cell to select after a refusal (-1: none)
    int32_t col = -1;
};
// The checks of "Aceptar"; rows without days worked are asked about at the end.
ResultadoValidaAsistencia ValidaAsistencia(const GridModel& g, const MesAsistencia& m);

struct ResultadoGrabaAsistencia {
    bool ok = false;
    int32_t fila = -1;
    std::string error;
    bool filaCambiada = false;  // refused: another user changed a row since the window loaded it
    int32_t filas = 0;
    std::vector<std::string> liqBorradas;
    bool reliq = false;
};
// Writes the marked rows under the loaded month in one transaction, with the
// invalidation of each written employee's stored result.  cargadas: the
// rows as LoadAsistencia read them; one another user changed or deleted
// since refuses the save, and a committed save keeps what it stored.
ResultadoGrabaAsistencia SaveAsistencia(PayrollContext& ctx, GridModel& g, const MesAsistencia& m,
                                        const std::string& origen, FilasCargadas* cargadas = nullptr);

}  // namespace qsr
