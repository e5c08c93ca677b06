// Merging a document template (see MergeRtf.h).
#include "payroll/MergeRtf.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/Msg.h"

namespace qsr {

namespace {

// The next code point of a UTF-8 text (a stray byte stands for itself).
uint32_t SiguienteCodigo(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int largo = 1;
    uint32_t c = b;
    if (b >= 0xF0 && b < 0xF8) {
        largo = 4;
        c = b & 0x07;
    } else if (b >= 0xE0) {
        largo = 3;
        c = b & 0x0F;
    } else if (b >= 0xC0) {
        largo = 2;
        c = b & 0x1F;
    }
    if (largo == 1 || i + largo > s.size()) {
        ++i;
        return b;
    }
    for (int k = 1; k < largo; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += largo;
    return c;
}

char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool CoincideEn(const std::string& texto, size_t pos, const std::string& tag) {
    if (pos + tag.size() > texto.size()) return false;
    for (size_t k = 0; k < tag.size(); ++k)
        if (Minuscula(texto[pos + k]) != Minuscula(tag[k])) return false;
    return true;
}

void Falla(const std::string& texto) { Informa({TipoAviso::Advertencia, texto}); }

}  // namespace

std::string TextoRtf(const std::string& valor) {
    std::string r;
    for (size_t i = 0; i < valor.size();) {
        const char c = valor[i];
        if (c == '\\' || c == '{' || c == '}') {
            r += '\\';
            r += c;
            ++i;
        } else if (c == '\r') {
            ++i;
        } else if (c == '\n') {
            r += "\\par ";
            ++i;
        } else if (static_cast<unsigned char>(c) < 0x80) {
            r += c;
            ++i;
        } else {
            uint32_t cp = SiguienteCodigo(valor, i);
            if (cp > 0xFFFF) cp = '?';
            // RTF writes the code as a signed 16-bit number, then a
            // character for readers without Unicode.
            r += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(cp))) + "?";
        }
    }
    return r;
}

bool MergeRtf(const std::string& plantilla, const std::string& salida, const TablaCamposDoc& t) {
    std::ifstream in(plantilla, std::ios::binary);
    if (!in) {
        Falla("No se pudo abrir el archivo " + plantilla + ".");
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string texto = buf.str();
    if (texto.compare(0, 5, "{\\rtf") != 0) {
        Falla("El formato del archivo " + plantilla +
              " debe ser RTF, ábralo con su procesador de texto y grábelo con formato RTF (Rich Text Format)");
        return false;
    }
    std::vector<std::pair<std::string, std::string>> campos;
    for (const CampoDoc& c : t.Filas)
        if (c.Tag.size() > 2 && c.Tag[0] == '<') campos.emplace_back(c.Tag, TextoRtf(c.Valor));
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        bool reemplazado = false;
        if (texto[i] == '<') {
            for (const auto& [tag, valor] : campos) {
                if (!CoincideEn(texto, i, tag)) continue;
                r += valor;
                i += tag.size();
                reemplazado = true;
                break;
            }
        }
        if (!reemplazado) r += texto[i++];
    }
    std::ofstream out(salida, std::ios::binary | std::ios::trunc);
    out << r;
    out.close();
    if (!out) {
        Falla("No se pudo escribir el archivo " + salida + ".");
        return false;
    }
    return true;
}

}  // namespace qsr
