// The grid-listing printer and the scaled listing printer: header, totals,
// closing texts, the print scale of the settings, the signature block and
// tables wider than the page.
#include <gtest/gtest.h>

#include <cmath>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "support/TestSupport.h"
#include "grid/GridModel.h"
#include "print/PdfSurface.h"
#include "print/PrtGridList.h"
#include "print/PrtGridScaled.h"
#include "print/PrtPreview.h"
#include "print/PdfText.h"

using namespace qsr;
using qsr::test::Sink;
using qsr::test::TempDir;

namespace {

class PrtGridListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is pinned to 5 March 2024, so every header's date stamp prints as
        // "05/03/2024". The sink is cleared so that Last() only sees this test's messages.
        SetClockForTests(DateSerialVb(2024, 3, 5));
        Sink().Clear();
    }
    // Resets the clock to the real one, so the pinned date does not leak into other tests.
    void TearDown() override { SetClockForTests(std::nullopt); }

    // Concept, amount (right) and a format column.
    static void Cash(GridModel& g, int rows) {
        // The first two columns are 3000 + 1500 = 4500 twips wide, and later tests use that sum.
        // Column 2 has width 0 and is used as the per-row code column, headed ".FMT" by the tests.
        g.SetCols(3);
        g.SetRows(rows + 1);
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        g.SetTextMatrix(0, 0, "Concepto");
        g.SetTextMatrix(0, 1, "Monto");
        g.SetColWidth(0, 3000);
        g.SetColWidth(1, 1500);
        g.SetColWidth(2, 0);
        g.SetColAlignment(1, kAlignRightCenter);
        for (int r = 1; r <= rows; ++r) {
            g.SetTextMatrix(r, 0, "Billetes de $" + std::to_string(r * 1000));
            // Row r shows an amount of r * 7, so four rows print 7, 14, 21 and 28.
            g.SetTextMatrix(r, 1, std::to_string(r * 7));
        }
    }

    // Joins every text op of every page, in order, with "|" after each one, so find() can check
    // for a string on any page.
    static std::string Texts(const PrtPreviewDoc& doc) {
        std::string all;
        for (const auto& pg : doc.Pages().pages)
            for (const auto& op : pg.ops)
                if (op.kind == PageOp::Text) all += op.text + "|";
        return all;
    }

    // Holds the PDF outputs and the temporary ini file.
    TempDir dir;
};

}  // namespace

TEST_F(PrtGridListTest, ListingWithHeaderNoteTotalsAndPageCount) {
    GridModel g;
    Cash(g, 4);
    g.SetTextMatrix(0, 2, ".FMT");
    g.SetTextMatrix(4, 2, "L");
    // Passed as zeros and read back after the call. They come back as the grid's own widths {3000,
    // 1500, 0}.
    std::vector<int32_t> colW{0, 0, 0};
    const std::vector<std::string> totals{"Total general", "", ""};
    const auto path = dir / "efectivo.pdf";
    int32_t pag = 0;
    {
        // The surface sits in its own block, so it is destroyed before the file is read back. The
        // listing closes the document itself, as DocumentOpen() reports.
        PdfSurface pdf(path.string());
        pag = PrtGridList(pdf, g, "Empresa Ñandú", "Desglose de Efectivo", "Marzo 2024", "Período: Marzo 2024",
                          colW, totals, false, 0, "", "", -1, 1, true, "", -1, "", -1, false);
        EXPECT_FALSE(pdf.DocumentOpen());
    }
    EXPECT_EQ(pag, 1);
    EXPECT_EQ(colW, (std::vector<int32_t>{3000, 1500, 0}));
    const auto pages = test::PdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    for (const char* s : {"Empresa Ñandú", "Desglose de Efectivo", "Marzo 2024", "Período: Marzo 2024", "Pág. 1",
                          "05/03/2024", "Billetes de $4000", "Total general", "Total Págs. 1"})
        EXPECT_NE(pages[0].find(s), std::string::npos) << s << "\n" << pages[0];
    const auto words = test::PdfWords(path);
    // The table is centred in the width less 300: (12240 - 300 - 4500) / 2.
    const double left = (12240 - 300 - 4500) / 2.0;
    auto note = test::FindWords(words, "Período:");
    ASSERT_EQ(note.size(), 1u);
    // Dividing by 20 turns twips into points, and kPdfHardMargin shifts to the page origin. The
    // note starts at the table's left edge, (12240 - 300 - 4500) / 2 = 3720 twips.
    EXPECT_NEAR(note[0].xMin, (left + kPdfHardMargin) / 20, 0.3);
    auto amount = test::FindWords(words, "28");
    ASSERT_EQ(amount.size(), 1u);
    // "28" is row 4 (4 * 7). Its column is right-aligned, so its right edge meets the table's
    // right edge at 3720 + 4500.
    EXPECT_NEAR(amount[0].xMax, (left + 4500 + kPdfHardMargin) / 20, 0.3);
}

// With no data rows, the listing returns 0, adds no page and reports "Listado vacío." to the sink.
TEST_F(PrtGridListTest, EmptyListingAndDocumentLeftOpen) {
    GridModel g;
    Cash(g, 0);
    std::vector<int32_t> colW{0, 0, 0};
    PrtPreviewDoc doc;
    EXPECT_EQ(PrtGridList(doc, g, "", "T", "", "", colW, {""}, false, 0, "", "", -1, 1, true, "", -1, "", -1, false),
              0);
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_EQ(Sink().Last(), "Listado vacío.");

    // The same document is reused with two rows. With these arguments the call returns 3, keeps
    // the document open and prints no "Total Págs." text.
    Cash(g, 2);
    EXPECT_EQ(PrtGridList(doc, g, "", "T", "", "", colW, {""}, false, 0, "", "", 0, 1, true, "", -1, "", 3, false),
              3);
    EXPECT_TRUE(doc.DocumentOpen());
    EXPECT_EQ(Texts(doc).find("Total Págs."), std::string::npos);
}

TEST_F(PrtGridListTest, RowCodesOfTheListingAndTheTotalsCaption) {
    GridModel g;
    Cash(g, 3);
    g.SetTextMatrix(0, 2, ".FMT");
    g.SetTextMatrix(1, 2, "XC255B");
    g.SetTextMatrix(2, 2, "L(1,1)");
    std::vector<int32_t> colW{0, 3000, 2000};  // column 0 not printed
    const std::vector<std::string> totals{"Suma", "", "21"};
    PrtPreviewDoc doc;
    PrtGridList(doc, g, "", "", "", "", colW, totals, false, 1, "", "", -1, 1, false, "", -1, "", -1, false);
    const PageOp* row1 = nullptr;
    const PageOp* caption = nullptr;
    int rulesAtRow2 = 0;
    double row2Top = 0;
    for (const auto& op : doc.Pages().pages[0].ops) {
        if (op.kind == PageOp::Text && op.text == "7") row1 = &op;
        // Recovers the top of row 2 by taking the top of its "14" text, less half of a 255-twip
        // row height.
        if (op.kind == PageOp::Text && op.text == "14") row2Top = op.y1 - op.face->Ascent(op.width) - 255 * 0.5;
        if (op.kind == PageOp::Text && op.text == "TOTAL") caption = &op;
    }
    for (const auto& op : doc.Pages().pages[0].ops)
        if (op.kind == PageOp::Line && op.y1 == op.y2 && std::fabs(op.y1 - (row2Top + 90)) < 0.01) ++rulesAtRow2;
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->color, 255u);
    EXPECT_FALSE(row1->face->bold);  // reading stops at the C
    EXPECT_EQ(rulesAtRow2, 1);       // L draws its full rule, the range is not read
    // Column 0 hidden and the first printed column's total empty: "TOTAL" there.
    ASSERT_NE(caption, nullptr);
}

TEST_F(PrtGridListTest, TableWiderThanThePageIsNarrowedToFit) {
    GridModel g;
    Cash(g, 3);
    // The columns total 15000 + 5000 = 20000 twips, far over the 12240 - 300 = 11940 available.
    g.SetColWidth(0, 15000);
    g.SetColWidth(1, 5000);
    std::vector<int32_t> colW{0, 0, 0};
    const auto path = dir / "ancho.pdf";
    {
        PdfSurface pdf(path.string());
        PrtGridList(pdf, g, "", "Ancho", "", "", colW, {""}, false, 0, "", "", -1, 1, true, "", -1,
                    "Un texto final con una palabra " + std::string(200, 'z') + " enorme.", -1, false);
    }
    EXPECT_LT(colW[0] + colW[1], 12240 - 300);
    // Narrowing keeps the columns' 3 : 1 proportion.
    EXPECT_NEAR(static_cast<double>(colW[0]) / colW[1], 3.0, 0.01);
    const auto words = test::PdfWords(path);
    for (const auto& w : words) {
        EXPECT_GE(w.xMin, kPdfHardMargin / 20 - 0.01) << w.text;
        // 612 points is the page width, so every word, including the 200-character one, must stay
        // inside both hard margins.
        EXPECT_LE(w.xMax, 612 - kPdfHardMargin / 20 + 0.01) << w.text;
    }
    EXPECT_NE(test::PdfText(path).find("enorme."), std::string::npos);
}

TEST_F(PrtGridListTest, ScaledListingWithPrintScaleAndSignature) {
    // The global ini path is saved here and restored at the end. The checks use EXPECT, so the
    // restore still runs when one fails.
    const std::string keepIni = IniFile;
    IniFile = (dir / "QsRemu.ini").string();
    // A comma decimal is read as 0.8.
    WriteIni(IniFile, "Opciones", "PrtFactX", "0,8");
    EXPECT_DOUBLE_EQ(PrtFactX(), 0.8);

    GridModel g;
    Cash(g, 3);
    // Row 4 is added with an empty key, so it is left out of the print.
    g.SetRows(5);
    g.SetTextMatrix(4, 0, "");  // no key: not printed
    std::vector<int32_t> colW;
    int32_t y = 3000;
    int32_t x = -1;
    PrtPreviewDoc doc;
    const int32_t width = PrtGridScaled(doc, g, "Liquidación de Marzo", y, x, true, colW, false, 0,
                                        "Son: cien mil pesos.", "Juan Pérez Soto", 0, 1, true, "Arial", -1, nullptr,
                                        0, 0);
    // Each width is scaled by 0.8: 3000 → 2400, 1500 → 1200, and 0 stays 0. The returned width is
    // their sum, 3600.
    EXPECT_EQ(colW, (std::vector<int32_t>{2400, 1200, 0}));
    EXPECT_EQ(width, 3600);
    const std::string t = Texts(doc);
    for (const char* s : {"Liquidación de Marzo", "05/03/2024", "Billetes de $3000", "Juan Pérez Soto",
                          "Son: cien mil pesos."})
        EXPECT_NE(t.find(s), std::string::npos) << s;
    EXPECT_EQ(t.find("Continua"), std::string::npos);
    EXPECT_TRUE(doc.DocumentOpen());
    // The print starts at y = 3000 and moves y down past it.
    EXPECT_GT(y, 3000);
    // The signer's name goes under the signature line.
    double lineY = -1, nameTop = -1;
    for (const auto& op : doc.Pages().pages[0].ops) {
        if (op.kind == PageOp::Text && op.text == "Juan Pérez Soto") nameTop = op.y1 - op.face->Ascent(op.width);
        // Keeps the last horizontal line on the page, which is taken as the signature line.
        if (op.kind == PageOp::Line && op.y1 == op.y2) lineY = op.y1;
    }
    EXPECT_NEAR(nameTop, lineY, 1e-6);

    // A zero, a negative, a factor above 1 and non-numeric text each fall back to a scale of 1.0.
    for (const char* bad : {"0", "-1", "2", "abc"}) {
        WriteIni(IniFile, "Opciones", "PrtFactX", bad);
        EXPECT_EQ(PrtFactX(), 1.0) << bad;
    }
    IniFile = keepIni;
}
