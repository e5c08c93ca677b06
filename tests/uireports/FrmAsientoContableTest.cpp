// The journal-entry window driven as an accountant would: opened from its
// menu entry on the working month, the month list and the annual box
// moving together, stale after a change, copied and printed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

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
        // Every clipboard write from the window lands in copiado, so tests compare the exact
        // copied text; TearDown clears the writer so it never outlives the fixture that owns
        // copiado.
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        adm_ = CCosto("ADM", "Administración");
        // The standard employee in March 2024: 1.000.000 base, AFP 110.000,
        // health 70.000 (Fonasa), unemployment 6.000 + 24.000, SIS 15.000,
        // accident insurance 9.000, tax 10.000.
        const int32_t id = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
        // The salary row and the summary row both carry the ADM centre, which lets the
        // single-centre tests select this employee by that centre.
        Sueldo(id, 202403, adm_);
        ResumenPrueba r;
        r.idCCosto = adm_;
        Resumen(id, 202403, r);
        // Ties the employee to fund 5 for the month; the detail test later prints this fund for
        // Araya as Provida.
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP) VALUES (" + E() + ", 202403, " +
             std::to_string(id) + ", 5)");
    }
    // Both hooks are reset before the base teardown so no later test inherits a clipboard or print
    // redirection.
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        ReportesTest::TearDown();
    }
    // The tests read the window's state from its buttons: an enabled search button means the entry
    // is stale, while enabled print and copy buttons mean it is current.
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    std::string copiado;
    int32_t adm_ = 0;
};

// A fresh window on the fixture data must already hold a computed entry for the working month, all
// centres and no annual summary, so search starts disabled.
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
    // Debe is 1.000.000 + 9.000 + 24.000 + 15.000 = 1.048.000, and Haber adds the deductions, the
    // employer's charges and the net pay to the same 1.048.000.
    EXPECT_EQ(tot->TextMatrix(0, 2), "1.048.000");
    EXPECT_EQ(tot->TextMatrix(0, 3), "1.048.000");

    // Ctrl+C on the detail grid goes through the clipboard writer installed in SetUp.
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    // A header block comes first, then one tab-separated row per concept, each ending in a tab and
    // CRLF; net pay is 1.000.000 - 110.000 - 70.000 - 6.000 - 10.000 = 804.000.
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
    // While stale, Ctrl+C must write nothing at all.
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());
    anual->setChecked(false);
    EXPECT_EQ(Utf8(mes->currentText()), "Marzo");
    // The link also runs the other way: the first list entry ticks the annual box, and any other
    // entry, here index 2, clears it.
    mes->setCurrentIndex(0);
    EXPECT_TRUE(anual->isChecked());
    mes->setCurrentIndex(2);
    EXPECT_FALSE(anual->isChecked());
}

TEST_F(FrmAsientoTest, AnnualEntryOfOneCostCentrePrintsItsTitleAndTotals) {
    FrmAsientoContable f;
    Ctl<QCheckBox>(f, "Ch_ResAnual")->setChecked(true);
    auto* cc = Ctl<QComboBox>(f, "Cb_CCosto");
    // The centre is chosen by its item data, the id from SetUp, and its shown text is read back so
    // the printed title can be checked without assuming how the combo formats it.
    CbSelData(cc, adm_);
    const std::string centro = Utf8(cc->currentText());
    Pulsa(f, "bt_Buscar");
    EXPECT_TRUE(Activo(f, "bt_Prt"));

    const std::string pdf = (dir_ / "asiento.pdf").string();
    // The hook sends the print job to a PDF file in the test directory and answers Accepted, so no
    // dialog appears and the output can be read back.
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    Pulsa(f, "bt_Prt");
    // Each expected string must appear somewhere in the extracted page text; a failure prints the
    // string and the whole text.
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
    // With no answer queued, the question raised while opening gets its default, so the window
    // stays stale with an empty grid and both output buttons disabled.
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_NE(Sink().Last().find("¿Desea continuar?"), std::string::npos) << Sink().Last();
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "bt_Prt"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    // Either only the header row exists or the first data row is blank.
    EXPECT_TRUE(grid->Rows() == 1 || grid->TextMatrix(1, 0).empty());

    // The queued Yes answers the same question during this search; the totals stay at 1.048.000
    // because Bravo has a salary row but no summary, so only Araya contributes.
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
    // The RUT switch stays disabled until a per-employee detail is ticked.
    EXPECT_FALSE(rut->isEnabled());
    det->setChecked(true);
    EXPECT_TRUE(rut->isEnabled());
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    rut->setChecked(true);
    det->setChecked(false);
    EXPECT_FALSE(rut->isEnabled());
    // The switch is unticked again below so the first search runs without it; the RUT column must
    // then come from the net pay detail alone.
    EXPECT_TRUE(rut->isChecked());  // keeps its tick while disabled
    rut->setChecked(false);
    det->setChecked(true);
    // A real mouse click on the search button instead of Pulsa checks the signal path a user would
    // take.
    QTest::mouseClick(Ctl<QPushButton>(f, "bt_Buscar"), Qt::LeftButton);
    ASSERT_TRUE(Activo(f, "Bt_CopyExcel"));
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(grid->TextMatrix(0, 4), "RUT");
    // RUT gets a visible column of width 1050, while the month column stays hidden at width 0.
    EXPECT_EQ(grid->ColWidth(4), 1050);
    EXPECT_EQ(grid->ColWidth(5), 0);  // a single month has no month column
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // The standard employee's net pay is the whole line: 804.000.
    EXPECT_NE(copiado.find("Concepto\tDebe\tHaber\tRUT\t\r\n"), std::string::npos) << copiado;
    // The tab in the names comes out as a space, and the RUT column carries the employee's RUT
    // with its dash suffix.
    EXPECT_NE(copiado.find("\r\nRemuneraciones a Pagar: Araya Soto, Ana María\t0\t804.000\t11111111-1\t\r\n"),
              std::string::npos)
        << copiado;
    // Splitting net pay per employee changes the rows but not the totals.
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->TextMatrix(0, 3), "1.048.000");
}

// The four detail boxes: each makes the entry stale; only the deductions
// box, like the net pay one, enables the RUT switch.
TEST_F(FrmAsientoTest, DetailBoxesMakeTheEntryStaleAndOnlyDeductionsEnableTheRutSwitch) {
    const struct {
        const char* nombre;
        const char* texto;
        bool habilitaRut;
    } casos[] = {
        {"ck_DetAfp", "Separar por AFP", false},
        {"ck_DetIsapre", "Separar por Isapre", false},
        {"ck_APV", "APV por Empleado", false},
        {"ck_Desctos", "Desctos por Empleado", true},
    };
    // Each case builds its own window, so every box is tried on a freshly computed entry; copiado
    // is never reset, so a write in any case also fails every later case.
    for (const auto& c : casos) {
        FrmAsientoContable f;
        auto* caja = Ctl<QCheckBox>(f, c.nombre);
        ASSERT_NE(caja, nullptr) << c.nombre;
        EXPECT_EQ(Utf8(caja->text()), c.texto);
        EXPECT_FALSE(caja->isChecked()) << c.nombre;
        caja->setChecked(true);
        EXPECT_TRUE(Activo(f, "bt_Buscar")) << c.nombre;
        EXPECT_FALSE(Activo(f, "bt_Prt")) << c.nombre;
        QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(copiado.empty()) << c.nombre;
        EXPECT_EQ(Ctl<QCheckBox>(f, "Ck_RUT")->isEnabled(), c.habilitaRut) << c.nombre;
        caja->setChecked(false);
        EXPECT_FALSE(Ctl<QCheckBox>(f, "Ck_RUT")->isEnabled()) << c.nombre;
    }
}

// March 2024 with every institution and deduction detail: Araya (Provida,
// Fonasa) and Bravo, the same standard employee at Habitat and Consalud with
// a 100.000 advance and 50.000 of savings at Habitat.
//   Debe: salaries 2.000.000, accidents 18.000, unemployment 48.000, SIS
//   30.000 = 2.096.000.  Net pay 2 x 804.000 - 150.000 = 1.458.000.
TEST_F(FrmAsientoTest, EveryDetailOptionCopiesItsRowsWithTheRutColumn) {
    // Bravo's summary carries the advance and the savings amount, which the detail rows must match
    // below.
    ResumenPrueba r;
    r.idCCosto = adm_;
    r.anticipo = 100'000;
    r.apv = 50'000;
    const int32_t b = Empleado({"BRAVO", "LAGOS", "BRUNO", 22222222});
    const std::string id = std::to_string(b);
    Sueldo(b, 202403, adm_);
    Resumen(b, 202403, r);
    // Fund 3 for Bravo is printed as Habitat, and insurer 3 on the next line as Consalud.
    Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP) VALUES (" + E() + ", 202403, " + id + ", 3)");
    Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre) VALUES (202403, " + id + ", " + E() + ", 3)");
    // The advance row matches the 100.000 in Bravo's summary and is listed with his name and RUT.
    Exec("INSERT INTO Anticipos (idEmpl, AnoMes, Descrip, Monto, Dia, idEmpresa) VALUES (" + id +
         ", 202403, 'Anticipo', 100000, 15, " + E() + ")");
    // The savings row matches the 50.000 in the summary and comes out as an APVI line naming Bravo
    // and Habitat.
    Exec("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idEmpresa, ValorAPVPs) VALUES (202403, " + id +
         ", 3, 2, 50000, " + E() + ", 50000)");
    FrmAsientoContable f;
    for (const char* c : {"ck_DetAfp", "ck_DetIsapre", "ck_APV", "ck_Desctos"}) Ctl<QCheckBox>(f, c)->setChecked(true);
    Pulsa(f, "bt_Buscar");
    ASSERT_TRUE(Activo(f, "Bt_CopyExcel"));
    // The copy button must give the same text as Ctrl+C on the grid.
    Pulsa(f, "Bt_CopyExcel");
    // Only the per-employee lines fill the RUT column, and every other row keeps an empty cell
    // there; Haber adds up to 2.096.000, matching Debe.
    const std::string esperado =
        "Reporte para Asiento Contable de Remuneraciones\r\n"
        "Comercial Los Aromos Ltda.\r\n"
        "RUT\t76.543.210-3\r\n"
        "Mes: \tMarzo 2024\r\n"
        "C. Costo\t(todos)\r\n"
        "Concepto\tDebe\tHaber\tRUT\t\r\n"
        "Sueldo Base\t2.000.000\t0\t\t\r\n"
        "Seguro de Accidentes (gasto)\t18.000\t0\t\t\r\n"
        "Seguro de Cesantía Empleador (gasto)\t48.000\t0\t\t\r\n"
        "SIS Empresa (gasto)\t30.000\t0\t\t\r\n"
        "AFP: Habitat\t0\t110.000\t\t\r\n"
        "AFP: Provida\t0\t110.000\t\t\r\n"
        "Isapre: Fonasa\t0\t70.000\t\t\r\n"
        "Isapre: Consalud\t0\t70.000\t\t\r\n"
        "Seguro de Accidentes (por pagar)\t0\t18.000\t\t\r\n"
        "Seguro de Cesantía Trabajador\t0\t12.000\t\t\r\n"
        "Seguro de Cesantía Empleador (por pagar)\t0\t48.000\t\t\r\n"
        "SIS Empresa (por pagar)\t0\t30.000\t\t\r\n"
        "APVI: Bravo Lagos, Bruno - Habitat\t0\t50.000\t22222222-2\t\r\n"
        "Impuesto Único\t0\t20.000\t\t\r\n"
        "Anticipo - Bravo Lagos, Bruno\t0\t100.000\t22222222-2\t\r\n"
        "Remuneraciones a Pagar\t0\t1.458.000\t\t\r\n";
    EXPECT_EQ(copiado, esperado);
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->TextMatrix(0, 2), "2.096.000");
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->TextMatrix(0, 3), "2.096.000");
}

// The year 2020 of one cost centre split per fund and insurer: the printed
// page carries the year and the centre, the rows with their month and the
// totals (the standard employee's June: 1.048.000).  Bravo's July in the
// other centre stays out.
TEST_F(FrmAsientoTest, AnnualDetailOfOneCostCentrePrintsItsMonthsAndTotals) {
    // The second centre and the second month let the test show that the centre filter keeps
    // Bravo's July out of the annual detail.
    const int32_t ope = CCosto("OPE", "Operaciones");
    const int32_t a = Empleado({"ARAYA", "SOTO", "ANA", 11111112});
    const int32_t b = Empleado({"BRAVO", "LAGOS", "BRUNO", 22222222});
    for (const auto& [id, mes, cc] : {std::tuple{a, 202006, adm_}, std::tuple{b, 202007, ope}}) {
        Sueldo(id, mes, cc);
        ResumenPrueba r;
        r.idCCosto = cc;
        Resumen(id, mes, r);
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP) VALUES (" + E() + ", " + std::to_string(mes) +
             ", " + std::to_string(id) + ", 5)");
    }
    FrmAsientoContable f;
    // The year is chosen by item data before the annual box is ticked, so the annual entry covers
    // 2020.
    CbSelData(Ctl<QComboBox>(f, "cb_Ano"), 2020);
    Ctl<QCheckBox>(f, "Ch_ResAnual")->setChecked(true);
    auto* cc = Ctl<QComboBox>(f, "Cb_CCosto");
    CbSelData(cc, adm_);
    const std::string centro = Utf8(cc->currentText());
    for (const char* c : {"ck_DetAfp", "ck_DetIsapre"}) Ctl<QCheckBox>(f, c)->setChecked(true);
    Pulsa(f, "bt_Buscar");
    ASSERT_TRUE(Activo(f, "bt_Prt"));
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    // In an annual entry the month column is shown under the title "Año-Mes", while the RUT column
    // stays hidden because no per-employee detail is ticked.
    EXPECT_EQ(grid->TextMatrix(0, 5), "Año-Mes");
    EXPECT_EQ(grid->ColWidth(4), 0);  // no per-employee rows

    const std::string pdf = (dir_ / "asiento2020.pdf").string();
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    Pulsa(f, "bt_Prt");
    // The detail rows name their month ("Jun 2020"), the month column prints the numeric year and
    // month, and the totals repeat the standard 1.048.000.
    const std::string texto = PdfText(pdf);
    for (const std::string& s :
         {std::string("Reporte para Asiento Contable de Remuneraciones"), "Año 2020 - C.C.: " + centro,
          std::string("AFP: Provida - Jun 2020"), std::string("Isapre: Fonasa - Jun 2020"), std::string("202006"),
          std::string("1.048.000")})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(texto.find("Jul 2020"), std::string::npos) << texto;
    // The page and the window for review, when asked for.
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        std::filesystem::copy_file(pdf, std::string(capturas) + "/FrmAsientoContable.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
        f.show();
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmAsientoContable.png")));
    }
}

// A detail that cannot be read ends the search with the database's
// message; the lines written before it stay and the entry is stale.
TEST_F(FrmAsientoTest, ADetailThatCannotBeReadLeavesTheEntryStale) {
    // Giving every summary an APV amount means the APV detail has rows to look up.
    Exec("UPDATE Resumen SET APV = 50000");
    FrmAsientoContable f;
    // The table is dropped after the window opens, so the first entry is computed normally and
    // only the later APV search fails.
    Exec("DROP TABLE APVEmp");
    Ctl<QCheckBox>(f, "ck_APV")->setChecked(true);
    const size_t avisos = Sink().shown.size();
    Pulsa(f, "bt_Buscar");
    // At least one new message, the database's error, must have been shown during the search.
    EXPECT_GT(Sink().shown.size(), avisos);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    // The rows written before the failure stay in the grid, starting with the base salary under
    // the header.
    EXPECT_EQ(grid->TextMatrix(1, 1), "Sueldo Base");
    // The loop starts at 1 to skip the header row.
    for (int32_t r = 1; r < grid->Rows(); ++r) EXPECT_NE(grid->TextMatrix(r, 0), "290") << r;
}

TEST(RegistroAsientoTest, TheMenuEntryOpensTheWindow) {
    // Registering the report windows must make the menu entry resolve to this window's name and
    // make a window under that name available.
    RegistraVentanasReportes();
    const MenuDef* d = BuscaMenuDef("MR_AsientoRem", -1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->destino, "FrmAsientoContable");
    EXPECT_TRUE(HayVentana("FrmAsientoContable"));
}

}  // namespace
}  // namespace qsr::test
