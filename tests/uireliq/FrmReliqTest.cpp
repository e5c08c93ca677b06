// The re-liquidation detail window: opened on a calculated row (the months
// worked by hand in reliq/ReliquidarTest.cpp), its refusals, "Sólo
// trabajador" and the copy, "Aceptar" returning the edited values, a row
// without a period, a closed month, a window made very small and one destroyed
// with the focus in its amount.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/MailLink.h"
#include "payroll/Reliquidacion.h"
#include "reliq/FixtureReliq.h"
#include "reliq/ListaReliq.h"
#include "reliq/Reliquidar.h"
#include "support/db/OtroMientrasCaja.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/reliq/FrmReliq.h"

namespace qsr::test {
namespace {

class FrmReliqTest : public FixtureReliq {
protected:
    void SetUp() override {
        FixtureReliq::SetUp();
        id = Reliq(kAraya, kAbril, kFebrero, kMarzo, 200000);
        ASSERT_TRUE(CalcReliquidacion(ctx(), id, kAraya, false, "Ana"));
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        Sink().Clear();
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        FixtureReliq::TearDown();
    }
    FrmReliq::Datos Fila() const { return {id, kAraya, kAbril, kFebrero, kMarzo, 200000, 1}; }
    static std::string Txt(const QWidget& f, const char* nombre) { return Utf8(Ctl<QLineEdit>(f, nombre)->text()); }
    static FlexGrid* G(const QWidget& f, const char* nombre = "Grid") { return Ctl<FlexGrid>(f, nombre); }

    int32_t id = 0;
    std::string copiado;
};

TEST_F(FrmReliqTest, MuestraLosMesesYCopiaSoloLoDelTrabajador) {
    FrmReliq f(nullptr, Fila(), false, false);
    EXPECT_EQ(Utf8(f.windowTitle()), "Detalle Reliquidación");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Empleados")->currentText()), "Araya Soto, Ana");
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Empleados")->count(), 1);
    EXPECT_EQ(Txt(f, "Tx_AnoMes"), "Abr 2024");
    EXPECT_EQ(Txt(f, "Tx_Monto"), "200.000");
    EXPECT_EQ(Txt(f, "tx_UTM"), "65.000");
    EXPECT_EQ(Txt(f, "Tx_MontoUTM"), "3,08");
    EXPECT_EQ(Txt(f, "tx_Saldo"), "162.340");
    EXPECT_EQ(G(f)->TextMatrix(2, kDrMes), "Feb 2024");
    EXPECT_EQ(G(f)->TextMatrix(3, kDrAfpNueva), "116.380");
    EXPECT_EQ(G(f, "GridTot")->TextMatrix(0, kDrDifPesos), "1.300");
    EXPECT_FALSE(Ctl<QPushButton>(f, "Bt_Reliq")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "Bt_CopyExcel")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Prt")->isEnabled());

    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.substr(0, copiado.find("Año-Mes")),
              "Detalle Reliquidación\r\nComercial Los Aromos Ltda.\r\nNombre:\tAraya Soto, Ana\r\n"
              "Desde: \tFebrero 2024\tHasta:\tMarzo 2024\r\n");
    EXPECT_NE(copiado.find("\r\nFeb 2024\t818.200\t900.120\t0\t905\t905\t0,01\t650\t105.800\t"), std::string::npos)
        << copiado;
    EXPECT_EQ(copiado.substr(copiado.size() - 23), "Saldo a favor:\t\t162.340");

    // Only the employee's columns: the tax difference in its own terms and
    // the employer's go, in both grids and in the copy.
    Ctl<QCheckBox>(f, "ck_SoloTrab")->setChecked(true);
    for (int32_t c : {kDrDifImpto, kDrDifUtm, kDrSegAccOrig, kDrSisNuevo, kDrDifSegCesEmpr}) {
        EXPECT_EQ(G(f)->ColWidth(c), 0) << c;
        EXPECT_EQ(G(f, "GridTot")->ColWidth(c), 0) << c;
        EXPECT_EQ(G(f)->TextMatrix(0, c), "") << c;
    }
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_NE(copiado.find("\r\nFeb 2024\t818.200\t900.120\t0\t905\t650\t105.800\t"), std::string::npos) << copiado;
    // Back: each column as wide as the one three to its left, headings again.
    Ctl<QCheckBox>(f, "ck_SoloTrab")->setChecked(false);
    EXPECT_EQ(G(f)->ColWidth(kDrDifUtm), 900);
    EXPECT_EQ(G(f)->ColWidth(kDrSegAccOrig), 900);
    EXPECT_EQ(G(f)->TextMatrix(1, kDrDifUtm), "en UTM");
    EXPECT_EQ(G(f)->TextMatrix(0, kDrSisOrig), "SIS");
}

// A month without UTM is told by the window once the engine's run over the
// months is rolled back: while the notice is up another clerk, on a
// connection of his own, saves, and it goes through at once.
TEST_F(FrmReliqTest, ElMesSinUTMSeDiceSinRetenerNada) {
    Exec("UPDATE UF SET ValorUTM=0 WHERE AnoMes=202403");
    OtroMientrasCaja otro(DbSession.Db, "UPDATE Reliquidacion SET Saldo=Saldo WHERE IdReliq=?", {DbValue(id)});
    FrmReliq f(nullptr, Fila(), false, false);
    EXPECT_EQ(otro.Retenidas(), "");
    ASSERT_EQ(otro.cajas.size(), 1u);
    EXPECT_EQ(otro.cajas[0].texto, "Falta ingresar el valor de la UTM de Mar 2024");
    EXPECT_EQ(G(f)->TextMatrix(2, kDrMes), "Feb 2024");
    EXPECT_TRUE(G(f)->TextMatrix(3, kDrMes).empty());
}

TEST_F(FrmReliqTest, RechazosYAceptarDevuelveLoEditado) {
    FrmReliq f(nullptr, Fila(), false, false);
    struct Caso {
        int32_t mesD, anoD, mesH, anoH;
        const char* monto;
        const char* aviso;
    } casos[] = {
        {3, 2024, 2, 2024, "200.000", "El orden de los meses es inválido."},
        {2, 2024, 5, 2024, "200.000", "El mes de término es posterior al de aplicación."},
        {2, 2024, 3, 2024, "0", "El monto a reliquidar es inválido."},
    };
    for (const Caso& c : casos) {
        CbSelData(Ctl<QComboBox>(f, "cb_MesD"), c.mesD);
        CbSelData(Ctl<QComboBox>(f, "cb_AnoD"), c.anoD);
        CbSelData(Ctl<QComboBox>(f, "Cb_MesH"), c.mesH);
        CbSelData(Ctl<QComboBox>(f, "Cb_AnoH"), c.anoH);
        Ctl<QLineEdit>(f, "Tx_Monto")->setText(QString::fromUtf8(c.monto));
        // A changed choice must be computed again before copy or print.
        EXPECT_TRUE(Ctl<QPushButton>(f, "Bt_Reliq")->isEnabled());
        EXPECT_FALSE(Ctl<QPushButton>(f, "Bt_CopyExcel")->isEnabled());
        Sink().Clear();
        Pulsa(f, "Bt_Reliq");
        EXPECT_EQ(Sink().Last(), c.aviso);
        EXPECT_EQ(Txt(f, "tx_Saldo"), "162.340");
    }
    // A period changed and not computed is returned all the same.
    CbSelData(Ctl<QComboBox>(f, "cb_MesD"), 1);
    Ctl<QLineEdit>(f, "Tx_Monto")->setText(QStringLiteral("250.001"));
    EXPECT_TRUE(Txt(f, "Tx_MontoUTM").empty());
    CbSelData(Ctl<QComboBox>(f, "cb_Tipo"), kTipoTrib);
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Resultado().desde, kEnero);
    EXPECT_EQ(f.Resultado().hasta, kMarzo);
    EXPECT_EQ(f.Resultado().monto, 250001);
    EXPECT_EQ(f.Resultado().impTrib, kTipoTrib);
}

TEST_F(FrmReliqTest, FilaSinPeriodoYMesCerrado) {
    FrmReliq::Datos d;
    d.mesAct = kAbril;
    FrmReliq f(nullptr, d, false, false);
    // Every active employee, the private roll hidden; the year up to the
    // working month; no "Aceptar".
    QComboBox* empleados = Ctl<QComboBox>(f, "cb_Empleados");
    ASSERT_EQ(empleados->count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(Utf8(empleados->itemText(i)).find("Castro"), 0u);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_MesD"), 0), 5);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_AnoD"), 0), 2023);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "Cb_MesH"), 0), 4);
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Ok")->isHidden());
    EXPECT_TRUE(G(f)->TextMatrix(2, 0).empty());
    // Computed for a row not stored: no month stored, the balance is the amount.
    Ctl<QLineEdit>(f, "Tx_Monto")->setText(QStringLiteral("100000"));
    Pulsa(f, "Bt_Reliq");
    EXPECT_EQ(Txt(f, "tx_Saldo"), "100.000");

    // A closed month: the amount cannot change, nothing can be accepted.
    FrmReliq g(nullptr, Fila(), true, false);
    EXPECT_TRUE(IsLocked(Ctl<QLineEdit>(g, "Tx_Monto")));
    EXPECT_FALSE(Ctl<QPushButton>(g, "bt_Ok")->isEnabled());
    EXPECT_EQ(Txt(g, "tx_Saldo"), "162.340");
}

TEST_F(FrmReliqTest, VentanaMuyChicaSinTamanosNegativos) {
    FrmReliq f(nullptr, Fila(), false, false);
    f.show();
    QApplication::processEvents();
    f.resize(40, 30);
    QApplication::processEvents();
    EXPECT_GE(G(f)->Width(), 0);
    EXPECT_GE(G(f)->Height(), 0);
    EXPECT_GE(G(f, "GridTot")->Width(), 0);
    EXPECT_GE(Ctl<QPushButton>(f, "bt_Ok")->x(), 0);
    f.resize(1100, 560);
    QApplication::processEvents();
    EXPECT_GT(G(f)->Height(), 3000);
    const QPixmap foto = f.grab();
    ASSERT_FALSE(foto.isNull());
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        EXPECT_TRUE(foto.save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmReliq.png")));
    }
}

// Destroyed with the focus in the amount box, as typed (closed, and the
// focus given back by a late activation): Qt clears the focus as it deletes
// the box, after the window's own part is gone, and the amount is not
// formatted.  Formatting it would read and write a box that is no longer
// one: the sanitizers' build stops on it, and nothing else shows it.
TEST_F(FrmReliqTest, DestruidaConElFocoEnElMontoNoLoFormatea) {
    auto* f = new FrmReliq(nullptr, Fila(), false, false);
    f->show();
    QApplication::setActiveWindow(f);
    // Closed, then made active again, hidden, by a late activation.
    f->hide();
    QApplication::setActiveWindow(f);
    QLineEdit* monto = Ctl<QLineEdit>(*f, "Tx_Monto");
    monto->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), monto);
    EXPECT_EQ(Utf8(monto->text()), "200000");  // the plain number while edited
    monto->selectAll();
    QTest::keyClicks(monto, "250000");
    Sink().Clear();
    delete f;
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

}  // namespace
}  // namespace qsr::test
