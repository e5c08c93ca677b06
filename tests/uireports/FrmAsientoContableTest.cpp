// The journal-entry window driven as an accountant would: opened from its
// menu entry on the working month, the month list and the annual box
// moving together, stale after a change, copied and printed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "common/MailLink.h"
#include "grid/GridRows.h"
#include "print/PdfText.h"
#include "reports/FixtureReportes.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/reports/FrmAsientoContable.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

class FrmAsientoTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        adm_ = CCosto("ADM", "Administración");
        // The standard employee in March 2024: 1.000.000 base, AFP 110.000,
        // health 70.000 (Fonasa), unemployment 6.000 + 24.000, SIS 15.000,
        // accident insurance 9.000, tax 10.000.
        const int32_t id = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
        Sueldo(id, 202403, adm_);
        ResumenPrueba r;
        r.idCCosto = adm_;
        Resumen(id, 202403, r);
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP) VALUES (" + E() + ", 202403, " +
             std::to_string(id) + ", 5)");
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        ReportesTest::TearDown();
    }
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    std::string copiado;
    int32_t adm_ = 0;
};

TEST_F(FrmAsientoTest, OpensCurrentOnTheWorkingMonthAndCopiesTheEntry) {
    FrmAsientoContable f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Reporte para Asiento Contable de Remuneraciones");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Marzo");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "Cb_CCosto")->currentText()), "(todos)");
    EXPECT_FALSE(Ctl<QCheckBox>(f, "Ch_ResAnual")->isChecked());
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_TRUE(Activo(f, "bt_Prt"));
    EXPECT_TRUE(Activo(f, "Bt_CopyExcel"));
    auto* tot = Ctl<FlexGrid>(f, "GridTot");
    ASSERT_NE(tot, nullptr);
    EXPECT_EQ(tot->TextMatrix(0, 2), "1.048.000");
    EXPECT_EQ(tot->TextMatrix(0, 3), "1.048.000");

    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    const std::string esperado =
        "Reporte para Asiento Contable de Remuneraciones\r\n"
        "Comercial Los Aromos Ltda.\r\n"
        "RUT\t76.543.210-3\r\n"
        "Mes: \tMarzo 2024\r\n"
        "C. Costo\t(todos)\r\n"
        "Concepto\tDebe\tHaber\t\r\n"
        "Sueldo Base\t1.000.000\t0\t\r\n"
        "Seguro de Accidentes (gasto)\t9.000\t0\t\r\n"
        "Seguro de Cesantía Empleador (gasto)\t24.000\t0\t\r\n"
        "SIS Empresa (gasto)\t15.000\t0\t\r\n"
        "AFP\t0\t110.000\t\r\n"
        "Fonasa\t0\t70.000\t\r\n"
        "Seguro de Accidentes (por pagar)\t0\t9.000\t\r\n"
        "Seguro de Cesantía Trabajador\t0\t6.000\t\r\n"
        "Seguro de Cesantía Empleador (por pagar)\t0\t24.000\t\r\n"
        "SIS Empresa (por pagar)\t0\t15.000\t\r\n"
        "Impuesto Único\t0\t10.000\t\r\n"
        "Remuneraciones a Pagar\t0\t804.000\t\r\n";
    EXPECT_EQ(copiado, esperado);
}

TEST_F(FrmAsientoTest, AnnualBoxFollowsTheMonthListAndAChangeMakesTheEntryStale) {
    FrmAsientoContable f;
    auto* mes = Ctl<QComboBox>(f, "cb_Mes");
    auto* anual = Ctl<QCheckBox>(f, "Ch_ResAnual");
    anual->setChecked(true);
    EXPECT_EQ(Utf8(mes->currentText()), "(todos)");
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());
    anual->setChecked(false);
    EXPECT_EQ(Utf8(mes->currentText()), "Marzo");
    mes->setCurrentIndex(0);
    EXPECT_TRUE(anual->isChecked());
    mes->setCurrentIndex(2);
    EXPECT_FALSE(anual->isChecked());
}

TEST_F(FrmAsientoTest, AnnualEntryOfOneCostCentrePrintsItsTitleAndTotals) {
    FrmAsientoContable f;
    Ctl<QCheckBox>(f, "Ch_ResAnual")->setChecked(true);
    auto* cc = Ctl<QComboBox>(f, "Cb_CCosto");
    CbSelData(cc, adm_);
    const std::string centro = Utf8(cc->currentText());
    Pulsa(f, "bt_Buscar");
    EXPECT_TRUE(Activo(f, "bt_Prt"));

    const std::string pdf = (dir_ / "asiento.pdf").string();
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    Pulsa(f, "bt_Prt");
    const std::string texto = PdfText(pdf);
    for (const std::string& s : {std::string("Reporte para Asiento Contable de Remuneraciones"),
                                 "Año 2024 - C.C.: " + centro, std::string("Remuneraciones a Pagar"),
                                 std::string("1.048.000")})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
}

TEST_F(FrmAsientoTest, AnEntryDeclinedForMissingPayslipsLeavesTheWindowStale) {
    // A salary row without its payslip: the question defaults to "No".
    Sueldo(Empleado({"BRAVO", "LAGOS", "BRUNO", 22222222}), 202403, adm_);
    FrmAsientoContable f;
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_NE(Sink().Last().find("¿Desea continuar?"), std::string::npos) << Sink().Last();
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "bt_Prt"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_TRUE(grid->Rows() == 1 || grid->TextMatrix(1, 0).empty());

    Sink().answers.push_back(vbYes);
    Pulsa(f, "bt_Buscar");
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_TRUE(Activo(f, "Bt_CopyExcel"));
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->TextMatrix(0, 3), "1.048.000");
}

TEST_F(FrmAsientoTest, NetPayPerEmployeeOpensTheRutColumnAndCopiesNamesWithoutTabs) {
    // A tab typed into the given names would split the copied row.
    Exec("UPDATE Empleados SET Nombres = 'ANA' || char(9) || 'MARÍA'");
    FrmAsientoContable f;
    auto* det = Ctl<QCheckBox>(f, "Ch_DetEmpl");
    auto* rut = Ctl<QCheckBox>(f, "Ck_RUT");
    EXPECT_EQ(Utf8(det->text()), "Remuneraciones por pagar Líquido por Empleado");
    EXPECT_FALSE(rut->isEnabled());
    det->setChecked(true);
    EXPECT_TRUE(rut->isEnabled());
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    rut->setChecked(true);
    det->setChecked(false);
    EXPECT_FALSE(rut->isEnabled());
    EXPECT_TRUE(rut->isChecked());  // keeps its tick while disabled
    rut->setChecked(false);
    det->setChecked(true);
    QTest::mouseClick(Ctl<QPushButton>(f, "bt_Buscar"), Qt::LeftButton);
    ASSERT_TRUE(Activo(f, "Bt_CopyExcel"));
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(grid->TextMatrix(0, 4), "RUT");
    EXPECT_EQ(grid->ColWidth(4), 1050);
    EXPECT_EQ(grid->ColWidth(5), 0);  // a single month has no month column
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // The standard employee's net pay is the whole line: 804.000.
    EXPECT_NE(copiado.find("Concepto\tDebe\tHaber\tRUT\t\r\n"), std::string::npos) << copiado;
    EXPECT_NE(copiado.find("\r\nRemuneraciones a Pagar: Araya Soto, Ana María\t0\t804.000\t11111111-1\t\r\n"),
              std::string::npos)
        << copiado;
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->TextMatrix(0, 3), "1.048.000");
}

TEST(RegistroAsientoTest, TheMenuEntryOpensTheWindow) {
    RegistraVentanasReportes();
    const MenuDef* d = BuscaMenuDef("MR_AsientoRem", -1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->destino, "FrmAsientoContable");
    EXPECT_TRUE(HayVentana("FrmAsientoContable"));
}

}  // namespace
}  // namespace qsr::test
