// "Horas en Domingo (Ley 20.823)": the hours every employee of the open
// company worked on the Sundays of one month (module monthly/HorasDomingo),
// or one employee's when the salary card opens it.  Same life cycle as the
// other month-wide grids: "Buscar" loads the month, year and cost centre
// chosen (and once as the window opens); rows are edited, copied from the
// previous month, deleted, printed and copied for a spreadsheet; "Aceptar"
// checks every row and saves the month of the last search in one
// transaction, then closes.  Without PrivIngRemu the window only shows,
// prints and copies; a closed month takes no edit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "monthly/HorasDomingo.h"
#include "ui/monthly/GrillaMes.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmDomingo : public GrillaMes {
    Q_OBJECT

public:
    // Loaded (on the month given, or the working month) but not shown;
    // idEmpl limits it to one employee.
    explicit FrmDomingo(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t anoMes = 0);
    ~FrmDomingo() override;

    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t FEdit(QWidget* parent, int32_t idEmpl = 0, int32_t anoMes = 0);

    // The grid's events, also for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) override;
    // Checks and saves the month of the last search; true when saved.
    bool SaveDomingo();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return SaveDomingo(); }

private:
    void CreaControles();
    void Form_Load();
    void bt_Buscar_Click() override;
    void FiltroCambiado() override;
    void LoadDomingo(bool copia);
    void EnableEditDomingo(bool b);
    void LockPrivDomingo(bool b);
    void Grid_KeyDown(int32_t code, int32_t shift) override;
    void Grid_KeyPress(int16_t& key) override;

    void bt_Ok_Click();
    void Bt_Copy_Click();
    void bt_Del_Click();
    void bt_Prt_Click();
    void Bt_CopyExcel_Click();

    // ---- controls (the strip and the grid are the base's) ----
    QLabel* La_nRec = nullptr;
    QLineEdit* tx_Info = nullptr;
    QPushButton* Bt_Copy = nullptr;
    QPushButton* bt_Del = nullptr;
    QPushButton* bt_Prt = nullptr;
    QPushButton* Bt_CopyExcel = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cerrar = nullptr;

    // ---- what it was opened on ----
    int32_t idEmplFiltro = 0;
    int32_t anoMesIni_ = 0;

    // ---- the loaded month ----
    bool bMesCerrado = false;
    EstadoDomingo estado_;  // what the save works on: its month and the copy's list
    int32_t idCCostoCargado_ = -1;
};

}  // namespace qsr
