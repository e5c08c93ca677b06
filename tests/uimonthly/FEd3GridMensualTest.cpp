// What the monthly entry windows need of the editable grid beyond the
// list and text editors: the editable drop-down's typed text, both refusal
// codes, the input and lock switches, one cell's back colour, the cell
// under the mouse, the top row and the removal of a row.
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "support/TestSupport.h"
#include "ui/FEd3Grid.h"
#include "grid/GridFormat.h"
#include "uimonthly/EdicionGrilla.h"

namespace qsr::test {
namespace {

struct Grilla {
    FEd3Grid g;
    int16_t rechazo = 0;  // the after-edit's refusal code; 0 accepts
    Grilla() {
        g.resize(400, 200);
        g.SetCols(3);
        g.SetRows(30);
        g.SetFixedCols(0);
        for (int32_t c = 0; c < 3; ++c) g.SetColWidth(c, 1500);
        g.ColCombo(1)->addItem("Bono meta", 0);
        g.OnBeforeEdit = [](int32_t, int32_t c, int32_t& kind) { kind = c == 1 ? kEditCombo : kEditText; };
        g.OnAfterEdit = [this](int32_t, int32_t, std::string&, int16_t& cancel) {
            if (rechazo) cancel = rechazo;
        };
        g.show();
    }
};

TEST(FEd3GridMensual, EdicionRechazosEInterruptores) {
    Grilla x;
    // Edit kind 4: a text that is not in the list is taken as typed.
    ASSERT_TRUE(Escribe(&x.g, 1, 1, "Bono por turno"));
    EXPECT_EQ(x.g.TextMatrix(1, 1), "Bono por turno");
    // Both refusal codes keep the former text.
    for (int16_t codigo : {int16_t(2), int16_t(4)}) {
        x.rechazo = codigo;
        ASSERT_TRUE(Escribe(&x.g, 1, 0, "rechazado"));
        EXPECT_EQ(x.g.TextMatrix(1, 0), "") << codigo;
    }
    x.rechazo = 0;
    // The input switch off, or the lock on: no cell opens.
    x.g.SetEditable(false);
    EXPECT_FALSE(AbreCelda(&x.g, 2, 0));
    x.g.SetEditable(true);
    x.g.SetLocked(true);
    EXPECT_FALSE(AbreCelda(&x.g, 2, 0));
    x.g.SetLocked(false);
    EXPECT_TRUE(Escribe(&x.g, 2, 0, "abierta"));
}

TEST(FEd3GridMensual, ColorRatonFilaSuperiorYEliminacion) {
    Grilla x;
    GridBackColor(x.g, 3, 2, 0xC0FFFF);
    EXPECT_EQ(x.g.CellFormat(3, 2).backColor, 0xC0FFFFu);
    EXPECT_EQ(x.g.CellFormat(3, 1).backColor, 0u);

    // The row and column under the mouse, and the mouse-move event.
    int32_t movidas = 0;
    x.g.OnMouseMove = [&](int32_t, int32_t, int32_t, int32_t) { ++movidas; };
    const QPoint centro = x.g.CellRect(2, 1).center();
    QMouseEvent mov(QEvent::MouseMove, centro, x.g.viewport()->mapToGlobal(centro), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
    QApplication::sendEvent(x.g.viewport(), &mov);
    EXPECT_GT(movidas, 0);
    EXPECT_EQ(GridMouseRow(x.g), 2);
    EXPECT_EQ(GridMouseCol(x.g), 1);

    x.g.SetTopRow(12);
    EXPECT_EQ(x.g.TopRow(), 12);
    x.g.SetTextMatrix(5, 0, "quinta");
    x.g.SetTextMatrix(6, 0, "sexta");
    x.g.RemoveItem(5);
    EXPECT_EQ(x.g.Rows(), 29);
    EXPECT_EQ(x.g.TextMatrix(5, 0), "sexta");
}

}  // namespace
}  // namespace qsr::test
