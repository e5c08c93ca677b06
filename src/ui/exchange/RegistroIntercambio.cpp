// Registration of the import windows (see RegistroIntercambio.h).
#include "ui/exchange/RegistroIntercambio.h"

#include "ui/MenuComandos.h"
#include "ui/exchange/FrmImpEmpresa.h"
#include "ui/exchange/FrmImport.h"
#include "ui/exchange/FrmNRCertif.h"

namespace qsr {

void RegistraVentanasIntercambio() {
    // The menu's "Importar...".
    SetAbreVentana("FrmImport", [](QWidget* p) { return FrmImport::Muestra(p); });
    // "Exportar a DA Ravuzidaruro...".
    SetAbreVentana("FrmNRCertif", [](QWidget* p) { return FrmNRCertif::Muestra(p); });
    // "Importar desde archivo..." of the company menu.
    SetAbreVentana("FrmImpEmpresa", [](QWidget* p) { return FrmImpEmpresa::Muestra(p); });
}

}  // namespace qsr
