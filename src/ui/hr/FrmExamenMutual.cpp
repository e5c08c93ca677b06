// See FrmExamenMutual.h.
#include "ui/hr/FrmExamenMutual.h"

namespace qsr {

FrmExamenMutual::FrmExamenMutual(QWidget* parent, int32_t idEmpl) : FrmRegistroRrHh(parent, RegExamenMutual(), idEmpl) {}

// The dialog exists only during this call; exec() waits for it to close, and any close without
// accept() returns 2.
int32_t FrmExamenMutual::FEdit(QWidget* parent, int32_t idEmpl) {
    FrmExamenMutual f(parent, idEmpl);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace qsr
