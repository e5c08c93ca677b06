// The server's connection text read as libpq reads it (see TextoConexion.h).
#include "db/TextoConexion.h"

#include <libpq-fe.h>

#include "db/DbText.h"

namespace qsr {

bool LeeTextoConexion(const std::string& texto, ParesConexion& pares) {
    pares.clear();
    char* queja = nullptr;
    PQconninfoOption* opciones = PQconninfoParse(texto.c_str(), &queja);
    if (queja) PQfreemem(queja);
    if (!opciones) return false;
    for (const PQconninfoOption* o = opciones; o->keyword; ++o)
        if (o->val) pares.emplace_back(o->keyword, o->val);
    PQconninfoFree(opciones);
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
