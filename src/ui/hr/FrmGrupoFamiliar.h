// Each employee's family members: RUT (checked), name, birth date and age,
// sex, relationship, kind of charge, its dates and whether the Caja has it
// registered.  No period: the search is by name.
// The window is the register frame FrmRegistroRrHh over RegGrupoFamiliar().
#pragma once

#include "ui/hr/FrmRegistroRrHh.h"

namespace qsr {

class FrmGrupoFamiliar : public FrmRegistroRrHh {
    Q_OBJECT

public:
    FrmGrupoFamiliar(QWidget* parent, int32_t idEmpl);
    // Shows the window modally, for one employee (idEmpl above 0) or for
    // all; 1 when the user saved with Aceptar, 2 otherwise.
    static int32_t FEdit(QWidget* parent, int32_t idEmpl);
};

}  // namespace qsr
