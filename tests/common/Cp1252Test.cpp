/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions, the UTF-8
 * validity and length checks, reading a text file in either encoding into UTF-8, and splitting
 * text at any of the three line ends. The file test writes into one temporary directory that its
 * TempDir object owns for the test's span.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Cp1252.h"
#include "support/TestSupport.h"

using namespace qsr;

// Every byte 0..255 must give valid UTF-8 and come back unchanged, so no byte is lost in the round
// trip; the streamed byte value labels any failure.
TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(one);
        EXPECT_TRUE(IsValidUtf8(utf8)) << b;
        EXPECT_EQ(Utf8ToCp1252(utf8), one) << b;
    }
    EXPECT_EQ(Cp1252ToUtf8("\x80\x8A\x9F\xD1\xF1"), "€ŠŸÑñ");
    EXPECT_EQ(Utf8ToCp1252("Año “€” ‰"), "A\xF1o \x93\x80\x94 \x89");
}

// One '?' stands for each character that has no byte, not for each UTF-8 byte: the four-byte emoji
// gives a single '?'.
TEST(Cp1252, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("α→ok✓"), "??ok?");
    EXPECT_EQ(Utf8ToCp1252("\x80x\xC3"), "?x?");    // broken UTF-8
    EXPECT_EQ(Utf8ToCp1252("\xC2\x80"), "?");       // U+0080 has no byte
    EXPECT_EQ(Utf8ToCp1252("😀"), "?");
}

TEST(Cp1252, Utf8Validation) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain", true}, {"ñandú €", true}, {"\xEF\xBF\xBD", true},
        {"\xF1", false},              // a 1252 ñ
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xE2\x82", false},          // truncated
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(Utf8Length("Ñuñoa€"), 6u);
}

TEST(Cp1252, TextFilesInEitherEncodingAndLineEnd) {
    qsr::test::TempDir dir;
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Pe\xF1" "alol\xE9n\r\nx", "Peñalolén\r\nx"},
        {"Peñalolén\nx", "Peñalolén\nx"},
        {"\xEF\xBB\xBFPeñalolén", "Peñalolén"},
        {"", ""},
    };
    for (const auto& c : cases) {
        qsr::test::WriteFileBytes(dir / "f.txt", c.bytes);
        std::string out;
        ASSERT_EQ(ReadTextFileUtf8(dir / "f.txt", out), 0);
        EXPECT_EQ(out, c.text);
    }
    // A missing file returns ENOENT and empties the output, so a caller never keeps stale text; a
    // directory gives some nonzero error.
    std::string out = "stale";
    EXPECT_EQ(ReadTextFileUtf8(dir / "missing.txt", out), ENOENT);
    EXPECT_EQ(out, "");
    EXPECT_NE(ReadTextFileUtf8(dir.Path(), out), 0);

    using V = std::vector<std::string>;
    // CRLF, LF and a lone CR each end a line, and a final line end adds no empty line, so "\n" is
    // one empty line and "" is none.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("\n"), V{""});
}
