// "Imposiciones en Salud": the health plan of every employee of the open
// company in one month (module monthly/IsapreEmp*), or of one employee when
// the salary card opens it.  The month, year and cost centre chosen are
// loaded with "Buscar" (and once as the window opens); a change of them
// leaves the shown rows in place but takes no input until the next search.
// Rows are edited cell by cell, copied from the previous month, deleted,
// printed and copied for a spreadsheet; "Aceptar" checks every row and
// saves the month of the last search in one transaction, then closes.
// Without PrivIngRemu the window only shows, prints and copies; a closed
// month takes no edit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "monthly/IsapreEmpGraba.h"
#include "ui/monthly/GrillaMes.h"

class QLabel;
class QPushButton;

namespace qsr {

class ClsCombo;

class FrmIsapreEmpl : public GrillaMes {
    Q_OBJECT

public:
    // Loaded (on the month given, or the working month) but not shown;
    // idEmpl limits it to one employee.
    explicit FrmIsapreEmpl(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t anoMes = 0);
    ~FrmIsapreEmpl() override;

    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t FEdit(QWidget* parent, int32_t idEmpl = 0, int32_t anoMes = 0);

    // The grid's events, also for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) override;
    // Checks and saves the month of the last search; true when saved (the
    // window stays).
    bool SaveIsapre();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return SaveIsapre(); }

private:
    void CreaControles();
    void Form_Load();
    void bt_Buscar_Click() override;
    void FiltroCambiado() override;
    void FillEmplIsapre();
    void LoadIsapreEmp(bool copia, bool mantener);
    void EnableEditIsapre(bool b);
    void LockPrivIsapre(bool b);
    void Grid_KeyDown(int32_t code, int32_t shift) override;
    void Grid_KeyPress(int16_t& key) override;

    void bt_Ok_Click();
    void Bt_Copy_Click();
    void bt_Del_Click();
    void bt_Prt_Click();
    void Bt_CopyExcel_Click();

    // ---- controls (the strip and the grid are the base's) ----
    QLabel* La_nRec = nullptr;
    QLabel* La_Info = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cerrar = nullptr;
    QPushButton* Bt_Copy = nullptr;
    QPushButton* bt_Del = nullptr;
    QPushButton* bt_Prt = nullptr;
    QPushButton* Bt_CopyExcel = nullptr;

    std::unique_ptr<ClsCombo> cbGridEmpl;
    std::unique_ptr<ClsCombo> cbGridIsapre;
    std::map<int32_t, std::string> isapres_;  // the insurers offered, by id

    // ---- what it was opened on ----
    int32_t idEmplFiltro = 0;
    int32_t anoMesIni_ = 0;

    // ---- the loaded month ----
    bool bMesCerrado = false;
    EstadoIsapre estado_;         // what the save works on, its month included
    int32_t idCCostoCargado_ = -1;
    std::string ccostoCargado_;   // the cost-centre filter's text at the search
};

}  // namespace qsr
