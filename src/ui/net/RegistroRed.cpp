// Registration of the internet services' windows (see RegistroRed.h).
#include "ui/net/RegistroRed.h"

#include "common/Env.h"
#include "net/maker/SitioFabricante.h"
#include "ui/DlgHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/net/FrmFunes.h"
#include "ui/shell/FrmExport.h"
#include "ui/shell/FrmLogin.h"

namespace qsr {

// Opening "FrmFunes" by name runs FEdit and passes its 2 on. The version-check hook ignores the
// window and the flag and passes only the product and page to VmCheckVer.
void RegistraVentanasRed() {
    SetAbreVentana("FrmFunes", [](QWidget* p) { return static_cast<int32_t>(FrmFunes::FEdit(p)); });
    SetVmCheckVer([](QWidget*, bool, const std::string& producto, const std::string& pagina) {
        return VmCheckVer(producto, pagina);
    });
    // The download hook gives DownLastVersion a callback. The callback asks where to save the
    // installer, under the given name, starting in the downloads folder, and returns PrtDialog's
    // answer.
    DescargaActualizacion() = [](QWidget* ventana) {
        DownLastVersion([ventana](const std::string& nombre) {
            OpenDlgInfo info;
            info.FileName = nombre;
            info.Filter = "Instalador (*.exe)|*.exe";
            info.InitDir = QelEnv.DownloadsDir;
            info.Flags = 2050;
            info.guardar = true;
            return PrtDialog(ventana, info);
        });
    };
}

}  // namespace qsr
