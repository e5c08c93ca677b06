// The payroll book window driven as a clerk would, on the fixture company
// of reports/FixtureReportes.h: opening on the working month, the stale
// state, the options kept per company, the copy compared byte for byte with
// the expected files (esperado/, cell by cell as worked by hand), the
// summary window it opens, and printing to PDF.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "common/Ini.h"
#include "common/MailLink.h"
#include "payroll/ConfigLoaders.h"
#include "reports/FixtureReportes.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"
#include "ui/SalidaPdf.h"
#include "ui/DlgHelpers.h"
#include "print/PrtGridSetup.h"
#include "ui/reports/FrmLRemuneraciones.h"
#include "ui/reports/FrmResLibRemu.h"
#include "print/PdfText.h"

namespace qsr::test {
namespace {

std::string Esperado(const char* nombre) { return ReadFileBytes(std::string(QSR_ESPERADO) + "/" + nombre); }

class LibroVentanaTest : public LibroFixture {
protected:
    void SetUp() override {
        LibroFixture::SetUp();
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        LibroFixture::TearDown();
    }
    // The printer dialog answered: printing goes to this PDF file.
    void ImprimeEn(const std::string& pdf) {
        SetPrintDialogHook([pdf, this](QPrinter& p, bool) {
            ++dialogos;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QStr(pdf));
            p.setPageOrientation(QPageLayout::Landscape);
            return int(QDialog::Accepted);
        });
    }
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    static void Opcion(const QWidget& f, const char* caption, bool marcada) {
        auto* ls = Ctl<QListWidget>(f, "ls_Opt");
        const auto items = ls->findItems(QString::fromUtf8(caption), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption;
        items[0]->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    }

    std::string copiado;
    int dialogos = 0;
};

TEST_F(LibroVentanaTest, AbreElMesDeTrabajoYQuedaDesactualizadoAlCambiarDeMes) {
    FrmLRemuneraciones f(nullptr, false);
    EXPECT_EQ(Utf8(f.windowTitle()), "Comercial Los Aromos Ltda. - Libro de Remuneraciones");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Marzo");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2024");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "Cb_CCosto")->currentText()), "(todos)");
    EXPECT_TRUE(Ctl<QCheckBox>(f, "Ck_Agrup")->isHidden());
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    for (const char* b : {"bt_Prt", "Bt_CopyExcel", "Bt_Resumen"}) EXPECT_TRUE(Activo(f, b)) << b;
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(grid->TextMatrix(2, 0), "Araya Soto, Ana");
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->TextMatrix(0, 33), "7.200.520");
    // The missing payslip was told as the book opened.
    EXPECT_NE(Sink().shown.front().text.find("Falta calcular 1 liquidaciones"), std::string::npos);
    // A picture for review when asked for (QSR_CAPTURAS names a folder).
    if (const char* dir = std::getenv("QSR_CAPTURAS")) {
        f.show();
        QTest::qWait(20);
        f.grab().save(QStr(std::string(dir) + "/FrmLRemuneraciones.png"));
        f.hide();
    }

    // Another month: stale, the rows stay, nothing copies or prints.
    Ctl<QComboBox>(f, "cb_Mes")->setCurrentIndex(1);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    for (const char* b : {"bt_Prt", "Bt_CopyExcel", "Bt_Resumen"}) EXPECT_FALSE(Activo(f, b)) << b;
    EXPECT_EQ(grid->TextMatrix(2, 0), "Araya Soto, Ana");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());

    // February: Araya, Castro and Espinoza.
    Pulsa(f, "bt_Buscar");
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->TextMatrix(0, 1), "3 ");

    // April has no results: print and summary only beep.
    Ctl<QComboBox>(f, "cb_Mes")->setCurrentIndex(3);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Sink().Last(), "No se han emitido las remuneraciones para el filtro seleccionado.\r\n"
                             "Emita las remuneraciones e intente nuevamente.");
    ImprimeEn((dir_ / "nada.pdf").string());
    Sink().Clear();
    Pulsa(f, "bt_Prt");
    Pulsa(f, "Bt_Resumen");
    EXPECT_EQ(Sink().beeps, (std::vector<int32_t>{vbExclamation, vbExclamation}));
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(dialogos, 0);
}

TEST_F(LibroVentanaTest, CopiaDelLibroYDeSuResumenComoLosArchivosEsperados) {
    OpcVer.OrdCC = true;
    FrmLRemuneraciones f(nullptr, false);
    Pulsa(f, "Bt_CopyExcel");
    const std::string libro = Esperado("LibroMarzoPorCCosto.txt");
    ASSERT_FALSE(libro.empty());
    EXPECT_EQ(copiado, libro);

    // The copy keys copy the same; Ctrl+Shift+C does not.
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    for (Qt::Key k : {Qt::Key_C, Qt::Key_Insert}) {
        copiado.clear();
        QTest::keyClick(grid, k, Qt::ControlModifier);
        EXPECT_EQ(copiado, libro);
    }
    copiado.clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(copiado.empty());

    // The summary: its copy, and the re-liquidation paid in March told as it
    // becomes the active window.
    Sink().Clear();
    std::string resumen;
    std::string mes;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        mes = Utf8(Ctl<QLineEdit>(*w, "Tx_Mes")->text());
        Pulsa(*w, "Bt_CopyExcel");
        resumen = copiado;
        w->close();
    });
    Pulsa(f, "Bt_Resumen");
    EXPECT_EQ(mes, "Marzo 2024");
    EXPECT_EQ(resumen, Esperado("ResumenLibroMarzo.txt"));
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Sink().shown.front().text,
              "Hay Reliquidaciones que afectan este mes, no se incluyen en este reporte.\r\n"
              "Ver menú Empleados >> Reliquidación");
}

TEST_F(LibroVentanaTest, OpcionesPorEmpresaMuestranColumnasSinRehacerElLibro) {
    FrmLRemuneraciones f(nullptr, false);
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(grid->ColWidth(2), 0);
    Opcion(f, "Ver Cargo", true);
    EXPECT_EQ(grid->ColWidth(2), 1500);
    EXPECT_EQ(grid->TextMatrix(1, 2), "Cargo");
    EXPECT_EQ(grid->TextMatrix(2, 2), "Administrativo");
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->ColWidth(2), 1500);
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    Opcion(f, "Ver Horas Extra", false);
    EXPECT_EQ(grid->ColWidth(9), 0);
    EXPECT_EQ(grid->TextMatrix(1, 9), "");
    Opcion(f, "Imprimir Fecha", true);
    EXPECT_TRUE(FrmLRemuneraciones::FechaImpresa());
    // Ordering by cost centre asks for a new search.
    Opcion(f, "Ordenar por C. Costo", true);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "bt_Prt"));

    // Kept for this company, and read back at its next opening.
    const std::string seccion = "Opt-LR-76543210";
    EXPECT_EQ(ReadIni(IniFile, seccion, "VerCargo", "?"), "1");
    EXPECT_EQ(ReadIni(IniFile, seccion, "VerHorasExtra", "?"), "0");
    EXPECT_EQ(ReadIni(IniFile, seccion, "OrdCC", "?"), "1");
    OpcVer = OpcVerRecord{};
    LoadOpcVer(Payroll());
    EXPECT_EQ(OpcVer.VerCargo, 1);
    EXPECT_EQ(OpcVer.VerHorasExtra, 0);
    EXPECT_TRUE(OpcVer.OrdCC);
    FrmLRemuneraciones g(nullptr, false);
    EXPECT_EQ(Ctl<FlexGrid>(g, "Grid")->ColWidth(2), 1500);
    EXPECT_EQ(Ctl<QListWidget>(g, "ls_Opt")->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(Ctl<FlexGrid>(g, "Grid")->TextMatrix(2, 0), "C. Costo: Administración");
    Opcion(g, "Imprimir Fecha", false);
}

TEST_F(LibroVentanaTest, ResumenAnualAgrupado) {
    FrmLRemuneraciones f(nullptr, true);
    EXPECT_EQ(Utf8(f.windowTitle()), "Resumen Anual Comercial Los Aromos Ltda. - Libro de Remuneraciones");
    EXPECT_TRUE(Ctl<QComboBox>(f, "cb_Mes")->isHidden());
    EXPECT_FALSE(Ctl<QCheckBox>(f, "Ck_Agrup")->isHidden());
    Ctl<QCheckBox>(f, "Ck_Agrup")->setChecked(true);
    Ctl<QCheckBox>(f, "Ck_Reliq")->setChecked(true);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    Pulsa(f, "bt_Buscar");
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(grid->TextMatrix(2, 4), "3");
    EXPECT_EQ(grid->TextMatrix(4, 0), "Castro Díaz, Carla");
    EXPECT_EQ(grid->TextMatrix(4, 12), "3.100.000");
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.substr(0, copiado.find("\r\n\t")),
              "Resumen Anual Comercial Los Aromos Ltda. - Libro de Remuneraciones\r\nComercial Los Aromos Ltda.\r\n"
              "Año: \t2024\r\nC. Costo: \t(todos)\t\tc/Reliq");
}

TEST_F(LibroVentanaTest, ImprimeEnPdfYDejaLaImpresoraComoEstaba) {
    const std::string pdf = (dir_ / "libro.pdf").string();
    PrtEncabEmpresa();  // as the company's opening leaves them
    FrmLRemuneraciones f(nullptr, false);
    ImprimeEn(pdf);
    Sink().Clear();
    // Not each cost centre apart; the book is wider than the page: go on.
    Sink().answers = {vbNo, vbYes};
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(Sink().shown.at(0).text, "¿Desea imprimir cada Centro de Costo por separado?");
    const std::string texto = PdfText(pdf);
    for (const char* s : {"Comercial Los Aromos Ltda.", "Libro de Remuneraciones", "Mes: Marzo 2024",
                          "Araya Soto, Ana", "Ibáñez Kast, Irene", "Totales", "7.200.520", "9.180.000"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(texto.find("Krause"), std::string::npos);
    EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    // The grid printer holds its defaults again.
    const ClsPrtFlxGrid& p = gPrtFlxGrid();
    EXPECT_EQ(p.ColObligatoria, 1);
    EXPECT_EQ(p.FmtCol, -1);
    EXPECT_TRUE(p.PrintFecha);
    EXPECT_FALSE(Activo(f, "bt_Buscar"));

    // Each cost centre apart: the last listing is the last cost centre's,
    // and the window shows the whole book again, stale.
    Sink().Clear();
    Sink().answers = {vbYes, vbYes};
    Pulsa(f, "bt_Prt");
    const std::string ultimo = PdfText(pdf);
    EXPECT_NE(ultimo.find("Centro de Costo OPE - Operaciones"), std::string::npos) << ultimo;
    EXPECT_EQ(ultimo.find("Araya"), std::string::npos);
    EXPECT_NE(ultimo.find("Bravo Lagos, Bruno"), std::string::npos);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "Cb_CCosto")->currentText()), "(todos)");
    EXPECT_EQ(Ctl<FlexGrid>(f, "Grid")->TextMatrix(2, 0), "Araya Soto, Ana");
    EXPECT_EQ(dialogos, 2);
}

TEST_F(LibroVentanaTest, SinImpresoraVaAUnPdfConNombreYRutEnCadaFranja) {
    // A machine without printers: "Imprimir" asks where to save the PDF,
    // and a portrait book wider than the page repeats name and RUT on every
    // strip, with its headings apart.
    const std::string pdf = (dir_ / "libro sin impresora.pdf").string();
    PrtEncabEmpresa();
    SetHayImpresorasHook([] { return false; });
    ScriptedFileChooser elige;
    elige.answers = {pdf};
    SetFileChooser(&elige);
    Printer().QtPrinter().setPageOrientation(QPageLayout::Portrait);
    FrmLRemuneraciones f(nullptr, false);
    const std::string rutAna = Ctl<FlexGrid>(f, "Grid")->TextMatrix(2, 1);
    Sink().Clear();
    Sink().answers = {vbNo, vbYes, vbYes};  // the whole book; wider than the page: go on; keep the key columns
    Pulsa(f, "bt_Prt");
    SetFileChooser(nullptr);
    SetHayImpresorasHook(nullptr);
    EXPECT_EQ(elige.titles, std::vector<std::string>{"Guardar como PDF"});
    for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("Error"), std::string::npos) << m.text;
    if (const char* dir = std::getenv("QSR_CAPTURAS")) {
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(pdf, std::filesystem::path(dir) / "libro-sin-impresora.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::vector<std::string> paginas = PdfPages(pdf);
    ASSERT_GE(paginas.size(), 2u);
    // Headings wider than their narrowed portrait columns are printed
    // smaller, whole.
    std::string todas;
    for (const std::string& p : paginas) todas += p;
    for (const char* titulo : {"Sueldo Base", "Cotización", "Previsional", "Imponible", "Empleador"})
        EXPECT_NE(todas.find(titulo), std::string::npos) << titulo;
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        EXPECT_NE(paginas[i].find("Araya Soto, Ana"), std::string::npos) << "página " << i + 1 << "\n" << paginas[i];
        EXPECT_NE(paginas[i].find(rutAna), std::string::npos) << "página " << i + 1;
    }
    // No two words of a line run into each other.
    const std::vector<PdfWord> palabras = PdfWords(pdf);
    for (std::size_t i = 0; i + 1 < palabras.size(); ++i) {
        const PdfWord& a = palabras[i];
        const PdfWord& b = palabras[i + 1];
        if (a.page != b.page || std::abs(a.yMin - b.yMin) > 0.5 || b.xMin < a.xMin) continue;
        EXPECT_LE(a.xMax, b.xMin + 0.2) << "página " << a.page << ": '" << a.text << "' y '" << b.text << "'";
    }
}

}  // namespace
}  // namespace qsr::test
