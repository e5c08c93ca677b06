// The base of the month-wide grid windows (Sunday hours, health plans,
// daily attendance, salary details): one grid of the whole company's month
// under a filter strip (month, year, cost centre, "Buscar").  What they
// share lives here: the strip and the grid with their events, the guard
// that keeps the lists' changes quiet while they are filled, the first load
// (lists and grid, then the first search), the month fixed by an edit, the
// deletion of the selected rows, the column of buttons beside the grid and
// the answer to a save, and the question before unsaved edits are dropped
// (DialogoEdicion).  Their saves run through the window-free drivers of
// monthly/GrabaMes.h; the windows keep their own cells, checks and buttons.
#pragma once

#include "ui/DialogoEdicion.h"
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace qsr {

class FEd3Grid;

class GrillaMes : public DialogoEdicion {
    Q_OBJECT

public:
    ~GrillaMes() override;

    static constexpr int kMargenMes = 8;
    static constexpr int kAltoBotonMes = 26;
    static constexpr int kAltoFiltros = 34;

    // The grid's events, also for tests that edit as the clerk would.
    virtual void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) = 0;
    virtual void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) = 0;

protected:
    // The window's object name, caption, small font and size grip.
    GrillaMes(QWidget* parent, const char* nombre, const char* caption);

    // The filter strip Frame1 with "Mes:", "Año:", "C. Costo:" and "Buscar".
    // A window with a strip of its own builds it and sets the members.
    void CreaFiltros();
    // The grid, and the events every one of these windows wires alike:
    // "Buscar", a change of month, year or cost centre outside a load
    // (FiltroCambiado), and the grid's edit and key events.
    void CreaGrilla();
    // The first load: prepara (the lists and the grid) with the lists' events
    // quiet and its error shown, then the first search (after an error too,
    // unless buscaSiFalla is false).
    void CargaInicial(const std::function<void()>& prepara, bool buscaSiFalla = true);

    virtual void bt_Buscar_Click() = 0;
    // The month, year or cost centre changed: the shown rows stay, but take
    // no input until the next search.
    virtual void FiltroCambiado() = 0;
    virtual void Grid_KeyPress(int16_t& key) = 0;
    virtual void Grid_KeyDown(int32_t code, int32_t shift) = 0;

    // An edit, a copy or a deletion keeps the month until the next search.
    void FijaMes();
    // The selected rows marked deleted (stored ones "D" and hidden, new ones
    // removed), under the wait cursor.
    void BorraSeleccion(int32_t colEmpl, int32_t colClave, int32_t colEstado);
    // A save's answer: a failure goes to its row (when it names one at or
    // below primeraFila) and says why; a success tells the notice of the
    // stored results it removed, when there is one.  Returns ok.  A save
    // refused for another user's change (filaCambiada) offers to load the
    // month as stored (CargaGuardados), since the month is held while the
    // grid has edits.
    bool InformaGrabacion(bool ok, int32_t fila, const std::string& error, const std::string& aviso,
                          int32_t primeraFila, bool filaCambiada = false);
    // The month shown loaded again as stored, the edits dropped and the
    // month free to change.
    void CargaGuardados();

    // Layout beside the grid: the buttons stacked from y at x, each
    // kAltoBotonMes high, 4 pixels apart and 14 after those in separan.
    static void ApilaBotones(int x, int y, int ancho, std::initializer_list<QPushButton*> botones,
                             std::initializer_list<const QPushButton*> separan);
    QFrame* Frame1 = nullptr;
    QComboBox* cb_Mes = nullptr;
    QComboBox* cb_Ano = nullptr;
    QComboBox* Cb_CCosto = nullptr;
    QPushButton* bt_Buscar = nullptr;
    FEd3Grid* Grid = nullptr;

    bool cargando_ = false;  // the lists are being filled: their changes say nothing
    bool mesFijo_ = false;   // an edit, a copy or a deletion keeps the month
};

}  // namespace qsr
