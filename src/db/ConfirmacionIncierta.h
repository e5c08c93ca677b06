// A save whose COMMIT was sent and whose answer never came (the server
// stopped answering, the connection was lost, or the clerk stopped the
// wait once it had gone): the server may have stored it or not.  That is
// an outcome of its own, neither a failure nor a success.  Whatever a save
// would say of a failure ("no se guardó ningún cambio", "no se modificó
// ningún dato") could be false, so the clerk is told only that nobody
// knows whether it was stored and how to find out; and what a window keeps
// of the rows it loaded may no longer be what is stored.  So it is with a
// write run alone, outside a transaction, whose answer never came once it
// was sent: the server carries it out as it reads it.  What a save tells
// of such a commit, and of a failure, is in payroll/FallaGrabacion.h.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace qsr {

// The error number of such a commit (the program's own, beside the
// engine's): the engine throws DbException with it and a whole sentence in
// the clerk's words that holds kNoSeSabeSiQuedoGrabado.
inline constexpr int32_t kDbConfirmacionIncierta = 3900;

bool EsConfirmacionIncierta(int32_t numero);
bool EsConfirmacionIncierta(const std::exception& e);

}  // namespace qsr
