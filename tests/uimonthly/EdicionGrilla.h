// Editing a monthly grid's cells as a clerk does: the cell opens (its
// before-edit rule decides how), takes a typed text or a pick from its list,
// and closes (its after-edit rule runs).  A cell that works as a check box
// flips when it is opened.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"

namespace qsr::test {

inline bool AbreCelda(FEd3Grid* g, int32_t r, int32_t c) {
    g->SetRow(r);
    g->SetCol(c);
    return g->StartEdit();
}

// The window shown and active, its grid holding the focus on the cell, so
// that the keys the test then types go where the clerk's go; false when the
// window never became active.
inline bool CeldaConElFoco(QWidget& ventana, FEd3Grid* g, int32_t r, int32_t c) {
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    if (!QTest::qWaitForWindowActive(&ventana)) return false;
    // A list just closed may hand the activation back to the window a moment
    // later, on a real display, taking the focus away from the grid.
    if (!QTest::qWaitFor([&] {
            g->setFocus();
            return QApplication::focusWidget() == g;
        }))
        return false;
    g->SetRow(r);
    g->SetCol(c);
    return true;
}

// Types the text into the cell; false when the cell did not open.
inline bool Escribe(FEd3Grid* g, int32_t r, int32_t c, const std::string& texto) {
    if (!AbreCelda(g, r, c)) return false;
    if (g->EditKind() == kEditCombo) {
        g->ColCombo(c)->setEditText(QStr(texto));
    } else {
        g->TextEditor()->setText(QStr(texto));
    }
    g->CommitEdit();
    return true;
}

// Picks the item of the cell's list whose item data is dato.
inline bool Elige(FEd3Grid* g, int32_t r, int32_t c, int32_t dato) {
    if (!AbreCelda(g, r, c)) return false;
    QComboBox* lista = g->EditKind() == kEditCombo ? g->ColCombo(c) : g->ColList(c);
    const int i = lista->findData(dato);
    EXPECT_GE(i, 0) << "no hay " << dato << " en la lista de la columna " << c;
    lista->setCurrentIndex(i);
    emit lista->activated(i);
    return true;
}

// Flips a yes/no cell (it opens no editor).
inline void Voltea(FEd3Grid* g, int32_t r, int32_t c) {
    EXPECT_FALSE(AbreCelda(g, r, c));
}

}  // namespace qsr::test
