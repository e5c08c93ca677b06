// The mail account dialog driven as a clerk would: presets, the checks of
// each field, the stored password that is never shown, the nudge to test
// before accepting, a test mail through the loopback SMTP server, and what
// reaches the table Email.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "common/Ini.h"
#include "db/DbSession.h"
#include "services/CifradoLocal.h"
#include "services/MailAccount.h"
#include "support/smtp/SmtpStub.h"
#include "support/db/DataFolderFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/MenuComandos.h"
#include "ui/services/FrmEmailAccount.h"
#include "ui/services/RegistroServicios.h"

namespace qsr::test {
namespace {

// Each test gets a fresh combined common database. The mail settings in the ini point TLS checks
// at the loopback stub's CA file, with a 10-second timeout, and the message sink starts empty.
class FrmEmailAccountTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        OpenNewCommon(DbLayout::Combined, "x");
        WriteIni(IniFile, "email", std::string("cafile"), SmtpStub::CaFile());
        WriteIni(IniFile, "email", std::string("timeout"), std::string("10"));
        Sink().Clear();
    }

    // A remembered account for user 2 using SSL on port 465 with Autent 2; most tests open the
    // dialog on this account and change one thing.
    static MailAccount Guardada() {
        MailAccount a;
        a.idUser = 2;
        a.UserName = "juan";
        a.nFrom = "Juan Pérez";
        a.eFrom = "juan@empresa.cl";
        a.Smtp = "smtp.empresa.cl";
        a.Port = 465;
        a.SSL = true;
        a.Account = "juan@empresa.cl";
        a.Password = "Secreta1";
        a.Remember = true;
        a.Autent = 2;
        return a;
    }

    static QLineEdit* Caja(const QWidget& f, const char* n) { return Ctl<QLineEdit>(f, n); }
    // The box is cleared, then typed into key by key so the dialog's edit handlers fire, which
    // setText alone would not do for key events.
    static void Escribe(const QWidget& f, const char* n, const char* texto) {
        QLineEdit* e = Caja(f, n);
        e->clear();
        QTest::keyClicks(e, QString::fromUtf8(texto));
    }
    // The item is looked up by its visible text, and activated is emitted by hand, because
    // setCurrentIndex does not emit it and the preset logic runs on activation.
    static void Elige(const QWidget& f, const char* combo, const char* texto) {
        auto* c = Ctl<QComboBox>(f, combo);
        const int i = c->findText(QString::fromUtf8(texto));
        ASSERT_GE(i, 0) << texto;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static std::string Puerto(const QWidget& f) { return Ctl<QComboBox>(f, "cb_Port")->currentText().toStdString(); }
};

TEST_F(FrmEmailAccountTest, AbreConLosValoresGuardadosSinMostrarLaClave) {
    FrmEmailAccount f(Guardada());
    EXPECT_EQ(f.windowTitle().toStdString(), "Configuración de Correo Saliente");
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_TipoServ")->currentText().toStdString(), "Seguro 465");
    EXPECT_EQ(Caja(f, "Tx_SMTP")->text().toStdString(), "smtp.empresa.cl");
    EXPECT_EQ(Puerto(f), "465");
    // The box holds a fixed text rather than the stored password, and showing it is disabled while
    // that text is there.
    EXPECT_EQ(Caja(f, "Tx_Passw")->text().toStdString(), "#okvt pb fh*");
    EXPECT_FALSE(Ctl<QCheckBox>(f, "ck_VerClave")->isEnabled());
    EXPECT_FALSE(Ctl<QCheckBox>(f, "Ck_NTLM")->isChecked());  // whatever was stored
    EXPECT_TRUE(Ctl<QCheckBox>(f, "Ck_Remember")->isChecked());
    EXPECT_TRUE(Ctl<QComboBox>(f, "cb_Tipo")->isHidden());

    MailAccount sinSsl = Guardada();
    sinSsl.SSL = false;
    FrmEmailAccount g(sinSsl);
    // With SSL off, port 465 matches no secure preset, so the type falls back to "Otro" while the
    // port stays 465.
    EXPECT_EQ(Ctl<QComboBox>(g, "cb_TipoServ")->currentText().toStdString(), "Otro");
    EXPECT_EQ(Puerto(g), "465");

    // Typing into the box drops the stand-in and the key that replaced it.
    QTest::keyClicks(Caja(f, "Tx_Passw"), "x");
    EXPECT_EQ(Caja(f, "Tx_Passw")->text().toStdString(), "");
    EXPECT_TRUE(Ctl<QCheckBox>(f, "ck_VerClave")->isEnabled());
    QTest::keyClicks(Caja(f, "Tx_Passw"), "Nueva2");
    EXPECT_EQ(Caja(f, "Tx_Passw")->text().toStdString(), "Nueva2");
    Ctl<QCheckBox>(f, "ck_VerClave")->setChecked(true);
    EXPECT_EQ(Caja(f, "Tx_Passw")->echoMode(), QLineEdit::Normal);
}

// Start with no server, SSL off and port 25. A preset fills the server only while it is empty, and
// trims a typed one.
TEST_F(FrmEmailAccountTest, PresetsYPuerto) {
    MailAccount a = Guardada();
    a.Smtp.clear();
    a.SSL = false;
    a.Port = 25;
    FrmEmailAccount f(a);
    Elige(f, "cb_TipoServ", "Office365");
    EXPECT_EQ(Caja(f, "Tx_SMTP")->text().toStdString(), "smtp.office365.com");
    // Office365 fills the server and ticks SSL but leaves the port at 25, while "Seguro 587" sets
    // 587.
    EXPECT_EQ(Puerto(f), "25");
    EXPECT_TRUE(Ctl<QCheckBox>(f, "Ck_SSL")->isChecked());
    Caja(f, "Tx_SMTP")->setText(QStringLiteral("  mail.propio.cl "));
    Elige(f, "cb_TipoServ", "Seguro 587");
    EXPECT_EQ(Caja(f, "Tx_SMTP")->text().toStdString(), "mail.propio.cl");
    EXPECT_EQ(Puerto(f), "587");
    Elige(f, "cb_TipoServ", "Office365");
    EXPECT_EQ(Caja(f, "Tx_SMTP")->text().toStdString(), "mail.propio.cl");  // a typed server stays

    Ctl<QCheckBox>(f, "Ck_SSL")->setChecked(false);
    QLineEdit* puerto = Ctl<QComboBox>(f, "cb_Port")->lineEdit();
    puerto->clear();
    QTest::keyClicks(puerto, "46a5x");  // only digits are taken
    EXPECT_EQ(puerto->text().toStdString(), "465");
    // editingFinished is emitted by hand, since typed keys do not end the edit; port 465 without
    // SSL raises the hint, and ticking SSL clears it on the next check.
    emit puerto->editingFinished();
    EXPECT_EQ(Ctl<QLabel>(f, "la_Port")->text().toStdString(), "Debería Usar SSL");
    Ctl<QCheckBox>(f, "Ck_SSL")->setChecked(true);
    emit puerto->editingFinished();
    EXPECT_EQ(Ctl<QLabel>(f, "la_Port")->text().toStdString(), "");
}

TEST_F(FrmEmailAccountTest, ControlesDeLosCampos) {
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensaje;
    };
    // Each case spoils one field of the saved account in a fresh window; validation must fail, and
    // its last message must be the one given.
    const Caso casos[] = {
        {"tx_Nombre", " ", "Falta indicar su nombre."},
        {"Tx_email", "", "Falta indicar el mail de origen (email)."},
        {"Tx_email", "sin-arroba", "El mail de origen es inválido (email)."},
        {"tx_ReplyTo", "malo@", "El mail de respuesta es inválido (Responder a)."},
        {"Tx_SMTP", "  ", "Falta el servidor de salida del correo (smtp)."},
        {"cb_Port", "0", "Debe indicar un puerto válido (ej. 25)."},
        {"cb_Port", "70000", "Debe indicar un puerto válido (ej. 25)."},
    };
    for (const Caso& c : casos) {
        FrmEmailAccount f(Guardada());
        // The port is an editable combo, so its text is set through setEditText rather than a line
        // edit.
        if (std::string(c.campo) == "cb_Port") Ctl<QComboBox>(f, "cb_Port")->setEditText(QString::fromUtf8(c.valor));
        else Caja(f, c.campo)->setText(QString::fromUtf8(c.valor));
        Sink().Clear();
        EXPECT_FALSE(f.ValidAccount()) << c.campo << " " << c.valor;
        EXPECT_EQ(Sink().Last(), c.mensaje);
    }

    // A password cleared while it is to be remembered.
    FrmEmailAccount f(Guardada());
    // One keystroke clears the remembered password, which leaves Remember on with an empty key.
    QTest::keyClicks(Caja(f, "Tx_Passw"), "x");
    EXPECT_FALSE(f.ValidAccount());
    EXPECT_EQ(Sink().Last(), "Falta la clave de la cuenta.");
}

TEST_F(FrmEmailAccountTest, CuentaVaciaSeAceptaSinAutenticacion) {
    MailAccount a = Guardada();
    a.Password.clear();
    a.Remember = false;
    FrmEmailAccount f(a);
    Caja(f, "Tx_Account")->clear();
    // Two OK answers are queued for the boxes that accepting may raise; the first is the
    // no-authentication notice.
    Sink().answers = {vbOK, vbOK};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_EQ(Sink().shown.at(0).text,
              "No se especificó el usuario de la cuenta, se asume que no requiere autenticación.");
    // An empty account is stored with Autent 0 and no password.
    EXPECT_EQ(Int("SELECT Autent FROM Email WHERE idUser=2"), 0);
    EXPECT_EQ(Text("SELECT Passw FROM Email WHERE idUser=2"), "");

    FrmEmailAccount g(a);
    Caja(g, "Tx_Account")->clear();
    Ctl<QCheckBox>(g, "Ck_NTLM")->click();  // a change a test would check: the nudge comes
    Sink().Clear();
    // OK, No, OK: the No declines the offer to test, and the dialog still accepts; with NTLM
    // ticked the stored Autent is 2 even with no account.
    Sink().answers = {vbOK, vbNo, vbOK};
    Pulsa(g, "bt_Ok");
    EXPECT_EQ(g.Resultado(), 1);
    EXPECT_EQ(Int("SELECT Autent FROM Email WHERE idUser=2"), 2);
}

TEST_F(FrmEmailAccountTest, ClaveGuardadaSeConservaYOlvidarLaNoLaGuarda) {
    MailAccount original = Guardada();
    FrmEmailAccount f(original);
    Pulsa(f, "bt_Ok");  // nothing changed: no question, no warning
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    ASSERT_EQ(f.Resultado(), 1);
    EXPECT_EQ(f.Cuenta().Password, "Secreta1");
    const std::string passw = Text("SELECT Passw FROM Email WHERE idUser=2");
    // The stored password is in the local ciphered form, and the plain text does not appear in it.
    EXPECT_TRUE(EsCifradoLocal(passw));
    EXPECT_EQ(passw.find("Secreta1"), std::string::npos);

    FrmEmailAccount g(original);
    Ctl<QCheckBox>(g, "Ck_Remember")->setChecked(false);
    Pulsa(g, "bt_Ok");
    ASSERT_EQ(g.Resultado(), 1);
    EXPECT_EQ(g.Cuenta().Password, "Secreta1");  // kept for this run of the program
    EXPECT_FALSE(g.Cuenta().Remember);
    // Forgetting the password clears it in the table while the returned account keeps it.
    EXPECT_EQ(Text("SELECT Passw FROM Email WHERE idUser=2"), "");
}

TEST_F(FrmEmailAccountTest, PruebaDeEnvioYAvisoDeProbar) {
    // A STARTTLS loopback SMTP server on a port it picks itself; the account is pointed at it.
    SmtpStub stub(SmtpStub::Tls::StartTls);
    ASSERT_GT(stub.Puerto(), 0);
    MailAccount a = Guardada();
    a.Smtp = "127.0.0.1";
    a.Port = stub.Puerto();
    a.Account = "oficina@empresa.cl";
    a.Password = "secreta";
    FrmEmailAccount f(a);

    // The recipient is checked first.
    Pulsa(f, "bt_Test");
    EXPECT_EQ(Sink().Last(), "Falta indicar el destinatario del correo de prueba.");
    Escribe(f, "tx_To", "no-valido");
    Pulsa(f, "bt_Test");
    EXPECT_EQ(Sink().Last(), "El correo del destinatario es inválido.");

    // A changed server asks to test before accepting; "Sí" keeps the dialog open.
    Escribe(f, "Tx_SMTP", "127.0.0.1");
    Sink().Clear();
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_EQ(Sink().Last().rfind("ATENCIÓN\nPor favor ingrese un Destinatario", 0), 0u);

    Escribe(f, "tx_To", "prueba@correo.cl");
    Sink().Clear();
    // Two OK answers cover the send's boxes; the stub must hold exactly one message carrying the
    // test subject, and the test button is enabled again afterwards.
    Sink().answers = {vbOK, vbOK};
    Pulsa(f, "bt_Test");
    ASSERT_EQ(stub.Recibidos().size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().rfind("Correo enviado.\n", 0), 0u) << Sink().Last();
    EXPECT_NE(stub.Recibidos()[0].data.find("Prueba de Correo"), std::string::npos);
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Test")->isEnabled());

    // After a good test only the port changed: no question.
    Ctl<QComboBox>(f, "cb_Port")->setEditText(QString::number(stub.Puerto()));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 1);
    for (const auto& s : Sink().shown) EXPECT_EQ(s.text.find("Desea probar"), std::string::npos);
    EXPECT_EQ(Text("SELECT Smtp FROM Email WHERE idUser=2"), "127.0.0.1");
}

TEST_F(FrmEmailAccountTest, MenuYFoto) {
    RegistraVentanasServicios();
    EXPECT_TRUE(HayVentana("FrmEmailAccount.EditAccount"));

    FrmEmailAccount f(Guardada());
    // The window is shown and pending events are processed before grabbing, so the picture holds
    // the laid-out dialog.
    f.show();
    QApplication::processEvents();
    const QPixmap foto = f.grab();
    ASSERT_FALSE(foto.isNull());
    // Saved for review when pictures are asked for.
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        EXPECT_TRUE(foto.save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmEmailAccount.png")));
    }
}

}  // namespace
}  // namespace qsr::test
