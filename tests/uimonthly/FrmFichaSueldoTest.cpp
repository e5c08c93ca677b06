// The salary card driven as a clerk would: an empty month, the copy from
// the previous month (kept pending until saved), the options of a month,
// "Aceptar" and "Grabar", a failed save, the field rules (none run while the
// card is destroyed) and the family allowance by bracket or typed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <cstdlib>

#include "app/Cambios.h"
#include "app/EmpConfig.h"
#include "monthly/MensualFixture.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DialogoEdicion.h"
#include "monthly/FichaSueldo.h"
#include "ui/MenuComandos.h"
#include "ui/QtMsgSink.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/RegistroMensual.h"

namespace qsr::test {
namespace {

class FrmFichaSueldoTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        MesEmpresa(kMes, "Producción");
    }
    static std::string Texto(const QWidget& f, const char* caja) { return Utf8(Ctl<QLineEdit>(f, caja)->text()); }
    static void Pone(const QWidget& f, const char* caja, const char* texto) {
        Ctl<QLineEdit>(f, caja)->setText(QString::fromUtf8(texto));
        SetDataChanged(Ctl<QLineEdit>(f, caja), true);
    }
    // Juan's card of the month (500.000) loaded in f; another clerk then
    // stores 510.000, and f's clerk types 520.000.
    void OtroCambiaLaFicha(FrmFichaSueldo& f) {
        Pulsa(f, "bt_Buscar");
        Exec("UPDATE Sueldos SET SueldoBase=510000 WHERE idEmpl=" + std::to_string(juan));
        Pone(f, "Tx_SueldoBase", "520.000");
    }
    double Base(int32_t idEmpl, int32_t anoMes) {
        return Num("SELECT SueldoBase as N FROM Sueldos WHERE idEmpl=" + std::to_string(idEmpl) +
                   " AND AnoMes=" + std::to_string(anoMes));
    }
};

TEST_F(FrmFichaSueldoTest, UnMesSinFichaMuestraLosValoresPorOmision) {
    FrmFichaSueldo f(nullptr, juan);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ficha Mensual Empleado - Comercial Andes Ltda."));
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Save")->isVisibleTo(&f));
    EXPECT_EQ(Ctl<QPushButton>(f, "bt_Cerrar")->text(), QStringLiteral("Cancelar"));
    // While the month waits for "Buscar", its frames and the button say
    // so, and Enter presses "Buscar".
    const QString pista = QStringLiteral("Presione Buscar para ver o ingresar los datos del mes.");
    for (QGroupBox* g : f.findChildren<QGroupBox*>(QRegularExpression(QStringLiteral("^Fr_Datos_")))) {
        EXPECT_FALSE(g->isEnabled()) << Utf8(g->objectName());
        EXPECT_EQ(g->toolTip(), pista) << Utf8(g->objectName());
    }
    EXPECT_EQ(Ctl<QPushButton>(f, "bt_Buscar")->toolTip(), pista);
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Buscar")->isDefault());
    // Pictures for review when asked for (QSR_CAPTURAS names a folder).
    const char* capturas = std::getenv("QSR_CAPTURAS");
    if (capturas) {
        f.show();
        QTest::qWait(20);
        f.grab().save(QStr(std::string(capturas) + "/FrmFichaSueldo-antes-de-buscar.png"));
    }
    Pulsa(f, "bt_Buscar");
    if (capturas) {
        QTest::qWait(20);
        f.grab().save(QStr(std::string(capturas) + "/FrmFichaSueldo.png"));
    }
    for (QGroupBox* g : f.findChildren<QGroupBox*>(QRegularExpression(QStringLiteral("^Fr_Datos_")))) {
        EXPECT_TRUE(g->isEnabled()) << Utf8(g->objectName());
        EXPECT_TRUE(g->toolTip().isEmpty()) << Utf8(g->objectName());
    }
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Buscar")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Buscar")->isDefault());
    EXPECT_EQ(Texto(f, "Tx_Gratificacion"), "-1");
    EXPECT_EQ(Texto(f, "Tx_DiasMes"), "30");
    EXPECT_EQ(Texto(f, "Tx_HorasSem"), "45");
    EXPECT_EQ(Texto(f, "Tx_DiasSem"), "5");
    EXPECT_EQ(Texto(f, "Tx_SueldoBase"), "");
    EXPECT_EQ(f.IdSueldos(), 0);
    EXPECT_EQ(Ctl<QComboBox>(f, "Cb_TipoSueldo")->currentText(), QStringLiteral("Mensual"));
    // From June 2018 the days not worked come from their own window.
    EXPECT_TRUE(IsLocked(Ctl<QLineEdit>(f, "Tx_DiasNoTrab")));

    // "Aceptar" without changes closes with 1 and writes nothing.
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_EQ(Cuenta("Sueldos", "1=1"), 0);
}

// The copy waits for the save: closing keeps the stored card; saving
// replaces it, with the base moved to this month's cap and the bonus left
// out after "Navidad".
TEST_F(FrmFichaSueldoTest, CopiarMesAnteriorYCerrarConservaLaFicha) {
    MesEmpresa(kAbril, "Navidad");
    Uf(kAbril, 37000);
    Uf(kMes, 37100);
    Ficha(juan, kAbril, 3119100, ", Bono, Colac, HorasExt", ", 80000, 30000, 4");
    Ficha(juan, kMes, 500000);
    {
        FrmFichaSueldo f(nullptr, juan);
        Pulsa(f, "bt_Buscar");
        EXPECT_EQ(Texto(f, "Tx_SueldoBase"), "500.000");
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_Copy");
        EXPECT_EQ(Texto(f, "Tx_SueldoBase"), "3.127.530");
        EXPECT_EQ(Texto(f, "Tx_Bono"), "");
        EXPECT_EQ(Texto(f, "Tx_Colacion"), "30.000");
        EXPECT_EQ(Texto(f, "Tx_HorasExtra50"), "");
        EXPECT_EQ(Sink().Last(), "Se actualizó remuneración de sueldo con tope.");
        // The choice of employee and month is locked while the copy is unsaved.
        EXPECT_TRUE(IsLocked(Ctl<QComboBox>(f, "cb_Mes")));
        Sink().Clear();
        Sink().answers = {vbNo};  // closing the unsaved copy: do not save it
        Pulsa(f, "bt_Cerrar");
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_EQ(f.Resultado(), 2);
    }
    EXPECT_EQ(Base(juan, kMes), 500000);

    FrmFichaSueldo f(nullptr, juan);
    Pulsa(f, "bt_Buscar");
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Copy");
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_EQ(Cuenta("Sueldos", "AnoMes=" + std::to_string(kMes)), 1);
    EXPECT_EQ(Base(juan, kMes), 3127530);
    EXPECT_EQ(Num("SELECT coalesce(Bono, -7) as N FROM Sueldos WHERE AnoMes=" + std::to_string(kMes)), -7);
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::TramosAsigFam});
}

TEST_F(FrmFichaSueldoTest, SueldoNegativoSeRechazaSalvoLosCodigos) {
    Ficha(juan, kMes, 500000);
    FrmFichaSueldo f(nullptr, juan);
    Pulsa(f, "bt_Buscar");
    Pone(f, "Tx_SueldoBase", "-1.000.000");
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.Resultado(), 1);
    EXPECT_EQ(Sink().shown.front().text, kMsgSueldoNegativo);
    for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("se asume que el sueldo es en UF"), std::string::npos);
    EXPECT_EQ(Base(juan, kMes), 500000);
    // -1 is the minimum income: taken.
    Pone(f, "Tx_SueldoBase", "-1");
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_EQ(Base(juan, kMes), -1);
}

TEST_F(FrmFichaSueldoTest, CerrarConCambiosPreguntaYSiGraba) {
    Ficha(juan, kMes, 500000);
    {
        FrmFichaSueldo f(nullptr, juan);
        f.show();
        Pulsa(f, "bt_Buscar");
        Pone(f, "Tx_SueldoBase", "520.000");
        Sink().Clear();
        Sink().answers = {vbCancel};
        f.close();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Texto(f, "Tx_SueldoBase"), "520.000");
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Cerrar");
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.Resultado(), 1);
    }
    EXPECT_EQ(Base(juan, kMes), 520000);
}

// Closed with the focus still in the box typed in, by any way a clerk
// closes it, and "Sí": the figure shown is the one stored.
TEST_F(FrmFichaSueldoTest, SiGrabaLoQueMuestraLaCajaSinHaberlaDejado) {
    const struct {
        const char* caja;
        const char* escrito;
        const char* columna;
        double guardado;
    } casos[] = {
        {"Tx_SueldoBase", "520000", "SueldoBase", 520000},
        {"Tx_Colacion", "45000", "Colac", 45000},
        {"Tx_HorasExtra50", "1:30", "HorasExt", 1.5},
    };
    for (const auto& c : casos) {
        for (const Cierre como : {Cierre::Titulo, Cierre::Esc, Cierre::AltF4, Cierre::Salida}) {
            SCOPED_TRACE(std::string(c.caja) + " " + NombreCierre(como));
            Exec("DELETE FROM Sueldos");
            Ficha(juan, kMes, 500000);
            FrmFichaSueldo f(nullptr, juan);
            Pulsa(f, "bt_Buscar");
            EscribeEnCaja(f, Ctl<QLineEdit>(f, c.caja), c.escrito);
            EXPECT_TRUE(CierraPreguntando(f, como, {vbYes}));
            EXPECT_FALSE(f.isVisible()) << Sink().Last();
            EXPECT_EQ(Num(std::string("SELECT ") + c.columna + " as N FROM Sueldos WHERE idEmpl=" +
                          std::to_string(juan) + " AND AnoMes=" + std::to_string(kMes)),
                      c.guardado);
        }
    }
}

// "8500,,7" over the base: refused when the box is left, kept as typed, and
// refused again by "Sí" and by "Aceptar"; the stored base stays, and no
// salary in UF is assumed of it.
TEST_F(FrmFichaSueldoTest, UnMontoMalEscritoSeRechazaYNoSeGraba) {
    Ficha(juan, kMes, 500000);
    FrmFichaSueldo f(nullptr, juan);
    Pulsa(f, "bt_Buscar");
    QLineEdit* base = Ctl<QLineEdit>(f, "Tx_SueldoBase");
    for (const char* escrito : {"8500,,7", "1,2,3", "12-3"}) {
        SCOPED_TRACE(escrito);
        EscribeEnCaja(f, base, escrito);
        Sink().Clear();
        Ctl<QLineEdit>(f, "Tx_Gratificacion")->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
        EXPECT_EQ(Sink().shown[0].text, kMsgNumeroInvalido);
        EXPECT_EQ(Utf8(base->text()), escrito);
        if (const char* capturas = std::getenv("QSR_CAPTURAS"); capturas && std::string(escrito) == "8500,,7") {
            QTest::qWait(20);
            f.grab().save(QStr(std::string(capturas) + "/FrmFichaSueldo-monto-rechazado.png"));
        }

        for (const Cierre como : {Cierre::Esc, Cierre::Titulo, Cierre::Boton}) {
            SCOPED_TRACE(NombreCierre(como));
            EscribeEnCaja(f, base, escrito);
            if (como == Cierre::Boton)
                CierraPreguntando(f, como, {}, "bt_Ok");
            else
                EXPECT_TRUE(CierraPreguntando(f, como, {vbYes}));
            EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
            for (const auto& m : Sink().shown)
                EXPECT_EQ(m.text.find("se asume que el sueldo es en UF"), std::string::npos);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.focusWidget(), base);
            EXPECT_EQ(Utf8(base->text()), escrito);
            EXPECT_EQ(Base(juan, kMes), 500000);
        }
    }
    f.hide();
}

// A figure typed wrong in one box and left (refused there, kept as typed),
// then another box typed and "Aceptar" pressed with the focus still in that
// one: the save reads every box, not only the one being typed in.  It stops
// with the first box's message, the focus back in it, and nothing of the
// card is stored.
TEST_F(FrmFichaSueldoTest, UnMontoMalEscritoEnOtraCajaDetieneAceptar) {
    const struct {
        const char* mala;
        const char* escrito;
        const char* otra;  // typed in last, the focus left there
        const char* otro;
    } casos[] = {
        {"Tx_SueldoBase", "8500,,7", "Tx_Colacion", "45000"},
        {"Tx_Gratificacion", "12-3", "Tx_SueldoBase", "520000"},
        {"Tx_HorasExtra50", "1:3:0", "Tx_SueldoBase", "520000"},
    };
    const auto guardado = [this] {
        std::string t;
        for (const char* c : {"SueldoBase", "Gratific", "Colac", "HorasExt"})
            t += std::to_string(Num(std::string("SELECT ") + c + " as N FROM Sueldos WHERE idEmpl=" +
                                    std::to_string(juan) + " AND AnoMes=" + std::to_string(kMes))) + " ";
        return t;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mala) + " \"" + c.escrito + "\", luego " + c.otra);
        Exec("DELETE FROM Sueldos");
        Ficha(juan, kMes, 500000);
        const std::string antes = guardado();
        FrmFichaSueldo f(nullptr, juan);
        Pulsa(f, "bt_Buscar");
        QLineEdit* mala = Ctl<QLineEdit>(f, c.mala);
        QLineEdit* otra = Ctl<QLineEdit>(f, c.otra);
        EscribeEnCaja(f, mala, c.escrito);
        Sink().Clear();
        EscribeEnCaja(f, otra, c.otro);
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();  // refused as it was left
        EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
        ASSERT_EQ(f.focusWidget(), otra);
        Sink().Clear();
        Pulsa(f, "bt_Ok");
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
        EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.focusWidget(), mala);
        EXPECT_EQ(Utf8(mala->text()), c.escrito);
        EXPECT_EQ(guardado(), antes);
        f.hide();
    }
}

TEST_F(FrmFichaSueldoTest, Retencion3PorCientoSoloDesdeSeptiembre2021) {
    for (int32_t m : {202108, 202109}) {
        MesEmpresa(m);
        Ficha(juan, m, 500000, ", Retenc3P, SegCovid", ", -1, 1");
    }
    {
        FrmFichaSueldo f(nullptr, juan, 202108);
        Pulsa(f, "bt_Buscar");
        EXPECT_FALSE(Ctl<QCheckBox>(f, "ck_Retenc3P")->isChecked());
        EXPECT_FALSE(Ctl<QCheckBox>(f, "ck_Retenc3P")->isEnabled());
        EXPECT_TRUE(Ctl<QCheckBox>(f, "ck_SegCovid")->isChecked());
        Pone(f, "Tx_Colacion", "1.000");
        Pulsa(f, "bt_Ok");
        ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    }
    EXPECT_EQ(Num("SELECT Retenc3P as N FROM Sueldos WHERE AnoMes=202108"), 0);
    FrmFichaSueldo f(nullptr, juan, 202109);
    Pulsa(f, "bt_Buscar");
    EXPECT_TRUE(Ctl<QCheckBox>(f, "ck_Retenc3P")->isChecked());
}

// "1% adicional AFP", "Seguro Covid-19" and "10% AFP con cargo al FCS" may
// be marked from June 2021 on; in May 2021 they are disabled.
TEST_F(FrmFichaSueldoTest, OpcionesAfpYCovidSoloDesdeJunio2021) {
    for (int32_t m : {202105, 202106}) {
        MesEmpresa(m);
        Ficha(juan, m, 500000);
        FrmFichaSueldo f(nullptr, juan, m);
        Pulsa(f, "bt_Buscar");
        for (const char* ck : {"ck_AdicAfp", "ck_SegCovid", "ck_Afp_Fcs"})
            EXPECT_EQ(Ctl<QCheckBox>(f, ck)->isEnabled(), m == 202106) << ck << " " << m;
        EXPECT_FALSE(Ctl<QCheckBox>(f, "ck_Retenc3P")->isEnabled()) << m;
    }
}

TEST_F(FrmFichaSueldoTest, AceptarPreguntaYUnaFallaNoCierra) {
    Ficha(juan, kMes, 500000);
    Resumen(juan, kMes);
    FrmFichaSueldo f(nullptr, juan);
    Pulsa(f, "bt_Buscar");
    Pone(f, "Tx_SueldoBase", "520.000");
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Ok");
    EXPECT_NE(Sink().Last().find("Al Aceptar se eliminará el la información del Libro de Remuneraciones"),
              std::string::npos);
    EXPECT_NE(f.Resultado(), 1);
    EXPECT_EQ(Base(juan, kMes), 500000);

    Falla("Sueldos", "UPDATE");
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.Resultado(), 1);
    EXPECT_NE(Sink().Last().find("No se pudo grabar la ficha; no se guardó ningún cambio."), std::string::npos);
    EXPECT_TRUE(HayResumen(juan, kMes));
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());

    Exec("DROP TRIGGER falla_Sueldos");
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_EQ(Base(juan, kMes), 520000);
    EXPECT_FALSE(HayResumen(juan, kMes));
}

// Another clerk saved the card after this window loaded it: the save is
// refused, the card keeps what was typed, and "Buscar" shows the stored
// values, which then save.
TEST_F(FrmFichaSueldoTest, OtroUsuarioGraboLaFichaAntes) {
    Ficha(juan, kMes, 500000);
    FrmFichaSueldo f(nullptr, juan);
    OtroCambiaLaFicha(f);
    // The refusal offers the stored card: not now.
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.Resultado(), 1);
    EXPECT_NE(Sink().Last().find("No se pudo grabar la ficha; no se guardó ningún cambio.\r\n\r\nOtro usuario cambió "
                                 "los datos de Juan Pérez Soto (RUT 12.345.678-5) después de que esta ventana los "
                                 "cargó"),
              std::string::npos)
        << Sink().Last();
    EXPECT_EQ(Texto(f, "Tx_SueldoBase"), "520.000");
    EXPECT_EQ(Base(juan, kMes), 510000);
    // Loaded again, the card shows the stored values and saves, and its
    // own save does not stand in the way of its next one.
    FrmFichaSueldo g(nullptr, juan);
    Pulsa(g, "bt_Buscar");
    EXPECT_EQ(Texto(g, "Tx_SueldoBase"), "510.000");
    Pone(g, "Tx_SueldoBase", "530.000");
    Pulsa(g, "bt_Save");
    EXPECT_EQ(Base(juan, kMes), 530000);
    Pone(g, "Tx_SueldoBase", "540.000");
    Pulsa(g, "bt_Save");
    EXPECT_EQ(Base(juan, kMes), 540000);
}

// The card's lists are held while it has changes, so the refusal of a save
// that another clerk's change went before offers the stored card at once:
// "No" keeps what was typed; "Sí" shows the stored values, which then save.
TEST_F(FrmFichaSueldoTest, LaGrabacionRechazadaOfreceLaFichaGuardada) {
    Ficha(juan, kMes, 500000);
    FrmFichaSueldo f(nullptr, juan);
    OtroCambiaLaFicha(f);
    // The refusal as the clerk sees it, for review (QSR_CAPTURAS names a folder).
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        f.show();
        QTest::qWait(20);
        QtMsgSink caja;
        caja.beforeShow = [capturas](QMessageBox& box) {
            QTimer::singleShot(50, &box, [&box, capturas] {
                box.grab().save(QStr(std::string(capturas) + "/FrmFichaSueldo-rechazo.png"));
                for (QAbstractButton* b : box.buttons())
                    if (b->text() == QStringLiteral("&No")) b->click();
            });
        };
        SetMsgSink(&caja);
        Pulsa(f, "bt_Save");
        SetMsgSink(&Sink());
        EXPECT_EQ(Texto(f, "Tx_SueldoBase"), "520.000");
    }
    Sink().Clear();
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Save");
    const std::string rechazo = Sink().Last();
    EXPECT_NE(rechazo.find("Otro usuario cambió los datos de Juan Pérez Soto (RUT 12.345.678-5)"), std::string::npos)
        << rechazo;
    EXPECT_NE(rechazo.find(kMsgCargarGuardados), std::string::npos) << rechazo;
    EXPECT_EQ(Texto(f, "Tx_SueldoBase"), "520.000");
    EXPECT_EQ(Base(juan, kMes), 510000);

    Sink().answers = {vbYes};
    Pulsa(f, "bt_Save");
    EXPECT_EQ(Texto(f, "Tx_SueldoBase"), "510.000");
    Pone(f, "Tx_SueldoBase", "530.000");
    Pulsa(f, "bt_Save");
    EXPECT_EQ(Base(juan, kMes), 530000);
}

TEST_F(FrmFichaSueldoTest, GrabarDesdeElMenuConLaListaPorCentroDeCosto) {
    RegistraVentanasMensual();
    for (const char* v : {"FrmFichaSueldo.FEdit", "FrmTiposBono", "FrmBonos", "FrmBonos.FEdit", "FrmBonosCentr",
                          "FrmBonosCentr.FEdit", "FrmCalcBonoAjuste"})
        EXPECT_TRUE(HayVentana(v)) << v;
    FrmFichaSueldo f;
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Ok")->isVisibleTo(&f));
    auto* empl = Ctl<QComboBox>(f, "cb_Empleado");
    EXPECT_EQ(empl->count(), 2);
    EXPECT_EQ(empl->currentIndex(), -1);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Sink().Last(), "Debe seleccionar un trabajador(a).");
    empl->setCurrentIndex(1);
    Pulsa(f, "bt_Buscar");
    Pone(f, "Tx_SueldoBase", "650.000");
    Pone(f, "Tx_DiasMes", "31");
    Pulsa(f, "bt_Save");
    EXPECT_EQ(Sink().Last(), "La cantidad de días mensuales supera a los 30 días.");
    EXPECT_EQ(f.IdSueldos(), 0);
    Pone(f, "Tx_DiasMes", "30");
    Pulsa(f, "bt_Save");
    EXPECT_GT(f.IdSueldos(), 0);
    EXPECT_EQ(Base(ana, kMes), 650000);  // Vera after Pérez
}

TEST_F(FrmFichaSueldoTest, AsignacionFamiliarPorTramoOEscrita) {
    Ficha(juan, kMes, 500000, ", AsigFamiliar, TramoAsigFam, NCargasFam", ", 12000, 2, 1");
    {
        FrmFichaSueldo f(nullptr, juan);
        Pulsa(f, "bt_Buscar");
        EXPECT_EQ(Texto(f, "Tx_AsigFam"), "12.000");
        EXPECT_FALSE(Ctl<QComboBox>(f, "Cb_TramoAsigFam")->isEnabled());
        EXPECT_TRUE(IsLocked(Ctl<QLineEdit>(f, "Tx_NCargasFam")));
    }
    MesEmpresa(kMes, "Producción", true);
    FrmFichaSueldo f(nullptr, juan);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Texto(f, "Tx_AsigFam"), "");
    EXPECT_TRUE(IsLocked(Ctl<QLineEdit>(f, "Tx_AsigFam")));
    EXPECT_EQ(Ctl<QComboBox>(f, "Cb_TramoAsigFam")->currentText(), QStringLiteral("Tramo B"));
    EXPECT_EQ(Texto(f, "Tx_NCargasFam"), "1");
}

// Leaving a box rewrites it: hours as decimals, minutes from h:mm, out of
// range days cleared and coloured.
TEST_F(FrmFichaSueldoTest, ReglasDeLosCampos) {
    Ficha(juan, kMes, 500000);
    // A foreigner exempt from contributing here may lower the tax base by
    // what was paid at home, up to the pension cap (84,3 UF at 37.000).
    Exec("UPDATE Empleados SET Nacional=2 WHERE idEmpl=" + std::to_string(juan));
    Uf(kMes, 37000);
    FrmFichaSueldo f(nullptr, juan);
    f.show();
    QApplication::setActiveWindow(&f);
    Pulsa(f, "bt_Buscar");
    const auto escribe = [&](const char* caja, const char* texto) {
        QLineEdit* e = Ctl<QLineEdit>(f, caja);
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(texto));
        Ctl<QLineEdit>(f, "Tx_Colacion")->setFocus();
        QApplication::processEvents();
    };
    escribe("Tx_HorasExtra50", "1:30");
    EXPECT_EQ(Texto(f, "Tx_HorasExtra50"), "1,50");
    escribe("Tx_MinAtraso", "1:15");
    EXPECT_EQ(Texto(f, "Tx_MinAtraso"), "75");
    escribe("Tx_DiasMes", "31");
    EXPECT_EQ(Texto(f, "Tx_DiasMes"), "");
    EXPECT_EQ(BackColor(Ctl<QLineEdit>(f, "Tx_DiasMes")), 0x80FFFFu);
    escribe("Tx_SueldoBase", "2500");
    EXPECT_EQ(Texto(f, "Tx_SueldoBase"), "2.500,00");
    EXPECT_FALSE(IsLocked(Ctl<QLineEdit>(f, "tx_RebBImptoEx")));
    escribe("tx_RebBImptoEx", "4000000");
    EXPECT_EQ(Texto(f, "tx_RebBImptoEx"), "3.119.100");
    EXPECT_EQ(Sink().Last(), "El tope a rebajar son 84,30 UF.");
    EXPECT_TRUE(IsLocked(Ctl<QComboBox>(f, "cb_Empleado")));
}

// Destroyed with the focus in a box whose exit rewrites or checks what was
// typed (the rules above; closed, and the focus given back by a late
// activation): Qt clears the focus as it deletes the box, after the card's
// own part is gone, and none of those rules runs (run on what is no longer
// a card, they bring the program down or the sanitizers' build stops on
// them).
TEST_F(FrmFichaSueldoTest, DestruidaConElFocoEnUnaCajaNoHaceSuTrabajo) {
    Ficha(juan, kMes, 500000);
    Exec("UPDATE Empleados SET Nacional=2 WHERE idEmpl=" + std::to_string(juan));
    Uf(kMes, 37000);
    const struct {
        const char* caja;
        const char* escrito;
    } casos[] = {
        {"Tx_HorasExtra50", "1:30"}, {"Tx_MinAtraso", "1:15"},       {"Tx_DiasMes", "31"},
        {"Tx_SueldoBase", "2500"},   {"tx_RebBImptoEx", "4000000"}, {"Tx_Colacion", "30000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        auto* f = new FrmFichaSueldo(nullptr, juan);
        f->show();
        QApplication::setActiveWindow(f);
        Pulsa(*f, "bt_Buscar");
        // Closed, then made active again, hidden, by a late activation.
        f->hide();
        QApplication::setActiveWindow(f);
        QLineEdit* e = Ctl<QLineEdit>(*f, c.caja);
        e->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), e);
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(c.escrito));
        Sink().Clear();
        delete f;
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

}  // namespace
}  // namespace qsr::test
