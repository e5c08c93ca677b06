// Wires a keyboard filter (grid/KeyFilter.h) to a text box: every
// character the user types goes through it, and so does text that arrives
// by pasting (keys, context menu, middle button) or by dropping, character
// by character, so that a box never holds what could not have been typed.
// Enter, Tab, Esc and the editing keys keep their ordinary work.
#pragma once

#include <QString>

#include "grid/KeyFilter.h"

class QWidget;
class QLineEdit;

namespace qsr {

// box: a QLineEdit, or an editable QComboBox (its text part).  A second call
// replaces the filter; an empty filter removes it.
void SetKeyFilter(QWidget* box, KeyFilterFn filter);

// Inserts text at the box's cursor as if typed through the filter; beeps
// once when the filter refused something.
void InsertFiltered(QLineEdit* box, const QString& text, const KeyFilterFn& filter);

}  // namespace qsr
