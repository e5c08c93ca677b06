// The daily-attendance window (see FrmAsistencia.h).
#include "ui/monthly/FrmAsistencia.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "monthly/GrabaMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/monthly/VentanaMes.h"

namespace qsr {

namespace {

// Also the base of the clipboard copy's title.
constexpr const char* kCaptionAsistencia = "Asistencia para sueldos diarios";
constexpr int kMargen = GrillaMes::kMargenMes;
constexpr int kAnchoBotones = 110;
constexpr int kAltoBoton = GrillaMes::kAltoBotonMes;

}  // namespace

// CreaControles runs first, because the resize and Form_Load use every control it makes.
FrmAsistencia::FrmAsistencia(QWidget* parent) : GrillaMes(parent, "FrmAsistencia", kCaptionAsistencia) {
    CreaControles();
    resize(1240, 620);
    Form_Load();
}

FrmAsistencia::~FrmAsistencia() = default;

// Only bt_Ok_Click accepts, and only after SaveAsistencia succeeds; closing any other way gives 2.
int16_t FrmAsistencia::FEdit(QWidget* parent) {
    FrmAsistencia f(parent);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmAsistencia::CreaControles() {
    CreaFiltros();
    La_Nota = new QLabel(
        QString::fromUtf8("Los días hábiles de vacaciones hay que marcarlos como trabajados, sólo de lunes a viernes."),
        this);
    La_Nota->setObjectName(QStringLiteral("La_Nota"));
    CreaGrilla();
    bt_Ok = BotonMes(this, "bt_Ok", "Aceptar");
    bt_Cancel = BotonMes(this, "bt_Cancel", "Cancelar");

    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    Grid->OnClick = [this] { Grid_Click(); };
    // The flag tells the next BeforeEdit that this edit came from a double-click.
    Grid->OnDblClick = [this] { dobleClic_ = true; };
}

// Before any search, "Aceptar" and editing depend only on PrivIngRemu; bt_Buscar_Click later also
// checks for a closed month.
void FrmAsistencia::Form_Load() {
    CargaInicial([this] {
        LlenaMesAno(cb_Mes, cb_Ano, 0, 1);
        LlenaCCostos(Cb_CCosto);
        SetupGridAsistencia(*Grid);
        const bool priv = TienePriv(Payroll(), PrivIngRemu);
        bt_Ok->setEnabled(priv);
        Grid->SetLocked(!priv);
    });
}

// A change of month, year or cost centre waits for "Buscar".
void FrmAsistencia::FiltroCambiado() { bt_Buscar->setEnabled(true); }

// Inside the block, the Redibuja guard turns redrawing back on when the block ends, even if a load
// throws, so the grid is never left frozen. mes_ and ccostoCargado_ are replaced before loading,
// so later saves and copies use the month and cost centre actually shown, whatever the combos say
// afterwards.
void FrmAsistencia::bt_Buscar_Click() {
    PayrollContext& ctx = Payroll();
    MuestraError([&] {
        const int32_t anoMes = AnoMesListas(cb_Mes, cb_Ano);
        bMesCerrado = ChkMesCerrado(ctx, anoMes, true);
        {
            RelojEspera reloj;
            const struct Redibuja {
                FEd3Grid* g;
                ~Redibuja() { g->SetRedraw(true); }
            } redibuja{Grid};
            // The month the grid shows from now on, and the one a save writes.
            mes_ = LeeMesAsistencia(anoMes);
            ccostoCargado_ = Utf8(Cb_CCosto->currentText());
            Grid->SetRedraw(false);
            ColumnasDias(*Grid, mes_);
            qsr::LoadAsistencia(ctx, *Grid, mes_, CbGetData(Cb_CCosto, -1), &cargadas_);
            // Adds an empty row after the loaded employees.
            GridAddRow(*Grid, 0);
        }
        bt_Buscar->setEnabled(false);
        // "Aceptar" and editing need both the privilege and an open month.
        const bool cambia = TienePriv(ctx, PrivIngRemu) && !bMesCerrado;
        bt_Ok->setEnabled(cambia);
        Grid->SetLocked(!cambia);
    });
}

// kind starts at kEditNone, so every early return opens no editor. The double-click flag is
// cleared before use, so it only ever affects the edit that follows it.
void FrmAsistencia::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    kind = kEditNone;
    const bool doble = dobleClic_;
    dobleClic_ = false;
    if (!Grid->CanEdit()) return;
    if (doble && col >= kAsPrimerDia) return;  // its clicks toggle the day
    int32_t largo = 0;
    kind = EditorCeldaAsistencia(*Grid, row, col, mes_, largo);
    // Only a text editor gets a length limit, and only when the cell rule gives one.
    if (kind == kEditText && largo > 0) Grid->TextEditor()->setMaxLength(largo);
}

void FrmAsistencia::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    // The cell rule may rewrite texto. When it refuses, cancel is set so the old value stays.
    if (!ValorCeldaAsistencia(*Grid, row, col, texto, mes_)) cancel = 4;
}

// The edit starts only when the mouse is over the current cell. That edit is what toggles the day.
void FrmAsistencia::Grid_Click() {
    dobleClic_ = false;
    // A click on a day ticks or clears it.
    if (Grid->IsEditing() || Grid->Col() < kAsPrimerDia) return;
    if (Grid->MouseRow() != Grid->Row() || Grid->MouseCol() != Grid->Col()) return;
    Grid->StartEdit();
}

void FrmAsistencia::Grid_KeyPress(int16_t& key) {
    const int32_t col = Grid->Col();
    // Only Sundays and holidays, and days worked, restrict keys to digits.
    if (col == kAsDomFest || col == kAsDiasTrab) KeyEntero(key);
}

void FrmAsistencia::Grid_KeyDown(int32_t code, int32_t shift) {
    // The title uses the loaded month and cost centre, not the combos' current values.
    if (IsCopyKey(code, shift)) GridToClip(*Grid, TituloCopiaMes(kCaptionAsistencia, mes_.anoMes, ccostoCargado_), false, false);
}

// A cell still being edited is committed first, so its value is checked and saved. On a fault the
// cell is selected only if it is a data row. The save runs under the wait cursor, and the notice
// about deleted payslips is built only when the save succeeded.
bool FrmAsistencia::SaveAsistencia() {
    if (Grid->IsEditing()) Grid->CommitEdit();
    const ResultadoValidaAsistencia v = ValidaAsistencia(*Grid, mes_);
    if (!v.ok) {
        if (v.fila >= kAsPrimeraFila) GridSelRange(*Grid, v.fila, v.col);
        return false;
    }
    ResultadoGrabaAsistencia r;
    {
        RelojEspera reloj;
        r = qsr::SaveAsistencia(Payroll(), *Grid, mes_, kCaptionAsistencia, &cargadas_);
    }
    return InformaGrabacion(r.ok, r.fila, r.error, r.ok ? AvisoLiqBorradas(r.liqBorradas, r.reliq, mes_.anoMes) : "",
                            kAsPrimeraFila, r.filaCambiada);
}

// Pending changes count only in an open month, with "Aceptar" enabled and some row marked in
// kAsEstado.
bool FrmAsistencia::HayCambiosSinGrabar() {
    return !bMesCerrado && bt_Ok->isEnabled() && HayFilasMarcadas(*Grid, kAsEstado);
}

void FrmAsistencia::bt_Ok_Click() {
    if (SaveAsistencia()) accept();
}

// Minimised windows are left alone. The filter strip gets the width left after both buttons and
// their margins. The note sits 40 pixels down and the grid 62. The grid is at least 120 pixels
// high, and never less than 200 wide.
void FrmAsistencia::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isMinimized()) return;
    const int w = width();
    const int h = height();
    const int ancho = std::max(200, w - 2 * kMargen);
    Frame1->setGeometry(kMargen, kMargen, ancho - kAnchoBotones * 2 - 2 * kMargen, kAltoFiltros);
    bt_Ok->setGeometry(w - kMargen - 2 * kAnchoBotones - kMargen, kMargen + 4, kAnchoBotones, kAltoBoton);
    bt_Cancel->setGeometry(w - kMargen - kAnchoBotones, kMargen + 4, kAnchoBotones, kAltoBoton);
    La_Nota->setGeometry(kMargen, kMargen + 40, ancho, 18);
    const int gridTop = kMargen + 62;
    Grid->setGeometry(kMargen, gridTop, ancho, std::max(120, h - gridTop - kMargen));
    // The row is re-added only once day columns exist, that is, after a search.
    if (Grid->Cols() > kAsPrimerDia) GridAddRow(*Grid, 0);
}

}  // namespace qsr
