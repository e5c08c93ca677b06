// Small pieces many windows build with: named buttons, a link label and its
// click, and the wait cursor while a handler works.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <initializer_list>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace qsr {

// A push button with its object name that is never a default button (Enter
// in a box does not press it), with its tip when given.
QPushButton* Boton(QWidget* parent, const char* nombre, const char* caption, const char* tip = nullptr);
// An option button with its object name.
QRadioButton* Opcion(QWidget* parent, const char* nombre, const char* caption);

// A label that looks and acts like a link (mouse and keyboard, the pointing
// hand), with its object name; alClic, when given, runs on every click.
QLabel* NuevoEnlace(QWidget* parent, const char* nombre, const QString& texto, std::function<void()> alClic = {});

// A row of controls added to raiz: izquierda from the left edge, a stretch,
// then derecha against the right edge.
QHBoxLayout* FilaBotones(QBoxLayout* raiz, std::initializer_list<QWidget*> izquierda,
                         std::initializer_list<QWidget*> derecha);

// Runs a handler or a window's loading; an exception it lets out is
// recorded (SetErr) and shown to the clerk (MsgErr).
void MuestraError(const std::function<void()>& accion);
// How a caught error is recorded and shown: MuestraError's way, also for an
// error that reaches the program's event dispatch (Aplicacion.h).
void MuestraExcepcion(const std::exception& e);

// The wait cursor while the object lives.
class RelojEspera {
public:
    RelojEspera();
    ~RelojEspera();
    RelojEspera(const RelojEspera&) = delete;
    RelojEspera& operator=(const RelojEspera&) = delete;
};

// Inside a RelojEspera: the ordinary cursor while the object lives (a
// notice or a question in the middle of a long run), the wait cursor again
// after it.
class PausaReloj {
public:
    PausaReloj();
    ~PausaReloj();
    PausaReloj(const PausaReloj&) = delete;
    PausaReloj& operator=(const PausaReloj&) = delete;
};

}  // namespace qsr
