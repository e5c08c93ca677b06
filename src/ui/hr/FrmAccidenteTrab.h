// Work accidents and the medical leave that follows them: kind, classification,
// rest period (the days of rest worked out from its dates), discharge and
// pathology; one row per employee in the list.
// The window is the register frame FrmRegistroRrHh over RegAccidenteTrab().
#pragma once

#include "ui/hr/FrmRegistroRrHh.h"

namespace qsr {

class FrmAccidenteTrab : public FrmRegistroRrHh {
    Q_OBJECT

public:
    FrmAccidenteTrab(QWidget* parent, int32_t idEmpl);
    // Shows the window modally, for one employee (idEmpl above 0) or for
    // all; 1 when the user saved with Aceptar, 2 otherwise.
    static int32_t FEdit(QWidget* parent, int32_t idEmpl);
};

}  // namespace qsr
