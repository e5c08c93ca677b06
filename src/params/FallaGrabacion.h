// The one box of a parameter save that failed: the window's sentence that
// nothing was saved, and the cause once, in the clerk's words.  The save
// holds a GuardadoQueAvisa while it writes, so that no statement of it
// shows the database's own box beside the window's.
#pragma once

#include <exception>
#include <string>

#include "db/DbSession.h"

namespace qsr {

// Why the save failed, called with the error it caught (inside its catch):
// the failure its GuardadoQueAvisa kept out of a box (a statement's, or the
// guard's own check), else the caught error's.  A refusal of a row another
// user changed (FilaCambiada) and a commit whose answer never came are no
// failure of the save: they are thrown on, for the window to tell.
std::string CausaFallaGrabacion(const GuardadoQueAvisa& avisa, const std::exception& e);

// The window's box: noGrabado, then the cause as a paragraph of its own
// (noGrabado alone when the cause is not known).
std::string MensajeNoGrabado(const std::string& noGrabado, const std::string& causa);

}  // namespace qsr
