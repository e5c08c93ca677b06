// The company's branches (see FrmSucursales.h).
#include "ui/shell/FrmSucursales.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "params/Sucursales.h"
#include "payroll/Catalogos.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// Used both as the window title and as the caption of the grid copied by Copiar.
constexpr const char* kCaptionSucursales = "Sucursales";

std::string Celda(const FEd3Grid* g, int32_t r, int32_t c) { return g->TextMatrix(r, c); }

// Says why a check refused, when it did; true when it passed.
bool Acepta(const std::string& mensaje) {
    // An empty message from a check means it passed; otherwise the message is shown as a warning
    // and the check fails.
    if (mensaje.empty()) return true;
    Informa({TipoAviso::Advertencia, mensaje});
    return false;
}

}  // namespace

FrmSucursales::FrmSucursales(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmSucursales"));
    setWindowTitle(QString::fromLatin1(kCaptionSucursales));
    auto* raiz = new QVBoxLayout(this);
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(560, 260);
    raiz->addWidget(Grid, 1);
    auto* botones = new QHBoxLayout();
    Bt_CopyExcel = new QPushButton(QStringLiteral("Copiar"), this);
    Bt_CopyExcel->setObjectName(QStringLiteral("Bt_CopyExcel"));
    Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
    bt_Del = new QPushButton(QStringLiteral("&Eliminar"), this);
    bt_Del->setObjectName(QStringLiteral("bt_Del"));
    bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    bt_Ok = new QPushButton(QStringLiteral("Aceptar"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    // None of the buttons becomes the dialog's default button when it takes focus.
    for (QPushButton* b : {Bt_CopyExcel, bt_Del, bt_Cancel, bt_Ok}) b->setAutoDefault(false);
    botones->addWidget(Bt_CopyExcel);
    botones->addWidget(bt_Del);
    botones->addStretch();
    botones->addWidget(bt_Ok);
    botones->addWidget(bt_Cancel);
    raiz->addLayout(botones);
    resize(640, 360);

    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t&) { Grid_AfterEdit(r, c, t); };
    Grid->OnEditKeyPress = [this](int16_t& key) {
        // Filters keys by column while editing: the property-tax roll takes the keys
        // KeyDecimalSigno allows, and the permit roll takes KeyCodigoMayus's.
        if (Grid->Col() == kColRolAvaluo) KeyDecimalSigno(key);
        else if (Grid->Col() == kColRolPatente) KeyCodigoMayus(key);
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        // The copy shortcut in the grid acts like pressing Copiar.
        if (IsCopyKey(code, shift)) ClickButton(Bt_CopyExcel, true);
    };

    // Order matters: InitGrid sets up the columns and their lists before LoadSucursales writes
    // rows, and the edit mode follows the user's right to edit branches; failures go through
    // MuestraError.
    MuestraError([this] {
        InitGrid();
        SetFormEdit(this, PuedeEditarSucursales(Payroll()));
        LoadSucursales();
    });
}

void FrmSucursales::InitGrid() {
    // Ten columns with one header row; the last four have width 0 and hold the commune code, the
    // kind code, the row id and the row state.
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    DisponeColumnas(*Grid, {{1500, kAlignLeftCenter, "Comuna"},
                            {2500, kAlignLeftCenter, "Sucursal"},
                            {600, kAlignCenterCenter, "Tipo"},
                            {600, kAlignCenterCenter, "Vig."},
                            {1100, kAlignLeftCenter, "Rol Aval."},
                            {1100, kAlignLeftCenter, "Rol Pat."},
                            {0, kAlignGeneral},
                            {0, kAlignGeneral},
                            {0, kAlignGeneral},
                            {0, kAlignGeneral}});
    QComboBox* comunas = Grid->ColList(kColComuna);
    comunas->clear();
    FillList(comunas, DbSession.Db, SqlCatalogo(Catalogo::Comunas), -2);
    QComboBox* tipos = Grid->ColList(kColTipo);
    tipos->clear();
    // The kind list has an empty item with data 0 and then the first three letters of kinds 1 and
    // 2, which is the same text LoadSucursales shows.
    CbAddItem(tipos, "", 0, true);
    CbAddItem(tipos, std::string(TiposSucursal[1].substr(0, 3)), 1, false);
    CbAddItem(tipos, std::string(TiposSucursal[2].substr(0, 3)), 2, false);
}

void FrmSucursales::LoadSucursales() {
    // Redraw stays off while rows are added one at a time.
    Grid->SetRedraw(false);
    // Clears back to the header row; LeeSucursales also keeps the loaded set in cargadas_, which
    // the save checks against.
    Grid->SetRows(Grid->FixedRows());
    for (const FilaSucursal& f : LeeSucursales(EmpresaActual.idEmpresa, &cargadas_)) {
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        Grid->SetTextMatrix(r, kColNombre, f.nombre);
        Grid->SetTextMatrix(r, kColComuna, f.comuna);
        Grid->SetTextMatrix(r, kColRolAvaluo, f.rolAvaluo);
        Grid->SetTextMatrix(r, kColRolPatente, f.rolPatente);
        Grid->SetTextMatrix(r, kColVigente, FmtSiNoVal(static_cast<int16_t>(f.vigente ? 1 : 0), 1, ""));
        // A kind outside 0..2 shows empty text, while its number is still stored in the hidden
        // code column.
        Grid->SetTextMatrix(r, kColTipo, f.tipo >= 0 && f.tipo <= 2
                                             ? std::string(TiposSucursal[static_cast<size_t>(f.tipo)].substr(0, 3))
                                             : std::string());
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(f.tipo));
        Grid->SetTextMatrix(r, kColCodComuna, std::to_string(f.codComuna));
        Grid->SetTextMatrix(r, kColId, std::to_string(f.id));
    }
    // Adds spare empty rows after the loaded ones for new branches.
    GridAddRow(*Grid, 3);
    Grid->SetRedraw(true);
}

// Handles only data cells; text columns get their maximum lengths (name 50, property-tax roll 9,
// permit roll 25), and the list columns use their drop-downs.
void FrmSucursales::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (!GridIsDataCell(*Grid, kColNombre, row, col)) return;
    switch (col) {
        case kColNombre:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(50);
            break;
        case kColRolAvaluo:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(9);
            break;
        case kColRolPatente:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(25);
            break;
        case kColComuna:
        case kColTipo:
            kind = kEditList;
            break;
        case kColVigente:
            // Vigente is never typed: trying to edit it flips the value, so "Si" becomes "No", and
            // "No" or empty becomes "Si"; the row is then marked "U".
            Grid->SetTextMatrix(row, col, SNtoBool(Grid->TextMatrix(row, col)) == 1 ? "No" : "Si");
            GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
            break;
        default:
            break;
    }
}

// Copies the item data of the picked list entry into the hidden code columns; a row whose commune
// is set and whose Vigente is empty starts as "Si".
void FrmSucursales::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto) {
    switch (col) {
        case kColComuna:
            Grid->SetTextMatrix(row, kColCodComuna, std::to_string(CbGetData(Grid->ColList(kColComuna), 0)));
            if (Grid->TextMatrix(row, kColVigente).empty()) Grid->SetTextMatrix(row, kColVigente, "Si");
            break;
        case kColNombre:
            texto = TrimBlanks(texto);
            break;
        case kColTipo:
            Grid->SetTextMatrix(row, kColCodTipo, std::to_string(CbGetData(Grid->ColList(kColTipo), 0)));
            break;
        case kColRolAvaluo:
            texto = TrimBlanks(texto);
            // The roll check rewrites texto in place to its normal form; when the check refuses,
            // the cell is selected again for correction.
            if (!ValidaRolAvaluo(texto)) GridSelRange(*Grid, row, col);
            break;
        case kColRolPatente:
            texto = TrimBlanks(texto);
            if (!ValidaRolPatente(texto)) GridSelRange(*Grid, row, col);
            break;
        default:
            break;
    }
    // After any edit the row is marked "U" in the state column, and editing the last row adds five
    // more, so there is always an empty row below.
    GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
    if (row == Grid->Rows() - 1) GridAddRows(*Grid, row, 5);
}

bool FrmSucursales::ValidaRolAvaluo(std::string& texto) { return Acepta(ChequeaRolAvaluo(texto)); }

bool FrmSucursales::ValidaRolPatente(std::string& texto) { return Acepta(ChequeaRolPatente(texto)); }

// Reads every row after the header, blank spare rows included; an empty Tipo text gives kind 0
// whatever the code column holds, and a state that is not one character gives 0.
std::vector<FilaSucursal> FrmSucursales::Filas() const {
    std::vector<FilaSucursal> filas;
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        FilaSucursal f;
        f.id = CLngVb(Val(Celda(Grid, r, kColId)));
        f.nombre = TrimBlanks(Celda(Grid, r, kColNombre));
        f.codComuna = CLngVb(Val(Celda(Grid, r, kColCodComuna)));
        f.comuna = Celda(Grid, r, kColComuna);
        f.tipo = TrimBlanks(Celda(Grid, r, kColTipo)).empty() ? 0 : CLngVb(Val(Celda(Grid, r, kColCodTipo)));
        f.vigente = SNtoBool(Celda(Grid, r, kColVigente)) == 1;
        f.rolAvaluo = TrimBlanks(Celda(Grid, r, kColRolAvaluo));
        f.rolPatente = TrimBlanks(Celda(Grid, r, kColRolPatente));
        const std::string estado = Celda(Grid, r, kColEstado);
        f.estado = estado.size() == 1 ? estado[0] : 0;
        filas.push_back(std::move(f));
    }
    return filas;
}

bool FrmSucursales::SaveSucursales() {
    const std::vector<FilaSucursal> filas = Filas();
    // Checks the whole grid before writing; all warnings are shown, even when the check passes.
    const ChequeoSucursales chequeo = ChequeaSucursales(filas);
    for (const Aviso& a : chequeo.avisos) Informa(a);
    if (!chequeo.ok) {
        // Maps chequeo.campo (0 to 4) to a column; 0 has no column (-1), so nothing is selected.
        // chequeo.fila counts data rows, hence the FixedRows offset.
        static constexpr int32_t kColDe[] = {-1, kColNombre, kColTipo, kColRolAvaluo, kColRolPatente};
        const int32_t col = kColDe[static_cast<size_t>(chequeo.campo)];
        if (chequeo.fila >= 0 && col >= 0) GridSelRange(*Grid, Grid->FixedRows() + chequeo.fila, col);
        return false;
    }
    constexpr const char* kNoGrabado = "No se pudieron grabar las sucursales; no se guardó ningún cambio.";
    std::string causa;  // why the save failed, in its one box
    try {
        // Three failure paths, each leaving the window open: a false return shows its cause,
        // FilaCambiada offers to reload the grid, and an uncertain commit shows only its own
        // message; any other exception is rethrown.
        if (!GrabaSucursales(Payroll(), DbSession.Db, EmpresaActual.idEmpresa, filas, &cargadas_, &causa)) {
            Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, causa)});
            return false;
        }
    } catch (const FilaCambiada& e) {
        InformaFilaCambiada(kNoGrabado, e, [this] { LoadSucursales(); });
        return false;
    } catch (const std::exception& e) {
        // A commit whose answer never came: its own words alone, and the
        // window keeps what it had (the clerk is told to load it again).
        if (!EsConfirmacionIncierta(e)) throw;
        Informa({TipoAviso::Advertencia, e.what()});
        return false;
    }
    // The change is announced only after a successful write.
    AnunciaCambio(Cambio::Sucursales);
    return true;
}

void FrmSucursales::bt_Del_Click() {
    MuestraError([this] {
        const int32_t r = Grid->Row();
        // Ignores a cursor outside the data rows, and rows without an id, which have never been
        // saved.
        if (r < Grid->FixedRows() || r >= Grid->Rows()) return;
        const int32_t id = CLngVb(Val(Grid->TextMatrix(r, kColId)));
        if (id <= 0) return;
        // A branch with salaries in some month cannot be deleted; the month is named in the
        // message.
        if (const int32_t mes = MesConSueldos(EmpresaActual.idEmpresa, id); mes != 0) {
            Informa({TipoAviso::Advertencia,
                     "No es posible eliminar esta Sucursal. Hay sueldos asociados en " + FmtAnoMes(mes, 0) + "."});
            return;
        }
        if (!Confirma("¿Está seguro que desea eliminar esta sucursal?", true)) return;
        // Marks the row "D"; the deletion is written only when Aceptar saves. One row is then
        // added at the end of the grid.
        GridRowDel(*Grid, r, "D", kColId, kColEstado, true);
        Grid->SetRows(Grid->Rows() + 1);
    });
}

void FrmSucursales::bt_Ok_Click() {
    // Commits an open edit first, so the typed text is in the grid before Filas reads it.
    if (Grid->IsEditing()) Grid->CommitEdit();
    if (SaveSucursales()) accept();
}

void FrmSucursales::Bt_CopyExcel_Click() { GridToClip(*Grid, kCaptionSucursales, true, false); }

bool FrmSucursales::Muestra(QWidget* parent) {
    FrmSucursales f(parent);
    // Modal on the stack; true only when bt_Ok_Click saved and called accept.
    return f.exec() == QDialog::Accepted;
}

// Unsaved changes are judged from the state column.
bool FrmSucursales::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kColEstado, *bt_Ok); }

bool FrmSucursales::GrabaAlCerrar() {
    // Aceptar's own checks and save, which close the window when they pass.
    bt_Ok_Click();
    // accept() runs only when the save passed, so Accepted means the rows were written.
    return result() == QDialog::Accepted;
}

}  // namespace qsr
