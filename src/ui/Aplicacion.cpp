// The program's application object (see Aplicacion.h).
#include "ui/Aplicacion.h"

#include <exception>
#include <string>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "ui/ControlesVentana.h"

namespace qsr {

namespace {

// While the box of one escaped error is up, another (the box's own painting
// uncovering a window that fails again) is only written to the log: one
// failure gives one box, never a cascade of them.
bool gMostrando = false;

// clase: the class of the event's receiver, taken before the event (the
// handler may have deleted the receiver before it failed).
void Atrapa(const char* clase, const QEvent* evento, const std::exception* e) {
    const std::string texto = e ? e->what() : "Error interno del programa.";
    WriteLog(std::string("Error no atrapado en un evento de ") + clase + " (tipo " +
             std::to_string(static_cast<int>(evento->type())) + "): " + texto);
    if (gMostrando) return;
    gMostrando = true;
    struct Fin {
        ~Fin() { gMostrando = false; }
    } fin;
    try {
        if (e) {
            MuestraExcepcion(*e);
        } else {
            MuestraExcepcion(QsrError(kErrInternal, texto));
        }
    } catch (...) {
        // Nothing more can be said; the line is in the log.
    }
}

}  // namespace

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
    const char* clase = receptor ? receptor->metaObject()->className() : "?";
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        Atrapa(clase, evento, &e);
    } catch (...) {
        Atrapa(clase, evento, nullptr);
    }
    // A close whose handler failed has not done what the window does on
    // closing (its "Sí, grabar" among them): the window stays, with what
    // it holds.
    if (evento->type() == QEvent::Close) evento->ignore();
    return false;
}

}  // namespace qsr
