// "Diferencias Reliquidaciones": the differences that the re-liquidations
// paid in one month left, per re-liquidation with their totals ("Detalle")
// and summed per institution ("Resumen"), built by LoadDifReliq
// (reliq/DifReliq.h) in the report frame; copied whole for a spreadsheet.
#pragma once

#include <string>

#include "ui/FrmReporte.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qsr {

class FrmRepDifReliq : public FrmReporte {
    Q_OBJECT

public:
    // Loaded (the working month's report built), not shown.
    explicit FrmRepDifReliq(QWidget* parent = nullptr);
    ~FrmRepDifReliq() override;
    // Shows it modally.
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    bool PuedeCopiar() override;
    void SetPrtTitles() override {}
    std::string TextoCopia() override;

    QPushButton* bt_Close;
    QTabWidget* SSTab1;
    FlexGrid* GridTot;
    FlexGrid* GridR;
    QPlainTextEdit* tx_Info;
};

}  // namespace qsr
