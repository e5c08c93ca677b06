// The year's incomes, contributions and withholdings of every worker, each
// beside the same sum updated month by month by the factor of table UF, with
// the month-by-month net income, the monthly markers of the sworn statement
// DJ 1887 and the days off; and the writer of the DJ 1887 file built from
// them.  The figures live in a row model of numbers: the grid only shows
// them, and the file is written from the model, never from grid text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// Grid layout: rows 0 and 1 headings; 47 columns.
inline constexpr int32_t kRaFilasFijas = 2;
inline constexpr int32_t kRaCols = 47;
inline constexpr int32_t kRaRut = 0;
inline constexpr int32_t kRaNombre = 1;
inline constexpr int32_t kRaNetaAnual = 2;
inline constexpr int32_t kRaNetaAct = 3;
inline constexpr int32_t kRaImptoAnual = 4;
inline constexpr int32_t kRaImptoAct = 5;
inline constexpr int32_t kRaMayRet = 6;
inline constexpr int32_t kRaMayRetAct = 7;
inline constexpr int32_t kRaImpPrev = 8;
inline constexpr int32_t kRaImpPrevAct = 9;
inline constexpr int32_t kRaCotiz = 10;
inline constexpr int32_t kRaAportes = 11;
inline constexpr int32_t kRaLicSusp = 12;
inline constexpr int32_t kRaExenta = 13;
inline constexpr int32_t kRaExentaAct = 14;
inline constexpr int32_t kRaNoGrav = 15;
inline constexpr int32_t kRaNoGravAct = 16;
inline constexpr int32_t kRaRebZona = 17;
inline constexpr int32_t kRaRebZonaAct = 18;
inline constexpr int32_t kRaRet3 = 19;
inline constexpr int32_t kRaRet3Act = 20;
inline constexpr int32_t kRaMarca1 = 21;   // January's marker; December's is 32
inline constexpr int32_t kRaDiasLib = 33;
inline constexpr int32_t kRaNetaMes1 = 34;  // January's net income; December's is 45
inline constexpr int32_t kRaId = 46;

// One worker row: a RUT (with RUT grouping) or one of its employee codes.
struct FilaRentaAct {
    std::string rutGuardado;  // Empleados.Rut as stored
    std::string rut;          // shown: FmtRut of its number
    std::string nombre;       // display name in proper case
    int32_t idEmpl = 0;       // the employee code that opened the row
    // Amounts by grid column 2 to 20 (other indexes unused); escrito marks
    // the cells that received a value (an unwritten cell shows empty).
    std::array<double, 21> monto{};
    std::array<bool, 21> escrito{};
    std::array<std::string, 13> marca;       // months 1 to 12: "A", "B", "C", "P" or ""
    std::array<int64_t, 13> rentaNetaMes{};  // months 1 to 12, not updated
    std::array<bool, 13> mesEscrito{};
    int64_t diasLibres = 0;
    bool hayDiasLibres = false;
};

struct ResultadoRentasAct {
    int32_t ano = 0;
    std::vector<FilaRentaAct> filas;
    std::array<double, 21> totales{};     // columns 2 to 20
    std::array<double, 13> totalMes{};    // months 1 to 12
    int32_t factoresCero = 0;             // months with factor 0 or NULL (1 assumed)
    std::vector<int32_t> mesesSinUF;      // months with results but no UF row
    // The DJ 1887 file may be written from this result: every month has its
    // factor and its UF.
    bool Exportable() const { return factoresCero == 0 && mesesSinUF.empty(); }
};

struct SelRentasAct {
    int32_t ano = 0;
    int32_t idCCosto = -1;  // -1 all, -2 without centre
    bool agruparRut = false;
};

// The heading rows and column widths of the grid, and the totals grid's
// columns.
void IniGridRentasAct(GridModel& grid, GridModel& gridTot);

// Computes the year.  Warns (through Informa) of the months without factor,
// the months with results but without UF, the overlapping codes of one RUT
// and factors outside 0 to 2.  A statement that cannot be read raises
// QsrError (already told).
ResultadoRentasAct LoadRentasAct(PayrollContext& ctx, const DbRef& db, const SelRentasAct& sel);

// Shows the result: the grid's worker rows (the filler rows added by the
// window) and the totals line.
void LlenaGridRentasAct(const ResultadoRentasAct& res, GridModel& grid, GridModel& gridTot);

// The DJ 1887 file's default name: "F1887_" + the company RUT number + "_" +
// year + ".csv".
std::string NombreArchivoDJ1887(int32_t rutEmpresa, int32_t ano);

struct ResultadoDJ1887 {
    bool escrito = false;      // the file is in its place
    bool incierto = false;     // the numbers' commit was sent and its answer never came
    int32_t trabajadores = 0;  // lines written
    // What the clerk is told, in order, once nothing is held: the rows left
    // out, then the end (the file written, or why not); with an unanswered
    // commit, its one message alone.
    std::vector<Aviso> avisos;
};

// Writes the DJ 1887 file of the result's year: one line per worker with
// income, ";"-separated, CRLF after every line.  Workers without income or
// with a RUT that does not validate are left out, each with a notice.
// Certificate numbers are created for the written workers in one
// transaction that is kept only once the file is in place; a write that
// fails leaves any previous file as it was and keeps no number.  Nothing
// is shown: the window shows the notices.  A commit whose answer never
// came keeps the file (its numbers may be stored) and says so alone.
ResultadoDJ1887 GenFileDJ1887(PayrollContext& ctx, const ResultadoRentasAct& res, const std::string& ruta);

}  // namespace qsr
