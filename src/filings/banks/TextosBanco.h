// The small text rules the bank files share: separators out of account
// numbers and amounts, names made safe for the fixed-width layouts, and the
// padding of fixed-width fields.  Widths count characters (a file is
// Windows-1252, one byte a character), never UTF-8 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qsr {

// The text without " ", ".", ",", "-", "_" and "/", trimmed: "1.2-3" gives
// "123"; letters (a check digit "K") stay.
std::string QuitaSeparadores(std::string_view texto);

// An account number a bank file can carry: digits, with or without those
// separators between them ("12-345.678" yes, "12345ABC678" no).
bool CuentaBancoValida(std::string_view texto);

// Upper case, "Ñ" made "N", and each "/", "-", "#", "&" and "'" made one
// blank; nothing trimmed, accented vowels kept: "Peña-Soto & Cía." gives
// "PENA SOTO   CÍA.".
std::string LimpiaNombre(std::string_view texto);

// Zeros in front and the last n characters kept ("AB", 4 -> "00AB";
// "ABCDE", 3 -> "CDE").
std::string PadCeros(std::string_view texto, std::size_t n);
// Blanks behind and the first n characters kept.
std::string PadBlancos(std::string_view texto, std::size_t n);
// The first n characters (all of a shorter text).
std::string PrimerosCaracteres(std::string_view texto, std::size_t n);

}  // namespace qsr
