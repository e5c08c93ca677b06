// The server connection's own chores, apart from statements and results:
// the clerk's texts of a server that cannot be reached or was lost (in
// Spanish, naming the server and port, never libpq's English nor a
// statement: those go to the log), the check that an idle connection is
// still there before a statement is sent, and the watch over a call that
// waits for the server longer than its time-out allows.  Only the server
// engine includes this header.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>

namespace qsr {

// The settings every connection of the program runs with, set when it is
// opened and again when it is opened anew.  Throws DbException.
void PgPreparaSesion(PGconn* conn, bool readOnly);

// "servidor db1, puerto 5432" of a connection (also a failed one).
std::string PgDondeServidor(const PGconn* conn);

// The clerk's text of a connection that could not be opened: which server,
// why in Spanish (the server refused the user, naming it, and the clerk is
// sent to the server's administrator; the database does not exist there;
// the server does not answer), and what to do.  libpq's own text is
// written to the log.
std::string PgMensajeSinConexion(PGconn* conn, const std::string& connectForLog);

// The clerk's text of a connection lost while in use: inTransaction says
// the save in progress was given up whole.  detail (libpq's) goes to the
// log only.
std::string PgMensajeConexionPerdida(const PGconn* conn, bool inTransaction, const std::string& detail);

// The clerk's text of a COMMIT sent whose answer never came: the clerk
// stopped the wait (detenida) or the connection was lost.  The server may
// have stored the transaction or not; the text says that this is not known
// and how to see it.  detail (libpq's) goes to the log only.
// msSinRespuesta: the connection was cut after that long a wait.  suelta:
// what was sent is a write of its own, outside a transaction, not a COMMIT.
std::string PgMensajeConfirmacionIncierta(const PGconn* conn, bool detenida, const std::string& detail,
                                         int64_t msSinRespuesta = 0, bool suelta = false);

// The server's own text of an error it answered (in its language, with the
// statement's context), written to the log: the clerk's text is the
// program's (PgError).
void PgAnotaError(const std::string& sqlState, const std::string& message);

// The clerk's text of a lost connection that could not be opened again:
// a server that does not answer, or one that refused the user (detail,
// libpq's text, tells which, and goes to the log).
std::string PgMensajeSinRespuesta(const PGconn* conn, const std::string& detail);

// A connection that would not take what was to be sent (libpq refused it,
// the connection still standing): what the server holds of it is no longer
// known, so it is cut (the server takes back a transaction left open), and
// the call under way fails as on a connection lost, a COMMIT as one whose
// answer never came; que names what was not sent, for the log.
void PgCortaConexion(PGconn* conn, const char* que);

// A goodbye the server sends on the idle connection (a FATAL or PANIC: the
// session ended by an administrator, a shutdown or restart, an idle
// time-out) makes it count as lost from then on, as its close would, which
// may arrive later or not at all.  Other notices go where libpq sends them.
// Set with the session's settings (PgPreparaSesion).
void PgVigilaDespedida(PGconn* conn);

// Whether an idle connection (no statement under way, nothing pending)
// still stands: a server that shut down or restarted, or ended the
// session, has closed it or said goodbye on it (PgVigilaDespedida), which
// the socket tells without a round trip.
bool PgConexionViva(PGconn* conn);

// The clerk's text of a wait for the server that the clerk stopped:
// inTransaction says the save in progress was given up whole.
std::string PgMensajeEsperaDetenida(const PGconn* conn, bool inTransaction);

// The server asked to cancel what a connection runs, the request made
// aside.  When the server has it (PQcancel returned), it has either stopped
// the statement or, were the statement over, will drop it before it reads
// the connection's next one; until then a late request could stop a later
// statement.
class PgCancelacion {
public:
    explicit PgCancelacion(PGconn* conn);
    // Waits a moment for the request to be delivered; one that is not has
    // conn's connection cut instead, so that it cannot stop what is sent
    // next (the log names que, what was being cancelled).
    void EntregadaOCorta(PGconn* conn, const char* que);

private:
    struct Estado;
    std::shared_ptr<Estado> estado_;
};

// Waits until conn can give, without blocking, the next result of what was
// sent (or the connection failed), a slice at a time: data still to send
// is sent as the server takes it, and between slices the wait's hook
// (EsperaServidor.h) is told; an answer that is there at once costs no
// slice and no hook.  When the hook stops the wait, the statement is
// cancelled on the server and the answer (the cancellation's error) is
// waited for a moment more; a server that gives none has the connection
// cut.  detenida: this call of the program was stopped already (its
// later waits get only that moment).  limiteMs and bloqueoMs (the lock
// wait's end, EsperaServidor::bloqueoMs) are told to the hook.
// Returns whether the wait was stopped, now or before.
bool PgEsperaRespuesta(PGconn* conn, int64_t limiteMs, int64_t bloqueoMs, bool detenida);

// Opens conn, a slice at a time as PgEsperaRespuesta waits: one begun by
// PQconnectStart, or (reset) the connection opened anew.  The hook is told
// of a long wait and may stop it; the connect time-out of conn (libpq's
// connect_timeout, for each of its servers) ends it, as PQconnectdb would.
// PQstatus then tells whether it opened.  Returns whether the clerk stopped
// it.
bool PgEsperaConexion(PGconn* conn, bool reset);

// The server's time-out for a statement of the connection, in
// milliseconds; 0 none.
int64_t PgPlazoSentencia(PGconn* conn);

// How long a statement waits for a lock another session holds (another
// clerk's save of the same rows): a little less than the statement's
// time-out plazoMs (0 none), so that the server tells the lock it could not
// get rather than its time-out; at most 15 seconds.
int64_t PgEsperaBloqueoMs(int64_t plazoMs);

// The clerk's text of a save the server gave up because rows it had to
// write were held by another session (a lock not got in time, a conflict):
// nothing of it was stored, and it may be saved again in a moment.
// detail (the server's) goes to the log only.
std::string PgMensajeDatosBloqueados(const PGconn* conn, const std::string& detail);

// The longest wait for one answer of the server, in milliseconds: the
// connection's statement time-out plus a margin for the answer to arrive;
// 0 (no watch) when the connection has no time-out.
// plazoMs, when given, receives the time-out itself (0 none).
int64_t PgEsperaMaxima(PGconn* conn, int64_t* plazoMs = nullptr);

// While it lives, a call that waits for the server longer than ms is cut:
// the connection's socket is shut, so the call returns with the connection
// lost (a server that stopped answering, say frozen or cut off, would
// otherwise be waited for without end).  ms 0 watches nothing.
class PgVigilaEspera {
public:
    PgVigilaEspera(PGconn* conn, int64_t ms);
    ~PgVigilaEspera();
    PgVigilaEspera(const PgVigilaEspera&) = delete;
    PgVigilaEspera& operator=(const PgVigilaEspera&) = delete;

private:
    uint64_t id_ = 0;
    int64_t ms_ = 0;
    const PgVigilaEspera* antes_ = nullptr;  // the watch this one is inside of, on this thread
    friend int64_t PgEsperaCortada();
};

// The length, in milliseconds, of the wait the innermost live watch of
// this thread cut; 0 when it cut nothing.  A connection lost that way is a
// server that did not answer in time, and is told as such.
int64_t PgEsperaCortada();

// The clerk's text for a server that did not answer within ms: the
// wait was given up and the connection cut (cortada), or the server ended
// the statement at its own time-out.  In a transaction, a cut gives it up
// whole.
std::string PgMensajeSinRespuestaEnPlazo(const PGconn* conn, int64_t ms, bool cortada, bool inTransaction);

}  // namespace qsr
