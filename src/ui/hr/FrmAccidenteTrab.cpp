// See FrmAccidenteTrab.h.
#include "ui/hr/FrmAccidenteTrab.h"

namespace qsr {

// The whole behaviour comes from FrmRegistroRrHh working on the RegAccidenteTrab() description;
// this class adds only the modal entry.
FrmAccidenteTrab::FrmAccidenteTrab(QWidget* parent, int32_t idEmpl) : FrmRegistroRrHh(parent, RegAccidenteTrab(), idEmpl) {}

int32_t FrmAccidenteTrab::FEdit(QWidget* parent, int32_t idEmpl) {
    FrmAccidenteTrab f(parent, idEmpl);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace qsr
