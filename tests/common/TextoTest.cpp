/*
 * Checks the string helpers used across the program: replacing and searching with binary or
 * case-ignoring comparison, title-casing Spanish names, and undoing a legacy character coding. It
 * also covers walking delimited fields, quoting CSV fields, stripping accents and file-name
 * characters, and wrapping text to a width. The rest are small helpers on NUL-terminated and
 * multibyte text. Positions are 1-based, and lengths are counted in characters where the input
 * holds multibyte letters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Texto.h"

using namespace qsr;

// Matches are replaced left to right and scanning resumes after each replaced span. In "aaa" the
// match at the start is replaced and only the final a is left, giving "aa". An empty search text
// returns the text unchanged, and vbTextCompare ignores case, so "ña" also replaces "ÑA".
TEST(Texto, StrReplace) {
    struct Case {
        std::string text, find, repl;
        int32_t compare;
        std::string out;
    } cases[] = {
        {"abc", "b", "bb", vbBinaryCompare, "abbc"},  // the replacement is not searched again
        {"abc", "", "x", vbTextCompare, "abc"},
        {"Ana", "a", "o", vbTextCompare, "ono"},
        {"Ana", "a", "o", vbBinaryCompare, "Ano"},
        {"PEÑA peña", "ña", "nia", vbTextCompare, "PEnia penia"},
        {"Canción", "ó", "o", vbTextCompare, "Cancion"},
        {"Ó", "ó", "o", vbTextCompare, "o"},
        {"Ó", "ó", "o", vbBinaryCompare, "Ó"},
        {"aaa", "aa", "a", vbBinaryCompare, "aa"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrReplace(c.text, c.find, c.repl, c.compare), c.out) << c.text << "/" << c.find;
}

// Connecting words such as de, la and y stay lowercase except at the start, but "De" after a word
// ending in a period is capitalised. Outer blanks are dropped while inner ones are kept, and a
// letter after a digit is capitalised ("3Ra"). Roman numerals typed in capitals stay so while
// lowercase ones do not, and RUT and SA stay in capitals.
TEST(Texto, ProperCaseSpanishNames) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"JUAN DE LA CRUZ", "Juan de la Cruz"},
        {"DE LA FUENTE", "De la Fuente"},
        {"SOCIEDAD COMERCIAL S.A.", "Sociedad Comercial S.A."},
        {"LTDA. DE CHILE", "Ltda. De Chile"},
        {"CARLOS III", "Carlos III"},
        {"carlos iii", "Carlos iii"},
        {"PEREZ Y CIA", "Perez y Cia"},
        {"JUAN Y", "Juan y"},
        {"  ", ""},
        {"", ""},
        {"3RA COMPAÑÍA", "3Ra Compañía"},
        // The O of O'Higgins is the name's, not the conjunction o.
        {"  ÑUÑOA  ÁLVAREZ-O'HIGGINS ", "Ñuñoa  Álvarez-O'Higgins"},
        {"SERVICIOS RUT SA", "Servicios RUT SA"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProperCase(c.in), c.out) << c.in;
}

// What the clerk typed on purpose is shown as typed: the letter after an
// apostrophe, words in mixed case, and short words in capitals inside a text
// that is not all capitals.  Names typed all in capitals still get title case.
TEST(Texto, ProperCaseKeepsWhatWasTypedOnPurpose) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"O'Higgins SpA", "O'Higgins SpA"},
        {"Constructora O'Higgins SpA", "Constructora O'Higgins SpA"},
        {"bernardo o'higgins", "Bernardo O'higgins"},
        {"BERNARDO O'HIGGINS", "Bernardo O'Higgins"},
        {"Ruta O\u2019Higgins", "Ruta O\u2019Higgins"},
        {"DONALD'S LTDA", "Donald's Ltda"},
        {"Transportes RM Ltda.", "Transportes RM Ltda."},
        {"Comercial ABC SpA", "Comercial ABC SpA"},
        {"Fondo AFP Capital", "Fondo AFP Capital"},
        {"Juan McKay de la Fuente", "Juan McKay de la Fuente"},
        {"Comercial DE LA Costa", "Comercial de la Costa"},
        {"de la fuente", "De la Fuente"},
        {"SOCIEDAD COMERCIAL ANDES", "Sociedad Comercial Andes"},
        {"sociedad COMERCIALIZADORA andes", "Sociedad Comercializadora Andes"},
        // All capitals: a short word is no acronym (ANA, PAZ, SAN).
        {"ANA PAZ ROA", "Ana Paz Roa"},
        {"Sr. ANA ROJAS", "Sr. Ana Rojas"},
        {"Comercial ABCD Ltda", "Comercial Abcd Ltda"},
        {"COMERCIAL SAN JOSE", "Comercial San Jose"},
        {"jUAN pÉREZ", "Juan Pérez"},
    };
    // Each expected value is also fed back below, so every out must pass through ProperCase
    // unchanged.
    for (const auto& c : cases) EXPECT_EQ(ProperCase(c.in), c.out) << c.in;
    // Stable: a name shown once and shown again looks the same.
    for (const auto& c : cases) EXPECT_EQ(ProperCase(c.out), c.out) << c.out;
}

// Surrounding blanks are trimmed before the marker characters are replaced by the characters shown
// in each expectation.
TEST(Texto, UnescapeTextUndoesTheLegacyCoding) {
    EXPECT_EQ(UnescapeText("  a\xC3\xBF" "b  "), "a|b");           // ÿ
    EXPECT_EQ(UnescapeText("a£b"), "a\tb");
    EXPECT_EQ(UnescapeText("O¤Higgins ¥x¥ ¼½"), "O'Higgins \"x\" \n\r");
    EXPECT_EQ(UnescapeText("ýþøÝ"), "'\"\n'");                     // older coding and capitals
    EXPECT_EQ(UnescapeText("Ÿ"), "|");
}

// pos is 1-based and is moved past the separator after each field; for "a;b;;c" it goes 1, 3, 5,
// 6, 7. Once it reaches length + 1, further calls return empty fields without moving it.
TEST(Texto, GetTokenWalksFields) {
    const std::string line = "a;b;;c";
    int32_t pos = 1;
    std::vector<std::string> got;
    for (int i = 0; i < 6; ++i) got.push_back(GetToken(line, pos, ";"));
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "c", "", ""}));
    EXPECT_EQ(pos, 7);

    pos = 1;
    EXPECT_EQ(GetToken("Peña\tx", pos, "\t"), "Peña");
    EXPECT_EQ(GetToken("Peña\tx", pos, "\t"), "x");
    pos = 1;
    // With an empty separator the whole rest is one field.
    EXPECT_EQ(GetToken("ab", pos, ""), "ab");  // an empty separator does not loop
    EXPECT_EQ(GetToken("ab", pos, ""), "");
}

// Returns the 1-based position of the last match, or 0 for none. A start of 0 or -1 searches the
// whole text, while a positive start limits the match to begin at or before it. So in "C:\a\b.txt"
// start 4 finds the backslash at 3, not 5.
TEST(Texto, InStrLast) {
    struct Case {
        std::string text, find;
        int32_t start, compare, out;
    } cases[] = {
        {"C:\\a\\b.txt", "\\", 0, vbBinaryCompare, 5},
        {"C:\\a\\b.txt", "\\", 4, vbBinaryCompare, 3},
        {"C:\\a\\b.txt", "/", 0, vbBinaryCompare, 0},
        {"/home/x/f.db", "/", -1, vbBinaryCompare, 8},
        {"aXbx", "x", 0, vbTextCompare, 4},
        {"aXbx", "x", 3, vbTextCompare, 2},
        {"aXbx", "x", 3, vbBinaryCompare, 0},
        {"ab", "abc", 0, vbBinaryCompare, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStrLast(c.text, c.find, c.start, c.compare), c.out) << c.text << " " << c.start;
}

// A field is quoted only when it holds the separator, a quote or a line break; quotes inside are
// doubled and CR LF becomes LF. SinAcentos maps accented letters to their base, and other
// non-ASCII characters and tabs to "-". CleanFileName removes the listed characters, keeps inner
// blanks and trims the ends.
TEST(Texto, CsvSinAcentosAndFileNames) {
    EXPECT_EQ(CsvField("plain text", ";"), "plain text");
    EXPECT_EQ(CsvField("a;b", ";"), "\"a;b\"");
    EXPECT_EQ(CsvField("dice \"hola\"", ";"), "\"dice \"\"hola\"\"\"");
    EXPECT_EQ(CsvField("l1\r\nl2", ","), "\"l1\nl2\"");

    EXPECT_EQ(SinAcentos("Peñalolén"), "Penalolen");
    EXPECT_EQ(SinAcentos("ÑUÑOA Ü 30°"), "NUNOA U 30-");
    EXPECT_EQ(SinAcentos("a\tb€"), "a-b-");

    EXPECT_EQ(CleanFileName("Informe 01/2024: Enero?"), "Informe 012024 Enero");
    EXPECT_EQ(CleanFileName(" a\\b*c\"d<e>f|g,h\ti\r\nj "), "abcdefghij");
}

// WrapText fills lines from index 0 and returns how many it used. Words are joined with blanks, a
// line ending at a word keeps its trailing blank, and the last line always ends in one. The width
// bounds the words, not that blank, so "hola mundo " has 11 characters for a width of 10.
TEST(Texto, WrapTextForCheques) {
    std::vector<std::string> lines;
    EXPECT_EQ(WrapText("hola mundo cruel", 10, lines), 2);
    EXPECT_EQ(lines[0], "hola mundo ");
    EXPECT_EQ(lines[1], "cruel ");

    lines.clear();
    EXPECT_EQ(WrapText("abcdefghijkl", 5, lines), 3);  // a long word is cut at the width
    EXPECT_EQ(lines, (std::vector<std::string>{"abcde", "fghij", "kl "}));

    lines.assign(4, "old");
    EXPECT_EQ(WrapText("", 10, lines), 1);
    EXPECT_EQ(lines[0], " ");
    EXPECT_EQ(lines[1], "old");  // lines past the count are left alone

    lines.clear();
    EXPECT_EQ(WrapText("un\r\nmillón ñandú", 7, lines), 3);  // counted in characters
    EXPECT_EQ(lines, (std::vector<std::string>{"un ", "millón ", "ñandú "}));

    lines.clear();
    EXPECT_EQ(WrapText("abc", 0, lines), 3);  // a zero width still ends
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c "}));
}

// LenZ and TrimNul stop at the first NUL and count characters, so "añ" has length 2. LeftLen also
// counts characters and gives an empty string for a negative length. AllDigits is false for empty
// text and for any blank.
TEST(Texto, MechanicalRoutines) {
    EXPECT_EQ(RepeatStr(3, "ab"), "ababab");
    EXPECT_EQ(RepeatStr(0, "ab"), "");
    EXPECT_EQ(RepeatStr(-2, "ab"), "");
    const std::string z("añ\0zz", 6);
    EXPECT_EQ(LenZ(z), 2);
    EXPECT_EQ(TrimNul(z), "añ");
    EXPECT_EQ(LenZ("peña"), 4);
    EXPECT_EQ(TrimNul("peña"), "peña");
    EXPECT_EQ(LeftLen("ñandú", 2), "ña");
    EXPECT_EQ(LeftLen("ñandú", 99), "ñandú");
    EXPECT_EQ(LeftLen("ñandú", -1), "");
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_TRUE(AllDigits("0123456789"));
    EXPECT_FALSE(AllDigits(""));
    EXPECT_FALSE(AllDigits("12a"));
    EXPECT_FALSE(AllDigits(" 12"));
}
