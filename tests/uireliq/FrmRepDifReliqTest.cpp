// The differences report window: opened on the working month, its copy
// compared byte for byte with the file written by hand (esperado/), the
// stale state after another choice, and the note of a line without a
// pension fund.
//
// Araya: 200.000 with differences tax 1.300, AFP 21.160, health 14.000 of
// which Caja 2.000, unemployment 1.200 (employer 4.800), SIS 2.980,
// accident 1.860; balance 200.000 - 1.300 - 21.160 - 14.000 - 1.200 =
// 162.340.  Bravo: 100.000 with tax 650, AFP 10.580, health 7.000,
// unemployment 600 (employer 2.400), 3 % 100, SIS 1.490, accident 930;
// balance 81.070.  Both in AFP Modelo and Fonasa, the month insured with the
// Asociación Chilena de Seguridad.
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "common/MailLink.h"
#include "reliq/DifReliq.h"
#include "reliq/FixtureReliq.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/reliq/FrmRepDifReliq.h"

namespace qsr::test {
namespace {

std::string Esperado(const char* nombre) { return ReadFileBytes(std::string(QSR_ESPERADO) + "/" + nombre); }

class FrmRepDifReliqTest : public FixtureReliq {
protected:
    void SetUp() override {
        FixtureReliq::SetUp();
        Exec("UPDATE EmplHist SET idAFPSegCes=0");
        Dif(kAraya, 200000, 1300, 21160, 14000, 2000, 1200, 0, 2980, 1860, 4800);
        Dif(kBravo, 100000, 650, 10580, 7000, 0, 600, 100, 1490, 930, 2400);
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        FixtureReliq::TearDown();
    }
    void Dif(int32_t idEmpl, int monto, int impto, int afp, int isapre, int ccaf, int segCes, int retenc, int sis,
             int segAcc, int segCesEmpr) {
        const int32_t id = Reliq(idEmpl, kAbril, kFebrero, kMarzo, monto);
        Exec("UPDATE Reliquidacion SET FijoMes=1, DifImpuesto=" + std::to_string(impto) +
             ", DifAFP=" + std::to_string(afp) + ", DifIsapre=" + std::to_string(isapre) +
             ", DifCCAF=" + std::to_string(ccaf) + ", DifSegCesEmpl=" + std::to_string(segCes) +
             ", DifRetenc3P=" + std::to_string(retenc) + ", DifSISEmpr=" + std::to_string(sis) +
             ", DifSegAcc=" + std::to_string(segAcc) + ", DifSegCesEmpr=" + std::to_string(segCesEmpr) +
             " WHERE IdReliq=" + std::to_string(id));
    }
    std::string copiado;
};

// The balance is what the report is read for: at the window's own size
// the detail shows it whole, and a balance shows whole in its column
// however large, of either sign, also in the totals.
TEST_F(FrmRepDifReliqTest, ElSaldoSeVeEnteroAlTamanoDeLaVentana) {
    FrmRepDifReliq f;
    f.show();
    QApplication::processEvents();
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    auto* tot = Ctl<FlexGrid>(f, "GridTot");
    ASSERT_EQ(grid->TextMatrix(2, kDfSaldo), "162.340");
    auto enteraALaVista = [](FlexGrid* g, int32_t fila) {
        const QRect celda = g->CellRect(fila, kDfSaldo);
        return !celda.isEmpty() && celda.right() < g->viewport()->width();
    };
    EXPECT_TRUE(enteraALaVista(grid, 2)) << grid->CellRect(2, kDfSaldo).right() << " "
                                         << grid->viewport()->width();
    EXPECT_TRUE(enteraALaVista(grid, 0));
    EXPECT_TRUE(enteraALaVista(tot, 0));

    // 2.000.000.000 less Araya's 37.660 of differences; Bravo's 100 less
    // 1.500.000.000 of pension fund and his 8.350 of the rest.
    Exec("UPDATE Reliquidacion SET Monto=2000000000 WHERE idEmpl=" + std::to_string(kAraya));
    Exec("UPDATE Reliquidacion SET Monto=100, DifAFP=1500000000 WHERE idEmpl=" + std::to_string(kBravo));
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 3);
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 4);
    Pulsa(f, "bt_Buscar");
    QApplication::processEvents();
    const QFontMetrics fm(grid->font());
    auto cabe = [&fm](FlexGrid* g, int32_t fila) {
        const std::string& t = g->TextMatrix(fila, kDfSaldo);
        return g->ColWidth(kDfSaldo) / kTwipsPerPixel >= fm.horizontalAdvance(QStr(t)) + 4;
    };
    EXPECT_EQ(grid->TextMatrix(2, kDfSaldo), "1.999.962.340");
    EXPECT_EQ(grid->TextMatrix(3, kDfSaldo), "-1.500.008.250");
    EXPECT_EQ(tot->TextMatrix(0, kDfSaldo), "499.954.090");
    for (int32_t r : {2, 3}) EXPECT_TRUE(cabe(grid, r)) << grid->TextMatrix(r, kDfSaldo);
    EXPECT_TRUE(cabe(tot, 0));
    EXPECT_EQ(tot->ColWidth(kDfSaldo), grid->ColWidth(kDfSaldo));
    if (const char* capturas = std::getenv("QSR_CAPTURAS"))
        EXPECT_TRUE(f.grab().save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmRepDifReliqGrandes.png")));
}

TEST_F(FrmRepDifReliqTest, CopiaComoElArchivoEsperado) {
    FrmRepDifReliq f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Diferencias Reliquidaciones");
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Buscar")->isEnabled());
    EXPECT_TRUE(Ctl<QPlainTextEdit>(f, "tx_Info")->isHidden());
    Pulsa(f, "Bt_CopyExcel");
    const std::string esperado = Esperado("DiferenciasAbril.txt");
    ASSERT_FALSE(esperado.empty());
    EXPECT_EQ(copiado, esperado);

    // Another month: the copy waits for "Buscar", the key copies nothing.
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 3);
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Buscar")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "Bt_CopyExcel")->isEnabled());
    copiado.clear();
    Ctl<FlexGrid>(f, "Grid")->OnKeyDown(67, 2);
    EXPECT_TRUE(copiado.empty());
    EXPECT_TRUE(Sink().beeps.empty());
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridR")->TextMatrix(1, 0), "Total Haberes");
    EXPECT_EQ(Ctl<FlexGrid>(f, "GridR")->TextMatrix(1, 3), "0");

    // Díaz has no month record in April: the note is shown and stays.
    Dif(kDiaz, 1000, 0, 100, 0, 0, 0, 0, 0, 0, 0);
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 4);
    Pulsa(f, "bt_Buscar");
    auto* info = Ctl<QPlainTextEdit>(f, "tx_Info");
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(Utf8(info->toPlainText()), "Si la AFP aparece en blanco puede ser porque actualmente está pensionado pero "
                                  "cuando recibió el bono no lo estaba.");
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 3);
    Pulsa(f, "bt_Buscar");
    EXPECT_FALSE(info->isHidden());

    f.show();
    QApplication::processEvents();
    const QPixmap foto = f.grab();
    ASSERT_FALSE(foto.isNull());
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 4);
        Pulsa(f, "bt_Buscar");
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmRepDifReliq.png")));
        Ctl<QTabWidget>(f, "SSTab1")->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmRepDifReliqResumen.png")));
    }
}

}  // namespace
}  // namespace qsr::test
