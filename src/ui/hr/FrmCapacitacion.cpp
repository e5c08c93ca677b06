// See FrmCapacitacion.h.
#include "ui/hr/FrmCapacitacion.h"

namespace qsr {

FrmCapacitacion::FrmCapacitacion(QWidget* parent, int32_t idEmpl) : FrmRegistroRrHh(parent, RegCapacitacion(), idEmpl) {}

// The dialog lives only for this call; exec() blocks until it closes, and anything but accept()
// gives 2.
int32_t FrmCapacitacion::FEdit(QWidget* parent, int32_t idEmpl) {
    FrmCapacitacion f(parent, idEmpl);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace qsr
