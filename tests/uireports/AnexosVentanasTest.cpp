// The institution annex and declaration workbook windows driven as a clerk
// would, and their menu entries.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "common/Env.h"
#include "common/MailLink.h"
#include "payroll/MesEmpr.h"
#include "print/PdfText.h"
#include "print/PrtGridSetup.h"
#include "print/PrtFlxGrid.h"
#include "reports/AnexosInstituciones.h"
#include "reports/FixtureReportes.h"
#include "services/ExtInfo.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/reports/FrmAnexoAPV.h"
#include "ui/reports/FrmAnexoCaja.h"
#include "ui/reports/FrmAnexoINP.h"
#include "ui/reports/FrmAnexoMutual.h"
#include "ui/reports/FrmPlanillas.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// Each test builds its own month parameters and workers on top of the report fixture. Clipboard
// text lands in copiado, and TearDown clears the clipboard writer and the print dialog hook so
// later tests see neither.
class AnexosVentanasTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        Payroll().usuario.RolPrivado = false;
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        // The shared month record starts empty. Tests that need it call LoadMesEmpr themselves,
        // and the IPS test checks the record is still the loaded one after its window closes.
        Payroll().gMesEmpr = MesEmpr{};
        // The Los Andes fund is looked up by name because its id comes from the fixture's data.
        // The Caja annex's title then reads "Anexo Los Andes".
        caja_ = static_cast<int32_t>(Num("SELECT idCaja as N FROM Cajas WHERE Caja='Los Andes'"));
        Sink().Clear();
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        // Reset again so a month loaded by one test does not reach the next.
        Payroll().gMesEmpr = MesEmpr{};
        Sink().Clear();
        ReportesTest::TearDown();
    }
    // Replaces the company's AnoMesEmpr row for the month by deleting it first and then inserting,
    // so calling this twice for one month leaves a single row. Tests pass 0 for the ids and
    // percentages they leave unused.
    void Parametros(int32_t anoMes, int32_t idMutual, double porcSeguro, int32_t idCaja, double porcCaja) {
        Exec("DELETE FROM AnoMesEmpr WHERE idEmpresa=" + E() + " AND AnoMes=" + std::to_string(anoMes));
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, idZona) VALUES (" + E() +
             ", " + std::to_string(anoMes) + ", " + std::to_string(idMutual) + ", " + N(porcSeguro) + ", " +
             std::to_string(idCaja) + ", " + N(porcCaja) + ", 0)");
    }
    // Creates a worker with the surname and RUT given, plus a salary row and a summary for kMes.
    // It also adds March 2024 health (IsapreEmp) and pension (EmplHist) history rows, with the
    // pension id defaulting to 0.
    int32_t Alta(const char* paterno, int32_t rut, const ResumenPrueba& r, int32_t idIsapre, int32_t idAfp = 0) {
        const int32_t id = Empleado({paterno, "UNO", "ANA", rut});
        Sueldo(id, kMes, 0);
        Resumen(id, kMes, r);
        // The history rows use the literal 202403, so they match the summary only while kMes stays
        // 202403.
        Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idIsapre, idEmpresa) VALUES (202403, " + std::to_string(id) +
             ", " + std::to_string(idIsapre) + ", " + E() + ")");
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP, Regimen, Patronal, idAFPSegCes) VALUES (" + E() +
             ", 202403, " + std::to_string(id) + ", " + std::to_string(idAfp) + ", 0, 0, 0)");
        return id;
    }
    // Installs a print dialog hook that sends output to a PDF at the given path and answers
    // Accepted. bt_Prt then writes a file that PdfText can read, and no dialog is shown.
    void ImprimeEn(const std::string& pdf) {
        SetPrintDialogHook([pdf](QPrinter& p, bool) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QStr(pdf));
            return int(QDialog::Accepted);
        });
    }
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }

    // The working month, March 2024, that every row of these tests is written for.
    static constexpr int32_t kMes = 202403;
    std::string copiado;
    int32_t caja_ = 0;
};

TEST_F(AnexosVentanasTest, AnexoIpsImprimeElFolioEnMayusculasYDejaLosParametrosDelMes) {
    Parametros(kMes, 0, 0, 0, 0);
    ResumenPrueba r;
    r.segAcc = 9'300;
    const int32_t id = Alta("ALFA", 11111111, r, 1);
    // A retroactive allowance of 10.000 for March. Its presence makes the print ask a question
    // before printing.
    Exec("INSERT INTO CargasRetroactivas (IdEmpl, AnoMes, Monto, IdEmpresa, NumCargas) VALUES (" +
         std::to_string(id) + ", 202403, 10000, " + E() + ", 1)");
    // The window reads the month's parameters from Payroll().gMesEmpr, so they must be loaded
    // before it opens.
    ASSERT_TRUE(LoadMesEmpr(Payroll(), kMes, Payroll().gMesEmpr));

    FrmAnexoINP f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Anexo IPS");
    // 70.000 FONASA + 9.300 ISL - 10.000 retroactive allowance.
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Totales_6")->text()), "69.300");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Totales_3")->text()), "9.300");
    // Typing key by key runs the box's own input handling, which turns "ab-12" into upper case.
    QTest::keyClicks(Ctl<QLineEdit>(f, "Tx_Folio"), "ab-12");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Folio")->text()), "AB-12");
    if (const char* captura = std::getenv("QSR_CAPTURA_ANEXO")) f.grab().save(QString::fromUtf8(captura));

    // Retroactive allowances: asked first; "No" prints nothing.
    const std::string pdf = (dir_ / "anexo.pdf").string();
    ImprimeEn(pdf);
    // The queued answer replies to the retroactive allowance question. With No, no PDF may exist
    // afterwards.
    Sink().answers.push_back(vbNo);
    Pulsa(f, "bt_Prt");
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_NE(Sink().Last().find("Debido a que hay Cargas Retroactivas"), std::string::npos);
    // Switching the date flag off before the print lets the test show that the print restores the
    // grid printer's defaults.
    gPrtFlxGrid().PrintFecha = false;
    Sink().answers.push_back(vbYes);
    Pulsa(f, "bt_Prt");
    const std::string texto = PdfText(pdf);
    // The PDF carries the folio as typed, the IPS balance, and the name written as "Alfa Uno, Ana"
    // from the upper-case surname and given names.
    for (const char* s : {"Anexo IPS", "Remuneraciones mes de Marzo 2024", "Folio AB-12", "Saldo Total IPS:",
                          "69.300", "Alfa Uno, Ana"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_TRUE(gPrtFlxGrid().PrintFecha);  // the grid printer's defaults are back

    // Another month is listed from its own parameters; the shared ones stay.
    Parametros(202402, 0, 0, caja_, 0.006);
    Ctl<QComboBox>(f, "cb_Mes")->setCurrentIndex(1);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Totales_6")->text()), "0");
    // Closing the window leaves the shared record as loaded: still March, with no fund, not the
    // month the window listed last.
    f.reject();
    EXPECT_EQ(Payroll().gMesEmpr.AnoMes, kMes);
    EXPECT_EQ(Payroll().gMesEmpr.idCCAF, 0);
}

TEST_F(AnexosVentanasTest, AnexoCajaCopiaLoQueMuestra) {
    Parametros(kMes, 0, 0, caja_, 0.006);
    ResumenPrueba r;
    // Alfa and Beta share this summary. Only Alfa keeps the 30.000 of family allowance, with two
    // dependants in bracket 1.
    r.imponPrev = 500'001;
    r.asigFam = 30'000;
    const int32_t alfa = Alta("ALFA", 11111111, r, 1);
    Exec("UPDATE Sueldos SET NCargasFam=2, TramoAsigFam=1 WHERE idEmpl=" + std::to_string(alfa));
    r.asigFam = 0;
    Alta("BETA", 22222222, r, 1);
    ASSERT_TRUE(LoadMesEmpr(Payroll(), kMes, Payroll().gMesEmpr));

    FrmAnexoCaja f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Anexo Los Andes");
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot1")->TextMatrix(0, kCjFonasa), "6.000");
    // Ctrl+C on the grid copies what is shown, and the copy must match the hand-written file byte
    // for byte.
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copiado, ReadFileBytes(fs::path(QSR_ESPERADO) / "AnexoCajaMarzo.txt"));
}

TEST_F(AnexosVentanasTest, AnexoMutualSoloCopiaConElBotonActivoYListaLicencias) {
    const int32_t mutual = static_cast<int32_t>(Num("SELECT idMutual as N FROM Mutual WHERE Mutual='Mutual de Seguridad'"));
    // The mutual's 0.0093 reaches the copy as "MUTUAL 0,93%".
    Parametros(kMes, mutual, 0.0093, 0, 0);
    ResumenPrueba r;
    r.segAcc = 9'300;
    Alta("ALFA", 11111111, r, 1);
    // Beta has no accident insurance and a leave of 31 days from the 1st of March. After Buscar
    // with leaves ticked, Beta is listed with 0 taxable pay.
    const int32_t beta = Alta("BETA", 22222222, ResumenPrueba{.segAcc = 0}, 1);
    Exec("INSERT INTO Licencias (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa) VALUES (" + std::to_string(beta) +
         ", 202403, 1, 31, " + E() + ")");
    ASSERT_TRUE(LoadMesEmpr(Payroll(), kMes, Payroll().gMesEmpr));

    FrmAnexoMutual f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Anexo Mutual Mutual de Seguridad");
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->TextMatrix(0, kMuRut), "1 ");
    // Ticking leaves makes the list stale. The copy button is disabled, and Ctrl+C copies nothing
    // and does not beep until Buscar runs again.
    Ctl<QCheckBox>(f, "Ck_Lic")->setChecked(true);
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());
    EXPECT_TRUE(Sink().beeps.empty());
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(grid->TextMatrix(2, kMuNombre), "Beta Uno, Ana");
    EXPECT_EQ(grid->TextMatrix(2, kMuImponible), "0");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_NE(copiado.find("MUTUAL 0,93%\t\t9.300\t"), std::string::npos) << copiado;
    EXPECT_NE(copiado.find("Ley 21.227 \t"), std::string::npos) << copiado;
}

TEST_F(AnexosVentanasTest, AnexoApvOfreceTodasLasInstituciones) {
    ResumenPrueba r;
    r.apv = 50'000;
    const int32_t id = Alta("ALFA", 11111111, r, 1);
    Exec("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, idEmpresa, ValorAPVPs) VALUES (202403, " + std::to_string(id) +
         ", (SELECT idAPV FROM NombresAPV WHERE APV='Habitat'), " + E() + ", 50000)");
    FrmAnexoAPV f;
    auto* apv = Ctl<QComboBox>(f, "Cb_APV");
    // "(Todas)" is the first entry and the one chosen on opening, and named institutions such as
    // Habitat follow it. The totals come from the 50.000 in ValorAPVPs.
    EXPECT_EQ(Utf8(apv->itemText(0)), "(Todas)");
    EXPECT_EQ(Utf8(apv->currentText()), "(Todas)");
    EXPECT_GE(apv->findText(QStringLiteral("Habitat")), 1);
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->TextMatrix(0, kApAPV), "50.000");
    // Stale: the copy key does nothing, not even a beep.
    apv->setCurrentIndex(apv->findText(QStringLiteral("Habitat")));
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());
    EXPECT_TRUE(Sink().beeps.empty());
}

TEST_F(AnexosVentanasTest, PlanillasSinProgramaNoGeneranYConProgramaAbrenLaPlanilla) {
    // The spreadsheet program and the working folder are global. They are saved here and put back
    // at the end of the test.
    const ExtInfo antes = ExtXls;
    const std::string trabajo = QelEnv.WorkDir;
    QelEnv.WorkDir = (dir_ / "trabajo").string();
    const int32_t habitat = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Habitat'"));
    Exec("INSERT INTO UF (AnoMes, ValorUF) VALUES (202403, 37000)");
    ResumenPrueba r;
    Alta("ALFA", 11111111, r, 1, habitat);

    // With no spreadsheet program, opening the AFP window tells the clerk so and leaves bt_Ok
    // disabled.
    ExtXls = ExtInfo{};
    {
        FrmPlanillaAFP f;
        EXPECT_EQ(Sink().Last(), "No hay un programa definido para abrir archivos con extensión .xls o .xlsx.");
        EXPECT_FALSE(Activo(f, "bt_Ok"));
    }
    const fs::path registro = dir_ / "abiertos.txt";
    const fs::path script = dir_ / "abre.sh";
    // A script stands in for the spreadsheet program: it appends each call's arguments as one line
    // to registro. owner_all makes it executable.
    WriteFileBytes(script, "#!/bin/sh\necho \"$@\" >> '" + registro.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    ExtXls.Found = true;
    ExtXls.OpenCmd = script.string();
    {
        FrmPlanillaAFP f;
        EXPECT_EQ(Utf8(f.windowTitle()), "Planillas A.F.P.");
        auto* lista = Ctl<QListWidget>(f, "Ls_Afp");
        ASSERT_EQ(lista->count(), 1);
        EXPECT_EQ(Utf8(lista->currentItem()->text()), "Habitat");
        auto* np = Ctl<QCheckBox>(f, "Ch_DecNoPago");
        np->setChecked(true);
        // Choosing another year clears Ch_DecNoPago, so the test returns to 2024 and ticks it
        // again before generating.
        Ctl<QComboBox>(f, "cb_Ano")->setCurrentIndex(0);  // another year unchecks it
        EXPECT_FALSE(np->isChecked());
        Ctl<QComboBox>(f, "cb_Ano")->setCurrentIndex(Ctl<QComboBox>(f, "cb_Ano")->findText(QStringLiteral("2024")));
        np->setChecked(true);
        Pulsa(f, "bt_Ok");
        const std::string salida = QelEnv.WorkDir + "/Declarac/76543210/NPHabitat_202403.xlsx";
        EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Fn")->text()), salida);
        // registro holds exactly the generated path and one newline, so the program was started
        // once, on the file shown in tx_Fn.
        EXPECT_EQ(ReadFileBytes(registro), salida + "\n");
        EXPECT_TRUE(Activo(f, "bt_Ok"));
    }
    {
        FrmPlanillaIsapres f;
        EXPECT_EQ(Utf8(f.windowTitle()), "Planillas Isapres");
        EXPECT_EQ(Ctl<QListWidget>(f, "Ls_Isapres")->count(), 0);  // FONASA is never listed
    }
    ExtXls = antes;
    QelEnv.WorkDir = trabajo;
}

// Each menu item must exist, point at its window by name, and that name must be registered as a
// window after RegistraVentanasReportes.
TEST(RegistroAnexosTest, LosMenusAbrenLosAnexosYLasPlanillas) {
    RegistraVentanasReportes();
    const std::pair<const char*, const char*> menus[] = {
        {"MR_AnexoINP", "FrmAnexoINP"},     {"MR_AnexoMutual", "FrmAnexoMutual"},
        {"MR_AnexoCaja", "FrmAnexoCaja"},   {"MR_AnexoAPV", "FrmAnexoAPV"},
        {"MR_PlanAFP", "FrmPlanillaAFP"},   {"MR_PlanIsapre", "FrmPlanillaIsapres"}};
    for (const auto& [item, destino] : menus) {
        const MenuDef* d = BuscaMenuDef(item, -1);
        ASSERT_NE(d, nullptr) << item;
        EXPECT_STREQ(d->destino, destino);
        EXPECT_TRUE(HayVentana(destino)) << destino;
    }
}

}  // namespace
}  // namespace qsr::test
