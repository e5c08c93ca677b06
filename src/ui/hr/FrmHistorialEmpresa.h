// Each employee's stretches in the company: work, ordinary cost centre,
// dates, position, cause of termination and compliance with the safety
// rules.
// The window is the register frame FrmRegistroRrHh over RegHistorialEmpresa().
#pragma once

#include "ui/hr/FrmRegistroRrHh.h"

namespace qsr {

class FrmHistorialEmpresa : public FrmRegistroRrHh {
    Q_OBJECT

public:
    FrmHistorialEmpresa(QWidget* parent, int32_t idEmpl);
    // Shows the window modally, for one employee (idEmpl above 0) or for
    // all; 1 when the user saved with Aceptar, 2 otherwise.
    static int32_t FEdit(QWidget* parent, int32_t idEmpl);
};

}  // namespace qsr
