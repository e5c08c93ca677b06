// The window's side of a wait for the data server (db/EsperaServidor.h).
// A wait longer than a moment shows a box over the program: the server it
// waits for, the time waited against the time-out, and "Detener".  The box
// runs inside the server call, so while it is up the program's windows
// get only what paints them and keeps their shape, and nothing of the
// program runs from the event queue:
// - the clerk's input elsewhere (keys, clicks, shortcuts, drops) is
//   dropped, and a window's close is refused: only the box answers;
// - timers and socket notices wait: Qt gives them again, so a timer fires
//   once the box is gone;
// - a call queued for later (a queued signal, a queued invokeMethod,
//   QTimer::singleShot with no delay) or a custom event, for anything but
//   the box, is refused and the log names its receiver: Qt cannot keep it
//   for after the wait, and run now it would run inside the server call;
// - objects whose deletion was put off with deleteLater may go during the
//   wait, as Qt decides.
#pragma once

#include <cstdint>

#include "db/EsperaServidor.h"

class QProgressDialog;

namespace qsr {

// How long a wait goes before the box shows.
constexpr int64_t kEsperaAntesDeCajaMs = 1500;

// Installs the box as the hook of the server's waits.  Call once after the
// QApplication exists (InstallUiServices does).
void InstalaEsperaServidor();

// The box of the wait under way; null when none is shown.
QProgressDialog* CajaEsperaServidor();

// The hook InstalaEsperaServidor installs, for a wait told by hand (the
// tests of the box).
bool GanchoCajaEspera(const EsperaServidor& espera);

}  // namespace qsr
