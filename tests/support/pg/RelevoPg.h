// A relay between the program and the test server, on a Unix socket of its
// own, that passes every message as it stands until it is armed; armed, it
// cuts the next transaction's COMMIT as a network that fails just then:
// the COMMIT reaches the server and is carried out, and its answer never
// reaches the program (or, with Corte::AntesDeConfirmar, the COMMIT never
// reaches the server).  Armed for a statement run alone (Corte::
// EscrituraSuelta, LecturaSuelta), it cuts the answer of the next write
// (INSERT, UPDATE, DELETE) or read (SELECT) run outside a transaction, once
// the server has it.  The program's connection is then closed from the
// relay's side, so the program learns at once that the answer will not
// come; its next statement connects again through the relay.
//
// A connection the server closes (the session it ended: its goodbye, then
// the close) passes the goodbye to the program at once, and its close after
// the delay the test chose (RetrasaCierre), as a network or a pooler that is
// slow to tell the close; what the program sends meanwhile is dropped.
//
// It reads the protocol only to find messages: the COMMIT is the simple
// query whose last statement is COMMIT (a transaction's end, alone or after
// the savepoints' releases); a statement run alone is a simple query that
// holds one, or the statements executed up to a Sync (their texts as Parse
// named them), while the server's last ReadyForQuery says no transaction is
// open and nothing before the Sync begins one; the answer is everything the
// server sends after the answers to what went before it.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace qsr::test {

class RelevoPg {
public:
    enum class Corte {
        TrasConfirmar,     // the server stores the transaction; its answer is lost
        AntesDeConfirmar,  // the COMMIT is lost on its way; the server stores nothing
        EscrituraSuelta,   // a write outside a transaction is carried out; its answer is lost
        LecturaSuelta,     // a read outside a transaction is answered; the answer is lost
    };

    // connect: the server's connect text (host=<socket folder> port=<n> ...).
    explicit RelevoPg(const std::string& connect);
    ~RelevoPg();
    RelevoPg(const RelevoPg&) = delete;
    RelevoPg& operator=(const RelevoPg&) = delete;

    // The same connect text through the relay.
    const std::string& Connect() const { return connect_; }

    // The next COMMIT (or statement run alone, as the cut says) that passes
    // is cut; after it the relay passes everything again.
    void Arma(Corte corte = Corte::TrasConfirmar);
    void Desarma();
    bool Armado() const;
    // COMMITs and statements cut since the relay was made.
    int Cortes() const;

    // The program's side of a connection the server closes is closed this
    // long after it (0, the default: at once).
    void RetrasaCierre(std::chrono::milliseconds retraso);
    // Connections the server closed since the relay was made, each counted
    // once all it sent before its close has been passed on to the program
    // (and, with no delay, the program's side closed).
    int Despedidas() const;
    // Waits up to a minute until Despedidas() reaches n; whether it did.
    bool EsperaDespedidas(int n) const;

    // The connections open now take nothing more from the program, as a
    // network that stopped taking writes after the other end went: the
    // relay stops reading them and closes them towards the program, and
    // what the program's sockets still take is filled, so that the next
    // thing it sends cannot go.  The server keeps its side (with a
    // transaction under way, uncommitted) until the relay goes.  Returns how
    // many of the program's sockets it filled.  From the test's thread,
    // while the program sends nothing.
    int Tapa();

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
    std::string connect_;
};

}  // namespace qsr::test
