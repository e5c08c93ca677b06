// Closing an editing window as a clerk does (its title bar, Esc, Alt+F4, the
// program's own quit or one of its buttons) and whether it first asked
// "¿Desea grabar los cambios?"; typing into a box and leaving the focus
// there, or into a grid cell left open.
#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "support/TestSupport.h"
#include "support/qtmain/Controles.h"
#include "ui/DialogoEdicion.h"
#include "ui/FEd3Grid.h"

namespace qsr::test {

// Titulo: the window's own close() (its title bar's button); AltF4: the
// close the window system sends; Salida: the program closing its windows.
enum class Cierre { Titulo, Esc, Boton, AltF4, Salida };

inline const char* NombreCierre(Cierre c) {
    switch (c) {
        case Cierre::Titulo: return "barra de título";
        case Cierre::Esc: return "Esc";
        case Cierre::Boton: return "botón";
        case Cierre::AltF4: return "Alt+F4";
        case Cierre::Salida: return "salida del programa";
    }
    return "";
}

// The sink's box is cleared and answers with respuestas, front first; boton
// names the button for Cierre::Boton.  The window must be shown (a hidden
// window's title bar closes nothing).  True when the first box shown was
// the question to save.  Esc goes where the clerk's key goes: to the
// control holding the focus.
inline bool CierraPreguntando(QWidget& ventana, Cierre como, const std::vector<int16_t>& respuestas,
                              const char* boton = nullptr) {
    Sink().Clear();
    Sink().answers.assign(respuestas.begin(), respuestas.end());
    switch (como) {
        case Cierre::Boton: Pulsa(ventana, boton); break;
        case Cierre::Esc: {
            QWidget* foco = ventana.focusWidget();
            QTest::keyClick(foco ? foco : &ventana, Qt::Key_Escape);
            break;
        }
        case Cierre::Titulo: ventana.close(); break;
        case Cierre::AltF4: {
            QCloseEvent e;
            QApplication::sendEvent(&ventana, &e);
            break;
        }
        case Cierre::Salida: QApplication::closeAllWindows(); break;
    }
    return !Sink().shown.empty() && Sink().shown.front().text == kMsgGrabarCambios;
}

// The window shown and active, the box's tab current, the focus put in the
// box (it is entered), its text selected and replaced by texto typed key by
// key; the focus stays in the box.
inline void EscribeEnCaja(QWidget& ventana, QLineEdit* caja, const char* texto) {
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    for (QWidget* w = caja; w && w != &ventana; w = w->parentWidget())
        if (QWidget* p = w->parentWidget(); p && p->parentWidget())
            if (auto* tab = qobject_cast<QTabWidget*>(p->parentWidget())) tab->setCurrentWidget(w);
    QApplication::processEvents();
    caja->setFocus(Qt::TabFocusReason);
    caja->selectAll();
    QTest::keyClicks(caja, QString::fromUtf8(texto));
}

// The window shown and active, the grid's cell made current and opened as
// the clerk opens it (F2), its text replaced by texto typed key by key
// (through the cell's key filter); the cell is left open.  False when no
// editor opened.
inline bool EscribeEnCelda(QWidget& ventana, FEd3Grid* g, int32_t fila, int32_t col, const char* texto) {
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    QApplication::processEvents();
    g->setFocus(Qt::OtherFocusReason);
    g->SetRow(fila);
    g->SetCol(col);
    QTest::keyClick(g, Qt::Key_F2);
    if (!g->IsEditing()) return false;
    QLineEdit* editor = g->EditKind() == kEditCombo ? g->ColCombo(col)->lineEdit() : g->TextEditor();
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(texto));
    return g->IsEditing();
}

}  // namespace qsr::test
