// The server's connection text read as libpq reads it (see TextoConexion.h).
#include "db/TextoConexion.h"

#include <libpq-fe.h>

#include <cstring>
#include <map>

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

// A piece of an address with its "%XX" written out as libpq does; false
// for a "%" not followed by two hexadecimal digits, and for "%00", which
// libpq refuses too.
bool Decodifica(const std::string& pieza, std::string& texto) {
    texto.clear();
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < pieza.size(); ++i) {
        if (pieza[i] != '%') {
            texto += pieza[i];
            continue;
        }
        if (i + 2 >= pieza.size()) return false;
        const int alto = hex(pieza[i + 1]);
        const int bajo = hex(pieza[i + 2]);
        if (alto < 0 || bajo < 0 || (alto == 0 && bajo == 0)) return false;
        texto += static_cast<char>(alto * 16 + bajo);
        i += 2;
    }
    return true;
}

using Partes = std::map<std::string, std::string>;

// Keeps a piece under its keyword, written out; false when it cannot be.
bool Guarda(Partes& partes, const std::string& palabra, const std::string& pieza) {
    std::string valor;
    if (!Decodifica(pieza, valor)) return false;
    partes[palabra] = valor;
    return true;
}

// The server part: hosts separated by commas, each a name or an [IPv6]
// address with an optional port of digits; hosts and ports are kept joined
// by commas, as libpq keeps them.
bool LeeServidores(const std::string& servidores, Partes& partes) {
    std::string hosts;
    std::string puertos;
    size_t desde = 0;
    for (bool primero = true;; primero = false) {
        const size_t coma = servidores.find(',', desde);
        const std::string pieza = servidores.substr(desde, coma == std::string::npos ? coma : coma - desde);
        std::string host;
        std::string puerto;
        if (!pieza.empty() && pieza[0] == '[') {
            const size_t cierra = pieza.find(']');
            if (cierra == std::string::npos) return false;
            host = pieza.substr(1, cierra - 1);
            const std::string tras = pieza.substr(cierra + 1);
            if (!tras.empty() && tras[0] != ':') return false;
            if (!tras.empty()) puerto = tras.substr(1);
        } else {
            const size_t dos = pieza.find(':');
            host = pieza.substr(0, dos);
            if (dos != std::string::npos) puerto = pieza.substr(dos + 1);
        }
        // A port is digits as written; a "[" or "]" outside an address's
        // own brackets, a ":" in a name, belong to no server.
        if (puerto.find_first_not_of("0123456789") != std::string::npos ||
            host.find_first_of(pieza[0] == '[' ? "[]" : "[]:") != std::string::npos)
            return false;
        if (!primero) {
            hosts += ',';
            puertos += ',';
        }
        hosts += host;
        puertos += puerto;
        if (coma == std::string::npos) break;
        desde = coma + 1;
    }
    if (!hosts.empty() && !Guarda(partes, "host", hosts)) return false;
    if (!puertos.empty() && !Guarda(partes, "port", puertos)) return false;
    return true;
}

// The query: key=value pairs separated by "&", a later key winning.
bool LeeConsulta(const std::string& consulta, Partes& partes) {
    size_t desde = 0;
    while (desde < consulta.size()) {
        const size_t y = consulta.find('&', desde);
        const std::string par = consulta.substr(desde, y == std::string::npos ? y : y - desde);
        const size_t igual = par.find('=');
        if (igual == 0 || igual == std::string::npos || par.find('=', igual + 1) != std::string::npos) return false;
        std::string palabra;
        std::string valor;
        if (!Decodifica(par.substr(0, igual), palabra) || !Decodifica(par.substr(igual + 1), valor)) return false;
        // libpq's one alias, kept for other drivers' addresses.
        if (palabra == "ssl" && valor == "true") {
            palabra = "sslmode";
            valor = "require";
        }
        partes[palabra] = valor;
        if (y == std::string::npos) break;
        desde = y + 1;
    }
    return true;
}

// The address (what follows the scheme) read by the general rules of
// addresses, each delimiter in its own place alone: the user and password
// end at the one "@" of the server part, which ends at the first "/" or
// "?"; the base's name runs from that "/" to the first "?", and the query
// after it.  A "#" would begin a part libpq does not know, and is refused.
// False when the address does not read so.
bool LeeDireccion(const std::string& direccion, Partes& partes) {
    if (direccion.find('#') != std::string::npos) return false;
    const size_t fin = direccion.find_first_of("/?");
    const std::string autoridad = direccion.substr(0, fin);
    const size_t arroba = autoridad.find('@');
    if (arroba != std::string::npos) {
        if (autoridad.find('@', arroba + 1) != std::string::npos) return false;
        const std::string credenciales = autoridad.substr(0, arroba);
        const size_t dos = credenciales.find(':');
        const std::string usuario = credenciales.substr(0, dos);
        const std::string clave = dos == std::string::npos ? std::string() : credenciales.substr(dos + 1);
        if (!usuario.empty() && !Guarda(partes, "user", usuario)) return false;
        if (!clave.empty() && !Guarda(partes, "password", clave)) return false;
    }
    if (!LeeServidores(autoridad.substr(arroba == std::string::npos ? 0 : arroba + 1), partes)) return false;
    if (fin == std::string::npos) return true;
    const size_t consulta = direccion.find('?', fin);
    if (direccion[fin] == '/') {
        const std::string base = direccion.substr(fin + 1, consulta == std::string::npos ? consulta : consulta - fin - 1);
        if (!base.empty() && !Guarda(partes, "dbname", base)) return false;
    }
    return consulta == std::string::npos || LeeConsulta(direccion.substr(consulta + 1), partes);
}

// An "@" after the server part (in the base's name or a value) with a ":"
// before it, in the server part or after it: libpq reads it as written,
// but it may as well end a user and password whose "/" or "?" was not
// encoded, the pieces of the password then taken for the server, its port,
// the base or a value ("ana:12/ab@servidor" as server "ana", port 12, base
// "ab@servidor"; "qs/ana:clave@servidor" as server "qs", base
// "ana:clave@servidor").  With no ":" before it there is no password to
// end, and the "@" is the base's or the value's own ("h/b@x").
bool ArrobaQuePuedeCerrarClave(const std::string& direccion) {
    const size_t fin = direccion.find_first_of("/?");
    if (fin == std::string::npos) return false;
    const size_t arroba = direccion.rfind('@');
    if (arroba == std::string::npos || arroba < fin) return false;
    if (direccion.find(':', fin) < arroba) return true;
    std::string autoridad = direccion.substr(0, fin);
    // The ":" of an [IPv6] address is no end of a user.
    for (size_t abre; (abre = autoridad.find('[')) != std::string::npos;) {
        const size_t cierra = autoridad.find(']', abre);
        autoridad.erase(abre, cierra == std::string::npos ? cierra : cierra - abre + 1);
    }
    return autoridad.find(':') != std::string::npos;
}

// An address is taken only when libpq reads it as the general rules of
// addresses read it, part for part (user, password, servers, ports, base
// and every keyword of the query), and no "@" after the server part could
// be the end of a password: any other address holds a delimiter that one
// reader or the other takes otherwise, and its pieces (those of a
// password, perhaps) would be taken for the server or the base, and reach
// the log.
bool DireccionComoSeEscribio(const std::string& texto, size_t esquema, const ParesConexion& pares) {
    const std::string direccion = texto.substr(esquema);
    Partes segunReglas;
    if (!LeeDireccion(direccion, segunReglas) || ArrobaQuePuedeCerrarClave(direccion)) return false;
    Partes segunLibpq;
    for (const auto& [palabra, valor] : pares) segunLibpq[palabra] = valor;
    return segunReglas == segunLibpq;
}

// A value that is itself a connection text: an address (either scheme, in
// any case, blanks before it or not) in any keyword but a secret one, or a
// base's name with an "=", which libpq, like its tools, reads as
// keyword=value pairs wherever it expands the base's name.  Such a text
// holds its own user and password, perhaps, where no password keyword
// names them, and the value is logged, and quoted by the server's
// complaint of a base that does not exist.
bool ValorEsConexion(const std::string& palabra, const std::string& valor) {
    if (EsClaveConexion(palabra)) return false;
    const size_t desde = valor.find_first_not_of(" \t\r\n");
    if (desde != std::string::npos)
        for (const char* esquema : {"postgresql://", "postgres://"})
            if (EqualNoCase(valor.substr(desde, std::strlen(esquema)), esquema)) return true;
    return palabra == "dbname" && valor.find('=') != std::string::npos;
}

// A value written out for the check of a hidden password: every "%XX"
// decoded, a "%" that begins none kept as it stands.
std::string DecodificaParaRevisar(const std::string& valor) {
    std::string texto;
    for (size_t i = 0; i < valor.size(); ++i) {
        std::string par;
        if (valor[i] == '%' && i + 2 < valor.size() && Decodifica(valor.substr(i, 3), par)) {
            texto += par;
            i += 2;
        } else {
            texto += valor[i];
        }
    }
    return texto;
}

// A ":" followed later by an "@", as a user and its password are written
// before a server.
bool ComoUsuarioYClave(const std::string& valor) {
    const std::string texto = DecodificaParaRevisar(valor);
    const size_t dos = texto.find(':');
    return dos != std::string::npos && texto.find('@', dos + 1) != std::string::npos;
}

// The keywords and values libpq reads in the text; false when it cannot.
bool SegunLibpq(const std::string& texto, ParesConexion& pares) {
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

}  // namespace

bool ClaveEnOtroValor(const std::string& texto) {
    ParesConexion pares;
    if (!SegunLibpq(texto, pares)) return false;
    for (const auto& [palabra, valor] : pares)
        if (!EsClaveConexion(palabra) && ComoUsuarioYClave(valor)) return true;
    return false;
}

bool LeeTextoConexion(const std::string& texto, ParesConexion& pares) {
    if (!SegunLibpq(texto, pares)) return false;
    const size_t esquema = LargoEsquema(texto);
    bool tomada = esquema == 0 || DireccionComoSeEscribio(texto, esquema, pares);
    for (const auto& [palabra, valor] : pares)
        tomada = tomada && !ValorEsConexion(palabra, valor) && (EsClaveConexion(palabra) || !ComoUsuarioYClave(valor));
    if (!tomada) {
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
