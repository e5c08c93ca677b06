// "Regiones, Provincias y Comunas": Chile's three geographic levels with
// their codes (the commune's own, the directorate's code of the electronic
// payroll book and of the bulk-contract file), one level at a time in an
// editable grid.  Names and codes are corrected and rows added; nothing is
// deleted here.  "Guardar" checks the grid and writes it in one transaction.
// Closing it with edits not saved, a name or code still being typed in its
// cell among them, asks whether to leave without saving.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "params/Regiones.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmRegiones : public QDialog {
    Q_OBJECT

public:
    enum : int32_t { kColNombre = 0, kColCod = 1, kColDT = 2, kColDT2 = 3, kColId = 4, kColEstado = 5, kCols = 6 };

    // Loaded on the communes of the first region, not shown.
    explicit FrmRegiones(QWidget* parent = nullptr);
    // Shows it modally; 2 (it returns nothing to its openers).
    static int16_t Muestra(QWidget* parent);

    // "Guardar": the checks and the save; true when written.
    bool SaveGrid();

    // The grid's events, for tests that edit as the clerk does.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

public slots:
    void reject() override;

private:
    void SetUpGrid();
    NivelGeo Nivel() const;
    void LoadGrid();
    void FillRegiones(int32_t codRegion);
    void FillProvincias();
    void VaciaGrid();
    void BloqueaListas(bool bloquea);
    void cb_Tipo_Click();
    void cb_Region_Click();
    void bt_Save_Click();

    QComboBox* cb_Tipo;
    QComboBox* cb_Region;
    QComboBox* cb_Provinc;
    FEd3Grid* Grid;
    QLineEdit* tx_N;
    QPushButton* bt_Save;
    QPushButton* bt_Close;
    QPushButton* bt_Del;
    std::array<QLabel*, 5> la_Link{};  // indexes 1 to 4

    bool pendiente_ = false;   // edits not saved yet
    bool puedeEditar_ = false;
    FilasCargadas cargadas_;   // the level's rows as loaded or last saved, checked by the save
};

}  // namespace qsr
