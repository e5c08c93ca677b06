// The month's extreme-zone rebate parameters (table ParamZonas of the
// common database, one row per zone and month): reading a month, the checks
// before a save, and the save in one transaction with the stored results of
// the employees of the zones it reaches.  The rebate is handled as the
// clerk sees it, a whole percentage; the table holds a fraction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "params/MesParametros.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

struct FilaParamZona {
    int32_t idParamZona = 0;        // the stored row; 0 for a new one
    int32_t idZona = 0;
    std::string zona;
    std::optional<double> porc;     // percent
    std::optional<double> tope;     // pesos
    char estado = 0;                // 'I', 'U', 'D' or 0 untouched
};

// The month's rows by zone name; a row whose zone no longer exists is left out.
// With cargadas, the month's rows as stored are kept first, for the save's
// check.
std::vector<FilaParamZona> LeeParamZonas(int32_t anoMes, FilasCargadas* cargadas = nullptr);

// Checks every row with a zone (deleted ones too) before anything is
// written: percentage and cap are required.  The refusal is shown.
FallaFila ValidaParamZonas(const std::vector<FilaParamZona>& filas);

// Writes the marked rows in one transaction, the stored rows of the zones a
// copy replaces first.  The results of the zones reached are removed when
// DecideBorrarResultados says so, and with separate company files the
// month to recompute is named afterwards.
// With cargadas (as the month's reading kept them), a changed or deleted
// row, or with a copy any row of the month, that another user changed or
// deleted since, or a row another user added since for the same zone,
// throws FilaCambiada inside the transaction: nothing is written.
GrabacionTabla GrabaParamZonas(PayrollContext& ctx, int32_t anoMes, const std::vector<FilaParamZona>& filas,
                               const std::vector<int32_t>& reemplazadas, FilasCargadas* cargadas = nullptr);

}  // namespace qsr
