// "Revisar datos para liquidación": the pre-issue check of a month
// (payslips/RevisaDatos.h) as a one-column list, run for the working month
// as the window opens and again with "Buscar" for the month and year
// chosen; "Buscar" is on exactly while the month shown was not checked.
// The full text of the chosen line shows below the list; the list prints
// as a listing and copies for a spreadsheet (also with Ctrl+C).
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmPrepararDatos : public QDialog {
    Q_OBJECT

public:
    // Loaded and checked for the working month, not shown.
    explicit FrmPrepararDatos(QWidget* parent = nullptr);
    ~FrmPrepararDatos() override;

    // Shows it modally; returns 2 (the window only reads).
    static int16_t FEdit(QWidget* parent);

private:
    void Form_Load();
    void IniGrid();
    void RevisaDatos();
    void Grid_Click();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);
    void bt_Buscar_Click();
    void Bt_CopyExcel_Click();
    void bt_Prt_Click();

    QComboBox* cb_Mes = nullptr;
    QComboBox* cb_Ano = nullptr;
    QPushButton* bt_Buscar = nullptr;
    FlexGrid* Grid = nullptr;
    QLineEdit* tx_Info = nullptr;
    QPushButton* bt_Prt = nullptr;
    QPushButton* Bt_CopyExcel = nullptr;
    QPushButton* bt_Cerrar = nullptr;

    int32_t anoMes_ = 0;   // the month checked
    bool cargando_ = false;
};

}  // namespace qsr
