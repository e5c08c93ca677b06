// "Ingreso Mínimo Garantizado": the employees of the open company who may
// be put forward for the guaranteed minimum income in one month
// (filings/codes/IngresoMin), listed below a maximum gross salary, and the
// application workbook written from the list.  Changes no data.
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmIngresoMin : public QDialog {
    Q_OBJECT

public:
    explicit FrmIngresoMin(QWidget* parent = nullptr);
    // Shows it modally; 2.
    static int32_t Muestra(QWidget* parent);

    // Events, for tests that act as the clerk does.
    void LoadIngresoMin();
    void bt_Export_Click();
    FlexGrid* Grilla() const { return Grid; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitIngresoMinGrid();
    void EnableSearchBt(bool on);
    void bt_Search_Click();
    void Bt_CopyExcel_Click();
    void Grid_SelChange();

    bool cargando_ = true;
    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QLineEdit* tx_SBrutoMax;
    QPushButton* bt_Search;
    QLineEdit* tx_nReg;
    FlexGrid* Grid;
    QLineEdit* tx_Info;
    QPushButton* bt_Export;
    QPushButton* Bt_CopyExcel;
    QLabel* la_LinkLRE;
    QPushButton* bt_Close;
};

}  // namespace qsr
