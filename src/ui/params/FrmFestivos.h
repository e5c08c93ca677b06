// "Días Festivos": the holidays of one month on a calendar; a double click
// marks or unmarks a weekday, "Grabar" (privilege 0x100) writes the month's
// changes in one transaction and removes the month's results computed with
// weekly-rest pay.  The previous year can be copied onto the chosen one and
// the year downloaded from the holiday service (both privilege 0x100).
// "Cerrar" drops unsaved marks at once; the title bar and Esc ask first
// (DialogoEdicion).
#pragma once

#include <cstdint>

#include "params/CalendarioFestivos.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmFestivos : public DialogoEdicion {
    Q_OBJECT

public:
    explicit FrmFestivos(QWidget* parent = nullptr);
    // Shows it modally; 2 (it leaves nothing for its opener).
    static int16_t Muestra(QWidget* parent);

    // "Grabar" without the button; true when the month was written.
    bool SaveMes();
    // The double click on the current cell, for tests.
    void Grid_DblClick();

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    int32_t Ano() const;
    int32_t Mes() const;
    void LoadCalendario();

    void cb_Mes_Click();
    void bt_Ok_Click();
    void Bt_CopiarAnoAnt_Click();
    void bt_Obtener_Click();
    void Grid_KeyDown(int32_t code, int32_t shift);

    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    FlexGrid* Grid;
    QPushButton* bt_Obtener;
    QPushButton* Bt_CopiarAnoAnt;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
    QFrame* Frame1;
    QLabel* Picture1;

    DiasCalendario dias_{};
    FilasCargadas cargadas_;  // the month's holidays as loaded or last saved, checked by the save
    bool cargando_ = false;
    bool marcasPendientes_ = false;  // days marked or unmarked since the month was loaded or saved
};

}  // namespace qsr
