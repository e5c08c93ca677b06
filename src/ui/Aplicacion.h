// The program's application object.  Every event of every window is
// delivered through it, so it is the one place where an error that a
// window's handler lets out ends: the error is written to the log and shown
// as any caught error is (MuestraError), and the window stays open and
// usable, instead of the exception leaving the event loop and ending the
// program (Qt cannot carry an exception through its own code); a close
// whose handler failed is refused, so the window keeps what it holds.  A handler
// that knows what its failure means still catches and tells it itself.
#pragma once

#include <QApplication>

namespace qsr {

class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;
};

}  // namespace qsr
