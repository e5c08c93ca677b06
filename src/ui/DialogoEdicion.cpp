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

void DialogoEdicion::reject() {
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

bool FilasSinGrabar(FEd3Grid& grid, int32_t colEstado, const QWidget& grabar) {
    if (grid.IsEditing()) grid.CommitEdit();
    return grabar.isEnabled() && HayFilasMarcadas(grid, colEstado);
}

bool HayControlCambiado(const QWidget* form) {
    if (!form) return false;
    for (const QWidget* w : form->findChildren<const QWidget*>())
        if (DataChanged(w)) return true;
    return false;
}

}  // namespace qsr
