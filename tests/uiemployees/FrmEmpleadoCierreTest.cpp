// The employee window as a new clerk met it: closing with typed changes
// asks whether to save, an impossible date is refused and the date kept,
// the pension and health checks wait until the clerk leaves the list, and
// a new employee is Chilean unless said otherwise; destroyed with the focus
// in a box, the box's exit work does not run.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>

#include "common/Numbers.h"
#include "common/Rut.h"
#include "employees/EmpleadosFixture.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/DialogoEdicion.h"
#include "ui/ListHelpers.h"
#include "ui/QtMsgSink.h"
#include "ui/employees/FrmEmpleado.h"

namespace qsr::test {
namespace {

class FrmEmpleadoCierreTest : public EmpleadosTest {
protected:
    static QLineEdit* Caja(const FrmEmpleado& f, const char* n) { return Ctl<QLineEdit>(f, n); }
    static QComboBox* Lista(const FrmEmpleado& f, const char* n) { return Ctl<QComboBox>(f, n); }

    // Shown and active, on the tab that holds the control, as the clerk sees it.
    static void Muestra(FrmEmpleado& f, QWidget* control) {
        f.show();
        QApplication::setActiveWindow(&f);
        auto* tab = Ctl<QTabWidget>(f, "Tab_Empl");
        for (int i = 0; i < tab->count(); ++i)
            if (tab->widget(i)->isAncestorOf(control)) tab->setCurrentIndex(i);
        QApplication::processEvents();
    }
    void Llena(FrmEmpleado& f) {
        Caja(f, "tx_Rut")->setText(QStr(FmtRut(12345678)));
        QTest::keyClicks(Caja(f, "tx_Nombre"), "Juan");
        Caja(f, "tx_ApPaterno")->setText(QStringLiteral("Pérez"));
        Caja(f, "tx_ApMaterno")->setText(QStringLiteral("Soto"));
        Caja(f, "Tx_Cargo")->setText(QStringLiteral("Vendedor"));
        CbSelData(Lista(f, "Cb_Sexo"), 0);
        TxSetDate(Caja(f, "Tx_FNacim"), Dia(1985, 6, 10));
        TxSetDate(Caja(f, "tx_FIngreso"), Dia(2024, 5, 2));
        CbSelData(Lista(f, "cb_AFP"), idAfp);
        CbSelData(Lista(f, "cb_Isapre"), 1);
        CbSelData(Lista(f, "Cb_SegCes"), 1);
    }
    int32_t Empleados() { return Cuenta("Empleados", "1=1"); }
    static void Esc(QWidget& w) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &ev);
    }
};

TEST_F(FrmEmpleadoCierreTest, CerrarConCambiosPreguntaYCadaRespuestaHaceLoQueDice) {
    {
        // Cancelar keeps the window and what was typed; No drops it.
        FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
        Llena(f);
        Muestra(f, Caja(f, "tx_Nombre"));
        Sink().Clear();
        Sink().answers = {vbCancel};
        f.close();  // the title bar
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().shown[0].text, kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Caja(f, "tx_Nombre")->text(), QStringLiteral("Juan"));
        Sink().answers = {vbNo};
        Esc(f);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.Resultado(), 2);
        EXPECT_EQ(Empleados(), 0);
    }
    {
        // Sí with a refused save: the check says why and the window stays.
        FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
        Muestra(f, Caja(f, "tx_Nombre"));
        QTest::keyClicks(Caja(f, "tx_Nombre"), "Juan");
        Sink().Clear();
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_Cancelar");
        EXPECT_GE(Sink().shown.size(), 2u);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Empleados(), 0);
        EXPECT_EQ(Caja(f, "tx_Nombre")->text(), QStringLiteral("Juan"));
        f.hide();
    }
    {
        // Sí saves as "Aceptar" does, then closes.
        FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
        Llena(f);
        Muestra(f, Caja(f, "tx_Nombre"));
        Sink().Clear();
        Sink().answers = {vbYes, vbNo};  // save; the contract for Previred: not now
        f.close();
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.Resultado(), 1);
        EXPECT_EQ(Empleados(), 1);
    }
    {
        // An employee opened and closed untouched: no question.
        DatosEmpleado d = Juan();
        d.Rut = 7654321;
        const int32_t id = Graba(d);
        FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
        Muestra(f, Caja(f, "tx_Nombre"));
        Sink().Clear();
        Esc(f);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

TEST_F(FrmEmpleadoCierreTest, FechaImposibleSeRechazaYQuedaLaAnterior) {
    const int32_t id = Graba(Juan());
    FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
    QLineEdit* nac = Caja(f, "Tx_FNacim");
    Muestra(f, nac);
    const std::string antes = Utf8(nac->text());
    const std::string edad = Utf8(Ctl<QLabel>(f, "La_Edad")->text());
    ASSERT_FALSE(antes.empty());
    nac->setFocus(Qt::TabFocusReason);
    nac->selectAll();
    QTest::keyClicks(nac, "31/02/2024");
    Sink().Clear();
    Caja(f, "tx_Nombre")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, kMsgFechaInvalida);
    EXPECT_EQ(Utf8(nac->text()), antes);
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_Edad")->text()), edad);
    if (const char* dir = std::getenv("QSR_CAPTURAS")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(f.grab().save(QStr((std::filesystem::path(dir) / "FrmEmpleado-fecha-rechazada.png").string())));
    }
    f.hide();
}

TEST_F(FrmEmpleadoCierreTest, ChequeosDeAfpYSaludAlSalirNoAlAbrirLaLista) {
    FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
    Muestra(f, Lista(f, "cb_AFP"));
    for (const char* nombre : {"cb_AFP", "cb_Isapre"}) {
        QComboBox* c = Lista(f, nombre);
        c->setCurrentIndex(-1);
        // Opening the list, or a box taking the focus, is not leaving it.
        for (const Qt::FocusReason r : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
            Sink().Clear();
            QFocusEvent sale(QEvent::FocusOut, r);
            QApplication::sendEvent(c, &sale);
            EXPECT_TRUE(Sink().shown.empty()) << nombre << " " << Sink().Last();
        }
        // Leaving it with Tab or the mouse: the check, once.
        Sink().Clear();
        QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(c, &sale);
        EXPECT_EQ(Sink().shown.size(), 1u) << nombre;
    }
    EXPECT_EQ(Sink().Last(), "Debe seleccionar una Isapre o FONASA");
    f.hide();
}

// Destroyed with the focus in a box whose exit checks or rewrites what was
// typed (closed, and the focus given back by a late activation): Qt clears
// the focus as it deletes the box, after the window's own part is gone, and
// nothing of the box's exit runs: no box shown, no check run on what is no
// longer a window (which brings the program down, or the sanitizers' build
// stops on it).
TEST_F(FrmEmpleadoCierreTest, DestruidaConElFocoEnUnaCajaNoHaceSuTrabajo) {
    const struct {
        const char* caja;
        const char* escrito;  // what its exit would refuse or rewrite
    } casos[] = {
        {"tx_Rut", "12345678-9"},   {"tx_Rut", "123456785"},         {"Tx_RutAfVol", "1-1"},
        {"tx_FIngreso", "31/02/2024"}, {"tx_FIngreso", "2/5/24"},    {"Tx_FNacim", "10/6/85"},
        {"Tx_AnosPrevios", "11"},   {"tx_PorcRegAnt", "12,5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.escrito);
        auto* f = new FrmEmpleado(nullptr, FrmEmpleado::kNuevo, 0);
        QLineEdit* caja = Caja(*f, c.caja);
        Muestra(*f, caja);
        // Closed, then made active again, hidden, by a late activation.
        f->hide();
        QApplication::setActiveWindow(f);
        caja->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), caja);
        caja->selectAll();
        QTest::keyClicks(caja, c.escrito);
        Sink().Clear();
        delete f;
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

// Closed with the focus still in the box just typed in, by any way a clerk
// closes it, and "Sí": what the box shows is what is stored.
TEST_F(FrmEmpleadoCierreTest, SiGrabaLoQueMuestraLaCajaSinHaberlaDejado) {
    const struct {
        const char* caja;
        const char* escrito;
        const char* columna;
        double guardado;
        bool recalcula;  // the change asks whether to go on with a recalculation
    } casos[] = {
        {"Tx_FNacim", "15071990", "FNacim", Dia(1990, 7, 15), false},
        {"Tx_FIngAFP", "1/3/2021", "FIngAFP", Dia(2021, 3, 1), false},
        {"Tx_RutAfVol", "111111111", "RutAfVol", 11111111, false},
        {"tx_TasaIndemTE", "2,5", "TasaIndemTE", 0.025, true},
    };
    int32_t rut = 20000000;
    for (const auto& c : casos) {
        for (const Cierre como : {Cierre::Titulo, Cierre::Esc, Cierre::AltF4, Cierre::Salida}) {
            SCOPED_TRACE(std::string(c.caja) + " " + NombreCierre(como));
            DatosEmpleado d = Juan();
            d.Rut = ++rut;
            d.RutAfVol = 7654321;  // a voluntary affiliate, whose RUT is typed over
            d.NombresAfVol = "Ana";
            d.ApPaternoAfVol = "Rojas";
            d.ApMaternoAfVol = "Díaz";
            const int32_t id = Graba(d);
            FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
            EscribeEnCaja(f, Caja(f, c.caja), c.escrito);
            const std::vector<int16_t> si =
                c.recalcula ? std::vector<int16_t>{vbYes, vbYes} : std::vector<int16_t>{vbYes};
            EXPECT_TRUE(CierraPreguntando(f, como, si));
            EXPECT_FALSE(f.isVisible()) << Sink().Last();
            EXPECT_NEAR(Num(std::string("SELECT ") + c.columna + " as N FROM Empleados WHERE idEmpl=" +
                            std::to_string(id)),
                        c.guardado, 1e-9);
        }
    }
}

// The same with the program's own box, which takes the focus from the
// window while it asks and gives it back: the date typed is stored.
TEST_F(FrmEmpleadoCierreTest, SiConLaCajaDelProgramaGrabaLaFechaEscrita) {
    const int32_t id = Graba(Juan());
    FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
    QLineEdit* nac = Caja(f, "Tx_FNacim");
    EscribeEnCaja(f, nac, "15071990");
    ASSERT_EQ(f.focusWidget(), nac);
    QtMsgSink caja;
    std::vector<std::string> preguntas;
    caja.beforeShow = [&preguntas](QMessageBox& box) {
        preguntas.push_back(Utf8(box.text()));
        QTimer::singleShot(20, &box, [&box] {
            for (QAbstractButton* b : box.buttons())
                if (b->text() == QStringLiteral("&Sí")) b->click();
        });
    };
    SetMsgSink(&caja);
    f.close();
    SetMsgSink(&Sink());
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0], kMsgGrabarCambios);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Num("SELECT FNacim as N FROM Empleados WHERE idEmpl=" + std::to_string(id)), Dia(1990, 7, 15));
}

// A text that is no date, RUT or amount stops the save with that box's own
// message: the window stays with the text and the focus in the box, and
// nothing is stored.
TEST_F(FrmEmpleadoCierreTest, SiConUnTextoInvalidoNoGrabaYDejaElFocoEnLaCaja) {
    const struct {
        const char* caja;
        const char* escrito;
        std::string mensaje;
    } casos[] = {
        {"Tx_FNacim", "31022024", kMsgFechaInvalida},
        {"Tx_RutAfVol", "123456789", "Rut Afiliado Voluntario inválido."},
        {"tx_TasaIndemTE", "2,,5", kMsgNumeroInvalido},
        {"tx_BaseVaca", "2a", kMsgNumeroInvalido},
    };
    const int32_t id = Graba(Juan());
    const auto guardado = [&] {
        std::string t;
        for (const char* c : {"FNacim", "RutAfVol", "TasaIndemTE", "BaseVacaAnual"})
            t += std::to_string(Num(std::string("SELECT ") + c + " as N FROM Empleados WHERE idEmpl=" +
                                    std::to_string(id))) + " ";
        return t;
    };
    const std::string antes = guardado();
    for (const auto& c : casos) {
        for (const Cierre como : {Cierre::Titulo, Cierre::Esc, Cierre::AltF4}) {
            SCOPED_TRACE(std::string(c.caja) + " " + NombreCierre(como));
            FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
            QLineEdit* caja = Caja(f, c.caja);
            EscribeEnCaja(f, caja, c.escrito);
            EXPECT_TRUE(CierraPreguntando(f, como, {vbYes}));
            ASSERT_EQ(Sink().shown.size(), 2u) << Sink().Last();
            EXPECT_EQ(Sink().shown[1].text, c.mensaje);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(Utf8(caja->text()), c.escrito);
            EXPECT_EQ(f.focusWidget(), caja);
            EXPECT_EQ(guardado(), antes);
            f.hide();
        }
    }
}

TEST_F(FrmEmpleadoCierreTest, EmpleadoNuevoEsDeChile) {
    FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
    EXPECT_EQ(Lista(f, "cb_Pais")->currentText(), QStringLiteral("Chile"));
}

}  // namespace
}  // namespace qsr::test
