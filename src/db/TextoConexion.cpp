// The server's connection text read as libpq reads it (see TextoConexion.h).
#include "db/TextoConexion.h"

#include <libpq-fe.h>

#include <algorithm>

#include "db/DbText.h"

namespace qsr {

namespace {

// libpq's two address schemes, as it tells them (case matters).
size_t LargoEsquema(const std::string& texto) {
    for (const char* esquema : {"postgresql://", "postgres://"}) {
        const std::string e(esquema);
        if (texto.compare(0, e.size(), e) == 0) return e.size();
    }
    return 0;
}

// Every piece of a comma-separated list of values passes the test.
template <typename Prueba>
bool CadaUno(const std::string& lista, Prueba prueba) {
    size_t desde = 0;
    for (;;) {
        const size_t coma = lista.find(',', desde);
        if (!prueba(lista.substr(desde, coma == std::string::npos ? std::string::npos : coma - desde))) return false;
        if (coma == std::string::npos) return true;
        desde = coma + 1;
    }
}

// An address is read as written only when an "@", ":" or "/" of its user
// or password came percent-encoded: libpq takes the first "@" (before any
// "/") as the end of the user and password, and what follows as the server
// and port, so a password "ab@c:d" would come back as server "c" and port
// "d@...".  Such a reading is refused, for its pieces are the password's.
bool DireccionComoSeEscribio(const std::string& texto, size_t esquema, const ParesConexion& pares) {
    const std::string resto = texto.substr(esquema);
    const std::string sinConsulta = resto.substr(0, resto.find('?'));
    const size_t barra = sinConsulta.find('/');
    const std::string autoridad = sinConsulta.substr(0, barra);
    // One "@" at most, and none after the first "/" (the name of the base
    // cannot hold one unencoded; a password holding a "/" ends up there).
    if (std::count(autoridad.begin(), autoridad.end(), '@') > 1) return false;
    if (barra != std::string::npos && sinConsulta.find('@', barra) != std::string::npos) return false;
    for (const auto& [palabra, valor] : pares) {
        if (palabra == "host" &&
            !CadaUno(valor, [](const std::string& h) { return h.find('@') == std::string::npos; }))
            return false;
        if (palabra == "port" && !CadaUno(valor, [](const std::string& p) {
                return p.find_first_not_of("0123456789") == std::string::npos;
            }))
            return false;
    }
    return true;
}

}  // namespace

bool LeeTextoConexion(const std::string& texto, ParesConexion& pares) {
    pares.clear();
    char* queja = nullptr;
    PQconninfoOption* opciones = PQconninfoParse(texto.c_str(), &queja);
    if (queja) PQfreemem(queja);
    if (!opciones) return false;
    for (const PQconninfoOption* o = opciones; o->keyword; ++o)
        if (o->val) pares.emplace_back(o->keyword, o->val);
    PQconninfoFree(opciones);
    const size_t esquema = LargoEsquema(texto);
    if (esquema > 0 && !DireccionComoSeEscribio(texto, esquema, pares)) {
        pares.clear();
        return false;
    }
    return true;
}

std::string TextoConexion(const ParesConexion& pares) {
    std::string t;
    for (const auto& [palabra, valor] : pares) {
        if (!t.empty()) t += ' ';
        t += palabra + "='";
        for (const char c : valor) {
            if (c == '\\' || c == '\'') t += '\\';
            t += c;
        }
        t += '\'';
    }
    return t;
}

bool EsClaveConexion(const std::string& palabra) {
    return EqualNoCase(palabra, "password") || EqualNoCase(palabra, "sslpassword");
}

std::string ClaveDeConexion(const ParesConexion& pares) {
    for (const auto& [palabra, valor] : pares)
        if (EsClaveConexion(palabra) && !valor.empty()) return valor;
    return std::string();
}

}  // namespace qsr
