// The loopback HTTP stub of the internet-service tests (see ServidorPrueba.h).
#include "support/net/ServidorPrueba.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace qsr::test {

namespace {

// Lowering is ASCII-only and never consults the locale, which is enough for the header names it is
// used on.
std::string Minusculas(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// send may write only part of the buffer, so the loop sends the remainder until done. MSG_NOSIGNAL
// keeps a closed peer from raising SIGPIPE, and a zero or negative result gives false.
bool EnviaTodo(int fd, const std::string& s) {
    size_t hecho = 0;
    while (hecho < s.size()) {
        const ssize_t n = ::send(fd, s.data() + hecho, s.size() - hecho, MSG_NOSIGNAL);
        if (n <= 0) return false;
        hecho += static_cast<size_t>(n);
    }
    return true;
}

// This is the reason phrase of the status line. Any other status code goes out with the word
// Status.
const char* Razon(int estado) {
    switch (estado) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

// Names match regardless of case, and the first matching header wins. An absent header gives an
// empty string, which the Content-Length read turns into 0.
std::string PeticionHttp::Cabecera(const std::string& nombre) const {
    for (const auto& [k, v] : cabeceras)
        if (Minusculas(k) == Minusculas(nombre)) return v;
    return std::string();
}

bool PeticionHttp::TieneCabecera(const std::string& nombre) const {
    for (const auto& kv : cabeceras)
        if (Minusculas(kv.first) == Minusculas(nombre)) return true;
    return false;
}

// Binding port 0 lets the system pick a free loopback port, which getsockname then reads back. The
// serving thread starts last, once puerto_ is set. The constructor throws if the socket cannot be
// made, bound or put to listen.
ServidorPrueba::ServidorPrueba() {
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (escucha_ < 0) throw std::runtime_error("socket");
    int uno = 1;
    ::setsockopt(escucha_, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escucha_, 16) != 0)
        throw std::runtime_error("bind");
    socklen_t len = sizeof a;
    ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &len);
    puerto_ = ntohs(a.sin_port);
    hilo_ = std::thread([this] { Atiende(); });
}

// Setting fin_ stops the serving loop within one 50 ms poll, or after the conversation in
// progress. The thread is joined before the listening socket is closed.
ServidorPrueba::~ServidorPrueba() {
    fin_ = true;
    if (hilo_.joinable()) hilo_.join();
    ::close(escucha_);
}

std::string ServidorPrueba::Url() const { return "http://127.0.0.1:" + std::to_string(puerto_); }

// A later route for the same target replaces the earlier one.
void ServidorPrueba::Ruta(const std::string& destino, RespuestaPrueba r) {
    std::lock_guard<std::mutex> l(m_);
    rutas_[destino] = std::move(r);
}

// Conditional routes are kept in order. The first one whose target matches and whose text occurs
// in the body wins, ahead of any plain route.
void ServidorPrueba::RutaSi(const std::string& destino, const std::string& contiene, RespuestaPrueba r) {
    std::lock_guard<std::mutex> l(m_);
    rutasSi_.push_back({{destino, contiene}, std::move(r)});
}

// A copy is returned under the lock, because the serving thread appends to the list as requests
// arrive.
std::vector<PeticionHttp> ServidorPrueba::Peticiones() const {
    std::lock_guard<std::mutex> l(m_);
    return peticiones_;
}

size_t ServidorPrueba::NumPeticiones() const {
    std::lock_guard<std::mutex> l(m_);
    return peticiones_.size();
}

int ServidorPrueba::PuertoMuerto() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);  // bound but never listened to: connecting is refused
    return ntohs(a.sin_port);
}

// Connections are served one at a time, in the order they arrive. The 50 ms poll limit lets the
// loop notice fin_ even when no client is waiting.
void ServidorPrueba::Atiende() {
    while (!fin_) {
        pollfd p{escucha_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(escucha_, nullptr, nullptr);
        if (fd < 0) continue;
        Conversa(fd);
        ::close(fd);
    }
}

void ServidorPrueba::Conversa(int fd) {
    std::string datos;
    char buf[4096];
    // Each read waits at most 500 ms. A timeout or a closed peer gives false.
    auto lee = [&]() {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 500) <= 0) return false;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        datos.append(buf, static_cast<size_t>(n));
        return true;
    };
    size_t finCab;
    // Reading continues until the blank line that ends the headers. A client that stops sending
    // before then gets no answer and no record.
    while ((finCab = datos.find("\r\n\r\n")) == std::string::npos)
        if (!lee()) return;

    PeticionHttp pet;
    const std::string cab = datos.substr(0, finCab);
    size_t ini = 0;
    bool primera = true;
    // The header block is split on CRLF. The first line gives the method and the target by its
    // first two spaces; "GET /a HTTP/1.1" gives GET and /a. Each later line splits at its first
    // colon, and leading spaces are removed from the value.
    while (ini <= cab.size()) {
        size_t eol = cab.find("\r\n", ini);
        if (eol == std::string::npos) eol = cab.size();
        const std::string linea = cab.substr(ini, eol - ini);
        if (primera) {
            pet.linea = linea;
            const size_t a = linea.find(' ');
            const size_t b = linea.find(' ', a + 1);
            pet.metodo = linea.substr(0, a);
            pet.destino = linea.substr(a + 1, b - a - 1);
            primera = false;
        } else if (!linea.empty()) {
            const size_t dp = linea.find(':');
            std::string v = dp == std::string::npos ? std::string() : linea.substr(dp + 1);
            while (!v.empty() && v.front() == ' ') v.erase(v.begin());
            pet.cabeceras.emplace_back(linea.substr(0, dp), v);
        }
        ini = eol + 2;
    }
    // A missing or non-numeric Content-Length gives 0. The body is read until that many bytes
    // follow the headers. A client that stalls leaves it short, and substr then takes whatever
    // arrived.
    const size_t largo = static_cast<size_t>(std::atoi(pet.Cabecera("Content-Length").c_str()));
    while (datos.size() - finCab - 4 < largo)
        if (!lee()) break;
    pet.cuerpo = datos.substr(finCab + 4, largo);

    // The request is recorded and the route chosen under the lock. A target with no route gets a
    // 404 page.
    RespuestaPrueba r;
    {
        std::lock_guard<std::mutex> l(m_);
        peticiones_.push_back(pet);
        bool hallada = false;
        for (const auto& [clave, resp] : rutasSi_) {
            if (clave.first == pet.destino && pet.cuerpo.find(clave.second) != std::string::npos) {
                r = resp;
                hallada = true;
                break;
            }
        }
        const auto it = rutas_.find(pet.destino);
        if (!hallada && it != rutas_.end()) {
            r = it->second;
        } else if (!hallada) {
            r.estado = 404;
            r.cuerpo = "<html><body>no encontrado</body></html>";
        }
    }
    // A late answer is given up once the client has gone (its time-out).
    for (int t = 0; t < r.demoraMs && !fin_; t += 20) {
        pollfd p{fd, POLLIN, 0};
        char c;
        // A readable socket whose peek returns 0 bytes means the client has closed, so no answer
        // is sent. The delay runs in 20 ms steps, and fin_ cuts it short.
        if (::poll(&p, 1, 0) > 0 && ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // With cortar the promised length is 1000 bytes more than is sent, so the client sees the
    // connection close before the body is complete.
    const size_t anunciado = r.cortar ? r.cuerpo.size() + 1000 : r.cuerpo.size();
    std::string resp = "HTTP/1.1 " + std::to_string(r.estado) + " " + Razon(r.estado) + "\r\nContent-Type: " + r.tipo +
                       "\r\nContent-Length: " + std::to_string(anunciado) + "\r\nConnection: close\r\n\r\n" + r.cuerpo;
    // A failed send is ignored; Atiende closes the connection either way.
    EnviaTodo(fd, resp);
}

}  // namespace qsr::test
