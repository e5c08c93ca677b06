// "Detalle de Sueldos": the month's salary inputs of every employee of the
// open company in one editable grid (module monthly/Sueldos*).  The month,
// year, cost centre and order chosen are loaded with "Buscar" (and once as
// the window opens); a change of them leaves the shown rows in place but
// takes no input until the next search.  The rows are edited cell by cell,
// copied from the previous month, deleted, changed in bulk, printed and
// copied for a spreadsheet; "Aceptar" checks every row and saves the month
// that was LOADED in one transaction, then closes.  Without PrivIngRemu the
// window only shows, prints and copies; a closed month refuses changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "monthly/SueldosEdicion.h"
#include "monthly/SueldosGraba.h"
#include "payroll/MesEmpr.h"
#include "ui/monthly/GrillaMes.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qsr {

class ClsCombo;

class FrmSueldos : public GrillaMes {
    Q_OBJECT

public:
    // Loaded on the working month, not shown.
    explicit FrmSueldos(QWidget* parent = nullptr);
    ~FrmSueldos() override;

    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t FEdit(QWidget* parent);

    // The grid's events, also for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) override;
    // Checks and saves the loaded month; true when saved (the window stays).
    bool SaveSueldos();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return SaveSueldos(); }

private:
    void CreaControles();
    void LlenaListas();
    void SetupGrid();
    void AplicaOpciones();
    void VerColumna(QCheckBox* ck, int32_t col, int32_t ancho, const char* t0, const char* t1, const char* clave);
    void Ch_FixNombre_Click();
    int32_t AnoMesSel() const;

    void bt_Buscar_Click() override;
    void FiltroCambiado() override;
    void LoadSueldos(bool copia, bool soloFaltantes);
    void HabilitaGrid(bool cargado);
    void HabilitaEdicion(bool cargado);
    // After an edit, a deletion, a copy or a mass change the month stays
    // (and, after an edit or a mass change, the cost centre and the copy).
    void FijaSelectores(bool conCCosto);
    // An accepted value: the row marked, rows added at the end, the selectors fixed.
    void Editado(int32_t row);

    void Grid_KeyDown(int32_t code, int32_t shift) override;
    void Grid_KeyPress(int16_t& key) override;
    void Grid_MouseMove();

    void Bt_Copy_Click();
    void bt_Del_Click();
    void bt_Prt_Click();
    void Bt_CopyExcel_Click();
    void Bt_ModMasiv_Click();
    void bt_Ok_Click();
    void Bt_OptVista_Click();

    // ---- controls (the strip's lists, "Buscar" and the grid are the base's) ----
    QCheckBox* ck_OrdRut = nullptr;
    QPushButton* bt_Calculadora = nullptr;
    QLabel* La_nRec = nullptr;
    QPlainTextEdit* Tx_Nota = nullptr;
    QPushButton* Bt_Copy = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cerrar = nullptr;
    QPushButton* bt_Del = nullptr;
    QPushButton* bt_Prt = nullptr;
    QPushButton* Bt_CopyExcel = nullptr;
    QPushButton* Bt_ModMasiv = nullptr;
    QPushButton* Bt_OptVista = nullptr;
    QFrame* Fr_OptVista = nullptr;
    QCheckBox* Ch_VerMinAtrasos = nullptr;
    QCheckBox* Ch_VerHorasExtra100 = nullptr;
    QCheckBox* Ch_VerOtrasHorasExtra = nullptr;
    QCheckBox* Ch_VerDiasSemanales = nullptr;
    QCheckBox* Ch_VerZona = nullptr;
    QCheckBox* Ch_FixNombre = nullptr;
    QCheckBox* ck_VerCCosto = nullptr;
    QCheckBox* ck_VerSucursal = nullptr;
    QPushButton* Bt_CerarOpt = nullptr;

    std::unique_ptr<ClsCombo> cbEmpl;

    // ---- the loaded month ----
    bool cargado_ = false;
    bool MesBloqueado = false;
    MesEmpr mes_;                  // its parameters (the copy may clear its bonus caption here only)
    MesEdicionSueldos edicion_;    // its limits for the cell checks
    EstadoSueldos estado_;         // what the save works on, its month included
    std::string ccostoCargado_;    // the cost-centre filter's text at the search
    int32_t idCCostoCargado_ = -1;
    int32_t notaHeight_ = 0;       // pixels
    bool ccFijo_ = false;
    bool copiaFija_ = false;
};

}  // namespace qsr
