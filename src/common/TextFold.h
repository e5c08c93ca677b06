// Case mapping and the two foldings of text that compare without regard to
// case or accents.
//
// FoldEs is how the program compares names and words (database collation
// and LIKE, grid searches, list lookups): it lowers the case and drops
// accents and diaereses (Á, á, à, ä -> a; Ü -> u; Ç -> c), but keeps ñ a
// letter of its own that sorts right after n, as Spanish dictionaries do:
// "ÑUÑOA" equals "Ñuñoa", "Nuno" < "Nuñez" < "Nuoz".  A decomposed n +
// combining tilde counts as ñ; other combining accents are ignored.
//
// FoldBaseLetters is only for the search a clerk types into a list shown
// (a day, a code, an employee's name): it drops every mark, the tilde of ñ
// too, for a clerk types "munoz" for "Muñoz" on a keyboard without ñ or in
// a hurry.  That search first tries the keys as typed, case aside (LCase),
// and folds only when nothing matches them, so "muñoz" still finds Muñoz
// before a Munoz.
//
// Letters outside the Latin-1 and Latin Extended-A ranges compare by code
// point as they are, in both.
#pragma once

#include <string>
#include <string_view>

namespace qsr {

// Upper and lower case of one character (Latin-1 and Latin Extended-A;
// others unchanged).  The mapping never changes a character's UTF-8 length,
// so byte positions found in a case-mapped text hold in the unmapped one.
char32_t UpperChar(char32_t c);
char32_t LowerChar(char32_t c);
// True when the character has an upper and a lower form that differ.
bool IsCasedLetter(char32_t c);

// The whole text in upper / lower case (same byte length as the text).
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);

// The text folded for comparison: lower case, accents removed, ñ kept.
// Searching a folded text for a folded word finds it whatever its case and
// accents ("ma" is a prefix of FoldEs("María")).
std::string FoldEs(std::string_view text);

// The text folded to its base letters: lower case, every accent, diaeresis
// and tilde dropped, ñ -> n ("Muñoz Núñez" -> "munoz nunez").
std::string FoldBaseLetters(std::string_view text);

// Spanish collation: negative, 0 or positive as a sorts before, equal to or
// after b, ignoring case and accents, ñ after n.
int CompareEs(std::string_view a, std::string_view b);
// The same order taken character by character through the whole folding,
// without CompareEs's shortcut over plain ASCII; the two must never differ.
int CompareEsFull(std::string_view a, std::string_view b);

// SQL LIKE on folded text: "%" matches any run of characters, "_" exactly
// one; the character after `escape` (when not 0) is taken literally.
bool LikeEs(std::string_view text, std::string_view pattern, char32_t escape = 0);

}  // namespace qsr
