// "Lista de Empresas": every company in force (or, on request, not in
// force) with its identification, address and legal representative in one
// read-only grid, and on request the Caja de Compensación and accident
// mutual of each company's latest month, read from each company's own file
// when companies are separate.  The grid copies to the clipboard.
#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmEmpresas : public QDialog {
    Q_OBJECT

public:
    enum : int32_t { kCols = 19, kColSeguro = 14, kColPorcSeguro = 15, kColCaja = 16, kColPorcCaja = 17, kColId = 18 };

    // Loaded (grid filled), not shown.
    explicit FrmEmpresas(QWidget* parent = nullptr);
    static void Muestra(QWidget* parent);

    void LoadEmpresas();
    void LoadCajaMutual();
    void bt_Copy_Click();

    FlexGrid* Grid;
    QLabel* la_Titulo;
    QLineEdit* tx_nEmpr;
    QCheckBox* ck_NoVig;
    QLineEdit* tx_Info;
    QPushButton* bt_DatEmpr;
    QPushButton* bt_Copy;
    QPushButton* bt_Close;

private:
    void FormatGrid();
};

}  // namespace qsr
