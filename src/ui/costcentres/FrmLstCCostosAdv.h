// "Listado de Centros de Costo Avanzados": the open company's tree in code
// order down to a chosen level, indented by level, level-1 rows in bold and
// an empty line between level-1 groups; printed or copied for a spreadsheet.
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmLstCCostosAdv : public QDialog {
    Q_OBJECT

public:
    explicit FrmLstCCostosAdv(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

    FlexGrid* Grid;
    QComboBox* Cb_Nivel;
    QPushButton* Bt_Print;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Cancel;

    void Llena();
    void Bt_Print_Click();
};

}  // namespace qsr
