// Stopping a process at a chosen point and watching what it leaves behind.
// A file-system layer under the database engine counts every sync,
// truncation and deletion of a file (the steps of a commit: journal synced,
// file written and synced, journal removed, and with several files the
// super-journal), and the program's own critical points (a file renamed or
// removed) count too; the process kills itself with SIGKILL at the chosen
// event, as a power cut or a kill -9 would stop it.  Operations run in a
// child process, so each stop leaves the files exactly as a stopped program
// would, for the parent to examine.
#pragma once

#include <functional>
#include <string>

namespace qsr::test {

// Makes the counting layer the engine's default and listens to the critical
// points; from then on the process kills itself at event number objetivo
// (never when 0).
void InstalaCorte(long objetivo);
// Events counted since InstalaCorte.
long EventosCorte();

struct Salida {
    bool matado = false;  // ended by SIGKILL
    int senal = 0;        // the signal that ended it, 0 when it exited
    int codigo = -1;      // its exit code when it exited
    long eventos = 0;     // events it counted (when it exited)
};

// Runs trabajo in a child process with the counting layer installed, and
// waits for it.  objetivo: the event at which it kills itself (0 none).
// demoraUs: the parent kills it after this many microseconds (0 never).
// The child's result is trabajo's; an exception that escapes it ends the
// child with code 99.
Salida EnHijo(const std::function<int()>& trabajo, long objetivo, long demoraUs = 0);

// From now on no file of this process may be written past limiteBytes
// (RLIMIT_FSIZE with SIGXFSZ ignored): writes fail as on a full disk.
void LimitaArchivos(long long limiteBytes);

// Every table of every database file a data folder holds for its companies
// (the common file, and the file of each company row): its rows as a
// fingerprint, after the engine's integrity check of each file.  A company
// row whose file is missing shows as such.  problema gets the first failed
// check ("" when all passed).
std::string Huella(const std::string& carpetaDatos, std::string& problema);

}  // namespace qsr::test
