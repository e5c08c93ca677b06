// A tiny HTTP server on 127.0.0.1 for the internet-service tests: it serves
// fixed answers by request target, records every request, and can delay an
// answer or cut it short.  It never touches the network beyond loopback.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qsr::test {

struct PeticionHttp {
    std::string linea;    // "GET /x HTTP/1.0"
    std::string metodo;
    std::string destino;  // path and query
    std::vector<std::pair<std::string, std::string>> cabeceras;
    std::string cuerpo;
    // The value of the first header of that name (any case), "" when none.
    std::string Cabecera(const std::string& nombre) const;
    bool TieneCabecera(const std::string& nombre) const;
};

struct RespuestaPrueba {
    int estado = 200;
    std::string cuerpo;
    std::string tipo = "text/html";
    int demoraMs = 0;     // wait before answering
    bool cortar = false;  // announce more bytes than are sent, then close
};

class ServidorPrueba {
public:
    ServidorPrueba();
    ~ServidorPrueba();
    ServidorPrueba(const ServidorPrueba&) = delete;
    ServidorPrueba& operator=(const ServidorPrueba&) = delete;

    int Puerto() const { return puerto_; }
    // "http://127.0.0.1:<port>"
    std::string Url() const;
    // The answer to a request target (path and query, exact); other targets
    // get 404.
    void Ruta(const std::string& destino, RespuestaPrueba r);
    // The answer to a request to the target whose body holds the text;
    // these are looked at before the plain targets.
    void RutaSi(const std::string& destino, const std::string& contiene, RespuestaPrueba r);
    std::vector<PeticionHttp> Peticiones() const;
    size_t NumPeticiones() const;

    // A loopback port nobody listens on.
    static int PuertoMuerto();

private:
    void Atiende();
    void Conversa(int fd);

    int escucha_ = -1;
    int puerto_ = 0;
    std::atomic<bool> fin_{false};
    mutable std::mutex m_;
    std::map<std::string, RespuestaPrueba> rutas_;
    std::vector<std::pair<std::pair<std::string, std::string>, RespuestaPrueba>> rutasSi_;
    std::vector<PeticionHttp> peticiones_;
    std::thread hilo_;
};

}  // namespace qsr::test
