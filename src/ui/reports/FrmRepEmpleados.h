// "Listado de trabajadores": the company's employees, one row each, active
// ones with their latest salary month's base salary, allowances and cost
// centre, or every employee (inactive ones too) without them.  Loaded on
// "Buscar" only; copied for a spreadsheet and printed in landscape.  The
// list itself is built by LoadEmpleados (reports/ListadoEmpleados.h).
#pragma once

#include <cstdint>
#include <string>

#include "ui/FrmReporte.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;

namespace qsr {

class FrmRepEmpleados : public FrmReporte {
    Q_OBJECT

public:
    // Ready for a search, nothing listed yet; not shown.
    explicit FrmRepEmpleados(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Cargar() override;
    // The search button alone follows the selection; copy and print stay.
    void EnableResult(bool actual) override;
    bool PuedeCopiar() override { return true; }
    void bt_Prt_Click() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    void Grid_SelChange();
    void Form_Resize();

    bool cargando_ = true;
    QCheckBox* ck_Todos;
    QLineEdit* tx_Info;
    QLabel* la_nEmpl;
    QPushButton* bt_Close;
};

}  // namespace qsr
