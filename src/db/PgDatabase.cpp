// PostgreSQL behind the Database class: the connection (see
// PgDatabaseInterno.h for the rest of its work), opened with the session's
// settings, its answers waited for a slice at a time so that the clerk may
// stop a long wait, opened again when the server closed it between
// actions, and the server's errors told with the DAO numbers the program
// tests and in the clerk's words.
//
// The program's SQL is written for the embedded engine; the texts are
// brought to the server's forms by PgStatementText (SqlRewritePg.cpp), and
// the functions the embedded engine registers on each connection are
// server objects made with the schema (PgServerObjects.cpp).
#include "db/PgDatabase.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "common/Log.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbText.h"
#include "db/EsperaServidor.h"
#include "db/PgConexionInterno.h"
#include "db/PgDatabaseInterno.h"
#include "db/TextoConexion.h"

namespace qsr {

namespace {

struct StateRule {
    const char* state;  // SQLSTATE, or its class (two characters)
    int32_t number;
    const char* text;
};

const char kLockText[] =
    "No se pudo actualizar; los datos están bloqueados por otro usuario del servidor PostgreSQL.";

const StateRule kStateRules[] = {
    {"23505", kDaoDuplicateKey,
     "Los cambios no se realizaron porque crearían valores duplicados en el índice o la clave principal."},
    {"23502", kDaoNullField, "El campo no puede contener un valor nulo."},
    {"23503", kDaoForeignKey, "No se puede agregar o cambiar el registro porque falta un registro relacionado."},
    {"23514", kDaoValidation, "Una regla de validación impide el cambio."},
    {"42P01", kDaoObjectNotFound, "No se encontró el objeto."},
    {"42704", kDaoObjectNotFound, "No se encontró el objeto."},
    {"42P07", kDaoTableExists, "La tabla ya existe."},
    {"42710", kDaoObjectExists, "El objeto ya existe."},
    {"42701", kDaoFieldExists, "No se puede definir el campo más de una vez."},
    {"42703", kDaoTooFewParameters, "Campo desconocido en la instrucción SQL."},
    {"42883", 3085, "Función no definida en la expresión."},
    {"42601", kDaoSyntax, "Error de sintaxis en la instrucción SQL."},
    {"42804", kDaoTypeMismatch, "No coinciden los tipos de datos en la expresión."},
    {"22P02", kDaoTypeMismatch, "No coinciden los tipos de datos en la expresión."},
    {"55P03", kDaoLocked, kLockText},
    {"40001", kDaoLocked, kLockText},
    {"40P01", kDaoLocked, kLockText},
    {"25006", kDaoReadOnly, "No se puede actualizar. La base de datos es de sólo lectura."},
    {"42501", kDaoReadOnly, "No tiene permiso para cambiar estos datos en el servidor."},
    {"53100", kDaoDiskFull, "Se agotaron los recursos del servidor (disco lleno)."},
    {"3D000", kDaoCantOpen, "No existe la base de datos en el servidor."},
    {"28", kDaoCantOpen, "El servidor rechazó el usuario o la contraseña."},
    {"08", kDaoDiskIo, "Se perdió la conexión con el servidor PostgreSQL."},
};

const char kConexionIlegibleText[] =
    "No se pudo leer la conexión con el servidor de datos (Conexion, sección [DataBase] del archivo de "
    "configuración). Escríbala con las palabras de libpq (host=... port=... dbname=... user=...) o como dirección "
    "(postgresql://usuario:clave@servidor:puerto/base), con los caracteres @ : / ? # y % del usuario, de la clave, "
    "de la base o de un valor codificados (%40, %3A, %2F, %3F, %23 y %25), y la clave sólo en Clave, en password=... "
    "o entre el usuario y el servidor: un valor que no es la clave no puede tener un \":\" y luego una \"@\". O avise "
    "al administrador de la oficina.";

// A database call started from inside the hook of a wait for the server.
const char kEnEsperaText[] =
    "El programa espera la respuesta del servidor de datos; esta acción no se hizo. Vuelva a intentarla cuando "
    "termine la espera.";

bool IsLockState(const std::string& state) { return state == "55P03" || state == "40001" || state == "40P01"; }

}  // namespace

DbError PgError(const std::string& sqlState, const std::string& message) {
    const std::string& msg = message;
    for (const StateRule& r : kStateRules) {
        const size_t n = std::strlen(r.state);
        if (sqlState.compare(0, n, r.state) != 0) continue;
        int32_t number = r.number;
        const char* text = r.text;
        // "relation ... already exists" is also the server's word for an index.
        if (number == kDaoTableExists && msg.find("index") != std::string::npos) {
            number = kDaoIndexExists;
            text = "El índice ya existe.";
        }
        return DbError{number, text, kPgSource, 0};
    }
    return DbError{kDaoReserved, "Error del servidor de base de datos.", kPgSource, 0};
}

std::string PgConnectForLog(const std::string& connect) {
    // Read as libpq reads it, in either of its forms: an address holds its
    // password where no keyword names it.
    ParesConexion pares;
    if (!LeeTextoConexion(connect, pares)) return "texto de conexión ilegible";
    std::string out;
    for (const auto& [palabra, valor] : pares) {
        if (EsClaveConexion(palabra)) continue;
        if (!out.empty()) out += ' ';
        out += palabra + "=" + valor;
    }
    return out;
}

PgDatabase::PgDatabase(PGconn* conn, std::string connect, bool readOnly)
    : conn_(conn), connect_(std::move(connect)), readOnly_(readOnly) {
    name_ = PQdb(conn_) ? PQdb(conn_) : "";
    esperaMs_ = PgEsperaMaxima(conn_, &plazoMs_);
    // Sent as the server takes it (PgEsperaRespuesta): a server that
    // stops reading never holds the window in a send.
    PQsetnonblocking(conn_, 1);
}

PgDatabase::Llamada::Llamada(PgDatabase& db) : db_(db) {
    if (EnEsperaServidor()) ThrowDbError(kDaoReserved, kEnEsperaText, kPgSource);
    if (db_.llamadas_++ == 0) db_.detenida_ = false;
}

std::string PgDatabase::EngineVersion() {
    const int v = conn_ ? PQserverVersion(conn_) : 0;
    return "PostgreSQL " + std::to_string(v / 10000) + "." + std::to_string(v % 10000);
}

void PgDatabase::Close() {
    if (!conn_) return;
    // A recordset still reading keeps its rows.
    DrainStream();
    PQfinish(conn_);
    conn_ = nullptr;
    onItsWay_.reset();
    outcomes_.clear();
    transLevel_ = 0;
    lost_ = false;
    pending_.clear();
    cache_.clear();
    lru_.clear();
    kept_.clear();
}

void PgDatabase::CheckOpen() {
    DrainStream();
    if (!conn_)
        ThrowDbError(3420, "El objeto de base de datos ya no es válido (la base de datos está cerrada).",
                     kPgSource);
}

void PgDatabase::RefuseIfLost() {
    DrainStream();
    if (!lost_) {
        if (transLevel_ == 0) AseguraConexion();
        return;
    }
    // A lost connection's text already says the save was given up.
    if (lostError_.Number == kDaoDiskIo) ThrowDbError(lostError_.Number, lostError_.Description, kPgSource);
    ThrowDbError(lostError_.Number,
                 "El servidor PostgreSQL revirtió la transacción en curso por un error anterior; no se grabó "
                 "nada de ella. " + lostError_.Description,
                 kPgSource, lostError_.HelpContext);
}

// A connection lost while in use: the clerk's text (the server and port,
// what became of the work, what to do); libpq's goes to the log.
DbError PgDatabase::ConexionPerdida(const std::string& detail) {
    // A connection the watch cut is a server that did not answer in time.
    if (const int64_t cortadaMs = PgEsperaCortada(); cortadaMs > 0) {
        WriteLog("PostgreSQL: " + detail);
        return DbError{kDaoDiskIo,
                       PgMensajeSinRespuestaEnPlazo(conn_, cortadaMs, true, transLevel_ > 0),
                       kPgSource, 0};
    }
    return DbError{kDaoDiskIo, PgMensajeConexionPerdida(conn_, transLevel_ > 0, detail), kPgSource, 0};
}

// Outside a transaction, a connection the server closed (it restarted,
// or a wait for it was cut) is opened again, once per action, before
// the action's statement; the session's settings go with it and the
// statements prepared on the old one are forgotten.  A server that is
// still away throws the clerk's text.
void PgDatabase::AseguraConexion() {
    if (!conn_ || onItsWay_ || PgConexionViva(conn_)) return;
    WriteLog("PostgreSQL: la conexión con el servidor (" + PgDondeServidor(conn_) + ") se cerró; se vuelve a conectar.");
    cache_.clear();
    lru_.clear();
    kept_.clear();
    pending_.clear();
    const bool detenida = PgEsperaConexion(conn_, true);
    if (PQstatus(conn_) != CONNECTION_OK) {
        const DbError e{kDaoDiskIo,
                        detenida ? PgMensajeEsperaDetenida(conn_, false)
                                 : PgMensajeSinRespuesta(conn_, PQerrorMessage(conn_)),
                        kPgSource, 0};
        DbErrors().assign(1, e);
        throw DbException(e);
    }
    try {
        PgPreparaSesion(conn_, readOnly_);
    } catch (const DbException&) {
        const DbError e{kDaoDiskIo, PgMensajeSinRespuesta(conn_, PQerrorMessage(conn_)), kPgSource, 0};
        DbErrors().assign(1, e);
        throw DbException(e);
    }
    esperaMs_ = PgEsperaMaxima(conn_, &plazoMs_);
    PQsetnonblocking(conn_, 1);
    WriteLog("PostgreSQL: conexión restablecida (" + PgDondeServidor(conn_) + ").");
}

void PgDatabase::FailResult(const PGresult* r, bool confirmando, bool suelta, bool anota) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    std::string msg = r ? PQresultErrorMessage(r) : "";
    if (msg.empty() && conn_) msg = PQerrorMessage(conn_);
    const bool viva = conn_ && PQstatus(conn_) == CONNECTION_OK;
    const std::string st = state ? state : (conn_ && !viva ? "08006" : "");
    const DbError delServidor = PgError(st, msg);
    DbError e = delServidor;
    // A COMMIT that the server answered with its error stored nothing; one
    // whose answer never came (stopped, or the connection lost) may have
    // been stored.  So may a write run alone, outside a transaction: the
    // server carries it out as it reads it, answer or not.
    if ((confirmando || suelta) && !(state && viva) && (detenida_ || !viva)) {
        e = DbError{kDbConfirmacionIncierta,
                    PgMensajeConfirmacionIncierta(conn_, detenida_, msg, PgEsperaCortada(), suelta && !confirmando),
                    kPgSource, 0};
        DbErrors().assign(1, e);
        throw DbException(e);
    }
    if (detenida_) {
        // The clerk stopped the wait: whatever the server said (the
        // cancellation, or nothing before the connection was cut), the
        // action is not done, and a transaction under way is given up.
        WriteLog("PostgreSQL: " + msg);
        e = DbError{kDaoDiskIo, PgMensajeEsperaDetenida(conn_, transLevel_ > 0 || confirmando), kPgSource, 0};
        if (transLevel_ > 0) {
            lost_ = true;
            lostError_ = e;
            pending_.clear();
            txnWritten_.clear();
            if (conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
                PgResult back(EsperaExec("ROLLBACK"));
            }
        }
        DbErrors().assign(1, e);
        throw DbException(e);
    }
    const bool perdida = st.compare(0, 2, "08") == 0 || (conn_ && PQstatus(conn_) == CONNECTION_BAD);
    if (perdida) e = ConexionPerdida(msg);
    // The server ended the statement at its own time-out (the clerk's
    // stop, which it also answers so, was told above).
    if (st == "57014" && plazoMs_ > 0) {
        WriteLog("PostgreSQL: " + msg);
        // Told whole, as a server that does not answer is.
        e = DbError{kDaoDiskIo, PgMensajeSinRespuestaEnPlazo(conn_, plazoMs_, false, transLevel_ > 0),
                    kPgSource, 0};
    }
    if (perdida && transLevel_ > 0) {
        lost_ = true;
        lostError_ = e;
        pending_.clear();
        txnWritten_.clear();
    } else if (transLevel_ > 0 && IsLockState(st)) {
        // The server gives up the whole transaction on a lock it could
        // not get or a conflict with another session; so does this
        // connection: nothing of it is written, and the caller is told
        // that another clerk's save holds those rows.
        e.Description = PgMensajeDatosBloqueados(conn_, msg);
        lost_ = true;
        lostError_ = e;
        pending_.clear();
        txnWritten_.clear();
        if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
            PGresult* rb = EsperaExec("ROLLBACK");
            PQclear(rb);
        }
    }
    // The server's refusal, told in the program's words: its own text is
    // for the log (the texts that replaced it wrote theirs).
    if (anota && e.Description == delServidor.Description) PgAnotaError(st, msg);
    DbErrors().assign(1, e);
    throw DbException(e);
}

// libpq's PQexec family, its answers waited for a slice at a time
// (PgEsperaRespuesta) so that the window is told of a long wait and the
// clerk may stop it: the last result of what was sent, or null when it
// could not be sent (PQerrorMessage says why).
PGresult* PgDatabase::EsperaExec(const char* sql) {
    Libre();
    return Respuesta(PQsendQuery(conn_, sql));
}

PGresult* PgDatabase::EsperaParams(const char* sql, int n, const Oid* types, const char* const* values,
                                   const int* lengths, const int* formats, int resultFormat) {
    Libre();
    return Respuesta(PQsendQueryParams(conn_, sql, n, types, values, lengths, formats, resultFormat));
}

PGresult* PgDatabase::EsperaPrepared(const char* name, int n, const char* const* values, const int* lengths,
                                     const int* formats, int resultFormat) {
    Libre();
    return Respuesta(PQsendQueryPrepared(conn_, name, n, values, lengths, formats, resultFormat));
}

PGresult* PgDatabase::EsperaPrepare(const char* name, const char* sql, int n, const Oid* types) {
    Libre();
    return Respuesta(PQsendPrepare(conn_, name, sql, n, types));
}

PGresult* PgDatabase::EsperaDescribe(const char* name) {
    Libre();
    return Respuesta(PQsendDescribePrepared(conn_, name));
}

// The results of an earlier command that nobody read are let go, as
// PQexec does, so that the next one can be sent.
void PgDatabase::Libre() {
    while (!PQisBusy(conn_)) {
        PGresult* r = PQgetResult(conn_);
        if (!r) break;
        PQclear(r);
    }
}

PGresult* PgDatabase::Respuesta(bool sent) {
    if (!sent) {
        // Never taken for done, nor for a refusal of the server's.
        PgCortaConexion(conn_, "una instrucción");
        return nullptr;
    }
    PGresult* last = nullptr;
    while (PGresult* r = Siguiente()) {
        PQclear(last);
        last = r;
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH ||
            PQstatus(conn_) == CONNECTION_BAD)
            break;
    }
    return last;
}

// The next result of what was sent, once it is all there.
PGresult* PgDatabase::Siguiente() {
    // A lock another session holds is waited for as long as the session's
    // lock_timeout (PgPreparaSesion), which the box names beside the time-out.
    detenida_ = PgEsperaRespuesta(conn_, esperaMs_, PgEsperaBloqueoMs(plazoMs_), detenida_);
    return PQgetResult(conn_);
}

void PgExec(PGconn* conn, const std::string& sql) {
    PgResult r(PQexec(conn, sql.c_str()));
    const ExecStatusType st = PQresultStatus(r.r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const char* state = PQresultErrorField(r.r, PG_DIAG_SQLSTATE);
        const DbError e = PgError(state ? state : "", PQresultErrorMessage(r.r));
        PgAnotaError(state ? state : "", PQresultErrorMessage(r.r));
        DbErrors().assign(1, e);
        throw DbException(e);
    }
}

void PgPreparaSesion(PGconn* conn, bool readOnly) {
    PgVigilaDespedida(conn);
    PgExec(conn, "SET client_encoding = 'UTF8'");
    PgExec(conn, "SET standard_conforming_strings = on");
    // A lock another session holds is waited for this long, then the
    // statement fails with the lock error (3218), told as another clerk's
    // save under way rather than as a server that did not answer.
    PgExec(conn, "SET lock_timeout = '" + std::to_string(PgEsperaBloqueoMs(PgPlazoSentencia(conn))) + "ms'");
    if (readOnly) PgExec(conn, "SET default_transaction_read_only = on");
}

DbRef OpenPgDatabase(const DbOpenOptions& options) {
    DbErrorsRefresh();
    if (EnEsperaServidor())
        ThrowDbError(kDaoReserved, kEnEsperaText, kPgSource);
    // A text libpq cannot read would come back quoted in its complaint,
    // password and all: it is refused here in the program's words.
    ParesConexion pares;
    if (!LeeTextoConexion(options.connect, pares)) {
        WriteLog("PostgreSQL: no se pudo leer el texto de conexión");
        ThrowDbError(kDaoCantOpen, kConexionIlegibleText, kPgSource);
    }
    PGconn* conn = PQconnectStart(options.connect.c_str());
    const bool detenida = PgEsperaConexion(conn, false);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // Never the connect text itself: it may carry the password.
        const std::string msg = detenida ? PgMensajeEsperaDetenida(conn, false)
                                         : PgMensajeSinConexion(conn, PgConnectForLog(options.connect));
        PQfinish(conn);
        ThrowDbError(kDaoCantOpen, msg, kPgSource);
    }
    try {
        PgPreparaSesion(conn, options.readOnly);
        PgInstallServerObjects(conn, options.readOnly);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    return std::make_shared<PgDatabase>(conn, options.connect, options.readOnly);
}

}  // namespace qsr
