// The month's family-allowance brackets (see FrmAsigFam.h).
#include "ui/params/FrmAsigFam.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "app/Vocabularios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "net/DocLink.h"
#include "params/TramosAsigFamMes.h"
#include "payroll/EstadoLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/params/AyudasParametros.h"

namespace qsr {

namespace {
// A dialog for the month's four family-allowance brackets, shown in grid rows 1 to 4 under one
// header row. The constructor builds the month selector, fills the combos, lays out the grid and
// runs the first search with cargando_ set, so combo events during setup reset nothing.
// bt_Buscar_Click loads the brackets into the grid and cargadas_, and EnableCtrls unlocks editing
// only for a searched, unused month when the privilege is held. Edits mark rows "U" in kColEstado,
// and SaveGrid writes the marked rows against cargadas_. bt_Update_Click fetches and writes
// brackets on its own and then reloads the grid.
constexpr const char* kCaptionAsigFam = "Monto Tramos Asignación Familiar";
// Brackets are numbered 1 to kTramos in both the grid rows and the FilasTramosAF arrays; index 0
// is never read here.
constexpr int32_t kTramos = 4;
}  // namespace

FrmAsigFam::FrmAsigFam(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmAsigFam"));
    setWindowTitle(QStr(kCaptionAsigFam));
    auto* raiz = new QVBoxLayout(this);
    PonSelectorMes(this, raiz, false, [this] { cb_Mes_Click(); }, [this] { bt_Buscar_Click(); }, cb_Mes, cb_Ano,
                   bt_Buscar);
    Grid = NuevaGrid(this, 420, 120);
    raiz->addWidget(Grid, 1);
    auto* enlaces = new QHBoxLayout();
    La_Url_1 = NuevoEnlace(this, "La_Url_1", QStringLiteral("www.previred.com"));
    La_Url_1->setToolTip(QStringLiteral("Sólo del mes actual"));
    La_Url_2 = NuevoEnlace(this, "La_Url_2", QStringLiteral("www.suseso.cl"));
    enlaces->addWidget(new QLabel(QStringLiteral("Los valores puede encontrarlos en "), this));
    enlaces->addWidget(La_Url_1);
    enlaces->addWidget(new QLabel(QStringLiteral("o en"), this));
    enlaces->addWidget(La_Url_2);
    enlaces->addStretch();
    raiz->addLayout(enlaces);
    bt_Update = Boton(this, "bt_Update", "Obtener datos", "Obtiene los datos desde Suseso, Previred o actualiza en función del IMM");
    bt_Aceptar = Boton(this, "bt_Aceptar", "Aceptar");
    Bt_Cancelar = Boton(this, "Bt_Cancelar", "Cancelar");
    FilaBotones(raiz, {bt_Update}, {bt_Aceptar, Bt_Cancelar});
    resize(560, 300);

    connect(bt_Update, &QPushButton::clicked, this, [this] { bt_Update_Click(); });
    connect(bt_Aceptar, &QPushButton::clicked, this, [this] { bt_Aceptar_Click(); });
    connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(La_Url_1, &QLabel::linkActivated, this, [] { OpenDocLink("AFAM"); });
    connect(La_Url_2, &QLabel::linkActivated, this, [] { OpenDocLink("AFAM2"); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    Grid->OnEditKeyPress = [](int16_t& key) { KeyEntero(key); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    // cargando_ keeps cb_Mes_Click idle while the combos are filled, so filling them neither
    // clears usado_ nor locks the controls that the first search enables.
    cargando_ = true;
    MuestraError([this] {
        LlenaMesYAno(cb_Mes, cb_Ano);
        SetUpGrid();
        bt_Buscar_Click();
    });
    cargando_ = false;
}

int16_t FrmAsigFam::Muestra(QWidget* parent) {
    FrmAsigFam f(parent);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmAsigFam::SetUpGrid() {
    Grid->SetCols(kCols);
    // The row count is fixed at kTramos + 1, the header plus one row per bracket; no rows are ever
    // added or removed.
    Grid->SetRows(kTramos + 1);
    Grid->SetFixedRows(1);
    // Columns up to kColTramo are fixed, so the id, number and name columns stay in place while
    // scrolling.
    Grid->SetFixedCols(kColTramo + 1);
    GridAlign(*Grid, false);
    constexpr int16_t kDer = kAlignRightCenter;
    constexpr int16_t kIzq = kAlignLeftCenter;
    DisponeColumnas(*Grid, {{0, kIzq, ""}, {0, kIzq, ""}, {2000, kIzq, "Tramo"}, {1200, kDer, "Monto"},
                            {1200, kDer, "Renta >"}, {1200, kDer, "Renta <="}, {0, kIzq, ""}});
    for (int32_t n = 1; n <= kTramos; ++n) {
        Grid->SetTextMatrix(n, kColNum, std::to_string(n));
        // NombresTramoAF is read at indices 1 to 4, matching the bracket number.
        Grid->SetTextMatrix(n, kColTramo, std::string(NombresTramoAF[static_cast<size_t>(n)]));
    }
}

int32_t FrmAsigFam::MesElegido() const { return AnoMesSelector(cb_Mes, cb_Ano); }
int32_t FrmAsigFam::PrimerDia() const {
    // MesElegido is year*100 + month, so dividing by 100 gives the year and the remainder gives
    // the month of the first day.
    return static_cast<int32_t>(DateSerialVb(MesElegido() / 100, MesElegido() % 100, 1));
}

void FrmAsigFam::LoadGrid() {
    const FilasTramosAF t = LeeTramosAF(MesElegido(), &cargadas_);
    for (int32_t n = 1; n <= kTramos; ++n) {
        const FilaTramoAF& f = t[static_cast<size_t>(n)];
        // Every cell a previously loaded month may have filled is cleared first, so a bracket with
        // no stored row shows blank instead of old values.
        for (int32_t c : {kColId, kColMonto, kColDesde, kColHasta, kColEstado}) Grid->SetTextMatrix(n, c, "");
        Grid->SetTextMatrix(n, kColNum, std::to_string(n));
        // An idTramo of 0 or less means no stored bracket, and the row keeps only its number.
        if (f.idTramo <= 0) continue;
        Grid->SetTextMatrix(n, kColId, std::to_string(f.idTramo));
        Grid->SetTextMatrix(n, kColMonto, Format(f.monto, "#,##0"));
        // The first bracket shows no lower limit and the last no upper limit; those cells stay
        // empty, as ValidaGrid and SaveGrid expect.
        if (n > 1) Grid->SetTextMatrix(n, kColDesde, Format(f.rentaDesde, "#,##0"));
        if (n < kTramos) Grid->SetTextMatrix(n, kColHasta, Format(f.rentaHasta, "#,##0"));
    }
    // usado_ only turns true here and is cleared only by choosing another month, so a reload never
    // unlocks a month already found in use.
    if (!usado_) usado_ = ChkMesCerrado(Payroll(), MesElegido(), false);
}

void FrmAsigFam::EnableCtrls(bool buscado) {
    // Privilege 0x200 is what changes the brackets, typed or fetched.
    const bool puede = buscado && !usado_ && TienePriv(Payroll(), PrivMesCerrado);
    // Buscar is enabled exactly when no searched month is shown, and the edit and copy handlers
    // test it for that.
    bt_Buscar->setEnabled(!buscado);
    Grid->SetLocked(!puede);
    bt_Update->setEnabled(puede);
    bt_Aceptar->setEnabled(puede);
}

void FrmAsigFam::cb_Mes_Click() {
    // Combo changes during construction are ignored; afterwards any change clears usado_ and locks
    // the grid until Buscar is pressed again.
    if (cargando_) return;
    usado_ = false;
    EnableCtrls(false);
}

void FrmAsigFam::bt_Buscar_Click() {
    RelojEspera reloj;
    LoadGrid();
    EnableCtrls(true);
}

void FrmAsigFam::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // A month chosen and not searched shows the month before.
    if (bt_Buscar->isEnabled() || !TienePriv(Payroll(), PrivMesCerrado)) return;
    // Only the Monto and Renta <= cells of rows 1 to 4 are typed; Renta > is filled from the
    // bracket above, and the last bracket has no upper limit.
    if (row < 1 || row > kTramos || (col != kColMonto && col != kColHasta)) return;
    if (col == kColHasta && row == kTramos) return;
    // An upper limit needs the same row's amount first, so each row is filled left to right.
    if (col == kColHasta && TrimBlanks(Grid->TextMatrix(row, kColMonto)).empty()) {
        Informa({TipoAviso::Advertencia, "Ingrese los datos ordenadamente por columna."});
        return;
    }
    // The usado_ check comes after the position checks, so its warning appears only for a cell
    // that could otherwise be typed.
    if (usado_) {
        Informa({TipoAviso::Advertencia,
                 "No puede modificar tramos de asignación familiar, porque existen empresas que lo han utilizado para "
                 "la emisión de sueldos o el período aún no ha sido creado."});
        return;
    }
    const std::string& t = Grid->TextMatrix(row, col);
    // The formatted number is turned into its editing form before the editor opens.
    if (!t.empty()) Grid->SetTextMatrix(row, col, NumeroEdicion(t));
    kind = kEditText;
}

void FrmAsigFam::MarcaFila(int32_t row) { GridRowDel(*Grid, row, "U", kColId, kColEstado, false); }

void FrmAsigFam::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    // A negative value sets cancel to 4 and returns, leaving the cell and the marks untouched.
    if (ValDbl(texto) < 0) {
        cancel = 4;
        return;
    }
    // The value is written back through the "#,##0" pattern, so the cell shows a whole number with
    // group separators.
    texto = Format(ValDbl(texto), "#,##0");
    MarcaFila(row);
    // The limits of adjacent brackets always meet.
    if (col == kColHasta && row < kTramos) {
        // Writing a row's upper limit copies the same text into the next row's Renta > and marks
        // that row too, since its stored lower limit changes with it.
        Grid->SetTextMatrix(row + 1, kColDesde, texto);
        MarcaFila(row + 1);
    }
    // After the first accepted edit the month controls are disabled, so the edits stay tied to the
    // month they were typed in.
    cb_Mes->setEnabled(false);
    cb_Ano->setEnabled(false);
    bt_Buscar->setEnabled(false);
    // This warning is shown once per dialog, on the first accepted edit; the save and the fetch
    // call AvisoRegenerarLiq again with false.
    if (!avisado_) {
        avisado_ = true;
        AvisoRegenerarLiq(Payroll(), PrimerDia(), "", true);
    }
}

bool FrmAsigFam::ValidaGrid() {
    for (int32_t n = 1; n <= kTramos; ++n) {
        for (int32_t c : {kColMonto, kColDesde, kColHasta}) {
            // The first bracket's lower limit and the last bracket's upper limit are the only
            // cells allowed to stay empty.
            if ((c == kColDesde && n == 1) || (c == kColHasta && n == kTramos)) continue;
            if (!TrimBlanks(Grid->TextMatrix(n, c)).empty()) continue;
            Informa({TipoAviso::Advertencia, "Debe completar los datos de todos los tramos."});
            return false;
        }
    }
    return true;
}

bool FrmAsigFam::HayPendientes() const {
    for (int32_t n = 1; n <= kTramos; ++n)
        if (!Grid->TextMatrix(n, kColEstado).empty()) return true;
    return false;
}

bool FrmAsigFam::SaveGrid() {
    if (!ValidaGrid()) return false;
    // With nothing marked there is nothing to write: true is returned without touching the
    // database or announcing a change.
    if (!HayPendientes()) return true;
    // Value-initialized, so the unused index 0 is zeroed; rows 1 to 4 are read back from the grid
    // text.
    FilasTramosAF filas{};
    for (int32_t n = 1; n <= kTramos; ++n) {
        FilaTramoAF& f = filas[static_cast<size_t>(n)];
        f.idTramo = static_cast<int32_t>(ValDbl(Grid->TextMatrix(n, kColId)));
        f.monto = static_cast<int32_t>(ValDbl(Grid->TextMatrix(n, kColMonto)));
        // The open ends are stored as 0: rentaDesde of bracket 1 and rentaHasta of bracket 4.
        f.rentaDesde = n == 1 ? 0 : static_cast<int32_t>(ValDbl(Grid->TextMatrix(n, kColDesde)));
        f.rentaHasta = n == kTramos ? 0 : static_cast<int32_t>(ValDbl(Grid->TextMatrix(n, kColHasta)));
        const std::string& e = Grid->TextMatrix(n, kColEstado);
        f.estado = e.empty() ? 0 : e[0];
    }
    constexpr const char* kNoGrabado = "No se grabaron los tramos de asignación familiar.";
    GrabacionTabla g;
    try {
        // cargadas_ from the last load lets the save detect rows another user changed, which
        // arrive as FilaCambiada.
        g = GrabaTramosAF(Payroll(), MesElegido(), filas, &cargadas_);
    } catch (const FilaCambiada& e) {
        InformaFilaCambiada(kNoGrabado, e, [this] { bt_Buscar_Click(); });
        return false;
    } catch (const std::exception& e) {
        SetErr(e);
        InformaError(kNoGrabado);
        return false;
    }
    if (!g.ok) {
        Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, g.error)});
        return false;
    }
    // Only a successful write warns about payslips to regenerate and announces the change.
    AvisoRegenerarLiq(Payroll(), PrimerDia(), "", false);
    AnunciaCambio(Cambio::TramosAsigFam);
    return true;
}

// Pending marks count only while Aceptar is enabled, that is while the month is editable;
// otherwise closing asks nothing.
bool FrmAsigFam::HayCambiosSinGrabar() { return bt_Aceptar->isEnabled() && HayPendientes(); }

void FrmAsigFam::bt_Aceptar_Click() {
    if (SaveGrid()) accept();
}

void FrmAsigFam::bt_Update_Click() {
    // The fetch writes the month at once: typed brackets not yet accepted
    // would then collide with the rows it stores.
    if (HayPendientes()) {
        Informa({TipoAviso::Advertencia, "Hay cambios sin grabar en los tramos. Presione Aceptar para grabarlos o "
                                         "Cancelar para descartarlos antes de obtener los datos."});
        return;
    }
    constexpr const char* kNoActualizado = "No se actualizaron los tramos de asignación familiar.";
    bool cambiado = false;
    try {
        RelojEspera reloj;
        // The fetch sets cambiado; when it stays false, neither the regeneration notice nor the
        // change is announced.
        const GrabacionTabla g = ObtieneTramosAF(Payroll(), MesElegido(), cambiado);
        if (!g.ok) Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoActualizado, g.error)});
    } catch (const std::exception& e) {
        SetErr(e);
        InformaError(kNoActualizado);
    }
    // The grid is reloaded whatever the outcome, so it shows what is stored now, even after a
    // failure.
    LoadGrid();
    EnableCtrls(true);
    if (!cambiado) return;
    AvisoRegenerarLiq(Payroll(), PrimerDia(), "", false);
    AnunciaCambio(Cambio::TramosAsigFam);
}

void FrmAsigFam::Grid_KeyDown(int32_t code, int32_t shift) {
    if (!IsCopyKey(code, shift) || bt_Buscar->isEnabled()) return;
    // The header is the caption, a line break, then "Mes:" and a tab before the month and year
    // texts.
    GridToClip(*Grid,
               std::string(kCaptionAsigFam) + "\r\nMes:\t" + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText()),
               false, false);
}

}  // namespace qsr
