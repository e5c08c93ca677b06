#include <gtest/gtest.h>

#include <algorithm>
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
