// Loading a recordset field into a text box.
#pragma once

class QLineEdit;

namespace qsr {

class Field;

// The box shows the field's text ("" for NULL); for a text field the box
// accepts no more characters than the column holds.
void FldToCtl(QLineEdit* box, const Field& field);

}  // namespace qsr
