// "Reporte de Bonos": the bonuses of a month or a year, for every employee
// or one, by cost centre, ordered by employee or by bonus with subtotals,
// built by LlenaBonos (reports/RepBonos.h) in the report frame.  A user
// without the right to enter pay data may change the period and the cost
// centre but not the employee or the ordering.
#pragma once

#include <memory>
#include <string>

#include "ui/FrmReporte.h"

class QLabel;
class QPushButton;

namespace qsr {

class ClsCombo;

class FrmRepBonos : public FrmReporte {
    Q_OBJECT

public:
    // Loaded (the working month's listing built), not shown.
    explicit FrmRepBonos(QWidget* parent = nullptr);
    ~FrmRepBonos() override;
    // Shows it modally.
    static int32_t Muestra(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Cargar() override;
    void EnableResult(bool actual) override;
    bool PuedeCopiar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    // The employees of the period (and of the cost centre chosen when the
    // period last changed), keeping the chosen one when still listed.
    void LlenaEmpleados();
    void Form_Resize();

    std::unique_ptr<ClsCombo> cbEmpl_;
    bool cargando_ = true;
    QComboBox* cb_Empl;
    QComboBox* cb_Order;
    QPushButton* bt_Close;
    QLabel* La_nRec;
};

}  // namespace qsr
