// Grid helpers on looks and layout.
#include "grid/GridFormat.h"

#include <cmath>
#include <sstream>

#include "common/Env.h"
#include "common/TextFold.h"

namespace qsr {

void GridAlign(GridModel& grid, bool generalToLeft) {
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        grid.SetFixedAlignment(c, kAlignCenterCenter);
        if (generalToLeft && grid.ColAlignment(c) == kAlignGeneral) grid.SetColAlignment(c, kAlignLeftCenter);
    }
    grid.SetBackColorBkg(kColorWindowBackground);
}

void GridFmtCells(GridModel& grid, int32_t row, const std::string& codes, int64_t value,
                  int32_t firstCol, int32_t lastCol) {
    const int32_t row0 = grid.Row();
    const int32_t col0 = grid.Col();
    const int16_t fill = grid.FillStyle();
    // Fill style 1 with the selection from firstCol to lastCol lets each setter below act on the
    // whole range at once, where ForRowCells uses 0 and sets one cell at a time.
    grid.SetFillStyle(1);
    grid.SetRow(row);
    grid.SetRowSel(row);
    grid.SetCol(firstCol);
    grid.SetColSel(lastCol < 0 ? grid.Cols() - 1 : lastCol);
    // Codes are upper-cased, so "b+fc" works; an unknown code is ignored.
    std::stringstream parts(UCase(codes));
    std::string code;
    // The same value is every colour and the alignment, so FC and BC given together take one
    // colour.
    const auto color = static_cast<uint32_t>(value);
    while (std::getline(parts, code, '+')) {
        if (code == "B") {
            grid.SetCellFontBold(true);
        } else if (code == "I") {
            grid.SetCellFontItalic(true);
        } else if (code == "U") {
            grid.SetCellFontUnderline(true);
        } else if (code == "FC") {
            grid.SetCellForeColor(color);
        } else if (code == "BC") {
            grid.SetCellBackColor(color);
        } else if (code == "T") {
            grid.SetCellTextStyle(3);
        } else if (code == "ALIGN" || code == "AL") {
            grid.SetCellAlignment(static_cast<int16_t>(value));
        }
    }
    // The fill style and current cell are restored; the selection ends as the single saved cell.
    grid.SetFillStyle(fill);
    grid.SetRow(row0);
    grid.SetRowSel(row0);
    grid.SetCol(col0);
    grid.SetColSel(col0);
}

namespace {

// Applies a cell setter to one cell, or to every cell of the row when col is
// negative, leaving the current cell on the last one changed.
template <typename F>
void ForRowCells(GridModel& grid, int32_t row, int32_t col, F&& set) {
    const int16_t fill = grid.FillStyle();
    // With fill style 0 each setter touches only the current cell.
    grid.SetFillStyle(0);
    if (col < 0) {
        for (int32_t c = 0; c < grid.Cols(); ++c) {
            grid.SetRow(row);
            grid.SetCol(c);
            set();
        }
    } else {
        grid.SetRow(row);
        grid.SetCol(col);
        set();
    }
    grid.SetFillStyle(fill);
}

}  // namespace

void GridBoldRow(GridModel& grid, int32_t row, int32_t col, bool bold) {
    if (row < 0) row = grid.Rows() - 1;
    ForRowCells(grid, row, col, [&] { grid.SetCellFontBold(bold); });
}

bool GridBoldCell(const GridModel& grid, int32_t row, int32_t col) {
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols()) return false;
    return grid.CellFormat(row, col).bold;
}

void GridBackColor(GridModel& grid, int32_t row, int32_t col, uint32_t color) {
    if (row < 0) row = grid.Rows() - 1;
    // Colour 0 stands for the fixed cells' background.
    if (color == 0) color = grid.BackColorFixed();
    ForRowCells(grid, row, col, [&] { grid.SetCellBackColor(color); });
}

void GridForeColor(GridModel& grid, int32_t row, int32_t col, uint32_t color) {
    ForRowCells(grid, row, col, [&] { grid.SetCellForeColor(color); });
}

void GridCellPicture(GridModel& grid, int32_t row, int32_t col) {
    GridCellPicAlign(grid, row, col, nullptr, 0, 0);
}

void GridCellPicAlign(GridModel& grid, int32_t row, int32_t col, GridPicturePtr picture,
                      uint32_t backColor, int16_t pictureAlignment) {
    const int32_t row0 = grid.Row();
    const int32_t col0 = grid.Col();
    const int16_t fill = grid.FillStyle();
    grid.SetFillStyle(0);
    grid.SetRow(row);
    grid.SetCol(col);
    // Alignment and background apply only with a picture; clearing leaves the cell's background.
    if (!picture) {
        grid.SetCellPicture(nullptr);
    } else {
        grid.SetCellPicture(std::move(picture));
        grid.SetCellPictureAlignment(pictureAlignment);
        if (backColor != 0) grid.SetCellBackColor(backColor);
    }
    grid.SetFillStyle(fill);
    grid.SetRow(row0);
    grid.SetCol(col0);
}

void GridToolTip(GridModel& grid, const std::string& text) { grid.SetToolTipText(text); }

int32_t GridMouseCol(const GridModel& grid) { return grid.MouseCol(); }

int32_t GridMouseRow(const GridModel& grid) { return grid.MouseRow(); }

void GridCopyLayout(const GridModel& grid, GridModel& target, bool placeBelow) {
    target.SetCols(grid.Cols());
    target.SetFixedCols(grid.FixedCols());
    target.SetLeft(grid.Left());
    int32_t width = grid.Width();
    // When ScrollBars is 2 or 3 the target is narrower by the vertical scroll bar's width,
    // matching the grid's area beside that bar.
    if (grid.ScrollBars() == 2 || grid.ScrollBars() == 3) width -= QelEnv.VScrollWidth;
    target.SetWidth(width);
    // 30 twips below the grid's bottom edge.
    if (placeBelow) target.SetTop(grid.Top() + grid.Height() + 30);
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        target.SetColWidth(c, grid.ColWidth(c));
        const int16_t a = grid.ColAlignment(c);
        // Centred stays centred, right stays right, every other alignment becomes left, all moved
        // to the top.
        target.SetColAlignment(c, a == kAlignCenterCenter  ? kAlignCenterTop
                                  : a == kAlignRightCenter ? kAlignRightTop
                                                           : kAlignLeftTop);
    }
    if (target.Rows() < 1) target.SetRows(1);
    target.SetRowHeight(0, 270);
    // The target is one row tall plus 10 twips.
    target.SetHeight(target.RowHeight(0) + 10);
    target.SetBackColorBkg(kColorWindowBackground);
    // Registering the target as a follower makes AjustaAnchosATextos measure and widen it with the
    // grid.
    target.SigueA(&grid);
}

void GridSyncCols(GridModel& target, const GridModel& source) {
    for (int32_t c = 0; c < source.Cols() && c < target.Cols(); ++c) target.SetColWidth(c, source.ColWidth(c));
    // Copying the first visible column keeps a scrolled totals grid under the same columns; it is
    // skipped when the target lacks that column.
    if (source.LeftCol() < target.Cols()) target.SetLeftCol(source.LeftCol());
}

int32_t GridAutoWidth(const GridModel& grid) {
    // One pixel to start, each visible column its width plus a pixel for its line, then the
    // horizontal scroll bar's height.
    int32_t w = kTwipsPerPixel;
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        const int32_t cw = grid.ColWidth(c);
        w += cw;
        if (cw > 0) w += kTwipsPerPixel;
    }
    w += QelEnv.HScrollHeight;
    // Rounds to a multiple of 60 twips, down only for a remainder under 6: 1205 gives 1200, 1207
    // gives 1260.
    return static_cast<int32_t>(std::floor(w / 60.0 + 0.9)) * 60;
}

}  // namespace qsr
