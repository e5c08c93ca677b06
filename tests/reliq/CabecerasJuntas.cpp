// A compile check, not a test: the re-liquidation list's grid names, those
// of the human-resources grids and those of the monthly grids' save are
// included together here, as in a file that reaches the windows of all
// three, so that a name two of them come to share breaks the build.  It
// runs nothing.
#include "hr/GrillaRrHh.h"
#include "monthly/GrabaGrilla.h"
#include "reliq/ListaReliq.h"

// The re-liquidation list hands its codes to the grid as its editor kinds.
static_assert(qsr::kReliqSinEditor == qsr::kEditorNinguno && qsr::kReliqEditorTexto == qsr::kEditorTexto &&
              qsr::kReliqEditorLista == qsr::kEditorLista);
