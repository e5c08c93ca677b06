// The shared grid printer's print sequence (see ImprimeGrilla.h).
#include "ui/ImprimeGrilla.h"

#include "common/Msg.h"
#include "common/QsrError.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "ui/ControlesVentana.h"
#include "ui/PrtPrinter.h"

namespace qsr {

bool ImprimeGrilla(const std::function<void(ClsPrtFlxGrid&)>& prepara) {
    ClsPrtFlxGrid& prt = gPrtFlxGrid();
    RelojEspera reloj;
    bool impreso = false;
    MuestraError([&] {
        prepara(prt);
        prt.PrtFlexGrid(Printer());
        // impreso is set only after PrtFlexGrid has returned, so a failure leaves it false.
        impreso = true;
    });
    // The listing options are restored after MuestraError, whether the print succeeded or failed.
    SetPrtGridDefaults(prt);
    return impreso;
}

}  // namespace qsr
