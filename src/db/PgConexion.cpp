// The server connection's own chores (see PgConexionInterno.h).
#include "db/PgConexionInterno.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "common/Log.h"
#include "common/Msg.h"
#include "db/EsperaServidor.h"

namespace qsr {

namespace {

using Reloj = std::chrono::steady_clock;

std::string Recortado(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

bool Tiene(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

// A wait of ms milliseconds in whole seconds, rounded up: "3 segundos",
// "1 segundo".
std::string Segundos(int64_t ms) {
    const int64_t s = (ms + 999) / 1000;
    return std::to_string(s) + (s == 1 ? " segundo" : " segundos");
}

const char kQueHacer[] =
    "Espere un momento y vuelva a intentarlo; si el servidor sigue sin responder, avise al administrador de la "
    "oficina.";

// The watch over the waits: one thread for the process that looks a few
// times a second (statements begin and end far more often than that, and
// are not to wake it) and shuts the socket of a wait past its end.
struct Vigia {
    struct Espera {
        int fd = -1;
        Reloj::time_point fin;
        bool cortada = false;
    };
    static constexpr std::chrono::milliseconds kPaso{200};
    std::mutex m;
    std::condition_variable cv;
    std::map<uint64_t, Espera> esperas;
    uint64_t ultima = 0;
    bool andando = false;

    void Corre() {
        std::unique_lock<std::mutex> lk(m);
        for (;;) {
            cv.wait_for(lk, kPaso);
            const Reloj::time_point ahora = Reloj::now();
            for (auto& [id, e] : esperas) {
                if (e.cortada || e.fin > ahora) continue;
                // The call waiting on it returns with the connection lost.
                ::shutdown(e.fd, SHUT_RDWR);
                e.cortada = true;
            }
        }
    }
};

// Never destroyed: the thread may still wait on it while the program ends.
Vigia& ElVigia() {
    static Vigia* v = new Vigia;
    return *v;
}

GanchoEspera& ElGancho() {
    static GanchoEspera g;
    return g;
}

thread_local bool tEnGancho = false;

// How long a stopped statement's cancellation is given to be answered
// before the connection is cut.
constexpr std::chrono::milliseconds kGraciaDetenida{500};


// Tells the hook, with this thread marked as inside it.
bool Avisa(const EsperaServidor& e) {
    const GanchoEspera& g = ElGancho();
    if (!g || tEnGancho) return true;
    struct Marca {
        Marca() { tEnGancho = true; }
        ~Marca() { tEnGancho = false; }
    } marca;
    try {
        return g(e);
    } catch (const std::exception& ex) {
        WriteLog(std::string("Espera del servidor: ") + ex.what());
        return true;
    }
}

}  // namespace

void FijaEsperaServidor(GanchoEspera gancho) { ElGancho() = std::move(gancho); }

bool EnEsperaServidor() { return tEnGancho; }

std::string PgDondeServidor(const PGconn* conn) {
    const char* host = conn ? PQhost(conn) : nullptr;
    const char* port = conn ? PQport(conn) : nullptr;
    std::string s = "servidor ";
    s += host && *host ? host : "local";
    if (port && *port) s += std::string(", puerto ") + port;
    return s;
}

namespace {

// libpq's text of a failed connection, as PgEsperaConexion has it made:
// the server's refusal with its SQLSTATE after the severity ("FATAL:
// 28000: role ... is not permitted to log in"), then the place in the
// server's source, which is left out.
struct FallaConexion {
    std::string estado;   // the last SQLSTATE the server gave, "" for none
    std::string detalle;  // the text for the log, on one line
};

bool EsCaracterEstado(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

FallaConexion LeeFalla(const std::string& texto) {
    FallaConexion f;
    std::string sinLugar;
    for (size_t desde = 0; desde < texto.size();) {
        const size_t fin = texto.find('\n', desde);
        const std::string linea = texto.substr(desde, fin == std::string::npos ? fin : fin - desde + 1);
        if (linea.rfind("LOCATION:", 0) != 0) sinLugar += linea;
        if (fin == std::string::npos) break;
        desde = fin + 1;
    }
    f.detalle = Recortado(sinLugar);
    // The severity is in the server's language; the SQLSTATE is not.
    for (size_t p = sinLugar.find(":  "); p != std::string::npos; p = sinLugar.find(":  ", p + 1)) {
        const size_t e = p + 3;
        if (sinLugar.size() >= e + 7 && sinLugar.compare(e + 5, 2, ": ") == 0 &&
            std::all_of(sinLugar.begin() + static_cast<std::ptrdiff_t>(e),
                        sinLugar.begin() + static_cast<std::ptrdiff_t>(e + 5), EsCaracterEstado))
            f.estado = sinLugar.substr(e, 5);
    }
    return f;
}

// The server would not let the connection's user in: a user it may not
// log in (created NOLOGIN), a password it did not take or was not given,
// a refusal of its pg_hba.conf.  Waiting does not change that: the clerk
// is sent to whoever keeps the server.
bool LoginRechazado(const PGconn* conn, const FallaConexion& f) {
    return f.estado.compare(0, 2, "28") == 0 || (conn && PQconnectionNeedsPassword(conn)) ||
           Tiene(f.detalle, "password") || Tiene(f.detalle, "authentication");
}

// The refusal's cause and what to do, naming the user (never the password).
std::string TextoLoginRechazado(const PGconn* conn) {
    const char* user = conn ? PQuser(conn) : nullptr;
    return std::string("el servidor rechazó al usuario ") +
           (user && *user ? "\"" + std::string(user) + "\"" : std::string("de la conexión")) +
           ".\r\nPida al administrador del servidor de datos que revise si ese usuario puede entrar y con qué "
           "clave, o revise el usuario y la clave de la sección [DataBase] del archivo de configuración (Conexion y "
           "Clave).";
}

}  // namespace

std::string PgMensajeSinConexion(PGconn* conn, const std::string& connectForLog) {
    const FallaConexion falla = LeeFalla(conn ? PQerrorMessage(conn) : "sin memoria");
    const std::string& detalle = falla.detalle;
    WriteLog("PostgreSQL: no se pudo conectar (" + connectForLog + "): " + detalle);
    const std::string donde = PgDondeServidor(conn);
    const std::string inicio = "No se pudo conectar con el servidor de datos (" + donde + "): ";
    const char* db = conn ? PQdb(conn) : nullptr;
    const char* user = conn ? PQuser(conn) : nullptr;
    std::string razon;
    bool configuracion = true;
    if (Tiene(detalle, "database") && Tiene(detalle, "does not exist")) {
        razon = std::string("no existe la base de datos \"") + (db ? db : "") + "\" en el servidor";
    } else if (Tiene(detalle, "role") && Tiene(detalle, "does not exist")) {
        razon = std::string("el servidor no conoce al usuario \"") + (user ? user : "") + "\"";
    } else if (LoginRechazado(conn, falla)) {
        return inicio + TextoLoginRechazado(conn);
    } else if (Tiene(detalle, "too many") || Tiene(detalle, "starting up") || Tiene(detalle, "shutting down")) {
        razon = "el servidor no acepta conexiones en este momento";
        configuracion = false;
    } else {
        razon = "el servidor no responde";
        configuracion = false;
    }
    return inicio + razon + ".\r\n" +
           (configuracion ? "Revise la conexión (Conexion) y la clave (Clave) de la sección [DataBase] del archivo de "
                            "configuración, o avise al administrador de la oficina."
                          : std::string(kQueHacer));
}

std::string PgMensajeConexionPerdida(const PGconn* conn, bool inTransaction, const std::string& detail) {
    WriteLog("PostgreSQL: se perdió la conexión (" + PgDondeServidor(conn) + "): " + Recortado(detail));
    return "Se perdió la conexión con el servidor de datos (" + PgDondeServidor(conn) + "). " +
           (inTransaction ? "Lo que se estaba grabando se anuló entero: no se grabó nada de ello."
                          : "La última acción no se completó.") +
           "\r\n" + kQueHacer;
}

std::string PgMensajeConfirmacionIncierta(const PGconn* conn, bool detenida, const std::string& detail,
                                         int64_t msSinRespuesta, bool suelta) {
    const bool enPlazo = !detenida && msSinRespuesta > 0;
    WriteLog("PostgreSQL: " +
             std::string(detenida  ? "se detuvo la espera"
                         : enPlazo ? "el servidor no respondió a tiempo y se cortó la conexión"
                                   : "se perdió la conexión") +
             " (" + PgDondeServidor(conn) +
             (suelta ? ") mientras se grababa fuera de una transacción; no se sabe si quedó grabado. "
                     : ") mientras se confirmaba una transacción; no se sabe si quedó grabada. ") +
             Recortado(detail));
    const std::string que =
        detenida  ? "Se detuvo la espera de la respuesta del servidor de datos (" + PgDondeServidor(conn) + ")"
        : enPlazo ? "El servidor de datos (" + PgDondeServidor(conn) + ") no respondió dentro de " +
                        Segundos(msSinRespuesta) + " y se cortó la conexión"
                  : "Se perdió la conexión con el servidor de datos (" + PgDondeServidor(conn) + ")";
    return que + (suelta ? " al grabar: " : " al confirmar lo que se estaba grabando: ") + kNoSeSabeSiQuedoGrabado +
           ". Para saberlo, vuelva a "
           "cargar los datos de la ventana (ciérrela y ábrala de nuevo) antes de grabar o importar otra vez.";
}

std::string PgMensajeSinRespuestaEnPlazo(const PGconn* conn, int64_t ms, bool cortada, bool inTransaction) {
    WriteLog("PostgreSQL: el servidor (" + PgDondeServidor(conn) + ") no respondió dentro de " + Segundos(ms) +
             (cortada ? "; se cortó la conexión." : "; terminó la instrucción."));
    std::string t = "El servidor de datos (" + PgDondeServidor(conn) + ") no respondió dentro de " +
                    Segundos(ms);
    if (cortada)
        t += ": se dejó de esperar y se cortó la conexión. " +
             std::string(inTransaction ? "Lo que se estaba grabando se anuló entero: no se grabó nada de ello."
                                       : "La última acción no se completó.");
    else
        t += " y canceló la instrucción, que no se completó.";
    return t + "\r\n" + kQueHacer;
}

void PgAnotaError(const std::string& sqlState, const std::string& message) {
    WriteLog("PostgreSQL: el servidor respondió con un error (SQLSTATE " + (sqlState.empty() ? "?" : sqlState) +
             "): " + Recortado(message));
}

std::string PgMensajeSinRespuesta(const PGconn* conn, const std::string& detail) {
    const FallaConexion falla = LeeFalla(detail);
    WriteLog("PostgreSQL: no se pudo volver a conectar (" + PgDondeServidor(conn) + "): " + falla.detalle);
    if (LoginRechazado(conn, falla))
        return "No se pudo volver a conectar con el servidor de datos (" + PgDondeServidor(conn) +
               "): " + TextoLoginRechazado(conn);
    return "El servidor de datos (" + PgDondeServidor(conn) + ") no responde.\r\n" + kQueHacer;
}

void PgCortaConexion(PGconn* conn, const char* que) {
    if (!conn || PQstatus(conn) != CONNECTION_OK || PQsocket(conn) < 0) return;
    WriteLog("PostgreSQL: no se pudo enviar " + std::string(que) + " al servidor (" + PgDondeServidor(conn) +
             "); se cortó la conexión. " + Recortado(PQerrorMessage(conn)));
    ::shutdown(PQsocket(conn), SHUT_RDWR);
    // libpq learns it on its next read, which this is.
    PQconsumeInput(conn);
}

namespace {

// The server's words on an idle connection that say it ends the session:
// an error, which there can only be a FATAL (an administrator's command, a
// server that shuts down or restarts, an idle session's time-out, one idle
// in a transaction) or a PANIC, and the warning of a server that restarts
// after another process's crash.  The severity is read in the server's
// English, not in its language.  A notice or any other warning is no
// goodbye.
bool EsDespedida(const PGresult* r) {
    const char* gravedad = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
    const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return (gravedad && (std::strcmp(gravedad, "FATAL") == 0 || std::strcmp(gravedad, "PANIC") == 0)) ||
           (estado && std::strcmp(estado, "57P02") == 0);
}

// libpq hands what the server says while nothing is under way to the
// notice receiver, a goodbye included, and then still holds the
// connection good until its close arrives, which may come later (a
// pooler, a slow network) or, on the way, not at all: the connection is
// shut here, so that it counts as lost from then on.  A statement's own
// answer never comes this way.  Any other notice goes where libpq would
// send it.
void AlAvisoDelServidor(void* arg, const PGresult* r) {
    auto* conn = static_cast<PGconn*>(arg);
    if (!EsDespedida(r) || PQtransactionStatus(conn) == PQTRANS_ACTIVE) {
        std::fputs(PQresultErrorMessage(r), stderr);
        return;
    }
    WriteLog("PostgreSQL: el servidor (" + PgDondeServidor(conn) + ") terminó la sesión: " +
             Recortado(PQresultErrorMessage(r)));
    if (PQsocket(conn) >= 0) ::shutdown(PQsocket(conn), SHUT_RDWR);
}

}  // namespace

void PgVigilaDespedida(PGconn* conn) {
    if (conn) PQsetNoticeReceiver(conn, AlAvisoDelServidor, conn);
}

bool PgConexionViva(PGconn* conn) {
    if (!conn || PQstatus(conn) != CONNECTION_OK) return false;
    const int fd = PQsocket(conn);
    if (fd < 0) return false;
    // An idle connection has nothing to read, unless the server said
    // goodbye or closed it, or sent a notice; reading it, and reading what
    // came (AlAvisoDelServidor), tells which.
    for (int i = 0; i < 4; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return true;
        if (PQconsumeInput(conn) == 0 || PQstatus(conn) != CONNECTION_OK) return false;
        PQisBusy(conn);
    }
    return PQstatus(conn) == CONNECTION_OK;
}

std::string PgMensajeEsperaDetenida(const PGconn* conn, bool inTransaction) {
    WriteLog("PostgreSQL: el usuario detuvo la espera del servidor (" + PgDondeServidor(conn) + ").");
    return "Se detuvo la espera de la respuesta del servidor de datos (" + PgDondeServidor(conn) + "). " +
           (inTransaction ? "Lo que se estaba grabando se anuló entero: no se grabó nada de ello."
                          : "La última acción no se completó.");
}

// Asking opens a connection of its own, which a server that does not answer
// would keep waiting: it is done aside, and its end told through the state
// it shares with whoever still waits for it.
struct PgCancelacion::Estado {
    std::mutex m;
    std::condition_variable cv;
    bool entregada = false;
};

PgCancelacion::PgCancelacion(PGconn* conn) : estado_(std::make_shared<Estado>()) {
    PGcancel* c = conn ? PQgetCancel(conn) : nullptr;
    if (!c) {
        estado_->entregada = true;
        return;
    }
    std::thread([c, estado = estado_] {
        char error[256];
        PQcancel(c, error, sizeof error);
        PQfreeCancel(c);
        {
            std::lock_guard<std::mutex> lk(estado->m);
            estado->entregada = true;
        }
        estado->cv.notify_all();
    }).detach();
}

void PgCancelacion::EntregadaOCorta(PGconn* conn, const char* que) {
    constexpr std::chrono::milliseconds kEntrega{2000};
    {
        std::unique_lock<std::mutex> lk(estado_->m);
        if (estado_->cv.wait_for(lk, kEntrega, [this] { return estado_->entregada; })) return;
    }
    if (PQstatus(conn) != CONNECTION_OK || PQsocket(conn) < 0) return;
    WriteLog("PostgreSQL: el servidor (" + PgDondeServidor(conn) + ") no recibió a tiempo la cancelación de " + que +
             "; se cortó la conexión.");
    ::shutdown(PQsocket(conn), SHUT_RDWR);
}

// The hook's words on one wait: none for a quick answer, then one a slice,
// and a last one when the wait ends.
class AvisosEspera {
public:
    AvisosEspera(PGconn* conn, int64_t limiteMs, int64_t bloqueoMs, Reloj::time_point inicio)
        : conn_(conn), limiteMs_(limiteMs), bloqueoMs_(bloqueoMs), inicio_(inicio), aviso_(inicio + kTajada) {}
    ~AvisosEspera() {
        if (!avisado_) return;
        e_.esperadoMs = Esperado(Reloj::now());
        e_.termina = true;
        Avisa(e_);
    }
    AvisosEspera(const AvisosEspera&) = delete;
    AvisosEspera& operator=(const AvisosEspera&) = delete;

    // False when the clerk stopped the wait.
    bool Sigue(Reloj::time_point ahora) {
        if (ahora < aviso_) return true;
        aviso_ = ahora + kTajada;
        if (!avisado_) {
            e_.limiteMs = limiteMs_;
            e_.bloqueoMs = bloqueoMs_;
            e_.donde = PgDondeServidor(conn_);
            avisado_ = true;
        }
        e_.esperadoMs = Esperado(ahora);
        return Avisa(e_);
    }

private:
    static constexpr std::chrono::milliseconds kTajada{kTajadaEsperaMs};
    int64_t Esperado(Reloj::time_point t) const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - inicio_).count();
    }
    PGconn* conn_;
    int64_t limiteMs_;
    int64_t bloqueoMs_;
    Reloj::time_point inicio_, aviso_;
    bool avisado_ = false;
    EsperaServidor e_;
};

bool PgEsperaRespuesta(PGconn* conn, int64_t limiteMs, int64_t bloqueoMs, bool detenida) {
    const int fd = PQsocket(conn);
    if (fd < 0) return detenida;
    const Reloj::time_point inicio = Reloj::now();
    Reloj::time_point corte = inicio + kGraciaDetenida;  // a stopped wait's end
    bool cortada = false;
    std::optional<PgCancelacion> pedida;
    AvisosEspera avisos(conn, limiteMs, bloqueoMs, inicio);
    for (;;) {
        const int envio = PQflush(conn);  // 1: more to send
        if (envio < 0 || PQstatus(conn) == CONNECTION_BAD) break;
        if (envio == 0 && !PQisBusy(conn)) break;
        pollfd p{fd, static_cast<short>(POLLIN | (envio == 1 ? POLLOUT : 0)), 0};
        const int n = ::poll(&p, 1, static_cast<int>(kTajadaEsperaMs));
        if (n < 0 && errno != EINTR) break;
        if (n > 0 && (p.revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) && PQconsumeInput(conn) == 0) break;
        const Reloj::time_point ahora = Reloj::now();
        if (detenida) {
            if (!cortada && ahora >= corte) {
                // The server answers neither the statement nor its
                // cancellation: the call returns with the connection lost.
                WriteLog("PostgreSQL: el servidor no respondió a la cancelación; se cortó la conexión.");
                ::shutdown(fd, SHUT_RDWR);
                cortada = true;
            }
            continue;
        }
        if (avisos.Sigue(ahora)) continue;
        detenida = true;
        corte = ahora + kGraciaDetenida;
        // Not waited for here: the cancellation's answer, or the cut, ends it.
        pedida.emplace(conn);
    }
    // A statement that ended by itself as the clerk stopped it: its
    // cancellation, still on its way, must not stop the next one.
    if (pedida) pedida->EntregadaOCorta(conn, "la instrucción detenida");
    return detenida;
}

bool PgEsperaConexion(PGconn* conn, bool reset) {
    if (!conn) return false;
    // The server's refusal comes with its SQLSTATE in libpq's text, the one
    // way to it on a connection that failed; the statements afterwards get
    // the usual texts again.
    struct Verbosa {
        PGconn* conn;
        PGVerbosity antes;
        explicit Verbosa(PGconn* c) : conn(c), antes(PQsetErrorVerbosity(c, PQERRORS_VERBOSE)) {}
        ~Verbosa() { PQsetErrorVerbosity(conn, antes); }
        Verbosa(const Verbosa&) = delete;
        Verbosa& operator=(const Verbosa&) = delete;
    } verbosa(conn);
    if (reset && !PQresetStart(conn)) return false;
    if (PQstatus(conn) == CONNECTION_BAD) return false;
    // connect_timeout holds for each server the connection may try.
    int64_t limiteMs = 0, servidores = 1;
    if (PQconninfoOption* opciones = PQconninfo(conn)) {
        for (const PQconninfoOption* o = opciones; o->keyword; ++o) {
            if (!o->val || !*o->val) continue;
            const std::string_view v(o->val);
            if (std::strcmp(o->keyword, "connect_timeout") == 0)
                limiteMs = std::max<int64_t>(std::atoll(o->val), 0) * 1000;
            if (std::strcmp(o->keyword, "host") == 0 || std::strcmp(o->keyword, "hostaddr") == 0)
                servidores = std::max<int64_t>(servidores, 1 + std::count(v.begin(), v.end(), ','));
        }
        PQconninfoFree(opciones);
    }
    if (limiteMs > 0) limiteMs = std::max<int64_t>(limiteMs, 2000) * servidores;  // as libpq takes it
    PostgresPollingStatusType (*paso)(PGconn*) = reset ? PQresetPoll : PQconnectPoll;
    const Reloj::time_point inicio = Reloj::now();
    bool detenida = false;
    AvisosEspera avisos(conn, limiteMs, 0, inicio);
    PostgresPollingStatusType estado = PGRES_POLLING_WRITING;
    while (estado != PGRES_POLLING_OK && estado != PGRES_POLLING_FAILED) {
        const int fd = PQsocket(conn);
        if (fd < 0) {
            estado = paso(conn);
            continue;
        }
        pollfd p{fd, static_cast<short>(estado == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int n = ::poll(&p, 1, static_cast<int>(kTajadaEsperaMs));
        if (n < 0 && errno != EINTR) break;
        if (n > 0) estado = paso(conn);
        const Reloj::time_point ahora = Reloj::now();
        if (estado == PGRES_POLLING_OK || estado == PGRES_POLLING_FAILED) break;
        if (limiteMs > 0 && ahora - inicio >= std::chrono::milliseconds(limiteMs)) {
            WriteLog("PostgreSQL: el servidor (" + PgDondeServidor(conn) +
                     ") no respondió dentro del tiempo de conexión.");
            break;
        }
        if (!avisos.Sigue(ahora)) {
            detenida = true;
            break;
        }
    }
    return detenida;
}

int64_t PgPlazoSentencia(PGconn* conn) {
    if (!conn) return 0;
    PGresult* r = PQexec(conn, "SELECT setting FROM pg_settings WHERE name = 'statement_timeout'");
    int64_t ms = 0;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) ms = std::atoll(PQgetvalue(r, 0, 0));
    PQclear(r);
    return std::max<int64_t>(ms, 0);
}

int64_t PgEsperaBloqueoMs(int64_t plazoMs) {
    constexpr int64_t kBloqueoMs = 15000;
    if (plazoMs <= 0) return kBloqueoMs;
    // Short of the time-out by a tenth, within a tenth of a second and one
    // second: the server's answer to the lock comes before its time-out's.
    const int64_t antes = plazoMs - std::clamp<int64_t>(plazoMs / 10, 100, 1000);
    return std::min(kBloqueoMs, std::max<int64_t>(antes, std::max<int64_t>(plazoMs / 2, 1)));
}

std::string PgMensajeDatosBloqueados(const PGconn* conn, const std::string& detail) {
    WriteLog("PostgreSQL: otra sesión tenía bloqueados los datos que se grababan (" + PgDondeServidor(conn) +
             "); se anuló la transacción. " + Recortado(detail));
    return "Otro usuario está grabando esos datos en este momento, y esta grabación no pudo esperar a que "
           "terminara: no se grabó nada de ella. Espere un momento y vuelva a grabar.";
}

int64_t PgEsperaMaxima(PGconn* conn, int64_t* plazoMs) {
    if (plazoMs) *plazoMs = 0;
    if (!conn) return 0;
    const int64_t ms = PgPlazoSentencia(conn);
    if (ms <= 0) return 0;
    if (plazoMs) *plazoMs = ms;
    // The server ends a statement at its time-out and answers; a server
    // that does not answer by then is given a little more.
    return ms + std::min<int64_t>(std::max<int64_t>(ms / 2, 1000), 10000);
}

namespace {
thread_local const PgVigilaEspera* tVigilaActual = nullptr;
}  // namespace

PgVigilaEspera::PgVigilaEspera(PGconn* conn, int64_t ms) : ms_(ms) {
    if (!conn || ms <= 0 || PQsocket(conn) < 0) return;
    antes_ = std::exchange(tVigilaActual, this);
    Vigia& v = ElVigia();
    std::lock_guard<std::mutex> lk(v.m);
    if (!v.andando) {
        std::thread([&v] { v.Corre(); }).detach();
        v.andando = true;
    }
    id_ = ++v.ultima;
    v.esperas[id_] = Vigia::Espera{PQsocket(conn), Reloj::now() + std::chrono::milliseconds(ms), false};
}

PgVigilaEspera::~PgVigilaEspera() {
    if (id_ == 0) return;
    tVigilaActual = antes_;
    Vigia& v = ElVigia();
    bool cortada = false;
    {
        std::lock_guard<std::mutex> lk(v.m);
        const auto it = v.esperas.find(id_);
        if (it != v.esperas.end()) {
            cortada = it->second.cortada;
            v.esperas.erase(it);
        }
    }
    if (cortada) WriteLog("PostgreSQL: el servidor no respondió dentro del tiempo de espera; se cortó la conexión.");
}

int64_t PgEsperaCortada() {
    const PgVigilaEspera* w = tVigilaActual;
    if (!w || w->id_ == 0) return 0;
    Vigia& v = ElVigia();
    std::lock_guard<std::mutex> lk(v.m);
    const auto it = v.esperas.find(w->id_);
    return it != v.esperas.end() && it->second.cortada ? w->ms_ : 0;
}

}  // namespace qsr
