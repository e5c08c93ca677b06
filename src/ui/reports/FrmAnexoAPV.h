// "Anexo Ahorro Previsional Voluntario": the month's voluntary-savings
// contracts by institution, each with its own deposit and the employee's
// agreed deposit, for every institution or one, built by LlenaAnexoAPV
// (reports/AnexosInstituciones.h) in the report frame.
#pragma once

#include <string>

#include "ui/FrmReporte.h"

namespace qsr {

class FrmAnexoAPV : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmAnexoAPV(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;

    QComboBox* Cb_APV = nullptr;
    FlexGrid* GridTot = nullptr;
};

}  // namespace qsr
