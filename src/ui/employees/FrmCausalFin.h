// "Detalle Término Relación Laboral": the legal cause and the written-notice
// date of each termination of one employee, one grid row per termination
// movement (employees/CausasFiniq.h).  The termination date and the article
// are chosen from lists, the notice date typed; "Aceptar" checks the marked
// rows and writes them in one transaction, and the window stays open when
// the database refuses one of them.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/DialogoEdicion.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qsr {

class ClsCombo;
class FEd3Grid;

class FrmCausalFin : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t {
        kColTermino = 0,
        kColAviso,
        kColArticulo,
        kColCausal,
        kColIdMov,
        kColFAviso,
        kColCodArtic,
        kColIdCausa,
        kColEstado,
        kCols,
    };

    // Loaded on the month and the employee, not shown.
    FrmCausalFin(QWidget* parent, int32_t anoMes, int32_t idEmpl);
    ~FrmCausalFin() override;
    // Modal; 1 when "Aceptar" saved the causes, 2 otherwise.
    static int16_t FEdit(QWidget* parent, int32_t anoMes, int32_t idEmpl);
    int16_t Resultado() const { return resultado_; }

    // The grid's events, also for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

protected:
    // Rows typed and not saved: closing otherwise than with Cancelar asks.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void InitGridCausas();
    void LoadCausas();
    bool ValidaCausas();
    bool SaveCausas();
    void bt_Ok_Click();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);

    int32_t anoMes_ = 0;
    int32_t idEmpl_ = 0;
    int16_t resultado_ = 2;
    std::unique_ptr<ClsCombo> causas_;

    QLineEdit* tx_Rut;
    QLineEdit* tx_Nombre;
    FEd3Grid* Grid;
    QPlainTextEdit* tx_Info;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
};

}  // namespace qsr
