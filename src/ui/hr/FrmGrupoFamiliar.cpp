// See FrmGrupoFamiliar.h.
#include "ui/hr/FrmGrupoFamiliar.h"

namespace qsr {

FrmGrupoFamiliar::FrmGrupoFamiliar(QWidget* parent, int32_t idEmpl) : FrmRegistroRrHh(parent, RegGrupoFamiliar(), idEmpl) {}

// A fresh dialog per call; exec() waits until it closes, and a close without accept() returns 2.
int32_t FrmGrupoFamiliar::FEdit(QWidget* parent, int32_t idEmpl) {
    FrmGrupoFamiliar f(parent, idEmpl);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace qsr
