// Date text boxes: a plain text box keeps its date's day number as decimal
// text in its hidden DataField slot and shows the date "dd mmm yyyy"; while
// it has the focus it shows the editing form dd/mm/yyyy, and on leaving it
// the typed text is read back (day, month, year; see ParseFecha).  A text
// that is no date is refused with "Fecha inválida." and the box keeps the
// date it held (an emptied box is no date).  A month box keeps the
// first of a month and shows "mmm yyyy".  A box that is disabled or locked is
// never rewritten; the box's DataChanged stays as the user's typing left it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "grid/DateText.h"

class QLineEdit;

namespace qsr {

inline constexpr const char* kMsgFechaInvalida = "Fecha inválida.";

// Focus-in: the day number of the box; an editable box shows the editing form.
int32_t TxGetDate(QLineEdit* box);
// Focus-out: the day number of the typed text (0 or less: no date) and the
// box in its shown form.  The second argument is not used.
int32_t TxReadDate(QLineEdit* box, bool unused = true, bool bMonth = false);
// Shows a date (0 or less empties the box); an editable box without a
// length limit gets one of the format's length plus one.
void TxSetDate(QLineEdit* box, double date, const std::string& fmt = kFmtFechaBox);
// The same for the first of the date's month; the length limit is not set.
void TxSetMonth(QLineEdit* box, double date, const std::string& fmt = kFmtMesBox);
// The day number of the box for saving; an empty box gets the required or
// the normal background and gives 0.
int32_t TxDateVal(QLineEdit* box, bool bRequired);

// Wires a box: TxGetDate on entry, TxReadDate on exit (then onRead with its
// result, for what depends on the date), KeyFecha on typed and pasted text.
void SetupDateBox(QLineEdit* box, bool bMonth = false, std::function<void(int32_t)> onRead = {});

}  // namespace qsr
