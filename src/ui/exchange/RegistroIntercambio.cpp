// Registration of the import windows (see RegistroIntercambio.h).
#include "ui/exchange/RegistroIntercambio.h"

#include "ui/MenuComandos.h"
#include "ui/exchange/FrmImport.h"
#include "ui/exchange/FrmNRCertif.h"

namespace qsr {

void RegistraVentanasIntercambio() {
    // The menu's "Importar...".
    SetAbreVentana("FrmImport", [](QWidget* p) { return FrmImport::Muestra(p); });
    // "Exportar a DA Ravuzidaruro...".
    SetAbreVentana("FrmNRCertif", [](QWidget* p) { return FrmNRCertif::Muestra(p); });
}

}  // namespace qsr
