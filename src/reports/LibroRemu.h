// The payroll book (Libro de Remuneraciones): the stored month results of a
// company for one month, or a year's summary, laid out in the 37 columns of
// the book grid with optional cost-centre headings and subtotals and a
// totals line in a one-row grid below it; the two-column summary its totals
// give; and the display options of the book window (which column each shows,
// the INI key that keeps it per company).
//
// The builder fills every column whatever the options say: the window only
// shows or hides them.  It reads the month results with its own grouped
// statement over Resumen (bound values; the user's cost centres rebuilt from
// parsed integers) and sums the lines itself, so that an employee line of the
// annual summary takes month by month the re-liquidated values where the
// month has them.  Not a window: the window of the book (ui/reports) calls it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;
struct OpcVerRecord;

// Columns of the book grid.
enum ColLibro : int32_t {
    kLbNombre = 0,
    kLbRut = 1,
    kLbCargo = 2,
    kLbCCosto = 3,
    kLbMes = 4,
    kLbDiasTrab = 5,
    kLbDiasLiq = 6,
    kLbSueldoBase = 7,
    kLbValNoTrab = 8,
    kLbHorasExtra = 9,
    kLbGratif = 10,
    kLbOtrosImpon = 11,
    kLbTotImpon = 12,
    kLbMoviliz = 13,
    kLbColac = 14,
    kLbOtrosNoImp = 15,
    kLbTotNoImp = 16,
    kLbTotHaberes = 17,
    kLbImponPrev = 18,
    kLbRebZona = 19,
    kLbImpto = 20,
    kLbCotPrev = 21,
    kLbSalud = 22,
    kLbTPesado = 23,
    kLbRegAntiguo = 24,
    kLbAnticipos = 25,
    kLbPrestamos = 26,
    kLbAPV = 27,
    kLbDepConv = 28,
    kLbSegCes = 29,
    kLbOtrosDesc = 30,
    kLbTotDesc = 31,
    kLbAsigFam = 32,
    kLbLiquido = 33,
    kLbAporteEmpr = 34,
    kLbBaseImpto = 35,
    kLbFmt = 36,  // the printer's row format: "B" on cost-centre headings
    kColsLibro = 37,
};

// The two heading texts of every column, [heading row][column].
using TitLibro = std::array<std::array<std::string, kColsLibro>, 2>;

// What the window asks the book for.
struct SeleccionLibro {
    bool modoAnual = false;  // the annual summary (a month column, grouping, re-liquidations)
    int32_t ano = 0;
    int32_t mes = -1;        // 1 to 12; below 1 the whole year
    int32_t idCCosto = -1;   // -1 all, -2 without a cost centre, else one cost centre
    bool agrupar = false;    // one line per employee for the period
    bool reliq = false;      // re-liquidated values replace the stored ones
    bool verTPesado = false; // off: the heavy-work contribution goes into the pension column
    bool ordCC = false;      // ordered by cost centre, with headings and subtotals over several
};

// What a build leaves for the window's titles and summary.
struct ResultadoLibro {
    int32_t mesLibro = -1;  // 1 to 12, or -1 for the whole year
    int32_t anoLibro = 0;
    int32_t nEmpl = 0;      // data lines of the book
};

// Lays out the book grid and its totals grid (two heading rows, the widths
// and alignments of every column, "Mes" only in the annual mode) and fills
// the headings table.  The option columns get their full widths here; the
// window then hides those whose option is off.
void IniGridLibro(GridModel& grid, GridModel& gridTot, bool modoAnual, TitLibro& tit);

// Builds the book of the selection into grid and gridTot.  Warns, through
// the message doors, of salary rows without a month result and of a
// selection without month results.  A statement that cannot be read raises
// QsrError (already told by the database layer).
ResultadoLibro LlenaLibro(PayrollContext& ctx, const DbRef& db, const SeleccionLibro& sel, GridModel& grid,
                          GridModel& gridTot);

// The month sums of the two mixed bonus classes: class 4 (contributory, not
// taxable) and class 3 (taxable, not contributory).
struct BonosImpon {
    int64_t clase4 = 0;
    int64_t clase3 = 0;
};
// Bonus lines of classes 3 and 4 of the open company from desde to hasta
// (hasta 0 or below: the month desde alone), one grouped statement for every
// employee, keyed by (idEmpl, AnoMes).
std::map<std::pair<int32_t, int32_t>, BonosImpon> SumBonosImpon(const PayrollContext& ctx, const DbRef& db,
                                                                int32_t desde, int32_t hasta);

// One row of the book's summary: a concept and its value, both display text.
struct FilaResumen {
    std::string concepto;
    std::string valor;
};
// "Número de empleados" and the count, then, for every book column from 7 on
// whose two headings are not both empty (shown or not), the headings joined
// by a blank and the column's text in the totals line.
std::vector<FilaResumen> TablaResumenLibro(const TitLibro& tit, const GridModel& gridTot, int32_t nEmpl);

// ---- the display options of the book window ----
// One option of the window's check list: its id (the list's item data), its
// caption, its INI key (empty for the print date, which is not kept), the
// value when the key is missing, and the column it shows with its width
// (-1: none).
struct OpcionLibro {
    int16_t id = 0;
    const char* caption = "";
    const char* clave = "";
    const char* defecto = "0";
    int32_t columna = -1;
    int32_t ancho = 0;
};
// The 25 options in list order.
const std::array<OpcionLibro, 25>& OpcionesLibro();
// The option of an id; nullptr for an unknown id.
const OpcionLibro* BuscaOpcionLibro(int16_t id);
// Ids of the two options without a column of their own.
inline constexpr int16_t kOpcMembrete = 1;
inline constexpr int16_t kOpcFecha = 2;
inline constexpr int16_t kOpcOrdCC = 24;
// The option's value as the loaded options hold it (0 off); the print date
// reads fechaImpresa.
int16_t ValorOpcionLibro(const OpcVerRecord& o, int16_t id, bool fechaImpresa);
// Sets the option's value in the loaded options (OrdCC on for any non-zero).
void SetValorOpcionLibro(OpcVerRecord& o, int16_t id, int16_t valor);
// INI section of the book options of a company: "Opt-LR-" and its RUT number.
std::string SeccionOpcLibro(int32_t rut);

}  // namespace qsr
