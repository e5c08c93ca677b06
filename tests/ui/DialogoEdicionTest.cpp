// The close question of the editing windows: every way of closing a window
// that holds unsaved changes asks once, and each answer does what it says.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/QsrError.h"
#include "support/TestSupport.h"
#include "ui/CtlProps.h"
#include "ui/DialogoEdicion.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

// A window with one box, its "Cancelar" wired to reject() as the windows do,
// and a save that may be refused.
class Ventana : public DialogoEdicion {
public:
    QLineEdit* tx = new QLineEdit(this);
    QPushButton* bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bool grabaOk = true;
    bool grabaFalla = false;  // the save fails with an error it does not tell
    int grabaciones = 0;
    std::string grabado;

    Ventana() {
        auto* l = new QVBoxLayout(this);
        l->addWidget(tx);
        l->addWidget(bt_Cancelar);
        tx->setObjectName(QStringLiteral("tx"));
        bt_Cancelar->setObjectName(QStringLiteral("bt_Cancelar"));
        connect(bt_Cancelar, &QPushButton::clicked, this, [this] { reject(); });
        TrackDataChangedAll(this);
        show();
    }

protected:
    bool HayCambiosSinGrabar() override { return HayControlCambiado(this); }
    bool GrabaAlCerrar() override {
        ++grabaciones;
        if (grabaFalla) throw QsrError(3022, "La fila ya existe.");
        if (!grabaOk) return false;
        grabado = tx->text().toStdString();
        return true;
    }
};

void Teclea(Ventana& v, const char* texto) {
    v.tx->setText(QString::fromUtf8(texto));
    SetDataChanged(v.tx, true);  // as the clerk's typing leaves it
}

void Esc(QWidget& w) {
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &ev);
}

}  // namespace

TEST(DialogoEdicion, SinCambiosCierraSinPreguntar) {
    Sink().Clear();
    Ventana v;
    v.close();
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(Sink().shown.empty());
}

TEST(DialogoEdicion, CadaFormaDeCerrarPreguntaUnaVezYCancelarLaDejaAbierta) {
    // Title bar (close()), Esc, the window's own button and a plain reject().
    const std::vector<std::pair<const char*, std::function<void(Ventana&)>>> formas = {
        {"barra de título", [](Ventana& v) { v.close(); }},
        {"Esc", [](Ventana& v) { Esc(v); }},
        {"Cancelar", [](Ventana& v) { v.bt_Cancelar->click(); }},
        {"reject", [](Ventana& v) { v.reject(); }},
    };
    for (const auto& [nombre, cierra] : formas) {
        Sink().Clear();
        Ventana v;
        Teclea(v, "123");
        Sink().answers = {vbCancel};
        cierra(v);
        ASSERT_EQ(Sink().shown.size(), 1u) << nombre;
        EXPECT_EQ(Sink().shown[0].text, "¿Desea grabar los cambios?") << nombre;
        EXPECT_EQ(Sink().shown[0].style & 7, vbYesNoCancel) << nombre;
        EXPECT_TRUE(v.isVisible()) << nombre;
        EXPECT_EQ(v.tx->text().toStdString(), "123") << nombre;
        EXPECT_EQ(v.grabaciones, 0) << nombre;

        Sink().answers = {vbNo};
        cierra(v);
        EXPECT_FALSE(v.isVisible()) << nombre;
        EXPECT_EQ(v.result(), QDialog::Rejected) << nombre;
        EXPECT_EQ(v.grabaciones, 0) << nombre;
        EXPECT_EQ(Sink().shown.size(), 2u) << nombre;
    }
}

TEST(DialogoEdicion, SiGrabaYCierraYUnRechazoLaDejaAbierta) {
    Sink().Clear();
    Ventana v;
    Teclea(v, "456");
    v.grabaOk = false;
    Sink().answers = {vbYes};
    v.close();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.grabaciones, 1);
    EXPECT_EQ(v.tx->text().toStdString(), "456");

    v.grabaOk = true;
    Sink().answers = {vbYes};
    Esc(v);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.grabaciones, 2);
    EXPECT_EQ(v.grabado, "456");
    EXPECT_EQ(v.result(), QDialog::Accepted);
    EXPECT_EQ(Sink().shown.size(), 2u);
}

// A save that fails with an error instead of refusing: the error is shown
// once and the window stays with what the clerk typed, however it was
// being closed; the clerk may then drop the changes.
TEST(DialogoEdicion, UnaGrabacionQueFallaConUnErrorDejaLaVentanaAbierta) {
    const std::vector<std::pair<const char*, std::function<void(Ventana&)>>> formas = {
        {"barra de título", [](Ventana& v) { v.close(); }},
        {"Esc", [](Ventana& v) { Esc(v); }},
        {"Cancelar", [](Ventana& v) { v.bt_Cancelar->click(); }},
        {"reject", [](Ventana& v) { v.reject(); }},
    };
    for (const auto& [nombre, cierra] : formas) {
        Sink().Clear();
        Ventana v;
        Teclea(v, "789");
        v.grabaFalla = true;
        Sink().answers = {vbYes};
        cierra(v);
        EXPECT_TRUE(v.isVisible()) << nombre;
        EXPECT_EQ(v.tx->text().toStdString(), "789") << nombre;
        EXPECT_EQ(v.grabaciones, 1) << nombre;
        ASSERT_EQ(Sink().shown.size(), 2u) << nombre;
        EXPECT_EQ(Sink().shown[0].text, kMsgGrabarCambios) << nombre;
        EXPECT_NE(Sink().shown[1].text.find("La fila ya existe."), std::string::npos) << Sink().shown[1].text;

        Sink().answers = {vbNo};
        cierra(v);
        EXPECT_FALSE(v.isVisible()) << nombre;
        EXPECT_EQ(v.result(), QDialog::Rejected) << nombre;
    }
}
