// "Reporte de Días No Trabajados": one employee's days not worked and
// medical leaves, filtered by calendar year, vacation year and kind, with
// the vacation account at the end of the working month beside them
// (earned, progressive, used and the balance).  The list and the panel are
// built by monthly/RepNoTrab.h in the report frame; the list prints and
// copies, the panel does not.
#pragma once

#include <string>

#include "ui/FrmReporte.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qsr {

class FrmRepNoTrab : public FrmReporte {
    Q_OBJECT

public:
    // Loaded (the first employee's report built), not shown.
    explicit FrmRepNoTrab(QWidget* parent = nullptr);
    ~FrmRepNoTrab() override;
    // Shows it modally.
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    bool PuedeCopiar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    void LlenaEmpleados();
    void cb_Tipo_Click();

    QComboBox* cb_Empleados = nullptr;
    QCheckBox* Ck_Activos = nullptr;
    QComboBox* Cb_AnoVac = nullptr;
    QComboBox* cb_Tipo = nullptr;
    QPlainTextEdit* tx_Info = nullptr;
    QLineEdit* tx_Saldo = nullptr;
    QLineEdit* Tx_UsadoDev = nullptr;
    QLineEdit* Tx_Vac = nullptr;
    QLabel* La_Hasta = nullptr;
    QPushButton* bt_Close = nullptr;
    int32_t fechaCuenta_ = 0;  // the last day of the working month
};

}  // namespace qsr
