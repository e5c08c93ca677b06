// "Tasas de Cotización de las AFP y SIS": the month's commission and SIS
// rate of each AFP, typed, copied from the month before or read from
// Previred, in an editable grid.  "Aceptar" checks every row and writes
// them in one transaction, removing the stored results the changed rates
// reach (ComisionesAfp.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payroll/FilasCargadas.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;
struct FilaComisAfp;

class FrmComiAFP : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t {
        kColAfp = 0,
        kColComision = 1,
        kColSis = 2,
        kColIdAfp = 3,  // hidden
        kColId = 4,     // hidden: idComisAFP
        kColEstado = 5, // hidden
        kCols = 6,
    };

    // Loaded on the working month, not shown.
    explicit FrmComiAFP(QWidget* parent = nullptr);
    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t Muestra(QWidget* parent);

    // "Aceptar" without closing: checks every row and writes them; true when written.
    bool SaveComisiones();

    // The grid's events, for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return SaveComisiones(); }

private:
    void FillAfpList();
    void SetUpGrid();
    void SetBuscar(bool cargado);
    void LoadMes();
    void LoadGrid(bool copia, int32_t anoMes);
    int32_t MesElegido() const;
    std::vector<FilaComisAfp> Filas() const;
    void MarcaPendiente();
    void GetTasasPrevired();

    void cb_Mes_Click();
    void bt_Buscar_Click();
    void bt_Del_Click();
    void Bt_Copy_Click();
    void Bt_GetData_Click();
    void Bt_AFPs_Click();
    void bt_Ok_Click();
    void Grid_KeyDown(int32_t code, int32_t shift);

    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QPushButton* bt_Buscar;
    FEd3Grid* Grid;
    QPlainTextEdit* tx_Info;
    QPushButton* Bt_GetData;
    QPushButton* Bt_Copy;
    QPushButton* bt_Del;
    QPushButton* Bt_AFPs;
    QPushButton* bt_Ok;
    QPushButton* bt_Cerrar;
    QLabel* La_Url;

    bool cargando_ = false;
    bool mesBloqueado_ = false;
    bool avisado_ = false;
    // The AFPs whose stored rows of the month a copy replaces.
    std::vector<int32_t> reemplazadas_;
    FilasCargadas cargadas_;  // the month's rows as loaded (not a copy's), checked by the save
};

}  // namespace qsr
