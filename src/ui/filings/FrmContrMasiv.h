// "Contratos Masivos para la DT": the labour directorate's bulk
// registration of employment contracts.  For the employees of the open
// company hired within a date range the grid shows one row per employee
// and one column per field of the upload (filings/contracts); the clerk
// completes the clauses cell by cell (code lists, yes/no toggles, the comuna
// picker, the text dialog, checked typed values), "Guardar" stores the
// marked rows in ContrMasiv and "Exportar" writes the directorate's file
// from the grid.  While edits are pending the date range is frozen and
// "Exportar" waits for the save.  "Cerrar" drops them at once; the title bar
// and Esc ask first (DialogoEdicion).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/DialogoEdicion.h"

class QLineEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmContrMasiv : public DialogoEdicion {
    Q_OBJECT

public:
    // Loaded with the last 30 days' hires, not shown.
    explicit FrmContrMasiv(QWidget* parent = nullptr);
    // Shows it modally; 2.
    static int32_t Muestra(QWidget* parent);

    // Events, for tests that act as the clerk does.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& result);
    void bt_Buscar_Click();
    void bt_Save_Click();
    void bt_Export_Click();
    FEd3Grid* Grilla() const { return Grid; }

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void InitContrGrid();
    void LoadContrMasiv();
    void EnableBuscar(bool on);
    void SetEditMode(bool editing);
    void MarcaFila(int32_t row);
    void Grid_EditKeyPress(int16_t& key);
    void Grid_CellChange();
    void Bt_Fecha_Click(int index);
    void Bt_CopyExcel_Click();
    void EditaComuna(int32_t row, int32_t col);
    void EditaTexto(int32_t row, int32_t col);

    int32_t codDT2Empresa_ = -222;
    std::array<QLineEdit*, 2> Tx_Fecha{};
    std::array<QPushButton*, 2> Bt_Fecha{};
    QPushButton* bt_Buscar;
    FEd3Grid* Grid;
    QLineEdit* tx_Info;
    QPushButton* bt_Save;
    QPushButton* bt_Export;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Close;
};

}  // namespace qsr
