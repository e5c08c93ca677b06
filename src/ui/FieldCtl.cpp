// Loading a recordset field into a text box.
#include "ui/FieldCtl.h"

#include <QLineEdit>

#include "db/FieldFormat.h"
#include "ui/CtlProps.h"

namespace qsr {

void FldToCtl(QLineEdit* box, const Field& field) {
    const FieldCtlValue value = FldCtlValue(field);
    if (value.maxLength > 0) box->setMaxLength(value.maxLength);
    box->setText(QStr(value.text));
}

}  // namespace qsr
