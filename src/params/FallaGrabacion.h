// The one box of a parameter save that failed: the window's sentence that
// nothing was saved, and the cause once, in the clerk's words
// (MensajeFallaGrabacion).  The save holds a GuardadoQueAvisa while it
// writes, so that no statement of it shows the database's own box beside
// the window's.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"

namespace qsr {

// Why the save failed, called with the error it caught: the failure its
// GuardadoQueAvisa kept out of a box (a statement's, or the guard's own
// check), else the caught error's.  Nothing for a refusal of a row another
// user changed (FilaCambiada) or a commit whose answer never came: those
// are no failure of the save, and the caller throws them on for the window
// to tell.
std::optional<std::string> CausaFallaGrabacion(const GuardadoQueAvisa& avisa, const std::exception& e);

}  // namespace qsr
