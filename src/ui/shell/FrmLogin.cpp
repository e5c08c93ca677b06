// The login window (see FrmLogin.h).
#include "ui/shell/FrmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/WinHelpers.h"
#include "ui/shell/FrmStart.h"
#include "users/Usuarios.h"

namespace qsr {

namespace {

// A function-local static, so the hook exists whichever of SetVmCheckVer and bt_OK_Click runs
// first. While it is empty, the check is skipped.
VmCheckVerFn& CheckVer() {
    static VmCheckVerFn fn;
    return fn;
}

// The maker's version page; an outside address, so a setting.
std::string PaginaVersion() {
    // The third argument is the value used when the setting is absent.
    return ReadIni(CfgFile, "Web", "PaginaVersion", "https://www.velmorin.cl/QsRemu1.asp");
}

// The whole number of a setting, 0 when it is not one.
double NumeroIni(const std::string& valor) {
    // trunc drops the fraction, so "3.7" gives 3. A result that is not finite becomes 0.
    const double v = std::trunc(Val(valor));
    return std::isfinite(v) ? v : 0;
}

}  // namespace

void SetVmCheckVer(VmCheckVerFn fn) { CheckVer() = std::move(fn); }

bool VersionMarcada(const std::string& chkVer1, const std::string& lstChk, int32_t hoy) {
    // Any nonzero ChkVer1 ticks the box. Otherwise the gap to LstChk decides: hoy 1000 with LstChk
    // 980 is 20 days, so ticked; LstChk 990 is 10 days, so not ticked.
    if (NumeroIni(chkVer1) != 0) return true;
    return std::fabs(hoy - NumeroIni(lstChk)) > 14;
}

// Has no parent, so the login is its own top-level window; inicio_ serves only for placement.
FrmLogin::FrmLogin(QWidget* inicio) : QDialog(nullptr), inicio_(inicio) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Identificación del Usuario"));
    setWindowIcon(FrmStart::Icono());

    auto* encabezado = new QLabel(QStringLiteral(" Ingrese nombre y clave de usuario"), this);
    encabezado->setObjectName(QStringLiteral("La_Titulo"));
    QFont f = encabezado->font();
    f.setBold(true);
    encabezado->setFont(f);

    PC_VelmPayIco = new QLabel(this);
    PC_VelmPayIco->setObjectName(QStringLiteral("PC_VelmPayIco"));
    PC_VelmPayIco->setFixedSize(48, 48);

    auto* laNombre = new QLabel(QStringLiteral("Nombre &Usuario"), this);
    tx_Nombre = new QLineEdit(this);
    tx_Nombre->setObjectName(QStringLiteral("tx_Nombre"));
    tx_Nombre->setMaxLength(kLargoUsuario);
    laNombre->setBuddy(tx_Nombre);
    auto* laClave = new QLabel(QStringLiteral("&Clave:"), this);
    Tx_Clave = new QLineEdit(this);
    Tx_Clave->setObjectName(QStringLiteral("Tx_Clave"));
    Tx_Clave->setMaxLength(kLargoUsuario);
    Tx_Clave->setEchoMode(QLineEdit::Password);
    laClave->setBuddy(Tx_Clave);

    Ck_Link = new QCheckBox(QStringLiteral("Crear &ícono en el Escritorio"), this);
    Ck_Link->setObjectName(QStringLiteral("Ck_Link"));
    Ck_Version = new QCheckBox(QStringLiteral("&Verificar Actualización"), this);
    Ck_Version->setObjectName(QStringLiteral("Ck_Version"));
    Ck_Version->setToolTip(QStringLiteral("Se conecta a Internet"));

    bt_OK = new QPushButton(QStringLiteral("Aceptar"), this);
    bt_OK->setObjectName(QStringLiteral("bt_OK"));
    // Aceptar is the default button, so Enter in either box logs in; Cancelar is kept from
    // becoming default.
    bt_OK->setDefault(true);
    bt_OK->setAutoDefault(true);
    bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    bt_Cancel->setAutoDefault(false);

    auto* campos = new QGridLayout;
    campos->addWidget(laNombre, 0, 0);
    campos->addWidget(tx_Nombre, 0, 1);
    campos->addWidget(laClave, 1, 0);
    campos->addWidget(Tx_Clave, 1, 1);
    campos->addWidget(Ck_Link, 2, 1);
    campos->addWidget(Ck_Version, 3, 1);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(PC_VelmPayIco, 0, Qt::AlignTop);
    cuerpo->addSpacing(8);
    cuerpo->addLayout(campos, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(bt_OK);
    botones->addWidget(bt_Cancel);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(encabezado);
    todo->addLayout(cuerpo);
    todo->addLayout(botones);
    setMinimumWidth(420);

    setTabOrder(tx_Nombre, Tx_Clave);
    setTabOrder(Tx_Clave, Ck_Link);
    setTabOrder(Ck_Link, Ck_Version);
    setTabOrder(Ck_Version, bt_OK);
    setTabOrder(bt_OK, bt_Cancel);

    connect(bt_OK, &QPushButton::clicked, this, [this] { bt_OK_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { bt_Cancel_Click(); });

    Load();
}

void FrmLogin::Load() {
    // Reset first, so a window closed any way other than a good login leaves kLoginNone.
    ResultadoLogin = kLoginNone;
    std::string seccion;
    tx_Nombre->setText(QStr(ReadLastUser(IniFile, NombreSuperusuario, seccion)));

    // The size must be final before centring and placing, because both use the frame geometry.
    adjustSize();
    CenterForm(this, 2);
    if (inicio_ != nullptr) ColocaBajoInicio();
    // Today is passed as a 32-bit day number, the same form bt_OK_Click writes to LstChk.
    Ck_Version->setChecked(VersionMarcada(ReadIni(IniFile, "Config", "ChkVer1", "1"),
                                          ReadIni(IniFile, "Config", "LstChk", ""), static_cast<int32_t>(Today())));
    ShowInTaskbar(this);
}

void FrmLogin::ColocaBajoInicio() {
    // The login goes under the start window, the pair centred on the
    // screen, so that it hides none of the start window.  On a screen too
    // low for both, the bottom edges of the two windows line up.
    const QScreen* pantalla = inicio_->screen() ? inicio_->screen() : QApplication::primaryScreen();
    const QRect inicio = inicio_->frameGeometry();
    const int alto = frameGeometry().height();
    const int separacion = 8;
    if (pantalla != nullptr) {
        const QRect libre = pantalla->availableGeometry();
        // Example: start window 300 high, login 200, gap 8, so total is 508. On 1000 free pixels
        // starting at 0, arriba is 246, and the login's top lands at 554.
        const int total = inicio.height() + separacion + alto;
        if (total <= libre.height()) {
            const int arriba = libre.top() + (libre.height() - total) / 2;
            inicio_->move(inicio.left(), arriba + (inicio_->y() - inicio.top()));
            // The login is centred horizontally on the start window's centre.
            move(inicio.center().x() - frameGeometry().width() / 2, arriba + inicio.height() + separacion);
            return;
        }
    }
    // Also reached when no screen is known: x stays as it is and the login's bottom edge meets the
    // start window's bottom edge.
    move(x(), inicio.top() + inicio.height() - alto);
}

void FrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // With a remembered name, the cursor starts in the password box. This runs after the base
    // showEvent so the focus sticks.
    if (!tx_Nombre->text().trimmed().isEmpty()) Tx_Clave->setFocus();
    PC_VelmPayIco->setPixmap(FrmStart::Icono().pixmap(48, 48));
}

bool FrmLogin::ValidaUsuario() {
    // Works on a copy, so SesionUsuario changes only on success.
    SesionUsuarioRecord sesion = SesionUsuario;
    switch (ValidaLogin(Utf8(tx_Nombre->text()), Utf8(Tx_Clave->text()), sesion)) {
        case ResultadoClave::Ok:
            SetSesionUsuario(sesion);
            return true;
        case ResultadoClave::NoExiste:
            // An unknown user and a wrong password get the same words, so the box does not say
            // which was wrong. Only a wrong password clears the box.
            MsgLog("Usuario o clave incorrecta", vbExclamation);
            return false;
        case ResultadoClave::ClaveIncorrecta:
            MsgLog("Usuario o clave incorrecta.", vbExclamation);
            Tx_Clave->clear();
            return false;
        // A query error shows nothing here and returns false, leaving the window open.
        case ResultadoClave::ErrorConsulta:
            break;
    }
    return false;
}

void FrmLogin::bt_OK_Click() {
    if (!ValidaUsuario()) return;
    DbgLog("Paso ValidaUsuario");
    setCursor(Qt::WaitCursor);
    // Lets the wait cursor appear before the slower steps below.
    DoEvents();
    // What the login keeps in the user settings goes in one rewrite of the
    // file, and in none when it stands there already.
    std::string seccion;
    std::vector<IniValue> ajustes{LastUserValue(SesionUsuario.Nombre, seccion)};
    DbgLog("SetLastUser:" + SesionUsuario.Nombre);
    ResultadoLogin = kLoginOk;
    if (Ck_Link->isChecked()) CreateLnk("", "");
    DbgLog("CreateLnk");
    // Runs only when the box is ticked and a hook is set. LstChk moves to today only when the hook
    // returns true.
    if (Ck_Version->isChecked() && CheckVer()) {
        if (CheckVer()(this, true, "QsRemu2", PaginaVersion()))
            ajustes.push_back({"Config", "LstChk", std::to_string(static_cast<int32_t>(Today()))});
    }
    // ChkVer1 records the box as the user left it, whatever the check gave, and every value
    // reaches the file in one write.
    ajustes.push_back({"Config", "ChkVer1", Ck_Version->isChecked() ? "1" : "0"});
    WriteIniValues(IniFile, ajustes);
    unsetCursor();
    // ResultadoLogin was set to kLoginOk before the optional steps, and none of them change it.
    accept();
}

void FrmLogin::bt_Cancel_Click() {
    ResultadoLogin = kLoginNone;
    reject();
}

}  // namespace qsr
