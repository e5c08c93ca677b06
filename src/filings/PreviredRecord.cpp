// Reset, clear and join of contribution lines (see PreviredRecord.h).
#include "filings/PreviredRecord.h"

#include <algorithm>

namespace qsr {

namespace {

// Columna builds an array covering indexes 0 to kPrevNumCampos by applying campo to each
// CamposPrevired entry; PrevDefaults and PrevTitulos keep theirs in function-local statics, so
// each is built once.
template <class Campo>
std::array<std::string, kPrevNumCampos + 1> Columna(Campo campo) {
    std::array<std::string, kPrevNumCampos + 1> a;
    for (int i = 0; i <= kPrevNumCampos; ++i) a[static_cast<size_t>(i)] = campo(CamposPrevired()[static_cast<size_t>(i)]);
    return a;
}

// A field is written as it stands but for the characters that would break
// the line: the separator and line ends.
void AgregaCampo(std::string& linea, const std::string& campo) {
    // "a;b" is written as "a b".
    for (char c : campo) linea += (c == ';' || c == '\r' || c == '\n') ? ' ' : c;
}

}  // namespace

const std::array<std::string, kPrevNumCampos + 1>& PrevDefaults() {
    static const auto a = Columna([](const CampoPrevired& c) { return std::string(c.defecto); });
    return a;
}

const std::array<std::string, kPrevNumCampos + 1>& PrevTitulos() {
    static const auto a = Columna([](const CampoPrevired& c) { return std::string(c.titulo); });
    return a;
}

std::string JoinPrevFields(std::span<std::string> campos, bool bReset) {
    std::string linea;
    linea.reserve(campos.size() * 4);
    // Index 0 is never written; the fields from 1 on are joined by ";", so {"x","1","2"} gives
    // "1;2". A reset after the join keeps indexes 0 to 13.
    for (size_t i = 1; i < campos.size(); ++i) {
        if (i > 1) linea += ';';
        AgregaCampo(linea, campos[i]);
    }
    if (bReset) ResetPrevFields(campos, false);
    return linea;
}

std::string JoinPrevLine(PrevRecord& rec, int linea, bool bReset) {
    return JoinPrevFields(rec[static_cast<size_t>(linea)], bReset);
}

void ResetPrevFields(std::span<std::string> campos, bool bTodos) {
    const size_t fin = std::min(campos.size(), static_cast<size_t>(kPrevNumCampos + 1));
    // Without bTodos, indexes below 14 keep their values, and any index past kPrevNumCampos is
    // never touched.
    for (size_t i = bTodos ? 0 : 14; i < fin; ++i) campos[i] = PrevDefaults()[i];
}

void ResetPrevLine(PrevRecord& rec, int linea, bool bTodos) {
    ResetPrevFields(rec[static_cast<size_t>(linea)], bTodos);
}

void ClearFieldArray(std::span<std::string> campos, bool bTodos) {
    // Clearing without bTodos starts at 16, not at 14 as the reset does, and empties every index
    // to the end of the span.
    for (size_t i = bTodos ? 0 : 16; i < campos.size(); ++i) campos[i].clear();
}

PrevLinea LineaPorDefecto() {
    PrevLinea l;
    ResetPrevFields(l, true);
    return l;
}

}  // namespace qsr
