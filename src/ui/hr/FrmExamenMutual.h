// Medical exams at the work-accident mutual: kind, date, expiry (none: it
// does not expire) and protective measures; one row per employee in the
// list.
// The window is the register frame FrmRegistroRrHh over RegExamenMutual().
#pragma once

#include "ui/hr/FrmRegistroRrHh.h"

namespace qsr {

class FrmExamenMutual : public FrmRegistroRrHh {
    Q_OBJECT

public:
    FrmExamenMutual(QWidget* parent, int32_t idEmpl);
    // Shows the window modally, for one employee (idEmpl above 0) or for
    // all; 1 when the user saved with Aceptar, 2 otherwise.
    static int32_t FEdit(QWidget* parent, int32_t idEmpl);
};

}  // namespace qsr
