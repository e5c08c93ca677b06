// The HTML and URL encoders (see CodificaWeb.h).
#include "net/http/CodificaWeb.h"

#include <array>
#include <cstdio>

#include "common/TextFold.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

struct Entidad {
    const char* caracter;
    const char* entidad;
};

// In this order: the first seven have capitals, whose entity capitalises
// the entity's first letter; "<" and ">" come last so bTags can stop short.
constexpr std::array<Entidad, 11> kEntidades = {{
    {"á", "&aacute;"},
    {"é", "&eacute;"},
    {"í", "&iacute;"},
    {"ó", "&oacute;"},
    {"ú", "&uacute;"},
    {"ü", "&uuml;"},
    {"ñ", "&ntilde;"},
    {"\"", "&quot;"},
    {"'", "&apos;"},
    {"<", "&lt;"},
    {">", "&gt;"},
}};
constexpr std::size_t kSinEtiquetas = 9;

// "%" and the code of the character in Windows-1252, upper-case hex.
std::string Escape(const std::string& caracter) {
    const std::string b = Utf8ToCp1252(caracter);
    char out[4];
    std::snprintf(out, sizeof out, "%%%02X", static_cast<unsigned char>(b[0]));
    return out;
}

// Replaces each character of the set, in order, then its capital.
std::string EscapaConjunto(std::string s, const std::string& conjunto) {
    for (std::size_t pos = 0; pos < conjunto.size();) {
        const std::size_t at = pos;
        NextUtf8(conjunto, pos);
        const std::string c = conjunto.substr(at, pos - at);
        s = StrReplace(s, c, Escape(c), vbBinaryCompare);
        const std::string mayus = UCase(c);
        if (mayus != c) s = StrReplace(s, mayus, Escape(mayus), vbBinaryCompare);
    }
    return s;
}

}  // namespace

std::string HtmlEncode(const std::string& text, bool bTags) {
    if (text.empty()) return text;
    std::string s = StrReplace(text, "&", "&amp;", vbBinaryCompare);
    const std::size_t filas = bTags ? kEntidades.size() : kSinEtiquetas;
    for (std::size_t i = 0; i < filas; ++i) {
        const Entidad& e = kEntidades[i];
        s = StrReplace(s, e.caracter, e.entidad, vbBinaryCompare);
        const std::string mayus = UCase(e.caracter);
        if (mayus != e.caracter) {
            std::string entidad = e.entidad;
            entidad[1] = static_cast<char>(entidad[1] - 'a' + 'A');
            s = StrReplace(s, mayus, entidad, vbBinaryCompare);
        }
    }
    return s;
}

std::string UrlEncode(const std::string& text) { return EscapaConjunto(text, "% +=/&áéíóúüñ°"); }

std::string UrlEncodeAcentos(const std::string& text) { return EscapaConjunto(text, "áéíóúüñ°"); }

}  // namespace qsr
