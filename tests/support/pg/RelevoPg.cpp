/*
 * Relays PostgreSQL protocol bytes between the program's Unix-socket connections and the real
 * server's socket, on one background thread that polls a listening socket, a wake-up pipe and both
 * ends of each Par. Bytes are buffered per direction until a whole message is there. DelCliente
 * counts queries and Syncs and classes their statements to place an armed cut; DelServidor counts
 * ReadyForQuery messages to swallow the targeted answer and close the pair. The test thread
 * reaches the loop only through atomics (armado, retrasoMs, tapasPedidas) and the pipe, and only
 * the loop thread touches the list of pairs.
 */
#include "support/pg/RelevoPg.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace qsr::test {

namespace {

// Startup codes whose request the server answers with a single untyped byte; DelCliente counts
// them in unByte so DelServidor frames those bytes.
constexpr uint32_t kPideSsl = 80877103;
constexpr uint32_t kPideGss = 80877104;

// Reads a big-endian 32-bit length or code, the protocol's byte order; p must have four readable
// bytes.
uint32_t Be32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t{u[0]} << 24) | (uint32_t{u[1]} << 16) | (uint32_t{u[2]} << 8) | uint32_t{u[3]};
}

// Finds the value of a key=value word in a space-separated connect text; a repeated key gives the
// last one, and a value is cut at the first blank. Example: Valor("host=/tmp port=5432", "port")
// gives "5432".
std::string Valor(const std::string& connect, const std::string& clave) {
    std::istringstream in(connect);
    std::string t, v;
    while (in >> t)
        if (t.rfind(clave + "=", 0) == 0) v = t.substr(clave.size() + 1);
    return v;
}

// The simple query that ends a transaction: its last statement is COMMIT
// (the server's own figure-gathering, which begins and ends in one text,
// is not a save).
bool EsConfirmacion(const char* p, size_t n) {
    // strnlen stops at n when the body holds no NUL.
    std::string q(p, strnlen(p, n));
    for (char& c : q) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Any BEGIN anywhere in the text rules it out, even when the text ends in COMMIT.
    if (q.find("BEGIN") != std::string::npos) return false;
    while (!q.empty() && (std::isspace(static_cast<unsigned char>(q.back())) || q.back() == ';')) q.pop_back();
    // With trailing blanks and semicolons stripped, the last statement is what follows the last
    // ';'. Example: "release savepoint a; commit ;" becomes "RELEASE SAVEPOINT A; COMMIT", and its
    // last statement is "COMMIT".
    const size_t p0 = q.rfind(';');
    std::string ultima = p0 == std::string::npos ? q : q.substr(p0 + 1);
    ultima.erase(0, ultima.find_first_not_of(" \t\r\n"));
    // Exact match only, so "COMMIT WORK" or "COMMIT AND CHAIN" does not count.
    return ultima == "COMMIT" || ultima == "END";
}

// What a statement's text does, by its first word: 'W' writes rows, 'R'
// reads them, 'T' begins a transaction, 0 anything else.
char Clase(std::string q) {
    for (char& c : q) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Leading blanks and opening parentheses are skipped, so "(select 1)" is a read; an all-blank
    // text gives 0.
    const size_t a = q.find_first_not_of(" \t\r\n(");
    if (a == std::string::npos) return 0;
    size_t b = a;
    while (b < q.size() && std::isalpha(static_cast<unsigned char>(q[b]))) ++b;
    const std::string palabra = q.substr(a, b - a);
    if (palabra == "INSERT" || palabra == "UPDATE" || palabra == "DELETE") return 'W';
    if (palabra == "SELECT") return 'R';
    // START covers START TRANSACTION; a 'T' in a group makes Suelta reject it.
    if (palabra == "BEGIN" || palabra == "START") return 'T';
    return 0;
}

// The texts of a simple query's statements.
std::vector<std::string> Sentencias(const char* p, size_t n) {
    // Splits at each ';' with no regard to quotes; blank pieces are classed 0 by Clase.
    std::vector<std::string> v;
    std::istringstream in(std::string(p, strnlen(p, n)));
    for (std::string s; std::getline(in, s, ';');) v.push_back(s);
    return v;
}

// Repeats partial sends until all n bytes are out. MSG_NOSIGNAL makes a closed peer return an
// error rather than raise SIGPIPE, and any error gives false so the caller closes the pair.
bool EnviaTodo(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

// Relay state shared by the public methods and the loop thread; the constructor fills the plain
// fields before the thread starts, and after that the test thread writes only the atomics.
struct RelevoPg::Estado {
    // One relayed connection: the program's socket cli and the server's srv, each direction with
    // its own framing buffer, plus the counters that place the cut.
    struct Par {
        int cli = -1;
        int srv = -1;
        std::string deCli, deSrv;  // bytes read, not yet a whole message
        bool iniciada = false;     // the startup message went: typed messages follow
        int unByte = 0;            // answers of one byte the server owes (encryption refused)
        int64_t enviados = 0;      // queries and syncs sent: each gets one ReadyForQuery
        int64_t recibidos = 0;     // ReadyForQuery received
        int64_t objetivo = 0;      // the COMMIT's turn among them; 0 none
        bool muerta = false;
        bool termina = false;      // the program said it ends the connection (Terminate)
        bool sinServidor = false;  // the server closed its side; the program's waits for cierre
        bool tapada = false;       // takes nothing more from the program (Tapa)
        std::chrono::steady_clock::time_point cierre;
        char estado = 'I';         // the last ReadyForQuery's transaction status
        std::unordered_map<std::string, std::string> textos;  // prepared statement: its text
        std::string grupo;         // the Clase of each statement executed since the last Sync
    };

    std::string dir, socket, servidor;
    int escucha = -1;
    // Pipe that the destructor and Tapa write one byte to, so poll returns before its 200 ms
    // timeout.
    int despierta[2] = {-1, -1};
    std::thread hilo;
    std::atomic<bool> fin{false};
    std::atomic<int> armado{0};  // 0, or 1 + Corte
    std::atomic<int> cortes{0};
    // Read only when the server closes a pair, so a change applies to later closes.
    std::atomic<int64_t> retrasoMs{0};
    std::atomic<int> despedidas{0};
    // Tapa increments tapasPedidas and waits until the loop, having shut the program sides, copies
    // the value into tapasHechas.
    std::atomic<int> tapasPedidas{0}, tapasHechas{0};
    // A std::list keeps each Par's address stable while Acepta appends during a pass, and the loop
    // holds Par* for its poll entries.
    std::list<Par> pares;

    // Marks the pair so Bucle removes it at the end of the pass, which keeps pointers taken
    // earlier in the pass valid; the descriptors are set to -1, so a second call closes nothing.
    void Cierra(Par& p) {
        if (p.cli >= 0) ::close(p.cli);
        if (p.srv >= 0) ::close(p.srv);
        p.cli = p.srv = -1;
        p.muerta = true;
    }

    // Opens one new connection to the real server for each program connection; if that connect
    // fails, the program's connection is closed at once and no pair is made.
    void Acepta() {
        const int c = ::accept(escucha, nullptr, nullptr);
        if (c < 0) return;
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, servidor.c_str(), sizeof(a.sun_path) - 1);
        if (s < 0 || ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
            if (s >= 0) ::close(s);
            ::close(c);
            return;
        }
        Par p;
        p.cli = c;
        p.srv = s;
        pares.push_back(std::move(p));
    }

    // What the program sent: whole messages go on, the COMMIT armed for is
    // marked (or dropped with the connection).
    void DelCliente(Par& p, const char* b, size_t n) {
        // Whole messages are consumed from offset i, and the tail of a partial one stays in deCli
        // for the next recv.
        p.deCli.append(b, n);
        size_t i = 0;
        for (;;) {
            const std::string& d = p.deCli;
            size_t largo = 0;
            // Before startup, messages have no type byte: a 4-byte length that counts itself, then
            // a 4-byte code. An encryption request adds one owed single-byte answer and leaves
            // iniciada false, so the real startup message after it is framed the same way.
            if (!p.iniciada) {
                if (d.size() - i < 8) break;
                largo = Be32(d.data() + i);
                if (d.size() - i < largo) break;
                const uint32_t codigo = Be32(d.data() + i + 4);
                if (codigo == kPideSsl || codigo == kPideGss) ++p.unByte;
                else p.iniciada = true;
            } else {
                if (d.size() - i < 5) break;
                // A typed message is one type byte plus a length that counts itself but not the
                // type. Example: a Query of length 13 takes 14 bytes.
                largo = 1 + Be32(d.data() + i + 1);
                if (d.size() - i < largo) break;
                const char tipo = d[i];
                if (tipo == 'X') p.termina = true;
                // Only Query and Sync draw a ReadyForQuery, so enviados counts the answers the
                // server will owe.
                if (tipo == 'Q' || tipo == 'S') ++p.enviados;
                const char* cuerpo = d.data() + i + 5;
                const size_t n = largo - 5;
                // Parse holds the statement name and then its text, each NUL-terminated; the text
                // is kept under the name so a later Bind can be classed. The unnamed statement is
                // kept under "" and replaced by each new Parse.
                if (tipo == 'P') {
                    const std::string nombre(cuerpo, strnlen(cuerpo, n));
                    const size_t t = std::min(n, nombre.size() + 1);
                    p.textos[nombre] = std::string(cuerpo + t, strnlen(cuerpo + t, n - t));
                } else if (tipo == 'B') {
                    const size_t t = std::min(n, strnlen(cuerpo, n) + 1);
                    const auto texto = p.textos.find(std::string(cuerpo + t, strnlen(cuerpo + t, n - t)));
                    if (texto != p.textos.end()) p.grupo += Clase(texto->second);  // 0 for other statements
                } else if (tipo == 'Q') {
                    for (const std::string& s : Sentencias(cuerpo, n)) p.grupo += Clase(s);
                }
                // A Query or Sync closes a group. If the relay is armed for a lone read or write
                // and the group qualifies, the exchange takes the arming, or finds it already
                // disarmed, and the cut falls on this message's ReadyForQuery.
                if ((tipo == 'Q' || tipo == 'S') && p.objetivo == 0 && Suelta(p) && armado.exchange(0) != 0) {
                    ++cortes;
                    p.objetivo = p.enviados;
                }
                // Cleared after the check, so the next group starts empty.
                if (tipo == 'Q' || tipo == 'S') p.grupo.clear();
                const int armadoPara = armado.load();
                const bool paraConfirmar = armadoPara - 1 == static_cast<int>(Corte::TrasConfirmar) ||
                                           armadoPara - 1 == static_cast<int>(Corte::AntesDeConfirmar);
                // For a COMMIT cut, AntesDeConfirmar closes both ends before the query is
                // forwarded, so the server never gets it. TrasConfirmar forwards it with objetivo
                // set to its turn. Example: BEGIN, INSERT and COMMIT as three queries make
                // enviados 3, so the third ReadyForQuery is swallowed.
                if (tipo == 'Q' && p.objetivo == 0 && paraConfirmar && EsConfirmacion(cuerpo, n)) {
                    const int corte = armado.exchange(0);
                    if (corte != 0) {
                        ++cortes;
                        if (corte - 1 == static_cast<int>(Corte::AntesDeConfirmar)) {
                            Cierra(p);
                            return;
                        }
                        p.objetivo = p.enviados;
                    }
                }
            }
            // Each message is forwarded unchanged as soon as it is whole; a failed send ends the
            // pair.
            if (!EnviaTodo(p.srv, d.data() + i, largo)) {
                Cierra(p);
                return;
            }
            i += largo;
        }
        p.deCli.erase(0, i);
    }

    // Whether the statements since the last Sync (or in the simple query)
    // are the statement run alone the relay is armed for.
    bool Suelta(const Par& p) const {
        // Example: armed for LecturaSuelta with status 'I', the group "R" qualifies. The group
        // "TR" (BEGIN; SELECT) does not, nor does any group under status 'T', nor a group of only
        // zeros.
        const int a = armado.load();
        const char busca = a - 1 == static_cast<int>(Corte::EscrituraSuelta)  ? 'W'
                           : a - 1 == static_cast<int>(Corte::LecturaSuelta) ? 'R'
                                                                              : 0;
        return busca != 0 && p.estado == 'I' && p.grupo.find('T') == std::string::npos &&
               p.grupo.find(busca) != std::string::npos;
    }

    // What the server answered: passed on, but for the COMMIT's answer.
    void DelServidor(Par& p, const char* b, size_t n) {
        p.deSrv.append(b, n);
        size_t i = 0;
        for (;;) {
            const std::string& d = p.deSrv;
            size_t largo = 0;
            if (p.unByte > 0) {
                // An owed single-byte answer to an encryption request has no type or length, so it
                // goes on alone before typed framing resumes.
                if (d.size() - i < 1) break;
                largo = 1;
                --p.unByte;
            } else {
                if (d.size() - i < 5) break;
                largo = 1 + Be32(d.data() + i + 1);
                if (d.size() - i < largo) break;
            }
            // A ReadyForQuery (type 'Z') carries its transaction status in the byte after the
            // 4-byte length, at offset 5.
            const bool listo = largo > 1 && d[i] == 'Z';
            if (listo && largo > 5) p.estado = d[i + 5];
            // Once every answer before the target has been counted, each later message is dropped
            // until the target's own ReadyForQuery, and then both ends close. Example: with
            // objetivo 3 and recibidos 2, the COMMIT's CommandComplete is dropped, and the next
            // 'Z' makes recibidos 3 and closes the pair.
            if (p.objetivo > 0 && p.recibidos >= p.objetivo - 1) {
                // The COMMIT's answer: stored on the server, lost on the way.
                if (listo && ++p.recibidos >= p.objetivo) {
                    Cierra(p);
                    return;
                }
                i += largo;
                continue;
            }
            if (listo) ++p.recibidos;
            if (!EnviaTodo(p.cli, d.data() + i, largo)) {
                Cierra(p);
                return;
            }
            i += largo;
        }
        p.deSrv.erase(0, i);
    }

    // The server closed its side of a connection the program did not end:
    // all it sent before is with the program, whose side is closed now or
    // once the delay is over.
    void SinServidor(Par& p) {
        // If the program already sent Terminate, nothing waits for the close, so both ends close
        // at once and no goodbye is counted.
        if (p.termina) {
            Cierra(p);
            return;
        }
        ::close(p.srv);
        p.srv = -1;
        const std::chrono::milliseconds retraso(retrasoMs.load());
        if (retraso.count() > 0) {
            p.sinServidor = true;
            p.cierre = std::chrono::steady_clock::now() + retraso;
        } else {
            Cierra(p);
        }
        // Counted only after the server's end of stream, which comes after everything it sent
        // earlier was read and forwarded.
        ++despedidas;
    }

    void Bucle() {
        // One 64 KiB buffer is reused for every recv; the framing buffers keep what does not yet
        // make a whole message.
        std::vector<char> buf(1 << 16);
        while (!fin.load()) {
            // A pending Tapa is served at the start of a pass: the program sides stop being
            // written to and are no longer polled from the program.
            if (const int pedidas = tapasPedidas.load(); pedidas != tapasHechas.load()) {
                for (Par& p : pares) {
                    if (p.muerta || p.tapada) continue;
                    ::shutdown(p.cli, SHUT_WR);
                    p.tapada = true;
                }
                tapasHechas = pedidas;
            }
            // Slots 0 and 1 are the listener and the wake-up pipe; from slot 2 on, de[k - 2] says
            // which pair and which side each descriptor is.
            std::vector<pollfd> fds{{escucha, POLLIN, 0}, {despierta[0], POLLIN, 0}};
            std::vector<std::pair<Par*, bool>> de;  // the pair, and whether it is the program's side
            int espera = 200;
            const auto ahora = std::chrono::steady_clock::now();
            for (Par& p : pares) {
                if (!p.tapada) {
                    fds.push_back({p.cli, POLLIN, 0});
                    de.emplace_back(&p, true);
                }
                // A pair waiting out its delay has no server end to poll, and the wait is
                // shortened so the loop wakes at cierre. Example: 37.2 ms left rounds up to 38,
                // and an overdue close gives 0.
                if (p.sinServidor) {
                    const auto falta = std::chrono::ceil<std::chrono::milliseconds>(p.cierre - ahora).count();
                    espera = static_cast<int>(std::clamp<int64_t>(falta, 0, espera));
                    continue;
                }
                fds.push_back({p.srv, POLLIN, 0});
                de.emplace_back(&p, false);
            }
            // A failed poll, such as one cut by a signal, starts the next pass, which checks the
            // stop flag again.
            if (::poll(fds.data(), fds.size(), espera) < 0) continue;
            // Acepta appends after the descriptors were gathered, so a new pair is first polled on
            // the next pass.
            if (fds[0].revents & POLLIN) Acepta();
            if (fds[1].revents & POLLIN) {
                char x[16];
                [[maybe_unused]] const ssize_t r = ::read(despierta[0], x, sizeof x);
            }
            for (size_t k = 2; k < fds.size(); ++k) {
                Par& p = *de[k - 2].first;
                const bool delPrograma = de[k - 2].second;
                // POLLHUP and POLLERR are taken too, so recv reports the end or error; a pair
                // closed earlier in this pass is skipped.
                if (p.muerta || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t r = ::recv(fds[k].fd, buf.data(), buf.size(), 0);
                if (r <= 0) {
                    // An end or error on the program's side, or on a pair whose server has already
                    // gone, closes the pair; the server's end goes through SinServidor.
                    if (delPrograma || p.sinServidor) Cierra(p);
                    else SinServidor(p);
                    continue;
                }
                if (delPrograma && p.sinServidor) continue;  // nobody left to take it
                if (delPrograma) DelCliente(p, buf.data(), static_cast<size_t>(r));
                else DelServidor(p, buf.data(), static_cast<size_t>(r));
            }
            const auto luego = std::chrono::steady_clock::now();
            // Delayed closes are checked against a fresh clock after the reads, then dead pairs
            // are removed; the pointers in de are not used after this.
            for (Par& p : pares)
                if (p.sinServidor && !p.muerta && luego >= p.cierre) Cierra(p);
            pares.remove_if([](const Par& p) { return p.muerta; });
        }
        // On stop, every remaining pair is closed before the thread ends.
        for (Par& p : pares) Cierra(p);
        pares.clear();
    }
};

// host must name a socket folder (it starts with '/') and port must be set, because the server's
// socket path is <folder>/.s.PGSQL.<port>. The relay listens under the same file name in its own
// temporary folder, so only host changes in its connect text.
RelevoPg::RelevoPg(const std::string& connect) : e_(std::make_unique<Estado>()) {
    const std::string host = Valor(connect, "host");
    const std::string port = Valor(connect, "port");
    if (host.empty() || host[0] != '/' || port.empty())
        throw std::runtime_error("relevo: the server's connect text names no socket folder and port: " + connect);
    e_->servidor = host + "/.s.PGSQL." + port;
    // mkdtemp rewrites the X's in place, so the template must be a writable array.
    char plantilla[] = "/tmp/qsr-relevo.XXXXXX";
    if (!::mkdtemp(plantilla)) throw std::runtime_error("relevo: no temporary folder");
    e_->dir = plantilla;
    e_->socket = e_->dir + "/.s.PGSQL." + port;
    e_->escucha = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, e_->socket.c_str(), sizeof(a.sun_path) - 1);
    if (e_->escucha < 0 || ::bind(e_->escucha, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        ::listen(e_->escucha, 64) != 0 || ::pipe(e_->despierta) != 0)
        throw std::runtime_error("relevo: cannot listen on " + e_->socket);
    // The same text with the relay's folder for the server's.
    std::istringstream in(connect);
    std::string t;
    while (in >> t) connect_ += (connect_.empty() ? "" : " ") + (t.rfind("host=", 0) == 0 ? "host=" + e_->dir : t);
    // The thread starts last, after every field the loop reads has been set.
    e_->hilo = std::thread([this] { e_->Bucle(); });
}

RelevoPg::~RelevoPg() {
    // The stop flag is set before the pipe byte, so the woken loop sees it; without the byte the
    // loop still stops within one 200 ms poll.
    e_->fin = true;
    if (e_->despierta[1] >= 0) {
        const char x = 0;
        [[maybe_unused]] const ssize_t w = ::write(e_->despierta[1], &x, 1);
    }
    if (e_->hilo.joinable()) e_->hilo.join();
    // These descriptors are closed only after the join, because the loop polls them until it
    // exits.
    for (int fd : {e_->escucha, e_->despierta[0], e_->despierta[1]})
        if (fd >= 0) ::close(fd);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(e_->dir, ec);
}

// Stored as 1 + the enum so that 0 means unarmed; a second Arma before a cut replaces the first.
void RelevoPg::Arma(Corte corte) { e_->armado = 1 + static_cast<int>(corte); }
void RelevoPg::Desarma() { e_->armado = 0; }
bool RelevoPg::Armado() const { return e_->armado.load() != 0; }
int RelevoPg::Cortes() const { return e_->cortes.load(); }
void RelevoPg::RetrasaCierre(std::chrono::milliseconds retraso) { e_->retrasoMs = retraso.count(); }
int RelevoPg::Despedidas() const { return e_->despedidas.load(); }

// Hands the shutdown to the loop thread and checks every 5 ms until the loop reports this request
// done.
int RelevoPg::Tapa() {
    const int pedidas = ++e_->tapasPedidas;
    const char x = 0;
    [[maybe_unused]] const ssize_t w = ::write(e_->despierta[1], &x, 1);
    while (e_->tapasHechas.load() != pedidas) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The program's sockets are those whose other end is the relay's.
    int llenos = 0;
    // Scans this process's descriptors. Those whose peer is the relay's socket path are the
    // program's connections. Descriptors that are not Unix sockets fail getpeername or the family
    // test and are skipped.
    for (const auto& entrada : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entrada.path().filename().c_str());
        sockaddr_un a{};
        socklen_t largo = sizeof a;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &largo) != 0 || a.sun_family != AF_UNIX ||
            e_->socket != a.sun_path)
            continue;
        const std::vector<char> relleno(1 << 16, 0);
        // Sends without blocking until a send would block or fails, which fills this socket's send
        // buffer and the relay's unread receive buffer.
        while (::send(fd, relleno.data(), relleno.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
        }
        ++llenos;
    }
    return llenos;
}

// Checks every 10 ms, with one minute counted from the call.
bool RelevoPg::EsperaDespedidas(int n) const {
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (Despedidas() < n) {
        if (std::chrono::steady_clock::now() >= hasta) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace qsr::test
