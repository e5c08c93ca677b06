// The layout of one kind of import file: its columns in order, each with
// its caption and format text, the sample file's name and notes on how such
// a file is written.  "Copiar datos para pegar en Excel" puts the layout on
// the clipboard as lines that begin with "#", which a spreadsheet keeps and
// the import then reads as comments; Ctrl+C on the grid copies it as shown.
// The window changes no data.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/FormatosImport.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmFmtImpEnt : public QDialog {
    Q_OBJECT

public:
    // Loaded with its own copy of the rows, not shown.
    FrmFmtImpEnt(QWidget* parent, const std::string& caption, const std::string& archivo,
                 const std::vector<FmtImpCampo>& campos);
    // Shows it modally; returns when it is closed.
    static void ShowFmt(QWidget* parent, const std::string& caption, const std::string& archivo,
                        const std::vector<FmtImpCampo>& campos);

private:
    void Form_Load();
    void Grid_SelChange();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);
    void Bt_CopyExcel_Click();

    std::string caption_;
    std::string archivo_;
    std::vector<FmtImpCampo> campos_;

    QLabel* Label1;
    FlexGrid* Grid;
    QLabel* la_FName;
    QLineEdit* tx_Info;
    QLabel* Lb_NotaImp;
    QPushButton* Bt_CopyExcel;
    QPushButton* Bt_Close;
};

}  // namespace qsr
