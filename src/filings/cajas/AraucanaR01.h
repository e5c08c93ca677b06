// The record of the Caja La Araucana remuneration file: 74 fields of fixed
// type and width laid side by side, 657 characters a line.  "n" fields are
// right-aligned with zeros in front, "c" fields left-aligned with blanks
// behind.  A record in memory is an array of texts 0 to 74, field i at
// index i, index 0 never used.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qsr {

inline constexpr int kAraucanaCampos = 74;
inline constexpr int kAraucanaLargo = 657;

using AraucanaR01Record = std::array<std::string, kAraucanaCampos + 1>;

struct CampoR01 {
    char tipo;   // 'n' or 'c'
    int ancho;
};

// Entries 1 to 74 (entry 0 empty).
const std::array<CampoR01, kAraucanaCampos + 1>& CamposR01();

// One value laid out: type "c" blanks behind and the first width
// characters kept; type "n" zeros in front and the last width characters
// kept; any other type (also "C" or "N") the value unchanged.  Widths count
// characters, not bytes.
std::string PadField(std::string_view valor, std::string_view tipo, int ancho);

// Fields 1 to 74 replaced by their laid-out form.
void FmtRegR01(AraucanaR01Record& reg);

// Fields 1 to 74 joined with nothing between them.
std::string JoinR01(const AraucanaR01Record& reg);

// The "n" fields whose value has more characters than the field's width,
// which laying out would cut to their last digits: the file must not carry
// an amount other than the one computed.
std::vector<int> CamposR01Excedidos(const AraucanaR01Record& reg);

}  // namespace qsr
