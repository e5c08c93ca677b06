// The address of a documentation page from the maker's site setting.
#include <gtest/gtest.h>

#include "common/Ini.h"
#include "net/DocLink.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

TEST(DocLinkTest, PageAddressFromTheSetting) {
    TempDir dir;
    const std::string anterior = CfgFile;
    CfgFile = (dir / "QsRemu.cfg").string();
    EXPECT_EQ(DireccionDocLink("LRESUP"), "https://www.velmorin.cl/DocsRemu.asp?d=LRESUP");
    WriteIni(CfgFile, "Web", "SitioDocs", "docs.ejemplo.cl/");
    EXPECT_EQ(DireccionDocLink("INGMINGAR"), "https://docs.ejemplo.cl/DocsRemu.asp?d=INGMINGAR");
    // Only a page code reaches the address.
    for (const char* malo : {"", "LRE&x=1", "../x", "LRE SUP", "a?b"}) EXPECT_EQ(DireccionDocLink(malo), "") << malo;
    Sink().Clear();
    EXPECT_LT(OpenDocLink("LRE&x=1"), 32);
    EXPECT_EQ(Sink().Last(), "No se pudo abrir la página\r\nLRE&x=1");
    CfgFile = anterior;
}

}  // namespace
}  // namespace qsr::test
