// The window-to-PDF renderer on a window-free form shaped like a payslip
// window: what each pass draws and in which order, tags, hidden logos,
// pictures, the grid's visible part, protection, and saves that fail.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/Env.h"
#include "services/FormToPdf.h"
#include "services/PdfDoc.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

using test::LimiteArchivos;
using test::ModoArchivo;
using test::ReadFileBytes;
using test::Sink;
using test::TempDir;
namespace fs = std::filesystem;

// Output of a command line run through the shell of the test (never the program's).
std::string Ejecuta(const std::string& cmd, const fs::path& tmp) {
    const fs::path out = tmp / "salida.txt";
    std::system((cmd + " > '" + out.string() + "' 2>&1").c_str());
    return ReadFileBytes(out);
}

std::string Texto(const fs::path& pdf, const fs::path& tmp) {
    return Ejecuta("pdftotext -layout '" + pdf.string() + "' -", tmp);
}

// A small PNG: a blue square with a transparent corner.
std::shared_ptr<PagePicture> Imagen() {
    FIBITMAP* dib = FreeImage_Allocate(40, 30, 32);
    for (unsigned y = 0; y < 30; ++y)
        for (unsigned x = 0; x < 40; ++x) {
            RGBQUAD c{200, 60, 20, static_cast<BYTE>(x < 10 && y < 10 ? 0 : 255)};
            FreeImage_SetPixelColor(dib, x, y, &c);
        }
    FIMEMORY* mem = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_PNG, dib, mem, 0);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(mem, &data, &size);
    auto pic = std::make_shared<PagePicture>();
    pic->bytes.assign(reinterpret_cast<const char*>(data), size);
    pic->width = 600;
    pic->height = 450;
    FreeImage_CloseMemory(mem);
    FreeImage_Unload(dib);
    return pic;
}

PrtFormCtl Ctl(const std::string& kind, const std::string& text, double left, double top, double width,
               double height, const std::string& tag = "") {
    PrtFormCtl c;
    c.kind = kind;
    c.text = text;
    c.tag = tag;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.fontSize = 9;
    return c;
}

// A payslip-shaped window: heading, a frame of data boxes, a grid of rows,
// a footer of layer 1 below the grid, a hidden logo and screen-only parts.
struct Ventana {
    GridModel grid;
    PrtFormDesc form;

    Ventana() {
        grid.SetCols(4);
        grid.SetRows(12);
        grid.SetFixedRows(1);
        grid.SetFixedCols(0);
        grid.SetColWidth(0, 3600);
        grid.SetColWidth(1, 1800);
        grid.SetColWidth(2, 0);  // hidden
        grid.SetColWidth(3, 0);
        grid.SetColAlignment(1, kAlignRightCenter);
        grid.SetTextMatrix(0, 0, "Concepto");
        grid.SetTextMatrix(0, 1, "Monto");
        const char* conceptos[] = {"Sueldo Base", "Gratificación", "Horas Extra", "AFP", "Salud", "Seguro Cesantía",
                                   "Impuesto", "Anticipo", "Préstamo", "Líquido a Pagar", "Fin"};
        for (int i = 1; i < 12; ++i) {
            grid.SetTextMatrix(i, 0, conceptos[i - 1]);
            grid.SetTextMatrix(i, 1, std::to_string(i * 1000));
            grid.SetTextMatrix(i, 2, "oculto");
        }
        grid.SetRow(10);
        grid.SetCol(0);
        grid.SetCellFontBold(true);

        form.visible = true;
        form.width = 9000;
        form.controls.push_back(Ctl("label", "LIQUIDACIÓN DE SUELDO", 2000, 100, 5000, 300));
        form.controls.back().alignment = 2;
        form.controls.back().fontBold = true;
        form.controls.push_back(Ctl("frame", "Trabajador", 100, 500, 8600, 900));
        const int32_t marco = static_cast<int32_t>(form.controls.size() - 1);
        form.controls.back().borderStyle = 1;
        PrtFormCtl nombre = Ctl("textbox", "Juan Pérez Soto", 200, 300, 4000, 300);
        nombre.container = marco;
        nombre.borderStyle = 1;
        form.controls.push_back(nombre);
        PrtFormCtl ck = Ctl("checkbox", "Pensionado", 4500, 300, 2000, 300);
        ck.container = marco;
        ck.value = 1;
        form.controls.push_back(ck);
        PrtFormCtl g = Ctl("msflexgrid", "", 100, 1600, 5500, 255 * 8);
        g.grid = &grid;
        g.gridLook.fontSize = 9;
        form.controls.push_back(g);
        form.controls.push_back(Ctl("label", "Recibí conforme", 100, 3800, 4000, 300, "1"));
        PrtFormCtl raya = Ctl("line", "", 0, 0, 0, 0, "1");
        raya.x1 = 5000, raya.y1 = 4300, raya.x2 = 8000, raya.y2 = 4300;
        form.controls.push_back(raya);
        PrtFormCtl logo = Ctl("picturebox", "", 7000, 50, 1500, 450, "0");
        logo.visible = false;
        logo.picture = Imagen();
        form.controls.push_back(logo);
        PrtFormCtl oculto = Ctl("label", "Sello oculto", 7000, 4000, 1500, 300, "0");
        oculto.visible = false;
        form.controls.push_back(oculto);
        form.controls.push_back(Ctl("label", "Solo pantalla", 100, 4500, 3000, 300, "h"));
        form.controls.push_back(Ctl("label", "Nunca", 100, 4800, 3000, 300, "-"));
        form.controls.push_back(Ctl("commandbutton", "Imprimir", 6000, 4500, 1200, 400));
        PrtFormCtl escondido = Ctl("label", "No visible", 100, 5100, 3000, 300);
        escondido.visible = false;
        form.controls.push_back(escondido);
    }
};

size_t Pos(const std::string& s, const std::string& what) { return s.find(what); }

TEST(FormToPdf, PasosEtiquetasYOrdenDelTexto) {
    TempDir d;
    QelEnv.TempDir = (d / "tmp").string();
    fs::create_directories(QelEnv.TempDir);
    Ventana v;
    const fs::path pdf = d / "liq.pdf";
    ASSERT_EQ(FormToPdf(v.form, pdf.string(), true, 400, 500, 0, 1, 11, false), 0) << Sink().Last();
    const std::string t = Texto(pdf, d.Path());
    for (const char* hay : {"LIQUIDACIÓN DE SUELDO", "Trabajador", "Juan Pérez Soto", "Pensionado", "[x]", "Concepto",
                            "Sueldo Base", "Líquido a Pagar", "Fin", "Recibí conforme", "Sello oculto"})
        EXPECT_NE(Pos(t, hay), std::string::npos) << hay << "\n" << t;
    for (const char* no : {"Solo pantalla", "Nunca", "Imprimir", "No visible"})
        EXPECT_EQ(Pos(t, no), std::string::npos) << no;
    EXPECT_EQ(Pos(t, "oculto"), Pos(t, "Sello oculto") + 6);  // hidden grid columns draw no text
    EXPECT_EQ(t.find("oculto", Pos(t, "Sello oculto") + 7), std::string::npos);
    EXPECT_LT(Pos(t, "LIQUIDACIÓN"), Pos(t, "Juan Pérez"));
    EXPECT_LT(Pos(t, "Juan Pérez"), Pos(t, "Concepto"));
    EXPECT_LT(Pos(t, "Sueldo Base"), Pos(t, "Líquido a Pagar"));
    EXPECT_LT(Pos(t, "Fin"), Pos(t, "Recibí conforme"));  // the footer follows every row drawn
    EXPECT_EQ(Ejecuta("pdfinfo '" + pdf.string() + "' | grep -E 'Pages|Page size|Encrypted'", d.Path()),
              "Pages:           1\nEncrypted:       no\nPage size:       595 x 841 pts (A4)\n");
    // The hidden logo is drawn as a JPEG picture, and its temporary file is gone.
    EXPECT_NE(Ejecuta("pdfimages -list '" + pdf.string() + "'", d.Path()).find("jpeg"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(QelEnv.TempDir));

    // With the rows that fit the grid's height, the grid stops early and the
    // footer still comes after the last row drawn.
    const fs::path corto = d / "corto.pdf";
    ASSERT_EQ(FormToPdf(v.form, corto.string(), true, 400, 500, 0, 1, -1, false), 0);
    const std::string tc = Texto(corto, d.Path());
    EXPECT_EQ(Pos(tc, "Fin"), std::string::npos);
    EXPECT_NE(Pos(tc, "Salud"), std::string::npos);
    EXPECT_LT(Pos(tc, "Salud"), Pos(tc, "Recibí conforme"));

    // Pass -1 draws every layer once, in the order of the controls.
    const fs::path todo = d / "todo.pdf";
    ASSERT_EQ(FormToPdf(v.form, todo.string(), true, 400, 400, -1, -1, -1, false), 0);
    const std::string tt = Texto(todo, d.Path());
    EXPECT_NE(Pos(tt, "Recibí conforme"), std::string::npos);
    EXPECT_EQ(Pos(tt, "Solo pantalla"), std::string::npos);
    // A copy to look at, when pictures for review are asked for.
    if (const char* capturas = std::getenv("QSR_CAPTURAS"))
        fs::copy_file(pdf, fs::path(capturas) / "FormToPdf.pdf", fs::copy_options::overwrite_existing);
    QelEnv.TempDir.clear();
}

TEST(FormToPdf, ProteccionYVentanaVacia) {
    TempDir d;
    Ventana v;
    const fs::path pdf = d / "prot.pdf";
    ASSERT_EQ(FormToPdf(v.form, pdf.string(), true, 400, 500, 0, 1, 11, true), 0);
    const std::string info = Ejecuta("pdfinfo '" + pdf.string() + "'", d.Path());
    EXPECT_NE(info.find("Encrypted:       yes (print:yes copy:yes change:no addNotes:no"), std::string::npos) << info;
    // It opens without a password.
    EXPECT_NE(Pos(Texto(pdf, d.Path()), "Juan Pérez Soto"), std::string::npos);

    const fs::path vacio = d / "vacio.pdf";
    ASSERT_EQ(FormToPdf(PrtFormDesc{}, vacio.string(), true, 400, 400, -1, -1, -1, false), 0);
    EXPECT_NE(Ejecuta("pdfinfo '" + vacio.string() + "'", d.Path()).find("Page size:       595 x 841 pts (A4)"),
              std::string::npos);
    // Built but not saved: nothing written.
    EXPECT_EQ(FormToPdf(v.form, (d / "no.pdf").string(), false, 400, 400, -1, -1, -1, false), 0);
    EXPECT_FALSE(fs::exists(d / "no.pdf"));
}

TEST(FormToPdf, UnaGrabacionFallidaConservaLoAnteriorYLoDice) {
    TempDir d;
    Ventana v;
    Sink().Clear();
    const int32_t rc = FormToPdf(v.form, (d / "falta" / "x.pdf").string(), true, 400, 500, 0, 1, 11, false);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(Sink().Last().rfind("Error " + std::to_string(rc) + ", al grabar el archivo\n", 0), 0u) << Sink().Last();

    // A file that cannot be replaced stays as it was, and no temporary file is left.
    const fs::path ocupado = d / "ocupado.pdf";
    fs::create_directories(ocupado / "dentro");
    EXPECT_NE(FormToPdf(v.form, ocupado.string(), true, 400, 500, 0, 1, 11, false), 0);
    EXPECT_TRUE(fs::is_directory(ocupado / "dentro"));
    int archivos = 0;
    for (const auto& e : fs::directory_iterator(d.Path())) archivos += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(archivos, 0);
}

// A disk that fills while the payslip is written, at sizes near its end:
// the previous file stays whole, no temporary is left, the failure is
// reported with its cause, and the answer is not 0 (so nothing is mailed).
// A new file is owner-only: it carries a salary.
TEST(FormToPdf, DiscoLlenoCercaDelFinalConservaElAnteriorYLoDice) {
    TempDir d;
    Ventana v;
    const fs::path pdf = d / "liq.pdf";
    const mode_t mascara = ::umask(022);
    ASSERT_EQ(FormToPdf(v.form, pdf.string(), true, 400, 500, 0, 1, 11, false), 0) << Sink().Last();
    ::umask(mascara);
    EXPECT_EQ(ModoArchivo(pdf), 0600);
    const std::string anterior = ReadFileBytes(pdf);
    const long long largo = static_cast<long long>(anterior.size());
    ASSERT_GT(largo, 8192);
    for (long long limite : {largo - 1, largo - 100, largo - 4096, largo / 2}) {
        Sink().Clear();
        int32_t rc = 0;
        {
            LimiteArchivos lleno(limite);
            rc = FormToPdf(v.form, pdf.string(), true, 400, 500, 0, 1, 11, false);
        }
        EXPECT_NE(rc, 0) << limite;
        EXPECT_TRUE(ReadFileBytes(pdf) == anterior) << "the previous file changed, limit " << limite;
        size_t archivos = 0;
        for (const auto& e : fs::directory_iterator(d.Path())) archivos += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(archivos, 1u) << "a temporary file was left, limit " << limite;
        EXPECT_NE(Sink().Last().find("no hay espacio en el disco"), std::string::npos) << Sink().Last();
        EXPECT_NE(Sink().Last().find("El archivo anterior, si lo había, quedó sin cambios."), std::string::npos);
    }
    // PdfDocGraba itself answers with the cause.
    PdfDoc doc;
    ASSERT_TRUE(PdfDocCrea(doc));
    int e = 0;
    {
        LimiteArchivos lleno(100);
        EXPECT_NE(PdfDocGraba(doc, pdf.string(), &e), 0);
    }
    PdfDocLibera(doc);
    EXPECT_EQ(e, EFBIG);
    EXPECT_TRUE(ReadFileBytes(pdf) == anterior);
}

TEST(PdfDoc, GridVisibleColoresYLineas) {
    TempDir d;
    GridModel g;
    g.SetCols(3);
    g.SetRows(30);
    g.SetColWidth(0, 2000);
    g.SetColWidth(1, 0);
    g.SetColWidth(2, 1500);
    g.SetTextMatrix(0, 0, "Cabecera");
    for (int i = 1; i < 30; ++i) {
        g.SetTextMatrix(i, 0, "fila " + std::to_string(i));
        g.SetTextMatrix(i, 1, "invisible");
    }
    g.SetTopRow(10);  // scrolled: row 0, then rows 10 on
    PdfDoc pdf;
    ASSERT_TRUE(PdfDocCrea(pdf));
    const PdfGridSitio sitio{100, 100, 3600, 255 * 5, 9};
    const int32_t b = GridToPdf(pdf, g, sitio, 20, 20, 1.0f, 1.0f, -1, true);
    EXPECT_GT(b, 0);
    EXPECT_LT(b, pdf.PageHeight);
    GridModel vacio;
    vacio.SetRows(2);
    EXPECT_EQ(GridToPdf(pdf, vacio, sitio, 20, 20, 1.0f, 1.0f, -1, false), 0);
    const fs::path f = d / "grid.pdf";
    ASSERT_EQ(PdfDocGraba(pdf, f.string()), 0);
    PdfDocLibera(pdf);
    const std::string t = Texto(f, d.Path());
    EXPECT_NE(Pos(t, "Cabecera"), std::string::npos);
    EXPECT_NE(Pos(t, "fila 10"), std::string::npos);
    EXPECT_NE(Pos(t, "fila 12"), std::string::npos);
    EXPECT_EQ(Pos(t, "fila 9"), std::string::npos);
    EXPECT_EQ(Pos(t, "fila 13"), std::string::npos);  // below the grid's height
    EXPECT_EQ(Pos(t, "invisible"), std::string::npos);

    EXPECT_EQ(PdfRgb(0x000080), 0x000080u);
    EXPECT_EQ(PdfRgb(0x80000008u), 0u);         // window text: black
    EXPECT_EQ(PdfRgb(0x80000005u), 0xFFFFFFu);  // window background: white
}

}  // namespace
}  // namespace qsr
