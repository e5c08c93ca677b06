// "Libro de Remuneraciones Electrónico para la DT": the month's electronic
// payroll book of the open company.  The clerk picks month and year and
// presses "Buscar"; the grid then holds one row per employee in the book's
// 147 columns (filings/lre), which "Exportar" writes as the directorate's
// file and "Copiar" (or Ctrl+C, Ctrl+Insert in the grid) puts on the
// clipboard.  A change of month or year makes the book stale: "Exportar"
// and "Copiar" wait for the next search.  The switch "Códigos Malos"
// replaces three item codes in the code row and the file header; the line
// under the grid explains the selected cell.  The window changes no data.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "filings/lre/LreColumnas.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmLreDT : public QDialog {
    Q_OBJECT

public:
    // Loaded on the company's working month (or today's without one), not
    // shown.
    explicit FrmLreDT(QWidget* parent = nullptr);
    // Shows it modally; 2, as nothing is saved.
    static int32_t Muestra(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void InitLreGrid();
    void EnableSearch(bool buscar);
    void cb_Mes_Click();
    void cb_Ano_Click();
    void bt_Search_Click();
    void bt_Export_Click();
    void Bt_CopyExcel_Click();
    void bt_Close_Click();
    void ck_Parche1_Click();
    void la_LinkLRE_Click();
    void Grid_SelChange();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);
    void GenLreFile();
    // While the search runs, nothing that could start it again or change
    // its period is usable.
    void Ocupado(bool on);

    LreColumnas LreCols;
    bool cargando_ = true;
    bool buscando_ = false;
    // Institutions the last search found without a directorate code.
    std::vector<std::string> sinCodigo_;

    QFrame* Frame1;
    QLabel* Label1;
    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QPushButton* bt_Search;
    QLineEdit* tx_nReg;
    QCheckBox* ck_Parche1;
    QLabel* la_LinkLRE;
    FlexGrid* Grid;
    QLineEdit* tx_Info;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Export;
    QPushButton* bt_Close;
};

}  // namespace qsr
