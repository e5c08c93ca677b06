// Driving the company-parameter windows as the clerk does (EdicionPrueba.h:
// a grid cell edited through the window's before-edit and after-edit, a
// window photographed for review), over the company-parameter fixture.
#pragma once

#include "EdicionPrueba.h"
#include "params/EmpresaParamsFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/FEd3Grid.h"

namespace qsr::test {

// The first data row whose first cell is empty.
inline int32_t FilaLibre(const QWidget& f) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0).empty()) return r;
    return -1;
}

}  // namespace qsr::test
