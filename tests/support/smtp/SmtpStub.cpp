// The loopback SMTP server of the mail tests (see SmtpStub.h).
#include "support/smtp/SmtpStub.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "support/TestSupport.h"

namespace qsr::test {

namespace {

// The test authority and the server's certificate for 127.0.0.1, made once.
struct Certificados {
    // Temporary folder holding ca.pem. It is a member of the function-local static below, so it
    // lives until the program exits and the file stays readable for every test.
    TempDir dir;
    std::string caFile;
    // The server's private key and certificate, handed to each TLS context in IniciaTls. The
    // authority's own key and certificate are freed once the server certificate is signed.
    EVP_PKEY* clave = nullptr;
    X509* cert = nullptr;

    // Adds one extension written in OpenSSL's configuration syntax. The context gets both issuer
    // and subject so values such as "hash" and "keyid" can be worked out from their keys.
    static void Extension(X509* cert, X509* emisor, int nid, const char* valor) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, emisor, cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }

    static X509* Emite(EVP_PKEY* clave, const char* cn, X509* emisor, EVP_PKEY* claveEmisor, long serie) {
        X509* c = X509_new();
        // Version field 2 means X.509 v3, which the extensions below require.
        X509_set_version(c, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c), serie);
        X509_gmtime_adj(X509_getm_notBefore(c), -3600);
        X509_gmtime_adj(X509_getm_notAfter(c), 3600L * 24);
        X509_set_pubkey(c, clave);
        X509_NAME* nombre = X509_get_subject_name(c);
        X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
        X509_set_issuer_name(c, emisor ? X509_get_subject_name(emisor) : nombre);
        X509* firmante = emisor ? emisor : c;
        if (!emisor) {
            Extension(c, firmante, NID_basic_constraints, "critical,CA:TRUE");
            Extension(c, firmante, NID_key_usage, "critical,keyCertSign,cRLSign");
            // The server certificate's "keyid" extension copies this identifier, so the authority
            // must carry it before it issues anything.
            Extension(c, firmante, NID_subject_key_identifier, "hash");
        } else {
            Extension(c, firmante, NID_basic_constraints, "CA:FALSE");
            Extension(c, firmante, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
            Extension(c, firmante, NID_ext_key_usage, "serverAuth");
            Extension(c, firmante, NID_authority_key_identifier, "keyid");
        }
        // When claveEmisor is null the certificate is self-signed and signs with its own key.
        X509_sign(c, claveEmisor ? claveEmisor : clave, EVP_sha256());
        return c;
    }

    Certificados() {
        // Builds the authority, issues the server certificate with it, then writes only the
        // authority as PEM for senders to trust. The authority's key is not needed after signing
        // and is freed.
        EVP_PKEY* claveCa = EVP_EC_gen("P-256");
        X509* ca = Emite(claveCa, "QsRemu Prueba CA", nullptr, nullptr, 1);
        clave = EVP_EC_gen("P-256");
        cert = Emite(clave, "127.0.0.1", ca, claveCa, 2);
        caFile = (dir / "ca.pem").string();
        FILE* f = std::fopen(caFile.c_str(), "w");
        PEM_write_X509(f, ca);
        std::fclose(f);
        X509_free(ca);
        EVP_PKEY_free(claveCa);
    }
};

// Built on first use and kept for the whole run, so all stubs share one authority and one server
// certificate. C++ guarantees the first construction runs once even if two threads reach it
// together.
Certificados& Certs() {
    static Certificados c;
    return c;
}

// Decodes standard base64, and invalid input gives an empty string. The output is never longer
// than the input, so a buffer of t.size() is enough. EVP_DecodeBlock turns each "=" into a zero
// byte, so one byte is dropped per trailing "=": "YQ==" decodes to three bytes and is cut back to
// "a".
std::string DeBase64(const std::string& t) {
    std::string out(t.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size()));
    if (n < 0) return {};
    size_t largo = static_cast<size_t>(n);
    for (size_t i = t.size(); i > 0 && t[i - 1] == '=' && largo > 0; --i) --largo;  // padding decodes as zeros
    out.resize(largo);
    return out;
}

// One client connection, plain or encrypted.
class Conexion {
public:
    // Takes ownership of the accepted socket. The destructor closes it whether or not TLS ever
    // started.
    explicit Conexion(int fd) : fd_(fd) {}
    ~Conexion() {
        if (ssl_) {
            // Sends the TLS close alert before freeing the session.
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        if (ctx_) SSL_CTX_free(ctx_);
        ::close(fd_);
    }
    bool Tls() const { return ssl_ != nullptr; }

    // Runs the server side of the handshake on the socket, either from the first byte in implicit
    // mode or right after the 220 reply to STARTTLS. On failure ssl_ goes back to null so the
    // connection counts as plain again. The context stays until the destructor.
    bool IniciaTls() {
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, Certs().cert);
        SSL_CTX_use_PrivateKey(ctx_, Certs().clave);
        ssl_ = SSL_new(ctx_);
        SSL_set_fd(ssl_, fd_);
        if (SSL_accept(ssl_) != 1) {
            SSL_free(ssl_);
            ssl_ = nullptr;
            return false;
        }
        return true;
    }

    void Escribe(const std::string& s) {
        if (ssl_) SSL_write(ssl_, s.data(), static_cast<int>(s.size()));
        else (void)!::write(fd_, s.data(), s.size());
    }

    // The next line without its CRLF; false when the client is gone.
    bool Linea(std::string& linea) {
        for (;;) {
            const auto p = buf_.find("\r\n");
            if (p != std::string::npos) {
                linea = buf_.substr(0, p);
                buf_.erase(0, p + 2);
                return true;
            }
            pollfd pf{fd_, POLLIN, 0};
            // Bytes OpenSSL has already decrypted do not show on the socket, so poll is skipped
            // while SSL_pending reports some. Otherwise, ten silent seconds end the wait as if the
            // client had left.
            if (!(ssl_ && SSL_pending(ssl_) > 0) && ::poll(&pf, 1, 10000) <= 0) return false;
            char tmp[4096];
            // Reads up to 4096 bytes per round and appends them. A line split across reads is
            // found because the CRLF search runs again over the whole buffer.
            const int n = ssl_ ? SSL_read(ssl_, tmp, sizeof tmp) : static_cast<int>(::read(fd_, tmp, sizeof tmp));
            if (n <= 0) return false;
            buf_.append(tmp, static_cast<size_t>(n));
        }
    }

private:
    int fd_;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    std::string buf_;
};

// Upper-cases the command so any case the client uses matches. The cast keeps bytes above 127 from
// reaching toupper as negative values.
std::string Mayus(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string SmtpStub::CaFile() { return Certs().caFile; }

SmtpStub::SmtpStub(Tls modo, int puerto) : modo_(modo) {
    // Makes the certificates now, on the test's thread, before the listening thread can need them
    // in a handshake.
    Certs();
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // SO_REUSEADDR lets a fixed port be bound again right after an earlier stub closed it.
    const int uno = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(puerto));
    // Binds only the loopback address. On failure fd_ becomes -1, no thread starts and Puerto()
    // stays 0, which is how a test sees the stub is not running.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // With port 0 the system chose the port, and getsockname reads back which one.
    socklen_t largo = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &largo);
    puerto_ = ntohs(a.sin_port);
    hilo_ = std::thread([this] { Escucha(); });
}

SmtpStub::~SmtpStub() {
    // The listener checks parar_ between polls of at most 50 ms. A connection being served holds
    // that thread until the client quits or a read waits out its ten seconds, so the join can take
    // that long.
    parar_ = true;
    if (hilo_.joinable()) hilo_.join();
    if (fd_ >= 0) ::close(fd_);
}

std::vector<SmtpStub::Mensaje> SmtpStub::Recibidos() {
    // Returns a copy under the lock, since the listening thread appends to recibidos_ while tests
    // read.
    std::lock_guard<std::mutex> l(mutex_);
    return recibidos_;
}

void SmtpStub::Escucha() {
    while (!parar_) {
        pollfd pf{fd_, POLLIN, 0};
        if (::poll(&pf, 1, 50) <= 0) continue;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        // Counted on accept, before any greeting, so a connection that fails the implicit
        // handshake still counts. Connections are served one after another on this thread.
        ++conexiones_;
        Atiende(c);
    }
}

void SmtpStub::Atiende(int fd) {
    Conexion con(fd);
    // In implicit mode the handshake comes before the 220 greeting. A failed handshake closes the
    // connection without any reply.
    if (modo_ == Tls::Implicito && !con.IniciaTls()) return;
    con.Escribe("220 stub.qsremu ESMTP\r\n");
    // One Mensaje per connection, so the login and the envelope fields it gathers carry over to
    // each message sent on it.
    Mensaje m;
    std::string linea;
    while (con.Linea(linea)) {
        // The command is the first word. A line with no space is taken whole, because find returns
        // npos.
        const std::string cmd = Mayus(linea.substr(0, linea.find(' ')));
        if (cmd == "EHLO" || cmd == "HELO") {
            std::string r = "250-stub.qsremu\r\n";
            // STARTTLS is offered only in the clear and only while sinStartTls is off. AUTH PLAIN
            // is offered only once encrypted. The final line starts with "250 " so the client
            // knows the reply has ended.
            if (!con.Tls()) {
                if (!sinStartTls) r += "250-STARTTLS\r\n";
            } else {
                r += "250-AUTH PLAIN\r\n";
            }
            con.Escribe(r + "250 8BITMIME\r\n");
        } else if (cmd == "STARTTLS") {
            con.Escribe("220 Ready to start TLS\r\n");
            if (!con.IniciaTls()) return;
        } else if (cmd == "AUTH") {
            // Eleven characters is the length of "AUTH PLAIN " with its space, and what follows is
            // the initial response. A bare "AUTH PLAIN" gets an empty 334 challenge, and the next
            // line is read as the response.
            std::string dato = linea.size() > 11 ? linea.substr(11) : "";
            if (dato.empty()) {
                con.Escribe("334 \r\n");
                if (!con.Linea(dato)) return;
            }
            const std::string plano = DeBase64(dato);
            // PLAIN carries authorization id, user and password, separated by NUL bytes. For the
            // decoded text "\0u\0pw", p1 is 0 and p2 is 2, giving user "u" and password "pw". A
            // missing separator leaves that part empty.
            const auto p1 = plano.find('\0');
            const auto p2 = plano.find('\0', p1 + 1);
            const std::string u = p1 == std::string::npos || p2 == std::string::npos ? "" : plano.substr(p1 + 1, p2 - p1 - 1);
            const std::string k = p2 == std::string::npos ? "" : plano.substr(p2 + 1);
            if (u == usuario && k == clave) {
                m.usuario = u;
                con.Escribe("235 2.7.0 Authentication successful\r\n");
            } else {
                con.Escribe("535 5.7.8 Authentication credentials invalid\r\n");
            }
        } else if (cmd == "MAIL") {
            // With exigeAuth, MAIL is refused until an AUTH on this connection has succeeded,
            // because only success fills m.usuario.
            if (exigeAuth && m.usuario.empty()) {
                con.Escribe("530 5.7.0 Authentication required\r\n");
            } else {
                // Keeps everything after the first colon as sent, angle brackets and any
                // parameters included.
                m.mailFrom = linea.substr(linea.find(':') + 1);
                con.Escribe("250 OK\r\n");
            }
        } else if (cmd == "RCPT") {
            m.rcpt.push_back(linea.substr(linea.find(':') + 1));
            con.Escribe("250 OK\r\n");
        } else if (cmd == "DATA") {
            con.Escribe("354 End data with <CR><LF>.<CR><LF>\r\n");
            // Reads until the lone dot line. It removes the extra dot the client put before lines
            // starting with one, and adds back the CRLF that Linea stripped.
            std::string data;
            while (con.Linea(linea) && linea != ".") data += (linea.rfind("..", 0) == 0 ? linea.substr(1) : linea) + "\r\n";
            m.data = data;
            // Encryption is read at the end of DATA, so an earlier STARTTLS on the connection
            // counts.
            m.tls = con.Tls();
            {
                std::lock_guard<std::mutex> l(mutex_);
                recibidos_.push_back(m);
            }
            con.Escribe("250 OK queued\r\n");
        } else if (cmd == "QUIT") {
            con.Escribe("221 Bye\r\n");
            return;
        } else if (cmd == "RSET" || cmd == "NOOP") {
            con.Escribe("250 OK\r\n");
        } else {
            con.Escribe("502 Command not implemented\r\n");
        }
    }
}

}  // namespace qsr::test
