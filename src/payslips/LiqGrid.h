// The extended payslip as a document of text rows: one employee-month laid
// out as the four columns of the payslip grid (label, value, the row kind
// "L" and the row's print format), plus the texts the window shows around
// the rows (month caption, issue date, receipt sentence, the worker's name
// under the signature line and the calculation notes).
//
// The document is built whole into a fresh list and handed back only when
// every row could be made: a query or an amount that fails halfway gives a
// failed document with the reason, never a partial one.  The window copies
// a built document into its grid; nothing here is kept between builds.
//
// Amounts are formatted Chilean style whatever the computer's locale
// (VbFormat.h); deductions show as (10.000).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payroll/RegLiquidacion.h"

namespace qsr {

struct PayrollContext;

// One row of the payslip grid.  kind is "L" for every row a builder adds
// (the printers skip rows without it); fmt "B" bold or "".
struct LiqGridRow {
    std::string label;
    std::string value;
    std::string kind = "L";
    std::string fmt;

    bool operator==(const LiqGridRow&) const = default;
};
// The data rows in grid order; grid row r (from 1, under the hidden header
// row) is element r - 1.
using LiqGridRows = std::vector<LiqGridRow>;

// The grid's four columns: widths in twips and the caption of the format
// column in the header row.
inline constexpr int32_t kLiqGridColW[4] = {6400, 1900, 0, 0};
inline constexpr const char* kLiqGridFmtCaption = ".FMT";

// Adds one row at the counter (grid row number, from 1) and advances it.
// The list is cut to the counter first, so a counter moved back makes the
// next row replace the last one.  With skipZero a value that reads as 0
// (an empty value included) adds nothing.  The value column holds value
// followed by suffix.
void AddLiqRow(LiqGridRows& rows, const std::string& label, const std::string& value, int32_t& row,
               const std::string& fmt, const std::string& suffix, bool skipZero);

// The descriptive text of a savings or credit element: "" for a value of 0;
// type "1" percentage " (5,00%)", "2" pesos (the name part alone), "3" UF
// " (2,50 UF)", any other type "".  A name gives a leading " " + name.
std::string BonusValueText(const std::string& typeCode, double value, const std::string& name);

// The bonus lines of one taxability class (1 to 4) of the record's
// employee-month: its own bonus rows, then the company's central ones.  A
// title longer than 2 characters is added, bold, before the first line.
// Returns the lines added (also in count).  Database errors raise QsrError.
int32_t AddBonusLines(const PayrollContext& ctx, const RegLiquidacion& liq, LiqGridRows& rows, int32_t cls,
                      double ufValue, const std::string& title, int32_t& row, int32_t& count);

// The rows of the month's payslip from a record already loaded or computed.
// incluirReliq false is the type "Sin Reliquid.": the re-liquidation lines
// are left out and the grand totals shown without them.  Database errors
// raise QsrError.
LiqGridRows FilasLiquidacion(const PayrollContext& ctx, const RegLiquidacion& liq, bool incluirReliq);
// The rows of the re-liquidation payslip of a stored month.
LiqGridRows FilasReliquidacion(const PayrollContext& ctx, const RegLiquidacion& liq);

// The receipt sentence: the company's payslip footer with "%liquido%" (any
// case) replaced by the amount in words; "" when the amount is below 1.
std::string TextoRecibiLiq(const PayrollContext& ctx, int64_t monto);
// The notes box: the calculation notes, then the calculation date and, for
// a known program version, its date.
std::string NotasLiq(const RegLiquidacion& liq);

// Payslip types of the window's type list (item data).
enum TipoLiqGrid : int16_t { kLiqNormal = 0, kLiqSinReliq = 1, kLiqReliquidacion = 2 };

// A built payslip document, or the reason it could not be built.
struct DocLiq {
    bool ok = false;
    // The build failed on an error of its own (a query, an amount): the text
    // to tell the user.  Empty when the engine refused the payslip (it has
    // told the user itself).
    std::string motivo;
    bool reliq = false;          // the re-liquidation payslip
    bool desdeResumen = false;   // loaded from the stored month result
    bool grabada = false;        // computed and stored by this build
    // Computed to be stored, and its store did not end well (refused, or
    // its commit never answered): what the window tells, once.  The rows
    // stand, but the payslip is not the month's stored one and is never
    // issued as it (printed, copied, rendered or mailed).
    std::string noGrabada;
    RegLiquidacion liq;          // the payslip the rows show
    LiqGridRows filas;
    std::string titulo;          // month caption (La_AnoMes)
    std::string fecha;           // issue date (La_Hoy), "" with FECHALIQ
    std::string textoRecibi;     // receipt sentence (Lb_Recibi)
    std::string firma;           // the worker's name under the line (La_EFirma(0))
    std::string notas;           // calculation notes (tx_Info)

    // Index of the grid's last row (UltFila): the data rows under the header.
    int32_t UltFila() const { return static_cast<int32_t>(filas.size()); }
    // A payslip that may be issued: built, and stored when it was to be.
    bool Emitible() const { return ok && noGrabada.empty(); }
};

// Builds the month's payslip of clave's employee and month (its idEmpl,
// AnoMes and bGrabar are taken; the rest is loaded or computed through
// GetLiquidacion, which recomputes a result marked stale).  A payslip that
// was computed rather than loaded is stored (GrabaResumen, when clave asks
// to be stored) once its rows are built; a store that fails, or whose
// commit never answered, is told by none of it but left in noGrabada for
// the window.  origen names the window in the log of an invalidation.
DocLiq FillLiquidacion(PayrollContext& ctx, const RegLiquidacion& clave, bool incluirReliq, const std::string& origen);
// Builds the re-liquidation payslip of a stored month; nothing is computed
// or stored.
DocLiq FillReliquidacion(PayrollContext& ctx, const RegLiquidacion& clave);

}  // namespace qsr
