// "Remuneraciones mensuales": one worker's pay month by month over a year,
// with its totals, copied for a spreadsheet and printed.  The worker list
// holds the workers with pay in the year (current ones only on request);
// the table is built by LoadResumenSueldos (reports/ResumenSueldos.h).
#pragma once

#include <cstdint>
#include <string>

#include "ui/FrmReporte.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmResumenSueldos : public FrmReporte {
    Q_OBJECT

public:
    // Loaded (the first worker's default year shown), not shown.
    explicit FrmResumenSueldos(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    bool PuedeCopiar() override { return true; }
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;
    void bt_Prt_Click() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    // Fills the worker list for the chosen year; conNoLibro also lists the
    // workers kept out of the payroll book.
    void LlenaEmpleados(bool conNoLibro);
    void cb_Empleados_Click();

    bool anoCambiado_ = false;
    bool activosCambiado_ = false;
    QComboBox* cb_Empleados;
    QLineEdit* Tx_RUT;
    QCheckBox* Ck_Activos;
    QPushButton* bt_Close;
    FlexGrid* GridTot;
};

}  // namespace qsr
