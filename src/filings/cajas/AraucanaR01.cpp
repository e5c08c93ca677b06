// The Caja La Araucana record layout (see AraucanaR01.h).
#include "filings/cajas/AraucanaR01.h"

#include "filings/cajas/CajasComun.h"
#include "platform/Cp1252.h"

namespace qsr {

// Built once on first call. Entry i describes field i, and the widths add up to 657.
const std::array<CampoR01, kAraucanaCampos + 1>& CamposR01() {
    static const std::array<CampoR01, kAraucanaCampos + 1> campos = {{
        {' ', 0},
        {'n', 2},  {'c', 10}, {'c', 30}, {'c', 30}, {'c', 2},  {'c', 6},  {'c', 4},  {'c', 4},  {'c', 9},  {'c', 2},
        {'c', 2},  {'c', 4},  {'n', 2},  {'n', 2},  {'n', 2},  {'n', 2},  {'c', 4},  {'c', 10}, {'c', 10}, {'c', 10},
        {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'c', 5},  {'n', 8},  {'n', 8},  {'n', 8},
        {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},
        {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'c', 10}, {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},
        {'c', 10}, {'n', 8},  {'c', 10}, {'n', 8},  {'c', 10}, {'n', 8},  {'c', 10}, {'n', 8},  {'c', 5},  {'c', 40},
        {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'c', 4},  {'c', 10}, {'n', 8},  {'n', 8},  {'c', 10}, {'c', 4},
        {'c', 10}, {'c', 30}, {'c', 30}, {'n', 8},
    }};
    return campos;
}

// Lengths count UTF-8 characters. For example, "123" as "n" of width 8 gives "00000123",
// "123456789" gives "23456789", and an empty "c" value of width 4 gives four blanks.
std::string PadField(std::string_view valor, std::string_view tipo, int ancho) {
    const int largo = static_cast<int>(Utf8Length(valor));
    if (tipo == "c") {
        if (largo >= ancho) return Izquierda(valor, ancho);
        return std::string(valor) + std::string(static_cast<size_t>(ancho - largo), ' ');
    }
    if (tipo == "n") {
        if (largo < ancho) return std::string(static_cast<size_t>(ancho - largo), '0') + std::string(valor);
        // The last width characters.
        size_t pos = 0;
        // Skips the leading surplus characters one code point at a time, so pos lands on a
        // character boundary.
        for (int i = 0; i < largo - ancho; ++i) NextUtf8(valor, pos);
        return std::string(valor.substr(pos));
    }
    return std::string(valor);
}

// Padding a field that already has its width changes nothing, so a second pass over a laid-out
// record leaves it unchanged.
void FmtRegR01(AraucanaR01Record& reg) {
    const auto& campos = CamposR01();
    for (int i = 1; i <= kAraucanaCampos; ++i) {
        const CampoR01& c = campos[static_cast<size_t>(i)];
        reg[static_cast<size_t>(i)] = PadField(reg[static_cast<size_t>(i)], std::string_view(&c.tipo, 1), c.ancho);
    }
}

// The line has 657 characters only if every field was laid out first.
std::string JoinR01(const AraucanaR01Record& reg) {
    std::string linea;
    for (int i = 1; i <= kAraucanaCampos; ++i) linea += reg[static_cast<size_t>(i)];
    return linea;
}

// Only "n" fields are reported, because "c" fields are cut silently to their width.
std::vector<int> CamposR01Excedidos(const AraucanaR01Record& reg) {
    std::vector<int> excedidos;
    const auto& campos = CamposR01();
    for (int i = 1; i <= kAraucanaCampos; ++i) {
        const CampoR01& c = campos[static_cast<size_t>(i)];
        if (c.tipo == 'n' && static_cast<int>(Utf8Length(reg[static_cast<size_t>(i)])) > c.ancho)
            excedidos.push_back(i);
    }
    return excedidos;
}

}  // namespace qsr
