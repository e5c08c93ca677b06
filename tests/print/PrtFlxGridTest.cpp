// The grid printer: a one-page listing with its header and totals, column
// strips of a grid wider than the page, the ".FMT" row formats, page
// numbering, the row that fills a page, previews that refuse pages, the
// reset between windows' prints and the guards that keep a print from
// running for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "support/TestSupport.h"
#include "grid/GridModel.h"
#include "print/PdfSurface.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "print/PrtPreview.h"
#include "print/PrtText.h"
#include "print/PdfText.h"

using namespace qsr;
using qsr::test::Sink;
using qsr::test::TempDir;

namespace {

const char* const kNames[] = {"Ana Pérez",   "Bruno Díaz",  "Carla Muñoz", "Diego Soto",
                              "Elena Rojas", "Félix Ortiz", "Gloria Vera", "Héctor Lagos"};

class PrtFlxGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed at noon of 5 March 2024, so the header date prints as 05/03/2024.
        // Sink is cleared so that each test counts only its own messages and answers.
        SetClockForTests(DateSerialVb(2024, 3, 5) + 0.5);
        Sink().Clear();
    }
    // Releasing the fixed clock keeps the date of this suite out of later tests.
    void TearDown() override { SetClockForTests(std::nullopt); }

    // RUT, name, salary (right-aligned) and a format column of width 0.
    static void Listing(GridModel& g, int rows) {
        // The grid is four columns wide: 1400 + 4000 + 1600 + 0 = 7000 twips. The centring and
        // right-edge checks below are computed from this total. The ".FMT" column has width 0 and
        // its heading never reaches the page.
        g.SetCols(4);
        // The extra row is the heading. Listing(g, 0) leaves only that row, which
        // EmptyGridIsNotPrinted uses.
        g.SetRows(rows + 1);
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        const char* heads[] = {"RUT", "Nombre", "Sueldo", ".FMT"};
        for (int c = 0; c < 4; ++c) g.SetTextMatrix(0, c, heads[c]);
        g.SetColWidth(0, 1400);
        g.SetColWidth(1, 4000);
        g.SetColWidth(2, 1600);
        g.SetColWidth(3, 0);
        g.SetColAlignment(2, kAlignRightCenter);
        g.SetFixedAlignment(2, kAlignRightCenter);
        for (int r = 1; r <= rows; ++r) {
            // The check digit is r % 10, so row 10 gets "10000010-0". Each RUT is distinct, which
            // lets the page-full test find rows by this cell.
            g.SetTextMatrix(r, 0, std::to_string(10000000 + r) + "-" + std::to_string(r % 10));
            // Rows 1 to 8 take kNames and later rows take "Empleado r". PrtFmtTest::Name follows
            // the same rule.
            g.SetTextMatrix(r, 1, r <= 8 ? kNames[r - 1] : "Empleado " + std::to_string(r));
            // Salaries are r hundred thousand, so rows 1 to 8 add up to 36 × 100.000 = 3.600.000.
            // The totals rows below use that figure.
            g.SetTextMatrix(r, 2, std::to_string(r * 100) + ".000");
        }
    }

    TempDir dir;
};

// Twips become PDF points at 20 per point, after adding the surface's hard margin. For example,
// 1440 twips land at (1440 + kPdfHardMargin) / 20 points.
double Pt(double twips) { return (twips + kPdfHardMargin) / 20; }

}  // namespace

TEST_F(PrtFlxGridTest, OnePageListingWithHeaderAndTotals) {
    GridModel g;
    Listing(g, 8);
    ClsPrtFlxGrid p;
    p.Grid = &g;
    p.SetNombres({"Comercial Ñandú Ltda.", "RUT:\t76.123.456-7", "Dirección:\tAv. Matta 1234, Santiago"});
    // Text after the tab in a company line starts 1200 twips right of the header's left edge. The
    // RUT position check below relies on this.
    p.TabNombres = 1200;
    p.SetTitulos({"Listado de Sueldos", "Marzo 2024"});
    p.SetColWi({1400, 4000, 1600, 0});
    p.SetTotal({"", "TOTAL", "3.600.000", ""});
    const auto path = dir / "listado.pdf";
    int32_t pag = 0;
    {
        PdfSurface pdf(path.string());
        // The file is read only after the surface has left its scope.
        pag = p.PrtFlexGrid(pdf);
    }
    EXPECT_EQ(pag, 1);
    const auto pages = test::PdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& t = pages[0];
    for (const char* s : {"Comercial Ñandú Ltda.", "Listado de Sueldos", "Marzo 2024", "Pág. 1", "05/03/2024",
                          "Héctor Lagos", "3.600.000", "Total Págs. 1", "Dirección:"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    // A print of one strip numbers its page without a " - n" suffix. With nothing following, no
    // "Continua" mark appears.
    EXPECT_EQ(t.find("Pág. 1 -"), std::string::npos);
    EXPECT_EQ(t.find("Continua"), std::string::npos);
    EXPECT_EQ(t.find(".FMT"), std::string::npos);
    // Rows in grid order, the totals after the last row.
    EXPECT_LT(t.find("Ana Pérez"), t.find("Bruno Díaz"));
    EXPECT_LT(t.find("Héctor Lagos"), t.find("TOTAL"));

    const auto words = test::PdfWords(path);
    // The grid is centred: (12240 - 400 - 7000) / 2; the header's left edge
    // is text column 12 of Arial 10 (11 x 904 units).
    const double leftX = (12240 - 400 - 7000) / 2.0;
    // 11 × 904 × 200 / 2048 ≈ 971,1 twips, so the RUT should start near 971 + 1200 = 2171 twips.
    const double hx = 11 * 904 * 10 * 20 / 2048.0;
    EXPECT_NEAR(p.GrLeft, leftX, 1e-9);
    auto rut = test::FindWords(words, "76.123.456-7");
    ASSERT_EQ(rut.size(), 1u);
    EXPECT_NEAR(rut[0].xMin, Pt(hx + 1200), 0.3);
    auto pg = test::FindWords(words, "Pág.");
    ASSERT_EQ(pg.size(), 1u);
    // The page number starts 2000 twips short of the page width, at 10240.
    EXPECT_NEAR(pg[0].xMin, Pt(12240 - 2000), 0.3);
    // The title is centred on the page.
    auto t1 = test::FindWords(words, "Listado");
    auto t3 = test::FindWords(words, "Sueldos");
    ASSERT_EQ(t1.size(), 1u);
    ASSERT_FALSE(t3.empty());
    // The title is centred on the full page width, 6120 twips, not on the printable area. Its
    // midpoint runs from the first word's left edge to the last word's right edge.
    EXPECT_NEAR((t1[0].xMin + t3[0].xMax) / 2, Pt(12240 / 2.0), 0.5);
    // Salaries end at the column's right edge, the total too.
    for (const char* amount : {"100.000", "800.000", "3.600.000"}) {
        auto w = test::FindWords(words, amount);
        ASSERT_EQ(w.size(), 1u) << amount;
        // Right-aligned amounts and the total share the grid's right edge, 2420 + 7000 = 9420
        // twips.
        EXPECT_NEAR(w[0].xMax, Pt(leftX + 1400 + 4000 + 1600), 0.3) << amount;
    }
}

// 2000 + 12 × 1300 = 17600 twips will not fit on a letter page, so the grid splits. Adding Mes8 to
// the first strip would need 12400 twips, more than 11640.
TEST_F(PrtFlxGridTest, GridWiderThanThePageIsPrintedInStripsWithTheFixedColumn) {
    GridModel g;
    g.SetCols(13);
    g.SetRows(4);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetTextMatrix(0, 0, "Nombre");
    g.SetColWidth(0, 2000);
    for (int c = 1; c < 13; ++c) {
        g.SetTextMatrix(0, c, "Mes" + std::to_string(c));
        g.SetColWidth(c, 1300);
    }
    for (int r = 1; r < 4; ++r) {
        g.SetTextMatrix(r, 0, kNames[r - 1]);
        for (int c = 1; c < 13; ++c) g.SetTextMatrix(r, c, std::to_string(r * 1000 + c));
    }
    g.SetColAlignment(0, kAlignLeftCenter);
    ClsPrtFlxGrid p;
    p.Grid = &g;
    p.SetTitulos({"Remuneraciones del año"});
    p.NTotLines = 0;
    // Two answers are queued for the two questions asked below: whether to go on, then one about
    // the fixed columns. Both say yes.
    Sink().answers = {vbYes, vbYes};
    const auto path = dir / "franjas.pdf";
    {
        PdfSurface pdf(path.string());
        // Both strips belong to page 1 and print as "Pág. 1 - 1" and "Pág. 1 - 2". That is why the
        // call returns 1.
        EXPECT_EQ(p.PrtFlexGrid(pdf), 1);
    }
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_NE(Sink().shown[0].text.find("¿Desea continuar?"), std::string::npos);
    EXPECT_EQ(Sink().shown[0].style, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_NE(Sink().shown[1].text.find("columnas fijas"), std::string::npos);
    EXPECT_TRUE(p.TieneMasDe1Franja);
    EXPECT_EQ(p.FixedCols, -1);

    const auto pages = test::PdfPages(path);
    ASSERT_EQ(pages.size(), 2u);
    // Strip 1: Nombre and Mes1..Mes7 (2000 + 7 x 1300 fit in 12240 - 600).
    EXPECT_NE(pages[0].find("Pág. 1 - 1"), std::string::npos);
    EXPECT_NE(pages[0].find("Mes7"), std::string::npos);
    EXPECT_EQ(pages[0].find("Mes8"), std::string::npos);
    EXPECT_NE(pages[0].find("Continua >>>"), std::string::npos);
    EXPECT_EQ(pages[0].find("Total Págs."), std::string::npos);
    // Strip 2: the names again, then Mes8..Mes12, from LeftMargin + 200.
    EXPECT_NE(pages[1].find("Pág. 1 - 2"), std::string::npos);
    EXPECT_NE(pages[1].find("Ana Pérez"), std::string::npos);
    EXPECT_NE(pages[1].find("Mes12"), std::string::npos);
    EXPECT_EQ(pages[1].find("Mes7 "), std::string::npos);
    EXPECT_NE(pages[1].find("Total Págs. 1"), std::string::npos);
    const auto words = test::PdfWords(path);
    // 612 points is the 12240-twip page width. No word of any strip may pass it.
    for (const auto& w : words) EXPECT_LE(w.xMax, 612.0) << w.text;
    auto ana = test::FindWords(words, "Ana");
    ASSERT_EQ(ana.size(), 2u);
    EXPECT_EQ(ana[1].page, 2);
    // 2 × 569 × 8,25 × 20 / 2048 ≈ 91,7 twips. The second "Ana" should therefore start at
    // Pt(391,7).
    const double blanks = 2 * 569 * 8.25 * 20 / 2048.0;  // the two blanks before a left-aligned cell
    EXPECT_NEAR(ana[1].xMin, Pt(100 + 200 + blanks), 0.3);

    // The next print starts from idle strips: no strip number.
    GridModel small;
    Listing(small, 2);
    p.Grid = &small;
    const auto path2 = dir / "chico.pdf";
    {
        PdfSurface pdf(path2.string());
        p.PrtFlexGrid(pdf);
    }
    EXPECT_EQ(test::PdfText(path2).find("Pág. 1 -"), std::string::npos);
}

TEST_F(PrtFlxGridTest, DecliningAWideGridPrintsNothing) {
    GridModel g;
    Listing(g, 3);
    // A 20000-twip column makes the print ask before going on. The single "no" answer must end the
    // print with −1 and leave the preview without pages.
    g.SetColWidth(1, 20000);
    ClsPrtFlxGrid p;
    p.Grid = &g;
    Sink().answers = {vbNo};
    PrtPreviewDoc doc;
    EXPECT_EQ(p.PrtFlexGrid(doc), -1);
    EXPECT_EQ(doc.PageCount(), 0);
}

TEST_F(PrtFlxGridTest, PagesAreNumberedFromInitPagWithTheTotalOnTheLast) {
    GridModel g;
    Listing(g, 120);
    ClsPrtFlxGrid p;
    p.Grid = &g;
    p.SetTitulos({"Listado largo"});
    // Numbering starts at 5, and the return value is the last page's number. For n pages that is 5
    // + n − 1.
    p.InitPag = 5;
    p.SetTotal({"", "TOTAL", "999", ""});
    const auto path = dir / "largo.pdf";
    int32_t last = 0;
    {
        PdfSurface pdf(path.string());
        last = p.PrtFlexGrid(pdf);
    }
    const auto pages = test::PdfPages(path);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(last, 5 + static_cast<int32_t>(pages.size()) - 1);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NE(pages[i].find("Pág. " + std::to_string(5 + i)), std::string::npos) << i;
        EXPECT_NE(pages[i].find("Listado largo"), std::string::npos);
        EXPECT_NE(pages[i].find("Nombre"), std::string::npos);  // heading rows on every page
        const bool lastPage = i + 1 == pages.size();
        EXPECT_EQ(pages[i].find("Continua >>>") != std::string::npos, !lastPage) << i;
        EXPECT_EQ(pages[i].find("TOTAL") != std::string::npos, lastPage) << i;
    }
    EXPECT_NE(pages.back().find("Total Págs. " + std::to_string(last)), std::string::npos);
    EXPECT_NE(pages.back().find("Empleado 120"), std::string::npos);
    // Every row printed once.
    const std::string all = test::PdfText(path);
    // The trailing blank keeps "Empleado 9" from matching inside "Empleado 90".
    for (int r : {9, 44, 45, 46, 90, 119})
        EXPECT_NE(all.find("Empleado " + std::to_string(r) + " "), std::string::npos) << r;
}

// A page is full once a row's bottom reaches the page height less the
// footer band: letter paper is 15.840 twips high, with a band of 2.500 the
// rows stop at 13.340.  The header ends at `top`; one heading row and a
// pitch of 300 put the heading's bottom at top + 1,5 x 300 and the bottom of
// data row k at top + 450 + 300 k.
//   top 890: row 40 ends at exactly 13.340 and fills page 1
//   top 889: row 40 ends at 13.339, room is left, row 41 (13.639) fills it
TEST_F(PrtFlxGridTest, APageIsFullWhenARowReachesTheFooterBand) {
    const struct {
        double top;
        int ultima;
    } casos[] = {{890, 40}, {889, 41}};
    for (const auto& c : casos) {
        GridModel g;
        Listing(g, 60);
        ClsPrtFlxGrid p;
        p.Grid = &g;
        p.GrCellHeight = 300;
        p.SetFOOTERSIZE(2500);
        p.NTotLines = 0;
        p.UseCustomHeader = true;
        // The custom header only moves the pen to `top`, so the rows start exactly where each case
        // says.
        p.EvPrtHeader = [&](PageSurface& page, double&, double, int32_t) { page.SetCurrentY(c.top); };
        PrtPreviewDoc doc;
        // Both cases spill onto a second page, so the last page number is 2.
        EXPECT_EQ(p.PrtFlexGrid(doc), 2);
        ASSERT_EQ(doc.PageCount(), 2) << c.top;
        // The rows of each page, by their RUT cells.
        std::vector<int> filas[2];
        for (size_t i = 0; i < 2; ++i) {
            const RecordedPage& pg = doc.Pages().pages[i];
            ASSERT_EQ(pg.geometry.height, 15840);
            // Searching rows 1 to 60 in order leaves each page's list sorted. Because of that,
            // front() and back() are the page's first and last rows.
            for (int r = 1; r <= 60; ++r) {
                const std::string rut = std::to_string(10000000 + r) + "-" + std::to_string(r % 10);
                for (const auto& op : pg.ops)
                    if (op.kind == PageOp::Text && op.text.find(rut) != std::string::npos) {
                        filas[i].push_back(r);
                        // Once a row's RUT is found on a page it is counted once, even if more
                        // text operations contain it.
                        break;
                    }
            }
        }
        ASSERT_FALSE(filas[0].empty());
        ASSERT_FALSE(filas[1].empty());
        EXPECT_EQ(filas[0].front(), 1) << c.top;
        EXPECT_EQ(filas[0].back(), c.ultima) << c.top;
        EXPECT_EQ(filas[0].size(), static_cast<size_t>(c.ultima)) << c.top;
        EXPECT_EQ(filas[1].front(), c.ultima + 1) << c.top;
        EXPECT_EQ(filas[1].back(), 60) << c.top;
        EXPECT_EQ(filas[1].size(), static_cast<size_t>(60 - c.ultima)) << c.top;
    }
}

TEST_F(PrtFlxGridTest, APreviewThatRefusesAPageStopsThePrint) {
    GridModel g;
    Listing(g, 200);
    ClsPrtFlxGrid p;
    p.Grid = &g;
    PrtPreviewDoc doc;
    // The preview refuses a third page, and 200 rows need more than two. The print must stop and
    // report 2 as its last page.
    doc.SetMaxPages(2);
    const int32_t pag = p.PrtFlexGrid(doc);
    EXPECT_EQ(pag, 2);
    EXPECT_EQ(doc.PageCount(), 2);
    // The print target of the printer itself starts exactly one page per request.
    PrtPreviewDoc printer;
    // PrtLastPage returns the same surface on every call. PrtNewPage advances that surface by
    // exactly one page and returns it.
    PageSurface& same = PrtLastPage(printer);
    EXPECT_EQ(&same, &PrtLastPage(printer));
    EXPECT_EQ(PrtNewPage(printer), &printer);
    EXPECT_EQ(printer.Page(), 2);
}

// .FMT codes, read back from the recorded pages.
class PrtFmtTest : public PrtFlxGridTest {
protected:
    void SetUp() override {
        PrtFlxGridTest::SetUp();
        Listing(g, 12);
        // Codes are indexed by grid row; index 0 is the heading row and stays empty. Rows 1 to 12
        // each test one code. Row 12 repeats "BL" in lower case.
        const char* codes[] = {"", "BL", "", "C255", "", "LC255", "C255L", "L(1,2)BM", "T", "U", "", "F", "bl"};
        for (int r = 1; r <= 12; ++r) g.SetTextMatrix(r, 3, codes[r]);
        // Only cell (11, 1) gets bold and colour 0x0000FF. Row 11's "F" code must print that cell
        // in them and leave the RUT cell plain.
        g.SetRow(11);
        g.SetCol(1);
        g.SetCellFontBold(true);
        g.SetCellForeColor(0x0000FF);
        p.Grid = &g;
        p.SetColWi({1400, 4000, 1600, 0});
        p.NTotLines = 0;
        p.PrtFlexGrid(doc);
        const auto& ops = doc.Pages().pages.at(0).ops;
        for (const auto& op : ops) {
            if (op.kind == PageOp::Text) texts.push_back(&op);
            // Only horizontal lines are kept as rules. The dashed T rule arrives as many separate
            // segments.
            if (op.kind == PageOp::Line && op.y1 == op.y2) rules.push_back(&op);
        }
    }

    // The name cell of a row.
    const PageOp& Name(int r) const {
        // Left-aligned cells print after two blanks, so the wanted text starts with them. If no
        // cell matches, the throw fails the test.
        const std::string want = "  " + std::string(r <= 8 ? kNames[r - 1] : "Empleado " + std::to_string(r));
        for (const PageOp* t : texts)
            if (t->text == want) return *t;
        throw std::runtime_error("no row " + std::to_string(r));
    }
    double RowTop(int r) const {
        const PageOp& t = Name(r);
        // This works back from the text's baseline y1 to the row top. It subtracts the face's
        // ascent and half the cell height.
        return t.y1 - t.face->Ascent(t.width) - p.CellHeight * 0.5;
    }
    double RowBottom(int r) const { return RowTop(r) + p.CellHeight; }
    // Horizontal rules at a height: their segments.
    std::vector<const PageOp*> RulesAt(double y) const {
        std::vector<const PageOp*> found;
        for (const PageOp* l : rules)
            if (std::fabs(l->y1 - y) < 0.01) found.push_back(l);
        return found;
    }
    bool Underlined(int r) const {
        const PageOp& t = Name(r);
        for (const PageOp* l : rules)
            if (l->y1 > t.y1 && l->y1 < t.y1 + 40 && l->x1 <= t.x1 + 1) return true;
        return false;
    }

    GridModel g;
    ClsPrtFlxGrid p;
    PrtPreviewDoc doc;
    std::vector<const PageOp*> texts;
    std::vector<const PageOp*> rules;
};

TEST_F(PrtFmtTest, BoldAndRuleAboveTheRow) {
    EXPECT_TRUE(Name(1).face->bold);
    EXPECT_FALSE(Name(2).face->bold);
    // "BL" puts a rule 90 twips below the row top, spanning the grid from GrLeft to GrRight.
    const auto r = RulesAt(RowTop(1) + 90);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0]->x1, p.GrLeft, 1e-9);
    EXPECT_NEAR(r[0]->x2, p.GrRight, 1e-9);
    // Lower-case codes do nothing.
    EXPECT_FALSE(Name(12).face->bold);
    EXPECT_TRUE(RulesAt(RowTop(12) + 90).empty());
}

TEST_F(PrtFmtTest, ColourLastsOneRowAndEndsTheReading) {
    EXPECT_EQ(Name(3).color, 255u);
    EXPECT_EQ(Name(4).color, 0u);
    EXPECT_EQ(Name(5).color, 255u);
    // In "LC255" the rule is read before the colour, so both apply to row 5.
    EXPECT_EQ(RulesAt(RowTop(5) + 90).size(), 1u);  // LC255: rule and red
    EXPECT_EQ(Name(6).color, 255u);
    EXPECT_TRUE(RulesAt(RowTop(6) + 90).empty());  // C255L: the L belongs to the colour
}

TEST_F(PrtFmtTest, ColumnRangeRuleAboveAndFullRuleBelow) {
    const auto above = RulesAt(RowTop(7) + 90);
    ASSERT_EQ(above.size(), 1u);
    // "L(1,2)" rules from column 1's start plus 30 twips to the right edge of column 2. Here that
    // is GrLeft + 1430 to GrLeft + 7000.
    EXPECT_NEAR(above[0]->x1, p.GrLeft + 1400 + 30, 1e-9);
    EXPECT_NEAR(above[0]->x2, p.GrLeft + 1400 + 4000 + 1600, 1e-9);
    EXPECT_FALSE(Name(7).face->bold);  // nothing is read after the range
    // M: a full rule below, where the next row's dashed T rule also runs.
    const auto below = RulesAt(RowBottom(7) + 90);
    EXPECT_EQ(std::count_if(below.begin(), below.end(),
                            [&](const PageOp* l) { return l->x1 == p.GrLeft && l->x2 == p.GrRight; }),
              1);
}

TEST_F(PrtFmtTest, DashedRuleUnderlineThatStaysAndCellFormats) {
    // Row 8's "T" draws its rule as more than ten strokes.
    EXPECT_GT(RulesAt(RowTop(8) + 90).size(), 10u);  // T: a dashed rule in many strokes
    EXPECT_FALSE(Underlined(8));
    EXPECT_TRUE(Underlined(9));
    // Row 9's "U" also underlines row 10, which has no code of its own.
    EXPECT_TRUE(Underlined(10));  // U stays on for the rest of the page
    // F: each cell in the grid's own bold and colour.
    EXPECT_TRUE(Name(11).face->bold);
    EXPECT_EQ(Name(11).color, 0x0000FFu);
    for (const PageOp* t : texts)
        if (t->text.find("10000011") != std::string::npos) {
            EXPECT_FALSE(t->face->bold);
        }
}

TEST_F(PrtFlxGridTest, DefaultsAfterAPrintLeaveNothingOfItForTheNextWindow) {
    // gPrtFlxGrid is one shared object, so settings made for window A would reach window B unless
    // SetPrtGridDefaults clears them.
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    GridModel first;
    Listing(first, 3);
    p.Grid = &first;
    p.SetTitulos({"Título de la ventana A"});
    p.SetColWi({3000, 3000, 3000, 0});
    p.SetTotal({"", "Total A", "", ""});
    p.lbMsg = false;
    p.FmtCol = 3;
    p.Obs = "Observación de A";
    p.CallEndDoc = 0;
    p.InitPag = 7;
    SetPrtGridDefaults(p);
    EXPECT_EQ(p.Grid, nullptr);
    EXPECT_EQ(p.CallEndDoc, -1);
    EXPECT_EQ(p.InitPag, -1);
    EXPECT_EQ(p.FmtCol, -1);
    EXPECT_TRUE(p.lbMsg);
    EXPECT_TRUE(p.Obs.empty());

    // Window B sets only its grid: wider than the page, so it is asked.
    GridModel second;
    Listing(second, 3);
    // Width 14000 passes the page, so with lbMsg restored to true the question is asked again. The
    // queued "yes" lets the print go on.
    second.SetColWidth(1, 14000);
    p.Grid = &second;
    Sink().answers = {vbYes};
    const auto path = dir / "b.pdf";
    {
        PdfSurface pdf(path.string());
        p.PrtFlexGrid(pdf);
    }
    // The shared object is reset again so that later tests start from defaults.
    SetPrtGridDefaults(p);
    ASSERT_FALSE(Sink().shown.empty());
    const std::string t = test::PdfText(path);
    EXPECT_EQ(t.find("Título de la ventana A"), std::string::npos);
    EXPECT_EQ(t.find("Total A"), std::string::npos);
    EXPECT_EQ(t.find("Observación de A"), std::string::npos);
    EXPECT_NE(t.find("Pág. 1"), std::string::npos);
}

TEST_F(PrtFlxGridTest, PrintsEndEvenWhereTheLayoutCannotAdvance) {
    // A column wider than the page prints alone, cut to the page, and the
    // strips go on past it; the repeated key column steps aside for it.
    GridModel g;
    Listing(g, 3);
    g.SetFixedCols(1);
    // Column 1 is wider than any page. Page 2 holds its heading "Nombre", and page 3 goes on to
    // "Sueldo".
    g.SetColWidth(1, 20000);
    g.SetTextMatrix(1, 1, std::string(300, 'x') + " fin");
    ClsPrtFlxGrid p;
    p.Grid = &g;
    p.lbMsg = false;
    const auto path = dir / "ancha.pdf";
    {
        PdfSurface pdf(path.string());
        p.PrtFlexGrid(pdf);
    }
    const auto pages = test::PdfPages(path);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[1].find("Nombre"), std::string::npos);
    EXPECT_NE(pages[2].find("Sueldo"), std::string::npos);
    EXPECT_NE(pages[2].find("Total Págs. 1"), std::string::npos);
    for (const auto& w : test::PdfWords(path)) EXPECT_LE(w.xMax, 612.0) << w.text;

    // Rows separated by long gaps of empty rows still all print.
    GridModel gaps;
    Listing(gaps, 200);
    for (int r = 1; r <= 200; ++r)
        if (r % 40 != 1) gaps.SetTextMatrix(r, 1, "");
    ClsPrtFlxGrid q;
    q.Grid = &gaps;
    // With 4000-twip rows only a few fit on a page, so the empty gaps span page breaks.
    q.GrCellHeight = 4000;
    PrtPreviewDoc doc;
    q.PrtFlexGrid(doc);
    std::string all;
    for (const auto& pg : doc.Pages().pages)
        for (const auto& op : pg.ops)
            if (op.kind == PageOp::Text) all += op.text + "|";
    for (int r : {1, 41, 81, 121, 161})
        EXPECT_NE(all.find("Empleado " + std::to_string(r)), std::string::npos) << r;

    // An observation word wider than the grid is cut into lines.
    GridModel small;
    Listing(small, 2);
    ClsPrtFlxGrid o;
    o.Grid = &small;
    // The 400 letters have no blank to break at. Counting them all on the last page shows none
    // were dropped when the word was cut.
    o.Obs = "Nota:\r\n" + std::string(400, 'w');
    PrtPreviewDoc obs;
    o.PrtFlexGrid(obs);
    size_t ws = 0;
    for (const auto& op : obs.Pages().pages.back().ops)
        if (op.kind == PageOp::Text) ws += static_cast<size_t>(std::count(op.text.begin(), op.text.end(), 'w'));
    EXPECT_EQ(ws, 400u);
}

TEST_F(PrtFlxGridTest, CompanyLinesAndColumnWidthsOfTheSetUp) {
    PrtPreviewDoc printer;
    SetCurrentPrinter(&printer);
    PrtEmpresa emp;
    emp.RazonSoc = "Panadería La Espiga";
    emp.Rut = 76123456;
    emp.Direccion = "Av. Grecia 500";
    emp.Telefono = "22 123 4567";
    // With the preview as current printer, this fills the shared grid printer's company lines.
    // TabNombres becomes the Arial 10 width of "Dirección:ww", rounded.
    PrtEncabEmpresa(emp);
    SetCurrentPrinter(nullptr);
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    printer.SetFontName("Arial");
    printer.SetFontSize(10);
    EXPECT_EQ(p.TabNombres, static_cast<int32_t>(std::nearbyint(printer.TextWidth("Dirección:ww"))));
    GridModel g;
    Listing(g, 2);
    p.Grid = &g;
    const auto path = dir / "empresa.pdf";
    {
        PdfSurface pdf(path.string());
        p.PrtFlexGrid(pdf);
    }
    SetPrtGridDefaults(p);
    const std::string t = test::PdfText(path);
    EXPECT_NE(t.find("Panadería La Espiga"), std::string::npos);
    // The RUT 76123456 prints as 76.123.456 followed by a dash and its check digit.
    EXPECT_NE(t.find("76.123.456-"), std::string::npos);
    EXPECT_NE(t.find("Av. Grecia 500"), std::string::npos);
    EXPECT_EQ(t.find("Av. Grecia 500,"), std::string::npos);
    EXPECT_NE(t.find("22 123 4567"), std::string::npos);

    std::vector<int32_t> widths{1, 2};
    std::vector<std::string> texts{"x"};
    // The earlier contents of both vectors are replaced. The four columns give five widths at half
    // scale: 700, 2000, 800, 0 and a trailing 0. There are also five empty texts.
    GetGridColWidths(g, widths, texts, 0.5f);
    ASSERT_EQ(widths.size(), 5u);
    EXPECT_EQ(widths, (std::vector<int32_t>{700, 2000, 800, 0, 0}));
    EXPECT_EQ(texts, std::vector<std::string>(5));
}

TEST_F(PrtFlxGridTest, EmptyGridIsNotPrinted) {
    GridModel g;
    Listing(g, 0);
    ClsPrtFlxGrid p;
    p.Grid = &g;
    PrtPreviewDoc doc;
    // A grid with only its heading row prints no page, returns 0 and shows a single exclamation
    // message.
    EXPECT_EQ(p.PrtFlexGrid(doc), 0);
    EXPECT_EQ(doc.PageCount(), 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, "Listado vacío.");
    EXPECT_EQ(Sink().shown[0].style, vbExclamation);
}

TEST_F(PrtFlxGridTest, ShortAndCustomHeaders) {
    GridModel g;
    Listing(g, 2);
    ClsPrtFlxGrid p;
    p.Grid = &g;
    p.SetNombres({"Empresa", "RUT:\t1-9"});
    p.SetTitulos({"Título uno", "Título dos"});
    p.SetEncabezados({"Encabezado"});
    p.BuffEnc = "Párrafo";
    // Without the header only the first title prints. The second title, company lines, headings,
    // paragraph and page number are all left out.
    p.PrintHeader = false;
    PrtPreviewDoc shortDoc;
    p.PrtFlexGrid(shortDoc);
    std::string shown;
    for (const auto& op : shortDoc.Pages().pages[0].ops)
        if (op.kind == PageOp::Text) shown += op.text + "|";
    EXPECT_NE(shown.find("Título uno"), std::string::npos);
    for (const char* s : {"Título dos", "Empresa", "Encabezado", "Párrafo", "Pág."})
        EXPECT_EQ(shown.find(s), std::string::npos) << s;

    p.PrintHeader = true;
    p.UseCustomHeader = true;
    int calls = 0;
    // The custom header is called once for the single page. It receives rightX as the page width
    // less 2000 and page 1. Adding 500 to leftX moves the grid 500 twips right.
    p.EvPrtHeader = [&](PageSurface& page, double& leftX, double rightX, int32_t pag) {
        ++calls;
        EXPECT_EQ(rightX, page.Width() - 2000);
        EXPECT_EQ(pag, 1);
        page.SetCurrentY(1000);
        page.Print("Cabecera propia");
        leftX += 500;
    };
    PrtPreviewDoc custom;
    p.PrtFlexGrid(custom);
    EXPECT_EQ(calls, 1);
    // For letter paper the centred edge is (12240 − 400 − 7000) / 2 = 2420. GrRight adds the
    // 7000-twip grid plus 30 twips.
    const double centred = (custom.Width() - 400 - 7000) / 2;
    EXPECT_NEAR(p.GrLeft, centred + 500, 1e-9);
    EXPECT_NEAR(p.GrRight, centred + 500 + 7000 + 30, 1e-9);
    shown.clear();
    for (const auto& op : custom.Pages().pages[0].ops)
        if (op.kind == PageOp::Text) shown += op.text + "|";
    // The custom text must be the first text on the page, and the standard titles must not print
    // with it.
    EXPECT_EQ(shown.rfind("Cabecera propia|", 0), 0u);
    EXPECT_EQ(shown.find("Título uno"), std::string::npos);
}
