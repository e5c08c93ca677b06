// The grid data model: storage, the current cell and selection rules, and
// the cell formats.
#include "grid/GridModel.h"

#include <algorithm>

#include "common/QsrError.h"

namespace qsr {

namespace {

const std::string kEmpty;
const GridCellFormat kDefaultFormat;

// The general alignment puts numbers on the right: a text made of digits
// with the Chilean separators, a sign, a currency sign or a percent.
bool LooksNumeric(const std::string& text) {
    // A text counts as numeric only if it holds at least one digit and every other character is a
    // separator, sign, blank, currency sign or percent. For example "1.500,25" and "$ -3 %" pass,
    // while "" and " - " fail because they hold no digit, and "12a" fails on the letter.
    bool digit = false;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            digit = true;
        } else if (ch != '.' && ch != ',' && ch != '-' && ch != '+' && ch != ' ' && ch != '$' &&
                   ch != '%') {
            return false;
        }
    }
    return digit;
}

}  // namespace

GridModel::GridModel() {
    // Two columns and two rows with the default fixed counts of 1 leave exactly one data cell,
    // (1,1), which is where row_ and col_ start.
    cols_.resize(2);
    rows_.push_back(NewRow());
    rows_.push_back(NewRow());
}

GridModel::~GridModel() {
    SigueA(nullptr);
    // Followers would otherwise keep a pointer to this model after it is destroyed; clearing guia_
    // directly avoids calling SigueA on them while this object is being torn down.
    for (GridModel* s : seguidores_) s->guia_ = nullptr;
}

void GridModel::SigueA(const GridModel* guia) {
    // Relinking to the same guide returns early, so a follower is never listed twice in a guide's
    // seguidores_; a grid cannot follow itself.
    if (guia == guia_ || guia == this) return;
    if (guia_) {
        auto& v = guia_->seguidores_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    // The guide is only reached to measure it and widen its columns.
    guia_ = const_cast<GridModel*>(guia);
    if (guia_) guia_->seguidores_.push_back(this);
}

GridModel::RowInfo GridModel::NewRow() const {
    RowInfo r;
    // Every row holds exactly Cols() cells; SetCols keeps this by resizing each row, so cells can
    // be indexed by column without further checks.
    r.cells.resize(cols_.size());
    return r;
}

void GridModel::CheckRow(int32_t row) const {
    if (row < 0 || row >= Rows()) throw QsrError(kErrGridRow, "Número de fila no válido");
}

void GridModel::CheckCol(int32_t col) const {
    if (col < 0 || col >= Cols()) throw QsrError(kErrGridCol, "Número de columna no válido");
}

void GridModel::CheckCell(int32_t row, int32_t col) const {
    CheckRow(row);
    CheckCol(col);
}

void GridModel::ClampPositions() {
    // On an empty grid lastRow and lastCol are 0, so the positions clamp to 0 even though no cell
    // exists there.
    const int32_t lastRow = std::max<int32_t>(0, Rows() - 1);
    const int32_t lastCol = std::max<int32_t>(0, Cols() - 1);
    const int32_t oldRow = row_;
    const int32_t oldCol = col_;
    row_ = std::clamp(row_, 0, lastRow);
    col_ = std::clamp(col_, 0, lastCol);
    rowSel_ = std::clamp(rowSel_, 0, lastRow);
    colSel_ = std::clamp(colSel_, 0, lastCol);
    // TopRow never goes below the fixed rows, even past the last row: with 1 fixed row and 1 row,
    // lastRow is 0 and topRow_ becomes 1.
    topRow_ = std::max(fixedRows_, std::min(topRow_, std::max(fixedRows_, lastRow)));
    leftCol_ = std::max(fixedCols_, std::min(leftCol_, std::max(fixedCols_, lastCol)));
    // Only a real move of the current cell sends Current. Callers that resize send Layout after
    // this, so an observer sees Current before Layout.
    if (row_ != oldRow || col_ != oldCol) Notify(GridChange::Current);
}

void GridModel::SetRows(int32_t rows) {
    if (rows < 0) throw QsrError(kErrGridRow, "Número de fila no válido");
    if (rows == Rows()) return;
    if (rows < Rows()) {
        rows_.resize(static_cast<size_t>(rows));
    } else {
        // No exact reserve: a grid grown a few rows at a time would be
        // moved whole at every step.
        while (Rows() < rows) rows_.push_back(NewRow());
    }
    // Shrinking below the fixed count lowers it, so fixedRows_ never exceeds Rows();
    // ClampPositions relies on this.
    if (fixedRows_ > rows) fixedRows_ = rows;
    ClampPositions();
    Notify(GridChange::Layout);
}

void GridModel::SetCols(int32_t cols) {
    if (cols < 0) throw QsrError(kErrGridCol, "Número de columna no válido");
    if (cols == Cols()) return;
    cols_.resize(static_cast<size_t>(cols));
    for (auto& r : rows_) r.cells.resize(static_cast<size_t>(cols));
    if (fixedCols_ > cols) fixedCols_ = cols;
    ClampPositions();
    Notify(GridChange::Layout);
}

void GridModel::SetFixedRows(int32_t n) {
    if (n < 0 || n > Rows()) throw QsrError(kErrGridRow, "Número de filas fijas no válido");
    // A grid not scrolled keeps showing its first data row.
    if (topRow_ == fixedRows_) topRow_ = n;
    fixedRows_ = n;
    ClampPositions();
    Notify(GridChange::Layout);
}

void GridModel::SetFixedCols(int32_t n) {
    if (n < 0 || n > Cols()) throw QsrError(kErrGridCol, "Número de columnas fijas no válido");
    if (leftCol_ == fixedCols_) leftCol_ = n;
    fixedCols_ = n;
    ClampPositions();
    Notify(GridChange::Layout);
}

void GridModel::SetRow(int32_t row) {
    CheckRow(row);
    // Selection is notified even when the row is unchanged, because RowSel may have collapsed onto
    // it.
    const bool moved = row != row_;
    row_ = row;
    rowSel_ = row;
    if (moved) Notify(GridChange::Current);
    Notify(GridChange::Selection);
}

void GridModel::SetCol(int32_t col) {
    CheckCol(col);
    const bool moved = col != col_;
    col_ = col;
    colSel_ = col;
    if (moved) Notify(GridChange::Current);
    Notify(GridChange::Selection);
}

void GridModel::SetRowSel(int32_t row) {
    CheckRow(row);
    rowSel_ = row;
    Notify(GridChange::Selection);
}

void GridModel::SetColSel(int32_t col) {
    CheckCol(col);
    colSel_ = col;
    Notify(GridChange::Selection);
}

void GridModel::Select(int32_t row, int32_t col, int32_t rowSel, int32_t colSel) {
    // Both corners are checked before anything is assigned, so an invalid range leaves the current
    // cell and selection untouched.
    CheckCell(row, col);
    CheckCell(rowSel, colSel);
    const bool moved = row != row_ || col != col_;
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    if (moved) Notify(GridChange::Current);
    Notify(GridChange::Selection);
}

void GridModel::SetTopRow(int32_t row) {
    CheckRow(row);
    // The row must exist, then it is raised to the first scrollable row and capped at the last
    // row. The early return compares the raised value before that cap.
    const int32_t v = std::max(row, fixedRows_);
    if (v == topRow_) return;
    topRow_ = std::min(v, std::max(fixedRows_, Rows() - 1));
    Notify(GridChange::Scroll);
}

void GridModel::SetLeftCol(int32_t col) {
    CheckCol(col);
    const int32_t v = std::max(col, fixedCols_);
    if (v == leftCol_) return;
    leftCol_ = std::min(v, std::max(fixedCols_, Cols() - 1));
    Notify(GridChange::Scroll);
}

const std::string& GridModel::TextMatrix(int32_t row, int32_t col) const {
    CheckCell(row, col);
    // The returned reference points into the row storage and is invalidated by anything that adds,
    // removes or resizes rows or columns.
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text;
}

void GridModel::SetTextMatrix(int32_t row, int32_t col, const std::string& text) {
    CheckCell(row, col);
    rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text = text;
    // While drawing is off, no Content is sent per cell; SetRedraw(true) later sends one Redraw
    // instead.
    if (redraw_) Notify(GridChange::Content);
}

template <typename F>
void GridModel::ForTargetCells(F&& f) {
    CheckCell(row_, col_);
    // With FillStyle 1 the target is the rectangle spanned by the current cell and the selection
    // end in either direction, so Row 5 with RowSel 2 covers rows 2 to 5. Any other value targets
    // only the current cell.
    if (fillStyle_ == 1) {
        const int32_t r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
        const int32_t c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) f(r, c);
    } else {
        f(row_, col_);
    }
    // One Content notification covers the whole range and is sent whether or not drawing is on.
    Notify(GridChange::Content);
}

void GridModel::SetText(const std::string& text) {
    ForTargetCells([&](int32_t r, int32_t c) {
        rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].text = text;
    });
}

std::string GridModel::Clip() const {
    std::string out;
    // The selection corners are used without checks, so an empty grid must return before indexing.
    if (Rows() == 0 || Cols() == 0) return out;
    const int32_t r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
    const int32_t c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
    for (int32_t r = r0; r <= r1; ++r) {
        // Separators go only between items, with no trailing CR or TAB: a 2×2 selection gives
        // "a\tb\rc\td".
        if (r > r0) out += '\r';
        for (int32_t c = c0; c <= c1; ++c) {
            if (c > c0) out += '\t';
            out += rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].text;
        }
    }
    return out;
}

void GridModel::SetClip(const std::string& text) {
    const int32_t r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
    const int32_t c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
    int32_t r = r0, c = c0;
    std::string cell;
    auto put = [&]() {
        // Pieces falling right of or below the selection are dropped, and selection cells the text
        // never reaches keep their texts. With a 2×2 selection at (1,1), "a\tb\tc\rd" writes a, b
        // and d and drops c.
        if (r <= r1 && c <= c1) rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].text = cell;
        cell.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\t') {
            put();
            ++c;
        } else if (ch == '\r' || ch == '\n') {
            put();
            // A CR followed by LF counts as one row break, so CRLF text does not skip a row.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++r;
            c = c0;
        } else {
            cell += ch;
        }
    }
    // The last piece is written after the loop. A trailing TAB therefore writes an empty text into
    // the next cell, provided that cell lies inside the selection.
    put();
    Notify(GridChange::Content);
}

void GridModel::AddItem(const std::string& text, int32_t index) {
    // Any negative index appends; index == Rows() also appends, and anything larger throws.
    if (index < 0) index = Rows();
    if (index > Rows()) throw QsrError(kErrGridRow, "Número de fila no válido");
    RowInfo row = NewRow();
    size_t c = 0, start = 0;
    // The loop runs one past the end so that the final piece is stored. With 3 columns, "a\tb"
    // gives a, b and an empty cell, while "a\tb\tc\td" drops d.
    for (size_t i = 0; i <= text.size() && c < row.cells.size(); ++i) {
        if (i == text.size() || text[i] == '\t') {
            row.cells[c++].text = text.substr(start, i - start);
            start = i + 1;
        }
    }
    rows_.insert(rows_.begin() + index, std::move(row));
    ClampPositions();
    Notify(GridChange::Layout);
}

void GridModel::RemoveItem(int32_t row) {
    CheckRow(row);
    // Fixed rows are protected so that the heading rows and fixedRows_ stay consistent.
    if (row < fixedRows_) throw QsrError(kErrGridFixedRow, "No se puede eliminar una fila fija");
    rows_.erase(rows_.begin() + row);
    ClampPositions();
    Notify(GridChange::Layout);
}

int32_t GridModel::ColWidth(int32_t col) const {
    CheckCol(col);
    const int32_t w = cols_[static_cast<size_t>(col)].width;
    return w < 0 ? kDefaultColWidth : w;
}

void GridModel::SetColWidth(int32_t col, int32_t width) {
    CheckCol(col);
    // SetColWidth records both the laid-out width and the shown width. A negative value becomes
    // -1, which readers turn into kDefaultColWidth.
    cols_[static_cast<size_t>(col)].dispuesto = width < 0 ? -1 : width;
    EnsanchaCol(col, width);
}

int32_t GridModel::ColWidthDispuesto(int32_t col) const {
    CheckCol(col);
    const int32_t w = cols_[static_cast<size_t>(col)].dispuesto;
    return w < 0 ? kDefaultColWidth : w;
}

void GridModel::EnsanchaCol(int32_t col, int32_t width) {
    CheckCol(col);
    // Only the shown width changes here, so ColWidthDispuesto still returns the width last given
    // with SetColWidth.
    cols_[static_cast<size_t>(col)].width = width < 0 ? -1 : width;
    Notify(GridChange::Layout);
}

int32_t GridModel::RowHeight(int32_t row) const {
    CheckRow(row);
    const int32_t h = rows_[static_cast<size_t>(row)].height;
    return h < 0 ? kDefaultRowHeight : h;
}

void GridModel::SetRowHeight(int32_t row, int32_t height) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].height = height < 0 ? -1 : height;
    if (redraw_) Notify(GridChange::Layout);
}

int32_t GridModel::ColPos(int32_t col) const {
    CheckCol(col);
    auto span = [&](int32_t from, int32_t to) {  // columns [from, to)
        int32_t s = 0;
        for (int32_t c = from; c < to; ++c) {
            const int32_t w = ColWidth(c);
            // A hidden column (width 0) adds neither its width nor the grid line after it.
            if (w > 0) s += w + kGridLine;
        }
        return s;
    };
    if (col < fixedCols_) return span(0, col);
    const int32_t fixed = span(0, fixedCols_);
    // Scrollable columns are measured from the end of the fixed columns. With 1 fixed column of
    // width W, LeftCol 3 and all widths W, column 4 lies at 2(W+kGridLine), and column 2, scrolled
    // away, lies at 0.
    if (col >= leftCol_) return fixed + span(leftCol_, col);
    return fixed - span(col, leftCol_);
}

int32_t GridModel::RowPos(int32_t row) const {
    CheckRow(row);
    auto span = [&](int32_t from, int32_t to) {
        int32_t s = 0;
        for (int32_t r = from; r < to; ++r) {
            const int32_t h = RowHeight(r);
            if (h > 0) s += h + kGridLine;
        }
        return s;
    };
    // This mirrors ColPos with row heights, TopRow and the fixed rows.
    if (row < fixedRows_) return span(0, row);
    const int32_t fixed = span(0, fixedRows_);
    if (row >= topRow_) return fixed + span(topRow_, row);
    return fixed - span(row, topRow_);
}

int16_t GridModel::ColAlignment(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].alignment;
}

void GridModel::SetColAlignment(int32_t col, int16_t alignment) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].alignment = alignment;
    Notify(GridChange::Content);
}

int16_t GridModel::FixedAlignment(int32_t col) const {
    CheckCol(col);
    const auto& c = cols_[static_cast<size_t>(col)];
    // An unset fixed alignment (-1) falls back to the column's own alignment.
    return c.fixedAlignment < 0 ? c.alignment : c.fixedAlignment;
}

void GridModel::SetFixedAlignment(int32_t col, int16_t alignment) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].fixedAlignment = alignment;
    Notify(GridChange::Content);
}

int32_t GridModel::RowData(int32_t row) const {
    CheckRow(row);
    return rows_[static_cast<size_t>(row)].data;
}

void GridModel::SetRowData(int32_t row, int32_t value) {
    CheckRow(row);
    // Row and column data values are not shown, so setting them sends no notification.
    rows_[static_cast<size_t>(row)].data = value;
}

int32_t GridModel::ColData(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].data;
}

void GridModel::SetColData(int32_t col, int32_t value) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].data = value;
}

const GridCellFormat& GridModel::CellFormat(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const auto& f = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].format;
    // Cells with no format of their own all share one default, so reading a format never
    // allocates.
    return f ? *f : kDefaultFormat;
}

// This performs no bounds check and allocates the cell's format on first write; it is reached only
// through ForTargetCells, with cells from the current selection.
GridCellFormat& GridModel::FormatAt(int32_t row, int32_t col) {
    auto& f = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].format;
    if (!f) f = std::make_unique<GridCellFormat>();
    return *f;
}

void GridModel::SetCellFontBold(bool on) {
    ForTargetCells([&](int32_t r, int32_t c) { FormatAt(r, c).bold = on; });
}

void GridModel::SetCellFontItalic(bool on) {
    ForTargetCells([&](int32_t r, int32_t c) { FormatAt(r, c).italic = on; });
}

void GridModel::SetCellFontUnderline(bool on) {
    ForTargetCells([&](int32_t r, int32_t c) { FormatAt(r, c).underline = on; });
}

void GridModel::SetCellForeColor(uint32_t color) {
    ForTargetCells([&](int32_t r, int32_t c) { FormatAt(r, c).foreColor = color; });
}

void GridModel::SetCellBackColor(uint32_t color) {
    ForTargetCells([&](int32_t r, int32_t c) { FormatAt(r, c).backColor = color; });
}

int16_t GridModel::CellOrColAlignment(int32_t row, int32_t col) const {
    const int16_t a = CellFormat(row, col).alignment;
    if (a >= 0) return a;
    // A cell in a fixed row or fixed column uses the column's fixed alignment, and any other cell
    // uses the column alignment. For example, header cell (0,2), with both unset and column
    // alignment General, yields General.
    return row < fixedRows_ || col < fixedCols_ ? FixedAlignment(col) : ColAlignment(col);
}

int16_t GridModel::CellAlignment() const { return CellOrColAlignment(row_, col_); }

void GridModel::SetCellAlignment(int16_t alignment) {
    ForTargetCells([&](int32_t r, int32_t c) { FormatAt(r, c).alignment = alignment; });
}

void GridModel::SetCellTextStyle(int16_t style) {
    ForTargetCells([&](int32_t r, int32_t c) { FormatAt(r, c).textStyle = style; });
}

void GridModel::SetCellPicture(GridPicturePtr picture) {
    ForTargetCells([&](int32_t r, int32_t c) { FormatAt(r, c).picture = picture; });
}

void GridModel::SetCellPictureAlignment(int16_t alignment) {
    ForTargetCells([&](int32_t r, int32_t c) { FormatAt(r, c).pictureAlignment = alignment; });
}

int16_t GridModel::EffectiveAlignment(int32_t row, int32_t col) const {
    int16_t a = CellOrColAlignment(row, col);
    if (a == kAlignGeneral)
        a = LooksNumeric(TextMatrix(row, col)) ? kAlignRightCenter : kAlignLeftCenter;
    return a;
}

void GridModel::SetRedraw(bool on) {
    // Only a real switch sends Redraw, so repeated calls with the same value are free.
    if (redraw_ == on) return;
    redraw_ = on;
    Notify(GridChange::Redraw);
}

void GridModel::SetToolTipText(const std::string& text) {
    toolTip_ = text;
    Notify(GridChange::ToolTip);
}

void GridModel::SetLeft(int32_t v) {
    left_ = v;
    Notify(GridChange::Geometry);
}

void GridModel::SetTop(int32_t v) {
    top_ = v;
    Notify(GridChange::Geometry);
}

void GridModel::SetWidth(int32_t v) {
    // Negative sizes are stored as 0.
    width_ = std::max<int32_t>(0, v);
    Notify(GridChange::Geometry);
}

void GridModel::SetHeight(int32_t v) {
    height_ = std::max<int32_t>(0, v);
    Notify(GridChange::Geometry);
}

void GridModel::SetGeometryFromView(int32_t left, int32_t top, int32_t width, int32_t height) {
    // No notification and no clamping are applied here, so a size reported by the view is not sent
    // back to it.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void GridModel::SetScrollBars(int16_t v) {
    scrollBars_ = v;
    Notify(GridChange::Geometry);
}

void GridModel::SetMousePointer(int16_t pointer) {
    mousePointer_ = pointer;
    Notify(GridChange::Pointer);
}

}  // namespace qsr
