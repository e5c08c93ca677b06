// The updated-income window driven as a clerk would, its print and its
// menu entry.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "common/Archivos.h"
#include "common/MailLink.h"
#include "print/PdfText.h"
#include "reports/FixtureReportes.h"
#include "reports/RentasActualizadas.h"
#include "support/TestSupport.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/reports/FrmResRemuAct.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

// Fixture for the updated-income window: 2021 UF rows with a zero March factor, and Ana paid in
// January and February 2021 with a default Resumen each month.
class RentasActVentanaTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        // 2021 with UF 30.000 and factor 1,02 in January, 1,01 in February;
        // March's factor is missing.
        Exec("DELETE FROM UF WHERE AnoMes BETWEEN 202101 AND 202112");
        for (int32_t m = 1; m <= 12; ++m)
            Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (" + std::to_string(202100 + m) + ", 30000, " +
                 (m == 1 ? "1.02" : m == 2 ? "1.01" : m == 3 ? "0" : "1") + ")");
        // The RUT goes through the helper as 1 and is then set to 11111111, shown in the grid as
        // 11.111.111-1 and written in the export as 11111111;1.
        ana_ = Empleado({"ARAYA", "SOTO", "ANA", 1});
        Exec("UPDATE Empleados SET Rut='11111111' WHERE idEmpl=" + std::to_string(ana_));
        for (int32_t mes : {202101, 202102}) {
            Sueldo(ana_, mes, 0);
            // 45 weekly hours on the month's pay rows, Ana's being the only ones.
            Exec("UPDATE Sueldos SET HorasSem=45 WHERE AnoMes=" + std::to_string(mes));
            Resumen(ana_, mes, ResumenPrueba{});
        }
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        // The ScriptedFileChooser objects live inside the tests, so the pointer is dropped before
        // they go.
        SetFileChooser(nullptr);
        ReportesTest::TearDown();
    }
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    // Picks the year by its text; a year missing from the list leaves the combo with no selection.
    void Ano(QWidget& f, const char* ano) {
        auto* c = Ctl<QComboBox>(f, "cb_Ano");
        c->setCurrentIndex(c->findText(ano));
    }
    std::string copiado;
    int32_t ana_ = 0;
};

// Working month March 2024: the window opens on 2023.  Ana earns 814.000
// net a month: updated 830.280 + 822.140 = 1.652.420.
TEST_F(RentasActVentanaTest, AbreEnElAnoDeclaradoYMuestraElAnoElegido) {
    // March and April still open on the previous year; from May on, the window opens on the
    // working year.
    EXPECT_EQ(FrmResRemuAct::AnoInicial(202403), 2023);
    EXPECT_EQ(FrmResRemuAct::AnoInicial(202404), 2023);
    EXPECT_EQ(FrmResRemuAct::AnoInicial(202405), 2024);
    FrmResRemuAct f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Resumen Rentas Actualizadas (F 1887) - Comercial los Aromos Ltda.");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2023");
    // Opens listed for 2023, with print and copy on and search off.
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_TRUE(Activo(f, "bt_Prt"));
    EXPECT_TRUE(Activo(f, "Bt_CopyExcel"));
    // The export button exists but stays hidden.
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Export")->isHidden());
    EXPECT_TRUE(Ctl<QLabel>(f, "La_Fact")->isHidden());

    Ano(f, "2021");
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "bt_Prt"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    Sink().Clear();
    Pulsa(f, "bt_Buscar");
    // The zero March factor triggers the missing-factors warning, yet the list is still filled.
    EXPECT_NE(Sink().Last().find("Faltan los factores de:"), std::string::npos) << Sink().Last();
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    auto* tot = Ctl<FlexGrid>(f, "GridTot");
    EXPECT_EQ(grid->TextMatrix(kRaFilasFijas, kRaRut), "11.111.111-1");
    EXPECT_EQ(grid->TextMatrix(kRaFilasFijas, kRaNetaAct), "1.652.420");
    EXPECT_EQ(grid->TextMatrix(0, kRaMarca1), "Ene");
    EXPECT_EQ(tot->TextMatrix(0, kRaNombre), "TOTAL (1)");
    // The unadjusted yearly net is 2 × 814.000 = 1.628.000.
    EXPECT_EQ(tot->TextMatrix(0, kRaNetaAnual), "1.628.000");
    EXPECT_FALSE(Ctl<QLabel>(f, "La_Fact")->isHidden());
    // Only one factor, March's, is zero.
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_Fact")->text()), "Hay 1 factores en cero.");
    EXPECT_TRUE(Activo(f, "bt_Prt"));
    EXPECT_FALSE(Activo(f, "bt_Export")) << "a zero factor blocks the file";

    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.substr(0, copiado.find("RUT\t")),
              "Resumen Rentas Actualizadas (F 1887) - Comercial los Aromos Ltda.\r\nComercial Los Aromos Ltda.\r\n"
              "Año: \t2021\tC. Costo: \t(todos)\r\n");
    EXPECT_NE(copiado.find("TOTAL (1)\t1.628.000\t1.652.420"), std::string::npos) << copiado;
    size_t lineas = 0;
    for (size_t p = copiado.find("\r\n"); p != std::string::npos; p = copiado.find("\r\n", p + 2)) ++lineas;
    // Three title lines, the total line, and three more for the heading rows and Ana's row.
    EXPECT_EQ(lineas, 3u + 2u + 1u + 1u) << copiado;

    // A picture of the window for whoever asks for one.
    if (const char* carpeta = std::getenv("QSR_CAPTURAS")) f.grab().save(QStr(std::string(carpeta) + "/FrmResRemuAct.png"));
}

// With every factor the hidden export writes the file through the save box.
TEST_F(RentasActVentanaTest, ExportaPorLaCajaDeGuardar) {
    // With March's factor at 1, no factor is zero, so the search turns export on.
    Exec("UPDATE UF SET FactorAct=1 WHERE AnoMes=202103");
    FrmResRemuAct f;
    Ano(f, "2021");
    Pulsa(f, "bt_Buscar");
    ASSERT_TRUE(Activo(f, "bt_Export"));
    TempDir dir;
    ScriptedFileChooser elige;
    elige.answers = {(dir / "dj.csv").string()};
    SetFileChooser(&elige);
    Sink().Clear();
    // One Yes, for the question about the 33+1 column file.
    Sink().answers = {vbYes};
    Ctl<QPushButton>(f, "bt_Export")->click();
    EXPECT_EQ(Sink().shown.front().text, "¿ Desea generar el archivo de 33+1 columnas para la DJ 1887 ?");
    // Fields are separated by semicolons and the line ends in CRLF; 1652420 is the updated net,
    // and 814000 appears twice.
    EXPECT_EQ(ReadFileBytes(dir / "dj.csv"),
              "11111111;1;1652420;20300;0;0;0;0;0;C;C;;;;;;;;;;;1;814000;814000;0;0;0;0;0;0;0;0;0;0\r\n");
}

// A disk that fills while the certificate numbers are stored, or while
// the file is written: the click never throws, the clerk is told why, and
// the previous file and the previous numbers stay.
TEST_F(RentasActVentanaTest, DiscoLlenoDejaElArchivoYLosNumerosAnteriores) {
    Exec("UPDATE UF SET FactorAct=1 WHERE AnoMes=202103");
    FrmResRemuAct f;
    Ano(f, "2021");
    Pulsa(f, "bt_Buscar");
    ASSERT_TRUE(Activo(f, "bt_Export"));
    TempDir dir;
    const std::string ruta = (dir / "dj.csv").string();
    // Counts the stored certificate numbers for 2021.
    const auto numeros = [this] { return Num("SELECT Count(*) as N FROM CertifEmpl WHERE Ano=2021"); };
    const double antes = numeros();
    ScriptedFileChooser elige;
    SetFileChooser(&elige);
    // Writes an old file at the path, scripts the save box and the Yes, and clicks Export; when
    // limite is above 0, lleno holds the limit object for the click and drops it on return.
    const auto exporta = [&](long long limite) {
        WriteFileBytes(ruta, "anterior\r\n");
        elige.answers = {ruta};
        Sink().Clear();
        Sink().answers = {vbYes};
        std::optional<LimiteArchivos> lleno;
        if (limite > 0) lleno.emplace(limite);
        Ctl<QPushButton>(f, "bt_Export")->click();
    };
    // Checks that the old file is untouched, that the message names the path with a cause and says
    // nothing changed, and that no temporary-named file remains in the folder.
    const auto intacto = [&](const std::string& caso) {
        EXPECT_EQ(ReadFileBytes(ruta), "anterior\r\n") << caso;
        EXPECT_NE(Sink().Last().find("No se pudo escribir el archivo " + ruta + "\nCausa: "), std::string::npos)
            << caso << ": " << Sink().Last();
        EXPECT_NE(Sink().Last().find("El archivo anterior, si lo había, y los números de certificado quedaron sin "
                                     "cambios."),
                  std::string::npos)
            << caso;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_FALSE(EsNombreTemporal(e.path().filename().string())) << caso << ": " << e.path();
    };
    // The new number cannot be stored: nothing of it is kept.
    exporta(4096);
    intacto("numbers");
    EXPECT_EQ(numeros(), antes);
    // With room: the file and its number.
    exporta(0);
    // Without a limit, the export replaces the file and adds one number.
    EXPECT_NE(ReadFileBytes(ruta), "anterior\r\n");
    EXPECT_EQ(numeros(), antes + 1);
    // The number is there already; the file does not fit.
    exporta(40);
    intacto("file");
    // The 40-byte case reports the full disk as its cause.
    EXPECT_NE(Sink().Last().find("Causa: no hay espacio en el disco."), std::string::npos) << Sink().Last();
    // The failed file write adds no number beyond the one stored in the unlimited run.
    EXPECT_EQ(numeros(), antes + 1);
}

TEST_F(RentasActVentanaTest, ImprimeApaisadoTrasLaPreguntaDelPapel) {
    const std::string pdf = (dir_ / "rentas.pdf").string();
    FrmResRemuAct f;
    Ano(f, "2021");
    Pulsa(f, "bt_Buscar");
    int dialogos = 0;
    SetPrintDialogHook([pdf, &dialogos](QPrinter& p, bool) {
        ++dialogos;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    Printer().QtPrinter().setPageOrientation(QPageLayout::Portrait);
    Sink().Clear();
    // No to the legal-paper question stops the print before the dialog.
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(dialogos, 0);
    EXPECT_NE(Sink().Last().find("hoja oficio"), std::string::npos);
    // Two Yes answers let the print reach its dialog once.
    Sink().answers = {vbYes, vbYes};
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(dialogos, 1);
    const std::string texto = PdfText(pdf);
    EXPECT_NE(texto.find("Resumen Rentas Actualizadas"), std::string::npos) << texto;
    EXPECT_NE(texto.find("1.652.420"), std::string::npos) << texto;
    // The orientation goes back to portrait after the landscape print.
    EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(RegistroRentasActTest, ElMenuAbreLaVentana) {
    RegistraVentanasReportes();
    // The item exists, opens FrmResRemuAct, and that class is registered.
    const MenuDef* d = BuscaMenuDef("MR_RentaAct", -1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->destino, "FrmResRemuAct");
    EXPECT_TRUE(HayVentana("FrmResRemuAct"));
}

}  // namespace
}  // namespace qsr::test
