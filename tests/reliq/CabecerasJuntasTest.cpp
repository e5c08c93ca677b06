// The re-liquidation list's grid names stand beside those of the
// human-resources grids and of the monthly grids' save in one file, as in
// a file that reaches the windows of all three: each module's editor, and
// the marked row of each, is its own.
#include <gtest/gtest.h>

#include "hr/GrillaRrHh.h"
#include "monthly/GrabaGrilla.h"
#include "reliq/ListaReliq.h"

namespace qsr::test {
namespace {

TEST(CabecerasJuntas, CadaGrillaTieneSusNombres) {
    // Both modules hand their codes to the grid as its editor kinds.
    static_assert(kReliqSinEditor == kEditorNinguno && kReliqEditorTexto == kEditorTexto &&
                  kReliqEditorLista == kEditorLista);
    GridModel g;
    SetUpReliqGrid(g);
    const EditorCeldaReliq reliq = ReliqBeforeEdit(g, kFilaDatosReliq, kRqRut, false, nullptr);
    const EditorCelda rrhh{};
    EXPECT_EQ(reliq.tipo, rrhh.tipo);
    // A row the monthly save names is no re-liquidation mark.
    const FilaMarcada mensual{kFilaDatosReliq, 'U'};
    EXPECT_FALSE(FilaMarcadaReliq(g, mensual.fila));
}

}  // namespace
}  // namespace qsr::test
