// The base of the editing windows that keep unsaved changes: whatever closes
// the window (its "Cancelar" or "Cerrar" button, Esc, the title bar, close())
// goes through reject(), which asks "¿Desea grabar los cambios?" (Sí, No,
// Cancelar) while the window says it holds changes.  Before that, a cell
// still open in the window's editor grids is taken as Enter takes it, so
// that a figure typed there counts as a change (one whose text was not
// changed is closed as Esc closes it); a text the cell refuses stops there,
// with its own message, and the window stays.  "Sí" first reads the
// window's date, RUT and amount boxes as a leave reads them
// (CajasListasParaGrabar: a text that is none keeps the window open, with
// that box's message), then runs the window's own save and closes only
// when it saved (a refused save, or one that fails with an error, shown,
// keeps the window open with what the clerk typed); "No" closes and drops
// them; "Cancelar" keeps the window.  A window opts in by deriving from it
// and answering HayCambiosSinGrabar and GrabaAlCerrar from the changed flag
// it keeps.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "payroll/FilasCargadas.h"

class QWidget;

namespace qsr {

class FEd3Grid;
class GridModel;

// The question's text, for the windows and their tests.
inline constexpr const char* kMsgGrabarCambios = "¿Desea grabar los cambios?";

class DialogoEdicion : public QDialog {
public:
    using QDialog::QDialog;

    void reject() override;
    void done(int r) override;

protected:
    // Whether the window holds changes the clerk has not saved.
    virtual bool HayCambiosSinGrabar() { return false; }
    // The window's own save ("Aceptar" without its closing); true when it
    // saved.  The window closes as accepted unless the save closed it.
    virtual bool GrabaAlCerrar() { return false; }
    // Closes without the question (the window has saved or asked already).
    void CierraSinPreguntar() { QDialog::reject(); }

private:
    bool cerrado_ = false;
};

// The cells still open in the window's editor grids, taken as a close
// takes them: a typed text marks its row, one left as it opened is no
// edit.  False when a cell refused its text; its after-edit has said why,
// the cell keeps what it held, and the window is to stay open.  For a
// window that asks its own question at its close.
bool CeldasAbiertasTomadas(QWidget& ventana);
// Whether any control of the window holds the clerk's edits (DataChanged).
bool HayControlCambiado(const QWidget* form);
// Whether an editor grid holds rows marked "I", "U" or "D" in its state
// column (grid/GridRows.h): edits not yet saved.
bool HayFilasMarcadas(const GridModel& grid, int32_t colEstado);
// The same for a grid window whose save button grabar is usable (a
// read-only window holds nothing to save).
bool FilasSinGrabar(const GridModel& grid, int32_t colEstado, const QWidget& grabar);

}  // namespace qsr
