// "Empleados en C. Costo Avanzados": every share of a month, employee by
// employee, with the centre and its percentage; printed or copied.  The
// private roll is left out for a user without its right.
#pragma once

#include <cstdint>
#include <string>

#include "ui/FrmReporte.h"

class QPushButton;

namespace qsr {

class FrmEmplCCAdv : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmEmplCCAdv(QWidget* parent = nullptr);
    static int32_t FShow(QWidget* parent);

    QPushButton* bt_Close = nullptr;

private:
    void Cargar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;
};

}  // namespace qsr
