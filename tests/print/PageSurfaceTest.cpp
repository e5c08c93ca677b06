// The page surface: font metrics of the metric-compatible fonts, text flow
// of the printer object, line styles, pages and documents, and PDF output
// that pdftotext reads back with its accents.
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "common/QsrError.h"
#include "support/TestSupport.h"
#include "print/PageSurface.h"
#include "print/PdfSurface.h"
#include "print/PrtPreview.h"
#include "print/PdfText.h"

using namespace qsr;
using qsr::test::TempDir;

namespace {

// Metrics of the fonts the printed pages use, in font units of 2048 per
// em: Arial W 1933, average character 904, Windows ascent 1854 and descent
// 434 plus an external leading of 67; Courier New 1229 for every character.
constexpr double kArial10 = 10 * 20 / 2048.0;  // twips per font unit at 10 points

std::vector<const PageOp*> Texts(const PrtPreviewDoc& doc, int page = 0) {
    std::vector<const PageOp*> ops;
    for (const auto& op : doc.Pages().pages.at(static_cast<size_t>(page)).ops)
        if (op.kind == PageOp::Text) ops.push_back(&op);
    return ops;
}

std::vector<const PageOp*> Lines(const PrtPreviewDoc& doc, int page = 0) {
    std::vector<const PageOp*> ops;
    for (const auto& op : doc.Pages().pages.at(static_cast<size_t>(page)).ops)
        if (op.kind == PageOp::Line) ops.push_back(&op);
    return ops;
}

}  // namespace

TEST(PageSurface, MeasuresTextWithThePrintedFontsMetrics) {
    PrtPreviewDoc s;
    s.SetFontName("Arial");
    s.SetFontSize(10);
    EXPECT_NEAR(s.TextWidth("W"), 1933 * kArial10, 0.01);
    EXPECT_NEAR(s.TextHeight(), (1854 + 434 + 67) * kArial10, 0.01);
    EXPECT_NEAR(s.TextHeight("uno\r\ndos"), 2 * (1854 + 434 + 67) * kArial10, 0.01);
    EXPECT_NEAR(s.AvgCharWidth(), 904 * kArial10, 0.01);
    s.SetFontName("Courier New");
    EXPECT_NEAR(s.TextWidth("ABC"), 3 * 1229 * kArial10, 0.01);
    s.SetFontName("Times New Roman");
    EXPECT_LT(s.TextWidth("iiii"), s.TextWidth("WWWW"));
    // Accented letters measure as letters, not as unknown characters.
    s.SetFontName("Arial");
    EXPECT_NEAR(s.TextWidth("á"), s.TextWidth("a"), 0.01);
}

TEST(PageSurface, PrintKeepsOrEndsTheLineAndTabsToTextColumns) {
    PrtPreviewDoc s;
    s.SetFontName("Arial");
    s.SetFontSize(10);
    const double line = s.TextHeight();
    s.Print("A", false);
    EXPECT_NEAR(s.CurrentX(), s.TextWidth("A"), 1e-9);
    EXPECT_EQ(s.CurrentY(), 0);
    s.Print("B");
    EXPECT_EQ(s.CurrentX(), 0);
    EXPECT_NEAR(s.CurrentY(), line, 1e-9);
    s.Print("uno\r\ndos", false);
    EXPECT_NEAR(s.CurrentY(), 2 * line, 1e-9);
    s.Print();
    s.PrintTab(12);
    EXPECT_NEAR(s.CurrentX(), 11 * 904 * kArial10, 0.01);
    // Past the column, the tab goes to the next line.
    s.SetCurrentX(2000);
    const double y = s.CurrentY();
    s.PrintTab(12);
    EXPECT_NEAR(s.CurrentY(), y + line, 1e-9);

    const auto texts = Texts(s);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1]->text, "B");
    EXPECT_NEAR(texts[1]->x1, s.TextWidth("A"), 1e-9);
    EXPECT_EQ(texts[3]->text, "dos");
    EXPECT_EQ(texts[3]->x1, 0);
}

TEST(PageSurface, LinesMoveThePositionPicturesDoNotAndStylesBreakLines) {
    PrtPreviewDoc s;
    s.Line(100, 200, 1100, 200);
    EXPECT_EQ(s.CurrentX(), 1100);
    EXPECT_EQ(s.CurrentY(), 200);
    EXPECT_EQ(Lines(s).size(), 1u);
    s.SetDrawStyle(1);
    s.Line(0, 500, 900, 500);
    EXPECT_EQ(Lines(s).size(), 1u + 10u);  // 60 drawn, 30 skipped over 900 twips
    // Broken styles draw only at width 1.
    s.SetDrawWidth(3);
    s.Line(0, 700, 900, 700);
    EXPECT_EQ(Lines(s).size(), 12u);
    EXPECT_NEAR(Lines(s).back()->width, 3 * kPrtTwipsPerPixel, 1e-9);
    s.SetDrawStyle(5);
    s.Line(0, 900, 900, 900);
    EXPECT_EQ(Lines(s).size(), 12u);
    EXPECT_EQ(s.CurrentY(), 900);

    s.SetCurrentX(10);
    s.SetCurrentY(20);
    PagePicture pic;
    pic.bytes = "\x89PNG....";
    s.PaintPicture(pic, 500, 500, 100, 100);
    EXPECT_EQ(s.CurrentX(), 10);
    EXPECT_EQ(s.CurrentY(), 20);
}

TEST(PageSurface, UnderlineAndColourReachTheDevice) {
    PrtPreviewDoc s;
    s.SetFontUnderline(true);
    s.SetForeColor(0x0000FF);
    s.Print("Subrayado");
    const auto lines = Lines(s);
    ASSERT_EQ(lines.size(), 1u);
    const auto texts = Texts(s);
    EXPECT_EQ(texts[0]->color, 0x0000FFu);
    EXPECT_GT(lines[0]->y1, texts[0]->y1);  // below the baseline
    EXPECT_NEAR(lines[0]->x2 - lines[0]->x1, s.TextWidth("Subrayado"), 1e-6);
    // System colours print black.
    s.SetForeColor(0x80000008u);
    s.Print("x");
    EXPECT_EQ(Texts(s).back()->color, 0u);
}

TEST(PageSurface, NewPageThenEndDocAddsNoBlankPage) {
    PrtPreviewDoc s;
    s.Print("uno");
    s.NewPage();
    EXPECT_EQ(s.Page(), 2);
    EXPECT_EQ(s.CurrentY(), 0);
    s.EndDoc();
    EXPECT_EQ(s.PageCount(), 1);
    EXPECT_EQ(s.Page(), 1);
    // An empty line starts a page of its own.
    s.Print();
    s.EndDoc();
    EXPECT_EQ(s.PageCount(), 2);
}

TEST(PageSurface, PdfKeepsAccentsAndWritesOneFilePerDocument) {
    TempDir dir;
    const auto path = dir / "pagina.pdf";
    {
        PdfSurface pdf(path.string());
        pdf.SetFontName("Arial");
        pdf.Print("Señora María Ñuñoa: áéíóú ÁÉÍÓÚ ü €");
        pdf.SetFontName("Times New Roman");
        pdf.SetFontBold(true);
        pdf.Print("Liquidación de Sueldo");
        pdf.SetFontName("Courier New");
        pdf.SetFontBold(false);
        pdf.Print("Año 2024");
        pdf.NewPage();
        pdf.Print("Segunda página");
        pdf.EndDoc();
        pdf.Print("Otro documento");
        pdf.EndDoc();
        ASSERT_EQ(pdf.SavedFiles().size(), 2u);
        EXPECT_EQ(pdf.SavedFiles()[1], (dir / "pagina-2.pdf").string());
    }
    const auto pages = test::PdfPages(path);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Señora María Ñuñoa: áéíóú ÁÉÍÓÚ ü €"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Liquidación de Sueldo"), std::string::npos);
    EXPECT_NE(pages[0].find("Año 2024"), std::string::npos);
    EXPECT_NE(pages[1].find("Segunda página"), std::string::npos);
    EXPECT_NE(test::PdfText(dir / "pagina-2.pdf").find("Otro documento"), std::string::npos);
}

TEST(PageSurface, PdfPlacesTextAtTwipsFromThePrintableCorner) {
    TempDir dir;
    const auto path = dir / "pos.pdf";
    {
        PdfSurface pdf(path.string(), kPaperLegal, kLandscape);
        EXPECT_EQ(pdf.Width(), 20160);
        EXPECT_EQ(pdf.Height(), 12240);
        EXPECT_EQ(pdf.ScaleWidth(), 20160 - 2 * kPdfHardMargin);
        pdf.SetCurrentX(1440);
        pdf.SetCurrentY(2880);
        pdf.Print("Marca");
    }
    const auto words = test::FindWords(test::PdfWords(path), "Marca");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NEAR(words[0].xMin, (1440 + kPdfHardMargin) / 20, 0.2);
    // The word's box starts at the top of the character cell.
    EXPECT_NEAR(words[0].yMin, (2880 + kPdfHardMargin) / 20, 1.5);
}

// A report PDF on a disk that fills near the end of the file: the previous
// file stays whole, no temporary is left, the failure is raised with its
// cause in the clerk's words.  A file written is owner-only.
TEST(PdfSurface, DiscoLlenoCercaDelFinalConservaElAnterior) {
    TempDir dir;
    const auto path = dir / "informe.pdf";
    auto escribe = [&] {
        PdfSurface pdf(path.string());
        pdf.SetFontName("Arial");
        for (int i = 0; i < 40; ++i) pdf.Print("Línea de informe número " + std::to_string(i) + " con sueldos");
        pdf.EndDoc();
    };
    const mode_t mascara = ::umask(022);
    escribe();
    ::umask(mascara);
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string anterior = test::ReadFileBytes(path);
    const long long largo = static_cast<long long>(anterior.size());
    ASSERT_GT(largo, 4096);
    for (long long limite : {largo - 1, largo - 100, largo - 2048, largo / 2}) {
        std::string error;
        {
            test::LimiteArchivos lleno(limite);
            try {
                escribe();
            } catch (const QsrError& e) {
                error = e.what();
            }
        }
        EXPECT_NE(error.find("no hay espacio en el disco"), std::string::npos) << limite << ": " << error;
        EXPECT_TRUE(test::ReadFileBytes(path) == anterior) << "the previous file changed, limit " << limite;
        size_t archivos = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) archivos += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(archivos, 1u) << "a temporary file was left, limit " << limite;
    }
}
