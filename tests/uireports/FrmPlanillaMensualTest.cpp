// The monthly payroll sheet window driven as a clerk would, on the company
// of PlanillaFixture.h: the opening on the working month, stale and loaded
// states, the names option, the copy and the summary as the files written
// by hand from the sheet's headings, the print, and its menu entries.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QComboBox>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "common/Ini.h"
#include "common/MailLink.h"
#include "common/Texto.h"
#include "payroll/ConfigLoaders.h"
#include "print/PdfText.h"
#include "reports/PlanillaFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/reports/FrmPlanillaMensual.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

std::string EsperadoPlanillaMensual(const char* nombre) { return ReadFileBytes(std::string(QSR_ESPERADO) + "/" + nombre); }

class PlanillaVentanaTest : public PlanillaFixture {
protected:
    void SetUp() override {
        PlanillaFixture::SetUp();
        Payroll().opciones.NoDescSisPat = false;
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        SetAbreVentana("FrmResLibRemu.FView", AbreVentanaArgsFn{});
        PlanillaFixture::TearDown();
    }
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    static void Elige(const QWidget& f, const char* combo, const std::string& texto) {
        auto* c = Ctl<QComboBox>(f, combo);
        const int i = c->findText(QStr(texto));
        ASSERT_GE(i, 0) << texto;
        c->setCurrentIndex(i);
    }
    std::string copiado;
};

TEST_F(PlanillaVentanaTest, AbreElMesDeTrabajoCargadoYQuedaDesactualizadoAlElegir) {
    FrmPlanillaMensual f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Planilla Mensual de Sueldos - Comercial los Aromos Ltda.");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Marzo");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->itemText(0)), "(todos)");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2024");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "Cb_CCosto")->currentText()), "(todos)");
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    for (const char* b : {"bt_Prt", "Bt_CopyExcel", "Bt_Resumen"}) EXPECT_TRUE(Activo(f, b)) << b;
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    auto* tot = Ctl<FlexGrid>(f, "GridTot");
    EXPECT_EQ(grid->TextMatrix(2, 0), "Araya Soto, Ana");
    EXPECT_EQ(tot->TextMatrix(0, kPlLeyesSociales), "481.800");
    // The code column stays hidden: every RUT has one employee record.
    EXPECT_EQ(grid->ColWidth(kPlCodigo), 0);
    // The totals keep the sheet's columns, also its variable ones.
    EXPECT_EQ(tot->Cols(), grid->Cols());
    EXPECT_EQ(tot->ColWidth(75), grid->ColWidth(75));

    // Another month: stale, the rows stay, nothing copies.
    Elige(f, "cb_Mes", "Mayo");
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    for (const char* b : {"bt_Prt", "Bt_CopyExcel", "Bt_Resumen"}) EXPECT_FALSE(Activo(f, b)) << b;
    EXPECT_EQ(grid->TextMatrix(2, 0), "Araya Soto, Ana");
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());
    // May has no results: filler rows only, zero totals; print and summary
    // only beep.
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(grid->TextMatrix(2, 0), "");
    EXPECT_GT(grid->Rows(), 3);
    EXPECT_EQ(tot->TextMatrix(0, kPlRut), " 0");
    EXPECT_EQ(tot->TextMatrix(0, kPlSueldoBase), "0");
    Sink().Clear();
    Pulsa(f, "bt_Prt");
    Pulsa(f, "Bt_Resumen");
    EXPECT_EQ(Sink().beeps, (std::vector<int32_t>{vbExclamation, vbExclamation}));

    // The whole year: one row per employee and month, the month shown.
    Elige(f, "cb_Mes", "(todos)");
    Pulsa(f, "bt_Buscar");
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_EQ(tot->TextMatrix(0, kPlRut), " 8");
    EXPECT_EQ(grid->ColWidth(kPlMes), 400);
    EXPECT_EQ(grid->TextMatrix(3, kPlMes), "4");
}

TEST_F(PlanillaVentanaTest, LosTotalesSiguenAlGridAlDesplazarYAlCambiarDeTamano) {
    FrmPlanillaMensual f;
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    auto* tot = Ctl<FlexGrid>(f, "GridTot");
    f.show();
    grid->horizontalScrollBar()->setValue(20);
    EXPECT_GT(grid->LeftCol(), 1);
    EXPECT_EQ(tot->LeftCol(), grid->LeftCol());

    f.resize(1000, 700);
    EXPECT_EQ(tot->Top(), grid->Top() + grid->Height() + 30);
    EXPECT_EQ(grid->Width(), 1000 * kTwipsPerPixel - 2 * grid->Left());
    // Never lower than a grid of 1000 twips with its totals.
    f.resize(1000, 50);
    EXPECT_GE(grid->Height(), 1000);
    EXPECT_GE(f.height() * kTwipsPerPixel, grid->Top() + 1000 + 30 + tot->Height());
    // Ticking the names widens two columns: the totals follow at once.
    Ctl<QCheckBox>(f, "ch_VerNombAFPIsapre")->setChecked(true);
    for (int32_t c = 0; c < grid->Cols(); ++c) EXPECT_EQ(tot->ColWidth(c), grid->ColWidth(c)) << c;
    Ctl<QCheckBox>(f, "ch_VerNombAFPIsapre")->setChecked(false);
}

TEST_F(PlanillaVentanaTest, LaOpcionDeNombresSeGuardaYDesactualizaAlMarcarla) {
    OpcVer.VerNombAFPIsapre = 0;
    FrmPlanillaMensual f;
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    auto* ch = Ctl<QCheckBox>(f, "ch_VerNombAFPIsapre");
    EXPECT_FALSE(ch->isChecked());
    EXPECT_EQ(grid->ColWidth(kPlNombAFP), 0);

    ch->setChecked(true);
    EXPECT_EQ(grid->ColWidth(kPlNombAFP), 1200);
    EXPECT_EQ(grid->ColWidth(kPlNombIsapre), 1200);
    EXPECT_EQ(grid->TextMatrix(1, kPlNombIsapre), "Isapre");
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->ColWidth(kPlNombAFP), 1200);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_EQ(OpcVer.VerNombAFPIsapre, 1);
    EXPECT_EQ(ReadIni(IniFile, "Opciones", "VerNombAFPIsapre", "0"), "1");
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(grid->TextMatrix(2, kPlNombIsapre), "Fonasa");

    // Clearing it hides the names and keeps the sheet loaded.
    ch->setChecked(false);
    EXPECT_EQ(grid->ColWidth(kPlNombAFP), 0);
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_EQ(ReadIni(IniFile, "Opciones", "VerNombAFPIsapre", "1"), "0");

    // The next opening starts with the box as last left.
    ch->setChecked(true);
    FrmPlanillaMensual otra;
    EXPECT_TRUE(Ctl<QCheckBox>(otra, "ch_VerNombAFPIsapre")->isChecked());
    EXPECT_FALSE(Activo(otra, "bt_Buscar"));
    EXPECT_EQ(Ctl<FlexGrid>(otra, "Grid")->TextMatrix(2, kPlNombAFP).empty(), false);
    OpcVer.VerNombAFPIsapre = 0;
}

TEST_F(PlanillaVentanaTest, CopiaYResumenComoLosArchivosEsperados) {
    FrmPlanillaMensual f;
    Elige(f, "Cb_CCosto", "(sin Centro de Costo)");
    Pulsa(f, "bt_Buscar");
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado, EsperadoPlanillaMensual("PlanillaSinCentroMarzo.txt"));

    // The copy key: the caption, the period and no totals.
    copiado.clear();
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(copiado.substr(0, copiado.find("\r\n\t")),
              "Planilla Mensual de Sueldos - Comercial los Aromos Ltda.\r\nMes:\tMarzo 2024\t\tC. Costo:\t"
              "(sin Centro de Costo)");
    EXPECT_EQ(copiado.find("Totales"), std::string::npos);

    ArgsVentana dado;
    SetAbreVentana("FrmResLibRemu.FView", [&dado](QWidget*, const ArgsVentana& a) {
        dado = a;
        return 2;
    });
    Pulsa(f, "Bt_Resumen");
    EXPECT_EQ(dado.anoMes, 202403);
    EXPECT_EQ(dado.idCCosto, -2);
    EXPECT_EQ(dado.texto, "(sin Centro de Costo)");
    EXPECT_EQ(dado.titulo, "Resumen Planilla Mensual de Sueldos - Comercial los Aromos Ltda.");
    std::string filas;
    for (const auto& [concepto, valor] : dado.filas) filas += concepto + "\t" + valor + "\r\n";
    EXPECT_EQ(filas, EsperadoPlanillaMensual("ResumenPlanillaSinCentro.txt"));

    // "(todos)": the year alone.
    Elige(f, "cb_Mes", "(todos)");
    Pulsa(f, "bt_Buscar");
    Pulsa(f, "Bt_Resumen");
    EXPECT_EQ(dado.anoMes, 2024);
}

TEST_F(PlanillaVentanaTest, ImprimeApaisadoYDejaLaImpresoraComoEstaba) {
    const std::string pdf = (dir_ / "planilla.pdf").string();
    FrmPlanillaMensual f;
    Printer().QtPrinter().setPageOrientation(QPageLayout::Portrait);
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    Sink().Clear();
    Sink().answers = {vbYes, vbYes, vbYes};  // wider than the page: go on
    Pulsa(f, "bt_Prt");
    const std::string texto = PdfText(pdf);
    for (const char* s : {"Planilla Mensual de Sueldos - Comercial los Aromos Ltda.", "Marzo 2024",
                          "Araya Soto, Ana", "Gómez Ibáñez, Gloria", "Totales", "5.500.000", "481.800"})
        EXPECT_NE(texto.find(s), std::string::npos) << s;
    EXPECT_EQ(texto.find("Fuentes Herrera"), std::string::npos);
    EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
}

// A long job title shows whole in the window, in the grid's own font, and
// on the printed sheet, which takes the window's widths.
TEST_F(PlanillaVentanaTest, UnCargoLargoSeVeEnteroEnLaVentanaYEnLaHoja) {
    const std::string cargo = "Jefa de Administración y Finanzas";
    Exec("UPDATE Empleados SET Cargo='" + cargo + "' WHERE idEmpl=" + std::to_string(araya_));
    FrmPlanillaMensual f;
    f.show();
    QApplication::processEvents();
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    int32_t fila = -1;
    for (int32_t r = grid->FixedRows(); r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, kPlNombre) == "Araya Soto, Ana") fila = r;
    ASSERT_GT(fila, 0);
    EXPECT_EQ(grid->TextMatrix(fila, kPlCargo), cargo);
    // Two pixels each side of the text, as the grid paints it.
    const int texto = QFontMetrics(grid->font()).horizontalAdvance(QStr(cargo));
    EXPECT_GE(grid->ColWidth(kPlCargo) / kTwipsPerPixel, texto + 4) << grid->ColWidth(kPlCargo);
    // Never more than twice the sheet's 1500.
    EXPECT_LE(grid->ColWidth(kPlCargo), 3000);
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridTot")->ColWidth(kPlCargo), grid->ColWidth(kPlCargo));

    const std::string pdf = (dir_ / "planilla.pdf").string();
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    Sink().answers = {vbYes, vbYes, vbYes};  // wider than the page: go on
    Pulsa(f, "bt_Prt");
    EXPECT_NE(PdfText(pdf).find(cargo), std::string::npos);
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        grid->SetLeftCol(kPlCargo - 2);
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmPlanillaMensual.png")));
        std::filesystem::copy_file(pdf, std::string(capturas) + "/planilla.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(PlanillaVentanaTest, UnErrorDeLaBaseSeInformaYLaVentanaSigueUsable) {
    FrmPlanillaMensual f;
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    Exec("DROP TABLE CredCaja");
    Sink().Clear();
    Elige(f, "cb_Mes", "Abril");
    Pulsa(f, "bt_Buscar");
    // Told once, the grid draws again, the search can be pressed again.
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_NE(Sink().shown.front().text.find("CredCaja"), std::string::npos) << Sink().shown.front().text;
    EXPECT_TRUE(grid->Redraw());
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "bt_Prt"));
}

TEST(RegistroPlanillaTest, ElMenuYElBotonAbrenLaPlanilla) {
    RegistraVentanasReportes();
    const MenuDef* d = BuscaMenuDef("MR_PlanillaMes", -1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->destino, "FrmPlanillaMensual");
    EXPECT_TRUE(HayVentana("FrmPlanillaMensual"));
    bool boton = false;
    for (const BotonDef& b : BotonTabla())
        if (std::string(b.nombre) == "Bt_ResSueldos") boton = std::string(b.item) == "MR_PlanillaMes";
    EXPECT_TRUE(boton);
}

}  // namespace
}  // namespace qsr::test
