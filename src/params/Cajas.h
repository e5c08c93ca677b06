// The shared list of Cajas de Compensación (table Cajas): the statement that
// reads it for its editor, and the save of the editor's new and changed rows
// in one transaction.  The window checks the cells and asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

struct FilaCaja {
    int32_t id = 0;            // 0: not stored yet
    std::string nombre;
    std::string codPrevired;   // two digits; "" when the Caja has none (stored as NULL)
    int32_t codDT = 0;         // the labour directorate's code; 0 when none (stored as NULL)
    char estado = 0;           // 'I' new, 'U' changed, 0 untouched
};

// The editor's statement: name, Previred code, directorate code and key, by
// name and key.
std::string SqlListaCajas();

// May the user change the shared lists (the basic-data privilege).
bool PuedeEditarCajas(const PayrollContext& ctx);

// The list as stored, taken before the editor reads it, for the save's
// check.
FilasCargadas CajasCargadas();

// Writes the new and changed rows with a name in one transaction: every row
// or none.  False when the user may not change the list or a statement
// failed; nothing is then written, no box of the database's was shown, and
// causa (when given) has why in the clerk's words.  With
// cargadas, a changed row another user changed or deleted since, or a name
// or Previred code another user gave a Caja since, throws FilaCambiada and
// nothing is written.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta): the save may have been stored.
bool GrabaCajas(const PayrollContext& ctx, const DbRef& db, const std::vector<FilaCaja>& filas,
                FilasCargadas* cargadas = nullptr, std::string* causa = nullptr);

}  // namespace qsr
