// What the saves of the monthly entry grids share below their windows
// besides the load filters (monthly/FiltroMensual.h): the deletion of the
// personnel movement a deleted leave or period takes along.
#pragma once

#include <cstdint>

#include "monthly/FiltroMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

// Deletes a personnel movement of the employee by its id (the movement of
// a deleted leave or period goes with it).
SentenciaGrilla BorraMovimiento(int32_t idEmpresa, int32_t idEmpl, int32_t idMov);

}  // namespace qsr
