// Driving a window in a test as a clerk would: its controls are found by
// their object names (the names the windows give them), buttons are clicked,
// never reached through the window's members.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QWidget>

namespace qsr::test {

// The window's control of that name and type; fails the test when missing.
template <class T = QWidget>
T* Ctl(const QWidget& ventana, const char* nombre) {
    T* c = ventana.findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(c, nullptr) << "no hay control " << nombre;
    return c;
}

// Clicks the button as a clerk would (nothing happens when it is disabled).
inline void Pulsa(const QWidget& ventana, const char* boton) {
    if (QAbstractButton* b = Ctl<QAbstractButton>(ventana, boton)) b->click();
}

// Where a key the clerk presses goes: into the list dropped down (to its
// view, which has the focus there), else to the widget with the focus.
inline QWidget* DondeVaLaTecla() {
    if (QWidget* p = QApplication::activePopupWidget()) return p->focusWidget() ? p->focusWidget() : p;
    return QApplication::focusWidget();
}

}  // namespace qsr::test
