// "Monto Tramos Asignación Familiar": the month's four family-allowance
// brackets, typed (each bracket's upper limit becomes the next one's lower
// limit) or fetched from Previred, Suseso or the minimum-income estimate.
// "Aceptar" writes the typed brackets in one transaction with the month's
// results that carry an allowance; a fetch that changes the brackets
// removes those results too (TramosAsigFamMes.h).
#pragma once

#include <cstdint>
#include <string>

#include "payroll/FilasCargadas.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmAsigFam : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t {
        kColId = 0,      // hidden: idTramo
        kColNum = 1,     // hidden: NumTramo
        kColTramo = 2,
        kColMonto = 3,
        kColDesde = 4,   // "Renta >": the limit of the bracket above
        kColHasta = 5,   // "Renta <="
        kColEstado = 6,  // hidden
        kCols = 7,
    };

    explicit FrmAsigFam(QWidget* parent = nullptr);
    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t Muestra(QWidget* parent);

    // "Aceptar" without closing; true when the brackets passed the check
    // and were written (or nothing was marked).
    bool SaveGrid();

    // The grid's events, for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return SaveGrid(); }

private:
    void SetUpGrid();
    void LoadGrid();
    void EnableCtrls(bool buscado);
    bool ValidaGrid();
    bool HayPendientes() const;
    int32_t MesElegido() const;
    int32_t PrimerDia() const;
    void MarcaFila(int32_t row);

    void cb_Mes_Click();
    void bt_Buscar_Click();
    void bt_Update_Click();
    void bt_Aceptar_Click();
    void Grid_KeyDown(int32_t code, int32_t shift);

    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QPushButton* bt_Buscar;
    FEd3Grid* Grid;
    QPushButton* bt_Update;
    QPushButton* bt_Aceptar;
    QPushButton* Bt_Cancelar;
    QLabel* La_Url_1;
    QLabel* La_Url_2;

    bool cargando_ = false;
    bool usado_ = false;
    bool avisado_ = false;
    FilasCargadas cargadas_;  // the month's brackets as loaded, checked by the save
};

}  // namespace qsr
