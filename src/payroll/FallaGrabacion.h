// What a save that did not end well tells the clerk, in one place for every
// save of the program: its own sentence that nothing was stored with the
// cause after it, or, for a commit whose answer never came, only that
// nobody knows whether it was stored (see db/ConfirmacionIncierta.h).  The
// save holds a GuardadoQueAvisa while it writes, so that no statement of it
// shows the database's own box beside the save's one.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"

namespace qsr {

// For a commit whose answer never came, its own words alone (what the save
// meant to say of a failure could be false); else the save's own message.
std::string MensajeFallaGrabacion(const std::exception& e, const std::string& propio);
// The save's own message: its sentence that nothing was stored, then the
// cause as a paragraph of its own (the sentence alone when the cause is not
// known).
std::string MensajeFallaGrabacion(const std::string& noGrabado, const std::string& causa);

// Why the save failed, called with the error it caught: the failure its
// GuardadoQueAvisa kept out of a box (a statement's, or the guard's own
// check), else the caught error's.  Nothing for a refusal of a row another
// user changed (FilaCambiada) or a commit whose answer never came: those
// are no failure of the save, and the caller throws them on for the window
// to tell.
std::optional<std::string> CausaFallaGrabacion(const GuardadoQueAvisa& avisa, const std::exception& e);

}  // namespace qsr
