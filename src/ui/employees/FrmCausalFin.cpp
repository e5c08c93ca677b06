// The termination causes of an employee (see FrmCausalFin.h).
#include "ui/employees/FrmCausalFin.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "employees/CausasFiniq.h"
#include "payroll/PayrollContext.h"
#include "ui/ClsCombo.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "grid/DateText.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// The window title, which is also the first line of the text the grid copies to the clipboard.
constexpr const char* kCaption = "Detalle Término Relación Laboral";

// Converts a cell's text to a whole number through Val and CLngVb. The hidden id, day and code
// columns hold numbers written with std::to_string, which this reads back.
int32_t Entero(const std::string& s) { return CLngVb(Val(s)); }

}  // namespace

// Builds the widgets, wires the grid's events and then loads. resultado_ keeps its initial 2
// unless Aceptar saves.
FrmCausalFin::FrmCausalFin(QWidget* parent, int32_t anoMes, int32_t idEmpl)
    : DialogoEdicion(parent), anoMes_(anoMes), idEmpl_(idEmpl), causas_(std::make_unique<ClsCombo>()) {
    setObjectName(QStringLiteral("FrmCausalFin"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* raiz = new QVBoxLayout(this);
    auto* cabeza = new QHBoxLayout();
    tx_Rut = new QLineEdit(this);
    tx_Rut->setObjectName(QStringLiteral("tx_Rut"));
    tx_Nombre = new QLineEdit(this);
    tx_Nombre->setObjectName(QStringLiteral("tx_Nombre"));
    // The RUT and name are only shown. LoadCausas fills them from the employee's record when it
    // exists.
    for (QLineEdit* t : {tx_Rut, tx_Nombre}) t->setReadOnly(true);
    tx_Rut->setMaximumWidth(110);
    cabeza->addWidget(new QLabel(QStringLiteral("RUT:"), this));
    cabeza->addWidget(tx_Rut);
    cabeza->addWidget(new QLabel(QStringLiteral("Nombre:"), this));
    cabeza->addWidget(tx_Nombre, 1);
    raiz->addLayout(cabeza);
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The column widths are set for an 8-point sans serif, which Liberation
    // Sans at 8 points provides.
    Grid->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    Grid->setMinimumSize(620, 200);
    raiz->addWidget(Grid, 1);
    tx_Info = new QPlainTextEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    tx_Info->setMaximumHeight(48);
    raiz->addWidget(tx_Info);
    auto* botones = new QHBoxLayout();
    bt_Ok = new QPushButton(QStringLiteral("Aceptar"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    // With autoDefault off, pressing Enter while typing in the grid does not click Aceptar or
    // Cancelar.
    for (QPushButton* b : {bt_Ok, bt_Cancel}) b->setAutoDefault(false);
    botones->addStretch();
    botones->addWidget(bt_Ok);
    botones->addWidget(bt_Cancel);
    raiz->addLayout(botones);
    resize(700, 340);

    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    // Cancelar closes the window without the unsaved-changes question that other ways of closing
    // raise through HayCambiosSinGrabar.
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    // Two terminations may fall on one date.
    Grid->SetColItem(kColTermino, kColIdMov);
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) {
        Grid_AfterEdit(r, c, t, cancel);
    };
    // Copies the current cell's full text into the info box below the grid. The bounds check skips
    // a cursor that is past the last row or column.
    Grid->OnEnterCell = [this] {
        if (Grid->Row() < Grid->Rows() && Grid->Col() < Grid->Cols()) tx_Info->setPlainText(QStr(Grid->Text()));
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    // A failure while building or loading the grid is shown as a message, and the window still
    // opens. Aceptar starts disabled and is enabled only by an accepted edit.
    MuestraError([&] {
        InitGridCausas();
        LoadCausas();
    });
    bt_Ok->setEnabled(false);
}

FrmCausalFin::~FrmCausalFin() = default;

int16_t FrmCausalFin::FEdit(QWidget* parent, int32_t anoMes, int32_t idEmpl) {
    FrmCausalFin f(parent, anoMes, idEmpl);
    f.exec();
    return f.resultado_;
}

void FrmCausalFin::InitGridCausas() {
    // Two fixed rows carry the two-line titles, for example "Fecha" over "Término". The five
    // width-0 columns are hidden and hold the movement id, the notice day, the article code, the
    // cause id and the row's state.
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetRows(3);
    Grid->SetFixedRows(2);
    GridAlign(*Grid, false);
    constexpr int16_t kDer = kAlignRightCenter;
    constexpr int16_t kIzq = kAlignLeftCenter;
    DisponeColumnas(*Grid, {{1100, kDer, "Fecha", "Término"},
                            {1100, kDer, "Fecha", "Aviso"},
                            {2000, kIzq, "Artículo", ""},
                            {5000, kIzq, "Causal", ""},
                            {0, kIzq}, {0, kIzq}, {0, kIzq}, {0, kIzq}, {0, kIzq}});
    // The article column's drop-down is the ClsCombo filled from kSqlCausales. Grid_AfterEdit
    // therefore reads ItemData and List2 from the same list the clerk chose from.
    causas_->SetControl(Grid->ColList(kColArticulo));
    causas_->FillCombo(DbSession.Db, kSqlCausales, "", false, 0);
}

void FrmCausalFin::LoadCausas() {
    const PayrollContext& ctx = Payroll();
    const EmpleadoCausas e = LeeEmpleadoCausas(ctx, idEmpl_);
    if (e.existe) {
        tx_Rut->setText(QStr(FmtRut(e.rut)));
        tx_Nombre->setText(QStr(e.nombre));
    }
    // Adds one entry per termination date, each carrying its movement id. fechas->count() == 0 is
    // true only for the first entry, so that entry is the one selected.
    QComboBox* fechas = Grid->ColList(kColTermino);
    fechas->clear();
    for (const FechaTermino& f : FechasTermino(ctx, idEmpl_, e.fIngreso))
        CbAddItem(fechas, FmtFechaTexto(f.hasta, 0), f.idMovPersonal, fechas->count() == 0);

    Grid->SetRedraw(false);
    // Shrinking the grid to its fixed rows drops the old data rows. Each stored cause is then
    // appended as a new row.
    Grid->SetRows(Grid->FixedRows());
    for (const CausaTermino& c : LeeCausas(ctx, idEmpl_)) {
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        Grid->SetTextMatrix(r, kColTermino, FmtFecha(c.hasta, "d mmm yyyy"));
        Grid->SetTextMatrix(r, kColIdMov, std::to_string(c.idMovPersonal));
        // A notice day of 1000 or less counts as no notice, so both notice cells stay blank.
        // Grid_AfterEdit uses the same threshold when it accepts a typed date.
        if (c.fAvisoEscr > 1000) {
            Grid->SetTextMatrix(r, kColAviso, FmtFecha(c.fAvisoEscr, "d mmm yyyy"));
            Grid->SetTextMatrix(r, kColFAviso, std::to_string(c.fAvisoEscr));
        }
        Grid->SetTextMatrix(r, kColArticulo, c.articulo);
        Grid->SetTextMatrix(r, kColCausal, c.causal);
        Grid->SetTextMatrix(r, kColCodArtic, std::to_string(c.codArtic));
        Grid->SetTextMatrix(r, kColIdCausa, std::to_string(c.idCausa));
    }
    GridAddRow(*Grid, 0);
    Grid->SetRedraw(true);
}

void FrmCausalFin::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Title rows and rows past the end are never edited.
    if (row < Grid->FixedRows() || row >= Grid->Rows()) return;
    // A row takes its termination date first, and rows are filled top down.
    if (col != kColTermino && Grid->TextMatrix(row, kColTermino).empty()) return;
    // A row can be edited only when the row above has a date. For the first data row, the row
    // above is the second title row, which holds the column's second title, so that row is always
    // open. A later blank row stays closed until the row above gets its date.
    if (Grid->TextMatrix(row - 1, kColTermino).empty()) return;
    // Columns outside this switch leave kind as the grid passed it.
    switch (col) {
        case kColTermino:
        case kColArticulo:
            kind = kEditList;
            break;
        case kColAviso: {
            // The stored date as it is typed, whatever the regional separator.
            const int32_t aviso = Entero(Grid->TextMatrix(row, kColFAviso));
            // Before editing, the shown text is replaced with the stored day in dd/mm/yyyy form,
            // so the clerk edits text that ParseFecha can read back. Up to 20 characters may be
            // typed.
            if (aviso > 10) Grid->SetTextMatrix(row, kColAviso, FmtFecha(aviso, "dd/mm/yyyy"));
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(20);
            break;
        }
        default:
            break;
    }
}

void FrmCausalFin::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    switch (col) {
        case kColTermino: {
            const int32_t idMov = CbGetData(Grid->ColList(kColTermino), -1);
            // Another row with the same movement id refuses the choice with cancel = 4. Each
            // termination movement therefore has at most one row.
            for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
                if (r != row && !Grid->TextMatrix(r, kColIdMov).empty() &&
                    Entero(Grid->TextMatrix(r, kColIdMov)) == idMov) {
                    Informa({TipoAviso::Advertencia, "Ya se ingresó la causa para esta fecha de término."});
                    cancel = 4;
                    return;
                }
            }
            Grid->SetTextMatrix(row, kColIdMov, std::to_string(idMov));
            break;
        }
        case kColAviso: {
            // A text that is not a date would store "no notice", which pays
            // the notice indemnity: it is refused instead of kept.
            const std::string t = TrimBlanks(texto);
            // Empty text clears the notice and stores 0. Other text is parsed day-month-year and
            // must give a day above 1000.
            const double dia = t.empty() ? 0 : ParseFecha(t, "dmy");
            if (!t.empty() && dia <= 1000) {
                Informa({TipoAviso::Advertencia, kMsgFechaInvalida});
                cancel = 4;
                return;
            }
            // An accepted date is shown in the long display form. The hidden column keeps the day
            // number, truncated to an integer.
            if (dia > 1000) texto = FmtFecha(dia, "d mmm yyyy");
            Grid->SetTextMatrix(row, kColFAviso, std::to_string(static_cast<int32_t>(dia)));
            break;
        }
        case kColArticulo:
            // The chosen article's item data goes to the hidden code column, and its second list
            // column becomes the visible Causal.
            Grid->SetTextMatrix(row, kColCodArtic, causas_->ItemData(-1));
            Grid->SetTextMatrix(row, kColCausal, causas_->List2(-1));
            break;
        default:
            // The other columns return here, so they neither mark the row nor enable Aceptar.
            return;
    }
    // Records the edit in the row's state column. ValidaCausas and SaveCausas only look at rows
    // whose state is not empty.
    GridRowDel(*Grid, row, "U", kColIdCausa, kColEstado, false);
    bt_Ok->setEnabled(true);
    // Editing the last row adds two blank rows, so there is always a free row below.
    if (row == Grid->Rows() - 1) Grid->SetRows(Grid->Rows() + 2);
}

bool FrmCausalFin::ValidaCausas() {
    // Only marked rows are checked. The first row with a movement but no article code (0 or less)
    // gets the cursor, and the check fails.
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        if (Grid->TextMatrix(r, kColEstado).empty()) continue;
        if (Entero(Grid->TextMatrix(r, kColIdMov)) > 0 && Entero(Grid->TextMatrix(r, kColCodArtic)) <= 0) {
            Informa({TipoAviso::Advertencia, "Falta seleccionar el artículo."});
            GridGoRow(*Grid, r, true);
            return false;
        }
    }
    return true;
}

// Collects the marked rows that have a movement id above 0 and passes them to GrabaCausas. Its
// bool becomes the result.
bool FrmCausalFin::SaveCausas() {
    std::vector<CausaGrabar> filas;
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        CausaGrabar f;
        f.estado = Grid->TextMatrix(r, kColEstado);
        f.idMovPersonal = Entero(Grid->TextMatrix(r, kColIdMov));
        // A marked row without a termination movement has nothing to record.
        if (f.estado.empty() || f.idMovPersonal <= 0) continue;
        f.idCausa = Entero(Grid->TextMatrix(r, kColIdCausa));
        f.fAvisoEscr = Entero(Grid->TextMatrix(r, kColFAviso));
        f.codArtic = Entero(Grid->TextMatrix(r, kColCodArtic));
        filas.push_back(std::move(f));
    }
    return GrabaCausas(Payroll(), DbSession.Db, idEmpl_, anoMes_, filas);
}

void FrmCausalFin::bt_Ok_Click() {
    // Commits a pending cell edit first, so its Grid_AfterEdit runs and marks the row before
    // validation reads it.
    if (Grid->IsEditing()) Grid->CommitEdit();
    bool grabado = false;
    // The wait cursor lasts for the whole block. An exception from the check or the save is shown
    // and leaves grabado false, so the window stays open.
    MuestraError([&] {
        RelojEspera reloj;
        grabado = ValidaCausas() && SaveCausas();
    });
    if (!grabado) return;
    resultado_ = 1;
    accept();
}

void FrmCausalFin::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    if (!IsCopyKey(keyCode, shift)) return;
    // The copied text starts with the caption and then the RUT and name, separated by a tab.
    GridToClip(*Grid, std::string(kCaption) + "\r\n" + Utf8(tx_Rut->text()) + "\t" + Utf8(tx_Nombre->text()), false,
               false);
}

// Decided from the state column and the Aceptar button by FilasSinGrabar.
bool FrmCausalFin::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kColEstado, *bt_Ok); }

bool FrmCausalFin::GrabaAlCerrar() {
    // Aceptar's own checks and save, which close the window when they pass.
    bt_Ok_Click();
    // True only when Aceptar's save called accept(). A refused check or save keeps the window open
    // and returns false.
    return result() == QDialog::Accepted;
}

}  // namespace qsr
