// Drawing, scrolling, mouse and keyboard of the list grid.
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

#include "ui/CtlProps.h"
#include "grid/GridColumnas.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// Non-positive sizes give 0 pixels, so hidden rows and columns take no space; adding 7 before the
// integer division rounds a partial pixel up or down depending on kTwipsPerPixel.
int Px(int32_t twips) { return twips <= 0 ? 0 : (twips + 7) / kTwipsPerPixel; }

// Codes 0 to 8 are a 3×3 table: code/3 picks the horizontal alignment and code%3 the vertical one.
// For example, 4 gives 4/3=1 (HCenter) and 4%3=1 (VCenter), and 8 gives Right|Bottom.
Qt::Alignment QtAlign(int16_t code) {
    // A code outside 0..8, such as a picture's 9, falls back to kAlignLeftCenter instead of
    // indexing past the table.
    if (code < 0 || code > 8) code = kAlignLeftCenter;
    Qt::Alignment h = code / 3 == 0 ? Qt::AlignLeft : code / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment v = code % 3 == 0 ? Qt::AlignTop : code % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}

// The grid line between scrolling cells; fixed cells use the palette's Dark colour instead.
const QColor kGridLine(192, 192, 192);

// While a grid widens its columns, the changes it makes itself do not ask
// for another widening.
bool gAjustando = false;

// A one-line text wider than its cell ends in "…" rather than being cut
// unseen; texts of several lines are drawn as they are.
QString TextoEnCelda(const QFontMetrics& fm, const QString& text, int width) {
    // Eliding would replace the line breaks, so a multi-line text is returned whole and the clip
    // rectangle cuts it.
    if (text.contains(QLatin1Char('\n'))) return text;
    // A negative width, from a cell narrower than its 2-pixel insets, is clamped to 0, which
    // elides the whole text.
    return fm.elidedText(text, Qt::ElideRight, std::max(width, 0));
}

}  // namespace

// Maps a Qt key to the key codes the OnKeyDown handler expects. Keypad digits become 96 plus the
// digit (keypad 5 is 101), and F1 to F24 become 112 onward (F12 is 123). Any other key at 256 or
// above gives 0.
int32_t VbKeyCode(const QKeyEvent* e) {
    const int k = e->key();
    // Checked before plain digits, because keypad digits carry the same Key_0..Key_9 codes and
    // differ only by KeypadModifier.
    if (e->modifiers() & Qt::KeypadModifier && k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // Qt uses the same codes
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        // Keys below 256 that are not listed pass through as their own Qt code; anything higher is
        // 0.
        default: return k < 256 ? k : 0;
    }
}

// Builds a bit mask: Shift 1, Control 2, Alt 4. For example, Ctrl+Shift gives 3. Other modifiers
// are dropped.
int32_t VbShift(Qt::KeyboardModifiers m) {
    int32_t s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

// The grid observes its own model: model changes arrive through GridChanged.
FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    SetObserver(this);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::StyledPanel);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // syncing_ stops the setValue calls inside SyncScrollBars from coming back here as user
        // scrolls. The value is a row index, not pixels, so out-of-range values are ignored.
        // BeforeUserMove runs first so an open editor closes before the view moves.
        if (syncing_ || v < 0 || v >= Rows()) return;
        BeforeUserMove();
        SetTopRow(v);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_ || v < 0 || v >= Cols()) return;
        BeforeUserMove();
        SetLeftCol(v);
    });
    // Sets the scroll bars' policies and ranges from the model before the first paint.
    SyncScrollBars();
}

// Detaches from the model so no change notification reaches a destroyed widget.
FlexGrid::~FlexGrid() { SetObserver(nullptr); }

QSize FlexGrid::sizeHint() const { return QSize(Px(Width()), Px(Height())); }

// Lists fixed rows first and then scrolling rows from TopRow, each with its pixel top and height.
// Hidden rows get no span. Each row is followed by a 1-pixel grid line, and the list stops once y
// reaches the viewport height, so the last span may be partly cut off.
std::vector<FlexGrid::Span> FlexGrid::VisibleRows() const {
    std::vector<Span> out;
    const int limit = viewport()->height();
    int y = 0;
    for (int32_t r = 0; r < FixedRows() && y < limit; ++r) {
        const int h = Px(RowHeight(r));
        if (h == 0) continue;
        out.push_back({r, y, h});
        y += h + 1;
    }
    // The max() keeps a TopRow inside the fixed band from listing a fixed row twice.
    for (int32_t r = std::max(TopRow(), FixedRows()); r < Rows() && y < limit; ++r) {
        const int h = Px(RowHeight(r));
        if (h == 0) continue;
        out.push_back({r, y, h});
        y += h + 1;
    }
    return out;
}

// The same as VisibleRows, across columns from LeftCol.
std::vector<FlexGrid::Span> FlexGrid::VisibleCols() const {
    std::vector<Span> out;
    const int limit = viewport()->width();
    int x = 0;
    for (int32_t c = 0; c < FixedCols() && x < limit; ++c) {
        const int w = Px(ColWidth(c));
        if (w == 0) continue;
        out.push_back({c, x, w});
        x += w + 1;
    }
    for (int32_t c = std::max(LeftCol(), FixedCols()); c < Cols() && x < limit; ++c) {
        const int w = Px(ColWidth(c));
        if (w == 0) continue;
        out.push_back({c, x, w});
        x += w + 1;
    }
    return out;
}

// Returns an empty QRect when the row or column is not currently drawn, either hidden or scrolled
// out of view.
QRect FlexGrid::CellRect(int32_t row, int32_t col) const {
    int y = -1, h = 0, x = -1, w = 0;
    for (const Span& s : VisibleRows())
        if (s.index == row) y = s.pos, h = s.size;
    for (const Span& s : VisibleCols())
        if (s.index == col) x = s.pos, w = s.size;
    if (y < 0 || x < 0) return QRect();
    return QRect(x, y, w, h);
}

// The bound is inclusive, so the grid-line pixel at pos+size counts as part of the cell before it.
// The next span starts at pos+size+1, so no pixel matches two cells. Points past the last cell
// give -1 and false.
bool FlexGrid::CellAt(const QPoint& p, int32_t& row, int32_t& col) const {
    row = col = -1;
    for (const Span& s : VisibleRows())
        if (p.y() >= s.pos && p.y() <= s.pos + s.size) row = s.index;
    for (const Span& s : VisibleCols())
        if (p.x() >= s.pos && p.x() <= s.pos + s.size) col = s.index;
    return row >= 0 && col >= 0;
}

void FlexGrid::SyncScrollBars() {
    layoutDirty_ = false;
    syncing_ = true;
    const int16_t bars = ScrollBars();
    // ScrollBars() 2 or 3 allows a vertical bar and 1 or 3 a horizontal one; any other value turns
    // that bar off.
    setVerticalScrollBarPolicy(bars == 2 || bars == 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(bars == 1 || bars == 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The last top row that still fills the view, and likewise for columns.
    int avail = viewport()->height();
    for (int32_t r = 0; r < FixedRows(); ++r)
        if (RowHeight(r) > 0) avail -= Px(RowHeight(r)) + 1;
    // The starting value lets the last row be the top row even when it alone is taller than the
    // view.
    int32_t maxTop = std::max(FixedRows(), Rows() - 1);
    int used = 0;
    // Walks up from the last row, adding heights plus grid lines, until they no longer fit. For
    // example, with 100 pixels available and rows 20 high (21 with the line), four rows use 84 and
    // a fifth would use 105, so maxTop stops at Rows()-4 and scrolling never leaves blank space
    // below the last row.
    for (int32_t r = Rows() - 1; r >= FixedRows(); --r) {
        if (RowHeight(r) > 0) used += Px(RowHeight(r)) + 1;
        if (used > avail) break;
        maxTop = r;
    }
    verticalScrollBar()->setRange(FixedRows(), std::max(FixedRows(), maxTop));
    // A page is the number of scrolling rows currently shown, at least 1.
    verticalScrollBar()->setPageStep(std::max(1, static_cast<int>(VisibleRows().size()) - FixedRows()));
    // Sets the value last, after the range, so it is not clamped against an old range; syncing_
    // keeps it from feeding back into SetTopRow.
    verticalScrollBar()->setValue(TopRow());
    avail = viewport()->width();
    for (int32_t c = 0; c < FixedCols(); ++c)
        if (ColWidth(c) > 0) avail -= Px(ColWidth(c)) + 1;
    int32_t maxLeft = std::max(FixedCols(), Cols() - 1);
    used = 0;
    for (int32_t c = Cols() - 1; c >= FixedCols(); --c) {
        if (ColWidth(c) > 0) used += Px(ColWidth(c)) + 1;
        if (used > avail) break;
        maxLeft = c;
    }
    horizontalScrollBar()->setRange(FixedCols(), std::max(FixedCols(), maxLeft));
    horizontalScrollBar()->setPageStep(std::max(1, static_cast<int>(VisibleCols().size()) - FixedCols()));
    horizontalScrollBar()->setValue(LeftCol());
    syncing_ = false;
}

void FlexGrid::ApplyGeometry() {
    // The model holds geometry in twips; setGeometry runs only when the pixel rectangle really
    // differs.
    const QRect want(Px(Left()), Px(Top()), Px(Width()), Px(Height()));
    if (geometry() != want) setGeometry(want);
}

// Decoded pixmaps are cached by the address of the picture data.
const QPixmap* FlexGrid::Picture(const GridPicturePtr& picture) {
    if (!picture) return nullptr;
    auto it = pictures_.find(picture.get());
    // The cache also holds a weak reference. An expired entry means the data was freed and its
    // address may now belong to another picture, so that entry is decoded again.
    if (it != pictures_.end() && !it->second.first.expired()) return &it->second.second;
    QPixmap pm;
    pm.loadFromData(reinterpret_cast<const uchar*>(picture->bytes.data()), uint(picture->bytes.size()));
    // When the picture gives a size, it is stretched to that size in pixels; otherwise it keeps
    // its own size. A failed decode is cached as a null pixmap, which paintEvent skips.
    if (!pm.isNull() && picture->width > 0 && picture->height > 0)
        pm = pm.scaled(Px(picture->width), Px(picture->height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto& slot = pictures_[picture.get()];
    slot = {picture, pm};
    return &slot.second;
}

// Widens columns to fit their texts, measured in this grid's font, bold where the cell is bold.
void FlexGrid::AjustaAnchos() {
    // Cleared first, so a request that arrives during the widening is dropped rather than kept
    // pending.
    anchosPendientes_ = false;
    // gAjustando is shared by every grid, so widening triggered while any grid is widening is
    // skipped.
    if (gAjustando) return;
    gAjustando = true;
    QFont negrita = font();
    negrita.setBold(true);
    const QFontMetrics normal(font()), gruesa(negrita);
    // When a guide model is set, its texts decide the widths; otherwise the grid's own texts do.
    GridModel& guia = Guia() ? *Guia() : static_cast<GridModel&>(*this);
    try {
        AjustaAnchosATextos(guia, [&](const std::string& texto, bool bold) {
            // Widths are measured in pixels and converted to twips for the model.
            return static_cast<int32_t>((bold ? gruesa : normal).horizontalAdvance(QStr(texto))) * kTwipsPerPixel;
        });
    } catch (...) {
        // Resets the shared flag before rethrowing; otherwise every later widening in any grid
        // would be skipped.
        gAjustando = false;
        throw;
    }
    gAjustando = false;
}

void FlexGrid::paintEvent(QPaintEvent*) {
    // Pending widening runs lazily here, and only while Redraw() is on.
    if (anchosPendientes_ && Redraw()) AjustaAnchos();
    if (layoutDirty_) SyncScrollBars();
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), VbColor(BackColorBkg(), pal));
    const auto rows = VisibleRows();
    const auto cols = VisibleCols();
    // The selection is the rectangle between the current cell and the RowSel/ColSel end, in either
    // order.
    const int32_t r0 = std::min(Row(), RowSel()), r1 = std::max(Row(), RowSel());
    const int32_t c0 = std::min(Col(), ColSel()), c1 = std::max(Col(), ColSel());
    const QFont base = font();
    for (const Span& rs : rows) {
        for (const Span& cs : cols) {
            const int32_t r = rs.index, c = cs.index;
            const QRect cell(cs.pos, rs.pos, cs.size, rs.size);
            const bool fixed = r < FixedRows() || c < FixedCols();
            const GridCellFormat& f = CellFormat(r, c);
            const bool current = r == Row() && c == Col();
            // Fixed cells and the current cell are never painted with the selection colours; the
            // current cell gets the focus frame instead.
            const bool selected = !fixed && !current && r >= r0 && r <= r1 && c >= c0 && c <= c1;
            // A zero colour in the cell's format means the grid's own colour for fixed or
            // scrolling cells.
            QColor back = f.backColor ? VbColor(f.backColor, pal)
                                      : VbColor(fixed ? BackColorFixed() : BackColor(), pal);
            QColor fore = f.foreColor ? VbColor(f.foreColor, pal)
                                      : VbColor(fixed ? ForeColorFixed() : ForeColor(), pal);
            if (selected) {
                back = VbColor(BackColorSel(), pal);
                fore = VbColor(ForeColorSel(), pal);
            }
            p.fillRect(cell, back);
            p.setPen(fixed ? pal.color(QPalette::Dark) : kGridLine);
            // The grid lines go in the 1-pixel gap that VisibleRows and VisibleCols leave to the
            // right of and below each cell.
            p.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
            p.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
            // Fixed cells get a light top and left edge beside their dark right and bottom lines.
            if (fixed) {
                p.setPen(pal.color(QPalette::Light));
                p.drawLine(cell.topLeft(), cell.topRight());
                p.drawLine(cell.topLeft(), cell.bottomLeft());
            }
            p.save();
            // The clip keeps pictures and texts inside their cell; save/restore lifts it again
            // before the focus frame.
            p.setClipRect(cell);
            if (const QPixmap* pm = Picture(f.picture); pm && !pm->isNull()) {
                QRect target(QPoint(0, 0), pm->size());
                // Alignment 9 stretches the picture over the whole cell; codes 0 to 8 place it at
                // its own size.
                if (f.pictureAlignment == 9) {
                    target = cell;
                } else {
                    target = QStyle::alignedRect(Qt::LeftToRight, QtAlign(f.pictureAlignment), pm->size(), cell);
                }
                p.drawPixmap(target, *pm);
            }
            const std::string& text = TextMatrix(r, c);
            if (!text.empty()) {
                QFont font = base;
                font.setBold(f.bold);
                font.setItalic(f.italic);
                font.setUnderline(f.underline);
                p.setFont(font);
                // The text is inset 2 pixels from each side.
                const QRect inner = cell.adjusted(2, 0, -2, 0);
                const Qt::Alignment align = QtAlign(EffectiveAlignment(r, c));
                const QString shown = TextoEnCelda(p.fontMetrics(), QStr(text), inner.width());
                // Style 3 first draws a light copy shifted 1 pixel right and down, then the text
                // on top of it.
                if (f.textStyle == 3) {
                    p.setPen(pal.color(QPalette::Light));
                    p.drawText(inner.translated(1, 1), int(align), shown);
                }
                p.setPen(fore);
                p.drawText(inner, int(align), shown);
            }
            p.restore();
            // The dotted frame is drawn only while the grid has focus; the focus events repaint so
            // that it appears and disappears.
            if (current && hasFocus() && !fixed) {
                QPen pen(fore);
                pen.setStyle(Qt::DotLine);
                p.setPen(pen);
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
    }
}

bool FlexGrid::viewportEvent(QEvent* event) {
    // Without a tool-tip of its own, the grid shows the whole text of a cell
    // that ends in "…".
    if (event->type() == QEvent::ToolTip && ToolTipText().empty()) {
        const auto* he = static_cast<QHelpEvent*>(event);
        int32_t r = -1, c = -1;
        QString full;
        if (CellAt(he->pos(), r, c)) {
            const GridCellFormat& f = CellFormat(r, c);
            QFont font = this->font();
            font.setBold(f.bold);
            font.setItalic(f.italic);
            const QString text = QStr(TextMatrix(r, c));
            const QRect inner = CellRect(r, c).adjusted(2, 0, -2, 0);
            if (TextoEnCelda(QFontMetrics(font), text, inner.width()) != text) full = text;
        }
        if (full.isEmpty()) {
            QToolTip::hideText();
            // The event is always consumed, even with nothing to show, so no tool tip from
            // elsewhere appears over a cell whose text fits.
            event->ignore();
        } else {
            QToolTip::showText(he->globalPos(), full, viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Writes the widget's pixel geometry back to the model in twips.
    SetGeometryFromView(x() * kTwipsPerPixel, y() * kTwipsPerPixel, width() * kTwipsPerPixel,
                        height() * kTwipsPerPixel);
    SyncScrollBars();
}

void FlexGrid::moveEvent(QMoveEvent* event) {
    QAbstractScrollArea::moveEvent(event);
    SetGeometryFromView(x() * kTwipsPerPixel, y() * kTwipsPerPixel, width() * kTwipsPerPixel,
                        height() * kTwipsPerPixel);
}

void FlexGrid::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    SyncScrollBars();
}

void FlexGrid::GridChanged(GridChange what) {
    // Content, layout and redraw changes ask for the columns to be widened at the next paint,
    // unless they come from the widening itself.
    if (!gAjustando && (what == GridChange::Content || what == GridChange::Layout || what == GridChange::Redraw))
        anchosPendientes_ = true;
    switch (what) {
        case GridChange::Layout:
        case GridChange::Scroll:
            layoutDirty_ = true;
            // A scroll also syncs the scroll bars and then tells the window.
            if (what == GridChange::Scroll && OnScroll) OnScroll();
            break;
        case GridChange::Current:
            if (OnEnterCell) OnEnterCell();
            break;
        case GridChange::Geometry:
            ApplyGeometry();
            layoutDirty_ = true;
            break;
        case GridChange::Redraw:
            layoutDirty_ = true;
            break;
        case GridChange::ToolTip:
            setToolTip(QStr(ToolTipText()));
            viewport()->setToolTip(QStr(ToolTipText()));
            // Tool tip and pointer changes return early: they need no repaint.
            return;
        case GridChange::Pointer:
            // MousePointer 11 shows the wait cursor and 1 the arrow; any other value restores the
            // default.
            if (MousePointer() == 11)
                viewport()->setCursor(Qt::WaitCursor);
            else if (MousePointer() == 1)
                viewport()->setCursor(Qt::ArrowCursor);
            else
                viewport()->unsetCursor();
            return;
        default:
            break;
    }
    // Every other change repaints, but only while Redraw() is on.
    if (Redraw()) viewport()->update();
}

void FlexGrid::GridFocus() { setFocus(Qt::OtherFocusReason); }

bool FlexGrid::GridVisible() const { return isVisible(); }

void FlexGrid::ExtendSelection(int32_t row, int32_t col) {
    // Extends from the current cell, which stays the anchor.
    Select(Row(), Col(), row, col);
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // Runs before the selection moves, even for a click outside any cell.
    BeforeUserMove();
    int32_t r, c;
    if (!CellAt(event->position().toPoint(), r, c)) return;
    // A grid with no scrolling rows or columns ignores clicks.
    if (Rows() <= FixedRows() || Cols() <= FixedCols()) return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The top-left corner selects every scrolling cell.
    if (r < FixedRows() && c < FixedCols()) {
        Select(FixedRows(), FixedCols(), Rows() - 1, Cols() - 1);
    } else if (r < FixedRows()) {
        Select(FixedRows(), c, Rows() - 1, c);  // a heading selects its column
    } else if (c < FixedCols()) {
        Select(r, FixedCols(), r, Cols() - 1);  // a fixed cell selects its row
    } else if (shift) {
        ExtendSelection(r, c);
    } else {
        Select(r, c, r, c);
    }
    // Dragging extends the selection only when it starts with the left button on a scrolling cell.
    dragging_ = event->button() == Qt::LeftButton && r >= FixedRows() && c >= FixedCols();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    int32_t r, c;
    CellAt(event->position().toPoint(), r, c);
    // Outside any cell, the mouse cell is set to -1, -1.
    SetMouseCell(r, c);
    if (dragging_ && r >= FixedRows() && c >= FixedCols()) ExtendSelection(r, c);
    if (OnMouseMove) {
        int32_t button = 0;
        if (event->buttons() & Qt::LeftButton) button |= 1;
        if (event->buttons() & Qt::RightButton) button |= 2;
        if (event->buttons() & Qt::MiddleButton) button |= 4;
        const QPoint pos = event->position().toPoint();
        // Positions are passed in twips, and the button mask uses 1 for left, 2 for right and 4
        // for middle.
        OnMouseMove(button, VbShift(event->modifiers()), pos.x() * kTwipsPerPixel, pos.y() * kTwipsPerPixel);
    }
}

void FlexGrid::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    // OnClick fires on every release, for any button, even when the press fell outside a cell.
    if (OnClick) OnClick();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent*) {
    if (OnDblClick) OnDblClick();
}

// Returns the next row with a height, stepping by step (±1); it never enters the fixed rows or
// goes past the end. When there is none, from is returned, so the move stays put.
int32_t FlexGrid::NextVisibleRow(int32_t from, int step) const {
    for (int32_t r = from + step; r >= FixedRows() && r < Rows(); r += step)
        if (RowHeight(r) > 0) return r;
    return from;
}

int32_t FlexGrid::NextVisibleCol(int32_t from, int step) const {
    for (int32_t c = from + step; c >= FixedCols() && c < Cols(); c += step)
        if (ColWidth(c) > 0) return c;
    return from;
}

bool FlexGrid::Navigate(QKeyEvent* event) {
    if (Rows() <= FixedRows() || Cols() <= FixedCols()) return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // With Shift the moving end is RowSel/ColSel and the current cell stays the anchor.
    int32_t r = shift ? RowSel() : Row();
    int32_t c = shift ? ColSel() : Col();
    // A page is the scrolling rows shown, less one. For example, 12 visible rows with 1 fixed
    // gives 10.
    const int page = std::max(1, static_cast<int>(VisibleRows().size()) - FixedRows() - 1);
    switch (event->key()) {
        case Qt::Key_Up: r = NextVisibleRow(r, -1); break;
        case Qt::Key_Down: r = NextVisibleRow(r, 1); break;
        case Qt::Key_Left: c = NextVisibleCol(c, -1); break;
        case Qt::Key_Right: c = NextVisibleCol(c, 1); break;
        case Qt::Key_PageUp:
            for (int i = 0; i < page; ++i) r = NextVisibleRow(r, -1);
            break;
        case Qt::Key_PageDown:
            for (int i = 0; i < page; ++i) r = NextVisibleRow(r, 1);
            break;
        case Qt::Key_Home:
            // Starting the search at FixedCols()-1 finds the first visible scrolling column; End
            // searches back from Cols().
            c = NextVisibleCol(FixedCols() - 1, 1);
            if (ctrl) r = NextVisibleRow(FixedRows() - 1, 1);
            break;
        case Qt::Key_End:
            c = NextVisibleCol(Cols(), -1);
            if (ctrl) r = NextVisibleRow(Rows(), -1);
            break;
        // Other keys return false, so keyPressEvent treats them as typing.
        default:
            return false;
    }
    BeforeUserMove();
    // A target inside the fixed band still consumes the key but moves nothing.
    if (r < FixedRows() || c < FixedCols()) return true;
    if (shift)
        ExtendSelection(r, c);
    else
        Select(r, c, r, c);
    EnsureCurrentVisible();
    return true;
}

// Scrolls so that the RowSel/ColSel end is shown whole, by the smallest change of TopRow and
// LeftCol.
void FlexGrid::EnsureCurrentVisible() {
    const int32_t row = RowSel(), col = ColSel();
    if (row >= FixedRows()) {
        if (row < TopRow()) {
            SetTopRow(row);
        } else {
            int avail = viewport()->height();
            for (int32_t r = 0; r < FixedRows(); ++r)
                if (RowHeight(r) > 0) avail -= Px(RowHeight(r)) + 1;
            // The highest top row that still shows the row whole.
            int32_t top = row;
            int used = RowHeight(row) > 0 ? Px(RowHeight(row)) + 1 : 0;
            // Moves the top up from the row while the rows from top to row still fit, stopping at
            // the current TopRow. A row already in view thus keeps TopRow; a row below the view
            // becomes the bottom row.
            while (top > TopRow()) {
                const int h = RowHeight(top - 1) > 0 ? Px(RowHeight(top - 1)) + 1 : 0;
                if (used + h > avail) break;
                used += h;
                --top;
            }
            SetTopRow(top);
        }
    }
    if (col >= FixedCols()) {
        if (col < LeftCol()) {
            SetLeftCol(col);
        } else {
            int avail = viewport()->width();
            for (int32_t c = 0; c < FixedCols(); ++c)
                if (ColWidth(c) > 0) avail -= Px(ColWidth(c)) + 1;
            int32_t left = col;
            int used = ColWidth(col) > 0 ? Px(ColWidth(col)) + 1 : 0;
            while (left > LeftCol()) {
                const int w = ColWidth(left - 1) > 0 ? Px(ColWidth(left - 1)) + 1 : 0;
                if (used + w > avail) break;
                used += w;
                --left;
            }
            SetLeftCol(left);
        }
    }
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    // OnKeyDown sees every key, navigation keys included, before anything else handles it.
    if (OnKeyDown) OnKeyDown(VbKeyCode(event), VbShift(event->modifiers()));
    if (Navigate(event)) return;
    const QString text = event->text();
    if (OnKeyPress && !text.isEmpty()) {
        // Only the first character of the typed text is passed; a code of 0 or less is dropped.
        int16_t key = KeyCodeOfChar(text.at(0).unicode());
        if (key > 0) OnKeyPress(key);
        // With a key-press handler set, typed text never reaches the scroll area.
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void FlexGrid::wheelEvent(QWheelEvent* event) {
    // The wheel moves the scroll bars, whose handlers also call BeforeUserMove.
    BeforeUserMove();
    QAbstractScrollArea::wheelEvent(event);
}

// Left empty so the scroll area never shifts the viewport's pixels.
void FlexGrid::scrollContentsBy(int, int) {
    // Scrolling is by whole rows and columns: the model's TopRow and LeftCol.
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Repaints so the current cell's dotted focus frame follows the focus.
    viewport()->update();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

}  // namespace qsr
