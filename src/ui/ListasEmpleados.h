// The employee pickers every employee window uses: a plain list or combo
// box, or the list wrapper with extra columns, filled with the open
// company's employees (display name in title case, idEmpl as the item's
// data) under the shared filters of payroll/ListaEmpleados.h: active only,
// current pension regime only, private roll hidden from a user without the
// right to see it, one employee, one cost centre, the month or year of the
// salary rows and the payroll-book flag.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace qsr {

struct PayrollContext;
class ClsCombo;

// Clears the box and fills it, ordered by name then RUT; the first item
// ends up selected.  A query that cannot be read is reported by the
// database layer and leaves the box empty.
void FillListaEmpl(QWidget* cb, const PayrollContext& ctx, bool bSoloActivos, bool bSoloRegimen0,
                   bool bOcultarRolPrivado, int32_t idEmpl, int32_t idCCosto, int32_t anoMes, bool bConNoLibro,
                   bool bSoloAfVol = false, bool bSinPatronal = false, bool bSinSueldos = false);

// Fills the wrapper (cleared first with bLimpiar): text the name, key the
// idEmpl, then Empleados.Rut and the columns of sCampos as further columns.
void SqlListaEmpl(ClsCombo& cb, const PayrollContext& ctx, bool bSoloActivos, bool bSoloRegimen0,
                  bool bOcultarRolPrivado, int32_t idEmpl, int32_t idCCosto, int32_t anoMes, bool bConNoLibro,
                  const std::string& sCampos, bool bLimpiar);

}  // namespace qsr
