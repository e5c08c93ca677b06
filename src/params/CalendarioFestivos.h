// The holiday calendar (table Festivos of the common database, one row per
// holiday date): the month drawn on a grid model, one column per weekday
// (Monday first) and one row per week, holidays and Sundays in red; the
// marks of the clerk and their save in one transaction, which removes the
// month's results computed with weekly-rest pay; the copy of the previous
// year and the download of the year from the holiday service.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "payroll/FilasCargadas.h"

namespace qsr {

class GridModel;
struct PayrollContext;

// Red, the colour of Sundays and holidays.
inline constexpr uint32_t kColorFestivo = 255;

struct DiaCalendario {
    int32_t fecha = 0;      // day number; 0 for an entry past the month's end
    bool festivo = false;   // marked on screen now
    bool guardado = false;  // held in Festivos as last loaded or saved
    int32_t fila = 0;       // the day's cell
    int32_t col = 0;
};
// Days 1 to 31 (entry 0 unused).
using DiasCalendario = std::array<DiaCalendario, 32>;

// The calendar's layout: 8 columns (0 hidden, 1 to 7 Monday to Sunday,
// headed "Lun" to "Dom") and 7 rows (the header and six weeks).
void PreparaCalendario(GridModel& grid);

// Draws the month: each day's number in its weekday's column and week's
// row, Sundays in red, every mark cleared; rebuilds the day table.
void LlenaCalendario(GridModel& grid, int32_t ano, int32_t mes, DiasCalendario& dias);

// LlenaCalendario, then the month's stored holidays marked and painted.
// With cargadas, the month's rows as stored are kept first, for the save's
// check.
void CargaCalendario(GridModel& grid, int32_t ano, int32_t mes, DiasCalendario& dias,
                     FilasCargadas* cargadas = nullptr);

// The clerk's double click on a cell: a weekday is marked or unmarked as a
// holiday (Sundays and empty cells are left alone).  True when a day changed.
bool MarcaDia(GridModel& grid, int32_t fila, int32_t col, DiasCalendario& dias);

// Whether some day's mark differs from what is stored.
bool HayCambiosCalendario(const DiasCalendario& dias);

struct GrabacionFestivos {
    bool ok = false;
    int32_t cambios = 0;             // holidays added or removed
    int32_t resultadosBorrados = 0;  // results with weekly-rest pay removed
    // Why a save that failed wrote nothing, in the clerk's words, for the
    // window's one box (no box of the database's was shown).
    std::string error;
};
// Writes the month's changed days in one transaction and removes the
// month's stored results computed with weekly-rest pay or bonuses subject
// to it (every company's in a shared database, the open company's with
// separate files).  A failure writes nothing, leaves the marks unsaved and
// says why in error; on success every day counts as stored.
// With cargadas, a holiday removed that another user changed or removed
// since, or one added that another user added since, throws FilaCambiada
// inside the transaction and nothing is written; a save that went through
// leaves in cargadas the days it wrote, for the next save.
GrabacionFestivos GrabaCalendario(PayrollContext& ctx, int32_t anoMes, DiasCalendario& dias,
                                  FilasCargadas* cargadas = nullptr);

// Copies the holidays of the year before onto the year (29 February falls
// on 1 March in a year without it), in one transaction; dates the year
// already holds stay as they are.  The number of dates added, -1 when a
// statement failed (nothing added then).
int32_t CopiaFestivosAnoAnterior(int32_t ano);

struct DescargaFestivos {
    bool permitido = false;  // the user holds privilege 0x100
    int32_t obtenidas = 0;   // dates the service gave (below 1: none, nothing changed)
    int32_t ultima = 0;      // the latest date stored
    // The service's dates could not be stored (the year is as it was): why,
    // as a sentence; "" otherwise.
    std::string noGrabadas;
};
// Replaces the year's holidays with the holiday service's (UpdFestivos,
// forced); only for a user holding privilege 0x100.  A failed statement
// shows no box of its own: the caller tells noGrabadas, after the rollback.
DescargaFestivos DescargaFestivosAno(const PayrollContext& ctx, int32_t ano);

}  // namespace qsr
