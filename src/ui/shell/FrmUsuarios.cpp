// The users window (see FrmUsuarios.h).
#include "ui/shell/FrmUsuarios.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/CtlProps.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/shell/FrmMantUsuario.h"
#include "ui/shell/FrmStart.h"
#include "users/Usuarios.h"

namespace qsr {

// Builds the list and buttons and loads the users at the end; Cerrar accepts, and every change has
// already been written by the time it is pressed.
FrmUsuarios::FrmUsuarios(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmUsuarios"));
    setWindowTitle(QStringLiteral("Administración"));
    setWindowIcon(FrmStart::Icono());

    Ls_Usuario = new QListWidget(this);
    Ls_Usuario->setObjectName(QStringLiteral("Ls_Usuario"));
    Bt_New = new QPushButton(QStringLiteral("Nuevo"), this);
    Bt_New->setObjectName(QStringLiteral("Bt_New"));
    Bt_New->setToolTip(QStringLiteral("Nuevo usuario"));
    Bt_Mod = new QPushButton(QStringLiteral("Editar"), this);
    Bt_Mod->setObjectName(QStringLiteral("Bt_Mod"));
    Bt_Mod->setToolTip(QStringLiteral("Editar usuario"));
    bt_Del = new QPushButton(QStringLiteral("&Eliminar"), this);
    bt_Del->setObjectName(QStringLiteral("bt_Del"));
    bt_Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Cerrar->setObjectName(QStringLiteral("bt_Cerrar"));
    for (QPushButton* b : {Bt_New, Bt_Mod, bt_Del, bt_Cerrar}) b->setAutoDefault(false);

    connect(Bt_New, &QPushButton::clicked, this, [this] { Bt_New_Click(); });
    connect(Bt_Mod, &QPushButton::clicked, this, [this] { Bt_Mod_Click(); });
    // A double-click does the same as Editar.
    connect(Ls_Usuario, &QListWidget::itemDoubleClicked, this, [this] { Bt_Mod_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto* botones = new QVBoxLayout;
    botones->addWidget(Bt_New);
    botones->addWidget(Bt_Mod);
    botones->addWidget(bt_Del);
    botones->addStretch(1);
    botones->addWidget(bt_Cerrar);
    auto* todo = new QHBoxLayout(this);
    todo->addWidget(Ls_Usuario, 1);
    todo->addLayout(botones);
    resize(420, 320);

    Load();
}

void FrmUsuarios::Load() {
    Ls_Usuario->clear();
    // Without the users privilege, the query is limited to the session's own user and Nuevo and
    // Eliminar are disabled; the list's item data is later read as the user's id.
    const bool admin = TienePriv(Payroll(), PrivUsuarios);
    std::string sql = "SELECT Nombre, idUsuario FROM Usuarios";
    if (!admin) sql += " WHERE idUsuario=" + std::to_string(SesionUsuario.idUsuario);
    sql += " ORDER BY Nombre";
    FillList(Ls_Usuario, DbSession.Db, sql, -2);
    Bt_New->setEnabled(admin);
    bt_Del->setEnabled(admin);
}

void FrmUsuarios::Bt_New_Click() {
    setCursor(Qt::WaitCursor);
    std::string nombre;
    // NewUser fills in the name and id of the user it creates.
    int32_t id = -1;
    const int16_t r = FrmMantUsuario::NewUser(this, nombre, id);
    unsetCursor();
    // Only result 1 adds the user, at the end of the list rather than in name order; the name is
    // normalized first.
    if (r == 1) CbAddItem(Ls_Usuario, NombreNormal(nombre), id, false);
}

void FrmUsuarios::Bt_Mod_Click() {
    const int32_t i = Ls_Usuario->currentRow();
    // Acts only when the current row is also selected, so a cleared selection does nothing.
    if (i < 0 || !Ls_Usuario->item(i)->isSelected()) return;
    setCursor(Qt::WaitCursor);
    std::string nombre;
    const int16_t r = FrmMantUsuario::EditUser(this, nombre, ListCtl(Ls_Usuario).ItemData(i));
    unsetCursor();
    // Only the shown name changes; the item keeps its id.
    if (r == 1) Ls_Usuario->item(i)->setText(QStr(NombreNormal(nombre)));
}

void FrmUsuarios::bt_Del_Click() {
    const int32_t i = Ls_Usuario->currentRow();
    if (i < 0 || !Ls_Usuario->item(i)->isSelected()) return;
    const std::string nombre = Utf8(Ls_Usuario->item(i)->text());
    // The superuser is refused before the question is asked.
    if (EsSuperusuario(nombre)) {
        MsgLog("No se puede eliminar el usuario " + nombre + ".", vbExclamation);
        return;
    }
    // Defaults to No, so pressing Enter does not delete.
    if (MsgLog("¿Está seguro que desea eliminar al usuario '" + nombre + "'?",
               vbYesNo + vbQuestion + vbDefaultButton2) != vbYes) {
        return;
    }
    setCursor(Qt::WaitCursor);
    // The list item is removed only when EliminaUsuario reports success.
    const bool ok = EliminaUsuario(ListCtl(Ls_Usuario).ItemData(i), nombre);
    unsetCursor();
    if (!ok) return;
    delete Ls_Usuario->takeItem(i);
    // Selects the first remaining user so that Editar and Eliminar have a target.
    if (Ls_Usuario->count() > 0) {
        Ls_Usuario->setCurrentRow(0);
        Ls_Usuario->item(0)->setSelected(true);
    }
}

}  // namespace qsr
