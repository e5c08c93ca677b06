// "Parametros modificación masiva": the small dialog of the salary-detail
// window's mass change.  The clerk chooses "Valores" (the base salary, the
// travel or the meal allowance raised by a percentage or a fixed amount) or
// "Centros de Costo" (each employee's cost centre of the month carried into
// earlier months without one).  The dialog only returns the choice; the
// salary window applies it (monthly/SueldosMasivo.h).
#pragma once

#include <QDialog>
#include <cstdint>

#include "ui/BoxEntryHook.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qsr {

class FrmModMasiv : public QDialog {
    Q_OBJECT

public:
    FrmModMasiv(QWidget* parent, int32_t anoMes);

    // Shows the dialog for the month; 1 when confirmed (campo, tipo and
    // valor then hold the choice: CampoMasivo, TipoMasivo and the fraction
    // or the amount), 2 otherwise.
    static int16_t ModMasiv(QWidget* parent, int32_t anoMes, int16_t& campo, int16_t& tipo, double& valor);

private:
    void cb_Tipo_Click();
    void Tx_Valor_GotFocus();
    void Tx_Valor_LostFocus();
    void EligeValores();
    void bt_Ok_Click();
    // The box's number read under the kind in force.
    double LeeValor() const;

    QLineEdit* tx_Info = nullptr;
    QRadioButton* op_Mod_0 = nullptr;
    QRadioButton* op_Mod_1 = nullptr;
    QPlainTextEdit* tx_CC = nullptr;
    QComboBox* Cb_Campo = nullptr;
    QComboBox* cb_Tipo = nullptr;
    QLineEdit* Tx_Valor = nullptr;
    QLabel* La_Porc = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cancel = nullptr;

    int16_t Campo = 1;
    int16_t Tipo = 1;
    double Valor = 0;
    // Last: the value box's entry and leave reach the window's members.
    DesarmaGanchos desarmaGanchos_{this};
};

}  // namespace qsr
