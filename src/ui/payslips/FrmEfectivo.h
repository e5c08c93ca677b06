// "Detalle Efectivo para pago de Sueldos": how many notes and coins of each
// denomination pay a set of amounts in cash, the value of each and the
// total; copied for a spreadsheet or printed (always in portrait, the
// printer's own orientation given back afterwards).  The payslip issue
// window opens it for the net pay of the selected employees ("Sueldos"),
// the advances window for the month's advances ("Anticipos").
#pragma once

#include <QDialog>
#include <string>

#include "payslips/Efectivo.h"

class QPushButton;

namespace qsr {

class FlexGrid;

class FrmEfectivo : public QDialog {
    Q_OBJECT

public:
    // The window filled with the counts, not shown; a reason names what the
    // cash pays in the caption.
    FrmEfectivo(QWidget* parent, const CantEfectivo& cant, const std::string& motivo);

    // Shows the breakdown modally.
    static void View(QWidget* parent, const CantEfectivo& cant, const std::string& motivo);

private:
    void Form_Load();
    void Bt_CopyExcel_Click();
    void bt_Prt_Click();
    void GrEfect_KeyDown(int32_t keyCode, int32_t shift);

    FlexGrid* GrEfect = nullptr;
    QPushButton* Bt_CopyExcel = nullptr;
    QPushButton* bt_Prt = nullptr;
    QPushButton* Bt_Close = nullptr;

    CantEfectivo cant_{};
    std::string motivo_;
};

}  // namespace qsr
