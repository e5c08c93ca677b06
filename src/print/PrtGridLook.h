// What the grid printers need of a grid beyond its data model: the font
// the grid shows its cells in and whether it draws grid lines.  The window
// layer installs a reader for its grid views; a grid without a view prints
// in the default look.
#pragma once

#include <functional>
#include <string>

#include "grid/GridModel.h"

namespace qsr {

struct PrtGridLook {
    std::string fontName = "Arial";
    double fontSize = 8.25;
    bool gridLines = true;
};

using PrtGridLookFn = std::function<PrtGridLook(const GridModel&)>;

// Installs the reader (an empty function restores the default look).
void SetPrtGridLookHook(PrtGridLookFn hook);
PrtGridLook PrtGridLookOf(const GridModel& grid);

}  // namespace qsr
