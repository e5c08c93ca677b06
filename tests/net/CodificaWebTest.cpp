// The HTML and URL encoders, case by case.
#include <gtest/gtest.h>

#include "net/http/CodificaWeb.h"

namespace qsr::test {
namespace {

TEST(HtmlEncode, AccentsQuotesAndTags) {
    EXPECT_EQ(HtmlEncode("Ñandú", true), "&Ntilde;and&uacute;");
    EXPECT_EQ(HtmlEncode("a & b", true), "a &amp; b");
    EXPECT_EQ(HtmlEncode("dijo \"sí\" y 'no'", true), "dijo &quot;s&iacute;&quot; y &apos;no&apos;");
    EXPECT_EQ(HtmlEncode("<b>Área</b>", true), "&lt;b&gt;&Aacute;rea&lt;/b&gt;");
    EXPECT_EQ(HtmlEncode("<b>Área</b>", false), "<b>&Aacute;rea</b>");
    EXPECT_EQ(HtmlEncode("PINGÜINO pingüino", true), "PING&Uuml;INO ping&uuml;ino");
    // Entities already there are encoded again; letters outside the table stay.
    EXPECT_EQ(HtmlEncode("&amp;", true), "&amp;amp;");
    // Letters without a named entity in the encoder's table pass through unchanged.
    EXPECT_EQ(HtmlEncode("Çà", true), "Çà");
    EXPECT_EQ(HtmlEncode("", true), "");
}

// Each accented letter becomes one %XX of its Windows-1252 byte (ñ gives %F1), not two UTF-8
// bytes. UrlEncodeAcentos escapes only those letters, so blanks and + = stay as they are.
TEST(UrlEncode, WindowsCodesOfTheSet) {
    EXPECT_EQ(UrlEncode("50% off"), "50%25%20off");
    EXPECT_EQ(UrlEncode("a+b=c/d&e"), "a%2Bb%3Dc%2Fd%26e");
    EXPECT_EQ(UrlEncode("Peñalolén"), "Pe%F1alol%E9n");
    EXPECT_EQ(UrlEncode("ÁRBOL ÜÑ"), "%C1RBOL%20%DC%D1");
    // These characters are passed through unescaped.
    EXPECT_EQ(UrlEncode("¿?#:x"), "¿?#:x");
    EXPECT_EQ(UrlEncodeAcentos("20 °C Ñuble"), "20 %B0C %D1uble");
    EXPECT_EQ(UrlEncodeAcentos("a+b=c"), "a+b=c");
}

}  // namespace
}  // namespace qsr::test
