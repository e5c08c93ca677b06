// A small SMTP server on 127.0.0.1 for the mail tests: TLS from the start or
// after STARTTLS, AUTH PLAIN against one user, and every message it takes
// kept for the test to read.  Its certificate is issued at run time by a
// test authority whose certificate the tests hand to the sender; nothing
// leaves the machine.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qsr::test {

class SmtpStub {
public:
    enum class Tls { Implicito, StartTls };

    struct Mensaje {
        std::string mailFrom;
        std::vector<std::string> rcpt;
        std::string data;      // the message as sent, dot-unstuffed
        std::string usuario;   // who logged in ("" when nobody did)
        bool tls = false;      // the message travelled encrypted
    };

    // Listens on the port (0: any free one); Puerto() is 0 when it could not.
    explicit SmtpStub(Tls modo, int puerto = 0);
    ~SmtpStub();
    SmtpStub(const SmtpStub&) = delete;
    SmtpStub& operator=(const SmtpStub&) = delete;

    int Puerto() const { return puerto_; }
    // The certificate of the authority that issued the server's.
    static std::string CaFile();

    std::string usuario = "oficina@empresa.cl";
    std::string clave = "secreta";
    // Refuses MAIL FROM with 530 until someone logged in.
    bool exigeAuth = false;
    // Speaks only in the clear: STARTTLS is not offered.
    bool sinStartTls = false;

    std::vector<Mensaje> Recibidos();
    int Conexiones() const { return conexiones_; }

private:
    void Escucha();
    void Atiende(int fd);

    Tls modo_;
    int fd_ = -1;
    int puerto_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<int> conexiones_{0};
    std::thread hilo_;
    std::mutex mutex_;
    std::vector<Mensaje> recibidos_;
};

}  // namespace qsr::test
