// A wait for the data server's answer, told to whoever shows it.  The
// server engine waits for each answer in short slices; between them it
// tells the wait's hook (set once by the program's window layer) how long
// it has waited, and goes on while the hook says so.  A statement answered
// at once never reaches the hook.  Stopped, the statement is cancelled on
// the server (the connection is cut if the server does not answer that
// either) and the call fails with the clerk's text that nothing of the
// action was completed (inside a transaction: the transaction is given up
// whole).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qsr {

struct EsperaServidor {
    int64_t esperadoMs = 0;  // since the statement was sent
    int64_t limiteMs = 0;    // when the wait is cut by the time-out; 0 none
    // When a wait for rows another session holds (another clerk's save of
    // them) ends with the server's answer that it could not get them; 0 none.
    // Past it, the wait is not for them.
    int64_t bloqueoMs = 0;
    std::string donde;       // "servidor db1, puerto 5432"
    bool termina = false;    // the wait is over: the last word of a wait told before
};

// Called between the slices of a wait (and once more with termina when a
// wait it was told of ends); false stops the wait.  It must start no
// database call: one started from it fails at once.  Empty: the waits go
// on without a word (the time-out still cuts them).
using GanchoEspera = std::function<bool(const EsperaServidor&)>;

void FijaEsperaServidor(GanchoEspera gancho);

// The hook is being run on this thread (a database call now would come
// from inside a wait).
bool EnEsperaServidor();

// The length of a slice of a wait, in milliseconds.
constexpr int64_t kTajadaEsperaMs = 100;

}  // namespace qsr
