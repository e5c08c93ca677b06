// Registration of the module's windows (see RegistroArchivos.h).
#include "ui/filings/RegistroArchivos.h"

#include "ui/MenuComandos.h"
#include "ui/filings/FrmLreDT.h"

namespace qsr {

void RegistraVentanasArchivos() {
    SetAbreVentana("FrmLreDT", [](QWidget* p) { return FrmLreDT::Muestra(p); });
}

}  // namespace qsr
