// Each employee's studies: level, completed, last course (basic and middle
// education) or career and years (higher and technical), year of
// completion and certificate.  The period is in years.
// The window is the register frame FrmRegistroRrHh over RegNivelEstudios().
#pragma once

#include "ui/hr/FrmRegistroRrHh.h"

namespace qsr {

class FrmNivelEstudios : public FrmRegistroRrHh {
    Q_OBJECT

public:
    FrmNivelEstudios(QWidget* parent, int32_t idEmpl);
    // Shows the window modally, for one employee (idEmpl above 0) or for
    // all; 1 when the user saved with Aceptar, 2 otherwise.
    static int32_t FEdit(QWidget* parent, int32_t idEmpl);
};

}  // namespace qsr
