// UTF-8 primitives and the Windows-1252 code page.  The program keeps text
// in UTF-8; Windows-1252 appears only at file boundaries (institution files,
// files written on Windows computers, legacy stored codes).  Text files
// coming from users may be in either encoding, with CRLF or LF line ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qsr {

// Replacement for bytes that do not form a valid UTF-8 sequence.
constexpr char32_t kBadChar = 0xFFFD;

// Decodes the character starting at byte pos and moves pos past it.  An
// invalid or truncated sequence yields kBadChar and moves pos one byte.
char32_t NextUtf8(std::string_view text, std::size_t& pos);
// Appends the UTF-8 form of a code point (invalid ones as kBadChar).
void AppendUtf8(std::string& out, char32_t c);
// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);
// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(std::string_view text);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
// The five bytes the code page leaves undefined (81, 8D, 8F, 90, 9D) stand
// for the control characters of the same number, as Windows converts them,
// so every byte survives a round trip.
int Cp1252Byte(char32_t c);
// The code point of a Windows-1252 byte.
char32_t Cp1252Char(unsigned char byte);

// UTF-8 to Windows-1252; a character the code page lacks (and any invalid
// byte) becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);
// Windows-1252 to UTF-8; never fails.
std::string Cp1252ToUtf8(std::string_view bytes);

// Bytes of a text file as UTF-8: valid UTF-8 (a leading byte-order mark is
// dropped) is taken as it is, anything else is read as Windows-1252.
std::string DecodeTextBytes(std::string_view bytes);

// Reads a whole text file through DecodeTextBytes.  Returns 0, or the errno
// of the failure (out is then empty).
int ReadTextFileUtf8(const std::filesystem::path& file, std::string& out);

// Splits a text into lines at CRLF, LF or a lone CR.  A final line end does
// not make an empty last line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace qsr
