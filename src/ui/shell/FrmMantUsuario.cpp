// The user editor (see FrmMantUsuario.h).  Ticks, the company choice and
// the two check boxes run the same handling whether the clerk or the window
// changes them, as the rules between the privileges rely on.
#include "ui/shell/FrmMantUsuario.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "grid/KeyFilter.h"
#include "ui/shell/FrmStart.h"
#include "users/Usuarios.h"

namespace qsr {

namespace {

// Characters the stored list of cost centres holds.
constexpr int32_t kLargoCCostos = 150;

// The order in which the privileges are listed (not bit order).
constexpr int32_t kOrdenGen[] = {PrivUsuarios, PrivEmpresas};
// Each element becomes one row of Ls_Priv whose item data is the bit itself.
constexpr int32_t kOrdenPriv[] = {PrivRolPrivado, PrivEmpleados,   PrivIngRemu, PrivVerRemu, PrivMesCerrado,
                                  PrivEmitirLiq,  PrivCierreMes,   PrivReportes, PrivPrevired, PrivDatosBasicos,
                                  PrivCCostos,    PrivCCostosAdv,  PrivRrHh};

// A linear search over the definitions; a bit with no definition gets an empty caption.
const char* CaptionPriv(int32_t bit) {
    for (const PrivilegioDef& d : PrivilegiosDef()) {
        if (d.bit == bit) return d.caption;
    }
    return "";
}

// CbAddItem returns the new row; the flags make it tickable, and it starts unticked.
void AddCheckItem(QListWidget* list, const std::string& text, int32_t data) {
    const int32_t i = CbAddItem(list, text, data, false);
    QListWidgetItem* it = list->item(i);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
}

// An empty list is left as it is. NoUpdate moves the current row without changing the selection.
void ToTop(QListWidget* list) {
    if (list->count() == 0) return;
    list->scrollToTop();
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

}  // namespace

FrmMantUsuario::FrmMantUsuario(QWidget* parent, int16_t modo, int32_t idUsuario)
    : QDialog(parent), modo_(modo), idUsuario_(modo == kNuevo ? -1 : idUsuario) {
    setObjectName(QStringLiteral("FrmMantUsuario"));
    setWindowIcon(FrmStart::Icono());

    Tx_Usuario = new QLineEdit(this);
    Tx_Usuario->setObjectName(QStringLiteral("Tx_Usuario"));
    Tx_Usuario->setMaxLength(kLargoUsuario);
    SetKeyFilter(Tx_Usuario, KeyCodigo);
    Ck_Clave = new QCheckBox(QStringLiteral("Cambiar clave"), this);
    Ck_Clave->setObjectName(QStringLiteral("Ck_Clave"));
    Tx_Clave1 = new QLineEdit(this);
    Tx_Clave1->setObjectName(QStringLiteral("Tx_Clave1"));
    Tx_Clave2 = new QLineEdit(this);
    Tx_Clave2->setObjectName(QStringLiteral("Tx_Clave2"));
    for (QLineEdit* tx : {Tx_Clave1, Tx_Clave2}) {
        tx->setMaxLength(kLargoUsuario);
        tx->setEchoMode(QLineEdit::Password);
        SetKeyFilter(tx, KeyTextoSimple);
        // Typing in either password box ticks Ck_Clave, so the typed password is saved.
        connect(tx, &QLineEdit::textEdited, this, [this] { Ck_Clave->setChecked(true); });
    }
    bt_OK = new QPushButton(QStringLiteral("Aceptar"), this);
    bt_OK->setObjectName(QStringLiteral("bt_OK"));
    bt_OK->setDefault(true);
    bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    bt_Cancel->setAutoDefault(false);

    Fr_Privilegios = new QWidget(this);
    Fr_Privilegios->setObjectName(QStringLiteral("Fr_Privilegios"));
    auto* frGen = new QGroupBox(QStringLiteral("Administración del Sistema"), Fr_Privilegios);
    Fr_PrivGen = frGen;
    Fr_PrivGen->setObjectName(QStringLiteral("Fr_PrivGen"));
    Ls_PrivGen = new QListWidget(frGen);
    Ls_PrivGen->setObjectName(QStringLiteral("Ls_PrivGen"));
    Ls_PrivGen->setMaximumHeight(52);
    (new QVBoxLayout(frGen))->addWidget(Ls_PrivGen);

    Ch_FiltroEmpresa = new QCheckBox(QStringLiteral("Utiliza Privilegios por Empresa"), Fr_Privilegios);
    Ch_FiltroEmpresa->setObjectName(QStringLiteral("Ch_FiltroEmpresa"));
    Cb_Empresa = new QComboBox(Fr_Privilegios);
    Cb_Empresa->setObjectName(QStringLiteral("Cb_Empresa"));
    Ch_TieneAccesoEmpresa = new QCheckBox(QStringLiteral("Tiene acceso a la empresa"), Fr_Privilegios);
    Ch_TieneAccesoEmpresa->setObjectName(QStringLiteral("Ch_TieneAccesoEmpresa"));

    auto* frPriv = new QGroupBox(QStringLiteral("Privilegios "), Fr_Privilegios);
    Ls_Priv = new QListWidget(frPriv);
    Ls_Priv->setObjectName(QStringLiteral("Ls_Priv"));
    (new QVBoxLayout(frPriv))->addWidget(Ls_Priv);

    auto* frCC = new QGroupBox(QStringLiteral("Centros de Costo"), Fr_Privilegios);
    ls_CCosto = new QListWidget(frCC);
    ls_CCosto->setObjectName(QStringLiteral("ls_CCosto"));
    La_InfoCC = new QLabel(QStringLiteral("Sólo se muestran los C.C. de la empresa que está abierta."), frCC);
    La_InfoCC->setObjectName(QStringLiteral("La_InfoCC"));
    La_InfoCC->setWordWrap(true);
    bt_Help = new QPushButton(QStringLiteral("?"), frCC);
    bt_Help->setObjectName(QStringLiteral("bt_Help"));
    bt_Help->setToolTip(QStringLiteral("Ayuda"));
    bt_Help->setAutoDefault(false);
    bt_Help->setFixedWidth(28);
    auto* ccLay = new QVBoxLayout(frCC);
    ccLay->addWidget(ls_CCosto, 1);
    auto* notaLay = new QHBoxLayout;
    notaLay->addWidget(La_InfoCC, 1);
    notaLay->addWidget(bt_Help, 0, Qt::AlignTop);
    ccLay->addLayout(notaLay);

    Bt_Aplicar = new QPushButton(QStringLiteral("Aplicar"), Fr_Privilegios);
    Bt_Aplicar->setObjectName(QStringLiteral("Bt_Aplicar"));
    Bt_Aplicar->setAutoDefault(false);

    // Layout: name and passwords with the two buttons on top, the
    // privileges below (all of it hidden from a user who may not see them).
    auto* datos = new QGridLayout;
    datos->addWidget(new QLabel(QStringLiteral("Usuario:"), this), 0, 0);
    datos->addWidget(Tx_Usuario, 0, 1);
    datos->addWidget(Ck_Clave, 1, 1);
    datos->addWidget(new QLabel(QStringLiteral("Clave:"), this), 2, 0);
    datos->addWidget(Tx_Clave1, 2, 1);
    datos->addWidget(new QLabel(QStringLiteral("Confirmar clave:"), this), 3, 0);
    datos->addWidget(Tx_Clave2, 3, 1);
    auto* botones = new QVBoxLayout;
    botones->addWidget(bt_OK);
    botones->addWidget(bt_Cancel);
    botones->addStretch(1);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(datos, 1);
    arriba->addSpacing(16);
    arriba->addLayout(botones);

    auto* empresa = new QGridLayout;
    empresa->addWidget(Ch_FiltroEmpresa, 0, 0, 1, 2);
    empresa->addWidget(new QLabel(QStringLiteral("Empresa:"), Fr_Privilegios), 1, 0);
    empresa->addWidget(Cb_Empresa, 1, 1);
    empresa->addWidget(Ch_TieneAccesoEmpresa, 2, 1);
    empresa->setColumnStretch(1, 1);
    auto* listas = new QHBoxLayout;
    listas->addWidget(frPriv, 3);
    listas->addWidget(frCC, 2);
    auto* aplicar = new QHBoxLayout;
    aplicar->addStretch(1);
    aplicar->addWidget(Bt_Aplicar);
    auto* priv = new QVBoxLayout(Fr_Privilegios);
    priv->setContentsMargins(0, 0, 0, 0);
    priv->addWidget(Fr_PrivGen);
    priv->addLayout(empresa);
    priv->addLayout(listas, 1);
    priv->addLayout(aplicar);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(Fr_Privilegios, 1);
    resize(800, 600);

    // These connections exist before Load, so the handlers also run for changes Load makes, except
    // those it makes under a signal blocker.
    connect(Ls_PrivGen, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) { Ls_PrivGen_ItemCheck(it); });
    connect(Ls_Priv, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) { Ls_Priv_ItemCheck(it); });
    // Any cost-centre tick enables Aplicar.
    connect(ls_CCosto, &QListWidget::itemChanged, this, [this] { Bt_Aplicar->setEnabled(true); });
    connect(Ch_FiltroEmpresa, &QCheckBox::toggled, this, [this] { Ch_FiltroEmpresa_Click(); });
    // This also fires when code changes the index, so the company handling runs for both the
    // clerk's choices and the window's.
    connect(Cb_Empresa, &QComboBox::currentIndexChanged, this, [this] { Cb_Empresa_Click(); });
    connect(Ch_TieneAccesoEmpresa, &QCheckBox::toggled, this, [this] { Ch_TieneAccesoEmpresa_Click(); });
    connect(Bt_Aplicar, &QPushButton::clicked, this, [this] { Bt_Aplicar_Click(); });
    connect(bt_Help, &QPushButton::clicked, this, [this] { bt_Help_Click(); });
    connect(bt_OK, &QPushButton::clicked, this, [this] { bt_OK_Click(); });
    // Cancelling leaves resultado_ at the 2 set by Load.
    connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Load();
}

// Returns 1 when the user was saved, and only then writes the name and new id back; otherwise both
// stay untouched.
int16_t FrmMantUsuario::NewUser(QWidget* parent, std::string& usuario, int32_t& idUsuario) {
    FrmMantUsuario f(parent, kNuevo, -1);
    f.exec();
    if (f.resultado_ == 1) {
        usuario = f.nombreDevuelto_;
        idUsuario = f.idUsuario_;
    }
    return f.resultado_;
}

int16_t FrmMantUsuario::EditUser(QWidget* parent, std::string& usuario, int32_t idUsuario) {
    FrmMantUsuario f(parent, kEditar, idUsuario);
    f.exec();
    if (f.resultado_ == 1) usuario = f.nombreDevuelto_;
    return f.resultado_;
}

void FrmMantUsuario::Load() {
    // While cargando_ is set, the handlers skip ticking access, their messages and marking changes
    // as pending.
    cargando_ = true;
    resultado_ = 2;
    LlenaPrivilegios();
    {
        // Filled with signals blocked and left with no choice, so no company is chosen until the
        // code below picks one.
        const QSignalBlocker b(Cb_Empresa);
        FillList(Cb_Empresa, DbSession.Db, "SELECT RazonSoc, idEmpresa FROM Empresas ORDER BY RazonSoc, idEmpresa",
                 -2);
        Cb_Empresa->setCurrentIndex(-1);
    }
    if (modo_ == kEditar) {
        setWindowTitle(QStringLiteral("Editar usuario"));
        LeeUsuario();
        // The superuser's name cannot be edited.
        if (EsSuper()) TxtLock(Tx_Usuario, true);
    } else {
        setWindowTitle(QStringLiteral("Nuevo usuario"));
        // A new user must get a password, so the box is forced on and locked. The call sets the
        // company controls for the unticked filter.
        Ck_Clave->setChecked(true);
        Ck_Clave->setEnabled(false);
        Ch_FiltroEmpresa_Click();
    }
    const bool admin = TienePriv(Payroll(), PrivUsuarios);
    if (!admin) {
        // Only the name, the passwords and the two buttons remain.
        Fr_Privilegios->hide();
        TxtLock(Tx_Usuario, true);
        resize(width(), 0);
        adjustSize();
    }
    // OK is available only for editing one's own user or for a user with PrivUsuarios. A new
    // user's id of -1 never matches the session, so only PrivUsuarios opens OK there.
    bt_OK->setEnabled(idUsuario_ == SesionUsuario.idUsuario || admin);
    // setCurrentIndex to the current index emits no signal, so in that case the handler is called
    // directly. A company not in the list gives i = -1 and no choice.
    if (EmpresaActual.idEmpresa > 0) {
        const int32_t i = CbFindData(Cb_Empresa, EmpresaActual.idEmpresa);
        if (i >= 0 && i == Cb_Empresa->currentIndex()) Cb_Empresa_Click();
        else Cb_Empresa->setCurrentIndex(i);
    }
    // Loading ends with nothing pending to apply.
    pendiente_ = false;
    Bt_Aplicar->setEnabled(false);
    cargando_ = false;
}

void FrmMantUsuario::LlenaPrivilegios() {
    // Blocked so that building the lists does not run the tick handlers.
    const QSignalBlocker b1(Ls_PrivGen);
    const QSignalBlocker b2(Ls_Priv);
    Ls_PrivGen->clear();
    Ls_Priv->clear();
    for (const int32_t bit : kOrdenGen) AddCheckItem(Ls_PrivGen, CaptionPriv(bit), bit);
    for (const int32_t bit : kOrdenPriv) AddCheckItem(Ls_Priv, CaptionPriv(bit), bit);
    pendiente_ = false;
}

void FrmMantUsuario::LeeUsuario() {
    UsuarioRow row;
    try {
        // On a database error the form stays empty.
        row = qsr::LeeUsuario(idUsuario_);
    } catch (const QsrError&) {
        return;  // the database layer has reported it
    }
    if (!row.existe) return;
    nombreCargado_ = row.nombre;
    Tx_Usuario->setText(QStr(row.nombre));
    mascara_ = row.privilegios;
    bool filtro = row.filtroEmpresa;
    // The superuser always shows the superuser mask with no per-company filter, and the filter box
    // is locked.
    if (EsSuper()) {
        mascara_ = kPrivSuperusuario;
        filtro = false;
    }
    {
        // Blocked so that the handler runs only once, at the explicit call below, after the mask
        // and filter are set.
        const QSignalBlocker b(Ch_FiltroEmpresa);
        Ch_FiltroEmpresa->setChecked(filtro);
    }
    if (EsSuper()) Ch_FiltroEmpresa->setEnabled(false);
    // With per-company privileges the privilege list shows the chosen
    // company's (the handling below chooses the first company); the general
    // list always shows the user's own.
    Ch_FiltroEmpresa_Click();
    // SetCheck fires Ls_PrivGen_ItemCheck, which sets pendiente_, so it is cleared afterwards.
    if (filtro) {
        for (const int32_t bit : kOrdenGen) SetCheck(Ls_PrivGen, bit, TienePrivilegio(bit, mascara_));
        ToTop(Ls_PrivGen);
        pendiente_ = false;
    } else {
        MuestraPrivilegios(mascara_, true);
    }
}

// Not blocked: each untick passes through the tick handlers.
void FrmMantUsuario::LimpiaPrivilegios() {
    for (QListWidget* list : {Ls_PrivGen, Ls_Priv}) {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
        ToTop(list);
    }
}

// With generales, both lists are cleared and the general list is ticked from the mask; otherwise
// only Ls_Priv is cleared and the general list keeps its ticks. Ls_Priv is then only ticked, so
// bits absent from the mask stay cleared. Outside loading, each tick runs the handler's rules, and
// pendiente_ is reset at the end.
void FrmMantUsuario::MuestraPrivilegios(int32_t mask, bool generales) {
    if (generales) {
        LimpiaPrivilegios();
        for (int i = 0; i < Ls_PrivGen->count(); ++i) {
            const int32_t bit = ListCtl(Ls_PrivGen).ItemData(i);
            if (TienePrivilegio(bit, mask)) Ls_PrivGen->item(i)->setCheckState(Qt::Checked);
        }
    } else {
        for (int i = 0; i < Ls_Priv->count(); ++i) Ls_Priv->item(i)->setCheckState(Qt::Unchecked);
    }
    for (int i = 0; i < Ls_Priv->count(); ++i) {
        const int32_t bit = ListCtl(Ls_Priv).ItemData(i);
        if (TienePrivilegio(bit, mask)) Ls_Priv->item(i)->setCheckState(Qt::Checked);
    }
    ToTop(Ls_PrivGen);
    ToTop(Ls_Priv);
    pendiente_ = false;
}

// ORs the data of every ticked item in both lists: ticked items with data 2 and 8 give 10.
int32_t FrmMantUsuario::PrivMarcados() const {
    int32_t mask = 0;
    for (const QListWidget* list : {Ls_PrivGen, Ls_Priv}) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked) mask |= list->item(i)->data(Qt::UserRole).toInt();
        }
    }
    return mask;
}

std::string FrmMantUsuario::CCostosMarcados() {
    // An empty list returns a single space.
    if (ls_CCosto->count() == 0) return " ";
    std::string texto;
    for (int i = 0; i < ls_CCosto->count(); ++i) {
        if (ls_CCosto->item(i)->checkState() != Qt::Checked) continue;
        // The text is built as ",4,12" and the leading comma is dropped at the end, giving "4,12";
        // with nothing ticked the result is "".
        const std::string siguiente = texto + "," + std::to_string(ls_CCosto->item(i)->data(Qt::UserRole).toInt());
        // The limit counts the leading comma, so the returned text is at most 149 characters. At
        // the first id that would pass it, the clerk is warned and only the earlier ids are kept.
        if (static_cast<int32_t>(siguiente.size()) > kLargoCCostos) {
            MsgLog("Se ha superado la cantidad de Centros Costos que se pueden seleccionar.", vbExclamation);
            break;
        }
        texto = siguiente;
    }
    return texto.empty() ? texto : texto.substr(1);
}

// Follows whatever name is typed, not the stored one.
bool FrmMantUsuario::EsSuper() const { return EsSuperusuario(Utf8(Tx_Usuario->text())); }

void FrmMantUsuario::SetCheck(QListWidget* list, int32_t bit, bool on) {
    const int32_t i = CbFindData(list, bit);
    if (i >= 0) list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool FrmMantUsuario::Marcado(QListWidget* list, int32_t bit) const {
    const int32_t i = CbFindData(list, bit);
    return i >= 0 && list->item(i)->checkState() == Qt::Checked;
}

void FrmMantUsuario::Ls_PrivGen_ItemCheck(QListWidgetItem* item) {
    if (EsSuper()) {
        // For the superuser an untick is undone at once. The re-tick re-enters this handler as
        // Checked and returns without change.
        if (item->checkState() != Qt::Checked) {
            if (Ls_PrivGen->isVisible()) QApplication::beep();
            item->setCheckState(Qt::Checked);
        }
        return;
    }
    pendiente_ = true;
}

void FrmMantUsuario::Ls_Priv_ItemCheck(QListWidgetItem* item) {
    const bool on = item->checkState() == Qt::Checked;
    if (EsSuper()) {
        if (!on) {
            if (Ls_Priv->isVisible()) QApplication::beep();
            item->setCheckState(Qt::Checked);
        }
        return;
    }
    // During loading no rules apply and nothing becomes pending.
    if (cargando_) return;
    // Ticking a privilege for a company without access gives it access, which runs
    // Ch_TieneAccesoEmpresa_Click.
    if (on && Ch_TieneAccesoEmpresa->isEnabled() && !Ch_TieneAccesoEmpresa->isChecked()) {
        Ch_TieneAccesoEmpresa->setChecked(true);
    }
    // The list holds PrivMesCerrado only with PrivIngRemu, and PrivIngRemu
    // only with PrivVerRemu.
    const int32_t bit = item->data(Qt::UserRole).toInt();
    // Each SetCheck re-enters this handler for that item, so rules chain. Unticking PrivVerRemu
    // unticks PrivIngRemu, whose handler then unticks PrivMesCerrado. Ticking PrivMesCerrado
    // without PrivIngRemu is undone at once.
    if (bit == PrivIngRemu) {
        if (on) SetCheck(Ls_Priv, PrivVerRemu, true);
        else SetCheck(Ls_Priv, PrivMesCerrado, false);
    } else if (bit == PrivVerRemu && !on) {
        SetCheck(Ls_Priv, PrivIngRemu, false);
    } else if (bit == PrivMesCerrado && on && !Marcado(Ls_Priv, PrivIngRemu)) {
        item->setCheckState(Qt::Unchecked);
    }
    pendiente_ = true;
    Bt_Aplicar->setEnabled(true);
}

void FrmMantUsuario::Ch_FiltroEmpresa_Click() {
    if (Ch_FiltroEmpresa->isChecked()) {
        if (Cb_Empresa->count() > 0) {
            Cb_Empresa->setEnabled(true);
            // Index 0 emits no signal when it is already current, so the handler is called
            // directly.
            if (Cb_Empresa->currentIndex() == 0) Cb_Empresa_Click();
            else Cb_Empresa->setCurrentIndex(0);
            // Outside loading, turning the filter on gives access to the first company.
            if (!cargando_) Ch_TieneAccesoEmpresa->setChecked(true);
        } else if (!cargando_) {
            MsgLog("No hay empresas en el sistema.", vbExclamation);
        }
        Ch_TieneAccesoEmpresa->setEnabled(true);
        Bt_Aplicar->setEnabled(true);
    } else {
        // This fires Cb_Empresa_Click, which, with the filter off, only records no company and
        // clears pendiente_.
        Cb_Empresa->setCurrentIndex(-1);
        Cb_Empresa->setEnabled(false);
        Ch_TieneAccesoEmpresa->setChecked(false);
        Ch_TieneAccesoEmpresa->setEnabled(false);
        Ls_Priv->setEnabled(true);
        Bt_Aplicar->setEnabled(false);
        // The privilege list showed a company's privileges: it goes back to
        // the user's own, so that they are what a save keeps.
        if (!cargando_) {
            // The re-ticks below run the handler, which sets pendiente_, so the earlier value is
            // put back afterwards.
            const bool pendiente = pendiente_;
            for (int i = 0; i < Ls_Priv->count(); ++i) {
                const int32_t bit = ListCtl(Ls_Priv).ItemData(i);
                Ls_Priv->item(i)->setCheckState(TienePrivilegio(bit, mascara_) ? Qt::Checked : Qt::Unchecked);
            }
            pendiente_ = pendiente;
            Bt_Aplicar->setEnabled(false);
        }
    }
}

void FrmMantUsuario::Cb_Empresa_Click() {
    // Changes for the previous company are offered for saving before the new choice replaces it.
    if (pendiente_ && idEmpresaSel_ > 0) {
        if (MsgLog("¿Desea grabar los cambios de privilegios para\n'" + nombreEmpresaSel_ + "'?",
                   vbYesNo + vbQuestion) == vbYes) {
            AplicaEmpresa();
        }
    }
    const bool filtro = Ch_FiltroEmpresa->isChecked();
    // With the filter on, unticking runs Ch_TieneAccesoEmpresa_Click, which clears and disables
    // Ls_Priv and ls_CCosto until the stored row says otherwise.
    if (filtro) Ch_TieneAccesoEmpresa->setChecked(false);
    idEmpresaSel_ = CbGetData(Cb_Empresa, -1);
    nombreEmpresaSel_ = Cb_Empresa->currentIndex() >= 0 ? Utf8(Cb_Empresa->currentText()) : std::string();
    if (!filtro) {
        // One privilege set for all companies: a company's rows mean nothing
        // here, and the lists keep the user's own privileges.
        pendiente_ = false;
        return;
    }
    for (int i = 0; i < Ls_Priv->count(); ++i) Ls_Priv->item(i)->setCheckState(Qt::Unchecked);

    PrivEmpresaRow fila;
    // Only an existing user has stored rows to read; a new user starts with an empty row.
    if (idEmpresaSel_ > 0 && idUsuario_ > 0) {
        try {
            fila = LeePrivEmpresa(idUsuario_, idEmpresaSel_);
        } catch (const QsrError&) {
            // A failed read counts as no stored row.
            fila = PrivEmpresaRow{};  // the database layer has reported it
        }
    }
    ccostosEmpresa_.clear();
    if (fila.existe) {
        Ch_TieneAccesoEmpresa->setChecked(fila.acceso);
        MuestraPrivilegios(fila.privilegios, false);
        ccostosEmpresa_ = fila.ccostos;
    }

    {
        const QSignalBlocker b(ls_CCosto);
        ls_CCosto->clear();
    }
    // Cost centres are listed only for the open company; for any other, the note is shown instead.
    if (idEmpresaSel_ > 0 && idEmpresaSel_ == EmpresaActual.idEmpresa) {
        {
            const QSignalBlocker b(ls_CCosto);
            FillList(ls_CCosto, DbSession.Db,
                     "SELECT CCosto, idCCosto FROM CCostos WHERE idEmpresa=" + std::to_string(idEmpresaSel_) +
                         " ORDER BY CCosto",
                     -2);
            for (int i = 0; i < ls_CCosto->count(); ++i) {
                QListWidgetItem* it = ls_CCosto->item(i);
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                it->setCheckState(Qt::Unchecked);
            }
        }
        // The list is usable only with access to the company.
        ls_CCosto->setEnabled(Ch_TieneAccesoEmpresa->isChecked());
        // Commas on both sides make the match exact: stored "4,12" becomes ",4,12," and id 1
        // searches for ",1,", which it does not find even though "12" contains 1.
        const std::string lista = "," + TrimBlanks(ccostosEmpresa_) + ",";
        if (!TrimBlanks(ccostosEmpresa_).empty()) {
            for (int i = 0; i < ls_CCosto->count(); ++i) {
                const std::string id = "," + std::to_string(ls_CCosto->item(i)->data(Qt::UserRole).toInt()) + ",";
                if (lista.find(id) != std::string::npos) ls_CCosto->item(i)->setCheckState(Qt::Checked);
            }
        }
        La_InfoCC->hide();
    } else {
        La_InfoCC->show();
    }
    // A fresh company choice starts with nothing pending.
    pendiente_ = false;
}

void FrmMantUsuario::Ch_TieneAccesoEmpresa_Click() {
    // Only with per-company privileges does access gate the lists; losing access unticks and
    // disables them.
    if (Ch_FiltroEmpresa->isChecked()) {
        const bool acceso = Ch_TieneAccesoEmpresa->isChecked();
        if (!acceso) {
            for (QListWidget* list : {Ls_Priv, ls_CCosto}) {
                for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
            }
        }
        Ls_Priv->setEnabled(acceso);
        ls_CCosto->setEnabled(acceso);
    }
    // Aplicar is enabled even during loading, but nothing becomes pending then.
    if (!cargando_) pendiente_ = true;
    Bt_Aplicar->setEnabled(true);
}

bool FrmMantUsuario::AplicaEmpresa() {
    // Filter off or no company chosen: nothing is saved, and the call counts as success.
    if (!Ch_FiltroEmpresa->isChecked() || idEmpresaSel_ <= 0) {
        // One privilege set for all companies: nothing is kept per company.
        pendiente_ = false;
        Bt_Aplicar->setEnabled(false);
        return true;
    }
    // A new user has no id yet; GrabaUsuario's callback saves the company row when OK is pressed.
    if (idUsuario_ < 1) {
        MsgLog("Los privilegios de la empresa se grabarán al Aceptar el nuevo usuario.", vbInformation);
        return false;
    }
    const bool acceso = Ch_TieneAccesoEmpresa->isChecked();
    // The mask holds the ticked bits of both lists. Cost centres are saved only with access. The
    // last argument says whether the chosen company is the open one.
    const bool ok = AplicaPrivEmpresa(idUsuario_, idEmpresaSel_, acceso, PrivMarcados(),
                                      acceso ? CCostosMarcados() : std::string(),
                                      idEmpresaSel_ == EmpresaActual.idEmpresa);
    if (ok) {
        pendiente_ = false;
        Bt_Aplicar->setEnabled(false);
    }
    return ok;
}

void FrmMantUsuario::Bt_Aplicar_Click() { AplicaEmpresa(); }

void FrmMantUsuario::bt_Help_Click() {
    MsgLog("Sólo se muestran los C. Costo de la empresa que está abierta.\nSi no se marca ningún C. Costo, tiene "
           "acceso a todos ellos.",
           vbInformation);
}

bool FrmMantUsuario::ValidaDatos() {
    const std::string nombre = NombreNormal(Utf8(Tx_Usuario->text()));
    if (nombre.empty()) {
        MsgLog("Debe ingresar nombre.", vbExclamation);
        Tx_Usuario->setFocus();
        return false;
    }
    // A negative result ends the check without a message. An existing user of that name is a clash
    // for a new user or a renamed one; keeping one's own name is allowed.
    const int32_t existente = IdUsuarioPorNombre(nombre);
    if (existente < 0) return false;
    if (existente > 0 && (modo_ == kNuevo || nombre != nombreCargado_)) {
        MsgLog("Este usuario ya existe.", vbExclamation);
        return false;
    }
    // Passwords are compared with blanks trimmed, and only when the password is being changed.
    if (Ck_Clave->isChecked() && TrimBlanks(Utf8(Tx_Clave1->text())) != TrimBlanks(Utf8(Tx_Clave2->text()))) {
        MsgLog("Las claves son distintas.", vbExclamation);
        Tx_Clave1->setFocus();
        return false;
    }
    return true;
}

bool FrmMantUsuario::GrabaUsuario() {
    UsuarioGrabar d;
    d.idUsuario = modo_ == kNuevo ? -1 : idUsuario_;
    d.nombre = Utf8(Tx_Usuario->text());
    d.nombreCargado = nombreCargado_;
    d.cambiaClave = Ck_Clave->isChecked();
    d.clave = Utf8(Tx_Clave1->text());
    d.privilegios = PrivMarcados();
    d.filtroEmpresa = Ch_FiltroEmpresa->isChecked();

    // The chosen company's changes not yet applied go with the user row.
    std::function<bool(int32_t)> empresa;
    // The callback exists only while Aplicar is enabled, meaning the chosen company has unapplied
    // changes. It captures its values by copy and receives the user id from the save, so it also
    // works for a new user. Its mask is the same one stored in the user row.
    if (Bt_Aplicar->isEnabled() && d.filtroEmpresa && idEmpresaSel_ > 0) {
        const bool acceso = Ch_TieneAccesoEmpresa->isChecked();
        const std::string cc = acceso ? CCostosMarcados() : std::string();
        const int32_t e = idEmpresaSel_;
        const int32_t mask = d.privilegios;
        empresa = [acceso, cc, e, mask](int32_t id) {
            return AplicaPrivEmpresa(id, e, acceso, mask, cc, e == EmpresaActual.idEmpresa);
        };
    }
    if (qsr::GrabaUsuario(d, empresa) != ResultadoGrabar::Ok) return false;
    // Takes d.idUsuario as the save leaves it; NewUser hands this id back.
    idUsuario_ = d.idUsuario;
    pendiente_ = false;
    Bt_Aplicar->setEnabled(false);
    return true;
}

void FrmMantUsuario::bt_OK_Click() {
    // The save is on its way from its check, which looks for another user
    // of the name, until it is stored or given up.
    GuardadoEnCurso enCurso(DbSession.Db);
    if (!ValidaDatos()) return;
    setCursor(Qt::WaitCursor);
    const bool ok = GrabaUsuario();
    // Ends the save on both success and failure, before the outcome is checked.
    enCurso.Termina();
    unsetCursor();
    if (!ok) return;  // reported; the window stays open with what was typed
    // Only a completed save sets result 1 and the returned name.
    resultado_ = 1;
    nombreDevuelto_ = Utf8(Tx_Usuario->text());
    accept();
}

}  // namespace qsr
