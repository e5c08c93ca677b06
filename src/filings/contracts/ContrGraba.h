// The save of the bulk contract grid into ContrMasiv (one row per company
// and employee).  Every marked row ("I" new, "U" changed, with an employee)
// is checked first (the meal break and the two company RUTs); then all of
// them are written in one transaction, a new row inserted and completed in
// the same pass.  A statement the database refuses rolls the whole pass
// back and names the row; the grid keeps its marks and keys, so nothing is
// lost and the clerk can correct and save again.  Only after the commit do
// new rows get their key (column 130) and the mark "U".
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

class GridModel;
struct PayrollContext;

struct ResultadoGrabaContr {
    bool ok = false;         // at least one row written and committed
    int32_t escritas = 0;    // rows written
    int32_t filaError = -1;  // the grid row refused (check or statement), -1 none
    std::string mensaje;     // what to tell; "" when there was nothing to save
};

ResultadoGrabaContr SaveContrMasiv(const PayrollContext& ctx, GridModel& grid);

// The meal-break message of the check.
extern const char* const kMsgColacion;

}  // namespace qsr
