// The mail account dialog (see FrmEmailAccount.h).
#include "ui/services/FrmEmailAccount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "services/CdoMail.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"

namespace qsr {

namespace {

constexpr const char* kCaption = "Configuración de Correo Saliente";
// What the password box shows for a stored password, which is never shown.
constexpr const char* kClaveFija = "#okvt pb fh*";
// The provider's published submission host and an example of its
// mail-protection hosts.
constexpr const char* kHostOffice365 = "smtp.office365.com";
constexpr const char* kEjemploOffice365 = "empresa-cl.mail.protection.outlook.com";
// Used two ways: anywhere inside the host before a test, and as the ".gmail.com" ending after a
// failed send.
constexpr const char* kDominioGmail = "gmail.com";

// These values are stored as item data of cb_TipoServ and the switch reads that data; Office365 is
// data 5 but sits at index 3.
enum TipoServ : int { kOtro = 0, kSeguro465 = 1, kSeguro587 = 2, kOffice365 = 5 };

// Builds a line edit with a length limit and, when given, placeholder text.
QLineEdit* Caja(QWidget* parent, const char* nombre, int largo, const char* pista = nullptr) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(largo);
    if (pista) e->setPlaceholderText(QString::fromUtf8(pista));
    return e;
}

QCheckBox* Marca(QWidget* parent, const char* nombre, const char* texto) {
    auto* c = new QCheckBox(QString::fromUtf8(texto), parent);
    c->setObjectName(QString::fromLatin1(nombre));
    // The caption on the left, the box on the right.
    c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

QLabel* Etiqueta(QWidget* parent, const char* texto) { return new QLabel(QString::fromUtf8(texto), parent); }

std::string Texto(const QLineEdit* e) { return Utf8(e->text()); }

// Draws a 56x38 envelope: a cream rectangle with two lines meeting at (28,22) for the flap.
QPixmap Sobre() {
    QPixmap pm(56, 38);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 110), 2));
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(2, 2, 52, 34);
    p.drawLine(2, 2, 28, 22);
    p.drawLine(54, 2, 28, 22);
    return pm;
}

}  // namespace

FrmEmailAccount::FrmEmailAccount(const MailAccount& account, QWidget* parent)
    : QDialog(parent), cuenta_(account) {
    setObjectName(QStringLiteral("FrmEmailAccount"));
    setWindowTitle(QString::fromUtf8(kCaption));

    tx_Nombre = Caja(this, "tx_Nombre", 100);
    Tx_email = Caja(this, "Tx_email", 100);
    tx_ReplyTo = Caja(this, "tx_ReplyTo", 100);
    tx_ReplyTo->setToolTip(QStringLiteral("Dejar en blanco si es igual al anterior (email)."));
    cb_TipoServ = new QComboBox(this);
    cb_TipoServ->setObjectName(QStringLiteral("cb_TipoServ"));
    cb_TipoServ->setToolTip(QStringLiteral("Tipos de servidores conocidos"));
    Tx_SMTP = Caja(this, "Tx_SMTP", 100, "Servidor de correo saliente");
    cb_Port = new QComboBox(this);
    cb_Port->setObjectName(QStringLiteral("cb_Port"));
    cb_Port->setEditable(true);
    // The port combo is editable but typed ports are never added to its list.
    cb_Port->setInsertPolicy(QComboBox::NoInsert);
    for (const char* p : {"25", "26", "465", "587"}) cb_Port->addItem(QString::fromLatin1(p));
    cb_Port->lineEdit()->setMaxLength(5);
    // Up to five digits are accepted, so the box holds 0 to 99999; the range is checked against
    // kPuertoMax in ValidAccount.
    cb_Port->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), cb_Port));
    la_Port = new QLabel(this);
    la_Port->setObjectName(QStringLiteral("la_Port"));
    la_Port->setStyleSheet(QStringLiteral("color: #B00000;"));
    Tx_Account = Caja(this, "Tx_Account", 100, "Cuenta del usuario de correo");
    Tx_Passw = Caja(this, "Tx_Passw", 20);
    Tx_Passw->setEchoMode(QLineEdit::Password);
    ck_VerClave = new QCheckBox(QStringLiteral("Ver clave"), this);
    ck_VerClave->setObjectName(QStringLiteral("ck_VerClave"));
    ck_VerClave->setToolTip(QString::fromUtf8("Permite ver la clave que se está ingresando."));
    Ck_Remember = new QCheckBox(QStringLiteral("Recordar la clave (se guarda encriptada)"), this);
    Ck_Remember->setObjectName(QStringLiteral("Ck_Remember"));
    Ck_Copy = Marca(this, "Ck_Copy", "Enviar copia de los correos enviados a la casilla de la oficina:");
    Ck_NTLM = Marca(this, "Ck_NTLM", "Usar autentificación de contraseña segura:");
    Ck_SSL = Marca(this, "Ck_SSL", "Usar SSL:");
    La_GM = new QLabel(this);
    La_GM->setObjectName(QStringLiteral("La_GM"));
    La_GM->setText(QString::fromUtf8(
        "<a href=\"gmail\" style=\"color:#0033CC;\">En el caso de Gmail debe autorizar el envío desde una "
        "aplicación</a>"));
    La_GM->setCursor(Qt::PointingHandCursor);

    Fr_Test = new QGroupBox(QString::fromUtf8(" Pruebe si la configuración de la cuenta quedó bien "), this);
    Fr_Test->setObjectName(QStringLiteral("Fr_Test"));
    cb_Tipo = new QComboBox(Fr_Test);
    cb_Tipo->setObjectName(QStringLiteral("cb_Tipo"));
    bt_Test = Boton(Fr_Test, "bt_Test", "Test");
    bt_Test->setToolTip(QStringLiteral("Prueba de Envío de Correo"));
    tx_To = Caja(Fr_Test, "tx_To", 80, "email de prueba");
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cancel = Boton(this, "bt_Cancel", "Cancelar");
    pc_Sobre = new QLabel(this);
    pc_Sobre->setObjectName(QStringLiteral("pc_Sobre"));
    pc_Sobre->setPixmap(Sobre());
    la_Office = new QLabel(
        QString::fromUtf8("Para Office 365 el servidor SMTP podría ser del tipo: ") + QString::fromLatin1(kEjemploOffice365),
        this);
    la_Office->setObjectName(QStringLiteral("la_Office"));
    la_Office->setWordWrap(true);

    auto* datos = new QGridLayout;
    int f = 0;
    // Each row puts its label in column 0; the widget spans columns 1 and 2 unless an extra widget
    // takes column 2.
    auto fila = [&](const char* etiqueta, QWidget* w, QWidget* extra = nullptr) {
        datos->addWidget(Etiqueta(this, etiqueta), f, 0);
        datos->addWidget(w, f, 1, 1, extra ? 1 : 2);
        if (extra) datos->addWidget(extra, f, 2);
        ++f;
    };
    fila("Nombre:", tx_Nombre);
    fila("email:", Tx_email);
    fila("Responder a:", tx_ReplyTo);
    fila("Tipo de Serv:", cb_TipoServ);
    fila("Servidor SMTP:", Tx_SMTP);
    fila("Puerto:", cb_Port, la_Port);
    fila("Cuenta:", Tx_Account);
    fila("Clave:", Tx_Passw, ck_VerClave);
    datos->addWidget(Ck_Remember, f++, 1, 1, 2);
    auto* ssl = new QHBoxLayout;
    ssl->addWidget(Ck_SSL);
    ssl->addWidget(Etiqueta(this, "(requerido por Office365)"));
    ssl->addStretch();
    // AlignAbsolute makes AlignLeft mean the left edge whatever the layout direction, while these
    // boxes themselves run right to left.
    for (QCheckBox* c : {Ck_Copy, Ck_NTLM}) datos->addWidget(c, f++, 0, 1, 3, Qt::AlignLeft | Qt::AlignAbsolute);
    datos->addLayout(ssl, f++, 0, 1, 3);
    datos->addWidget(La_GM, f++, 0, 1, 3);
    datos->setColumnStretch(1, 1);

    auto* prueba = new QHBoxLayout(Fr_Test);
    prueba->addWidget(cb_Tipo);
    prueba->addWidget(bt_Test);
    prueba->addWidget(Etiqueta(Fr_Test, "Destinatario:"));
    prueba->addWidget(tx_To, 1);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(bt_Ok);
    derecha->addWidget(bt_Cancel);
    derecha->addSpacing(12);
    derecha->addWidget(pc_Sobre, 0, Qt::AlignHCenter);
    derecha->addStretch();

    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(datos);
    izquierda->addWidget(Fr_Test);
    izquierda->addWidget(la_Office);
    izquierda->addStretch();
    auto* raiz = new QHBoxLayout(this);
    raiz->addLayout(izquierda, 1);
    raiz->addLayout(derecha);
    resize(640, 470);

    // activated fires only on a user choice, so the setCurrentIndex in Carga does not apply a
    // preset.
    connect(cb_TipoServ, qOverload<int>(&QComboBox::activated), this, [this](int) { cb_TipoServ_Click(); });
    connect(cb_Port->lineEdit(), &QLineEdit::editingFinished, this, [this] { cb_Port_LostFocus(); });
    // textEdited fires only on typing, so the text that Carga sets is not counted as a new
    // password.
    connect(Tx_Passw, &QLineEdit::textEdited, this, [this](const QString&) { Tx_Passw_Change(); });
    connect(ck_VerClave, &QCheckBox::toggled, this, [this](bool) { ck_VerClave_Click(); });
    connect(La_GM, &QLabel::linkActivated, this, [this](const QString&) { La_GM_Click(); });
    // Typing in these fields marks the settings as untested, so OK asks for a test.
    for (QLineEdit* e : {Tx_email, tx_ReplyTo, Tx_SMTP, Tx_Account})
        connect(e, &QLineEdit::textEdited, this, [this](const QString&) { MarcaSinProbar(); });
    // Editing the address or the account re-arms the one-time warning about the two differing.
    for (QLineEdit* e : {Tx_email, Tx_Account})
        connect(e, &QLineEdit::textEdited, this, [this](const QString&) { avisoDireccion_ = true; });
    // clicked fires only on user clicks, not on setChecked.
    for (QCheckBox* c : {Ck_SSL, Ck_NTLM}) connect(c, &QCheckBox::clicked, this, [this](bool) { MarcaSinProbar(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Test, &QPushButton::clicked, this, [this] { bt_Test_Click(); });

    Carga();
}

void FrmEmailAccount::Carga() {
    // cargando_ keeps MarcaSinProbar from reacting while the widgets are filled; resultado_ stays
    // 2 unless OK saves.
    cargando_ = true;
    resultado_ = 2;
    const MailAccount& a = cuenta_;
    // A preset chosen here only shows what the stored values are; it does
    // not apply its own values.
    cb_TipoServ->addItem(QStringLiteral("Otro"), kOtro);
    cb_TipoServ->addItem(QStringLiteral("Seguro 465"), kSeguro465);
    cb_TipoServ->addItem(QStringLiteral("Seguro 587"), kSeguro587);
    cb_TipoServ->addItem(QStringLiteral("Office365"), kOffice365);
    int elegido = 0;
    // Index from the stored values: SSL with 465 gives 1, SSL with 587 gives 2, SSL with 25 gives
    // 3 (Office365), anything else 0.
    if (a.SSL && a.Port == 465) elegido = 1;
    else if (a.SSL && a.Port == 587) elegido = 2;
    else if (a.SSL && a.Port == 25) elegido = 3;
    cb_TipoServ->setCurrentIndex(elegido);

    tx_Nombre->setText(QStr(a.nFrom));
    Tx_email->setText(QStr(a.eFrom));
    tx_ReplyTo->setText(QStr(a.eReplyTo));
    Tx_SMTP->setText(QStr(a.Smtp));
    Tx_Account->setText(QStr(a.Account));
    // The stored password is never put in the box; the fixed text goes in instead, and Remember is
    // restored only when a password exists.
    if (!a.Password.empty()) {
        Ck_Remember->setChecked(a.Remember);
        Tx_Passw->setText(QString::fromLatin1(kClaveFija));
        claveFija_ = true;
    }
    claveEditada_ = false;
    // Ver clave stays disabled until the user types a password, so it can only reveal text typed
    // here.
    ck_VerClave->setEnabled(false);
    Ck_SSL->setChecked(a.SSL);
    Ck_Copy->setChecked(a.Copy);
    cb_Port->setEditText(QString::number(a.Port));
    // NTLM always starts unchecked, whatever was stored.
    Ck_NTLM->setChecked(false);

    cb_Tipo->addItem(QStringLiteral("CDOSYS"), 1);
    cb_Tipo->setCurrentIndex(0);
    // The mail-method combo is hidden while it has a single entry.
    cb_Tipo->setVisible(cb_Tipo->count() > 1);
    sinProbar_ = false;
    avisoDireccion_ = true;
    cargando_ = false;
}

void FrmEmailAccount::MarcaSinProbar() {
    // Does nothing while Carga is filling the widgets.
    if (!cargando_) sinProbar_ = true;
}

void FrmEmailAccount::cb_TipoServ_Click() {
    // Trims the host, then applies the preset's port and SSL setting; these go through setEditText
    // and setChecked, which emit neither textEdited nor clicked, so a preset alone does not mark
    // the settings untested.
    Tx_SMTP->setText(QStr(TrimBlanks(Texto(Tx_SMTP))));
    switch (cb_TipoServ->currentData().toInt()) {
        case kSeguro465:
            cb_Port->setEditText(QStringLiteral("465"));
            Ck_SSL->setChecked(true);
            break;
        case kSeguro587:
            cb_Port->setEditText(QStringLiteral("587"));
            Ck_SSL->setChecked(true);
            break;
        case kOffice365:
            cb_Port->setEditText(QStringLiteral("25"));
            Ck_SSL->setChecked(true);
            // The Office365 host is filled in only when fewer than 3 characters are present; a
            // host already entered is kept.
            if (Tx_SMTP->text().size() < 3) Tx_SMTP->setText(QString::fromLatin1(kHostOffice365));
            break;
        default:
            cb_Port->setEditText(QStringLiteral("25"));
            Ck_SSL->setChecked(false);
    }
}

void FrmEmailAccount::cb_Port_LostFocus() {
    // Shows the warning only for 465 or 587 with SSL off and clears it otherwise; an empty box
    // reads as 0.
    const int puerto = cb_Port->currentText().toInt();
    la_Port->setText((puerto == 465 || puerto == 587) && !Ck_SSL->isChecked() ? QStringLiteral("Debería Usar SSL")
                                                                              : QString());
}

void FrmEmailAccount::Tx_Passw_Change() {
    // The first user edit enables Ver clave and removes the fixed text; every edit marks the
    // settings untested.
    if (!claveEditada_) {
        claveEditada_ = true;
        ck_VerClave->setEnabled(true);
        if (claveFija_) {
            // The stand-in goes, and the key that replaced it with it: the
            // new password is typed into an empty box.
            claveFija_ = false;
            Tx_Passw->clear();
        }
    }
    MarcaSinProbar();
}

void FrmEmailAccount::ck_VerClave_Click() {
    Tx_Passw->setEchoMode(ck_VerClave->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void FrmEmailAccount::La_GM_Click() {
    Informa({TipoAviso::Informacion,
             "Atención\nDesde el 2 de junio de 2022 Google ya no permite el envío de correos desde programas externos a "
             "través de GMail. Para seguir enviando correos debe usar un servidor propio o de otro tipo."});
}

bool FrmEmailAccount::ValidAccount() {
    // Fields are trimmed in place, so the box shows what will be saved.
    for (QLineEdit* e : {tx_Nombre, Tx_email, tx_To, tx_ReplyTo, Tx_SMTP, Tx_Account})
        e->setText(QStr(TrimBlanks(Texto(e))));
    const double puerto = ValDbl(Utf8(cb_Port->currentText()));
    // The port is written back as a whole number; an empty box becomes 0 and fails the range
    // check.
    cb_Port->setEditText(QString::number(static_cast<long long>(puerto)));
    // The first failing check warns, focuses its field and rejects; the checks run in the order
    // shown.
    auto falla = [](QWidget* w, const char* texto) {
        Informa({TipoAviso::Advertencia, texto});
        w->setFocus();
        return false;
    };
    if (tx_Nombre->text().isEmpty()) return falla(tx_Nombre, "Falta indicar su nombre.");
    if (Tx_email->text().isEmpty()) return falla(Tx_email, "Falta indicar el mail de origen (email).");
    if (!ChkEmail(Texto(Tx_email))) return falla(Tx_email, "El mail de origen es inválido (email).");
    if (!tx_ReplyTo->text().isEmpty() && !ChkEmail(Texto(tx_ReplyTo)))
        return falla(tx_ReplyTo, "El mail de respuesta es inválido (Responder a).");
    if (Tx_SMTP->text().isEmpty()) return falla(Tx_SMTP, "Falta el servidor de salida del correo (smtp).");
    if (puerto < 1 || puerto > kPuertoMax) return falla(cb_Port, "Debe indicar un puerto válido (ej. 25).");
    // With no account name the dialog warns but still accepts, and skips the password checks.
    if (Tx_Account->text().isEmpty()) {
        Informa({TipoAviso::Advertencia, "No se especificó el usuario de la cuenta, se asume que no requiere "
                                         "autenticación."});
        Tx_Account->setFocus();
        return true;
    }
    // An unedited password is not checked, since the stored one is kept.
    if (!claveEditada_) return true;
    Tx_Passw->setText(QStr(TrimBlanks(Texto(Tx_Passw))));
    // An empty new password is rejected only when Remember is checked.
    if (Tx_Passw->text().isEmpty() && Ck_Remember->isChecked())
        return falla(Tx_Passw, "Falta la clave de la cuenta.");
    return true;
}

void FrmEmailAccount::CopiaCampos(MailAccount& a) const {
    a.nFrom = TrimBlanks(Texto(tx_Nombre));
    a.eFrom = TrimBlanks(Texto(Tx_email));
    a.eReplyTo = TrimBlanks(Texto(tx_ReplyTo));
    a.Smtp = TrimBlanks(Texto(Tx_SMTP));
    a.Account = TrimBlanks(Texto(Tx_Account));
    a.Port = static_cast<int32_t>(ValDbl(Utf8(cb_Port->currentText())));
    // Unless the user typed a password, the stored one from cuenta_ is kept, so the fixed text is
    // never saved.
    a.Password = claveEditada_ ? TrimBlanks(Texto(Tx_Passw)) : cuenta_.Password;
    a.SSL = Ck_SSL->isChecked();
    a.Remember = Ck_Remember->isChecked();
    a.Copy = Ck_Copy->isChecked();
    // Autent is 2 with NTLM, 1 when both account and password are set, else 0; e.g. an account
    // with an empty password gives 0.
    a.Autent = Ck_NTLM->isChecked() ? 2 : (!a.Account.empty() && !a.Password.empty() ? 1 : 0);
}

// Validation comes first; a is left untouched when it fails.
bool FrmEmailAccount::GetAccount(MailAccount& a) {
    if (!ValidAccount()) return false;
    CopiaCampos(a);
    return true;
}

void FrmEmailAccount::AvisoDireccion(const std::string& account, const std::string& eFrom) {
    // Compares case-insensitively; once shown, the warning stays silent until the address or
    // account is edited again.
    if (!avisoDireccion_ || LCase(account) == LCase(eFrom)) return;
    Informa({TipoAviso::Informacion, "El mail es diferente de la cuenta. En la mayoría de los casos ambos valores deben "
                                     "ser iguales, pero podrían ser diferentes.\nSólo se muestra esta advertencia como "
                                     "verificación."});
    avisoDireccion_ = false;
}

void FrmEmailAccount::bt_Ok_Click() {
    if (!ValidAccount()) return;
    // Untested settings prompt a test; accepting moves focus to the recipient and keeps the dialog
    // open, declining goes on to save.
    if (sinProbar_ &&
        Confirma("ATENCIÓN\nPor favor ingrese un Destinatario y presione el botón Test para verificar que la "
                 "configuración es la correcta.\n\nSi no funciona no podrá enviar correos en otra parte del "
                 "programa.\n\n¿Desea probar el envío de correos?",
                 false, TipoAviso::Informacion)) {
        tx_To->setFocus();
        return;
    }
    // Starting from cuenta_ keeps the fields the dialog does not show, such as idUser.
    MailAccount a = cuenta_;
    CopiaCampos(a);
    AvisoDireccion(a.Account, a.eFrom);
    // A save that failed has said why; the dialog stays open so nothing
    // typed is lost.  An account without user goes to the settings file.
    if (!SaveMailDb(a) && a.idUser > 0) return;
    cuenta_ = a;
    resultado_ = 1;
    accept();
}

void FrmEmailAccount::bt_Test_Click() {
    // A host containing gmail.com shows the Gmail notice before any attempt.
    if (LCase(Texto(Tx_SMTP)).find(kDominioGmail) != std::string::npos) La_GM_Click();
    tx_To->setText(QStr(TrimBlanks(Texto(tx_To))));
    const std::string para = Texto(tx_To);
    if (para.empty()) {
        Informa({TipoAviso::Advertencia, "Falta indicar el destinatario del correo de prueba."});
        tx_To->setFocus();
        return;
    }
    if (!ChkEmail(para)) {
        Informa({TipoAviso::Advertencia, "El correo del destinatario es inválido."});
        tx_To->setFocus();
        return;
    }
    // An empty password only asks for confirmation before sending.
    if (TrimBlanks(Texto(Tx_Passw)).empty() && !Confirma("¿Está seguro que no requiere clave?")) return;

    // The button stays disabled while the send runs and is enabled again once the RelojEspera has
    // gone.
    bt_Test->setEnabled(false);
    {
        RelojEspera reloj;
        // The test account starts from cuenta_ and gets the dialog's values; if validation fails
        // nothing is sent.
        prueba_ = cuenta_;
        if (GetAccount(prueba_)) {
            // The address warning is checked here only when the account contains '@'.
            if (prueba_.Account.find('@') != std::string::npos) AvisoDireccion(prueba_.Account, prueba_.eFrom);
            DbgLog("TestMail: a Sendmail, tipo: Cdo");
            const std::string cuerpo = "Prueba de envío de correo usando " + AppTitle() + " (" + QelEnv.AppExeName +
                                       ") desde el equipo '" + QelEnv.PcName + "' y usuario '" + QelEnv.WinUser +
                                       "'.\r\n" + FormatDate(Now(), "dd-mm-yyyy hh:nn:ss") + "\r\n";
            const int32_t r = SendMail5(prueba_, para, "", "Prueba de Correo", cuerpo, "", true);
            if (r == 0) {
                Informa({TipoAviso::Informacion,
                         "Correo enviado.\nVerifique si el destinatario recibió el correo de prueba. Si no le llega, "
                         "que revise en la carpeta de SPAM o revise la configuración."});
                // A successful send clears the untested mark, so OK no longer asks for a test.
                sinProbar_ = false;
            } else {
                const std::string servidor = LCase(prueba_.Smtp);
                const std::string gm = std::string(".") + kDominioGmail;
                // After a failed send, a host ending in ".gmail.com", e.g. smtp.gmail.com, shows
                // the Gmail notice again.
                if (servidor.size() >= gm.size() && servidor.compare(servidor.size() - gm.size(), gm.size(), gm) == 0)
                    La_GM_Click();
            }
        }
    }
    bt_Test->setEnabled(true);
}

int16_t FrmEmailAccount::EditAccount(QWidget* parent, MailAccount& account) {
    FrmEmailAccount f(account, parent);
    f.exec();
    // The caller's account is overwritten only after OK saved; the return is 1 then, otherwise 2.
    if (f.Resultado() == 1) account = f.Cuenta();
    return f.Resultado();
}

}  // namespace qsr
