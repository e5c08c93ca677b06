// Grid helpers that involve other controls: a picture box's picture put in a
// cell, and an edit control laid over a grid column.
#pragma once

#include <cstdint>

#include "grid/GridModel.h"

class QLabel;
class QPixmap;
class QWidget;

namespace qsr {

class FlexGrid;

// A picture for cells (PNG bytes and the size in twips).
GridPicturePtr GridPictureOf(const QPixmap& pixmap);

// The picture of a picture box (a QLabel) in a cell, with its alignment and,
// when backColor is not 0, the cell's background; no box clears the cell's
// picture.  The current cell is kept.
void GridCellPic(GridModel& grid, int32_t row, int32_t col, const QLabel* pictureBox, uint32_t backColor,
                 int16_t pictureAlignment);

// Lays a control over a grid column, in the control's container: aligned to
// the column's right edge keeping its width, or over the whole column.  Its
// vertical position is the caller's.
void GridPlaceCtl(const FlexGrid& grid, QWidget* control, int32_t col, bool alignRight);

}  // namespace qsr
