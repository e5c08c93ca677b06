// "Nivel Máximo Centros de Costo Avanzados": how deep the open company's
// cost-centre tree may grow (1 to 5).  Lowering it is refused while centres
// exist below the new level, and so is any change while stored codes do not
// have the new layout's length; a change while shares exist deletes every
// share of the company after two questions, together with the new level.
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPushButton;

namespace qsr {

class FrmNivMaxCCostosAdv : public QDialog {
    Q_OBJECT

public:
    explicit FrmNivMaxCCostosAdv(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

    QLineEdit* Tx_NivMax;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;

    void bt_Ok_Click();
};

}  // namespace qsr
