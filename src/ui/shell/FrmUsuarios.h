// The users window "Administración": the list of users with new, edit and
// delete.  A user without the users privilege sees only himself and can
// only change his own password.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace qsr {

class FrmUsuarios : public QDialog {
    Q_OBJECT

public:
    explicit FrmUsuarios(QWidget* parent = nullptr);

    // The window's load work (the constructor runs it).
    void Load();

    QListWidget* Ls_Usuario;
    QPushButton* Bt_New;
    QPushButton* Bt_Mod;
    QPushButton* bt_Del;
    QPushButton* bt_Cerrar;

private:
    void Bt_New_Click();
    void Bt_Mod_Click();
    void bt_Del_Click();
};

}  // namespace qsr
