// The grid data model behind every list grid and editable grid of the
// windows: rows and columns with fixed (heading) rows and columns inside the
// same index space, cell texts, widths and heights in twips (0 hides a
// column or row), alignment codes, per-cell fonts, colours and pictures, the
// current cell and the selection.  Plain C++: the Qt views draw it, the grid
// helpers, the clipboard text and the grid printers read and change it.
//
// Members keep the names and rules of the flex grid that the windows were
// written against: setting Row or Col also resets RowSel or ColSel, cell
// format setters work on the current cell or, with FillStyle 1, on the whole
// selection, and a row or column outside the grid raises an error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grid/UiColors.h"

namespace qsr {

// Alignment codes of columns and cells.
enum GridAlignment : int16_t {
    kAlignLeftTop = 0,
    kAlignLeftCenter = 1,
    kAlignLeftBottom = 2,
    kAlignCenterTop = 3,
    kAlignCenterCenter = 4,
    kAlignCenterBottom = 5,
    kAlignRightTop = 6,
    kAlignRightCenter = 7,
    kAlignRightBottom = 8,
    kAlignGeneral = 9,  // texts left, numbers right
};

// Errors raised for a row or column outside the grid.
enum : int32_t {
    kErrGridRow = 30009,
    kErrGridCol = 30010,
    kErrGridFixedRow = 30015,
};

// A picture shown in a cell: the encoded image (PNG, JPEG or BMP bytes) and
// its natural size in twips.  Views decode it; printers print the same bytes.
struct GridPicture {
    std::string bytes;
    int32_t width = 0;
    int32_t height = 0;
};
using GridPicturePtr = std::shared_ptr<const GridPicture>;

struct GridCellFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t foreColor = 0;   // 0: the grid's text colour
    uint32_t backColor = 0;   // 0: the grid's background
    int16_t alignment = -1;   // -1: the column's alignment
    int16_t textStyle = 0;    // 3: light inset
    GridPicturePtr picture;
    int16_t pictureAlignment = 0;
};

// What changed, for the view that shows the model.
enum class GridChange {
    Content,   // texts or formats: repaint
    Layout,    // row or column count, sizes, fixed counts
    Scroll,    // TopRow or LeftCol
    Current,   // Row or Col (the view raises its cell-entered event)
    Selection, // RowSel or ColSel
    Geometry,  // Left, Top, Width, Height, ScrollBars
    Redraw,    // drawing switched on or off
    ToolTip,
    Pointer,   // MousePointer
};

class GridObserver {
public:
    virtual ~GridObserver() = default;
    virtual void GridChanged(GridChange what) = 0;
    // The model asks for the keyboard focus (GridSelRange).
    virtual void GridFocus() {}
    virtual bool GridVisible() const { return false; }
};

class GridModel {
public:
    static constexpr int32_t kDefaultColWidth = 960;
    static constexpr int32_t kDefaultRowHeight = 255;
    static constexpr int32_t kGridLine = kTwipsPerPixel;  // one pixel between cells

    GridModel();
    virtual ~GridModel();
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    void SetObserver(GridObserver* observer) { observer_ = observer; }

    // Size.  Shrinking below the fixed count lowers the fixed count too.
    int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
    void SetRows(int32_t rows);
    int32_t Cols() const { return static_cast<int32_t>(cols_.size()); }
    void SetCols(int32_t cols);
    int32_t FixedRows() const { return fixedRows_; }
    void SetFixedRows(int32_t n);
    int32_t FixedCols() const { return fixedCols_; }
    void SetFixedCols(int32_t n);

    // Current cell and selection.
    int32_t Row() const { return row_; }
    void SetRow(int32_t row);  // also RowSel = row
    int32_t Col() const { return col_; }
    void SetCol(int32_t col);  // also ColSel = col
    int32_t RowSel() const { return rowSel_; }
    void SetRowSel(int32_t row);
    int32_t ColSel() const { return colSel_; }
    void SetColSel(int32_t col);
    // Selects one cell or a range in one step (the view's mouse and keys).
    void Select(int32_t row, int32_t col, int32_t rowSel, int32_t colSel);
    int32_t TopRow() const { return topRow_; }
    void SetTopRow(int32_t row);
    int32_t LeftCol() const { return leftCol_; }
    void SetLeftCol(int32_t col);

    // Texts.
    const std::string& TextMatrix(int32_t row, int32_t col) const;
    void SetTextMatrix(int32_t row, int32_t col, const std::string& text);
    const std::string& Text() const { return TextMatrix(row_, col_); }
    void SetText(const std::string& text);  // the current cell or, FillStyle 1, the selection
    // The selection as text: cells separated by TAB, rows by CR.
    std::string Clip() const;
    // Fills the selection from such a text, starting at its top left cell.
    void SetClip(const std::string& text);
    // Inserts a row whose cells are the TAB-separated parts of text; -1 appends.
    void AddItem(const std::string& text, int32_t index = -1);
    // Removes a data row; a fixed row cannot be removed.
    void RemoveItem(int32_t row);

    // Sizes in twips.  -1 sets the default size; 0 hides.
    int32_t ColWidth(int32_t col) const;
    void SetColWidth(int32_t col, int32_t width);
    // The width the column was last given with SetColWidth: widening a
    // column to its texts (EnsanchaCol) leaves it as it was, so that the
    // next widening still knows the width the column was laid out with.
    int32_t ColWidthDispuesto(int32_t col) const;
    void EnsanchaCol(int32_t col, int32_t width);
    int32_t RowHeight(int32_t row) const;
    void SetRowHeight(int32_t row, int32_t height);
    // Left or top edge of a column or row inside the grid, taking scrolling
    // into account (a column scrolled away lies left of the fixed columns).
    int32_t ColPos(int32_t col) const;
    int32_t RowPos(int32_t row) const;

    int16_t ColAlignment(int32_t col) const;
    void SetColAlignment(int32_t col, int16_t alignment);
    // Alignment of the column's fixed cells; the column's own until set.
    int16_t FixedAlignment(int32_t col) const;
    void SetFixedAlignment(int32_t col, int16_t alignment);

    int32_t RowData(int32_t row) const;
    void SetRowData(int32_t row, int32_t value);
    int32_t ColData(int32_t col) const;
    void SetColData(int32_t col, int32_t value);

    // Cell formats.
    int16_t FillStyle() const { return fillStyle_; }
    void SetFillStyle(int16_t style) { fillStyle_ = style; }
    bool CellFontBold() const { return CurrentFormat().bold; }
    void SetCellFontBold(bool on);
    bool CellFontItalic() const { return CurrentFormat().italic; }
    void SetCellFontItalic(bool on);
    bool CellFontUnderline() const { return CurrentFormat().underline; }
    void SetCellFontUnderline(bool on);
    uint32_t CellForeColor() const { return CurrentFormat().foreColor; }
    void SetCellForeColor(uint32_t color);
    uint32_t CellBackColor() const { return CurrentFormat().backColor; }
    void SetCellBackColor(uint32_t color);
    int16_t CellAlignment() const;
    void SetCellAlignment(int16_t alignment);
    int16_t CellTextStyle() const { return CurrentFormat().textStyle; }
    void SetCellTextStyle(int16_t style);
    GridPicturePtr CellPicture() const { return CurrentFormat().picture; }
    void SetCellPicture(GridPicturePtr picture);  // nullptr clears
    int16_t CellPictureAlignment() const { return CurrentFormat().pictureAlignment; }
    void SetCellPictureAlignment(int16_t alignment);
    // The format of any cell, for views and printers (defaults when unset).
    const GridCellFormat& CellFormat(int32_t row, int32_t col) const;
    // Alignment a cell is drawn with: its own, else its column's (fixed cells
    // the fixed alignment), general resolved by the text.
    int16_t EffectiveAlignment(int32_t row, int32_t col) const;

    // Grid colours.
    uint32_t BackColor() const { return backColor_; }
    void SetBackColor(uint32_t c) { backColor_ = c; Notify(GridChange::Content); }
    uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(uint32_t c) { foreColor_ = c; Notify(GridChange::Content); }
    uint32_t BackColorFixed() const { return backColorFixed_; }
    void SetBackColorFixed(uint32_t c) { backColorFixed_ = c; Notify(GridChange::Content); }
    uint32_t ForeColorFixed() const { return foreColorFixed_; }
    void SetForeColorFixed(uint32_t c) { foreColorFixed_ = c; Notify(GridChange::Content); }
    uint32_t BackColorBkg() const { return backColorBkg_; }
    void SetBackColorBkg(uint32_t c) { backColorBkg_ = c; Notify(GridChange::Content); }
    uint32_t BackColorSel() const { return backColorSel_; }
    void SetBackColorSel(uint32_t c) { backColorSel_ = c; Notify(GridChange::Content); }
    uint32_t ForeColorSel() const { return foreColorSel_; }
    void SetForeColorSel(uint32_t c) { foreColorSel_ = c; Notify(GridChange::Content); }

    // Drawing switch: off while a window fills or marks many rows.
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);

    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(const std::string& text);

    // The cell under the mouse pointer, kept by the view.
    int32_t MouseRow() const { return mouseRow_; }
    int32_t MouseCol() const { return mouseCol_; }
    void SetMouseCell(int32_t row, int32_t col) { mouseRow_ = row; mouseCol_ = col; }

    // Position and size of the grid in its container, in twips.
    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetLeft(int32_t v);
    void SetTop(int32_t v);
    void SetWidth(int32_t v);
    void SetHeight(int32_t v);
    // The view reports its own geometry without echoing it back.
    void SetGeometryFromView(int32_t left, int32_t top, int32_t width, int32_t height);
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    int16_t ScrollBars() const { return scrollBars_; }
    void SetScrollBars(int16_t v);

    // 0 default, 1 arrow, 11 hourglass.
    int16_t MousePointer() const { return mousePointer_; }
    void SetMousePointer(int16_t pointer);

    // Editing switches of the editable grid: no cell opens while the grid is
    // locked or its editing switch is off.
    bool Editable() const { return editable_; }
    void SetEditable(bool on) { editable_ = on; }
    bool Locked() const { return locked_; }
    void SetLocked(bool on) { locked_ = on; Notify(GridChange::Content); }
    bool CanEdit() const { return editable_ && !locked_; }

    bool Visible() const { return observer_ && observer_->GridVisible(); }
    void SetFocus() { if (observer_) observer_->GridFocus(); }

    // Throws QsrError when the cell lies outside the grid.
    void CheckCell(int32_t row, int32_t col) const;

    // A one-row totals grid under a list grid follows it: when the list's
    // columns are widened to fit their texts, the totals are measured with
    // them and take the same widths, so that each total stays under its
    // column.  nullptr unlinks; a grid that goes away unlinks itself.
    void SigueA(const GridModel* guia);
    GridModel* Guia() const { return guia_; }
    const std::vector<GridModel*>& Seguidores() const { return seguidores_; }

    // Whether the widening to texts (AjustaAnchosATextos) widens a column of
    // texts to its longest text, as a listing does; a grid the clerk types
    // into keeps its columns while the texts change under the typing.
    bool AnchaTextos() const { return anchaTextos_; }
    void SetAnchaTextos(bool on) { anchaTextos_ = on; }

protected:
    void Notify(GridChange what) {
        if (observer_) observer_->GridChanged(what);
    }

private:
    struct Cell {
        std::string text;
        std::unique_ptr<GridCellFormat> format;
    };
    struct RowInfo {
        std::vector<Cell> cells;
        int32_t height = -1;
        int32_t data = 0;
    };
    struct ColInfo {
        int32_t width = -1;
        int32_t dispuesto = -1;
        int16_t alignment = kAlignGeneral;
        int16_t fixedAlignment = -1;
        int32_t data = 0;
    };

    void CheckRow(int32_t row) const;
    void CheckCol(int32_t col) const;
    const GridCellFormat& CurrentFormat() const { return CellFormat(row_, col_); }
    // A cell's own alignment, else its column's (fixed cells the fixed one).
    int16_t CellOrColAlignment(int32_t row, int32_t col) const;
    GridCellFormat& FormatAt(int32_t row, int32_t col);
    template <typename F>
    void ForTargetCells(F&& f);
    RowInfo NewRow() const;
    void ClampPositions();

    std::vector<RowInfo> rows_;
    std::vector<ColInfo> cols_;
    int32_t fixedRows_ = 1;
    int32_t fixedCols_ = 1;
    int32_t row_ = 1;
    int32_t col_ = 1;
    int32_t rowSel_ = 1;
    int32_t colSel_ = 1;
    int32_t topRow_ = 1;
    int32_t leftCol_ = 1;
    int16_t fillStyle_ = 0;
    bool redraw_ = true;
    uint32_t backColor_ = kColorWindowBackground;
    uint32_t foreColor_ = kColorWindowText;
    uint32_t backColorFixed_ = kColorButtonFace;
    uint32_t foreColorFixed_ = kColorButtonText;
    uint32_t backColorBkg_ = kColorAppWorkspace;
    uint32_t backColorSel_ = kColorHighlight;
    uint32_t foreColorSel_ = kColorHighlightText;
    std::string toolTip_;
    int32_t mouseRow_ = 0;
    int32_t mouseCol_ = 0;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 4800;
    int32_t height_ = 3000;
    int16_t scrollBars_ = 3;
    int16_t mousePointer_ = 0;
    bool editable_ = true;
    bool anchaTextos_ = true;
    bool locked_ = false;
    GridObserver* observer_ = nullptr;
    GridModel* guia_ = nullptr;  // widened with the grid it follows, never otherwise changed
    mutable std::vector<GridModel*> seguidores_;
};

}  // namespace qsr
