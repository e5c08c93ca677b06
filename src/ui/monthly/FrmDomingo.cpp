// The Sunday-hours window (see FrmDomingo.h).
#include "ui/monthly/FrmDomingo.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/GrabaMes.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/TextBoxes.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/monthly/VentanaMes.h"

namespace qsr {

namespace {

// The one caption serves as the window title, as the origin the save reports (estado_.origen), and
// as the title of the printout and of the spreadsheet copy.
constexpr const char* kCaptionDomingo = "Horas en Domingo (Ley 20.823)";
constexpr int kMargenDomingo = GrillaMes::kMargenMes;
constexpr int kAnchoBotonesDomingo = 150;

// All of this window's refusals are shown as warnings through this helper.
void Advierte(const std::string& t) { Informa({TipoAviso::Advertencia, t}); }

}  // namespace

FrmDomingo::FrmDomingo(QWidget* parent, int32_t idEmpl, int32_t anoMes)
    : GrillaMes(parent, "FrmDomingo", kCaptionDomingo), idEmplFiltro(idEmpl), anoMesIni_(anoMes) {
    // CreaControles creates the grid (through CreaGrilla), so it has to run before the grid is
    // configured on the next line.
    CreaControles();
    Grid->SetColItem(kDoEmpleado, kDoIdEmpl);
    resize(1000, 600);
    estado_.origen = kCaptionDomingo;
    // Form_Load fills the lists and sets up the grid; the dialog is only shown later, by FEdit's
    // exec().
    Form_Load();
}

FrmDomingo::~FrmDomingo() = default;

// The result is 1 only when the dialog was accepted, and bt_Ok_Click calls accept() only after
// SaveDomingo returned true; Cancelar rejects without saving.
int16_t FrmDomingo::FEdit(QWidget* parent, int32_t idEmpl, int32_t anoMes) {
    FrmDomingo f(parent, idEmpl, anoMes);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmDomingo::CreaControles() {
    CreaFiltros();
    Cb_CCosto->setToolTip(QString::fromUtf8("Centro de Costo asignado en el Sueldo del mes seleccionado"));
    CreaGrilla();
    La_nRec = new QLabel(this);
    La_nRec->setObjectName(QStringLiteral("La_nRec"));
    La_nRec->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    tx_Info = new QLineEdit(
        QString::fromUtf8("Las horas extra aquí declaradas, no deben incluirse en la ventana de sueldos."), this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));

    Bt_Copy = BotonMes(this, "Bt_Copy", "&Copiar mes anterior");
    bt_Del = BotonMes(this, "bt_Del", "&Eliminar");
    bt_Prt = BotonMes(this, "bt_Prt", "&Imprimir");
    Bt_CopyExcel = BotonMes(this, "Bt_CopyExcel", "Copiar", "Copiar para pegar en Excel");
    bt_Ok = BotonMes(this, "bt_Ok", "Aceptar");
    bt_Cerrar = BotonMes(this, "bt_Cerrar", "Cancelar");

    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
}

void FrmDomingo::Form_Load() {
    CargaInicial([this] {
        // An anoMesIni_ of 0 leaves it to LlenaMesAno to choose the month shown.
        LlenaMesAno(cb_Mes, cb_Ano, anoMesIni_, 1);
        LlenaCCostos(Cb_CCosto);
        SetupGridDomingo(*Grid);
        GridAddRow(*Grid, 0);
    });
}

// Any change to month, year or cost centre ends editing and enables Buscar again, so no rows are
// entered under filters that were never searched.
void FrmDomingo::FiltroCambiado() { EnableEditDomingo(false); }

void FrmDomingo::bt_Buscar_Click() {
    PayrollContext& ctx = Payroll();
    MuestraError([&] {
        // Everything from now on belongs to this month; a copy made before
        // this search no longer deletes anything.
        estado_ = EstadoDomingo{};
        estado_.origen = kCaptionDomingo;
        // anoMes holds year*100+month; for example 202403 is March 2024, and later code splits it
        // with /100 and %100.
        estado_.anoMes = AnoMesListas(cb_Mes, cb_Ano);
        // -1 when no cost centre is chosen; the same value feeds the employee list and the row
        // loader.
        idCCostoCargado_ = CbGetData(Cb_CCosto, -1);
        FillListaEmpl(Grid->ColList(kDoEmpleado), ctx, true, false, !TienePriv(ctx, PrivRolPrivado),
                      idEmplFiltro, idCCostoCargado_, estado_.anoMes, true);
        // A closed month blocks copy and delete and is passed to the cell editor, which decides
        // what can still be edited.
        bMesCerrado = ChkMesCerrado(ctx, estado_.anoMes, true);
        LoadDomingo(false);
        EnableEditDomingo(true);
    });
}

void FrmDomingo::LoadDomingo(bool copia) {
    // The day list: the month's Sundays.
    QComboBox* dias = Grid->ColList(kDoDia);
    dias->clear();
    // The day column's list is rebuilt from the month's Sundays before any rows load, so the day
    // choices always match estado_.anoMes.
    for (const int32_t d : DomingosMes(estado_.anoMes)) CbAddItem(dias, std::to_string(d), d, false);
    CargaDomingo p;
    p.anoMes = estado_.anoMes;
    p.idCCosto = idCCostoCargado_;
    p.idEmplFiltro = idEmplFiltro;
    p.copia = copia;
    // The loader records the stored rows it reads into estado_.cargadas, and the save checks those
    // same rows later.
    p.cargadas = &estado_.cargadas;
    int32_t n = 0;
    {
        // The busy cursor lasts only for this scope, which is the database load.
        RelojEspera reloj;
        n = qsr::LoadDomingo(Payroll(), *Grid, p);
    }
    // The row count is shown with thousands grouping, so 1234 reads 1,234.
    La_nRec->setText(QStr(Format(n, "#,##0")));
    // Three blank rows are added for new entries, and the cursor moves to the first data row.
    GridAddRow(*Grid, 3);
    Grid->SetRow(kDoPrimeraFila);
    Grid->SetCol(0);
    Grid->SetTopRow(kDoPrimeraFila);
}

void FrmDomingo::EnableEditDomingo(bool b) {
    // Buscar is enabled exactly when the grid is not editable: a loaded month has to be edited or
    // refiltered, never searched twice.
    Grid->SetEditable(b);
    bt_Buscar->setEnabled(!b);
    LockPrivDomingo(b);
}

void FrmDomingo::LockPrivDomingo(bool b) {
    const bool priv = TienePriv(Payroll(), PrivIngRemu);
    // Without PrivIngRemu, SetFormEdit makes the form read-only, and copy and delete stay disabled
    // whatever b is.
    SetFormEdit(this, priv);
    bt_Buscar->setEnabled(!b);
    // The copy and the deletion work on the rows shown, so they wait for a
    // search; the save keeps to the month of the last search.
    Bt_Copy->setEnabled(b && priv);
    bt_Del->setEnabled(b && priv);
    bt_Prt->setEnabled(true);
    SetLocked(cb_Mes, false);
    SetLocked(cb_Ano, false);
    // The month and year combos follow mesFijo_ (kept by the base and set through FijaMes), not b,
    // so once rows are edited the month cannot be changed.
    cb_Mes->setEnabled(!mesFijo_);
    cb_Ano->setEnabled(!mesFijo_);
    // tx_Info is only a notice and is never edited.
    TxtLock(tx_Info, true);
}

// ---------------------------------------------------------------- the grid

void FrmDomingo::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    int32_t largo = 0;
    // EditorCeldaDomingo picks the editor kind for the cell and the closed month; largo is the
    // text length limit it allows.
    kind = EditorCeldaDomingo(*Grid, row, col, bMesCerrado, largo);
    // A largo of 0 leaves the editor's length limit as it was.
    if (kind == kEditText && largo > 0) Grid->TextEditor()->setMaxLength(largo);
}

void FrmDomingo::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    if (col == kDoEmpleado) {
        // The employee column is edited through its list, and the list's data is the employee id;
        // no selection gives -1.
        const int32_t idEmpl = CbGetData(Grid->ColList(kDoEmpleado), -1);
        if (idEmpl <= 0) {
            // A cancel of 2 rejects the edit, and the row is then neither marked nor extended.
            cancel = 2;
            return;
        }
        // Picking an employee fills the rest of the row's employee data.
        EligeEmpleadoDomingo(Payroll(), *Grid, row, idEmpl);
    } else if (!ValorCeldaDomingo(col, texto)) {
        cancel = 2;
        return;
    }
    // After an accepted edit: the row is marked as changed, five blank rows are kept below it, and
    // the month is fixed.
    MarcaFilaDomingo(*Grid, row);
    GridAddRows(*Grid, row, 5);
    FijaMes();
}

void FrmDomingo::Grid_KeyPress(int16_t& key) {
    // The day column takes whole numbers only (days of the month); every other column takes
    // decimals, as hours do.
    if (Grid->Col() == kDoDia) {
        KeyEntero(key);
    } else {
        KeyDecimal(key);
    }
}

void FrmDomingo::Grid_KeyDown(int32_t code, int32_t shift) {
    // The copy key copies to the clipboard only while Buscar is disabled, that is while a searched
    // month is shown.
    if (IsCopyKey(code, shift) && !bt_Buscar->isEnabled()) Bt_CopyExcel->click();
}

// ---------------------------------------------------------------- buttons

void FrmDomingo::Bt_Copy_Click() {
    PayrollContext& ctx = Payroll();
    MuestraError([&] {
        if (bMesCerrado) {
            Advierte("No puede copiar horas en domingo, porque ya han sido utilizadas para la emisión de sueldos o el "
                     "período aún no ha sido creado.");
            return;
        }
        // Nothing is copied when the previous month has no rows for active employees; 202403 is
        // split into 2024 and 3 to find that month.
        if (CuentaDomingoActivos(ctx, AnoMesAnterior(estado_.anoMes / 100, estado_.anoMes % 100)) == 0) {
            Informa({TipoAviso::Advertencia, "No existen datos en el mes anterior para copiar"});
            return;
        }
        // Only the first data row is checked to decide whether the month already has rows that a
        // copy would replace.
        if (!Grid->TextMatrix(kDoPrimeraFila, kDoEmpleado).empty()) {
            if (!Confirma("¡ATENCIÓN! Existen datos en este período, al copiar éstos se perderán.\r\n¿Desea continuar?",
                          true))
                return;
            // The stored rows the save deletes.  A second copy adds to the
            // first one's list: the rows it replaced are no longer shown.
            for (int32_t r = kDoPrimeraFila; r < Grid->Rows(); ++r) {
                // Rows without a kDoIdHrs were never stored and need no deletion. Each id is
                // recorded once, so copying twice does not queue the same row twice.
                if (Grid->TextMatrix(r, kDoIdHrs).empty()) continue;
                const int32_t id = SuId(*Grid, r, kDoIdHrs);
                if (std::find(estado_.idsBorrar.begin(), estado_.idsBorrar.end(), id) == estado_.idsBorrar.end())
                    estado_.idsBorrar.push_back(id);
            }
        }
        // LoadDomingo(true) loads the previous month's rows in place of the ones shown.
        LoadDomingo(true);
        FijaMes();
    });
}

void FrmDomingo::bt_Del_Click() {
    const int32_t r = Grid->Row();
    // Only a data row that holds an employee can be deleted; clicks on titles, on blank rows or
    // past the end do nothing.
    if (r < kDoPrimeraFila || r >= Grid->Rows() || Grid->TextMatrix(r, kDoIdEmpl).empty()) return;
    if (bMesCerrado) {
        Advierte("No puede eliminar horas, porque ya han sido utilizados para la emisión de sueldos o el período aún "
                 "no ha sido creado.");
        return;
    }
    if (!Confirma("¿Está seguro de eliminar las horas en domingo seleccionadas?\r\n" +
                      std::to_string(GridSelCount(*Grid)) + " filas.",
                  true))
        return;
    // The base marks the selected rows as deleted, using their employee, stored-id and state
    // columns.
    BorraSeleccion(kDoIdEmpl, kDoIdHrs, kDoEstado);
    FijaMes();
}

void FrmDomingo::bt_Prt_Click() {
    // An empty first data row means nothing was loaded, so there is nothing to print.
    if (TrimBlanks(Grid->TextMatrix(kDoPrimeraFila, kDoEmpleado)).empty()) return;
    ImprimeGridMes(*Grid, kCaptionDomingo, estado_.anoMes);
}

void FrmDomingo::Bt_CopyExcel_Click() {
    GridToClip(*Grid, TituloCopiaMes(kCaptionDomingo, estado_.anoMes, ""), false, false);
}

bool FrmDomingo::SaveDomingo() {
    // A cell still being edited is committed first, so its value is part of the check.
    if (Grid->IsEditing()) Grid->CommitEdit();
    const ResultadoValidaDomingo v = ValidaDomingo(*Grid);
    if (!v.ok) {
        // v.fila below kDoPrimeraFila means the failure has no cell, so nothing is selected.
        if (v.fila >= kDoPrimeraFila) GridSelRange(*Grid, v.fila, v.col);
        return false;
    }
    ResultadoGrabaDomingo r;
    {
        RelojEspera reloj;
        // estado_ carries the month of the last search and the copy's deletions, so the save never
        // takes its month from the combos.
        r = qsr::SaveDomingo(Payroll(), *Grid, estado_);
    }
    // The notice about deleted payrolls is built only for a successful save; a failure reports its
    // row and error.
    return InformaGrabacion(r.ok, r.fila, r.error, r.ok ? AvisoLiqBorradas(r.liqBorradas, r.reliq, estado_.anoMes) : "",
                            kDoPrimeraFila, r.filaCambiada);
}

bool FrmDomingo::HayCambiosSinGrabar() {
    // Changes are pending only in an open month with Aceptar enabled and at least one row carrying
    // a state mark.
    return !bMesCerrado && bt_Ok->isEnabled() && HayFilasMarcadas(*Grid, kDoEstado);
}

void FrmDomingo::bt_Ok_Click() {
    if (SaveDomingo()) accept();
}

void FrmDomingo::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isMinimized()) return;
    const int w = width();
    const int h = height();
    // The grid takes whatever the margins and the 150-pixel button column leave: a 1000-pixel
    // width with margin m gives 850 - 3m, never less than 200.
    const int gridW = std::max(200, w - 3 * kMargenDomingo - kAnchoBotonesDomingo);
    Frame1->setGeometry(kMargenDomingo, kMargenDomingo, gridW, kAltoFiltros);
    const int gridTop = kMargenDomingo + kAltoFiltros + 6;
    // The 24 pixels below the grid hold tx_Info (22 high) and its gap; the grid is never shorter
    // than 120.
    const int gridH = std::max(120, h - gridTop - 24 - 2 * kMargenDomingo - 6);
    Grid->setGeometry(kMargenDomingo, gridTop, gridW, gridH);
    tx_Info->setGeometry(kMargenDomingo, gridTop + gridH + 6, gridW, 22);
    const int bx = kMargenDomingo + gridW + kMargenDomingo;
    ApilaBotones(bx, gridTop, kAnchoBotonesDomingo, {Bt_Copy, bt_Del, bt_Prt, Bt_CopyExcel, bt_Ok, bt_Cerrar}, {Bt_CopyExcel});
    La_nRec->setGeometry(bx, gridTop + gridH - 20, kAnchoBotonesDomingo, 20);
    // The column count equals kDoCols only once SetupGridDomingo has run, so a resize before
    // Form_Load adds no rows.
    if (Grid->Cols() == kDoCols) GridAddRow(*Grid, 0);
}

}  // namespace qsr
