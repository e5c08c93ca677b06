// "Imprimir Selección": what to do with the payslips of the employees
// selected in the payslip issue window: print them (in copies on the
// extended payslip, two to a page on the reduced one), write their PDFs,
// mail the PDFs, and how many months back per employee.  When the mail
// account keeps no password, the password is asked for this run; it lives
// in the user's mail account in memory only and is never stored.
#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmPrtNLiquid : public QDialog {
    Q_OBJECT

public:
    // The answers when the dialog closes.
    struct Opciones {
        int16_t NMeses = 0;
        bool bDoble = false;
        bool bPrint = false;
        bool bGenPdf = false;
        bool bSendMail = false;
        uint8_t nCopias = 0;
    };

    // The dialog in its design state, not shown.
    explicit FrmPrtNLiquid(QWidget* parent = nullptr);

    // Shows the dialog modally and copies its answers to the out arguments:
    // 1 accepted, 2 not.  The caller goes on only when the result is not 2
    // and NMeses is not 0.
    static int16_t FEdit(QWidget* parent, int16_t& NMeses, bool& bDoble, bool& bPrint, bool& bGenPdf,
                         bool& bSendMail, uint8_t& nCopias);

    int16_t Resultado() const { return resultado_; }
    const Opciones& Respuestas() const { return op_; }

private:
    void Ck_GenPdf_Click();
    void ck_SendMail_Click();
    void bt_Ok_Click();
    void bt_Cancel_Click();

    QLabel* Label1 = nullptr;
    QCheckBox* Ck_Print = nullptr;
    QCheckBox* Ck_GenPdf = nullptr;
    QCheckBox* ck_SendMail = nullptr;
    QLabel* la_Copias = nullptr;
    QLineEdit* tx_Copias = nullptr;
    QCheckBox* Ck_Doble = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Tx_NMeses = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cancel = nullptr;

    bool extendida_ = true;  // the company issues the extended payslip
    int16_t resultado_ = 2;
    Opciones op_;
};

}  // namespace qsr
