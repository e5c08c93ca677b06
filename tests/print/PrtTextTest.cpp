// Text on the printer: lines cut or broken to a band, word wrapping, the
// width on the current printer, the orientation switches and the company
// header block.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "print/PrtEmpHeader.h"
#include "print/PrtPreview.h"
#include "print/PrtText.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

// Courier New is 1229 units of 2048 per character: 120.02 twips at 10 points.
constexpr double kCourierChar = 1229 * 10 * 20 / 2048.0;

std::vector<std::pair<double, std::string>> TextsAt(const PrtPreviewDoc& doc) {
    std::vector<std::pair<double, std::string>> out;
    if (doc.Pages().pages.empty()) return out;
    for (const auto& op : doc.Pages().pages.back().ops)
        if (op.kind == PageOp::Text) out.emplace_back(op.x1, op.text);
    return out;
}

class PrtTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sink().Clear();
        doc.SetFontName("Courier New");
        doc.SetFontSize(10);
    }
    PrtPreviewDoc doc;
};

}  // namespace

TEST_F(PrtTextTest, LineCutOrBrokenToTheBand) {
    struct Case {
        std::string text;
        bool cut;
        int32_t used;
        std::string shown;
    };
    // 8 characters fit in 1000 twips.
    const Case cases[] = {
        {"ABCDEFGHIJKL", true, 8, "ABCDEFGH"},
        {"ABCDEFGHIJKL", false, 8, "ABCDEFGH"},      // no place to break: cut
        {"uno dos tres", false, 8, "uno dos "},      // up to the last blank that fits
        {"1.234,5 x 99", false, 8, "1.234,5 "},
        {"uno,dostres", false, 4, "uno,"},
        {"corto", false, 5, "corto"},
        {"ab\r\ncd", false, 4, "ab"},               // the line break is used up, not printed
        {"ab\ncd", false, 3, "ab"},
        {"ñandú ñandú", false, 6, "ñandú "},         // characters, not bytes
    };
    for (const Case& c : cases) {
        PrtPreviewDoc d;
        d.SetFontName("Courier New");
        d.SetFontSize(10);
        EXPECT_EQ(PrtTextLine(kPrtLeft, 0, 1000, c.text, c.cut, d), c.used) << c.text;
        const auto t = TextsAt(d);
        ASSERT_EQ(t.size(), 1u) << c.text;
        EXPECT_EQ(t[0].second, c.shown) << c.text;
        EXPECT_EQ(d.CurrentY(), 0) << c.text;  // the line stays open
    }
}

TEST_F(PrtTextTest, AlignmentInTheBand) {
    // Four characters of 125 twips make a text 500 wide.
    doc.SetFontSize(10 * 125 / kCourierChar);
    PrtTextLine(kPrtCenter, 1000, 2001, "ABCD", false, doc);
    PrtTextLine(kPrtRight, 1000, 2001, "ABCD", false, doc);
    PrtTextLine(kPrtLeft, -1, 2001, "ABCD", false, doc);
    const auto t = TextsAt(doc);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[0].first, 1250.5, 1e-6);
    EXPECT_NEAR(t[1].first, 1501, 1e-6);
    EXPECT_NEAR(t[2].first, 0, 1e-6);
}

TEST_F(PrtTextTest, WrapPrintsLineByLine) {
    const double line = doc.TextHeight();
    EXPECT_EQ(PrtTextWrap(kPrtLeft, 0, 1000, "", doc, 0), 0);
    EXPECT_EQ(doc.PageCount(), 0);

    EXPECT_EQ(PrtTextWrap(kPrtLeft, 100, 1000, "corto", doc, 0), 1);
    EXPECT_EQ(doc.CurrentY(), 0);
    EXPECT_NEAR(doc.CurrentX(), 100 + 5 * kCourierChar, 1e-6);

    doc.Print();
    EXPECT_EQ(PrtTextWrap(kPrtLeft, 0, 1000, "uno dos tres cuatro\r\ncinco", doc, 0), 4);
    auto t = TextsAt(doc);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1].second, "uno dos ");
    EXPECT_EQ(t[2].second, "tres ");
    EXPECT_EQ(t[3].second, "cuatro");
    EXPECT_EQ(t[4].second, "cinco");
    EXPECT_NEAR(doc.CurrentY(), line * 4, 1e-6);

    // A word longer than the band goes on with its next character.
    PrtPreviewDoc d;
    d.SetFontName("Courier New");
    d.SetFontSize(10);
    EXPECT_EQ(PrtTextWrap(kPrtLeft, 0, 1000, "ABCDEFGHIJKLMNOPQ", d, 0), 3);
    t = TextsAt(d);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].second, "IJKLMNOP");
    EXPECT_EQ(t[2].second, "Q");
}

TEST_F(PrtTextTest, WrapEndsOnNarrowBandsAndAtTheBottomLimit) {
    // A band narrower than one character still uses one per line.
    EXPECT_EQ(PrtTextWrap(kPrtLeft, 0, 50, "ABC", doc, 0), 3);
    PrtPreviewDoc d;
    d.SetFontName("Courier New");
    d.SetFontSize(10);
    const double line = d.TextHeight();
    EXPECT_EQ(PrtTextWrap(kPrtLeft, 0, 500, std::string(100, 'x'), d, line * 2.5), 3);
}

TEST_F(PrtTextTest, WidthOnTheCurrentPrinterAndOrientation) {
    SetCurrentPrinter(nullptr);
    ResetPrtTextWidthWarning();
    EXPECT_EQ(GetPrtTextWidth("Dirección:ww", true), 0);
    EXPECT_EQ(GetPrtTextWidth("Dirección:ww", true), 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, "No se detectó ninguna impresora.");
    EXPECT_EQ(PrtLandscape(), 0);

    SetCurrentPrinter(&doc);
    EXPECT_EQ(GetPrtTextWidth("ABC", true), 360);
    EXPECT_EQ(PrtLandscape(), kPortrait);
    EXPECT_EQ(doc.Orientation(), kLandscape);
    EXPECT_EQ(doc.Width(), 15840);
    EXPECT_EQ(PrtLandscape(), kLandscape);
    EXPECT_EQ(PrtPortrait(), kLandscape);
    EXPECT_EQ(doc.Orientation(), kPortrait);
    SetCurrentPrinter(nullptr);
}

TEST_F(PrtTextTest, CompanyHeaderBlock) {
    const std::vector<std::string> emp{"Ferretería El Perno", "RUT: 12.345.678-5", "Calle Uno 12", "Ñuñoa, Santiago",
                                       "Giro: Ferretería"};
    doc.SetFontName("Times New Roman");
    doc.SetFontSize(12);
    PrtEmpHeader(doc, emp);
    // 3 lines of Arial 10 and 15 of Arial 9 (2355 units a line).
    EXPECT_NEAR(doc.CurrentY(), 3 * 2355 * 200 / 2048.0 + 15 * 2355 * 180 / 2048.0, 1e-6);
    EXPECT_EQ(doc.FontName(), "Arial");
    EXPECT_EQ(doc.FontSize(), 10);
    EXPECT_FALSE(doc.FontBold());
    const auto t = TextsAt(doc);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].second, "Ferretería El Perno");
    EXPECT_EQ(t[1].second, "RUT: 12.345.678-5");
    EXPECT_EQ(t[3].second, "Ñuñoa, Santiago");
    EXPECT_EQ(t[4].second, "Giro: Ferretería");
    EXPECT_NEAR(t[0].first, 6 * doc.Pages().pages[0].ops[0].face->avgCharWidth * 180 / 2048.0, 1e-6);
    EXPECT_TRUE(doc.Pages().pages[0].ops[0].face->bold);

    // A printer that cannot print the font: one message, nothing raised.
    const std::string folder = PageFontFolder();
    SetPageFontFolder("/nonexistent-fonts");
    PrtPreviewDoc broken;
    EXPECT_NO_THROW(PrtEmpHeader(broken, emp));
    SetPageFontFolder(folder);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text.rfind("Error 53, ", 0), 0u) << Sink().shown[0].text;
    EXPECT_EQ(Sink().shown[0].style, vbExclamation);

    PrtPreviewDoc none;
    PrtBlankLines(none, 0);
    EXPECT_EQ(none.CurrentY(), 0);
    EXPECT_EQ(none.PageCount(), 0);
}
