// "Asistencia para sueldos diarios": the days worked by every employee
// paid by the day in one month (module monthly/Asistencia), one column per
// day of the month.  A click ticks or clears a day and the days worked
// follow the marks; the days worked and the Sundays and holidays can also
// be typed.  "Buscar" loads the month, year and cost centre chosen (the
// window loads the working month as it opens); "Aceptar" checks the rows
// and saves the marked ones under the month loaded, in one transaction,
// then closes.  Without PrivIngRemu, or in a closed month, the grid only
// shows.
#pragma once

#include <cstdint>
#include <string>

#include "monthly/Asistencia.h"
#include "ui/monthly/GrillaMes.h"

class QLabel;
class QPushButton;

namespace qsr {

class FrmAsistencia : public GrillaMes {
    Q_OBJECT

public:
    // Loaded on the working month, not shown.
    explicit FrmAsistencia(QWidget* parent = nullptr);
    ~FrmAsistencia() override;

    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t FEdit(QWidget* parent);

    // The grid's events, also for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) override;
    // Checks and saves the loaded month; true when saved (the window stays).
    bool SaveAsistencia();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return SaveAsistencia(); }

private:
    void CreaControles();
    void Form_Load();
    void bt_Buscar_Click() override;
    void FiltroCambiado() override;
    void bt_Ok_Click();
    void Grid_Click();
    void Grid_KeyDown(int32_t code, int32_t shift) override;
    void Grid_KeyPress(int16_t& key) override;

    // ---- controls (the strip and the grid are the base's) ----
    QLabel* La_Nota = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cancel = nullptr;

    // ---- the loaded month ----
    MesAsistencia mes_;
    FilasCargadas cargadas_;  // the month's stored rows as loaded, checked by the save
    bool bMesCerrado = false;
    std::string ccostoCargado_;
    bool dobleClic_ = false;  // the double-click's second click already toggled its day
};

}  // namespace qsr
