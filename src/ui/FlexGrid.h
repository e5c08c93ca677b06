// The read-only list grid of the windows: a Qt view that draws a GridModel
// and is that model, so that window code and the grid helpers use one object
// (grid.TextMatrix(r, c), GridRowDel(grid, ...)).  Fixed rows and columns stay
// in place while the rest scrolls by whole rows and columns; sizes are the
// model's twips at 15 twips a pixel.
//
// Events are handlers the window sets, with numeric arguments: key codes
// of the key-down event are Windows virtual key codes (65 for C, 45 for
// Insert, 37..40 arrows, 112.. F1..), the shift state 1 Shift,
// 2 Ctrl, 4 Alt; key-press codes are Windows-1252 character codes; mouse
// positions are twips inside the grid.  The cell-entered event fires
// whenever the current cell changes, from code too.
#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "grid/GridModel.h"

class QKeyEvent;

namespace qsr {

// The Windows virtual key code of a key event, and its shift state (1 Shift,
// 2 Ctrl, 4 Alt).
int32_t VbKeyCode(const QKeyEvent* event);
int32_t VbShift(Qt::KeyboardModifiers modifiers);

class FlexGrid : public QAbstractScrollArea, public GridModel, protected GridObserver {
    Q_OBJECT

public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // The inner grid that editable-grid code reaches through FlxGrid():
    // for a list grid, the grid itself.
    GridModel& FlxGrid() { return *this; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnEnterCell;
    std::function<void()> OnScroll;
    std::function<void(int32_t keyCode, int32_t shift)> OnKeyDown;
    std::function<void(int16_t& keyAscii)> OnKeyPress;
    std::function<void(int32_t button, int32_t shift, int32_t x, int32_t y)> OnMouseMove;

    // A cell's rectangle in the viewport (empty when it is not on screen).
    QRect CellRect(int32_t row, int32_t col) const;
    // The cell at a viewport point; false outside every cell.
    bool CellAt(const QPoint& p, int32_t& row, int32_t& col) const;

    QSize sizeHint() const override;

    // Widens the columns of figures to their widest figure, every column to
    // its heading and, unless the grid is typed into, the columns of texts
    // to their longest text within a cap, in the grid's font
    // (AjustaAnchosATextos); a totals grid that follows another is
    // measured with it.  The grid does it by itself before it is painted
    // after its texts or columns changed.
    void AjustaAnchos();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void GridChanged(GridChange what) override;
    void GridFocus() override;
    bool GridVisible() const override;

    // Moves the current cell by the user's arrow, page and home keys; true
    // when the key was a navigation key.
    bool Navigate(QKeyEvent* event);
    // Scrolls so that the current cell is on screen (the user's moves).
    void EnsureCurrentVisible();
    // The editable grid closes its editor before the grid scrolls or moves.
    virtual void BeforeUserMove() {}

private:
    struct Span {
        int32_t index;
        int pos;   // pixels
        int size;  // pixels
    };
    std::vector<Span> VisibleRows() const;
    std::vector<Span> VisibleCols() const;
    void SyncScrollBars();
    void ApplyGeometry();
    void ExtendSelection(int32_t row, int32_t col);
    int32_t NextVisibleRow(int32_t from, int step) const;
    int32_t NextVisibleCol(int32_t from, int step) const;
    const QPixmap* Picture(const GridPicturePtr& picture);

    bool syncing_ = false;
    bool anchosPendientes_ = true;
    bool layoutDirty_ = true;
    bool dragging_ = false;
    std::map<const GridPicture*, std::pair<std::weak_ptr<const GridPicture>, QPixmap>> pictures_;
};

}  // namespace qsr
