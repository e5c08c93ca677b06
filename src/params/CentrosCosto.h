// The company's flat list of cost centres (table CCostos): the checks a save
// passes and the save itself.  The code must be written exactly as the
// company declared it at Previred; two cost centres of a company may not
// share a code, whatever its letter case (the table's unique index folds
// case), and a cost centre that salary rows use is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

// One row of the window's grid.
struct FilaCCosto {
    int32_t idCCosto = 0;   // 0: not stored yet
    std::string codigo;
    std::string descrip;
    bool vigente = true;
    char estado = 0;        // 'I' new, 'U' changed, 'D' deleted, 0 untouched
};

// The first row a save would be refused for: a new or changed row without a
// code, or a code another row of the grid (deleted rows aside) already has.
// -1 when every row may be written; mensaje names the row.
int32_t ChequeaCCostos(const std::vector<FilaCCosto>& filas, std::string& mensaje);

// The first month (yyyymm) in which a salary row of the company uses the cost
// centre, 0 when none does.
int32_t MesUsoCCosto(int32_t idEmpresa, int32_t idCCosto);

// The company's cost centres as stored, taken before the window reads them,
// for the save's check.
FilasCargadas CCostosCargados(int32_t idEmpresa);

// Writes every marked row in one transaction: deletions first, then changes
// and new rows, so a code freed by a deletion may be taken.  False when
// anything failed: nothing was written, no box of the database's was shown,
// and causa (when given) has why in the clerk's words.
// With cargadas, a changed or deleted row another user changed or deleted
// since, or a code another user gave a cost centre since, throws
// FilaCambiada and nothing is written.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta): the save may have been stored.
bool GrabaCCostos(const DbRef& db, int32_t idEmpresa, const std::vector<FilaCCosto>& filas,
                  FilasCargadas* cargadas = nullptr, std::string* causa = nullptr);

}  // namespace qsr
