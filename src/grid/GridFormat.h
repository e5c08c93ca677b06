// Grid helpers on looks and layout: uniform alignment and colours, bold,
// italic and coloured cells, cell pictures, tool tips, the one-row totals
// grid that follows a list grid, and the width a grid needs.
#pragma once

#include <cstdint>
#include <string>

#include "grid/GridModel.h"

namespace qsr {

// Centres every heading; with generalToLeft, general columns become left
// aligned; the area outside the cells takes the window background.
void GridAlign(GridModel& grid, bool generalToLeft);
// Formats cells lastCol (-1: the last column) to firstCol of one row with
// codes joined by "+": B bold, I italic, U underline, FC text colour, BC
// background, T inset text, AL or ALIGN alignment; value serves every colour
// and alignment code.  The current cell and selection are kept.
void GridFmtCells(GridModel& grid, int32_t row, const std::string& codes, int64_t value,
                  int32_t firstCol, int32_t lastCol);
// Bold of one cell, or of the whole row when col is negative; a negative row
// is the last row.  The current cell ends on the last cell changed.
void GridBoldRow(GridModel& grid, int32_t row, int32_t col, bool bold);
// Whether a cell is bold; false for a cell outside the grid.
bool GridBoldCell(const GridModel& grid, int32_t row, int32_t col);
// Background of a cell or row like GridBoldRow; colour 0 is the fixed cells'.
void GridBackColor(GridModel& grid, int32_t row, int32_t col, uint32_t color);
// Text colour of a cell, or of the whole row when col is negative.
void GridForeColor(GridModel& grid, int32_t row, int32_t col, uint32_t color);
// Clears a cell's picture; the current cell is kept.
void GridCellPicture(GridModel& grid, int32_t row, int32_t col);
// Puts a picture in a cell (none clears it), with its alignment and, when
// backColor is not 0, the cell's background; the current cell is kept.
void GridCellPicAlign(GridModel& grid, int32_t row, int32_t col, GridPicturePtr picture,
                      uint32_t backColor, int16_t pictureAlignment);
void GridToolTip(GridModel& grid, const std::string& text);
int32_t GridMouseCol(const GridModel& grid);
int32_t GridMouseRow(const GridModel& grid);
// Gives a one-row totals grid the columns, widths and alignments of a grid,
// optionally placed just below it.
void GridCopyLayout(const GridModel& grid, GridModel& target, bool placeBelow);
// The target takes the source's column widths and its first visible column.
void GridSyncCols(GridModel& target, const GridModel& source);
// Width in twips that shows every column without horizontal scrolling.
int32_t GridAutoWidth(const GridModel& grid);

}  // namespace qsr
