// The problem report "Reporte de Problema": a questionnaire the clerk fills
// in, joined with basic information about the program and the computer,
// sent to support as a message composed in the clerk's own mail program or
// copied to the clipboard.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace qsr {

// The basic information block (program, computer, regional formats).
std::string InfoBasicaReporte();
// The questionnaire the clerk fills in.
std::string CuestionarioReporte();

class FrmRepError : public QDialog {
    Q_OBJECT

public:
    explicit FrmRepError(QWidget* parent = nullptr);

    // The text that is sent or copied: the questionnaire, a rule of "=",
    // the basic information.
    std::string ReportText() const;

    QPlainTextEdit* Text1;
    QPlainTextEdit* Tx_Basico;
    QPlainTextEdit* tx_Info;
    QPushButton* Bt_Send;
    QPushButton* Bt_Copy;
    QPushButton* bt_Cancel;

private:
    void Bt_Send_Click();
    void Bt_Copy_Click();
};

}  // namespace qsr
