// AFP commission and SIS rates of a month (table ComisAFP of the common
// database, one row per AFP and month): reading a month, the checks before
// a save, the save in one transaction with the stored results it leaves
// computed on old rates, and the matching of Previred's published rates.
// Rates are handled as the clerk sees them, in percent (1.44 for 1,44 %);
// the table holds fractions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "params/MesParametros.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;
struct TasaAfpWeb;

struct FilaComisAfp {
    int32_t idComisAfp = 0;          // the stored row; 0 for a new one
    int32_t idAfp = 0;
    std::string afp;
    std::optional<double> comision;  // percent on top of the mandatory 10 %; empty cell: none
    std::optional<double> sis;       // percent
    char estado = 0;                 // 'I' new, 'U' changed, 'D' deleted, 0 untouched
};

// The month's rows, by AFP name.
// With cargadas, the month's rows as stored are kept first, for the save's
// check.
std::vector<FilaComisAfp> LeeComisAfp(int32_t anoMes, FilasCargadas* cargadas = nullptr);

// The month from which the SIS rate is charged apart from the commission.
inline constexpr int32_t kMesSISSeparado = 201107;

// Checks every row with an AFP (deleted ones too) before anything is
// written: a commission is required, and from 201107 on a SIS rate above 0.
// The refusal is shown.
FallaFila ValidaComisAfp(int32_t anoMes, const std::vector<FilaComisAfp>& filas);

// Writes the marked rows in one transaction: first the stored rows of the
// AFPs a copy replaces, then each row by its state.  The results of the
// AFPs reached are removed when DecideBorrarResultados says so (asked
// before the transaction), and with separate company files the month to
// recompute is named afterwards.
// With cargadas (as the month's reading kept them), a changed or deleted
// row, or with a copy any row of the month, that another user changed or
// deleted since, or a row another user added since for the same AFP,
// throws FilaCambiada inside the transaction: nothing is written.
GrabacionTabla GrabaComisAfp(PayrollContext& ctx, int32_t anoMes, const std::vector<FilaComisAfp>& filas,
                             const std::vector<int32_t>& reemplazadas, FilasCargadas* cargadas = nullptr);

// The entry of Previred's list whose name equals the AFP's, regardless of
// case; the list ends at the first empty name.  nullptr when none.
const TasaAfpWeb* BuscaTasaAfp(const std::vector<TasaAfpWeb>& tasas, const std::string& afp);

// A rate read from outside, in percent, that may be taken without asking:
// 0 to 10 %.
bool TasaLeidaPlausible(double porcentaje);

}  // namespace qsr
