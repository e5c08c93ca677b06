// "Sindicatos": the open company's ten unions, each in the row of its
// number (filings/codes/Sindicatos).  A RUT comes before its name; emptying
// both deletes a union.  "Aceptar" checks every row and writes the marked
// ones in one transaction; a refusal keeps the window open with the edits.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "ui/DialogoEdicion.h"

class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmSindicat : public DialogoEdicion {
    Q_OBJECT

public:
    explicit FrmSindicat(QWidget* parent = nullptr);
    // Shows it modally: 1 when saved, 2 otherwise.
    static int32_t Muestra(QWidget* parent);

    // Events, for tests that act as the clerk does.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& result);
    void bt_Ok_Click();

protected:
    // Rows typed and not saved: closing otherwise than with Cancelar asks.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    FEd3Grid* Grid;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
};

}  // namespace qsr
