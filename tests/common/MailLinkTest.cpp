// Mail links, mail subjects, e-mail address checks and the clipboard.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/MailLink.h"
#include "common/QsrError.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::Sink;

// The address is trimmed and spaces, '?', '&' and CR LF become %20, %3F, %26 and %0D%0A, while
// accented letters pass as they are. A '%' in the body stays unescaped, so "100% listo" yields
// "100%%20listo". Empty parts are left out, and the display name goes before the bracketed address
// only when there is a single address.
TEST(MailLink, LinkEscapesItsParts) {
    struct Case {
        std::string address, name, subject, body, cc, link;
    } cases[] = {
        {" soporte@empresa.cl ", "Soporte Técnico", " Error en liquidación? ",
         "Línea 1\r\nLínea 2 & más", "",
         "mailto:Soporte%20Técnico<soporte@empresa.cl>?Subject=Error%20en%20liquidación%3F"
         "&Body=Línea%201%0D%0ALínea%202%20%26%20más"},
        {"a@b.cl", "", "x", "", "jefe@empresa.cl", "mailto:<a@b.cl>?Subject=x&CC=jefe@empresa.cl"},
        {"a@b.cl", "", "", "100% listo", "", "mailto:<a@b.cl>?Body=100%%20listo"},
        {"a@b.cl", "", "", "", "", "mailto:<a@b.cl>"},
        // A list of addresses goes without the display name.
        {"a@b.cl;c@d.cl", "Nombre", "x", "", "", "mailto:a@b.cl;c@d.cl?Subject=x"},
        {"a@b.cl,c@d.cl", "Nombre", "", "", "", "mailto:a@b.cl,c@d.cl"},
        // Refused addresses: nothing to open.
        {"", "n", "s", "b", "", ""},
        {"sinarroba.cl", "", "", "", "", ""},
        {"juan@empresa", "", "", "", "", ""},
        {"juan.perez@empresa", "", "", "", "", ""},
    };
    // An address without '@', or whose domain has no dot, yields an empty link.
    for (const auto& c : cases)
        EXPECT_EQ(MailToLink(c.address, c.name, c.subject, c.body, c.cc), c.link) << c.address;
    // The same refused address makes OpenMailTo return false.
    EXPECT_FALSE(OpenMailTo("juan@empresa", "", "s", "b", ""));
}

// Output is uppercase hex padded with zeros to at least the given width, never cut: 4096 at width
// 2 is "1000", and -1 shows its 32-bit pattern "FFFFFFFF".
TEST(MailLink, HexPad) {
    EXPECT_EQ(HexPad(13, 2), "0D");
    EXPECT_EQ(HexPad(10, 2), "0A");
    EXPECT_EQ(HexPad(255, 1), "FF");
    EXPECT_EQ(HexPad(4096, 2), "1000");
    EXPECT_EQ(HexPad(0, 3), "000");
    EXPECT_EQ(HexPad(-1, 2), "FFFFFFFF");
}

// Pure ASCII without specials comes back unchanged. Otherwise the whole text is wrapped as Latin-1
// Q-encoding, with spaces, '_', '=', '?', tab and non-ASCII letters as =XX, so 'ó' becomes =F3.
TEST(MailLink, MimeEncodeQ) {
    EXPECT_EQ(MimeEncodeQ("Liquidacion de sueldo"), "Liquidacion de sueldo");
    EXPECT_EQ(MimeEncodeQ("Liquidación de sueldo"), "=?ISO-8859-1?Q?Liquidaci=F3n=20de=20sueldo?=");
    EXPECT_EQ(MimeEncodeQ("a_b=c?d ñ"), "=?ISO-8859-1?Q?a=5Fb=3Dc=3Fd=20=F1?=");
    EXPECT_EQ(MimeEncodeQ("tab\there"), "=?ISO-8859-1?Q?tab=09here?=");
    EXPECT_EQ(MimeEncodeQ(""), "");
}

TEST(MailLink, ChkEmail) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"juan.perez@empresa.cl", true},
        {"a1@b2.com", true},
        {"JUAN@EMPRESA.CL", true},
        {"juan@empresa.cl;maria@otra.cl", true},
        {"juan+nomina@empresa.cl", true},   // sub-addresses are valid
        {"rrhh@empresa.info", true},        // long top-level domains are valid
        {"x@consultora.travel", true},
        {"a_b-c@sub.empresa.cl", true},
        {"a@b.c", false},                   // 5 characters
        {"juan@empresa.c", false},
        {"juañ@empresa.cl", false},
        {"juan perez@empresa.cl", false},
        {"juan@@empresa.cl", false},
        {"ju@an@empresa.cl", false},
        {"juan..perez@empresa.cl", false},
        {"juan.@empresa.cl", false},
        {"juan@.empresa.cl", false},
        {"juanempresa.cl", false},
        {"juan@empresacl", false},
        {"juan@empresa+x.cl", false},
        {"juan@empresa.cl; maria@otra.cl", false},  // the last part is not trimmed
        {"juan@empresa.cl;", false},
        {"ab;juan@empresa.cl", false},
        {" juan@empresa.cl;maria@otra.cl", true},   // earlier parts are trimmed
    };
    // Every part of a ';' list must pass; parts before the last are trimmed but the last is not,
    // so a space after ';', a trailing ';' or a short first part fails.
    for (const auto& c : cases) EXPECT_EQ(ChkEmail(c.text), c.ok) << c.text;
}

TEST(MailLink, ClipCopy) {
    std::string copied;
    // The writer is swappable, so the text is captured instead of reaching the system clipboard.
    SetClipboardWriter([&](const std::string& t) { copied = t; });
    EXPECT_EQ(ClipCopy("Sueldo líquido 1.234.567"), 0);
    EXPECT_EQ(copied, "Sueldo líquido 1.234.567");
    EXPECT_TRUE(Sink().shown.empty());

    // A writer throwing QsrError makes ClipCopy return that number and show one style-48 box
    // joining the number's Spanish text and a fixed line.
    SetClipboardWriter([](const std::string&) { throw QsrError(kErrPermission, "busy"); });
    EXPECT_EQ(ClipCopy("x"), kErrPermission);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, "Error 70, Permiso denegado\nError al copiar al portapapeles.");
    EXPECT_EQ(Sink().shown[0].style, 48);

    // With no writer ClipCopy reports a nonzero result; clearing Err() keeps the shared error
    // state from leaking into later tests.
    SetClipboardWriter(nullptr);
    EXPECT_NE(ClipCopy("x"), 0);
    Err().Clear();
}
