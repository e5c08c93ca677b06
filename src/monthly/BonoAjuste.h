// The adjustment bonus without its window: the search of the taxable bonus
// that brings an employee's net pay to an expected amount ("Sueldo") or to
// the current net pay plus an amount ("Bono"), running the calculation in
// adjustment mode again and again on a payslip record of the caller's, each
// trial inside a transaction level that is rolled back (the calculation
// writes peso values back as it goes); and the save of the bonuses found,
// in one transaction with the stale payslips.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Kinds of adjustment (Bonos.bInverso).
inline constexpr int32_t kAjusteSueldo = 1;  // the amount is the expected net pay
inline constexpr int32_t kAjusteBono = 2;    // the amount is added to the current net pay

// One computation of the record with its BonoAjuste; true when it succeeded.
using CalculoLiq = std::function<bool(RegLiquidacion&)>;

// The calculation in adjustment mode, with the worker's unemployment
// insurance and the other bonuses left out when asked; whatever it writes
// is rolled back.
CalculoLiq CalculoAjuste(PayrollContext& ctx, bool noSegCes, bool noBonos);

// The target net pay of a search from the record computed without
// adjustment bonus: kind "Sueldo" the expected amount, kind "Bono" the
// current net pay plus the amount; the typed amount is prorated by the days
// paid over the days of the month unless diasNoTrab.
int32_t ObjetivoAjuste(const RegLiquidacion& liq, int32_t tipo, int32_t monto, bool diasNoTrab);

// The search: the rounds used (1 when the net pay already reaches the
// target without bonus), 0 when the calculation failed or the tolerance
// could not be reached (told to the clerk).  liq holds BonoAjuste and the
// net pay of the last computation.  The calculation's boxes wait until the
// search is over: a question not answered yet is asked then, and the
// search goes again from the record as handed; the notices follow.  A
// search still meeting a new question the last time it goes is given up:
// 0, the clerk told which question was left, and liq as handed.
int32_t BuscaBonoAjuste(RegLiquidacion& liq, int32_t tipo, int32_t monto, int32_t maxDif, bool diasNoTrab,
                        const CalculoLiq& calcula);

// A row of the window to store.
struct FilaBonoAjuste {
    int32_t idEmpl = 0;
    std::string nombre;
    int32_t tipo = kAjusteSueldo;
    int32_t esperado = 0;       // 0: the adjustment is removed
    std::string obtenido;       // the net pay obtained as shown ("" none)
    double bono = 0;            // the bonus found
    double bonoCargado = 0;     // the bonus as loaded
    int32_t idBono = 0;         // the stored adjustment line, 0 none
};
struct ResultadoBonoAjuste {
    bool ok = false;
    // The commit's answer never came: the rows may be stored or not, and
    // error holds the words that say so (ConfirmacionIncierta.h).
    bool incierta = false;
    std::string error;
};
// Stores the settings and the rows in one transaction: the expected and
// obtained net pay on the salary row and the bonus line (taxable, pesos,
// LRE 2111, bInverso the kind); an expected 0 clears the salary row's
// expected pay and deletes the month's adjustment lines.  A row whose
// employee has no salary row of the month is left out, and told once the
// save is stored.  A changed bonus makes the employee-month's payslip
// stale.  A failure stores nothing and shows no box: error names its cause.
ResultadoBonoAjuste GrabaBonosAjuste(PayrollContext& ctx, int32_t anoMes, const std::string& origen,
                                     const std::string& descrip, int32_t maxDif, bool noSegCes, bool noBonos,
                                     const std::vector<FilaBonoAjuste>& filas);

}  // namespace qsr
