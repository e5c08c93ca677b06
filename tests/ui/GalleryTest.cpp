#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "ui/FEd3Grid.h"
#include "ui/FrmCalendar.h"
#include "ui/FrmGallery.h"

using namespace qsr;

// Draws the gallery; with QSR_GALLERY_SHOT set, saves the picture there.
TEST(Gallery, Renders) {
    std::unique_ptr<QWidget> gallery(CreateGallery());
    gallery->resize(1000, 560);
    gallery->show();
    QTest::qWait(100);
    auto* grid = gallery->findChild<FEd3Grid*>("Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->TextEditor()->text().toStdString(), "85500");
    EXPECT_EQ(grid->RowHeight(3), 0);
    ASSERT_NE(gallery->findChild<FrmCalendar*>(), nullptr);

    const QPixmap shot = gallery->grab();
    ASSERT_FALSE(shot.isNull());
    const QImage img = shot.toImage();
    // Not a blank picture: the grid, boxes and calendar put many colours on it.
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
    if (const char* path = std::getenv("QSR_GALLERY_SHOT")) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(path)));
    }
}
