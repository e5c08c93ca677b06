// The company's cost centres (see FrmCCostos.h).
#include "ui/params/FrmCCostos.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/params/AyudasParametros.h"
#include "ui/params/ParamControles.h"

namespace qsr {

using namespace uiparam;

namespace {

// Used both as the window title and as the title GridToClip receives when the grid is copied.
constexpr const char* kCaptionCCostos = "Centros de Costo";
// Editor length limits indexed by column number: only kColCodigo (0) and kColDescrip (1) index it,
// so a code takes at most 15 characters and a description 50.
constexpr int32_t kLargo[] = {15, 50};

}  // namespace

FrmCCostos::FrmCCostos(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmCCostos"));
    setWindowTitle(QString::fromLatin1(kCaptionCCostos));
    auto* raiz = new QVBoxLayout(this);
    Grid = NuevaGrid(this, 440, 260);
    raiz->addWidget(Grid, 1);
    tx_Info = new QPlainTextEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setMaximumHeight(48);
    raiz->addWidget(tx_Info);
    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar");
    Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
    bt_Del = Boton(this, "bt_Del", "&Eliminar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    bt_Aceptar = Boton(this, "bt_Aceptar", "Aceptar");
    FilaBotones(raiz, {Bt_CopyExcel, bt_Del}, {bt_Aceptar, bt_Cerrar});
    resize(520, 420);

    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Aceptar, &QPushButton::clicked, this, [this] { bt_Aceptar_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    // The grid's events go through public members so that tests can raise them exactly as typing
    // in the grid would.
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    // Descriptions start with a capital; codes keep the case typed.
    Grid->OnEditKeyPress = [this](int16_t& key) {
        // KeyUpper only touches the first key typed into an empty editor, and never in the code
        // column, because the code must match Previred exactly as tx_Info says.
        if (Grid->Col() != kColCodigo && Grid->TextEditor()->text().isEmpty()) KeyUpper(key);
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (IsCopyKey(code, shift)) ClickButton(Bt_CopyExcel, true);
    };

    // InitGrid must lay out the five columns before LoadGrid writes into them; SetFormEdit then
    // decides editability by privilege, and tx_Info is locked after it so the note stays
    // read-only.
    MuestraError([this] {
        InitGrid();
        LoadGrid();
        SetFormEdit(this, TienePriv(Payroll(), PrivCCostos));
        TxtLock(tx_Info, true);
        tx_Info->setPlainText(QString::fromUtf8("El código debe ser exactamente igual que el ingresado en Previred, "
                                                "respetando mayúsculas y minúsculas, puntos y espacios."));
    });
}

// Three visible columns; the id and the row state are kept in columns of width 0, read back by
// Filas and the row-marking helpers.
void FrmCCostos::InitGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    DisponeColumnas(*Grid, {{1700, kAlignLeftCenter, "Código"},
                            {4000, kAlignLeftCenter, "Descripción"},
                            {400, kAlignCenterCenter, "Vig."},
                            {0, kAlignGeneral},
                            {0, kAlignGeneral}});
}

// Rebuilds the grid from the database; it also runs after a FilaCambiada on save, so any unsaved
// marks in the grid are dropped.
void FrmCCostos::LoadGrid() {
    Grid->SetRedraw(false);
    // Cutting the grid back to its fixed rows leaves only the header, so a reload never keeps rows
    // from the previous load.
    Grid->SetRows(Grid->FixedRows());
    // The snapshot is taken before the rows are read and handed to GrabaCCostos, which checks the
    // stored rows against it.
    cargadas_ = CCostosCargados(EmpresaActual.idEmpresa);
    Consulta q("SELECT CCosto, Descrip, Vigente, idCCosto FROM CCostos WHERE idEmpresa=? ORDER BY CCosto, idCCosto",
               DbParams{DbValue(EmpresaActual.idEmpresa)});
    for (; !q.Eof(); q.MoveNext()) {
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        Grid->SetTextMatrix(r, kColCodigo, TrimBlanks(q.Txt("CCosto")));
        Grid->SetTextMatrix(r, kColDescrip, TrimBlanks(q.Txt("Descrip")));
        // Stored as "si"/"no"; Filas reads back anything other than "no" as in force.
        Grid->SetTextMatrix(r, kColVig, q.Flag("Vigente") ? "si" : "no");
        // A stored row keeps its idCCosto here; bt_Del treats an id of zero or less as a row never
        // stored.
        Grid->SetTextMatrix(r, kColId, std::to_string(q.Lng("idCCosto")));
    }
    q.Cierra();
    GridAddRow(*Grid, 5);
    Grid->SetRedraw(true);
}

void FrmCCostos::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Defaulting to no editor means every early return below refuses the edit.
    kind = kEditNone;
    if (row < Grid->FixedRows() || row >= Grid->Rows()) return;
    // Rows are filled from the top: the row above must have its code.
    if (row > Grid->FixedRows() && TrimBlanks(Grid->TextMatrix(row - 1, kColCodigo)).empty()) return;
    if (col == kColVig) {
        // The in-force column is toggled by the click itself and never opens an editor; the toggle
        // still marks the row as updated.
        Grid->SetTextMatrix(row, col, Grid->TextMatrix(row, col) == "si" ? "no" : "si");
        GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
    } else if (col == kColCodigo || col == kColDescrip) {
        kind = kEditText;
        Grid->TextEditor()->setMaxLength(kLargo[static_cast<size_t>(col)]);
    }
}

void FrmCCostos::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    (void)col;
    // The trimmed text is written back through the reference, so the cell stores it without
    // surrounding blanks.
    texto = TrimBlanks(texto);
    if (!texto.empty()) {
        for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
            if (r == row) continue;
            // Untouched rows, with neither id nor state, are left out, so blank trailing rows
            // never count as duplicates.
            if (Grid->TextMatrix(r, kColId).empty() && Grid->TextMatrix(r, kColEstado).empty()) continue;
            // Both sides go through FoldEs, so the match follows its folding rather than the exact
            // bytes typed.
            if (FoldEs(TrimBlanks(Grid->TextMatrix(r, kColCodigo))) == FoldEs(texto)) {
                Informa({TipoAviso::Advertencia, "Este Centro de Costo ya existe."});
                GridGoRow(*Grid, row, true);
                // Returning here leaves the row unmarked and its in-force cell untouched.
                cancel = 2;
                return;
            }
        }
    }
    // A newly typed centre starts in force.
    if (Grid->TextMatrix(row, kColVig).empty()) Grid->SetTextMatrix(row, kColVig, "si");
    GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
    GridAddRows(*Grid, row, 5);
}

// Every data row is returned, blank ones included, so an index from ChequeaCCostos maps straight
// back to a grid row.
std::vector<FilaCCosto> FrmCCostos::Filas() const {
    std::vector<FilaCCosto> filas;
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        FilaCCosto f;
        f.codigo = Grid->TextMatrix(r, kColCodigo);
        f.descrip = Grid->TextMatrix(r, kColDescrip);
        // A blank cell counts as in force.
        f.vigente = LCase(TrimBlanks(Grid->TextMatrix(r, kColVig))) != "no";
        f.idCCosto = CLngVb(Val(Grid->TextMatrix(r, kColId)));
        const std::string e = Grid->TextMatrix(r, kColEstado);
        // The state is the first character of the hidden state column, or 0 when the row was never
        // marked.
        f.estado = e.empty() ? 0 : e[0];
        filas.push_back(std::move(f));
    }
    return filas;
}

bool FrmCCostos::SaveCCostos() {
    const std::vector<FilaCCosto> filas = Filas();
    std::string mensaje;
    // A non-negative result is the offset of the first failing row from the first data row: with
    // one fixed row, mala 2 selects grid row 3.
    const int32_t mala = ChequeaCCostos(filas, mensaje);
    if (mala >= 0) {
        Informa({TipoAviso::Advertencia, mensaje});
        GridGoRow(*Grid, Grid->FixedRows() + mala, true);
        return false;
    }
    constexpr const char* kNoGrabado = "No se pudieron grabar los centros de costo; no se guardó ningún cambio.";
    std::string causa;  // why the save failed, in its one box
    try {
        // cargadas_ lets the save check the stored rows against what was loaded; a false result
        // has its reason in causa.
        if (!GrabaCCostos(DbSession.Db, EmpresaActual.idEmpresa, filas, &cargadas_, &causa)) {
            Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, causa)});
            return false;
        }
    } catch (const FilaCambiada& e) {
        // LoadGrid is passed so the grid can be refreshed from the database after the message.
        InformaFilaCambiada(kNoGrabado, e, [this] { LoadGrid(); });
        return false;
    } catch (const std::exception& e) {
        // A commit whose answer never came: its own words alone, and the
        // window keeps what it had (the clerk is told to load it again).
        if (!EsConfirmacionIncierta(e)) throw;
        Informa({TipoAviso::Advertencia, e.what()});
        return false;
    }
    return true;
}

void FrmCCostos::bt_Del_Click() {
    MuestraError([&] {
        const int32_t r = Grid->Row();
        if (r < Grid->FixedRows() || r >= Grid->Rows()) return;
        const int32_t id = CLngVb(Val(Grid->TextMatrix(r, kColId)));
        // Rows not yet stored are left alone here.
        if (id <= 0) return;
        // A positive result is a year-month that pays with this centre, shown through FmtAnoMes;
        // it blocks the deletion.
        const int32_t mes = MesUsoCCosto(EmpresaActual.idEmpresa, id);
        if (mes > 0) {
            Informa({TipoAviso::Advertencia,
                     "No es posible eliminar este Centro de Costo. Hay sueldos asociados en " + FmtAnoMes(mes, 0) + "."});
            return;
        }
        if (!Confirma("¿Está seguro que desea elimnar este centro de costo?", true)) return;
        GridRowDel(*Grid, r, "D", kColId, kColEstado, true);
        Grid->SetRows(Grid->Rows() + 1);
    });
}

void FrmCCostos::bt_Aceptar_Click() {
    MuestraError([this] {
        // Committing first puts the text still in the cell editor into the grid before Filas reads
        // it.
        if (Grid->IsEditing()) Grid->CommitEdit();
        if (SaveCCostos()) accept();
    });
}

void FrmCCostos::Bt_CopyExcel_Click() { GridToClip(*Grid, kCaptionCCostos, false, false); }

int16_t FrmCCostos::Muestra(QWidget* parent) {
    FrmCCostos f(parent);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

// Unsaved rows are judged from the state column and the Aceptar button.
bool FrmCCostos::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kColEstado, *bt_Aceptar); }

bool FrmCCostos::GrabaAlCerrar() {
    // Aceptar's own checks and save, which close the window when they pass.
    bt_Aceptar_Click();
    // Only a successful SaveCCostos calls accept(); a warning or an error caught by MuestraError
    // leaves the result not accepted, so the caller keeps the window open.
    return result() == QDialog::Accepted;
}

}  // namespace qsr
