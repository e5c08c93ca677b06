// Reading elements and attributes out of XML and HTML replies; UTF-8 forms.
#include <gtest/gtest.h>

#include <string>

#include "common/Xml.h"

using namespace qsr;

namespace {
const std::string kTwoItems = R"(<r><item id="7" name=x>uno</item><ITEM>dos</Item></r>)";
}

TEST(Xml, XmlTagElementsAndAttributes) {
    struct Case {
        std::string spec;
        int32_t occurrence;
        std::string expected;
    } cases[] = {
        {"item", 0, "uno"},
        {"item", 1, "uno"},
        {"item", 2, "dos"},   // names compare without regard to case
        {"item", 3, ""},
        {" item | id ", 0, "7"},
        {"item|name", 0, "x"},
        {"item|missing", 0, ""},
        {"item|id", 2, ""},  // the second opening tag has no attribute
        {"other", 0, ""},
        {"r", 0, R"(<item id="7" name=x>uno</item><ITEM>dos</Item>)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlTag(kTwoItems, c.spec, c.occurrence), c.expected) << c.spec << " " << c.occurrence;
}

TEST(Xml, XmlFindPositionsLimitsAndEnds) {
    int32_t end = 0;
    // "uno" starts at byte 24 (1-based) and ends before the closing tag at 27.
    EXPECT_EQ(XmlFind(kTwoItems, "item", 0, 0, 0, end), 24);
    EXPECT_EQ(end, 27);
    EXPECT_EQ(kTwoItems.substr(23, 3), "uno");
    // With an attribute: the rest of the opening tag after the name.
    EXPECT_EQ(XmlFind(kTwoItems, "item|id", 0, 0, 0, end), 9);
    EXPECT_EQ(kTwoItems.substr(8, end - 9), R"( id="7" name=x)");
    EXPECT_EQ(XmlFind(kTwoItems, "nothing", 0, 0, 0, end), -1);
    EXPECT_EQ(XmlFind("<a>never closed", "a", 0, 0, 0, end), -2);
    // An empty element: start and end at its "<".
    EXPECT_EQ(XmlFind("xx<a /><b>1</b>", "a", 0, 0, 0, end), 3);
    EXPECT_EQ(end, 3);
    // A tag beyond the limit is not found; a closing tag beyond it leaves no end.
    EXPECT_EQ(XmlFind(kTwoItems, "item", 0, 0, 3, end), -1);
    EXPECT_EQ(XmlFind(kTwoItems, "item", 0, 0, 26, end), -2);
    int32_t limit = 26;
    EXPECT_EQ(XmlTag(kTwoItems, "item", 0, 0, limit), "");
    // Nested elements of the same name end at the first closing tag.
    EXPECT_EQ(XmlTag("<a><a>x</a></a>", "a"), "<a>x");
}

TEST(Xml, XmlTagWalksWithTheReturnedEnd) {
    const std::string html = "<table><TR><td class=\"n\">1.234</TD><td>5,6</td></tr></table>";
    std::vector<std::string> cells;
    int32_t from = 0;
    for (;;) {
        int32_t limit = -1;
        const std::string cell = XmlTag(html, "td", 0, from, limit);
        if (limit == -1) break;  // nothing found: the limit stays as it was
        cells.push_back(cell);
        from = limit;
    }
    EXPECT_EQ(cells, (std::vector<std::string>{"1.234", "5,6"}));
    EXPECT_EQ(XmlTag(html, "td|class"), "n");
}

TEST(Xml, XmlInner) {
    const std::string reply =
        "<soap:Envelope><soap:Body><ValorResponse><ValorResult>36.789,12</ValorResult>"
        "</ValorResponse></soap:Body></soap:Envelope>";
    EXPECT_EQ(XmlInner(reply, "ValorResult"), "36.789,12");
    // The presence test is exact: another case gives the text unchanged.
    EXPECT_EQ(XmlInner(reply, "valorresult"), reply);
    EXPECT_EQ(XmlInner("plain text", "x"), "plain text");
    // "<Valor" occurs, but no element is named Valor.
    EXPECT_EQ(XmlInner(reply, "Valor"), "");
}

TEST(Xml, Utf8Conversions) {
    struct Case {
        std::string bytes;
        std::string latin;
    } latin[] = {
        {"Se\xC3\xB1or", "Señor"},
        {"plain", "plain"},
        {"\xC2\x80", "€"},                  // code 128 is the euro of the code page
        {"\xC2\x81", "_"},                  // undefined in the code page
        {"\xC4\x80", "_"},                  // above 255
        {"\xE2\x82\xAC", "_¬"},             // a 3-byte sequence: "_" then its last byte
        {"\xF1", "ñ"},                      // a lone byte is a code-page character
    };
    for (const auto& c : latin) EXPECT_EQ(Utf8ToLatin(c.bytes), c.latin) << c.latin;

    EXPECT_EQ(AnsiToUtf8("Ñ"), "\xC3\x91");
    EXPECT_EQ(AnsiToUtf8("año €"), "a\xC3\xB1o \xC2\x80");
    EXPECT_EQ(Utf8ToLatin(AnsiToUtf8("Árbol ñandú")), "Árbol ñandú");

    EXPECT_EQ(StrToUtf8("Señor"), "Se\xC3\xB1or");
    EXPECT_EQ(StrToUtf8(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(StrToUtf8(""), "");
    EXPECT_EQ(Utf8ToStr("plain ascii"), "plain ascii");
    EXPECT_EQ(Utf8ToStr("Se\xC3\xB1or"), "Señor");
    EXPECT_EQ(Utf8ToStr(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(Utf8ToStr("a\xFF"), "a\xEF\xBF\xBD");
}
