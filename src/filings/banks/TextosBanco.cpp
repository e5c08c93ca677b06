// Text rules of the bank files (see TextosBanco.h).
#include "filings/banks/TextosBanco.h"

#include "common/TextFold.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"

namespace qsr {

std::string QuitaSeparadores(std::string_view texto) {
    std::string s(texto);
    // Each separator goes wherever it stands, not only between digits.
    for (const char* sep : {" ", ".", ",", "-", "_", "/"}) s = StrReplace(s, sep, "", vbBinaryCompare);
    return TrimBlanks(s);
}

bool CuentaBancoValida(std::string_view texto) {
    const std::string s = QuitaSeparadores(texto);
    // An empty or separator-only text is not valid, and a check digit "K" fails: only digits pass.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string LimpiaNombre(std::string_view texto) {
    std::string s = StrReplace(UCase(texto), "Ñ", "N", vbBinaryCompare);
    for (const char* c : {"/", "-", "#", "&", "'"}) s = StrReplace(s, c, " ", vbBinaryCompare);
    return s;
}

std::string PrimerosCaracteres(std::string_view texto, std::size_t n) {
    std::size_t pos = 0;
    // Steps whole UTF-8 characters, so a two-byte "Ñ" is never split; stops early at the end of a
    // shorter text.
    for (std::size_t k = 0; k < n && pos < texto.size(); ++k) NextUtf8(texto, pos);
    return std::string(texto.substr(0, pos));
}

std::string PadBlancos(std::string_view texto, std::size_t n) {
    std::string s = PrimerosCaracteres(texto, n);
    const std::size_t largo = Utf8Length(s);
    // Padding counts characters, not bytes: "Ñ" with n 3 gives "Ñ" and two blanks.
    if (largo < n) s.append(n - largo, ' ');
    return s;
}

std::string PadCeros(std::string_view texto, std::size_t n) {
    const std::size_t largo = Utf8Length(texto);
    if (largo <= n) return std::string(n - largo, '0') + std::string(texto);
    std::size_t pos = 0;
    // Skips the first largo-n characters to keep the last n: "ABCDE" with 3 skips two and keeps
    // "CDE".
    for (std::size_t k = 0; k < largo - n; ++k) NextUtf8(texto, pos);
    return std::string(texto.substr(pos));
}

}  // namespace qsr
