// Closing an editing window as a clerk does (its title bar, Esc or one of
// its buttons) and whether it first asked "¿Desea grabar los cambios?".
#pragma once

#include <QTest>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "support/TestSupport.h"
#include "support/qtmain/Controles.h"
#include "ui/DialogoEdicion.h"

namespace qsr::test {

enum class Cierre { Titulo, Esc, Boton };

// The sink's box is cleared and answers with respuestas, front first; boton
// names the button for Cierre::Boton.  The window must be shown (a hidden
// window's title bar closes nothing).  True when the first box shown was
// the question to save.
inline bool CierraPreguntando(QWidget& ventana, Cierre como, const std::vector<int16_t>& respuestas,
                              const char* boton = nullptr) {
    Sink().Clear();
    Sink().answers.assign(respuestas.begin(), respuestas.end());
    switch (como) {
        case Cierre::Boton: Pulsa(ventana, boton); break;
        case Cierre::Esc: QTest::keyClick(&ventana, Qt::Key_Escape); break;
        case Cierre::Titulo: ventana.close(); break;
    }
    return !Sink().shown.empty() && Sink().shown.front().text == kMsgGrabarCambios;
}

}  // namespace qsr::test
