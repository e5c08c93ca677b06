// "Caja de Compensación": the list of Cajas de Compensación (family-allowance
// funds) that companies can be affiliated to, with each one's code in the
// Previred file and in the labour directorate's files, edited in one grid.
// The contribution files take their Caja codes from here.  "Aceptar" checks
// the codes (valid, not repeated) and writes every new and changed row in one
// transaction; a failure writes nothing and keeps the window open.  No Caja
// is removed here.  Two links open the reference tables of the codes.  Only a
// user with the right to manage basic data edits.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "payroll/FilasCargadas.h"
#include "ui/DialogoEdicion.h"

class QLabel;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmListaCajas : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t {
        kColCaja = 0,
        kColCodPrevired = 1,
        kColCodDT = 2,
        kColId = 3,      // hidden
        kColEstado = 4,  // hidden: "I" new, "U" changed
        kCols = 5,
    };

    // Loaded (grid filled), not shown.
    explicit FrmListaCajas(QWidget* parent = nullptr);
    // Shows it modally; 1 when "Aceptar" saved, 2 otherwise.
    static int32_t Muestra(QWidget* parent);

    // Checks the grid and writes it in one transaction; true when written.
    bool SaveCajas();

    // The grid's events, also for tests that edit as the clerk would: the
    // start of an edit chooses the editor (none below a row without a name);
    // the end may rewrite the text or refuse it (cancel above 1).
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

protected:
    // Rows typed and not saved: closing otherwise than with Cancelar asks.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void InitGrid();
    void LoadCajas();
    void bt_Aceptar_Click();
    void la_Link_Click(int32_t index);
    // A later visible row holding the same number in the column: told, the
    // cursor on it, true.
    bool ChkDatoRepetido(int32_t row, int32_t col);

    std::vector<uint8_t> tamanos_;  // the database's size of columns 0 to 3

    FEd3Grid* Grid;
    QLabel* la_Link_0;
    QLabel* la_Link_1;
    QPushButton* bt_Aceptar;
    QPushButton* bt_Cerrar;
    FilasCargadas cargadas_;  // the list as loaded, checked by the save
};

}  // namespace qsr
