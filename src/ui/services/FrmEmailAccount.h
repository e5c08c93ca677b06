// "Configuración de Correo Saliente": the logged-in user's outgoing-mail
// account.  Presets for known server types, checks of what was typed, a
// test mail through the same road as the payslip mails, a nudge to test
// before accepting, and on "Aceptar" the account saved to the table Email
// and handed back to the caller.  A stored password is never shown: the box
// shows a fixed text until the user types a new one.
#pragma once

#include <QDialog>
#include <cstdint>

#include "services/MailAccount.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmEmailAccount : public QDialog {
    Q_OBJECT

public:
    // The dialog on a copy of the account, loaded, not shown.
    explicit FrmEmailAccount(const MailAccount& account, QWidget* parent = nullptr);

    // Shows the dialog modally on the account; when the user accepts, the
    // account is saved and copied back.  1 accepted, 2 cancelled.
    static int16_t EditAccount(QWidget* parent, MailAccount& account);

    // Checks the fields; shows the first problem with the focus on its box.
    bool ValidAccount();
    // ValidAccount, then the fields into the record (its idUser, UserName
    // and UseCfgFile untouched).
    bool GetAccount(MailAccount& account);

    // The account as accepted (the copy being edited) and the result.
    const MailAccount& Cuenta() const { return cuenta_; }
    int16_t Resultado() const { return resultado_; }

private:
    void Carga();
    void CopiaCampos(MailAccount& a) const;
    void AvisoDireccion(const std::string& account, const std::string& eFrom);
    void cb_TipoServ_Click();
    void cb_Port_LostFocus();
    void Tx_Passw_Change();
    void ck_VerClave_Click();
    void La_GM_Click();
    void bt_Ok_Click();
    void bt_Test_Click();
    void MarcaSinProbar();

    QLineEdit* tx_Nombre;
    QLineEdit* Tx_email;
    QLineEdit* tx_ReplyTo;
    QComboBox* cb_TipoServ;
    QLineEdit* Tx_SMTP;
    QComboBox* cb_Port;
    QLabel* la_Port;
    QLineEdit* Tx_Account;
    QLineEdit* Tx_Passw;
    QCheckBox* ck_VerClave;
    QCheckBox* Ck_Remember;
    QCheckBox* Ck_Copy;
    QCheckBox* Ck_NTLM;
    QCheckBox* Ck_SSL;
    QLabel* La_GM;
    QGroupBox* Fr_Test;
    QComboBox* cb_Tipo;
    QPushButton* bt_Test;
    QLineEdit* tx_To;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
    QLabel* pc_Sobre;
    QLabel* la_Office;

    MailAccount cuenta_;          // the account being edited
    MailAccount prueba_;          // filled from the fields for each test mail
    int16_t resultado_ = 2;
    bool sinProbar_ = false;      // something that a test would check changed since the last good test
    bool avisoDireccion_ = true;  // the account-differs-from-address warning may still be shown
    bool claveEditada_ = false;   // the password box was typed into since opening
    bool claveFija_ = false;      // the box shows the stand-in of a stored password
    bool cargando_ = false;
};

}  // namespace qsr
