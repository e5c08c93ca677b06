// Text boxes and the edit state of windows: viewing or editing mode for a
// whole window, locked boxes, grey hints in empty boxes, amount boxes that
// show plain numbers while edited and formatted amounts otherwise, checks of
// names and required fields, and the data-changed flags after a load.
// Routines that rewrite a box's text keep its DataChanged flag as it was, so
// that only the user's own edits mark a record as changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;
class QLineEdit;

namespace qsr {

// Editing (true) or viewing (false) mode of every control of the window:
// text boxes unlocked and white, or locked on the window's colour; combo
// boxes and editable grids unlocked or locked; lists, check boxes and option
// buttons enabled or disabled; command buttons enabled or disabled, except
// the cancel, close, print, preview and copy buttons and any button whose
// property "Cancel" is true, which stay as they are.
void SetFormEdit(QWidget* form, bool editable);
// Locks a box with its look (button face, arrow pointer, out of the Tab
// order) or unlocks it (window background, in the Tab order).
void TxtLock(QWidget* box, bool lock);
void TxtReadOnly(QWidget* box, bool lock);
// Hint boxes (Tag "#PH"): the tool tip shows in grey while the box is empty
// and left; called with entering true on focus in, false on focus out.
void TxtPlaceholder(QLineEdit* box, bool entering);
// Selects the whole text, then TxtPlaceholder(box, true).
void TxtSelAll(QWidget* control);
// The value of a hint box: "" while its hint shows (and for other boxes).
std::string TxtPhValue(const QLineEdit* box);
// Focus-in of an amount box: the plain number, all selected.  A text that
// is no number stays as typed.
void TxtNumNorm(QLineEdit* box);
// Focus-out of an amount box: "#,##0" or with the given decimals.  A text
// that is no number stays as typed.
void TxtFmtMonto(QLineEdit* box, uint8_t decimals);

// kMsgNumeroInvalido (common/Numbers.h) for an enabled, unlocked box whose text is no number
// (LeeMonto); "" otherwise.
std::string MontoRechazado(const QLineEdit* box);
// Wires a box that stores a figure: alEntrar (the plain number, TxtNumNorm,
// when not given) on entry; on leaving, a text that is no number is kept
// and refused with kMsgNumeroInvalido, any other runs alSalir (the
// window's format and rules).  A save refuses the text too
// (CajasListasParaGrabar, BoxEntryHook.h).  A box that takes another form
// of figure (hours as "1:30") gives its own rechazo.
void SetupMontoBox(QLineEdit* box, std::function<void()> alSalir, std::function<void()> alEntrar = {},
                   std::function<std::string()> rechazo = {});
// A name of at least two characters starting with a letter; with ask the
// user may confirm a shorter or odd name (an untouched box passes).
bool TxtChkNombre(QLineEdit* box, const std::string& fieldName, bool ask);
// True when the trimmed text is longer than minLength; else the message
// (when not empty) and the focus back on the box.
bool TxtObligatorio(QLineEdit* box, const std::string& message, int32_t minLength);
// Light yellow for a required control, the window background otherwise.
void SetBackReq(QWidget* control, bool required);
// DataChanged false on every control of the window (and tracked from now on).
void ClearDataChanged(QWidget* form);

}  // namespace qsr
