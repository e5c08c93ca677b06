// The severance proposal ("Propuesta Finiquito") of a terminated employee:
// the monthly salary the indemnities are based on, the years-of-service and
// notice indemnities capped at 90 UF, the pay for pending vacation, the
// discount of the employer's unemployment-insurance contributions, a
// maintenance withholding and the amount to pay.  Its inputs come from the
// employee row, the termination movement and its legal cause (CausaFiniq),
// the stored month results, the salary rows, the centralised bonuses and
// the UF of the month before the termination.
//
// The proposal window owns the proposal and lays it out in rows; each value
// row carries a row code (1 to 12 the inputs the clerk may correct, 13 to 20
// the results), so the window finds a row by its code and this module
// derives the results from the inputs without knowing the grid.
//
// Law notes that shape the arithmetic (Código del Trabajo):
//  - Art. 163: 30 days of the last monthly salary per year of service, at
//    most 11 years, and a fraction of a year counts only when it is OVER
//    six months (3 years 6 months give 3; 3 years 6 months 1 day give 4).
//    The service runs from the first day to the termination day, both
//    worked: hired 1 July 2023 and dismissed 30 June 2024 is one year.
//    A contract that lasted less than a year is not indemnified.
//  - Art. 172: the salary for indemnities is capped at 90 UF of the month
//    before the termination; without that UF nothing is proposed.
//  - Art. 161 inc. 1 (code 18) without 30 days' written notice adds one
//    month's capped salary in lieu of notice.
//  - Art. 13 of Law 19.728: for the causes of Art. 161 the employer
//    discounts its unemployment-insurance contributions, only from the
//    years-of-service indemnity and never above it (none when none is due).
//    The contributions are kept apart from the discount, so the discount
//    follows the indemnity whenever the clerk changes it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/DbEngine.h"

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Row codes of the proposal.
enum CodFiniq : int16_t {
    kFqSBase = 1,
    kFqBFijos = 2,
    kFqGratif = 3,
    kFqColac = 4,
    kFqMoviliz = 5,
    kFqBVariab = 6,
    kFqSemCorr = 7,
    kFqAnosIndem = 8,
    kFqTopeAnual = 9,
    kFqDiasVacPagar = 10,
    kFqAFC = 11,
    kFqRetAlimentos = 12,
    kFqSalarioIndem = 13,
    kFqSalarioVac = 14,
    kFqIndemAnosServ = 15,
    kFqIndFeriado = 16,
    kFqIndAviso = 17,
    kFqIndAnos = 18,
    kFqIndFeriado2 = 19,
    kFqFiniquito = 20,
};
inline constexpr int16_t kFqUltimaEntrada = kFqRetAlimentos;
inline constexpr int16_t kFqCodigos = 21;  // codes 0 to 20

// Termination causes (CausalesFin.CodCausal) that change the proposal.
inline constexpr int32_t kCausalNecesidades = 18;  // Art. 161 inc. 1
inline constexpr int32_t kCausalDesahucio = 19;    // Art. 161 inc. 2
inline constexpr int32_t kCausalSinDescuento = 7;  // Art. 159 Nos. 1 to 5 and below

struct PropFiniquito {
    bool bVar = false;           // variable-salary proposal
    int32_t idMov = 0;           // the termination movement (MovPersonal)
    int32_t AnoMesRetiro = 0;    // month of the termination date
    int32_t UAnoMes = 0;         // month whose salary data was used
    int32_t FAvisoEscr = 0;      // written notice, 0 none
    bool bAviso = false;         // the notice indemnity applies
    int64_t SBase = 0;
    int64_t BFijos = 0;
    int64_t Gratif = 0;
    int64_t Colac = 0;
    int64_t Moviliz = 0;
    int64_t BVariab = 0;
    int64_t SemCorr = 0;
    int32_t nMeses = 1;          // months the variable bonuses are averaged over
    int64_t TopeAnual = 0;       // 90 UF in pesos
    int64_t SalarioIndem = 0;
    int64_t SalarioVac = 0;
    double AnosServ = 0;         // years of service with the fraction of the last one
    int32_t AnosIndem = 0;
    int64_t IndemAnosServ = 0;
    double DiasAdeudados = 0;    // whole vacation working days owed
    int32_t TopeDiasVac = 0;     // 330 when the owed days were capped
    double DiasVacPagar = 0;     // calendar days to pay
    int64_t IndFeriado = 0;
    int64_t IndAviso = 0;
    int64_t IndAnos = 0;
    int64_t AporteAFC = 0;       // the contributions to discount (computed or typed), before the cap
    int64_t AFC = 0;             // zero or negative: AporteAFC within the years indemnity
    int64_t Finiquito = 0;
    int64_t RetAlimentos = 0;    // zero or negative
    int32_t idCausa = 0;         // the CausaFiniq row
    int32_t CodArtic = 0;
    bool bAFC = false;           // CodArtic above 7
    std::string Descrip;         // wording of the cause
    int32_t AnoMes = 0;          // month stored in the CausaFiniq row
};

// One input row: its code, the CausaFiniq column that stores a value the
// clerk changed, the longest text typed, which keys the cell takes and
// whether it shows two decimals.
enum class TeclasFiniq : uint8_t { Entero, Decimal, EnteroSigno };
struct EntradaFiniq {
    int16_t codigo;
    const char* columna;
    int16_t largo;
    TeclasFiniq teclas;
    bool decimales;
};
// The twelve inputs, in code order.
const std::array<EntradaFiniq, kFqUltimaEntrada>& EntradasFiniq();
// The input of a code 1 to 12, nullptr for any other.
const EntradaFiniq* EntradaDeCodigo(int16_t codigo);

// The proposal's value of a code (inputs and results); 0 for code 0.
double ValorCodigo(const PropFiniquito& p, int16_t codigo);
// The value of a code as its row shows it ("#,##0", "#,##0.00" for the
// days, the plain number for the years indemnified).
std::string TextoCodigo(const PropFiniquito& p, int16_t codigo);

// A value the clerk typed into the row of an input: limited, signed and
// rounded as the input requires and put into the proposal; returns the text
// the cell shows.  Years above the years of service and vacation days above
// twice the days owed are accepted with an information message.  An emptied
// maintenance withholding stays empty and counts as 0.  A discount typed
// becomes the contributions to discount (AporteAFC); the recalculation
// bounds it by the indemnity.
std::string AsignaEntrada(PropFiniquito& p, int16_t codigo, const std::string& texto);

// Derives every result of the proposal from its inputs (salaries, the two
// indemnities, the vacation pay, the amount to pay).  The discount is the
// contributions (AporteAFC) cut to the years-of-service indemnity (0
// without one), so it follows the years and salary the clerk gives.  A
// vacation value of 999,999,999 pesos or more is told ("Valor inválidos")
// and paid as 0.
void RecalcFiniquito(PropFiniquito& p);

// Opens the termination-cause window on the movement's month and the
// employee; 1 when the clerk saved causes.
using PideCausalFn = std::function<int32_t(int32_t anoMes, int32_t idEmpl)>;

// The outcome of a calculation.
struct ResultadoFiniquito {
    bool ok = false;           // the proposal was built; false: it stopped (told why)
    bool ocultaMod = false;    // the label of user changes is to be hidden
    bool modif = false;        // load mode: the stored proposal was changed by the user
    PropFiniquito prop;        // the proposal (stored inputs put back in load mode)
    PropFiniquito calculada;   // the inputs as computed, before the stored ones
    // Inputs (by code) whose stored value was put back in load mode.
    std::array<bool, kFqUltimaEntrada + 1> guardado{};
    bool vacaciones = false;   // the vacation computation ran (its rows apply)
    // The years the vacation was laid on without holidays stored.
    std::vector<int32_t> anosSinFestivos;
    bool conRetAlimentos = false;  // the withholding row shows a value
    bool mesCompleto = false;  // the data month lies before the termination month
    std::string cCosto;        // the data month's cost centre
};

// Builds the proposal of the employee record (loaded by LeeEmpleado): in
// calculate mode (calcular) everything afresh with the variable-salary
// choice bVar; in load mode afresh and then the inputs stored with the
// termination over the computed ones (bVar from the stored proposal).
// Stops, with its message, without a termination date, a complete month's
// payslip, the UF of the month before the termination, the termination
// movement, a cause (the clerk is asked to enter it through pideCausal) or,
// in load mode, a stored proposal.  Writes nothing.
ResultadoFiniquito CalcFiniquito(PayrollContext& ctx, const RegLiquidacion& empl, bool calcular, bool bVar,
                                 const PideCausalFn& pideCausal);

// Stores the proposal into its cause row: the date, the user, the
// variable-salary choice, whether the clerk changed it (modif), the inputs
// the clerk changed (entradas by code; nullopt stores NULL; the
// unemployment-insurance discount is always stored from the proposal), the
// data month and the results.  One statement; false after the message when
// it failed or found no cause row.  A statement whose answer never came
// gives false after the database layer's box alone (it may be stored).
bool GrabaFiniquito(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl, const PropFiniquito& p,
                    const std::array<std::optional<double>, kFqUltimaEntrada + 1>& entradas, bool modif);

}  // namespace qsr
