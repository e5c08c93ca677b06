// The login window "Identificación del Usuario": user name and password
// checked against the users of the common database; on success the session
// of the logged-in user is set and the login result becomes 1.  Two options
// ride along: a desktop launcher for the program and the update check.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

// The program's update check (filled by the internet services): the window,
// the forced flag, the product code and the version page's address; true
// when the page answered.  Without one the check is not run.
using VmCheckVerFn = std::function<bool(QWidget* form, bool forced, const std::string& producto,
                                        const std::string& pagina)>;
void SetVmCheckVer(VmCheckVerFn fn);

// Whether the update-check box comes ticked: the last choice ("ChkVer1"),
// or after all when the last answered check ("LstChk", a day number) lies
// more than 14 days away from today.
bool VersionMarcada(const std::string& chkVer1, const std::string& lstChk, int32_t hoy);

class FrmLogin : public QDialog {
    Q_OBJECT

public:
    // inicio: the start window, under which the login is placed.
    explicit FrmLogin(QWidget* inicio = nullptr);

    // The window's load work (the constructor runs it).
    void Load();

    QLineEdit* tx_Nombre;
    QLineEdit* Tx_Clave;
    QCheckBox* Ck_Link;
    QCheckBox* Ck_Version;
    QPushButton* bt_OK;
    QPushButton* bt_Cancel;
    QLabel* PC_VelmPayIco;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ColocaBajoInicio();
    bool ValidaUsuario();
    void bt_OK_Click();
    void bt_Cancel_Click();

    QWidget* inicio_;
};

}  // namespace qsr
