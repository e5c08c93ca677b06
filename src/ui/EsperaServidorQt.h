// The window's side of a wait for the data server (db/EsperaServidor.h).
// A wait longer than a moment shows a box over the program: the server it
// waits for, the time waited against the time-out, and "Detener".  While
// it is up the program's windows are painted and nothing else of the
// program runs: their input, timers and calls put off for later go to the
// box alone or wait until it is gone.
#pragma once

#include <cstdint>

class QProgressDialog;

namespace qsr {

// How long a wait goes before the box shows.
constexpr int64_t kEsperaAntesDeCajaMs = 1500;

// Installs the box as the hook of the server's waits.  Call once after the
// QApplication exists (InstallUiServices does).
void InstalaEsperaServidor();

// The box of the wait under way; null when none is shown.
QProgressDialog* CajaEsperaServidor();

}  // namespace qsr
