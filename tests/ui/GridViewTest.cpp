#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaEnum>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/VbFormat.h"
#include "support/TestSupport.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

using namespace qsr;
using qsr::test::DondeVaLaTecla;
using qsr::test::Sink;

namespace {

// A monthly entry grid: Empleado (list), Monto (typed), key, state.
struct EntryGrid {
    FEd3Grid grid;
    std::vector<std::string> log;
    EntryGrid() {
        grid.resize(420, 220);
        grid.SetCols(4);
        grid.SetRows(6);
        grid.SetFixedCols(0);
        grid.SetTextMatrix(0, 0, "Empleado");
        grid.SetTextMatrix(0, 1, "Monto");
        grid.SetColWidth(0, 2400);
        grid.SetColWidth(1, 1200);
        grid.SetColWidth(2, 0);
        grid.SetColWidth(3, 0);
        QComboBox* list = grid.ColList(0);
        list->addItem("Pérez Soto, Juan", 17);
        list->addItem("Vera Lagos, Ana", 23);
        grid.OnBeforeEdit = [this](int32_t row, int32_t col, int32_t& kind) {
            log.push_back("before " + std::to_string(row) + "," + std::to_string(col));
            if (col == 0) kind = kEditList;
            if (col == 1 && !grid.TextMatrix(row, 0).empty()) {
                kind = kEditText;
                grid.TextEditor()->setMaxLength(6);
            }
        };
        grid.OnEditKeyPress = KeyEntero;
        grid.OnAfterEdit = [this](int32_t row, int32_t col, std::string& text, int16_t& cancel) {
            log.push_back("after " + text);
            if (col == 1 && text == "0") {
                MsgLog("El monto debe ser mayor que cero", vbExclamation);
                cancel = 2;
                return;
            }
            if (col == 1) text = text + ".000";
            GridRowDel(grid, row, "U", -1, -1, true);
        };
        grid.show();
    }
};

}  // namespace

TEST(FEd3Grid, BeforeEditPicksTheEditorAndAfterEditMayRefuse) {
    EntryGrid g;
    FEd3Grid& grid = g.grid;
    // Column 1 of an empty row: the handler leaves kind 0, no editor.
    grid.SetRow(1);
    grid.SetCol(1);
    EXPECT_FALSE(grid.StartEdit());
    EXPECT_FALSE(grid.IsEditing());

    // Column 0 opens the drop-down list; picking an item ends the edit.
    grid.SetCol(0);
    ASSERT_TRUE(grid.StartEdit());
    EXPECT_EQ(grid.EditKind(), kEditList);
    QComboBox* list = grid.ColList(0);
    list->setCurrentIndex(1);
    emit list->activated(1);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(1, 0), "Vera Lagos, Ana");
    EXPECT_EQ(grid.TextMatrix(1, 3), "I");
    EXPECT_EQ(list->itemData(list->currentIndex()).toInt(), 23);

    // Typing starts the text editor; its key filter and MaxLength apply.
    grid.SetCol(1);
    grid.setFocus();
    QTest::keyClicks(&grid, "12a345678");
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.TextEditor()->text().toStdString(), "123456");
    QTest::keyClick(grid.TextEditor(), Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(1, 1), "123456.000");
    EXPECT_FALSE(Sink().beeps.empty());

    // A refused value keeps the former text.
    Sink().Clear();
    ASSERT_TRUE(grid.StartEdit());
    grid.TextEditor()->setText("0");
    grid.CommitEdit();
    EXPECT_EQ(grid.TextMatrix(1, 1), "123456.000");
    EXPECT_EQ(Sink().Last(), "El monto debe ser mayor que cero");

    // Esc closes without an after-edit; a locked grid opens nothing.
    const size_t events = g.log.size();
    ASSERT_TRUE(grid.StartEdit());
    QTest::keyClick(grid.TextEditor(), Qt::Key_Escape);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(g.log.size(), events + 1);
    grid.SetLocked(true);
    EXPECT_FALSE(grid.StartEdit());
}

TEST(FEd3Grid, EventsOfTheGrid) {
    EntryGrid g;
    FEd3Grid& grid = g.grid;
    int entered = 0;
    std::vector<std::pair<int, int>> keys;
    grid.OnEnterCell = [&] { ++entered; };
    grid.OnKeyDown = [&](int32_t code, int32_t shift) { keys.push_back({code, shift}); };
    grid.SetRow(2);
    grid.SetCol(0);
    EXPECT_EQ(entered, 2);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Insert, Qt::ControlModifier);
    int copies = 0;
    for (const auto& k : keys) copies += IsCopyKey(k.first, k.second);
    EXPECT_EQ(copies, 2);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 1);
    QTest::keyClick(&grid, Qt::Key_Up);  // the heading row is not entered
    EXPECT_EQ(grid.Row(), 1);

    // Moving below the last row on screen scrolls it into view.
    grid.SetRows(60);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 59);
    EXPECT_GT(grid.TopRow(), 40);
    EXPECT_FALSE(grid.CellRect(59, grid.Col()).isEmpty());
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.TopRow(), 1);

    grid.SetToolTipText("Monto del préstamo");
    EXPECT_EQ(grid.toolTip().toStdString(), "Monto del préstamo");
}

TEST(FEd3Grid, EditableDropDownTakesPickedOrTypedText) {
    FEd3Grid grid;
    grid.resize(300, 150);
    grid.SetCols(2);
    grid.SetRows(4);
    grid.SetColWidth(1, 2000);
    QComboBox* combo = grid.ColCombo(1);
    combo->addItem("Sindicato Uno", 1);
    combo->addItem("Sindicato Dos", 2);
    std::string got;
    grid.OnBeforeEdit = [](int32_t, int32_t, int32_t& kind) { kind = kEditCombo; };
    grid.OnEditKeyPress = KeyUpper;
    grid.OnAfterEdit = [&](int32_t, int32_t, std::string& text, int16_t&) { got = text; };
    grid.show();
    grid.SetRow(1);
    grid.SetCol(1);
    grid.setFocus();
    QTest::keyClicks(&grid, "otro");
    ASSERT_TRUE(grid.IsEditing());
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(got, "OTRO");
    EXPECT_EQ(grid.TextMatrix(1, 1), "OTRO");
    EXPECT_EQ(combo->count(), 2);  // typed texts are not added to the list

    ASSERT_TRUE(grid.StartEdit());
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(grid.TextMatrix(1, 1), "Sindicato Dos");
}

// A figure cell, opened either as it is shown or the way most windows open
// one (the figure without its thousands points, an empty one as 0): a key
// the cell refuses opens nothing and beeps; Esc leaves the cell as it was
// with no after-edit; nor do Enter, Tab, an arrow or a click elsewhere on
// the editor as it opened, which is no edit.  The 0 proposed for an empty
// cell is taken by Enter or by typing it; a click elsewhere leaves the cell
// empty.
TEST(FEd3Grid, WhatTheClerkDidNotChangeLeavesTheCell) {
    using Tecla = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    const Qt::KeyboardModifiers no = Qt::NoModifier;
    const Tecla letra{Qt::Key_A, Qt::ShiftModifier}, enter{Qt::Key_Return, no}, f2{Qt::Key_F2, no},
        cero{Qt::Key_0, no};
    const Tecla clic{Qt::Key_unknown, no};  // the focus goes to another control
    const struct {
        const char* caso;
        bool prepara;  // the before-edit handler takes the points out, an empty cell shows 0
        const char* antes;
        std::vector<Tecla> teclas;
        const char* celda;
        int despues;  // after-edits run
    } casos[] = {
        {"letra rechazada y Enter", true, "1.000.000", {letra, enter}, "1.000.000", 0},
        {"letra rechazada, Enter y Enter", true, "1.000.000", {letra, enter, enter}, "1.000.000", 0},
        {"F2 y Enter", false, "1.000.000", {f2, enter}, "1.000.000", 0},
        {"F2 y Tab", true, "1.000.000", {f2, {Qt::Key_Tab, no}}, "1.000.000", 0},
        {"F2 y flecha abajo", true, "1.000.000", {f2, {Qt::Key_Down, no}}, "1.000.000", 0},
        {"F2 y clic en otro control", true, "1.000.000", {f2, clic}, "1.000.000", 0},
        {"F2 y Esc", true, "1.000.000", {f2, {Qt::Key_Escape, no}}, "1.000.000", 0},
        {"letra rechazada y luego una cifra", true, "1.000.000", {letra, {Qt::Key_5, no}, enter}, "5", 1},
        {"vacía, F2 y Enter", true, "", {f2, enter}, "0", 1},
        {"vacía, F2 y clic en otro control", true, "", {f2, clic}, "", 0},
        {"vacía, un 0 escrito y clic en otro control", true, "", {cero, clic}, "0", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget ventana;
        auto* grid = new FEd3Grid(&ventana);
        auto* otro = new QLineEdit(&ventana);
        grid->resize(300, 150);
        otro->move(0, 160);
        grid->SetCols(2);
        grid->SetRows(3);
        grid->SetColWidth(1, 1500);
        grid->SetTextMatrix(1, 1, c.antes);
        int despues = 0;
        grid->OnBeforeEdit = [&](int32_t r, int32_t col, int32_t& kind) {
            std::string plano = grid->TextMatrix(r, col);
            std::erase(plano, '.');
            if (c.prepara) grid->SetTextMatrix(r, col, plano.empty() ? "0" : plano);
            kind = kEditText;
        };
        grid->OnEditKeyPress = KeyEntero;
        grid->OnAfterEdit = [&](int32_t, int32_t, std::string& text, int16_t&) {
            ++despues;
            text = Format(ValDbl(text), "#,##0");
        };
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        grid->SetRow(1);
        grid->SetCol(1);
        grid->setFocus();
        Sink().Clear();
        for (const Tecla& t : c.teclas) {
            if (t.first == Qt::Key_unknown) {
                otro->setFocus(Qt::MouseFocusReason);
                continue;
            }
            QWidget* destino = grid->IsEditing() ? static_cast<QWidget*>(grid->TextEditor()) : grid;
            QTest::keyClick(destino, t.first, t.second);
            if (t.first == Qt::Key_A) {
                EXPECT_FALSE(grid->IsEditing());
                EXPECT_EQ(Sink().beeps.size(), 1u);
            }
        }
        if (grid->IsEditing()) grid->CancelEdit();
        EXPECT_EQ(grid->TextMatrix(1, 1), c.celda);
        EXPECT_EQ(despues, c.despues);
    }
}

// A one-line text wider than its cell ends in "…" on screen; hovering shows
// the whole of it, and a text that fits shows no tip.
TEST(FlexGrid, LongTextEndsInEllipsisWithTheWholeTextOnHover) {
    FlexGrid grid;
    grid.resize(420, 120);
    grid.SetCols(2);
    grid.SetRows(3);
    grid.SetFixedCols(0);
    grid.SetColWidth(0, 1200);
    grid.SetColWidth(1, 3000);
    const std::string largo = "Comercializadora de Repuestos del Libertador O'Higgins SpA";
    grid.SetTextMatrix(1, 0, largo);
    grid.SetTextMatrix(1, 1, "Corto");
    grid.show();
    QTest::qWait(20);
    // The tip shown for a cell, or nothing when the grid lets the event go.
    auto tip = [&](int32_t row, int32_t col) {
        const QPoint p = grid.CellRect(row, col).center();
        QHelpEvent e(QEvent::ToolTip, p, grid.viewport()->mapToGlobal(p));
        QApplication::sendEvent(grid.viewport(), &e);
        return e.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tip(1, 0), QString::fromStdString(largo));
    EXPECT_EQ(tip(1, 1), QString());
    // The cell keeps its whole text; only the drawing is shortened.
    EXPECT_EQ(grid.TextMatrix(1, 0), largo);
}

// A loaded list: the 13-digit amount and the long heading are drawn whole
// once the grid is painted; the names grow only up to their cap; the totals
// grid under the list keeps its columns under the list's.
TEST(FlexGrid, ColumnsOfFiguresFitTheirWidestFigureAndHeading) {
    QWidget ventana;
    ventana.resize(900, 300);
    FlexGrid grid(&ventana), totales(&ventana);
    grid.SetCols(3);
    grid.SetRows(4);
    grid.SetFixedCols(0);
    grid.SetLeft(0);
    grid.SetTop(0);
    grid.SetWidth(12000);
    grid.SetHeight(2400);
    const std::string nombre = "Muñoz Valenzuela de la Fuente, María José Antonieta";
    const std::string monto = "1.234.567.890.123";
    const std::string titulo = "Total Haberes Imponibles del Mes";
    grid.SetRedraw(false);
    grid.SetTextMatrix(0, 0, "Nombre");
    grid.SetTextMatrix(0, 1, titulo);
    grid.SetTextMatrix(0, 2, "Horas");
    grid.SetTextMatrix(1, 0, nombre);
    grid.SetTextMatrix(1, 1, monto);
    grid.SetTextMatrix(2, 0, "Soto, Ana");
    grid.SetTextMatrix(2, 1, "500.000");
    grid.SetTextMatrix(2, 2, "12,50");
    grid.SetColWidth(0, 1800);
    grid.SetColWidth(1, 900);
    grid.SetColWidth(2, 400);
    grid.SetColAlignment(1, kAlignRightCenter);
    grid.SetRedraw(true);
    GridCopyLayout(grid, totales, true);
    totales.SetTextMatrix(0, 1, "1.234.568.390.123");
    ventana.show();
    QTest::qWait(20);
    grid.grab();

    const QFontMetrics fm(grid.font());
    auto cabe = [&](int32_t col, const std::string& texto) {
        return (grid.ColWidth(col) + 7) / kTwipsPerPixel - 4 >= fm.horizontalAdvance(QString::fromStdString(texto));
    };
    EXPECT_TRUE(cabe(1, monto)) << grid.ColWidth(1);
    EXPECT_TRUE(cabe(1, titulo)) << grid.ColWidth(1);
    EXPECT_TRUE(cabe(2, "12,50")) << grid.ColWidth(2);
    EXPECT_TRUE(cabe(2, "Horas")) << grid.ColWidth(2);
    // The names are text: widened to no more than twice 1800, where the
    // longest one stays cut.
    EXPECT_EQ(grid.ColWidth(0), 3600);
    EXPECT_FALSE(cabe(0, nombre));
    EXPECT_EQ(totales.ColWidth(1), grid.ColWidth(1));
    EXPECT_EQ(totales.ColWidth(2), grid.ColWidth(2));
    // Nothing was written where nothing is stored.
    EXPECT_EQ(grid.TextMatrix(1, 2), "");
    EXPECT_EQ(grid.TextMatrix(3, 1), "");

    // A later load of larger figures widens again before the next paint.
    const int32_t antes = grid.ColWidth(1);
    grid.SetTextMatrix(3, 1, "123.456.789.012.345.678.901.234.567.890");
    grid.grab();
    EXPECT_GT(grid.ColWidth(1), antes);
    EXPECT_TRUE(cabe(1, "123.456.789.012.345.678.901.234.567.890"));
    EXPECT_EQ(totales.ColWidth(1), grid.ColWidth(1));
}

// In an active window: a key the open editor leaves unused (Shift, Ctrl,
// F5) goes on up to the window once instead of bouncing between the grid
// and its editor, and a list stays open the first time it drops down.
TEST(FEd3Grid, KeysTheEditorLeavesGoUpToTheWindowAndTheFirstListStaysOpen) {
    struct Ventana : QWidget {
        int f5 = 0;
        void keyPressEvent(QKeyEvent* e) override {
            if (e->key() == Qt::Key_F5) ++f5;
        }
    } ventana;
    ventana.resize(460, 260);
    FEd3Grid grid(&ventana);
    grid.resize(420, 220);
    grid.SetCols(3);
    grid.SetRows(6);
    grid.SetColWidth(1, 1500);
    grid.SetColWidth(2, 1500);
    grid.ColList(2)->addItem("Pérez Soto, Juan", 17);
    grid.OnBeforeEdit = [](int32_t, int32_t col, int32_t& kind) { kind = col == 2 ? kEditList : kEditText; };
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    grid.setFocus();
    grid.SetRow(1);
    grid.SetCol(1);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.TextEditor()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(ventana.f5, 1);
    EXPECT_EQ(grid.TextEditor()->text().toLower().toStdString(), "k");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(1, 1), grid.TextEditor()->text().toStdString());

    grid.SetCol(2);
    ASSERT_TRUE(grid.StartEdit());
    EXPECT_EQ(grid.EditKind(), kEditList);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr);
    grid.CancelEdit();
}

// Two employees of one name are two items of the list: a list cell opens on
// the row's own item (the one its hidden id names), so picking the other
// namesake is an edit that reaches the after-edit with the id picked, and
// picking the row's own item again, or leaving it by Enter, Tab, a click
// elsewhere or the window's close, is no edit and keeps the row's id.  A
// stored id the list lacks opens on no item, so that any pick is taken.  A
// cell that shows its item's code (not its text) opens on that item too.
// Enter goes where the clerk's key goes, into the list dropped down: on
// the row's own item, or with nothing highlighted (a list that opened on
// no item), it leaves the cell as it is; an arrow then Enter picks the
// item the arrow reached.
TEST(FEd3Grid, AListOpensOnTheRowsOwnItemNotOnTheFirstOfItsText) {
    enum Accion { Elige, Enter, EnterTeclado, AbajoEnter, ArribaEnter, LetraEnter, Escape, Tab, ClicFuera, Cierre };
    const char* const juan = "Pérez Soto, Juan";
    const struct {
        const char* caso;
        int32_t col;          // 0: the names (id in column 1); 2: the codes, shown in the cell
        const char* celda;
        const char* dato;     // the row's id (column 1); for column 2, the cell itself
        int abre;             // the item data the list opens on, -1 none
        Accion accion;
        int elegido;          // the item data picked
        int despues;          // after-edits run
        const char* datoFinal;
        const char* celdaFinal;
    } casos[] = {
        {"el primero, elige el segundo", 0, juan, "17", 17, Elige, 31, 1, "31", juan},
        {"el segundo, elige el primero", 0, juan, "31", 31, Elige, 17, 1, "17", juan},
        {"el primero, lo elige de nuevo", 0, juan, "17", 17, Elige, 17, 0, "17", juan},
        {"el segundo, lo elige de nuevo", 0, juan, "31", 31, Elige, 31, 0, "31", juan},
        {"el segundo y Enter", 0, juan, "31", 31, Enter, 0, 0, "31", juan},
        {"el segundo y Tab", 0, juan, "31", 31, Tab, 0, 0, "31", juan},
        {"el segundo y clic en otro control", 0, juan, "31", 31, ClicFuera, 0, 0, "31", juan},
        {"el segundo y la ventana se cierra", 0, juan, "31", 31, Cierre, 0, 0, "31", juan},
        {"otro de su nombre fuera de la lista, elige el primero", 0, juan, "99", -1, Elige, 17, 1, "17", juan},
        {"otro de su nombre fuera de la lista y Enter", 0, juan, "99", -1, Enter, 0, 0, "99", juan},
        {"otro de su nombre fuera de la lista y Enter del teclado numérico", 0, juan, "99", -1, EnterTeclado, 0, 0,
         "99", juan},
        {"otro de su nombre fuera de la lista, flecha abajo y Enter", 0, juan, "99", -1, AbajoEnter, 17, 1, "17",
         juan},
        {"el segundo, flecha arriba y Enter", 0, juan, "31", 31, ArribaEnter, 23, 1, "23", "Vera Lagos, Ana"},
        {"una fila nueva y Enter", 0, "", "", -1, Enter, 0, 0, "", ""},
        {"una fila nueva, flecha abajo y Enter", 0, "", "", -1, AbajoEnter, 17, 1, "17", juan},
        {"una fila nueva, elige el segundo", 0, "", "", -1, Elige, 31, 1, "31", juan},
        {"una fila nueva, una V y Enter", 0, "", "", -1, LetraEnter, 23, 1, "23", "Vera Lagos, Ana"},
        {"otro de su nombre fuera de la lista y Escape", 0, juan, "99", -1, Escape, 0, 0, "99", juan},
        {"un código y Enter", 2, "2", "2", 2, Enter, 0, 0, "2", "2"},
        {"un código, elige otro", 2, "2", "2", 2, Elige, 1, 1, "1", "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget ventana;
        auto* grid = new FEd3Grid(&ventana);
        auto* otro = new QLineEdit(&ventana);
        grid->resize(420, 150);
        otro->move(0, 160);
        grid->SetCols(3);
        grid->SetRows(3);
        grid->SetFixedCols(0);
        grid->SetColWidth(0, 2400);
        grid->SetColWidth(1, 0);
        grid->SetColWidth(2, 1200);
        QComboBox* nombres = grid->ColList(0);
        nombres->addItem(QString::fromUtf8(juan), 17);
        nombres->addItem("Vera Lagos, Ana", 23);
        nombres->addItem(QString::fromUtf8(juan), 31);
        QComboBox* codigos = grid->ColList(2);
        codigos->addItem("Indefinido", 1);
        codigos->addItem("Plazo fijo", 2);
        grid->SetColItem(0, 1);
        grid->SetColItem(2, 2);
        grid->SetTextMatrix(1, c.col, c.celda);
        if (c.col == 0) grid->SetTextMatrix(1, 1, c.dato);
        int despues = 0;
        grid->OnBeforeEdit = [](int32_t, int32_t col, int32_t& kind) {
            if (col != 1) kind = kEditList;
        };
        grid->OnAfterEdit = [&](int32_t row, int32_t col, std::string& text, int16_t&) {
            ++despues;
            const std::string id = std::to_string(CbGetData(grid->ColList(col), -1));
            if (col == 0) grid->SetTextMatrix(row, 1, id);
            if (col == 2) text = id;
        };
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        grid->setFocus();
        grid->SetRow(1);
        grid->SetCol(c.col);
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(grid->IsEditing());
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista no se desplegó";
        QComboBox* lista = grid->ColList(c.col);
        EXPECT_EQ(CbGetData(lista, -1), c.abre);
        switch (c.accion) {
            case Elige: {
                const int i = lista->findData(c.elegido);
                lista->setCurrentIndex(i);
                emit lista->activated(i);
                break;
            }
            case Enter: QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return); break;
            case EnterTeclado: QTest::keyClick(DondeVaLaTecla(), Qt::Key_Enter, Qt::KeypadModifier); break;
            case AbajoEnter:
            case ArribaEnter:
                QTest::keyClick(DondeVaLaTecla(), c.accion == AbajoEnter ? Qt::Key_Down : Qt::Key_Up);
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
                break;
            case LetraEnter:
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_V, Qt::ShiftModifier);
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
                break;
            case Escape:
                // The first closes the list; the second, the cell.
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Escape);
                if (grid->IsEditing()) QTest::keyClick(DondeVaLaTecla(), Qt::Key_Escape);
                break;
            case Tab: QTest::keyClick(lista, Qt::Key_Tab); break;
            case ClicFuera:
                lista->hidePopup();
                otro->setFocus(Qt::MouseFocusReason);
                break;
            case Cierre: grid->CierraAlSalir(); break;
        }
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "la lista quedó desplegada";
        EXPECT_EQ(despues, c.despues);
        EXPECT_EQ(grid->TextMatrix(1, c.col == 0 ? 1 : 2), c.datoFinal);
        EXPECT_EQ(grid->TextMatrix(1, c.col), c.celdaFinal);
    }
}

namespace {

// A cell's list: its items' texts separated by "|", or "a..b" for the
// numbers a to b.  An item's data is its number, or its place (from 1)
// for a text that is not one.
QStringList ItemsDeLista(const QString& lista) {
    if (const int p = lista.indexOf(QStringLiteral("..")); p > 0) {
        QStringList items;
        for (int n = lista.left(p).toInt(); n <= lista.mid(p + 2).toInt(); ++n) items << QString::number(n);
        return items;
    }
    return lista.split(QLatin1Char('|'));
}

void LlenaLista(QComboBox* combo, const QStringList& items) {
    combo->clear();
    for (int i = 0; i < items.size(); ++i) {
        bool numero = false;
        const int n = items[i].toInt(&numero);
        combo->addItem(items[i], numero ? n : i + 1);
    }
}

// One character typed where the clerk's key goes.
void Tecla(QChar t) {
    const Qt::Key key = t.unicode() < 128 ? QTest::asciiToKey(static_cast<char>(t.unicode()))
                                          : static_cast<Qt::Key>(t.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, DondeVaLaTecla(), key, QString(t), Qt::NoModifier);
}

// A letter composed with a dead key or an input method, committed where the
// clerk's key goes, once that widget says it takes composed letters (a
// display's dead keys compose only for what says so).
void Compone(const QString& letra) {
    QInputMethodQueryEvent consulta(Qt::ImEnabled);
    QApplication::sendEvent(DondeVaLaTecla(), &consulta);
    EXPECT_TRUE(consulta.value(Qt::ImEnabled).toBool()) << "no toma letras compuestas";
    QInputMethodEvent im;
    im.setCommitString(letra);
    QApplication::sendEvent(DondeVaLaTecla(), &im);
}

// A grid of one list column (its item's data in the hidden column 1), the
// window it stands in shown and active, its focus on the list cell of row 1.
// Editable, the column is an editable drop-down.
struct GrillaDeLista {
    QWidget ventana;
    FEd3Grid* grid = new FEd3Grid(&ventana);
    const bool editable;
    QComboBox* lista = editable ? grid->ColCombo(0) : grid->ColList(0);
    int despues = 0;  // after-edits run
    explicit GrillaDeLista(const QStringList& items, bool editable_ = false) : editable(editable_) {
        grid->resize(420, 150);
        grid->SetCols(2);
        grid->SetRows(3);
        grid->SetFixedCols(0);
        grid->SetColWidth(0, 2400);
        grid->SetColWidth(1, 0);
        LlenaLista(lista, items);
        grid->SetColItem(0, 1);
        grid->OnBeforeEdit = [this](int32_t, int32_t col, int32_t& kind) {
            if (col == 0) kind = editable ? kEditCombo : kEditList;
        };
        grid->OnAfterEdit = [this](int32_t row, int32_t, std::string&, int16_t&) {
            ++despues;
            grid->SetTextMatrix(row, 1, std::to_string(CbGetData(lista, -1)));
        };
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        grid->setFocus();
        grid->SetRow(1);
        grid->SetCol(0);
    }
    // The row holding the item of data dato; 0 leaves it new.
    void Fila(int32_t row, int dato) {
        const int i = lista->findData(dato);
        grid->SetTextMatrix(row, 0, dato ? Utf8(lista->itemText(i)) : "");
        grid->SetTextMatrix(row, 1, dato ? std::to_string(dato) : "");
    }
    // The item data of the one item highlighted in the list dropped down, 0
    // none; -1 when more than one is highlighted or the keyboard cursor is
    // not on it (Enter would not take it).
    int Resaltado() const {
        QAbstractItemView* vista = lista->view();
        const QModelIndexList marcados = vista->selectionModel()->selectedIndexes();
        if (marcados.isEmpty()) return 0;
        if (marcados.size() > 1 || vista->currentIndex() != marcados.front()) return -1;
        return marcados.front().data(Qt::UserRole).toInt();
    }
};

}  // namespace

// The key typed on a closed list cell drops the list down and is the first
// of its search, as if it had been typed into the list dropped down.  Every
// key typed since the list dropped down spells one prefix, however slowly
// they come, matched as typed, case aside, and only then without accents or
// tildes.  It highlights the item whose whole text it is (of two such, the
// highlighted one); else the row's own item, while highlighted, as long as
// the keys carry no accent or tilde and begin it read without its own
// ("perez" on Pérez's row keeps him beside a Perez); else the highlighted
// item while the prefix begins it; else the first item it begins; Enter
// takes it.  A prefix no item begins with goes back to the item the list
// opened on, or to none on a new row (Enter is then no edit), unless it is
// one letter typed again, which walks the items that letter begins.  A list
// closed with Escape drops down again at the next key, a new search.  Every
// key goes where the clerk's key goes: the first to the grid, the rest into
// the list dropped down.
TEST(FEd3Grid, TheKeyThatOpensAListIsTheFirstOfItsSearch) {
    const char* const abril24 = "7|14|21|28";
    const char* const enero26 = "4|11|18|25";
    const char* const febrero26 = "1|8|15|22";
    const char* const marzo26 = "1|8|15|22|29";
    const char* const codigos = "1|11|111|2|21|22|3";
    const char* const dias = "1..30";
    // Two employees of one name, the fourth and the fifth.
    const char* const nombres =
        "Alvarez Vera, Luis|Araya Soto, Ana|Espinoza Rios, Eva|Pérez Soto, Juan|Pérez Soto, Juan|Rojas Díaz, Raúl";
    const struct {
        const char* caso;
        const char* lista;
        int dato;             // the row's item, 0 a new row
        // Typed on the closed cell, one key each, but: "^" F2, "_" the Down
        // arrow, "~" a pause of more than a second, "<" Escape, "#"
        // Ctrl+Space, "|" Enter then the next row (the checks are on the row
        // the last key reached).
        const char* teclas;
        int resaltado;        // the item highlighted before Enter, 0 none
        int despues;          // after-edits run
        int datoFinal;        // the row's item after Enter, 0 none
    } casos[] = {
        {"una fila nueva y 21", abril24, 0, "21", 21, 1, 21},
        {"una fila nueva y 14", abril24, 0, "14", 14, 1, 14},
        {"una fila nueva y 7", abril24, 0, "7", 7, 1, 7},
        {"la fila del 7 y 28", abril24, 7, "28", 28, 1, 28},
        {"la fila del 14 y 14", abril24, 14, "14", 14, 0, 14},
        {"una fila nueva y 9", abril24, 0, "9", 0, 0, 0},
        {"la fila del 21 y 9", abril24, 21, "9", 21, 0, 21},
        {"una fila nueva y 29", abril24, 0, "29", 0, 0, 0},
        {"la fila del 7 y 29", abril24, 7, "29", 7, 0, 7},
        {"una fila nueva y 11", enero26, 0, "11", 11, 1, 11},
        {"la fila del 4 y 11", enero26, 4, "11", 11, 1, 11},
        {"una fila nueva y 22, con el 29", marzo26, 0, "22", 22, 1, 22},
        {"la fila del 1 y 1", febrero26, 1, "1", 1, 0, 1},
        {"la fila del 15 y 8", febrero26, 15, "8", 8, 1, 8},
        {"una fila nueva y 1, una pausa y 8", enero26, 0, "1~8", 18, 1, 18},
        {"una fila nueva y 22 entre los códigos", codigos, 0, "22", 22, 1, 22},
        {"una fila nueva y 111 entre los códigos", codigos, 0, "111", 111, 1, 111},
        {"la fila del 11 y 2 entre los códigos", codigos, 11, "2", 2, 1, 2},
        {"una fila nueva y 1, una pausa y 8, del 1 al 30", dias, 0, "1~8", 18, 1, 18},
        {"la fila del 14 y 2, del 1 al 30", dias, 14, "2", 2, 1, 2},
        {"la fila del 5, F2 y 11, del 1 al 30", dias, 5, "^11", 11, 1, 11},
        {"una fila nueva, F2 y 11, del 1 al 30", dias, 0, "^11", 11, 1, 11},
        {"una fila nueva y r", nombres, 0, "r", 6, 1, 6},
        {"una fila nueva y ESP", nombres, 0, "ESP", 3, 1, 3},
        {"la fila de Ana y p", nombres, 2, "p", 4, 1, 4},
        {"la fila de Ana y x", nombres, 2, "x", 2, 0, 2},
        {"la fila del segundo Juan y p", nombres, 5, "p", 5, 0, 5},
        {"la fila del segundo Juan y PÉREZ", nombres, 5, "PÉREZ", 5, 0, 5},
        {"una fila nueva y aa", nombres, 0, "aa", 2, 1, 2},
        {"una fila nueva y a2", nombres, 0, "a2", 0, 0, 0},
        {"la fila del 7, F2, flecha abajo y Enter", abril24, 7, "^_", 14, 1, 14},
        {"dos filas seguidas: 7 y luego 14", abril24, 0, "7|14", 14, 2, 14},
        // The list closed with Escape: the next key drops it down again and
        // starts a new search.
        {"una fila nueva, 29, Escape y 18", enero26, 0, "29<18", 18, 1, 18},
        {"la fila del 7, 2, Escape y 29", abril24, 7, "2<29", 7, 0, 7},
        {"la fila del primer Juan, p, Escape y p", nombres, 4, "p<p", 4, 0, 4},
        // An item whose whole text was typed comes first.
        {"la fila del 15 y 1", marzo26, 15, "1", 1, 1, 1},
        {"la fila del 15 y 15", marzo26, 15, "15", 15, 0, 15},
        {"la fila del 23 y 2, del 1 al 30", dias, 23, "2", 2, 1, 2},
        {"la fila del 111 y 11 entre los códigos", codigos, 111, "11", 11, 1, 11},
        // Accents count as their letters.
        {"una fila nueva y perez", nombres, 0, "perez", 4, 1, 4},
        {"una fila nueva y munoz", "Mora Díaz, Eva|Muñoz Rojas, Ana|Núñez Vera, Luis", 0, "munoz", 2, 1, 2},
        {"una fila nueva y NUNEZ", "Mora Díaz, Eva|Muñoz Rojas, Ana|Núñez Vera, Luis", 0, "NUNEZ", 3, 1, 3},
        // The keys as typed come before their letters without accents.
        {"una fila nueva y pérez, con Perez y Pérez", "Araya Soto, Ana|Perez Soto, Juan|Pérez Soto, Juan", 0,
         "pérez", 3, 1, 3},
        {"una fila nueva y perez, con Perez y Pérez", "Araya Soto, Ana|Perez Soto, Juan|Pérez Soto, Juan", 0,
         "perez", 2, 1, 2},
        {"una fila nueva y muñoz, con Munoz y Muñoz", "Munoz Rojas, Ana|Muñoz Rojas, Ana", 0, "muñoz", 2, 1, 2},
        {"una fila nueva y PÉREZ, con Perez y Pérez", "Perez Soto, Juan|Pérez Soto, Juan", 0, "PÉREZ", 2, 1, 2},
        {"una fila nueva y MUÑOZ, con Munoz y Muñoz", "Munoz Rojas, Ana|Muñoz Rojas, Ana", 0, "MUÑOZ", 2, 1, 2},
        // The row's own item stays while keys without an accent begin it
        // read without its own; a typed accent asks for the name as spelt.
        {"la fila de Pérez y PEREZ, con Perez y Pérez", "Araya Soto, Ana|Perez Soto, Juan|Pérez Soto, Juan", 3,
         "PEREZ", 3, 0, 3},
        {"la fila de Pérez y perez, con Perez y Pérez", "Araya Soto, Ana|Perez Soto, Juan|Pérez Soto, Juan", 3,
         "perez", 3, 0, 3},
        {"la fila de Pérez Soto y pe, con Perez Aguirre", "Araya Soto, Ana|Perez Aguirre, Luis|Pérez Soto, Juan", 3,
         "pe", 3, 0, 3},
        {"la fila de Pérez Soto y perez, con Perez Aguirre", "Araya Soto, Ana|Perez Aguirre, Luis|Pérez Soto, Juan",
         3, "perez", 3, 0, 3},
        {"la fila de Pérez Soto y PEREZ, con Perez Aguirre", "Araya Soto, Ana|Perez Aguirre, Luis|Pérez Soto, Juan",
         3, "PEREZ", 3, 0, 3},
        {"la fila de Pérez Soto y perez a, con Perez Aguirre", "Araya Soto, Ana|Perez Aguirre, Luis|Pérez Soto, Juan",
         3, "perez a", 2, 1, 2},
        {"la fila de Muñoz y munoz, con Munoz y Muñoz", "Munoz Rojas, Ana|Muñoz Rojas, Ana", 2, "munoz", 2, 0, 2},
        {"la fila de Perez y pérez, con Perez y Pérez", "Araya Soto, Ana|Perez Soto, Juan|Pérez Soto, Juan", 2,
         "pérez", 3, 1, 3},
        {"la fila de Munoz y muñoz, con Munoz y Muñoz", "Munoz Rojas, Ana|Muñoz Rojas, Ana", 1, "muñoz", 2, 1, 2},
        // Ctrl+Space takes the highlight off: Enter picks nothing.
        {"la fila del 7, F2, flecha abajo, Ctrl+Espacio y Enter", abril24, 7, "^_#", 0, 0, 7},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        GrillaDeLista g(ItemsDeLista(QString::fromUtf8(c.lista)));
        g.Fila(1, c.dato);
        const QString teclas = QString::fromUtf8(c.teclas);
        for (const QChar t : teclas) {
            if (t == QLatin1Char('^')) {
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_F2);
            } else if (t == QLatin1Char('_')) {
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Down);
            } else if (t == QLatin1Char('~')) {
                QTest::qWait(1100);
            } else if (t == QLatin1Char('<')) {
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Escape);
            } else if (t == QLatin1Char('#')) {
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Space, Qt::ControlModifier);
            } else if (t == QLatin1Char('|')) {
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Down);
            } else {
                Tecla(t);
            }
        }
        ASSERT_TRUE(g.grid->IsEditing());
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista no se desplegó";
        EXPECT_EQ(g.Resaltado(), c.resaltado);
        const int32_t fila = g.grid->Row();
        QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
        EXPECT_FALSE(g.grid->IsEditing());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "la lista quedó desplegada";
        EXPECT_EQ(g.despues, c.despues);
        const int i = g.lista->findData(c.datoFinal);
        EXPECT_EQ(g.grid->TextMatrix(fila, 0), c.datoFinal ? Utf8(g.lista->itemText(i)) : "");
        EXPECT_EQ(g.grid->TextMatrix(fila, 1), c.datoFinal ? std::to_string(c.datoFinal) : "");
    }
}

// Every list of days the program shows, the Sundays of each month of 2026
// and the days 1 to 30: each item's own text typed on a new row, then Enter,
// takes that item, and every number from 1 to 31 no item begins with takes
// nothing.
TEST(FEd3Grid, EveryDayTypedOnANewRowIsTheDayTaken) {
    std::vector<QStringList> listas;
    for (int mes = 1; mes <= 12; ++mes) {
        QStringList domingos;
        for (QDate d(2026, mes, 1); d.month() == mes; d = d.addDays(1))
            if (d.dayOfWeek() == Qt::Sunday) domingos << QString::number(d.day());
        listas.push_back(domingos);
    }
    listas.push_back(ItemsDeLista(QStringLiteral("1..30")));
    for (const QStringList& items : listas) {
        SCOPED_TRACE(Utf8(items.join(QLatin1Char(' '))));
        GrillaDeLista g(items);
        for (int n = 1; n <= 31; ++n) {
            const QString texto = QString::number(n);
            const bool esItem = items.contains(texto);
            const bool empiezaAlguno =
                std::any_of(items.begin(), items.end(), [&](const QString& i) { return i.startsWith(texto); });
            if (!esItem && empiezaAlguno) continue;  // the prefix of a day: it finds that day
            SCOPED_TRACE(n);
            g.Fila(1, 0);
            g.despues = 0;
            for (const QChar t : texto) Tecla(t);
            ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista no se desplegó";
            EXPECT_EQ(g.Resaltado(), esItem ? n : 0);
            QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
            ASSERT_FALSE(g.grid->IsEditing());
            EXPECT_EQ(g.despues, esItem ? 1 : 0);
            EXPECT_EQ(g.grid->TextMatrix(1, 0), esItem ? Utf8(texto) : "");
            EXPECT_EQ(g.grid->TextMatrix(1, 1), esItem ? Utf8(texto) : "");
        }
    }
}

// A list cell's item changes only by a pick in its list shown: Enter on a
// highlighted item, a click on one, or, in the editable drop-down, the
// clerk's typed text.  Once the list has closed without a pick (Escape, F4,
// a click outside it), the arrows leave the cell as it is and move on, and
// the page keys, Home, End, Alt+Up and the wheel change nothing; the
// editable drop-down takes its typed text as Enter does.  Keys typed into
// the editable drop-down's list shown go into its text.
TEST(FEd3Grid, AnItemChangesOnlyByAPickInTheShownList) {
    const char* const abril24 = "7|14|21|28";
    const char* const bonos = "Aguinaldo|Bono turno|Comision Ventas";
    const struct {
        const char* caso;
        bool editable;
        const char* lista;
        int dato;            // the row's item, 0 a new row
        // Typed on the closed cell of row 1, one key each, but a name in
        // braces: "{F2}", "{Esc}", "{F4}", "{Abajo}", "{Arriba}",
        // "{Alt+Arriba}", "{Alt+2}", "{AvPag}", "{RePag}", "{Inicio}", "{Fin}",
        // "{Retroceso}", "{Alt+Supr}", "{Ctrl+Mayús+Supr}", "{Enter}",
        // "{Rueda}" (the wheel rolled down over the cell), "{Clic}" (a click
        // on the grid outside the list).  A cell still open after them gets
        // an Enter.
        const char* teclas;
        int despues;         // after-edits run
        const char* celda;   // row 1's text after them
        int32_t fila;        // the grid's row after them, 0 not checked
    } casos[] = {
        {"la fila del 7, F2, Escape y flecha abajo", false, abril24, 7, "{F2}{Esc}{Abajo}", 0, "7", 2},
        {"la fila del 14, F2, Escape y flecha arriba", false, abril24, 14, "{F2}{Esc}{Arriba}", 0, "14", 1},
        {"la fila del 7, F2, Escape y las teclas de página", false, abril24, 7,
         "{F2}{Esc}{AvPag}{AvPag}{RePag}{Fin}{Inicio}", 0, "7", 1},
        {"la fila del 7, F2, Escape y la rueda", false, abril24, 7, "{F2}{Esc}{Rueda}", 0, "7", 1},
        {"la fila del 7, F2, F4 y flecha abajo", false, abril24, 7, "{F2}{F4}{Abajo}", 0, "7", 2},
        {"la fila del 14, F2, Escape y Alt+Arriba", false, abril24, 14, "{F2}{Esc}{Alt+Arriba}", 0, "14", 1},
        {"la fila del 7, F2, Escape y Alt+2", false, abril24, 7, "{F2}{Esc}{Alt+2}", 0, "7", 1},
        {"la fila del 7, F2, clic fuera de la lista y flecha abajo", false, abril24, 7, "{F2}{Clic}{Abajo}", 0, "7",
         0},
        {"una fila nueva, 29, Escape y flecha abajo", false, abril24, 0, "29{Esc}{Abajo}", 0, "", 2},
        {"sobre Aguinaldo, un texto y flecha abajo", true, bonos, 1, "Bono especial{Abajo}", 1, "Bono especial", 2},
        {"sobre Aguinaldo, un texto y la rueda", true, bonos, 1, "Bono especial{Rueda}", 1, "Bono especial", 1},
        {"sobre Aguinaldo, un texto y las teclas de página", true, bonos, 1, "Bono especial{AvPag}{RePag}", 1,
         "Bono especial", 1},
        {"Aguinaldo sin cambiar, F2 y flecha abajo", true, bonos, 1, "{F2}{Abajo}", 0, "Aguinaldo", 2},
        {"Aguinaldo sin cambiar, F2 y la rueda", true, bonos, 1, "{F2}{Rueda}", 0, "Aguinaldo", 1},
        {"Aguinaldo sin cambiar, F2, F4, Escape y flecha abajo", true, bonos, 1, "{F2}{F4}{Esc}{Abajo}", 0,
         "Aguinaldo", 2},
        {"sobre Aguinaldo, Bono esp, F4 y ecial", true, bonos, 1, "Bono esp{F4}ecial{Enter}", 1, "Bono especial", 1},
        {"sobre Aguinaldo, Bono esp, Inicio y X", true, bonos, 1, "Bono esp{Inicio}X{Fin}Z{Enter}", 1, "XBono espZ", 1},
        {"sobre Aguinaldo, Bono esp, F4 y c", true, bonos, 1, "Bono esp{F4}c{Enter}", 1, "Bono espc", 1},
        {"sobre Aguinaldo, Bono esp, F4, retroceso y turno", true, bonos, 1,
         "Bono esp{F4}{Retroceso}{Retroceso}{Retroceso}turno{Enter}", 1, "Bono turno", 1},
        {"una fila nueva, F2, F4, flecha abajo y Enter", true, bonos, 0, "{F2}{F4}{Abajo}{Enter}", 1, "Aguinaldo", 1},
        // A key the line edit leaves unused changes nothing.
        {"sobre Aguinaldo, Bono esp y Alt+Supr", true, bonos, 1, "Bono esp{Alt+Supr}", 1, "Bono esp", 1},
        {"sobre Aguinaldo, Bono esp, F4, Ctrl+Mayús+Supr y Enter", true, bonos, 1,
         "Bono esp{F4}{Ctrl+Mayús+Supr}{Enter}", 1, "Bono esp", 1},
        // Keys typed into the list shown replace a selected text, on the
        // window's first drop-down too.
        {"sobre Aguinaldo, F2, F4, Bono nuevo y Enter", true, bonos, 1, "{F2}{F4}Bono nuevo{Enter}", 1, "Bono nuevo",
         1},
        {"sobre Aguinaldo, F2, F4, Escape, Bono nuevo y Enter", true, bonos, 1, "{F2}{F4}{Esc}Bono nuevo{Enter}", 1,
         "Bono nuevo", 1},
        {"sobre Aguinaldo, Bono tu completado, F4, x y Enter", true, bonos, 1, "Bono tu{F4}x{Enter}", 1, "Bono tux",
         1},
        {"sobre Aguinaldo, Bono turno, F4, x y Enter", true, bonos, 1, "Bono turno{F4}x{Enter}", 1, "Bono turnox", 1},
        {"una fila nueva, F2, F4, flecha abajo, Bono esp y Enter", true, bonos, 0, "{F2}{F4}{Abajo}Bono esp{Enter}", 1,
         "Bono esp", 1},
    };
    const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> nombradas = {
        {"F2", {Qt::Key_F2, Qt::NoModifier}},
        {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
        {"F4", {Qt::Key_F4, Qt::NoModifier}},
        {"Abajo", {Qt::Key_Down, Qt::NoModifier}},
        {"Arriba", {Qt::Key_Up, Qt::NoModifier}},
        {"Alt+Arriba", {Qt::Key_Up, Qt::AltModifier}},
        {"Alt+2", {Qt::Key_2, Qt::AltModifier}},
        {"AvPag", {Qt::Key_PageDown, Qt::NoModifier}},
        {"RePag", {Qt::Key_PageUp, Qt::NoModifier}},
        {"Inicio", {Qt::Key_Home, Qt::NoModifier}},
        {"Fin", {Qt::Key_End, Qt::NoModifier}},
        {"Retroceso", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Alt+Supr", {Qt::Key_Delete, Qt::AltModifier}},
        {"Ctrl+Mayús+Supr", {Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier}},
        {"Enter", {Qt::Key_Return, Qt::NoModifier}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        GrillaDeLista g(ItemsDeLista(QString::fromUtf8(c.lista)), c.editable);
        g.Fila(1, c.dato);
        const QString teclas = QString::fromUtf8(c.teclas);
        for (qsizetype i = 0; i < teclas.size(); ++i) {
            if (teclas[i] != QLatin1Char('{')) {
                Tecla(teclas[i]);
                continue;
            }
            const qsizetype fin = teclas.indexOf(QLatin1Char('}'), i);
            const QString nombre = teclas.mid(i + 1, fin - i - 1);
            i = fin;
            if (nombre == QLatin1String("Rueda")) {
                // The wheel reaches the widget under the mouse, the open
                // cell's editor or its line edit, and climbs to its parents
                // while they leave it, as a real roll does.
                const QPoint p = g.grid->CellRect(g.grid->Row(), g.grid->Col()).center();
                QWidget* bajo = g.grid->viewport()->childAt(p);
                ASSERT_NE(bajo, nullptr) << "la celda no está abierta";
                for (QWidget* w = bajo; w; w = w->parentWidget()) {
                    const QPoint local = w->mapFrom(g.grid->viewport(), p);
                    QWheelEvent rueda(local, w->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    if (QApplication::sendEvent(w, &rueda) && rueda.isAccepted()) break;
                }
            } else if (nombre == QLatin1String("Clic")) {
                QWidget* lista = QApplication::activePopupWidget();
                ASSERT_NE(lista, nullptr) << "la lista no está desplegada";
                const QPoint p = g.grid->mapToGlobal(QPoint(g.grid->width() - 8, g.grid->height() - 8));
                ASSERT_FALSE(lista->geometry().contains(p));
                QTest::mouseClick(lista, Qt::LeftButton, Qt::NoModifier, lista->mapFromGlobal(p));
            } else {
                ASSERT_TRUE(nombradas.count(nombre)) << Utf8(nombre);
                const auto [key, mod] = nombradas.at(nombre);
                QTest::keyClick(DondeVaLaTecla(), key, mod);
            }
        }
        if (g.grid->IsEditing()) {
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "la lista sigue desplegada";
            QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
        }
        EXPECT_FALSE(g.grid->IsEditing());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "la lista quedó desplegada";
        EXPECT_EQ(g.despues, c.despues);
        EXPECT_EQ(g.grid->TextMatrix(1, 0), c.celda);
        if (!c.editable) {
            EXPECT_EQ(g.grid->TextMatrix(1, 1), c.celda);
        }
        if (c.fila) {
            EXPECT_EQ(g.grid->Row(), c.fila);
        }
    }
}
// Every key typed or letter composed into an editable drop-down passes the
// editor key-press handler, with its list shown or not, the first key too.
TEST(FEd3Grid, EveryKeyTypedIntoTheEditableDropDownPassesTheKeyPressHandler) {
    GrillaDeLista g(ItemsDeLista(QStringLiteral("Aguinaldo|Bono turno")), true);
    g.grid->OnEditKeyPress = KeyUpper;
    for (const QChar t : QStringLiteral("bono x")) Tecla(t);
    ASSERT_TRUE(g.grid->IsEditing());
    Compone(QStringLiteral("é"));
    EXPECT_EQ(Utf8(g.lista->currentText()), "BONO XÉ");
    QTest::keyClick(DondeVaLaTecla(), Qt::Key_F4);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista no se desplegó";
    for (const QChar t : QStringLiteral("yz")) Tecla(t);
    Compone(QStringLiteral("ó"));
    EXPECT_EQ(Utf8(g.lista->currentText()), "BONO XÉYZÓ");
    QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
    EXPECT_EQ(g.grid->TextMatrix(1, 0), "BONO XÉYZÓ");
    // The letter composed on the closed cell, which opens it, too.
    g.grid->SetRow(2);
    Compone(QStringLiteral("á"));
    Tecla(QLatin1Char('x'));
    QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
    EXPECT_EQ(g.grid->TextMatrix(2, 0), "ÁX");
}

// A letter composed with a dead key or an input method, sent where the
// clerk's keys go while the list is shown, goes where a typed letter goes:
// into the editable drop-down's text, or into the list's search.  The list
// shown says it takes composed letters, for a display's dead keys compose
// only for what says so.
TEST(FEd3Grid, AComposedLetterGoesWhereATypedLetterGoes) {
    {
        GrillaDeLista g(ItemsDeLista(QStringLiteral("Aguinaldo|Bono turno|Comision Ventas")), true);
        g.Fila(1, 1);
        for (const QChar t : QStringLiteral("Bonificaci")) Tecla(t);
        QTest::keyClick(DondeVaLaTecla(), Qt::Key_F4);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista no se desplegó";
        Compone(QStringLiteral("ó"));
        Tecla(QLatin1Char('n'));
        EXPECT_EQ(Utf8(g.lista->currentText()), "Bonificación");
        EXPECT_EQ(g.Resaltado(), 0);
        QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
        EXPECT_EQ(g.grid->TextMatrix(1, 0), "Bonificación");
    }
    {
        GrillaDeLista g(ItemsDeLista(QStringLiteral("Araya Soto, Ana|Perez Soto, Juan|Pérez Soto, Juan")));
        Tecla(QLatin1Char('p'));
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista no se desplegó";
        Compone(QStringLiteral("é"));
        for (const QChar t : QStringLiteral("rez")) Tecla(t);
        EXPECT_EQ(g.Resaltado(), 3);
        QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
        EXPECT_EQ(g.grid->TextMatrix(1, 1), "3");
    }
    // On a closed cell the composed letter opens it, accent and all: a text
    // cell and an editable drop-down with the letter, a list with the letter
    // as the first key of its search.  On a cell open whose list closed
    // without a pick it goes where a typed letter goes there too: into the
    // editable drop-down's text, and into a new search of the list, which
    // drops down again.
    const std::vector<Qt::Key> cerrada, trasEscape{Qt::Key_F2, Qt::Key_Escape},
        trasF4yEscape{Qt::Key_F2, Qt::Key_F4, Qt::Key_Escape};
    const struct {
        const char* caso;
        int32_t tipo;
        const std::vector<Qt::Key>& antes;  // typed on the closed cell first
    } celdas[] = {
        {"la celda de texto", kEditText, cerrada},
        {"la lista editable", kEditCombo, cerrada},
        {"la lista editable, F2, F4 y Escape", kEditCombo, trasF4yEscape},
        {"la lista", kEditList, cerrada},
        {"la lista, F2 y Escape", kEditList, trasEscape},
    };
    for (const auto& c : celdas) {
        SCOPED_TRACE(c.caso);
        const bool lista = c.tipo == kEditList;
        GrillaDeLista g(ItemsDeLista(lista ? QStringLiteral("Alvarez Soto, Ana|Araya Soto, Ana|Álvarez Soto, Ana")
                                           : QStringLiteral("Aguinaldo|Bono turno")),
                        !lista);
        const int32_t tipo = c.tipo;
        g.grid->OnBeforeEdit = [tipo](int32_t, int32_t, int32_t& kind) { kind = tipo; };
        // An input method shows what it composes over the current cell.
        QInputMethodQueryEvent donde(Qt::ImCursorRectangle);
        QApplication::sendEvent(g.grid, &donde);
        EXPECT_EQ(g.grid->viewport()->mapFrom(g.grid, donde.value(Qt::ImCursorRectangle).toRect().center()),
                  g.grid->CellRect(1, 0).center());
        for (const Qt::Key k : c.antes) QTest::keyClick(DondeVaLaTecla(), k);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "la lista quedó desplegada";
        Compone(lista ? QStringLiteral("á") : QStringLiteral("Á"));
        EXPECT_EQ(g.grid->EditKind(), tipo);
        if (lista) {
            ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista no se desplegó";
            for (const QChar t : QStringLiteral("lv")) Tecla(t);
            EXPECT_EQ(g.Resaltado(), 3);
        } else {
            for (const QChar t : QStringLiteral("rea norte")) Tecla(t);
        }
        QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
        EXPECT_EQ(g.grid->TextMatrix(1, 0), lista ? "Álvarez Soto, Ana" : "Área norte");
        if (lista) EXPECT_EQ(g.grid->TextMatrix(1, 1), "3");
    }
}

// A key that arrives while another is on its way into the editable
// drop-down's text (a key-press handler that lets the event loop run) is
// typed in its turn, inside the handler of the first.
TEST(FEd3Grid, AKeyThatArrivesWhileAnotherIsOnItsWayIsTyped) {
    GrillaDeLista g(ItemsDeLista(QStringLiteral("Aguinaldo|Bono turno")), true);
    bool posteada = false;
    g.grid->OnEditKeyPress = [&](int16_t& key) {
        if (key != 'x' || posteada) return;
        posteada = true;
        QCoreApplication::postEvent(DondeVaLaTecla(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier,
                                                                    QStringLiteral("y")));
        QCoreApplication::processEvents();
    };
    for (const QChar t : QStringLiteral("Bono xz")) Tecla(t);
    ASSERT_TRUE(posteada);
    QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
    EXPECT_EQ(g.grid->TextMatrix(1, 0), "Bono yxz");
}

// No key typed into a list cell ends the program or changes its row: every
// key Qt names, alone and with each usual modifier, on a list cell in each
// of its states, then Escape until the cell is closed, leaves the row as it
// was.  This guards the keys no other test names.
TEST(FEd3Grid, NoKeyOnAListCellEndsTheProgramOrChangesItsRow) {
    const QMetaEnum teclas = QMetaEnum::fromType<Qt::Key>();
    const Qt::KeyboardModifiers modificadores[] = {
        Qt::NoModifier,
        Qt::ShiftModifier,
        Qt::ControlModifier,
        Qt::AltModifier,
        Qt::MetaModifier,
        Qt::ControlModifier | Qt::ShiftModifier,
        Qt::AltModifier | Qt::ShiftModifier,
        Qt::ControlModifier | Qt::AltModifier,
    };
    // The text a key brings, as the keyboard gives it.
    const auto texto = [](int tecla, Qt::KeyboardModifiers mod) {
        switch (tecla) {
            case Qt::Key_Backspace: return QStringLiteral("\b");
            case Qt::Key_Tab: return QStringLiteral("\t");
            case Qt::Key_Return:
            case Qt::Key_Enter: return QStringLiteral("\r");
            case Qt::Key_Escape: return QStringLiteral("\x1b");
            case Qt::Key_Delete: return QStringLiteral("\x7f");
            default: break;
        }
        if (tecla < Qt::Key_Space || tecla > Qt::Key_ydiaeresis) return QString();
        QChar c(tecla);
        if (!(mod & Qt::ShiftModifier)) c = c.toLower();
        if ((mod & Qt::ControlModifier) && tecla >= Qt::Key_A && tecla <= Qt::Key_Z) c = QChar(tecla - Qt::Key_A + 1);
        return QString(c);
    };
    const struct {
        const char* estado;
        bool editable;
        Qt::Key antes;  // after F2, Qt::Key_unknown none
    } estados[] = {
        {"la lista desplegada", false, Qt::Key_unknown},
        {"la lista cerrada con Escape", false, Qt::Key_Escape},
        {"el texto sin la lista", true, Qt::Key_unknown},
        {"el texto con la lista", true, Qt::Key_F4},
    };
    for (const auto& e : estados) {
        SCOPED_TRACE(e.estado);
        GrillaDeLista g(ItemsDeLista(QString::fromUtf8(e.editable ? "Aguinaldo|Bono turno|Comision Ventas" : "7|14|21|28")),
                        e.editable);
        const int dato = e.editable ? 2 : 14;
        const std::string celda = e.editable ? "Bono turno" : "14";
        int fallas = 0;
        for (int k = 0; k < teclas.keyCount() && fallas < 10; ++k) {
            const int tecla = teclas.value(k);
            for (const Qt::KeyboardModifiers mod : modificadores) {
                g.Fila(1, dato);
                g.despues = 0;
                g.grid->SetRow(1);
                g.grid->SetCol(0);
                g.grid->setFocus();
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_F2);
                ASSERT_TRUE(g.grid->IsEditing());
                if (e.antes != Qt::Key_unknown) QTest::keyClick(DondeVaLaTecla(), e.antes);
                QTest::sendKeyEvent(QTest::Click, DondeVaLaTecla(), static_cast<Qt::Key>(tecla), texto(tecla, mod), mod);
                for (int i = 0; i < 3 && g.grid->IsEditing(); ++i) QTest::keyClick(DondeVaLaTecla(), Qt::Key_Escape);
                const bool comoEra = !g.grid->IsEditing() && !QApplication::activePopupWidget() && g.despues == 0 &&
                                     g.grid->TextMatrix(1, 0) == celda && g.grid->TextMatrix(1, 1) == std::to_string(dato) &&
                                     g.grid->TextMatrix(2, 0).empty();
                if (!comoEra) {
                    ++fallas;
                    ADD_FAILURE() << teclas.key(k) << " con " << QKeySequence(mod | static_cast<Qt::Key>(tecla)).toString().toStdString()
                                  << ": la fila quedó en \"" << g.grid->TextMatrix(1, 0) << "\"";
                    if (QWidget* p = QApplication::activePopupWidget()) p->close();
                    g.grid->CancelEdit();
                }
            }
        }
    }
}
