// Text helpers of the whole program: the library's replace, Spanish title
// case of names, undoing the legacy character coding of stored texts, field
// splitting of imported lines, CSV quoting, plain-ASCII and file-name
// cleaning, NUL-ended buffers and word wrapping for cheques.
//
// Texts are UTF-8.  Routines that count or walk characters (ProperCase,
// SinAcentos, WrapText, LeftLen, LenZ, RepeatStr) count characters, not
// bytes.  Positions (GetToken, InStrLast) are 1-based byte offsets, to be
// used with the same text's substr.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qsr {

// Compare modes of StrReplace and InStrLast.
enum CompareMode : int32_t {
    vbBinaryCompare = 0,  // exact
    vbTextCompare = 1,    // letters match in either case (accents still count)
};

// The word lists of ProperCase, each word between commas: articles,
// prepositions and conjunctions written in lower case inside a name, and
// roman numerals and abbreviations left as typed.
extern std::string ProperMinor;
extern std::string ProperKeep;

// The text without blanks (spaces) at either end.
std::string TrimBlanks(std::string_view text);

// True for a non-empty text of the digits 0-9 only.
bool AllDigits(std::string_view text);

// Every occurrence of find replaced; the inserted text is never searched
// again, so a replacement holding find does not loop.  An empty find gives
// the text unchanged.
std::string StrReplace(std::string_view text, std::string_view find,
                       std::string_view replacement, int32_t compare);

// Trimmed Spanish title case: "JUAN DE LA CRUZ" -> "Juan de la Cruz",
// "SOCIEDAD COMERCIAL S.A." keeps "S.A.".  What the clerk typed on purpose
// stays: the letter after an apostrophe ("O'Higgins"), a word in mixed case
// ("SpA", "McKay") and, in a text that is not all capitals, a word of two or
// three capitals ("RM", "AFP").  For display only: stored texts keep their form.
std::string ProperCase(std::string_view text);

// A text read back from the database with the legacy character coding
// undone, trimmed.
std::string UnescapeText(std::string_view text);

// The next field of a line from position pos (1-based), up to separator;
// pos moves past it.  Past the end: empty, pos unchanged.
std::string GetToken(std::string_view text, int32_t& pos, std::string_view separator);

// Position (1-based) of the last occurrence of find that starts at or
// before start (start <= 0: anywhere); 0 when none.
int32_t InStrLast(std::string_view text, std::string_view find, int32_t start, int32_t compare);

// The text as one CSV field: quoted (quotes doubled, CRLF made LF) when it
// holds the separator, a quote or a line feed.
std::string CsvField(std::string_view text, std::string_view separator);

// Plain ASCII of the same length: á é í ó ú ñ ü (either case) lose their
// accent, every other character outside 32..127 becomes "-".
std::string SinAcentos(std::string_view text);

// The text without / \ : * ? " < > | , tab, CR and LF, trimmed.
std::string CleanFileName(std::string_view text);

// Wraps the text into lines of at most width characters (plus the blank a
// line breaks at) into lines[0..n-1], growing lines when needed; returns n.
// A blank or empty text gives one line holding a blank.
int16_t WrapText(std::string_view text, int16_t width, std::vector<std::string>& lines);

// The text joined count times; empty for a count of 0 or below.
std::string RepeatStr(int32_t count, std::string_view text);

// Characters before the first NUL (all of them when there is none).
int32_t LenZ(std::string_view text);
// The text up to the first NUL.
std::string TrimNul(std::string_view text);
// The first n characters; the whole text when n is larger, empty when n < 0.
std::string LeftLen(std::string_view text, int32_t n);

}  // namespace qsr
