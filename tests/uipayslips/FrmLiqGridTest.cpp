// The extended payslip window driven as a clerk would, on the standard
// employee of March 2024 (net 1.210.576, see payroll/GoldenLiqTest.cpp):
// the rows on show, the types, print with copies, copy, the PDF and what it
// holds, the header types with their logos, and the folder button.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "VentanaLiqFixture.h"
#include "support/db/WriteFaults.h"
#include "common/Log.h"
#include "ui/FlexGrid.h"
#include "ui/payslips/FrmLiqGrid.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class FrmLiqGridTest : public VentanaLiq {
protected:
    static bool Activo(const QWidget& f, const char* b) { return Ctl<QPushButton>(f, b)->isEnabled(); }
    static std::string Celda(const QWidget& f, int32_t r, int32_t c) { return Ctl<FlexGrid>(f, "Grid")->TextMatrix(r, c); }
    static int32_t Filas(const QWidget& f) { return Ctl<FlexGrid>(f, "Grid")->Rows(); }
    static void Tipo(const QWidget& f, int i) {
        auto* cb = Ctl<QComboBox>(f, "cb_Tipo");
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    }
    std::string Grab(QWidget& f, const std::string& nombre) {
        const std::string destino = Capturas();
        if (destino.empty()) return "";
        const std::string archivo = destino + "/" + nombre + ".png";
        f.grab().save(QStr(archivo));
        return archivo;
    }
};

TEST_F(FrmLiqGridTest, MuestraLaLiquidacionYSusTipos) {
    const int32_t id = Estandar();
    FrmLiqGrid f(nullptr, 2, false);
    EXPECT_EQ(Utf8(f.windowTitle()), "Liquidación");
    for (const char* b : {"Bt_Print", "Bt_CopyExcel", "Bt_GenPdf"}) EXPECT_FALSE(Activo(f, b)) << b;
    f.SetLiq(id, kMes, false);
    f.show();  // the first showing builds the payslip
    QApplication::processEvents();
    ASSERT_TRUE(f.Documento().ok) << Sink().Last();
    for (const char* b : {"Bt_Print", "Bt_CopyExcel", "Bt_GenPdf"}) EXPECT_TRUE(Activo(f, b)) << b;
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Tipo")->currentText()), "Normal");
    EXPECT_EQ(Filas(f), 33);  // the header row and the 32 rows of the standard payslip
    EXPECT_EQ(Celda(f, 0, 3), ".FMT");
    EXPECT_EQ(Ctl<FlexGrid>(f, "Grid")->RowHeight(0), 0);
    EXPECT_EQ(Celda(f, 1, 0), "Sr. Perez Soto Juan");
    EXPECT_EQ(Celda(f, 30, 0), "Total Líquido");
    EXPECT_EQ(Celda(f, 30, 1), "1.210.576");
    EXPECT_EQ(Celda(f, 30, 2), "L");
    EXPECT_EQ(Celda(f, 30, 3), "B");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_AnoMes")->text()), "Liquidación de Sueldo del mes de Marzo de 2024");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_Hoy")->text()), "");  // FECHALIQ leaves the date off
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "Lb_Empresa_0")->text()), "Comercial Los Aromos Ltda.");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "Lb_Empresa_2")->text()), "Providencia, Santiago");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "Lb_Empresa_3")->text()), "RUT: 76.543.210-3");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_EFirma_0")->text()), "Sr. Perez Soto Juan");
    EXPECT_NE(Utf8(Ctl<QPlainTextEdit>(f, "tx_Info")->toPlainText()).find("Fecha cálculo: 5 Abr 2024"),
              std::string::npos);
    EXPECT_TRUE(Ctl<QLabel>(f, "Im_Firma")->isHidden());
    Grab(f, "FrmLiqGrid_Normal");

    // The copy: company, RUT, a blank line, the month and the visible cells.
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.rfind("Comercial Los Aromos Ltda.\r\nRUT: 76.543.210-3\r\n\r\nLiquidación de Sueldo del mes de "
                            "Marzo de 2024\r\nSr. Perez Soto Juan\tRUT: 10.000.001-6\t\r\n",
                            0),
              0u)
        << copiado;
    EXPECT_NE(copiado.find("Total Líquido\t1.210.576\t\r\n"), std::string::npos);
    copiado.clear();
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_FALSE(copiado.empty());

    // The re-liquidation payslip of a month without one stored: the type is
    // refused with the reason, and nothing prints or copies.
    Sink().Clear();
    Exec("DELETE FROM Resumen");
    Tipo(f, 2);
    EXPECT_EQ(Sink().Last().rfind("No hay una liquidación calculada de Marzo 2024", 0), 0u) << Sink().Last();
    for (const char* b : {"Bt_Print", "Bt_CopyExcel", "Bt_GenPdf"}) EXPECT_FALSE(Activo(f, b)) << b;
    copiado.clear();
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());

    // "Sin Reliquid." builds again (and stores the month again).
    Tipo(f, 1);
    EXPECT_TRUE(f.Documento().ok);
    EXPECT_FALSE(f.Reliq());
    Tipo(f, 2);
    ASSERT_TRUE(f.Documento().ok) << Sink().Last();
    EXPECT_TRUE(f.Reliq());
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_AnoMes")->text()), "Liquidación de Reliquidación - Marzo 2024");

    // Closing hands the payslip shown to the program's shared record.
    f.close();
    EXPECT_EQ(Payroll().gLiq.idEmpl, id);
    EXPECT_EQ(Payroll().gLiq.AnoMes, kMes);
}

TEST_F(FrmLiqGridTest, PdfConLaEmpresaElLiquidoYSuNombre) {
    const int32_t id = Estandar();
    Payroll().opciones.PdfPassw = false;
    FrmLiqGrid f(nullptr, 2, false);
    f.SetLiq(id, kMes, false);
    f.Construye();
    ASSERT_TRUE(f.Documento().ok) << Sink().Last();
    Sink().Clear();
    Pulsa(f, "Bt_GenPdf");
    const std::string pdf = Payroll().empresa.DirLiquidaciones + "/202403_10000001 Perez Juan.pdf";
    EXPECT_EQ(Sink().Last(), "Se generó el archivo\r\n" + pdf);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string t = Ejecuta("pdftotext -layout '" + pdf + "' -");
    for (const char* hay : {"Comercial Los Aromos Ltda.", "RUT: 76.543.210-3", "Liquidación de Sueldo del mes de Marzo",
                            "Total Líquido", "1.210.576", "(261.507)", "Recibí conforme, la cantidad de un millón",
                            "Sr. Perez Soto Juan"})
        EXPECT_NE(t.find(hay), std::string::npos) << hay << "\n" << t;
    for (const char* no : {"Imprimir", "Normal", "Número de copias", "Fecha cálculo", "Trabajador", ".FMT"})
        EXPECT_EQ(t.find(no), std::string::npos) << no;
    // The receipt and the signature line follow the last row.
    EXPECT_LT(t.find("UF del mes"), t.find("Recibí conforme"));
    EXPECT_EQ(Paginas(pdf), 1);
    if (!Capturas().empty()) {
        Ejecuta("pdftoppm -png -r 60 -singlefile '" + pdf + "' '" + Capturas() + "/LiqPdf'");
        fs::copy_file(pdf, Capturas() + "/LiqPdf.pdf", fs::copy_options::overwrite_existing);
    }

    // The company's protection: print and copy only.
    Payroll().opciones.PdfPassw = true;
    Pulsa(f, "Bt_GenPdf");
    EXPECT_NE(Ejecuta("pdfinfo '" + pdf + "'").find("change:no"), std::string::npos);

    // A payslip folder that cannot be made: the folder and the reason.
    Payroll().empresa.DirLiquidaciones = pdf + "/dentro";
    Sink().Clear();
    Pulsa(f, "Bt_GenPdf");
    EXPECT_EQ(Sink().Last().rfind(pdf + "/dentro\r\nVerifique si tiene permiso de escritura en esta carpeta.", 0), 0u)
        << Sink().Last();
}

// A payslip whose store the database refuses, at a statement or at its
// commit: the window tells it once, in the program's words, shows the
// payslip computed marked as not known to be stored, and issues nothing of
// it (print, copy, PDF); the program's shared record does not take it as
// stored.  Built again with nothing in the way, it is stored and issued.
TEST_F(FrmLiqGridTest, LaQueNoSeGrabaSeMarcaYNoSeEmite) {
    const int32_t id = Estandar();
    Payroll().opciones.PdfPassw = false;
    const std::string pdf = Payroll().empresa.DirLiquidaciones + "/202403_10000001 Perez Juan.pdf";
    struct Caso {
        const char* nombre;
        std::function<void()> rechaza, deja;
    };
    const Caso casos[] = {
        {"una instrucción", [] { RefuseWrites(DbSession.Db, "NoResumen", "Resumen", "INSERT"); },
         [] { DropRefusal(DbSession.Db, "NoResumen", "Resumen"); }},
        {"la confirmación", [] { RefuseCommit(DbSession.Db, "AlConfirmar", "Resumen", "INSERT"); },
         [] { DropCommitRefusal(DbSession.Db, "AlConfirmar", "Resumen"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmLiqGrid f(nullptr, 2, false);
        f.SetLiq(id, kMes, false);
        Payroll().gLiq = RegLiquidacion{};
        c.rechaza();
        Sink().Clear();
        EXPECT_NO_THROW(f.Construye());  // what its first showing runs
        c.deja();
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
        const std::string& m = Sink().Last();
        EXPECT_EQ(m.rfind("No se pudo grabar la liquidación de Marzo 2024 de Sr. Perez Soto Juan; no se guardó ningún "
                          "cambio.\r\n\r\n",
                          0),
                  0u)
            << m;
        EXPECT_EQ(m.find("INSERT"), std::string::npos) << m;
        EXPECT_EQ(Utf8(f.windowTitle()), "Liquidación - no consta que esté grabada");
        EXPECT_EQ(Celda(f, 30, 1), "1.210.576");  // the payslip as computed
        for (const char* b : {"Bt_Print", "Bt_CopyExcel", "Bt_GenPdf"}) EXPECT_FALSE(Activo(f, b)) << b;
        copiado.clear();
        QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(copiado.empty());
        EXPECT_EQ(f.SendLiq(false), 0);
        EXPECT_FALSE(fs::exists(pdf));
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
        f.reject();  // closing hands the payslip shown to the shared record
        EXPECT_FALSE(Payroll().gLiq.Grabada);

        // Again with nothing in the way.
        FrmLiqGrid g(nullptr, 2, false);
        g.SetLiq(id, kMes, false);
        Sink().Clear();
        g.Construye();
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        EXPECT_EQ(Utf8(g.windowTitle()), "Liquidación");
        for (const char* b : {"Bt_Print", "Bt_CopyExcel", "Bt_GenPdf"}) EXPECT_TRUE(Activo(g, b)) << b;
        EXPECT_EQ(Num("SELECT Liquido as N FROM Resumen WHERE idEmpl=" + std::to_string(id)), 1210576);
        g.reject();
        EXPECT_TRUE(Payroll().gLiq.Grabada);
        Exec("DELETE FROM Resumen");
        Exec("DELETE FROM EmplHist");
    }
}

TEST_F(FrmLiqGridTest, ImprimeConCopias) {
    const int32_t id = Estandar();
    FrmLiqGrid f(nullptr, 2, false);
    f.SetLiq(id, kMes, false);
    f.Construye();
    const std::string pdf = (dir_ / "copias.pdf").string();
    ImprimeEn(pdf);
    Ctl<QLineEdit>(f, "tx_nCopia")->setText(QStringLiteral("3"));
    Pulsa(f, "Bt_Print");
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(Paginas(pdf), 3);
    const std::string t = Ejecuta("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(t.find("Total Líquido"), std::string::npos);
    EXPECT_NE(t.find("Comercial Los Aromos Ltda."), std::string::npos);
    EXPECT_NE(t.find("Liquidación de Sueldo del mes de Marzo de 2024"), std::string::npos);  // the title
    EXPECT_EQ(t.find("Número de copias"), std::string::npos);
    // What was hidden for the print is back.
    EXPECT_FALSE(Ctl<QLineEdit>(f, "tx_nCopia")->isHidden());
    EXPECT_FALSE(Ctl<QLabel>(f, "La_AnoMes")->isHidden());
    if (!Capturas().empty()) Ejecuta("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + Capturas() + "/LiqImpresa'");

    // No copies: the warning and nothing printed; fewer than none: nothing at all.
    fs::remove(pdf);
    Ctl<QLineEdit>(f, "tx_nCopia")->setText(QStringLiteral("0"));
    Pulsa(f, "Bt_Print");
    EXPECT_EQ(Sink().Last(), "Debe indicar nº de copia para imprimir");
    Sink().Clear();
    Ctl<QLineEdit>(f, "tx_nCopia")->setText(QStringLiteral("-1"));
    Pulsa(f, "Bt_Print");
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_FALSE(fs::exists(pdf));

    // A cancelled printer dialog prints nothing and says nothing.
    SetPrintDialogHook([](QPrinter&, bool) { return int(QDialog::Rejected); });
    Ctl<QLineEdit>(f, "tx_nCopia")->setText(QStringLiteral("1"));
    Pulsa(f, "Bt_Print");
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(FrmLiqGridTest, DesplazamientosDeImpresion) {
    EXPECT_EQ(FrmLiqGrid::OffsetImpresion("Top", 700), 700);
    struct Caso {
        const char* valor;
        int32_t esperado;
    };
    for (const Caso& c : {Caso{"900", 900}, Caso{" 650 ", 650}, Caso{"-100", -100}, Caso{"abc", 700}, Caso{"7OO", 700},
                          Caso{"1.5", 700}, Caso{"99999999999", 700}}) {
        WriteIni(IniFile, "Config", std::string("Top"), std::string(c.valor));
        EXPECT_EQ(FrmLiqGrid::OffsetImpresion("Top", 700), c.esperado) << c.valor;
    }
}

// Header type 1: the logo takes the place of the company's text.  Type 3:
// the logo on the left and the text right-aligned 400 twips from the right
// edge.  Type 2: the logo on the right, its box widened or narrowed to the
// logo's proportions with its right edge kept.
TEST_F(FrmLiqGridTest, TiposDeEncabezadoYLogos) {
    const int32_t id = Estandar();
    Payroll().opciones.LogoEmpresa = Logo("logo.png", 400, 200);

    Payroll().opciones.TipoEncab = 1;
    {
        FrmLiqGrid f(nullptr, 2, false);
        f.SetLiq(id, kMes, false);
        f.show();
        QApplication::processEvents();
        EXPECT_FALSE(Ctl<QLabel>(f, "Im_Logo")->isHidden());
        EXPECT_EQ(Tag(Ctl<QLabel>(f, "Im_Logo")), "0");
        for (const char* l : {"Lb_Empresa_0", "Lb_Empresa_1", "Lb_Empresa_2", "Lb_Empresa_3", "Line1_0"})
            EXPECT_TRUE(Ctl<QWidget>(f, l)->isHidden()) << l;
        Grab(f, "FrmLiqGrid_Encabezado1");
        // Printed: the logo is painted, the company's text is not.
        const std::string pdf = (dir_ / "tipo1.pdf").string();
        ImprimeEn(pdf);
        Pulsa(f, "Bt_Print");
        const std::string t = Ejecuta("pdftotext '" + pdf + "' -");
        EXPECT_EQ(t.find("Comercial Los Aromos"), std::string::npos) << t;
        EXPECT_NE(Ejecuta("pdfimages -list '" + pdf + "'").find("image"), std::string::npos);
    }

    Payroll().opciones.TipoEncab = 3;
    {
        FrmLiqGrid f(nullptr, 2, false);
        f.SetLiq(id, kMes, false);
        f.show();
        QApplication::processEvents();
        EXPECT_FALSE(Ctl<QLabel>(f, "Im_Logo")->isHidden());
        EXPECT_TRUE(Ctl<QWidget>(f, "Line1_0")->isHidden());
        for (const char* n : {"Lb_Empresa_0", "Lb_Empresa_3", "La_Hoy"}) {
            auto* l = Ctl<QLabel>(f, n);
            EXPECT_FALSE(l->isHidden()) << n;
            EXPECT_TRUE(l->alignment() & Qt::AlignRight) << n;
            EXPECT_EQ(l->x() + l->width(), f.width() - 400 / 15) << n;
        }
        Grab(f, "FrmLiqGrid_Encabezado3");
    }

    Payroll().opciones.TipoEncab = 2;
    {
        FrmLiqGrid f(nullptr, 2, false);
        auto* d = Ctl<QLabel>(f, "Im_LogoD");
        EXPECT_FALSE(d->isHidden());
        EXPECT_EQ(Tag(d), "0");
        // 2:1 in a box 960 twips high: 1.920 + 10 = 1.930 wide, right edge at
        // 6.300 + 2.400 = 8.700 twips (580 pixels).
        EXPECT_EQ(d->x() + d->width(), 580);
        EXPECT_NEAR(d->width(), 1930 / 15, 1);
        EXPECT_FALSE(Ctl<QLabel>(f, "Lb_Empresa_0")->isHidden());
    }

    // Missing files: type 2 names the path, type 3 does not; no logo.
    Payroll().opciones.LogoEmpresa = "no-existe.png";
    for (int16_t tipo : {int16_t{2}, int16_t{3}}) {
        Payroll().opciones.TipoEncab = tipo;
        Sink().Clear();
        FrmLiqGrid f(nullptr, 2, false);
        EXPECT_EQ(Sink().Last(), tipo == 2 ? "El archivo de logo no fue encontrado.\r\n" +
                                                 (fs::path(LogosDir) / "no-existe.png").string()
                                           : std::string("El archivo de logo no fue encontrado."));
        EXPECT_TRUE(Ctl<QLabel>(f, "Im_Logo")->isHidden());
        EXPECT_TRUE(Ctl<QLabel>(f, "Im_LogoD")->isHidden());
        EXPECT_FALSE(Ctl<QLabel>(f, "Lb_Empresa_0")->isHidden());
    }
}

// The signature picture: in the PDF under the rows, never on the screen; a
// file that cannot be read keeps it out of print and PDF.
TEST_F(FrmLiqGridTest, FirmaDeLaEmpresa) {
    Payroll().opciones.FirmaPdf = true;
    Payroll().opciones.FirmaArchivo = Logo("firma.png", 300, 100);
    FrmLiqGrid f(nullptr, 2, false);
    EXPECT_EQ(Tag(Ctl<QLabel>(f, "Im_Firma")), "1");
    EXPECT_TRUE(Ctl<QLabel>(f, "Im_Firma")->isHidden());
    Payroll().opciones.FirmaArchivo = "otra.png";
    WriteFileBytes(fs::path(LogosDir) / "otra.png", "no es una imagen");
    Sink().Clear();
    FrmLiqGrid g(nullptr, 2, false);
    EXPECT_EQ(Tag(Ctl<QLabel>(g, "Im_Firma")), "h");
    EXPECT_EQ(Sink().Last().rfind("Error 481", 0), 0u) << Sink().Last();
}

TEST_F(FrmLiqGridTest, AbrirCarpetaConXdgOpen) {
    // A stand-in for xdg-open that writes down what it was asked to open.
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    const fs::path anotado = dir_ / "abierto.txt";
    WriteFileBytes(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + anotado.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    FrmLiqGrid f(nullptr, 2, false);
    Pulsa(f, "Bt_Folder");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(ReadFileBytes(anotado), Payroll().empresa.DirLiquidaciones);
}

}  // namespace
}  // namespace qsr::test
