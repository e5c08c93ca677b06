// The cost-centre windows driven as a clerk would, offscreen: the menu
// entries reach them, the tree reads a level only when it opens and
// deletes and moves through its buttons, the shares window refuses totals
// other than 100 and a closed month, and the report shows and prints its
// totals line.  QSR_CAPTURAS names a folder for pictures to look at.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "costcentres/FixtureCCostos.h"
#include "print/PdfText.h"
#include "support/qtmain/CifraMalEscrita.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DialogoEdicion.h"
#include "ui/FEd3Grid.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/costcentres/FrmCCostoAdv.h"
#include "ui/costcentres/FrmEmplCCAdv.h"
#include "ui/costcentres/FrmLstCCostosAdv.h"
#include "ui/costcentres/FrmNivMaxCCostosAdv.h"
#include "ui/costcentres/FrmPartCCostos.h"
#include "ui/costcentres/FrmRepCCostosAdv.h"
#include "ui/costcentres/FrmTrCCostosAdv.h"
#include "ui/costcentres/RegistroCCostos.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

// Builds a two-level tree: NORTE (0100) with NORTE UNO (0101) and NORTE DOS (0102), and SUR (0200)
// with SUR UNO (0201), plus one employee, Ana. The message sink starts empty so each test sees
// only its own messages.
class FrmCCostosTest : public CCostosTest {
protected:
    void SetUp() override {
        CCostosTest::SetUp();
        // Two is the maximum level, so the level-2 centres are the last level.
        NivelMaximo(2);
        norte_ = Centro("0100", 1, 0, "NORTE");
        n1_ = Centro("0101", 2, norte_, "NORTE UNO", "N1");
        n2_ = Centro("0102", 2, norte_, "NORTE DOS", "N2");
        sur_ = Centro("0200", 1, 0, "SUR");
        s1_ = Centro("0201", 2, sur_, "SUR UNO", "S1");
        ana_ = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
        Sink().Clear();
    }
    void TearDown() override {
        // Print tests install a dialog hook. It is cleared here so it cannot outlive its test.
        SetPrintDialogHook(nullptr);
        CCostosTest::TearDown();
    }
    // Returns the QSR_CAPTURAS folder, or an empty string when the variable is unset.
    static std::string Captura() {
        const char* c = std::getenv("QSR_CAPTURAS");
        return c ? std::string(c) : std::string();
    }
    int32_t norte_ = 0, n1_ = 0, n2_ = 0, sur_ = 0, s1_ = 0, ana_ = 0;
};

TEST_F(FrmCCostosTest, MenuEntriesOpenTheirWindows) {
    RegistraVentanasCCostos();
    for (const char* item : {"MCA_DiagCCostosAdv", "MCA_PartCCostosAdv", "MCA_RepCCostos", "MCA_RepEmpleados"}) {
        const MenuDef* m = BuscaMenuDef(item);
        ASSERT_NE(m, nullptr) << item;
        // Each menu entry names a destination that must be a registered window after
        // RegistraVentanasCCostos.
        EXPECT_TRUE(HayVentana(m->destino)) << item << " -> " << m->destino;
    }
}

TEST_F(FrmCCostosTest, TreeReadsLevelsLazilyDeletesAndMoves) {
    FrmTrCCostosAdv f(nullptr, FrmTrCCostosAdv::kEditor, false, true);
    QStandardItem* raiz = f.modelo->item(0);
    ASSERT_NE(raiz, nullptr);
    ASSERT_EQ(raiz->rowCount(), 2);
    QStandardItem* norte = raiz->child(0);
    EXPECT_EQ(Utf8(norte->text()), "NORTE");
    // Not read until it opens: one marker child.
    ASSERT_EQ(norte->rowCount(), 1);
    EXPECT_EQ(Utf8(norte->child(0)->text()), "*");
    // Opening the node replaces the marker with the two level-2 centres.
    f.Expande(norte);
    ASSERT_EQ(norte->rowCount(), 2);
    EXPECT_EQ(Utf8(norte->child(0)->text()), "[N1] NORTE UNO");

    // Moving NORTE UNO down exchanges its code with NORTE DOS.
    f.Selecciona(norte->child(0));
    // After the exchange the selection still follows NORTE UNO, now coded 0102.
    Pulsa(f, "Bt_BajarCCosto");
    EXPECT_EQ(Codigo(n1_), "0102");
    EXPECT_EQ(Codigo(n2_), "0101");
    QStandardItem* sel = f.Seleccionado();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(Utf8(sel->text()), "[N1] NORTE UNO");

    // Deleting SUR (one centre under it, no shares) asks, then removes both.
    f.Selecciona(raiz->child(1));
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Del");
    EXPECT_NE(Sink().Last().find("se eliminarán todos los centros de costo"), std::string::npos) << Sink().Last();
    // The level-1 centre and the centre under it are both gone from the table.
    EXPECT_EQ(Int("SELECT Count(*) FROM CCostosAdv WHERE Codigo LIKE '02%'"), 0);
    EXPECT_EQ(raiz->rowCount(), 1);

    // The search marks the last-level match.
    f.Tx_Item->setText(QStr("dos"));
    // "dos" finds "NORTE DOS", so the search ignores case.
    f.Bt_Search_Click();
    EXPECT_EQ(Sink().Last(), "Se encontró un centro de costo que calza con la búsqueda realizada.");
    ASSERT_NE(f.Seleccionado(), nullptr);
    EXPECT_EQ(Utf8(f.Seleccionado()->text()), "[N2] NORTE DOS");
}

TEST_F(FrmCCostosTest, PickerRefusesUpperLevelsAndInactiveCentres) {
    // NORTE DOS is made inactive before the window opens.
    Exec("UPDATE CCostosAdv SET Estado=0 WHERE IdCCostoAdv=" + std::to_string(n2_));
    FrmTrCCostosAdv f(nullptr, FrmTrCCostosAdv::kSeleccion, false, false);
    QStandardItem* norte = f.modelo->item(0)->child(0);
    f.Selecciona(norte);
    Pulsa(f, "Bt_Sel");
    EXPECT_EQ(Sink().Last(), "Debe seleccionar un centro de costo de último nivel.");
    f.Expande(norte);
    f.Selecciona(norte->child(1));
    Pulsa(f, "Bt_Sel");
    EXPECT_EQ(Sink().Last(), "Este centro de costo no está activo.");
    // Rc stays 0 while every choice is refused. It becomes 1 once a last-level active centre is
    // chosen, and Reg then holds that centre.
    EXPECT_EQ(f.Rc(), 0);
    f.Selecciona(norte->child(0));
    Pulsa(f, "Bt_Sel");
    EXPECT_EQ(f.Rc(), 1);
    EXPECT_EQ(f.Reg().Codigo, "0101");
}

TEST_F(FrmCCostosTest, SharesWindowChecksTotalsAndClosedMonths) {
    Parte(ana_, 202403, n1_, 60);
    Parte(ana_, 202403, s1_, 30);
    {
        FrmPartCCostos f;
        FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        EXPECT_EQ(f.MesMostrado(), 202403);
        EXPECT_EQ(g->TextMatrix(1, 1), "Araya Soto, Ana");
        // The total column shows the sum 60 + 30 = 90, with a decimal comma.
        EXPECT_EQ(g->TextMatrix(1, 2), "90,00");
        // Another month chosen without a new search: the save still goes to
        // the month shown.
        CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 4);
        // Raising the second share to 40 makes 100; 50 is refused at save.
        std::string t = "50";
        int16_t cancel = 1;
        int32_t kind = 0;
        // The share column of the second centre group, three columns past where the group starts.
        const int32_t pje2 = FrmPartCCostos::ColGrupo(1) + 3;
        f.BeforeEdit(1, pje2, kind);
        EXPECT_EQ(kind, kEditText);
        f.AfterEdit(1, pje2, t, cancel);
        // 60 + 50 gives 110, which the cell accepts and the save refuses.
        EXPECT_EQ(g->TextMatrix(1, 2), "110,00");
        EXPECT_FALSE(f.bt_Aceptar_Click());
        EXPECT_EQ(Sink().Last(), "ADVERTENCIA: En el registro 1 el porcentaje excede el 100%");
        t = "40";
        f.AfterEdit(1, pje2, t, cancel);
        EXPECT_TRUE(f.bt_Aceptar_Click()) << Sink().Last();
    }
    // The shares are saved under 202403 even though cb_Mes was moved to 4, and nothing is written
    // under 202404.
    EXPECT_EQ(Int("SELECT Count(*) FROM EmplCCostosAdv WHERE AnoMes=202403 AND Porcentaje=40"), 1);
    EXPECT_EQ(Int("SELECT Count(*) FROM EmplCCostosAdv WHERE AnoMes=202404"), 0);

    // A closed month opens no editor and refuses delete and copy.
    Exec("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=202403 AND idEmpresa=" + E());
    ASSERT_EQ(Int("SELECT Count(*) FROM AnoMesEmpr WHERE Cierre=1 AND AnoMes=202403 AND idEmpresa=" + E()), 1);
    Payroll().usuario.Privilegios = PrivIngRemu;
    FrmPartCCostos f;
    ASSERT_TRUE(f.MesCerrado());
    int32_t kind = -1;
    f.BeforeEdit(1, FrmPartCCostos::ColGrupo(0) + 3, kind);
    EXPECT_EQ(kind, kEditNone);
    f.bt_Del_Click();
    EXPECT_NE(Sink().Last().find("No puede eliminar registros de participación"), std::string::npos);
    f.Bt_Copy_Click();
    EXPECT_NE(Sink().Last().find("No puede copiar participaciones"), std::string::npos);
}

// One row per employee, not per name: another Ana Araya Soto is taken
// beside Ana, and Ana herself is still refused.
TEST_F(FrmCCostosTest, SharesWindowTakesANamesakeAndRefusesTheSameEmployee) {
    // A second employee with the same names but another RUT.
    const int32_t otraAna = Empleado({"ARAYA", "SOTO", "ANA", 15678901});
    Parte(ana_, 202403, n1_, 60);
    FrmPartCCostos f;
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_EQ(g->TextMatrix(1, 0), std::to_string(ana_));
    ASSERT_GE(g->Rows(), 3);
    QComboBox* lista = g->ColList(1);
    // Chooses an employee in the name column's list by id and hands its text to AfterEdit on row
    // 2. It returns the cancel flag: 2 when the row is refused, and unchanged at 1 when it is
    // taken.
    const auto elige = [&](int32_t idEmpl) {
        lista->setCurrentIndex(lista->findData(idEmpl));
        std::string t = Utf8(lista->currentText());
        int16_t cancel = 1;
        f.AfterEdit(2, 1, t, cancel);
        return cancel;
    };
    Sink().Clear();
    EXPECT_EQ(elige(ana_), 2);
    EXPECT_EQ(Sink().Last(), "Ya existe este empleado en la lista");
    Sink().Clear();
    EXPECT_EQ(elige(otraAna), 1);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    // Column 0 holds the employee id, so the two Anas are told apart by id, not by name.
    EXPECT_EQ(g->TextMatrix(2, 0), std::to_string(otraAna));
}

// A share typed wrong ("6,,0", "3-0": keys the cell lets through) is
// refused with the number message; the share stays and its pair is not
// marked, where it used to be stored as 0.
TEST_F(FrmCCostosTest, SharesWindowRefusesAShareThatIsNoNumber) {
    Parte(ana_, 202403, n1_, 60);
    Parte(ana_, 202403, s1_, 30);
    FrmPartCCostos f;
    const struct {
        int32_t grupo;
        const char* escrito;
        double valor;
    } casos[] = {{0, "6,,0", 60}, {1, "3-0", 30}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        const int32_t col = FrmPartCCostos::ColGrupo(c.grupo);
        // The helper receives the grid, the edit callbacks, row 1, the share column, the text
        // typed, the value that must remain, and the column at ColGrupo + 4.
        CompruebaCifraRechazada(
            Ctl<FEd3Grid>(f, "Grid"), [&f](int32_t r, int32_t k, int32_t& kind) { f.BeforeEdit(r, k, kind); },
            [&f](int32_t r, int32_t k, std::string& t, int16_t& x) { f.AfterEdit(r, k, t, x); }, 1, col + 3,
            c.escrito, c.valor, col + 4);
    }
    // The total is unchanged at 60 + 30 = 90 after both refusals.
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, 2), "90,00");
}

// The shares print on portrait paper while fewer than four centres per
// employee are shown, across the page from four on; the printer keeps its
// own orientation afterwards.
TEST_F(FrmCCostosTest, SharesPrintAcrossThePageFromFourCentres) {
    Parte(ana_, 202403, n1_, 60);
    Parte(ana_, 202403, s1_, 40);
    const std::string pdf = (dir_ / "partes.pdf").string();
    // The dialog hook sends the print to a PDF and asks for portrait, so only the window's own
    // choice can make the pages landscape.
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        p.setPageOrientation(QPageLayout::Portrait);
        return int(QDialog::Accepted);
    });
    // Reads "Page size: W x H" from pdfinfo and returns whether the page is wider than it is tall.
    // If the line is missing, both stay 0 and the result is false.
    const auto apaisado = [&pdf] {
        QProcess p;
        p.start("pdfinfo", {QStr(pdf)});
        p.waitForFinished();
        const std::string info = p.readAllStandardOutput().toStdString();
        const auto i = info.find("Page size:");
        double ancho = 0, alto = 0;
        if (i != std::string::npos) std::sscanf(info.c_str() + i + 10, " %lf x %lf", &ancho, &alto);
        return ancho > alto;
    };
    for (const int n : {3, 4}) {
        FrmPartCCostos f;
        CbSelData(Ctl<QComboBox>(f, "Cb_NCCostos"), n);
        // The file is removed so the existence check reflects only this round's print.
        std::filesystem::remove(pdf);
        // Wider than the page: printed in strips, the two columns kept.
        Sink().Clear();
        Sink().answers = {vbYes, vbYes};
        f.bt_Prt->click();
        ASSERT_TRUE(std::filesystem::exists(pdf)) << n << " " << Sink().Last();
        EXPECT_EQ(apaisado(), n >= 4) << n;
        // Whatever orientation the print used, the shared printer is back to portrait afterwards.
        EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait) << n;
    }
}

// F2 opens the current cell from the moment the shares are shown; closing
// the window with changed shares asks whether to save them (the save's
// checks still hold), and Cancelar drops them without a question.
TEST_F(FrmCCostosTest, SharesWindowF2AndCloseQuestion) {
    Parte(ana_, 202403, n1_, 60);
    Parte(ana_, 202403, s1_, 40);
    const int32_t pje1 = FrmPartCCostos::ColGrupo(0) + 3;
    const int32_t pje2 = FrmPartCCostos::ColGrupo(1) + 3;
    // Selects a cell of row 1, opens it with F2, types the text and commits it. The ASSERT inside
    // returns only from the lambda.
    auto teclea = [](FEd3Grid* g, int32_t col, const char* texto) {
        g->SetRow(1);
        g->SetCol(col);
        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(g->IsEditing());
        g->TextEditor()->setText(QString::fromUtf8(texto));
        g->CommitEdit();
    };
    {
        FrmPartCCostos f;
        f.show();
        FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        EXPECT_TRUE(g->IsEditing());
        EXPECT_EQ(g->Row(), 1);
        g->CancelEdit();
        teclea(g, pje2, "30");
        // Typing 30 over the 40 makes the total 60 + 30 = 90.
        EXPECT_EQ(g->TextMatrix(1, 2), "90,00");
        Sink().Clear();
        // Cancel at the save question keeps the window open with the changes.
        Sink().answers = {vbCancel};
        f.close();
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        Sink().answers = {vbYes};
        f.close();
        // Yes runs the save's checks, and a 90 total is refused, so the window stays.
        EXPECT_EQ(Sink().Last(), "En el registro 1 el porcentaje es inferior a 100%");
        EXPECT_TRUE(f.isVisible());
        Sink().Clear();
        // Cerrar drops the changes without a question, so the stored share is still 40.
        Pulsa(f, "bt_Cerrar");
        EXPECT_TRUE(Sink().shown.empty());
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(Int("SELECT Count(*) FROM EmplCCostosAdv WHERE AnoMes=202403 AND Porcentaje=40"), 1);
    FrmPartCCostos f;
    f.show();
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    g->setFocus();
    // 65 + 35 = 100 passes the save's checks, so answering Yes saves and closes the window as
    // accepted.
    teclea(g, pje1, "65");
    teclea(g, pje2, "35");
    Sink().Clear();
    Sink().answers = {vbYes};
    f.close();
    EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Int("SELECT Count(*) FROM EmplCCostosAdv WHERE AnoMes=202403 AND Porcentaje=65"), 1);
    EXPECT_EQ(Int("SELECT Count(*) FROM EmplCCostosAdv WHERE AnoMes=202403 AND Porcentaje=35"), 1);
}

TEST_F(FrmCCostosTest, ReportShowsAndPrintsItsTotals) {
    // One month of payroll summary for Ana: base pay and total earnings of 1,000,000 and a net pay
    // of 800,000.
    Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotalHaberes, Liquido, SegCesEmpl, APVCEmpr,"
         " CotSisEmpr, SegAcc, ValNoTrab, DescAtraso, TotNoTribut) VALUES (" +
         E() + ", " + std::to_string(ana_) + ", 202403, 1000000, 1000000, 800000, 0, 0, 0, 0, 0, 0, 0)");
    Parte(ana_, 202403, n1_, 70);
    Parte(ana_, 202403, s1_, 30);
    Payroll().usuario.RolPrivado = false;
    FrmRepCCostosAdv f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Reporte por Centro de Costo Avanzado");
    FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
    FlexGrid* tot = Ctl<FlexGrid>(f, "GridTot");
    ASSERT_EQ(f.Filas().size(), 2u);  // the last level: NORTE UNO and SUR UNO
    EXPECT_EQ(g->TextMatrix(1, 1), "NORTE UNO");
    // NORTE UNO's 70 % share of 1,000,000 is 700,000.
    EXPECT_EQ(g->TextMatrix(1, 2), "700.000");
    EXPECT_EQ(g->TextMatrix(1, 5), "140.000");  // 70 % of 1.000.000 - 800.000
    EXPECT_EQ(tot->TextMatrix(0, 1), "TOTAL");
    EXPECT_EQ(tot->TextMatrix(0, 4), "1.000.000");

    const std::string pdf = (dir_ / "ccostos.pdf").string();
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    Sink().answers = {vbYes};
    f.bt_Prt_Click();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string texto;
    // The pages are joined so that each search runs over the whole document.
    for (const std::string& p : PdfPages(pdf)) texto += p;
    EXPECT_NE(texto.find("TOTAL"), std::string::npos) << texto;
    EXPECT_NE(texto.find("NORTE UNO"), std::string::npos);
    // When a capture folder is set, the PDF is copied there to be looked at.
    if (!Captura().empty())
        std::filesystem::copy_file(pdf, Captura() + "/FrmRepCCostosAdv.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(FrmCCostosTest, EditorMaximumLevelAndList) {
    RegCCostoAdv r;
    // The code "*" opens the editor for a new centre. The suggested code is "03-00", the next
    // level-1 code after 0100 and 0200.
    r.Codigo = "*";
    r.Nivel = 1;
    FrmCCostoAdv e(nullptr, 1, r);
    EXPECT_EQ(Utf8(e.windowTitle()), "Nuevo Centro de Costo Avanzado");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(e, "Tx_Codigo")->text()), "03-00");
    Pulsa(e, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "Falta ingresar la descripción de la cuenta.");
    Ctl<QLineEdit>(e, "Tx_Descripcion")->setText(QStr("Centro"));
    Ctl<QLineEdit>(e, "Tx_NombreCorto")->setText(QStr("ce"));
    Pulsa(e, "bt_Ok");
    EXPECT_EQ(e.Resultado(), 1);
    // The short name typed as "ce" is stored in upper case, under the code without its dash.
    EXPECT_EQ(Text("SELECT Nombre FROM CCostosAdv WHERE Codigo='0300'"), "CE");

    FrmNivMaxCCostosAdv n;
    Ctl<QLineEdit>(n, "Tx_NivMax")->setText("6");
    Pulsa(n, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "El nivel máximo permitido es 5.");
    Ctl<QLineEdit>(n, "Tx_NivMax")->setText("1");
    Pulsa(n, "bt_Ok");
    // The maximum level cannot drop below 2 while level-2 centres exist, and it stays 2.
    EXPECT_EQ(Sink().Last(),
              "Debe eliminar los centros de costo de los niveles inferiores antes de disminuir el nivel.");
    EXPECT_EQ(CCAdv().NivMaxCCAdv, 2);

    FrmLstCCostosAdv l;
    FlexGrid* g = Ctl<FlexGrid>(l, "Grid");
    // NORTE, its two centres, a separator, SUR and its centre, a separator, the new one.
    EXPECT_EQ(g->TextMatrix(1, 0), "01-00");
    // Level-2 descriptions are indented with three spaces and shown in mixed case.
    EXPECT_EQ(g->TextMatrix(2, 2), "   Norte Uno");
    EXPECT_EQ(g->TextMatrix(4, 3), "*******");
    EXPECT_EQ(g->TextMatrix(5, 5), "B");
}

TEST_F(FrmCCostosTest, EmployeesByCentreListsTheMonthsShares) {
    Parte(ana_, 202403, n1_, 66.5);
    Parte(ana_, 202403, s1_, 33.5);
    FrmEmplCCAdv f;
    FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(1, 0), "11.111.111-1");
    EXPECT_EQ(g->TextMatrix(1, 1), "Araya Soto, Ana");
    EXPECT_EQ(g->TextMatrix(1, 2), "NORTE UNO");
    // Shares are shown with a decimal comma, and 66.5 appears as "66,5".
    EXPECT_EQ(g->TextMatrix(1, 3), "66,5");
    EXPECT_EQ(g->TextMatrix(2, 3), "33,5");
}

}  // namespace
}  // namespace qsr::test
