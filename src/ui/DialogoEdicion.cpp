// The close question of the editing windows (see DialogoEdicion.h).
#include "ui/DialogoEdicion.h"

#include "common/Msg.h"
#include "grid/GridModel.h"
#include "payroll/FilasCargadas.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"

namespace qsr {

// The cells still open in the window's editor grids, taken as leaving
// them takes them before the window says whether it holds changes: a typed
// figure marks its row as any edit does, and a cell whose text was not
// changed is no edit (FEd3Grid::CierraAlSalir).
bool CeldasAbiertasTomadas(QWidget& ventana) {
    for (FEd3Grid* g : ventana.findChildren<FEd3Grid*>()) {
        if (!g->IsEditing() || g->window() != ventana.window()) continue;
        if (!g->CierraAlSalir()) return false;
    }
    return true;
}

void DialogoEdicion::reject() {
    // The clerk may close with a cell still open (the title bar, Alt+F4,
    // the program's quit): what he typed there is a change like any other.
    if (!CeldasAbiertasTomadas(*this)) return;
    if (!HayCambiosSinGrabar()) {
        QDialog::reject();
        return;
    }
    switch (MsgLog(kMsgGrabarCambios, vbYesNoCancel | vbQuestion)) {
        case vbYes: break;
        case vbNo:
            QDialog::reject();
            return;
        default: return;  // Cancelar, or the box closed: the window stays
    }
    // The box the clerk was typing in was not left (the question took the
    // focus, and gives it back): it is read now, and a text in a date, RUT
    // or amount box that is none stops the save there.
    if (!CajasListasParaGrabar(this)) return;
    cerrado_ = false;
    // A save that fails with an error it leaves to others is a refused
    // save too: the error is shown and the clerk's data stays on screen.
    bool grabo = false;
    MuestraError([&] { grabo = GrabaAlCerrar(); });
    if (!grabo) return;  // refused: the clerk's data stays on screen
    if (!cerrado_) QDialog::done(QDialog::Accepted);
}

void DialogoEdicion::done(int r) {
    cerrado_ = true;
    QDialog::done(r);
}

bool HayFilasMarcadas(const GridModel& grid, int32_t colEstado) {
    if (colEstado < 0 || colEstado >= grid.Cols()) return false;
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (!grid.TextMatrix(r, colEstado).empty()) return true;
    return false;
}

bool FilasSinGrabar(const GridModel& grid, int32_t colEstado, const QWidget& grabar) {
    return grabar.isEnabled() && HayFilasMarcadas(grid, colEstado);
}

bool HayControlCambiado(const QWidget* form) {
    if (!form) return false;
    for (const QWidget* w : form->findChildren<const QWidget*>())
        if (DataChanged(w)) return true;
    return false;
}

}  // namespace qsr
