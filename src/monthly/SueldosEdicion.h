// The cell rules of the salary-detail grid: which editor a column opens and
// how long its text may be, what a typed value is checked against and how
// it is rewritten (amounts with thousands separators, hours typed as h:mm,
// base salaries in pesos or UF, the month's limits on days), and the
// employee chosen in a row's name cell with the defaults of a new row.
// Messages and questions go through the typed doors of common/Msg.h.
#pragma once

#include <cstdint>
#include <string>

#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// What the checks of a typed value need of the loaded month.
struct MesEdicionSueldos {
    int32_t anoMes = 0;
    int32_t nDiasMes = 30;
    int32_t topeAfpPesos = 0;    // the month's pension cap in pesos (0: none)
    bool avisoDiasNoTrab = false;  // the Previred reminder of days not worked was shown
};

// The editor of a column (before-edit): 0 none, 1 text box, 3 list; for a
// text box, largo receives its longest text.  Columns whose editor depends
// on the row or the month (6, 8, 24, 31 to 33, 36) are the window's.
int32_t EditorColSueldo(int32_t col, int32_t& largo);

// The cell's value as a plain number for editing: no thousands separators
// ("350.000" gives "350000", "2,50" gives "2,5"); empty stays empty.
std::string NumeroPlano(const std::string& texto);

// Checks and rewrites the text typed in a text column of a row whose salary
// kind is tSueldo (0 counts as monthly).  False: refused (after its
// message); the cell keeps its former text.
bool ValorCeldaSueldo(int32_t col, std::string& texto, int32_t tSueldo, MesEdicionSueldos& mes);

// Marks an edited row for the save: "I" when it is not stored yet, else
// "U" (an "I" stays).
void MarcaFilaSueldo(GridModel& g, int32_t row);

// The employee chosen in a row's name cell.  Refused (false, after a
// message) when another visible row holds him, or, with a cost-centre
// filter (idCCostoFiltro above 0), when he already has a salary row of the
// month in the row's cost centre.  Else the row gets his id, RUT,
// insurance, nationality and termination date, and the defaults of a fresh
// row where its cells are empty or 0: 30 monthly days, 45 weekly hours,
// 5 weekly days, a monthly salary and the automatic gratification (-1).
bool EligeEmpleadoSueldo(PayrollContext& ctx, GridModel& g, int32_t row, int32_t idEmpl, int32_t idCCostoFiltro,
                         int32_t anoMes);

}  // namespace qsr
