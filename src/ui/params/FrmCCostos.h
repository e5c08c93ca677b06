// "Centros de Costo": the open company's cost centres in an editable grid
// (code as declared at Previred, description, in force).  Edits stay in the
// grid, marked by row; "Aceptar" checks every row and writes them all in
// one transaction.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "params/CentrosCosto.h"
#include "ui/DialogoEdicion.h"

class QPlainTextEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmCCostos : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t { kColCodigo = 0, kColDescrip = 1, kColVig = 2, kColId = 3, kColEstado = 4, kCols = 5 };

    // Loaded, not shown.
    explicit FrmCCostos(QWidget* parent = nullptr);
    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t Muestra(QWidget* parent);

    // The checks and the save of "Aceptar"; true when saved.
    bool SaveCCostos();

    // The grid's events, for tests that edit as the clerk does.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

protected:
    // Rows typed and not saved: closing otherwise than with Cancelar asks.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void InitGrid();
    void LoadGrid();
    std::vector<FilaCCosto> Filas() const;
    void bt_Del_Click();
    void bt_Aceptar_Click();
    void Bt_CopyExcel_Click();

    FEd3Grid* Grid;
    QPlainTextEdit* tx_Info;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Del;
    QPushButton* bt_Cerrar;
    QPushButton* bt_Aceptar;
    FilasCargadas cargadas_;  // the company's cost centres as loaded, checked by the save
};

}  // namespace qsr
