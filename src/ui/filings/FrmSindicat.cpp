// The union window (see FrmSindicat.h).
#include "ui/filings/FrmSindicat.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Msg.h"
#include "common/Rut.h"
#include "filings/codes/Sindicatos.h"
#include "grid/GridRows.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/FEd3Grid.h"

namespace qsr {

// Builds the grid and the buttons, hooks the grid's edit events, then loads the open company's
// unions with redraw off.
FrmSindicat::FrmSindicat(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmSindicat"));
    setWindowTitle(QStringLiteral("Sindicatos"));
    auto* raiz = new QVBoxLayout(this);
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(380, 260);
    raiz->addWidget(Grid, 1);
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cancel = Boton(this, "bt_Cancel", "Cancelar");
    FilaBotones(raiz, {}, {bt_Ok, bt_Cancel});
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& k) { Grid_BeforeEdit(r, c, k); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& res) { Grid_AfterEdit(r, c, t, res); };
    // Only column 1 filters its keys, through KeyRut; other columns get them unfiltered.
    Grid->OnEditKeyPress = [this](int16_t& key) {
        if (Grid->Col() == 1) KeyRut(key);
    };
    MuestraError([this] {
        Grid->SetRedraw(false);
        LoadSindicatos(Payroll(), *Grid);
        Grid->SetRedraw(true);
    });
}

int32_t FrmSindicat::Muestra(QWidget* parent) {
    FrmSindicat f(parent);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

// When PuedeEditarSindicato refuses, kind is left as received and a warning appears only if a
// message came back. Otherwise the editor is limited to the length it returned.
void FrmSindicat::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    int32_t largo = 0;
    std::string mensaje;
    if (!PuedeEditarSindicato(*Grid, row, col, largo, mensaje)) {
        if (!mensaje.empty()) Informa({TipoAviso::Advertencia, mensaje});
        return;
    }
    Grid->TextEditor()->setMaxLength(largo);
    kind = kEditText;
}

// A refusal warns and sets result to 4. An accepted edit replaces the typed text with e.texto, and
// a non-zero mark is passed as a one-character string to GridRowDel with the key and state
// columns.
void FrmSindicat::Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& result) {
    const EdicionSindicato e = EditaSindicato(*Grid, row, col, text);
    if (!e.acepta) {
        Informa({TipoAviso::Advertencia, e.mensaje});
        result = 4;
        return;
    }
    text = e.texto;
    if (e.marca) GridRowDel(*Grid, row, std::string(1, e.marca), kSindColClave, kSindColEstado, true);
}

void FrmSindicat::bt_Ok_Click() {
    MuestraError([this] {
        // Commits an open cell first, so the text being typed takes part in the checks and the
        // save.
        if (Grid->IsEditing()) Grid->CommitEdit();
        const ChequeoSindicatos c = ValidaSindicatos(*Grid);
        if (!c.ok) {
            Informa({TipoAviso::Advertencia, c.mensaje});
            // A failing row number of 0 or more moves the grid to that row; the window stays open
            // with its edits.
            if (c.fila >= 0) GridGoRow(*Grid, c.fila, true);
            return;
        }
        const ResultadoGrabaSind r = GrabaSindicatos(Payroll(), *Grid);
        if (!r.ok) {
            Informa({TipoAviso::Advertencia, r.mensaje});
            if (r.fila >= 0) GridGoRow(*Grid, r.fila, true);
            return;
        }
        accept();
    });
}

// Decided by FilasSinGrabar from the state column.
bool FrmSindicat::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kSindColEstado, *bt_Ok); }

bool FrmSindicat::GrabaAlCerrar() {
    // Aceptar's own checks and save, which close the window when they pass.
    bt_Ok_Click();
    // True only when bt_Ok_Click got as far as accept().
    return result() == QDialog::Accepted;
}

}  // namespace qsr
