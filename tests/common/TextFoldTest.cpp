#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/TextFold.h"

using namespace qsr;

TEST(TextFold, CaseMappingCoversSpanishLettersAndKeepsByteLength) {
    EXPECT_EQ(UCase("peñalolén ñuñoa ü ÿ œ š ž"), "PEÑALOLÉN ÑUÑOA Ü Ÿ Œ Š Ž");
    EXPECT_EQ(LCase("PEÑALOLÉN ÑUÑOA Ü Ÿ Œ Š Ž"), "peñalolén ñuñoa ü ÿ œ š ž");
    // Characters without a case pair of the same length stay as they are.
    for (const std::string s : {"ß", "ı", "İ", "ſ", "×÷", "°ª º", "3-1"}) {
        EXPECT_EQ(UCase(s), s) << s;
        EXPECT_EQ(LCase(s), s) << s;
    }
    EXPECT_TRUE(IsCasedLetter(U'ñ'));
    EXPECT_TRUE(IsCasedLetter(U'Á'));
    EXPECT_FALSE(IsCasedLetter(U'.'));
    EXPECT_FALSE(IsCasedLetter(U'3'));
}

TEST(TextFold, FoldDropsCaseAndAccentsButKeepsEnye) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"María José", "maria jose"},
        {"ÑUÑOA", "ñuñoa"},
        {"Ñuñoa", "ñuñoa"},
        {"PINGÜINO Çà", "pinguino ca"},
        {"Nun\xCC\x83" "ez", "nuñez"},         // n + combining tilde
        {"Jose\xCC\x81", "jose"},              // e + combining acute
        {"Ÿves Œuvre", "yves œuvre"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldEs(c.in), c.out) << c.in;
    // A grid search for "ma" finds María by prefix.
    EXPECT_EQ(FoldEs("María").rfind(FoldEs("MA"), 0), 0u);
    EXPECT_NE(FoldEs("Nuñez"), FoldEs("Nunez"));
}

// The search typed into a list folds ñ to n as well, composed or not, so
// that "munoz" begins "Muñoz"; FoldEs keeps the two apart.
TEST(TextFold, FoldToBaseLettersDropsEveryMarkEnyeToo) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Muñoz Núñez", "munoz nunez"},
        {"ÑUÑOA", "nunoa"},
        {"Nun\xCC\x83" "ez", "nunez"},         // n + combining tilde
        {"PÉREZ Soto, Raúl", "perez soto, raul"},
        {"PINGÜINO Ç Œuvre", "pinguino c œuvre"},
        {"1 11 111", "1 11 111"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldBaseLetters(c.in), c.out) << c.in;
    EXPECT_EQ(FoldBaseLetters("Muñoz").rfind(FoldBaseLetters("munoz"), 0), 0u);
    EXPECT_NE(FoldEs("Muñoz"), FoldEs("munoz"));
}

TEST(TextFold, CollationIgnoresCaseAndAccentsAndPutsEnyeAfterN) {
    EXPECT_EQ(CompareEs("ÑUÑOA", "Ñuñoa"), 0);
    EXPECT_EQ(CompareEs("José", "JOSE"), 0);
    EXPECT_EQ(CompareEs("", ""), 0);
    EXPECT_LT(CompareEs("Nuno", "Nuñez"), 0);
    EXPECT_GT(CompareEs("Nuñez", "Nuno"), 0);
    EXPECT_LT(CompareEs("Nuñez", "Nuoz"), 0);
    EXPECT_LT(CompareEs("Ana", "ana b"), 0);   // prefix sorts first
    EXPECT_LT(CompareEs("", "a"), 0);

    std::vector<std::string> names = {"Ñandú", "nube", "Oso", "Muñoz", "Muñiz", "ñame",
                                      "Murillo", "Álvarez", "alba", "Nuñez", "Nuno"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareEs(a, b) < 0; });
    const std::vector<std::string> expected = {"alba", "Álvarez", "Muñiz", "Muñoz", "Murillo",
                                               "nube", "Nuno", "Nuñez", "ñame", "Ñandú", "Oso"};
    EXPECT_EQ(names, expected);
}

// CompareEs settles plain ASCII runs by their bytes and hands the rest to
// the whole folding; every pair must come out as the whole folding orders it.
TEST(TextFold, AsciiShortcutOrdersAsTheWholeFolding) {
    struct Case {
        std::string a, b;
        int order;
    } cases[] = {
        {"Nun\xCC\x83" "a", "Nuna", 1},    // the n before a combining tilde is an ñ
        {"Nun\xCC\x83" "a", "Nuño", -1},
        {"Nun\xCC\x83", "Nuñ", 0},
        {"Jose\xCC\x81", "JOSE", 0},       // a combining acute is dropped
        {"Jose\xCC\x81 A", "jose b", -1},
        {"a", "a\xCC\x81", 0},            // a mark at the very end
        {"ANA", "ana", 0},
        {"Ana", "ana b", -1},
        {"ana ", "ana", 1},
        {"Z", "[", 1},                    // case is lowered before the bytes are weighed
        {"_x", "Ax", -1},
        {"Ana María", "Ana-María", -1},   // blank before hyphen
        {"10", "9", -1},                  // digits by character, not by number
        {"Pérez 2", "PEREZ 10", 1},
        {"Muñoz", "Munoz", 1},
        {"Muñoz", "Muoz", -1},
        {"Ñuñoa", "Nuñoa", 1},
        {"Álvarez", "alba", 1},
        {"", "", 0},
        {"", "\xCC\x81", 0},              // marks alone are nothing
        {"a\x7F", "a\xFF", -1},            // a byte that is not UTF-8 weighs past every letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareEs(c.a, c.b), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(CompareEs(c.b, c.a), -c.order) << c.b << " / " << c.a;
        EXPECT_EQ(CompareEsFull(c.a, c.b), c.order) << c.a << " / " << c.b;
    }

    // Random texts with a shared start, so that the two differ anywhere.
    const std::vector<std::string> piezas = {"a", "A", "n", "N", "o", "z", "Z", "ñ", "Ñ", "n\xCC\x83",
                                             "\xCC\x83", "\xCC\x81", "é", "É", "ü", "ç", "ß", " ", "-",
                                             ".", "_", "[", "0", "9", "\x7F", "\xFF", "\xC3"};
    std::mt19937 gen(1887);
    std::uniform_int_distribution<size_t> pieza(0, piezas.size() - 1), largo(0, 5);
    auto texto = [&] {
        std::string s;
        for (size_t k = largo(gen); k > 0; --k) s += piezas[pieza(gen)];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string comun = texto(), a = comun + texto(), b = comun + texto();
        ASSERT_EQ(CompareEs(a, b), CompareEsFull(a, b)) << a << " / " << b;
    }
}

TEST(TextFold, LikeFoldsCaseAndAccents) {
    struct Case {
        std::string text, pattern;
        bool match;
    } cases[] = {
        {"María", "ma%", true},
        {"MARÍA", "%ría", true},
        {"María", "m_ria", true},
        {"María", "ma", false},
        {"Ñuñoa", "ñu%", true},
        {"Nunoa", "ñu%", false},      // ñ is not n
        {"Peñalolén", "%LOLEN", true},
        {"abc", "%", true},
        {"", "%", true},
        {"", "_", false},
        {"a%b", "a!%b", true},        // escaped wildcard is literal
        {"axb", "a!%b", false},
        {"Nun\xCC\x83" "ez", "nuñ%", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LikeEs(c.text, c.pattern, U'!'), c.match) << c.text << " LIKE " << c.pattern;
    EXPECT_FALSE(LikeEs("a", "a!", U'!'));  // escape at the end matches nothing
}
