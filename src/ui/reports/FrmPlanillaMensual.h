// "Planilla Mensual de Sueldos": the stored month results of a month, or of
// every month of a year, one row per employee and month with the 72 fixed
// columns and the period's bonus, deduction, advance, loan and advanced
// cost-centre columns, the totals line under it; copied for a spreadsheet,
// printed in landscape and summed up in the payroll-book summary window.
// The sheet itself is built by LoadPlanilla (reports/PlanillaMensual.h).
#pragma once

#include <cstdint>
#include <string>

#include "reports/PlanillaMensual.h"
#include "ui/reports/FrmGridReporte.h"

class QCheckBox;
class QPushButton;

namespace qsr {

class FrmPlanillaMensual : public FrmGridReporte {
    Q_OBJECT

public:
    // Loaded (the working month's sheet built), not shown.
    explicit FrmPlanillaMensual(QWidget* parent = nullptr);
    // Shows it modally.
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void EnableResult(bool actual) override;
    bool PuedeCopiar() override;
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;
    void bt_Prt_Click() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    void ch_VerNombAFPIsapre_Click();
    void Bt_Resumen_Click();
    std::string Periodo() const;

    std::string tituloRep_;
    bool rutRepetido_ = false;
    ResultadoPlanilla res_;
    QCheckBox* ch_VerNombAFPIsapre;
    QPushButton* Bt_Resumen;
    QPushButton* bt_Close;
};

}  // namespace qsr
