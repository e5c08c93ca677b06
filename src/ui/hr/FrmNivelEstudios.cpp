// See FrmNivelEstudios.h.
#include "ui/hr/FrmNivelEstudios.h"

namespace qsr {

FrmNivelEstudios::FrmNivelEstudios(QWidget* parent, int32_t idEmpl) : FrmRegistroRrHh(parent, RegNivelEstudios(), idEmpl) {}

int32_t FrmNivelEstudios::FEdit(QWidget* parent, int32_t idEmpl) {
    // The dialog lives on this stack frame, so each call builds a fresh window that runs its own
    // first search.
    FrmNivelEstudios f(parent, idEmpl);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace qsr
