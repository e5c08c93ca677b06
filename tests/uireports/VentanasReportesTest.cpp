// The contribution summary and bonus report windows driven as a clerk
// would, the summary window on a table of its own, and the menu
// destinations the module registers.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "common/MailLink.h"
#include "payroll/Privilegios.h"
#include "reports/FixtureReportes.h"
#include "reports/RepBonos.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/reports/FrmRepBonos.h"
#include "ui/reports/FrmResIsapAFP.h"
#include "ui/reports/FrmResLibRemu.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/shell/MenuTabla.h"
#include "print/PdfText.h"

namespace qsr::test {
namespace {

class VentanasReportesTest : public ReportesTest {
protected:
    // The base SetUp runs first, then every clipboard write the windows make is caught into
    // copiado, so the tests compare the exact text a copy would have produced without touching the
    // real clipboard.
    void SetUp() override {
        ReportesTest::SetUp();
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
    }
    // Both hooks are cleared before the base TearDown, so a print hook that captures a test's
    // locals by reference, such as dialogos below, is never left installed after that test's frame
    // is gone.
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        ReportesTest::TearDown();
    }
    // Looks a button up by its object name and reports only whether it is enabled; the windows use
    // this to show that a list is stale (Buscar on) or current (copy on).
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    // Empty means no copy reached the clipboard writer since SetUp.
    std::string copiado;
};

// One employee with a pay record and a summary for March 2024 carrying 9.300 of work-accident
// insurance, plus that month's UF of 37000 for the printed header.
TEST_F(VentanasReportesTest, ResumenDeCotizacionesDesactualizadoPitaAlCopiar) {
    const int32_t id = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
    Sueldo(id, 202403, 0);
    ResumenPrueba r;
    r.segAcc = 9'300;
    Resumen(id, 202403, r);
    Exec("INSERT INTO UF (AnoMes, ValorUF) VALUES (202403, 37000)");

    FrmResIsapAFP f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Resumen Cotizaciones Previsionales y de Salud");
    // The window opens on data already loaded for its month, so Buscar starts disabled.
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    int32_t mutual = -1;
    // Row 0 is the heading row, so the search starts at 1; if the concept appeared twice, the last
    // match would win.
    for (int32_t r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 0) == "Mutual") mutual = r;
    ASSERT_GT(mutual, 0);
    // 9'300 is shown with a dot as the thousands separator, "9.300".
    EXPECT_EQ(grid->TextMatrix(mutual, 1), "9.300");

    // February: stale; the copy key only beeps and the clipboard is untouched.
    Ctl<QComboBox>(f, "cb_Mes")->setCurrentIndex(1);
    // Changing the month only marks the list stale: Buscar turns on, the copy button turns off,
    // and the grid keeps March's figures until a search.
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    EXPECT_EQ(grid->TextMatrix(mutual, 1), "9.300");
    Sink().Clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // In this window, Ctrl+C on a stale list gives exactly one exclamation beep.
    EXPECT_EQ(Sink().beeps, std::vector<int32_t>{vbExclamation});
    EXPECT_TRUE(copiado.empty());

    // Index 2 is March, as the copied header "Marzo 2024" confirms after the search.
    Ctl<QComboBox>(f, "cb_Mes")->setCurrentIndex(2);
    Pulsa(f, "bt_Buscar");
    // Ctrl+Insert is accepted as a copy key as well as Ctrl+C.
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    // Only the header lines before the table's first heading are compared: title, company, period
    // and cost centre, each ending in CRLF, with a tab after each label.
    EXPECT_EQ(copiado.substr(0, copiado.find("Institución")),
              "Resumen Cotizaciones Previsionales y de Salud\r\nComercial Los Aromos Ltda.\r\nMes: \tMarzo 2024\r\n"
              "C. Costo: \t(todos)\r\n");
    // The hidden format column is not copied; separator rows are.
    EXPECT_EQ(copiado.find("BL"), std::string::npos);
    EXPECT_NE(copiado.find("\r\n   \t"), std::string::npos);

    // Printed with its section headings; the printer's defaults come back.
    const std::string pdf = (dir_ / "resumen.pdf").string();
    // The hook turns the print dialog into an accepted dialog that writes a PDF; the bool argument
    // is ignored.
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    Pulsa(f, "bt_Prt");
    const std::string texto = PdfText(pdf);
    // "37.000,00" is the UF 37000 printed with two decimals and a comma as the decimal separator.
    for (const char* s : {"Resumen Cotizaciones Previsionales y de Salud", "Marzo 2024", "Total General",
                          "Valor UF", "37.000,00", "Mutual"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
}

// Two employees with March bonuses; the second is flagged private. The user may see reports and
// pay data but is not on the private roll.
TEST_F(VentanasReportesTest, ReporteDeBonosBloqueadoSinDerechoAIngresarRemuneraciones) {
    const int32_t araya = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
    const int32_t privado = Empleado({"PRIVADO", "PRIVADO", "PEDRO", 44444444, true});
    Sueldo(araya, 202403, 0);
    Sueldo(privado, 202403, 0);
    Bono(araya, 202403, "Bono Producción", 1, 2, 50'000, 50'000);
    Bono(privado, 202403, "Bono Producción", 1, 2, 99'999, 99'999);
    Payroll().usuario.Privilegios = PrivReportes | PrivVerRemu;
    Payroll().usuario.RolPrivado = false;

    FrmRepBonos f;
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Marzo");
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Mes")->itemText(0), "(todos)");
    // Only Araya's bonus is counted: the private employee's 99.999 is filtered out.
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "1 ");
    EXPECT_EQ(Ctl<FlexGrid>(f, "Grid")->TextMatrix(1, kBnMonto), "50.000");
    // The private roll is not offered.
    auto* empl = Ctl<QComboBox>(f, "cb_Empl");
    EXPECT_EQ(empl->count(), 2);
    EXPECT_EQ(empl->findText(QStringLiteral("Privado"), Qt::MatchStartsWith), -1);
    // Without the right to enter pay data: the period and the cost centre
    // change, the employee and the ordering do not.
    EXPECT_TRUE(IsLocked(empl));
    EXPECT_TRUE(IsLocked(Ctl<QComboBox>(f, "cb_Order")));
    EXPECT_FALSE(IsLocked(Ctl<QComboBox>(f, "cb_Mes")));
    EXPECT_FALSE(IsLocked(Ctl<QComboBox>(f, "Cb_CCosto")));
    EXPECT_TRUE(Activo(f, "Bt_CopyExcel"));
    EXPECT_TRUE(Activo(f, "bt_Close"));

    // Stale: copying does nothing, silently.
    Ctl<QComboBox>(f, "cb_Mes")->setCurrentIndex(0);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    Sink().Clear();
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());
    EXPECT_TRUE(Sink().beeps.empty());
    Pulsa(f, "bt_Buscar");
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.substr(0, copiado.find("Empleado")),
              "Reporte de Bonos\r\nComercial Los Aromos Ltda.\r\nMes: \t(todos) 2024\r\nC. Costo: \t(todos)\r\n");
    EXPECT_NE(copiado.find("\tMes\t"), std::string::npos);

    // A new window is built after the privilege change, since the lock on the employee combo is
    // checked on a window made under superuser rights.
    Payroll().usuario.Privilegios = kPrivSuperusuario;
    FrmRepBonos g;
    EXPECT_FALSE(IsLocked(Ctl<QComboBox>(g, "cb_Empl")));
}

TEST_F(VentanasReportesTest, ResumenDeUnaTablaDada) {
    // A whole year; a row of blanks is a blank line; the list ends at the
    // first empty concept.
    const std::vector<FilaResumen> filas = {
        {"Número de empleados", "2"}, {"   ", ""}, {"Total", "1.000"}, {"", "no se ve"}, {"Tampoco", "x"}};
    FrmResLibRemu f(nullptr, -1, 2020, -1, "(TODOS)", "Resumen Planilla", filas);
    EXPECT_EQ(Utf8(f.windowTitle()), "Resumen Planilla");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Mes")->text()), "2020");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_Mes")->text()), "Año:");
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    // Row 0 holds the headings, so the blank row is row 2, Total is row 3, and row 4 is left empty
    // because the list stopped at the row with an empty concept.
    EXPECT_EQ(grid->TextMatrix(2, 0), "   ");
    EXPECT_EQ(grid->TextMatrix(3, 1), "1.000");
    EXPECT_EQ(grid->TextMatrix(4, 0), "");
    Pulsa(f, "Bt_CopyExcel");
    // Each copied row ends with a tab before its CRLF; the rows after the first empty concept ("no
    // se ve", "Tampoco") are not copied.
    EXPECT_EQ(copiado, "Resumen Planilla\r\nComercial Los Aromos Ltda.\r\nMes: \t2020\r\nC. Costo: \t(TODOS)\r\n"
                       "Concepto\tValor\t\r\nNúmero de empleados\t2\t\r\n   \t\t\r\nTotal\t1.000\t\r\n");

    // Nothing to print: the warning sound, no printer dialog.
    int dialogos = 0;
    // The hook only counts the times a print dialog is opened, and rejects each one.
    SetPrintDialogHook([&](QPrinter&, bool) {
        ++dialogos;
        return int(QDialog::Rejected);
    });
    // Month 3 with no rows: the box reads "Marzo 2020", and printing stops at the beep before any
    // dialog.
    FrmResLibRemu vacio(nullptr, 3, 2020, -1, "", "Resumen", {});
    Sink().Clear();
    Pulsa(vacio, "bt_Prt");
    EXPECT_EQ(Sink().beeps, std::vector<int32_t>{vbExclamation});
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(vacio, "Tx_Mes")->text()), "Marzo 2020");
}

// For each menu item, the lookup (with -1 as its second argument) must give the expected
// destination, and a window must be registered under that destination name.
TEST(RegistroReportesTest, LosMenusAbrenLasVentanasDelModulo) {
    RegistraVentanasReportes();
    const std::pair<const char*, const char*> menus[] = {{"MR_LRemu", "FrmLRemuneraciones.FLibMensual"},
                                                         {"MR_LRemuRes", "FrmLRemuneraciones.FResAnual"},
                                                         {"MR_ResAFPIsapre", "FrmResIsapAFP"},
                                                         {"MR_Bonos", "FrmRepBonos"}};
    for (const auto& [item, destino] : menus) {
        const MenuDef* d = BuscaMenuDef(item, -1);
        ASSERT_NE(d, nullptr) << item;
        EXPECT_STREQ(d->destino, destino);
        EXPECT_TRUE(HayVentana(destino)) << destino;
    }
    bool boton = false;
    // If several buttons shared the name, the last one found would decide the result.
    for (const BotonDef& b : BotonTabla())
        if (std::string(b.nombre) == "Bt_LibroRem") boton = std::string(b.item) == "MR_LRemu";
    EXPECT_TRUE(boton);
    EXPECT_TRUE(HayVentana("FrmResLibRemu.FView"));
}

}  // namespace
}  // namespace qsr::test
