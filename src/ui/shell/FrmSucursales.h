// "Sucursales": the open company's head office and branches in one editable
// grid (commune, name, kind, in force, property-tax roll, business-permit
// roll).  Rows are added, changed and marked for deletion in the grid;
// "Aceptar" checks the whole grid (exactly one head office, names not
// repeated, rolls in their forms) and writes every change in one pass.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "params/Sucursales.h"
#include "ui/DialogoEdicion.h"

class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmSucursales : public DialogoEdicion {
    Q_OBJECT

public:
    // Grid columns; 6 to 9 are hidden.
    enum : int32_t {
        kColComuna = 0,
        kColNombre = 1,
        kColTipo = 2,
        kColVigente = 3,
        kColRolAvaluo = 4,
        kColRolPatente = 5,
        kColCodComuna = 6,
        kColCodTipo = 7,
        kColId = 8,
        kColEstado = 9,
        kCols = 10,
    };

    // Loaded (grid filled), not shown.
    explicit FrmSucursales(QWidget* parent = nullptr);
    // Shows it modally; true when "Aceptar" saved the grid.
    static bool Muestra(QWidget* parent);

    // The rolls' checks of the module (params/Sucursales.h); each shows why
    // a roll is refused.  A property-tax roll "NNNNN-NNN": true when valid
    // (empty is valid); rewritten in its normal form (123-4 gives 00123-004).
    static bool ValidaRolAvaluo(std::string& texto);
    // A business-permit roll of letters, digits and dashes, not starting or
    // ending with a dash; turned to upper case.
    static bool ValidaRolPatente(std::string& texto);

    // Checks the grid and writes it in one transaction (GrabaSucursales),
    // then announces Cambio::Sucursales; true when written.
    bool SaveSucursales();

    // The grid's events, also for tests that edit as the user would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto);

protected:
    // Rows typed and not saved: closing otherwise than with Cancelar asks.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void InitGrid();
    void LoadSucursales();
    // The grid's rows as the module takes them.
    std::vector<FilaSucursal> Filas() const;
    void bt_Del_Click();
    void bt_Ok_Click();
    void Bt_CopyExcel_Click();

    FEd3Grid* Grid;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Del;
    QPushButton* bt_Cancel;
    QPushButton* bt_Ok;
    FilasCargadas cargadas_;  // the company's branches as loaded, checked by the save
};

}  // namespace qsr
