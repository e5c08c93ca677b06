// Window tests run inside the program's own application object (its event
// dispatch included) on Qt's offscreen platform.
#include <cstdlib>

#include "platform/MemoriaProceso.h"
#include "support/TestSupport.h"
#include "ui/Aplicacion.h"

int main(int argc, char** argv) {
    qsr::ConservaMemoriaLiberada();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qsr::Aplicacion app(argc, argv);
    return qsr::test::RunAllTests(argc, argv);
}
