// "Anexo <Caja>": the month's annex for the Caja de Compensación, each
// employee's taxable pay by regime and health institution with his family
// allowance, the totals and the Caja amounts at the month's rate, built by
// LlenaAnexoCaja (reports/AnexosInstituciones.h) in the report frame.
#pragma once

#include <string>

#include "ui/FrmReporte.h"

namespace qsr {

class FrmAnexoCaja : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmAnexoCaja(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;

    FlexGrid* GridTot = nullptr;
    FlexGrid* GridTot1 = nullptr;
    double porcCaja_ = 0;
};

}  // namespace qsr
