// Registration of the import windows (see RegistroIntercambio.h).
#include "ui/exchange/RegistroIntercambio.h"

#include "ui/MenuComandos.h"
#include "ui/exchange/FrmImport.h"

namespace qsr {

void RegistraVentanasIntercambio() {
    // The menu's "Importar...".
    SetAbreVentana("FrmImport", [](QWidget* p) { return FrmImport::Muestra(p); });
}

}  // namespace qsr
