// Registration of the import windows (see RegistroIntercambio.h).
#include "ui/exchange/RegistroIntercambio.h"

#include "ui/MenuComandos.h"
#include "app/EmpresaExt.h"
#include "ui/exchange/FrmEmpContab.h"
#include "ui/exchange/FrmEmpNR.h"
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
    // The companies of the accounting program and of the sister tax
    // product: on 1 the main window opens the company form on EmpresaExt().
    SetAbreVentana("FrmEmpContab.GetEmpresa",
                   [](QWidget* p) -> int32_t { return FrmEmpContab::GetEmpresa(p, EmpresaExt()); });
    SetAbreVentana("FrmEmpNR.GetEmpresa", [](QWidget* p) -> int32_t { return FrmEmpNR::GetEmpresa(p, EmpresaExt()); });
}

}  // namespace qsr
