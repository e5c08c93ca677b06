// "Reporte por Centro de Costo Avanzado": the month's stored payslip amounts
// shared out over the centres of a chosen level by the employees' shares,
// one row per centre and a totals line of the rounded values shown; printed
// in landscape and copied for a spreadsheet.  The figures come from
// GeneraRepCCostos (costcentres/RepCCostos.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "costcentres/RepCCostos.h"
#include "ui/reports/FrmGridReporte.h"

class QLabel;
class QPushButton;

namespace qsr {

class FrmRepCCostosAdv : public FrmGridReporte {
    Q_OBJECT

public:
    explicit FrmRepCCostosAdv(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

    QComboBox* Cb_Nivel = nullptr;
    QPushButton* Bt_CCostos = nullptr;
    QPushButton* bt_Cerrar = nullptr;
    QPushButton* bt_Calculadora = nullptr;
    QLabel* La_nRec = nullptr;
    const std::vector<FilaRepCCosto>& Filas() const { return filas_; }
    void Cb_Nivel_Click();
    void bt_Prt_Click() override;

private:
    void Cargar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;

    std::vector<FilaRepCCosto> filas_;
};

}  // namespace qsr
