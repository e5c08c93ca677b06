// A developer's window that shows the window foundation at work: an editable
// grid with a heading row, formats, a picture and an open cell editor, its
// totals grid, the date, RUT, amount, hint and locked boxes, the list and
// combo helpers, and the date picker.  Not reachable from the program's
// menus; tests and a developer start-up flag build it to look at it.
#pragma once

class QWidget;

namespace qsr {

// Builds the gallery (not shown); the caller owns it.
QWidget* CreateGallery();

}  // namespace qsr
