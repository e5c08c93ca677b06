// "Anexo Mutual <mutual>": what the company owes its accident mutual for a
// month (ordinary and independent taxable pay, SANNA, Law 21.227), with the
// employees on leave the whole month on request, built by LlenaAnexoMutual
// (reports/AnexosInstituciones.h) in the report frame.
#pragma once

#include <string>

#include "ui/FrmReporte.h"

class QCheckBox;

namespace qsr {

class FrmAnexoMutual : public FrmReporte {
    Q_OBJECT

public:
    explicit FrmAnexoMutual(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;

    QCheckBox* Ck_Lic = nullptr;
    FlexGrid* GridTot = nullptr;
    FlexGrid* GridTot1 = nullptr;
    FlexGrid* gr_21227 = nullptr;
};

}  // namespace qsr
