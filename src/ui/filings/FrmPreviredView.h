// "Visor archivo para Previred": a generated contribution file shown as a
// grid, one row per line and one column per field (105, or 106 for the
// labour directorate's file with its total earnings), each column headed by
// its number and short heading (the first field of each institution's
// block in bold) and each selected cell explained by the field's long
// description under the grid.  It counts the workers in the file and copies
// the grid for a spreadsheet ("Copiar", Ctrl+C or Ctrl+Insert in the grid).
// It changes nothing.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "filings/GenPrevired.h"

class QLineEdit;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmPreviredView : public QDialog {
    Q_OBJECT

public:
    // Loaded with the file (read at once), not shown.
    FrmPreviredView(QWidget* parent, const std::string& fName, ReceptorArchivo receptor);
    // Shows the file modally.
    static void View(QWidget* parent, const std::string& fName, ReceptorArchivo receptor);

private:
    struct ColDesc {
        std::string encabezado;
        std::string descripcion;
        bool inicioGrupo = false;
    };

    void Form_Load();
    void FillColsDesc();
    void SetUpGrid();
    void LoadFile();
    void Grid_SelChange();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);
    void Bt_Copy_Click();

    std::string fName_;
    ReceptorArchivo receptor_;
    std::vector<ColDesc> ColsDesc;
    bool cargando_ = true;

    QLineEdit* tx_FName;
    FlexGrid* Grid;
    QLineEdit* tx_Info;
    QLineEdit* tx_nTrab;
    QPushButton* Bt_Copy;
    QPushButton* bt_Close;
};

}  // namespace qsr
