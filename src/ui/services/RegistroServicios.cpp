// Registration of the module's windows (see RegistroServicios.h).
#include "ui/services/RegistroServicios.h"

#include "services/MailAccount.h"
#include "ui/MenuComandos.h"
#include "ui/services/FrmEmailAccount.h"

namespace qsr {

void RegistraVentanasServicios() {
    // "Cuenta Correo...": the logged-in user's account, replaced when accepted.
    SetAbreVentana("FrmEmailAccount.EditAccount",
                   [](QWidget* p) -> int32_t { return FrmEmailAccount::EditAccount(p, UserMailAccount); });
}

}  // namespace qsr
