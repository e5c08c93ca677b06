// RUT text boxes: the dotted form (12.345.678-5) at rest, the plain form
// (12345678-5, all selected) while the box has the focus, the RUT key filter
// on what is typed or pasted, and the check with its warning when the box is
// left.  Neither switch changes the box's DataChanged flag.
#pragma once

#include <string>

class QLineEdit;

namespace qsr {

// Focus-in: the plain form, selected (an empty, locked or invalid text stays).
void TxtRutFmt(QLineEdit* box);
// Focus-out: the dotted form, true; an invalid RUT shows "El Rut ingresado es
// inválido.", keeps the typed text and, with keepFocus, the focus; false.
// An empty or locked box gives true.
bool TxtRutChk(QLineEdit* box, bool keepFocus);
// The message that refuses the box's text ("El Rut ingresado es
// inválido."), "" for a valid RUT, an empty or a locked box.
std::string RutRechazado(const QLineEdit* box);
// Wires a box: KeyRut on typed and pasted text, TxtRutFmt on entry and
// TxtRutChk(keepFocus) on exit.
void SetupRutBox(QLineEdit* box, bool keepFocus = true);

}  // namespace qsr
