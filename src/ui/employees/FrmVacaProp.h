// "Vacaciones Proporcionales": the vacation still owed to a leaving employee
// at a termination date and the calendar days that pay it, each figure on
// its own line so the balance reads as a sum (CalcVacaProp).  Read only.
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmVacaProp : public QDialog {
    Q_OBJECT

public:
    // Loaded on the employee and the termination date (above 100; else the
    // stored one), not shown.
    FrmVacaProp(QWidget* parent, int32_t idEmpl, int32_t fTermino);
    // Modal; nothing to report (2).
    static int16_t FView(QWidget* parent, int32_t idEmpl, int32_t fTermino);

private:
    void ShowVacaProp();

    int32_t idEmpl_ = 0;
    int32_t fTermino_ = 0;

    QLineEdit* tx_Nombre;
    QLineEdit* tx_FInicio;
    QLineEdit* tx_FTermino;
    QLineEdit* tx_nDev;
    QLineEdit* tx_nProg;
    QLineEdit* tx_nPrev;
    QLineEdit* tx_nUsados;
    QLineEdit* tx_Saldo;
    QLabel* la_Saldo;
    QLineEdit* tx_nPagar;
    QLabel* la_Fest;
    QLabel* la_SinFest;  // the holidays missing from a year the days were laid on
    QPushButton* bt_Close;
};

}  // namespace qsr
