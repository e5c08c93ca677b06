// Merging a document template (see MergeRtf.h).
#include "payroll/MergeRtf.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "common/Archivos.h"
#include "common/Msg.h"
#include "db/DbText.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

void Falla(const std::string& texto) { Informa({TipoAviso::Advertencia, texto}); }

// The markup a value may carry and its RTF.
struct Marca {
    std::string_view tag;
    std::string_view rtf;
};
constexpr Marca kMarcas[] = {
    {"<b>", "{\\b "}, {"<b.>", "}"}, {"<u>", "{\\ul "}, {"<u.>", "}"}, {"<i>", "{\\i "}, {"<i.>", "}"},
};

}  // namespace

std::string TextoRtf(const std::string& valor, bool esRtf) {
    std::string r;
    r.reserve(valor.size() + 16);
    for (size_t i = 0; i < valor.size();) {
        const char c = valor[i];
        if (!esRtf && (c == '\\' || c == '{' || c == '}')) {
            r += '\\';
            r += c;
            ++i;
        } else if (c == '\t') {
            r += "\\tab ";
            ++i;
        } else if (c == '\r' && i + 1 < valor.size() && valor[i + 1] == '\n') {
            r += "\r\n\\par ";
            i += 2;
        } else if (c == '\n') {
            r += "\r\n\\par ";
            ++i;
        } else if (c == '\f') {
            r += "\r\n\\page ";
            ++i;
        } else if (c == '<') {
            const Marca* m = nullptr;
            for (const Marca& k : kMarcas)
                if (EqualNoCase(std::string_view(valor).substr(i, k.tag.size()), k.tag)) m = &k;
            if (m) {
                r += m->rtf;
                i += m->tag.size();
            } else {
                r += c;
                ++i;
            }
        } else if (static_cast<unsigned char>(c) < 0x80) {
            r += c;
            ++i;
        } else {
            // A stray byte stands for itself.
            const size_t en = i;
            uint32_t cp = NextUtf8(valor, i);
            if (cp == kBadChar && i - en == 1) cp = static_cast<unsigned char>(c);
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
    if (!texto.empty() && !EqualNoCase(std::string_view(texto).substr(0, 5), "{\\rtf")) {
        Falla("El formato del archivo " + plantilla +
              " debe ser RTF, ábralo con su procesador de texto y grábelo con formato RTF (Rich Text Format)");
        // The output of a refused template is an empty file, never an
        // earlier document under the same name.
        EscribeArchivoEntero(salida, std::string());
        return false;
    }
    // The values are prepared once, on a copy: the table keeps what the
    // program stored.
    std::vector<std::pair<std::string, std::string>> campos;
    for (const CampoDoc& c : t.Filas)
        if (c.Tag.size() > 2 && c.Tag[0] == '<') campos.emplace_back(c.Tag, TextoRtf(c.Valor, c.Rtf));
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        bool reemplazado = false;
        if (texto[i] == '<') {
            for (const auto& [tag, valor] : campos) {
                if (!EqualNoCase(std::string_view(texto).substr(i, tag.size()), tag)) continue;
                r += valor;
                i += tag.size();
                reemplazado = true;
                break;
            }
        }
        if (!reemplazado) r += texto[i++];
    }
    // The document carries the worker's salary: written whole and owner-only.
    const int e = EscribeArchivoEntero(salida, r);
    if (e != 0) {
        Falla(MensajeEscrituraFallida(salida, e));
        return false;
    }
    return true;
}

}  // namespace qsr
