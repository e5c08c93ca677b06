// "Configuración Impresión de Cheques": the calibration offsets of one
// paper type at a time (letter sheet or continuous forms), stored in the
// user settings and in the program's cheque printer, and a calibration mark
// to print.  Once something was edited the paper type cannot be switched
// until the window is opened again, so that one type's values never land
// under the other's keys.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmConfigCheque : public QDialog {
    Q_OBJECT

public:
    explicit FrmConfigCheque(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void LoadConfig();
    void Cb_Tipo_Click();
    void Bt_Ok_Click();
    void Bt_Test_Click();
    int16_t Tipo() const;

    bool cargando_ = false;
    int tipoMostrado_ = 0;

    QComboBox* Cb_Tipo;
    QLineEdit* Tx_Sup;
    QLineEdit* Tx_Izq;
    QLineEdit* Tx_ValDig;
    QLineEdit* Tx_ValDigMove;
    QLineEdit* Tx_Fecha;
    QLineEdit* Tx_FechaMove;
    QLineEdit* Tx_AnoMove;
    QCheckBox* Ch_Omitir2DigAno;
    QLineEdit* Tx_OrdenDe;
    QLineEdit* Tx_OrdenDeMove;
    QLineEdit* Tx_LaSuma;
    QLineEdit* Tx_LaSumaMove;
    QCheckBox* Ch_BorrarAlaOrden;
    QCheckBox* Ch_BorrarAlPortador;
    QPushButton* Bt_Test;
    QPushButton* Bt_Ok;
    QPushButton* Bt_Cancel;
};

}  // namespace qsr
