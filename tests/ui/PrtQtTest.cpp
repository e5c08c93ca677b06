// Printing through Qt: the Qt page device lays text out where the PDF
// output does, a window prints itself by its controls' tags, the preview
// window shows the pages a print kept and saves them as PDF, the printer
// dialog's cancel, and a wide listing printed without a printer with its
// key columns on every strip.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QWidget>
#include <cmath>
#include <filesystem>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "support/TestSupport.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/DlgHelpers.h"
#include "ui/FrmPreview.h"
#include "ui/ImprimeGrilla.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtFormQt.h"
#include "ui/PrtPrinter.h"
#include "ui/PrtQtDevice.h"
#include "ui/SalidaPdf.h"
#include "print/PdfSurface.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "print/PrtPreview.h"
#include "print/PdfText.h"

using namespace qsr;
using qsr::test::Sink;
using qsr::test::TempDir;

namespace {

// Builds a high-resolution Qt printer that writes a Letter PDF with the same hard margin on every
// side as the PDF surface. kPdfHardMargin is in twips, so dividing by 20 gives points, which is
// the unit the page layout is set in.
std::unique_ptr<QPrinter> PdfPrinter(const std::string& path) {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(QStr(path));
    p->setPageSize(QPageSize(QPageSize::Letter));
    // Without full-page mode the margins set below count as the printable area. That is why the Qt
    // surface's ScaleWidth comes out as the page width minus both hard margins.
    p->setFullPage(false);
    const double m = kPdfHardMargin / 20.0;
    p->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Point);
    return p;
}

// A header row and five data rows in three columns of 3000, 2500 and 1500 twips, with the amount
// column right-aligned. Amounts are r * 250 followed by ".000", so row 2 holds "500.000" and row 5
// holds "1250.000".
void Listing(GridModel& g) {
    g.SetCols(3);
    g.SetRows(6);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetTextMatrix(0, 0, "Nombre");
    g.SetTextMatrix(0, 1, "Cargo");
    g.SetTextMatrix(0, 2, "Sueldo");
    g.SetColWidth(0, 3000);
    g.SetColWidth(1, 2500);
    g.SetColWidth(2, 1500);
    g.SetColAlignment(2, kAlignRightCenter);
    const char* names[] = {"Ana Pérez", "Bruno Díaz", "Carla Muñoz", "Diego Soto", "Elena Ñúñez"};
    for (int r = 1; r < 6; ++r) {
        g.SetTextMatrix(r, 0, names[r - 1]);
        g.SetTextMatrix(r, 1, "Administración");
        g.SetTextMatrix(r, 2, std::to_string(r * 250) + ".000");
    }
}

}  // namespace

TEST(PrtQt, QtPrinterLaysTextOutWhereThePdfDoes) {
    // Fixes the clock so that whatever the listing takes from it is the same in both runs. It is
    // cleared again before the comparison.
    SetClockForTests(DateSerialVb(2024, 3, 5));
    TempDir dir;
    GridModel g;
    Listing(g);
    // The same listing, title and totals row go to whichever target is passed in, so the two PDFs
    // differ only by the device that drew them.
    auto print = [&](PrintTarget& target) {
        ClsPrtFlxGrid p;
        p.Grid = &g;
        p.SetTitulos({"Planilla de Remuneraciones"});
        p.SetTotal({"", "TOTAL", "3.750.000"});
        return p.PrtFlexGrid(target);
    };
    const auto viaHaru = dir / "haru.pdf";
    const auto viaQt = dir / "qt.pdf";
    {
        PdfSurface pdf(viaHaru.string());
        print(pdf);
    }
    {
        auto printer = PdfPrinter(viaQt.string());
        PageSurface surface(std::make_unique<QtPageDevice>(printer.get()));
        // A Letter page is 8.5 in × 1440 twips per inch = 12240 twips wide.
        EXPECT_EQ(surface.Width(), 12240);
        EXPECT_EQ(surface.ScaleWidth(), 12240 - 2 * kPdfHardMargin);
        print(surface);
    }
    SetClockForTests(std::nullopt);
    const auto a = test::PdfWords(viaHaru);
    const auto b = test::PdfWords(viaQt);
    // The words are compared in order: same text, x within half a point, and the bottom of the
    // word within one point.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 20u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_NEAR(a[i].xMin, b[i].xMin, 0.5) << a[i].text;
        EXPECT_NEAR(a[i].xMax, b[i].xMax, 0.5) << a[i].text;
        EXPECT_NEAR(a[i].yMax, b[i].yMax, 1.0) << a[i].text;
    }
}

// Tags decide what prints. The "x" label is absent from the output, and so are the "h" group box
// and the label inside it. The "-" checkbox still prints, and its checked state shows as "[x]".
// Untagged labels, line edits, group boxes, the combo's current item and the grid cells all
// appear.
TEST(PrtQt, WindowPrintsByItsControlsTags) {
    TempDir dir;
    QWidget form;
    form.resize(600, 400);
    auto* name = new QLabel("Nombre:", &form);
    name->setGeometry(10, 10, 100, 20);
    auto* value = new QLineEdit("María Ñúñez", &form);
    value->setGeometry(120, 10, 200, 22);
    auto* first = new QCheckBox("Activo", &form);
    first->setGeometry(10, 40, 120, 20);
    first->setChecked(true);
    SetTag(first, "-");
    auto* never = new QLabel("No se imprime", &form);
    never->setGeometry(10, 70, 200, 20);
    SetTag(never, "x");
    auto* hidden = new QGroupBox("Interno", &form);
    hidden->setGeometry(10, 100, 250, 80);
    SetTag(hidden, "h");
    auto* inside = new QLabel("Dato oculto", hidden);
    inside->setGeometry(10, 30, 150, 20);
    auto* frame = new QGroupBox("Remuneración", &form);
    frame->setGeometry(300, 100, 250, 120);
    auto* pay = new QLabel("Sueldo base", frame);
    pay->setGeometry(10, 30, 150, 20);
    auto* combo = new QComboBox(&form);
    combo->addItems({"Indefinido", "Plazo fijo"});
    combo->setCurrentIndex(1);
    combo->setGeometry(10, 250, 150, 24);
    auto* grid = new FlexGrid(&form);
    grid->setGeometry(10, 290, 300, 100);
    grid->SetCols(2);
    grid->SetRows(3);
    grid->SetTextMatrix(0, 0, "Ítem");
    grid->SetTextMatrix(1, 0, "Colación");

    const auto path = dir / "ficha.pdf";
    {
        PdfSurface pdf(path.string());
        // The expected positions below add 100 twips to each x. After the call the surface no
        // longer reports an open document.
        PrtFormCtls(&form, true, 500, 100, &pdf);
        EXPECT_FALSE(pdf.DocumentOpen());
    }
    const std::string t = test::PdfText(path);
    for (const char* s : {"Nombre:", "María Ñúñez", "Activo", "[x]", "Remuneración", "Sueldo base", "Plazo fijo",
                          "Ítem", "Colación"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    for (const char* s : {"No se imprime", "Interno", "Dato oculto"})
        EXPECT_EQ(t.find(s), std::string::npos) << s;
    // Positions: one screen pixel is 15 twips on paper, plus the margins.
    const auto words = test::PdfWords(path);
    auto w = test::FindWords(words, "Nombre:");
    ASSERT_EQ(w.size(), 1u);
    // The label sits at 10 px, which is 150 twips. Adding 100 and the hard margin and dividing by
    // 20 gives its x in points.
    EXPECT_NEAR(w[0].xMin, (10 * 15 + 100 + kPdfHardMargin) / 20, 0.3);
    auto sb = test::FindWords(words, "Sueldo");
    ASSERT_EQ(sb.size(), 1u);
    // A child's position adds to its frame's, so 300 + 10 = 310 px, which is 4650 twips.
    EXPECT_NEAR(sb[0].xMin, ((300 + 10) * 15 + 100 + kPdfHardMargin) / 20, 0.3);
}

TEST(PrtQt, PreviewShowsTheKeptPagesAndPrintsThem) {
    TempDir dir;
    GridModel g;
    Listing(g);
    // With 150 rows the listing runs to at least three pages, so the preview has several pages to
    // show.
    g.SetRows(150);
    for (int r = 6; r < 150; ++r) {
        g.SetTextMatrix(r, 0, "Empleado " + std::to_string(r));
        g.SetTextMatrix(r, 1, "Operario");
    }
    ClsPrtFlxGrid p;
    p.Grid = &g;
    PrtPreviewDoc doc;
    // PrtFlexGrid returns the page count, and the preview document keeps every page it drew.
    const int32_t pages = p.PrtFlexGrid(doc);
    ASSERT_GE(pages, 3);
    ASSERT_EQ(doc.PageCount(), pages);

    auto printer = PdfPrinter((dir / "desde-vista.pdf").string());
    FrmPreview preview(doc.SharedPages(), printer.get());
    preview.show();
    // Lets the shown window process its pending events before its page count is read.
    QApplication::processEvents();
    EXPECT_EQ(preview.PageCount(), pages);
    preview.close();

    // The same pages, written as PDF, read as the listing.
    SavePagesPdf(doc.Pages(), (dir / "vista.pdf").string());
    const auto text = test::PdfPages(dir / "vista.pdf");
    ASSERT_EQ(static_cast<int32_t>(text.size()), pages);
    EXPECT_NE(text.back().find("Total Págs. " + std::to_string(pages)), std::string::npos);
}

TEST(PrtQt, PicturesReachBothOutputs) {
    TempDir dir;
    // A 40 × 20 red picture, saved as PNG bytes and drawn 600 × 300 twips at (1000, 1000).
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    PagePicture pic;
    pic.bytes.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    pic.width = 600;
    pic.height = 300;
    const auto path = dir / "logo.pdf";
    {
        PdfSurface pdf(path.string());
        pdf.PaintPicture(pic, 1000, 1000, pic.width, pic.height);
        pdf.Print("con logo");
    }
    const auto png = dir / "logo";
    // At 72 dpi one pixel is one point, which is 20 twips. -singlefile writes the image as
    // logo.png.
    ExecCmd(std::vector<std::string>{"pdftoppm", "-r", "72", "-png", "-singlefile", path.string(), png.string()}, 0,
            -1, 0);
    QImage page(QStr((dir / "logo.png").string()));
    ASSERT_FALSE(page.isNull());
    // The picture's centre, (1000 + 300 + margin) / 20 points from the corner.
    const QColor c = page.pixelColor(int((1300 + kPdfHardMargin) / 20), int((1150 + kPdfHardMargin) / 20));
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 60);
}

TEST(PrtQt, PrinterChoiceCancelledOrAccepted) {
    Sink().Clear();
    // The hook stands in for the printer dialog. A rejection makes SelPrinter return kPrtDlgCancel
    // with no message shown, and makes DlgPrintSetup return false.
    SetPrintDialogHook([](QPrinter&, bool) { return int(QDialog::Rejected); });
    EXPECT_EQ(SelPrinter(true, false), kPrtDlgCancel);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_FALSE(DlgPrintSetup());
    // An accepted dialog that turns the page to landscape is seen afterwards through
    // Printer().Orientation().
    SetPrintDialogHook([](QPrinter& printer, bool) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(SelPrinter(false, false), 0);
    EXPECT_EQ(Printer().Orientation(), kLandscape);
    EXPECT_TRUE(DlgPrintSetup());
    // Clears the hook and restores portrait so later tests start from the default printer state.
    SetPrintDialogHook(nullptr);
    Printer().SetOrientation(kPortrait);
}

TEST(PrtQt, CompanyHeaderLinesComeFromTheOpenCompany) {
    // PrtEncabEmpresa reads the company when it is called: the record is restored before printing,
    // yet the PDF still shows the values set here.
    const EmpresaActualRecord keep = EmpresaActual;
    EmpresaActual.RazonSoc = "Constructora Los Álamos";
    EmpresaActual.Rut = 76543210;
    EmpresaActual.Direccion = "Los Carrera 300";
    EmpresaActual.Comuna = "Concepción";
    EmpresaActual.Telefono = "41 222 3333";
    PrtEncabEmpresa();
    EmpresaActual = keep;
    EXPECT_GT(gPrtFlxGrid().TabNombres, 0);
    TempDir dir;
    GridModel g;
    Listing(g);
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = &g;
    const auto path = dir / "empresa.pdf";
    {
        PdfSurface pdf(path.string());
        p.PrtFlexGrid(pdf);
    }
    // Puts the shared grid printer and its company header back to their defaults so the header set
    // here does not reach later tests.
    SetPrtGridDefaults(p);
    PrtEncabEmpresa();
    const std::string t = test::PdfText(path);
    for (const char* s : {"Constructora Los Álamos", "RUT:", "Dirección:", "Los Carrera 300, Concepción", "Teléfono:",
                          "41 222 3333"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
}

namespace {

// A yearly listing wider than a portrait page: RUT and name, then twelve
// months of amounts under long headings; the grid has no fixed column.
void ListadoAnual(GridModel& g) {
    // Columns total 1400 + 3000 + 12 × 1300 = 20000 twips, wider than a portrait Letter page's
    // 12240 twips, so the listing has to print in strips.
    g.SetCols(14);
    g.SetRows(4);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetTextMatrix(0, 0, "RUT");
    g.SetTextMatrix(0, 1, "Nombre");
    g.SetColWidth(0, 1400);
    g.SetColWidth(1, 3000);
    const char* meses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                           "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    for (int c = 2; c < 14; ++c) {
        g.SetTextMatrix(0, c, std::string("Remuneración ") + meses[c - 2]);
        g.SetColWidth(c, 1300);
        g.SetColAlignment(c, kAlignRightCenter);
    }
    const char* ruts[] = {"11.111.111-1", "12.345.678-5", "9.876.543-3"};
    const char* nombres[] = {"Araya Soto, Ana", "Bravo Lagos, Bruno", "Cid Muñoz, Carla"};
    for (int r = 1; r < 4; ++r) {
        g.SetTextMatrix(r, 0, ruts[r - 1]);
        g.SetTextMatrix(r, 1, nombres[r - 1]);
        // Each amount is r * 100 + c followed by ".000", so row 1, column 12 gives "112.000" and
        // row 3, column 13 gives "313.000".
        for (int c = 2; c < 14; ++c) g.SetTextMatrix(r, c, std::to_string(r * 100 + c) + ".000");
    }
}

// No two words of a line of the PDF run into each other.
void SinPalabrasEncimadas(const std::filesystem::path& pdf) {
    const std::vector<test::PdfWord> palabras = test::PdfWords(pdf);
    ASSERT_FALSE(palabras.empty());
    for (std::size_t i = 0; i + 1 < palabras.size(); ++i) {
        const test::PdfWord& a = palabras[i];
        const test::PdfWord& b = palabras[i + 1];
        // Only neighbouring words on the same page and the same line, with the second to the right
        // of the first, are compared. A word further left starts a new line or strip. A 0.2-point
        // overlap is tolerated.
        if (a.page != b.page || std::abs(a.yMin - b.yMin) > 0.5 || b.xMin < a.xMin) continue;
        EXPECT_LE(a.xMax, b.xMin + 0.2) << "página " << a.page << ": '" << a.text << "' y '" << b.text << "'";
    }
}

}  // namespace

TEST(PrtQt, KeyColumnsOfAListing) {
    // Each case gives the grid's fixed columns (fijas), one data row, the column widths (anchos),
    // the width limit (tope), and the number of leading columns ColumnasClave must keep (clave).
    struct Caso {
        const char* nombre;
        int32_t fijas;
        std::vector<std::vector<std::string>> filas;  // data rows of columns 0..3
        std::vector<double> anchos;
        double tope;
        int32_t clave;
    } casos[] = {
        {"RUT y nombre antes de los montos", 0, {{"11.111.111-1", "Araya, Ana", "100.000", "5"}},
         {1400, 3000, 1300, 1300}, 6000, 2},
        {"las columnas fijas de la ventana", 1, {{"Araya, Ana", "Operario", "100.000", "5"}},
         {3000, 2000, 1300, 1300}, 6000, 1},
        {"una fija oculta no cuenta", 1, {{"17", "Araya, Ana", "100.000", "5"}}, {0, 3000, 1300, 1300}, 6000, 2},
        {"los montos primero", 0, {{"100.000", "Araya, Ana", "5", "7"}}, {1300, 3000, 1300, 1300}, 6000, 0},
        {"más de lo que cabe", 0, {{"Araya, Ana", "Operario", "Santiago", "5"}}, {3000, 2500, 2000, 1300}, 6000, 2},
        {"una columna vacía corta", 0, {{"Araya, Ana", "", "Operario", "5"}}, {3000, 800, 2000, 1300}, 6000, 1},
    };
    for (const Caso& c : casos) {
        GridModel g;
        g.SetCols(4);
        g.SetRows(1 + static_cast<int32_t>(c.filas.size()));
        g.SetFixedRows(1);
        g.SetFixedCols(c.fijas);
        for (std::size_t r = 0; r < c.filas.size(); ++r)
            for (int32_t k = 0; k < 4; ++k) g.SetTextMatrix(int32_t(r) + 1, k, c.filas[r][size_t(k)]);
        EXPECT_EQ(ColumnasClave(g, c.anchos, c.tope), c.clave) << c.nombre;
    }
}

TEST(PrtQt, WideListingWithoutPrinterRepeatsRutAndNameOnEveryStrip) {
    TempDir dir;
    const std::string pdf = (dir / "anual.pdf").string();
    GridModel g;
    ListadoAnual(g);
    // With no printers reported, SelPrinter offers a PDF file instead, through the scripted
    // chooser.
    SetHayImpresorasHook([] { return false; });
    ScriptedFileChooser elige;
    elige.answers = {pdf};
    SetFileChooser(&elige);
    Printer().SetOrientation(kPortrait);
    Sink().Clear();
    Sink().answers = {vbYes, vbYes};  // wider than the page: go on; keep the key columns
    const int32_t elegido = SelPrinter(true, false);
    // ImprimeGrilla runs only when SelPrinter returned 0. The callback fills in the printer it is
    // given.
    const bool impreso = elegido == 0 && ImprimeGrilla([&](ClsPrtFlxGrid& p) {
                             p.Grid = &g;
                             p.SetTitulos({"Remuneraciones del año"});
                             p.NTotLines = 0;
                         });
    // The hooks are cleared before any ASSERT, which would return early and leave them set for
    // later tests.
    SetFileChooser(nullptr);
    SetHayImpresorasHook(nullptr);
    ASSERT_TRUE(impreso) << Sink().Last();
    EXPECT_EQ(elige.titles, std::vector<std::string>{"Guardar como PDF"});
    for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("Error"), std::string::npos) << m.text;
    const auto paginas = test::PdfPages(pdf);
    ASSERT_GE(paginas.size(), 2u);
    // Every strip page must carry both key columns, their headings and the first and last rows.
    for (std::size_t i = 0; i < paginas.size(); ++i)
        for (const char* clave : {"11.111.111-1", "Araya Soto, Ana", "9.876.543-3", "Cid Muñoz, Carla", "RUT", "Nombre"})
            EXPECT_NE(paginas[i].find(clave), std::string::npos) << "página " << i + 1 << ": " << clave << "\n"
                                                                 << paginas[i];
    // Every month is printed once, on some strip.
    const std::string todo = test::PdfText(pdf);
    EXPECT_NE(todo.find("112.000"), std::string::npos);
    EXPECT_NE(todo.find("313.000"), std::string::npos);
    SinPalabrasEncimadas(pdf);
}

TEST(PrtQt, PreviewSavesItsPagesAsPdf) {
    TempDir dir;
    GridModel g;
    ListadoAnual(g);
    ClsPrtFlxGrid p;
    p.Grid = &g;
    p.lbMsg = false;
    p.NTotLines = 0;
    p.SetTitulos({"Remuneraciones del año"});
    PrtPreviewDoc doc;
    const int32_t paginas = p.PrtFlexGrid(doc);
    ASSERT_GE(doc.PageCount(), 2);

    const std::string pdf = (dir / "vista previa").string();
    ScriptedFileChooser elige;
    // The first answer is empty and cancels the save. The second is a path without an extension,
    // and the file is expected with ".pdf" added.
    elige.answers = {"", pdf};
    SetFileChooser(&elige);
    FrmPreview preview(doc.SharedPages());
    // The preview's save action is found by its object name.
    auto* guardar = preview.findChild<QAction*>(QStringLiteral("bt_GuardarPdf"));
    ASSERT_NE(guardar, nullptr);
    EXPECT_EQ(guardar->text(), QStringLiteral("Guardar como PDF"));
    guardar->trigger();  // cancelled: nothing written
    EXPECT_FALSE(std::filesystem::exists(pdf + ".pdf"));
    guardar->trigger();
    SetFileChooser(nullptr);
    EXPECT_EQ(elige.titles, (std::vector<std::string>{"Guardar como PDF", "Guardar como PDF"}));
    const auto texto = test::PdfPages(pdf + ".pdf");
    ASSERT_EQ(static_cast<int32_t>(texto.size()), doc.PageCount());
    EXPECT_NE(texto.front().find("Remuneraciones del año"), std::string::npos);
    EXPECT_NE(texto.back().find("Total Págs. " + std::to_string(paginas)), std::string::npos) << texto.back();
    EXPECT_NE(texto.back().find("Araya Soto, Ana"), std::string::npos);
}
