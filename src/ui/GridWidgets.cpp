// Grid helpers that involve other controls.
#include "ui/GridWidgets.h"

#include <QBuffer>
#include <QLabel>
#include <QPixmap>

#include "ui/FlexGrid.h"
#include "grid/GridFormat.h"

namespace qsr {

GridPicturePtr GridPictureOf(const QPixmap& pixmap) {
    // A null pixmap gives no picture (a null pointer).
    if (pixmap.isNull()) return nullptr;
    auto picture = std::make_shared<GridPicture>();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The pixmap is encoded as PNG into an in-memory buffer, and its bytes are copied into the
    // picture.
    pixmap.save(&buffer, "PNG");
    picture->bytes.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    // Pixel sizes are scaled to twips; the 14 × 14 check mark becomes 14 × kTwipsPerPixel in each
    // direction.
    picture->width = pixmap.width() * kTwipsPerPixel;
    picture->height = pixmap.height() * kTwipsPerPixel;
    return picture;
}

void GridCellPic(GridModel& grid, int32_t row, int32_t col, const QLabel* pictureBox, uint32_t backColor,
                 int16_t pictureAlignment) {
    if (!pictureBox) {
        GridCellPicture(grid, row, col);
        return;
    }
    GridCellPicAlign(grid, row, col, GridPictureOf(pictureBox->pixmap()), backColor, pictureAlignment);
}

void GridPlaceCtl(const FlexGrid& grid, QWidget* control, int32_t col, bool alignRight) {
    QWidget* container = control->parentWidget();
    const QWidget* cells = grid.viewport();
    // The origin of the grid's cell area is mapped through global coordinates into the control's
    // container. A control with no parent uses global coordinates.
    const QPoint origin = container ? container->mapFromGlobal(cells->mapToGlobal(QPoint(0, 0)))
                                    : cells->mapToGlobal(QPoint(0, 0));
    // The column's position and width, kept in twips, are converted to pixels by integer division.
    const int pos = origin.x() + grid.ColPos(col) / kTwipsPerPixel;
    const int width = grid.ColWidth(col) / kTwipsPerPixel;
    if (alignRight) {
        // The control keeps its width, and its right edge sits 1 pixel inside the column's right
        // edge.
        control->move(pos + width - control->width() - 1, control->y());
    } else {
        // The control spans the column starting 1 pixel in, and is 1 pixel wider than the column.
        control->setGeometry(pos + 1, control->y(), width + 1, control->height());
    }
}

}  // namespace qsr
