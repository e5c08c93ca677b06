// "Imprimir Cheque": one cheque with its voucher.  The caller proposes the
// cheque's data; the clerk completes it, picks the paper type and whether
// the voucher detail is printed, and prints.  The place, bank, voucher
// number and paper type are remembered for the next cheque, and the cheque
// number used is handed back so that the caller numbers the next one.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qsr {

class ClsPrtFlxGrid;

class FrmPrtCheque : public QDialog {
    Q_OBJECT

public:
    struct Datos {
        bool editable = true;
        ClsPrtFlxGrid* prtGrid = nullptr;
        int32_t numCheque = 0;
        int32_t fecha = 0;
        std::string nombre, ref, banco;
        double valor = 0;
        int32_t numEgreso = 0;
        bool relBancoNumCheque = false;
        bool selPrt = false;
    };
    // Loaded, not shown.
    FrmPrtCheque(QWidget* parent, const Datos& d);
    // Shows it modally; the cheque number printed, 0 when cancelled, the
    // proposed number when closed otherwise.
    static int32_t FPrint(QWidget* parent, const Datos& d);
    int32_t Resultado() const { return resultado_; }

private:
    void SetEditable(bool editable);
    bool ValidaCheque();
    void Bt_Prt_Click();

    Datos d_;
    int32_t resultado_;
    bool cargando_ = true;

    QLineEdit* Tx_Fecha;
    QPushButton* Bt_SelFecha;
    QLineEdit* Tx_Nombre;
    QLineEdit* Tx_NumCheque;
    QLineEdit* Tx_Banco;
    QLineEdit* Tx_Valor;
    QLineEdit* Tx_Ref;
    QLineEdit* Tx_Ciudad;
    QLineEdit* Tx_NumEgreso;
    QCheckBox* Ch_PrtComp;
    QComboBox* Cb_Tipo;
    QPushButton* Bt_Prt;
    QPushButton* Bt_Cancel;
};

}  // namespace qsr
