// A grid printed through the shared grid printer (gPrtFlxGrid): the one
// sequence every window's "Imprimir" runs, so that no window forgets to put
// the printer's listing options back.
#pragma once

#include <functional>

namespace qsr {

class ClsPrtFlxGrid;

// Under the wait cursor, prepara sets the listing on the shared printer
// (grid, titles, widths, totals, …) and the listing is printed on the
// chosen printer (Printer()).  The listing options are put back
// (SetPrtGridDefaults) whether it printed or failed, and a failure is
// recorded and shown.  Choosing the printer stays with the caller.  True
// when it printed.
bool ImprimeGrilla(const std::function<void(ClsPrtFlxGrid&)>& prepara);

}  // namespace qsr
