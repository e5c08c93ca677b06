// The staff listing and the yearly pay summary windows driven as a clerk
// would, and the menu entries that open them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "common/MailLink.h"
#include "print/PdfText.h"
#include "reports/FixtureReportes.h"
#include "reports/ListadoEmpleados.h"
#include "reports/ResumenSueldos.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/reports/FrmRepEmpleados.h"
#include "ui/reports/FrmResumenSueldos.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

// Fixture with one cost centre, an active employee Ana paid in January and February 2024 under it,
// and Bruno set inactive, so the default listing holds one worker and the all-workers box brings
// two.
class ListadosVentanasTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        // The window's copies land in copiado instead of the system clipboard, so the tests can
        // read them.
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        adm_ = CCosto("ADM", "Administración");
        ana_ = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
        bruno_ = Empleado({"BRAVO", "LAGOS", "BRUNO", 22222222});
        // Bruno has no pay rows; only the Activo flag keeps him out of the first search.
        Exec("UPDATE Empleados SET Activo=0 WHERE idEmpl=" + std::to_string(bruno_));
        ResumenPrueba r;
        r.idCCosto = adm_;
        for (int32_t mes : {202401, 202402}) {
            Sueldo(ana_, mes, adm_);
            Resumen(ana_, mes, r);
        }
    }
    void TearDown() override {
        // The writer lambda captures this, so clearing it here keeps a later copy from writing
        // into a destroyed fixture.
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        ReportesTest::TearDown();
    }
    // True when the button named boton inside f is enabled; the windows enable their search button
    // only while the shown list is stale.
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    std::string copiado;
    int32_t adm_ = 0, ana_ = 0, bruno_ = 0;
};

TEST_F(ListadosVentanasTest, ListadoEsperaElBotonYCopiaSinFilasDeRelleno) {
    FrmRepEmpleados f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Listado de trabajadores - Comercial los Aromos Ltda.");
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(grid->TextMatrix(1, kLeRut), "");
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_TRUE(Activo(f, "Bt_Copy"));
    Pulsa(f, "bt_Buscar");
    // A search with unchanged criteria turns its own button off.
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "la_nEmpl")->text()), "1");
    // The info box names February 2024, the later of Ana's two pay months.
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Info")->text()), "Sueldos de Feb 2024");
    EXPECT_EQ(grid->TextMatrix(1, kLeCCosto), "ADM");

    // Inactive ones too: the filter goes back to "(todos)".
    Ctl<QComboBox>(f, "Cb_CCosto")->setCurrentIndex(1);
    Ctl<QCheckBox>(f, "ck_Todos")->setChecked(true);
    EXPECT_EQ(Ctl<QComboBox>(f, "Cb_CCosto")->currentIndex(), 0);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "la_nEmpl")->text()), "2");
    EXPECT_EQ(grid->TextMatrix(1, kLeCCosto), "");
    // The selection: names for the first columns, the cell further right.
    grid->Select(2, 3, 2, 3);
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Info")->text()), "22.222.222-2 Bruno Bravo Lagos");
    grid->Select(2, 5, 2, 5);
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Info")->text()), "Administrativo");

    Pulsa(f, "Bt_Copy");
    const std::string titulo = "Empleados\tComercial Los Aromos Ltda.\r\nC. Costo\t(todos)\r\n";
    ASSERT_EQ(copiado.substr(0, titulo.size()), titulo);
    // Headings and two employees; no filler row.
    size_t lineas = 0;
    // Counts CRLF pairs, each closing one line: the title takes two, leaving three for one heading
    // line and the two employees; a filler row would make six.
    for (size_t p = copiado.find("\r\n"); p != std::string::npos; p = copiado.find("\r\n", p + 2)) ++lineas;
    EXPECT_EQ(lineas, 2u + 3u);
    // The copy ends with CRLF, so the count above equals the number of lines.
    EXPECT_EQ(copiado.substr(copiado.size() - 2), "\r\n");
    EXPECT_NE(copiado.find("Bravo\tLagos\t"), std::string::npos);
}

TEST_F(ListadosVentanasTest, ListadoImprimeApaisado) {
    const std::string pdf = (dir_ / "listado.pdf").string();
    FrmRepEmpleados f;
    int dialogos = 0;
    // Hook called in place of the print dialog: it counts calls, sends the output to the PDF file
    // and accepts.
    SetPrintDialogHook([pdf, &dialogos](QPrinter& p, bool) {
        ++dialogos;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    // Nothing listed yet: nothing printed.
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(dialogos, 0);
    Pulsa(f, "bt_Buscar");
    // Portrait before printing, so the last check proves the landscape print puts the orientation
    // back.
    Printer().QtPrinter().setPageOrientation(QPageLayout::Portrait);
    // Two Yes answers queued for any message boxes the print raises before its dialog.
    Sink().answers = {vbYes, vbYes};
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(dialogos, 1);
    const std::string texto = PdfText(pdf);
    EXPECT_NE(texto.find("Listado de trabajadores"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Araya"), std::string::npos) << texto;
    EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(ListadosVentanasTest, ResumenDelAnoDelPrimerEmpleadoYEstadoDeBotones) {
    // Working month March 2024: the summary opens on 2023, which has no pay
    // rows; the list then holds the current workers.
    FrmResumenSueldos f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Remuneraciones  mensuales - Comercial los Aromos Ltda.");
    // The working month is March 2024, so the year combo starts one year back.
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2023");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_RUT")->text()), "11.111.111-1");
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    auto* tot = Ctl<FlexGrid>(f, "GridTot");
    EXPECT_EQ(grid->TextMatrix(kRsFilasFijas, 0), "Enero");
    EXPECT_EQ(grid->TextMatrix(kRsFilasFijas, 1), "");
    EXPECT_EQ(tot->TextMatrix(0, 1), "0");
    // The grid already matches the chosen year, so searching stays off until something changes.
    EXPECT_FALSE(Activo(f, "bt_Buscar"));

    // 2024: stale until searched; the copy key copies nothing meanwhile.
    auto* ano = Ctl<QComboBox>(f, "cb_Ano");
    ano->setCurrentIndex(ano->findText("2024"));
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    // Copying is off while the grid shows 2023 under a 2024 choice; the Ctrl+C below confirms the
    // key is silent too.
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(grid->TextMatrix(kRsFilasFijas + 1, 1), "1.000.000");
    // The total 2.000.000 covers January and February, the two months set up in SetUp.
    EXPECT_EQ(tot->TextMatrix(0, 1), "2.000.000");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Compares everything before the "Mes" heading; the employee text is read back from the combo
    // rather than spelled out.
    EXPECT_EQ(copiado.substr(0, copiado.find("Mes\t")),
              "Remuneraciones  mensuales - Comercial los Aromos Ltda.\r\nComercial Los Aromos Ltda.\r\n"
              "Empleado: \t" + Utf8(Ctl<QComboBox>(f, "cb_Empleados")->currentText()) +
                  "\tRUT: 11.111.111-1\r\nAño: \t2024\r\n");
    EXPECT_NE(copiado.find("Diciembre\t"), std::string::npos);
    EXPECT_NE(copiado.find("Totales\t2.000.000\t"), std::string::npos);
}

TEST(RegistroListadosTest, LosMenusAbrenElListadoYElResumenAnual) {
    RegistraVentanasReportes();
    const std::pair<const char*, const char*> menus[] = {{"MR_Empleados", "FrmRepEmpleados"},
                                                         {"MR_ResSueldos", "FrmResumenSueldos"}};
    for (const auto& [item, destino] : menus) {
        // Each menu item must exist, point at its window class, and that class must be registered
        // by RegistraVentanasReportes.
        const MenuDef* d = BuscaMenuDef(item, -1);
        ASSERT_NE(d, nullptr) << item;
        EXPECT_STREQ(d->destino, destino);
        EXPECT_TRUE(HayVentana(destino)) << destino;
    }
}

}  // namespace
}  // namespace qsr::test
