// See FrmHistorialEmpresa.h.
#include "ui/hr/FrmHistorialEmpresa.h"

namespace qsr {

FrmHistorialEmpresa::FrmHistorialEmpresa(QWidget* parent, int32_t idEmpl) : FrmRegistroRrHh(parent, RegHistorialEmpresa(), idEmpl) {}

// A new dialog each call; exec() runs it modally, and any outcome other than Accepted is reported
// as 2.
int32_t FrmHistorialEmpresa::FEdit(QWidget* parent, int32_t idEmpl) {
    FrmHistorialEmpresa f(parent, idEmpl);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace qsr
