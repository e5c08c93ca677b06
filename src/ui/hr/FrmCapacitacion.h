// Training courses: description, hours, institution, dates and the Sence
// mark.
// The window is the register frame FrmRegistroRrHh over RegCapacitacion().
#pragma once

#include "ui/hr/FrmRegistroRrHh.h"

namespace qsr {

class FrmCapacitacion : public FrmRegistroRrHh {
    Q_OBJECT

public:
    FrmCapacitacion(QWidget* parent, int32_t idEmpl);
    // Shows the window modally, for one employee (idEmpl above 0) or for
    // all; 1 when the user saved with Aceptar, 2 otherwise.
    static int32_t FEdit(QWidget* parent, int32_t idEmpl);
};

}  // namespace qsr
