// "Centro de Costo Avanzado": creates a centre under a node of the tree
// (its code proposed, never typed) or changes the description and short
// name of one.  FNew and FEdit copy the record in and back and return 1
// when the user saved, 2 otherwise.  Without the cost-centre privilege the
// window only shows.
#pragma once

#include <QDialog>
#include <cstdint>

#include "costcentres/ModCCostosAdv.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmCCostoAdv : public QDialog {
    Q_OBJECT

public:
    // Record: Codigo the parent's plain code ("*" the root), Nivel the new
    // level, idPadre the parent.
    static int16_t FNew(QWidget* parent, RegCCostoAdv& reg);
    // Record: IdCCostoAdv the centre.
    static int16_t FEdit(QWidget* parent, RegCCostoAdv& reg);

    FrmCCostoAdv(QWidget* parent, int16_t modo, const RegCCostoAdv& reg);

    QLabel* Lb_TitCCostoPadre;
    QLineEdit* Tx_CCostoPadre;
    QLineEdit* Tx_Codigo;
    QLineEdit* Tx_Descripcion;
    QLineEdit* Tx_NombreCorto;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;

    void bt_Ok_Click();
    const RegCCostoAdv& Reg() const { return reg_; }
    int16_t Resultado() const { return rc_; }

private:
    int16_t modo_;
    int16_t rc_ = 2;
    RegCCostoAdv reg_;
};

}  // namespace qsr
