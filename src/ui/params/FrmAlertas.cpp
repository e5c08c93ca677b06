// The alerts of a company-month (see FrmAlertas.h).
#include "ui/params/FrmAlertas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/params/AyudasParametros.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "ui/params/ParamControles.h"

namespace qsr {

using namespace uiparam;

namespace {

// A dialog that loads a company-month's alerts into a grid, lets the clerk add, edit and mark
// rows, and then saves all of them together. bt_Buscar_Click reads the month picked in the combos
// into anoMes_ and cargadas_, fills the grid and turns edicion_ on. The grid events then mark
// edited rows "U" and deleted rows "D" in kColEstado and disable the month combos. SaveAlertas
// collects every row through Filas, lets ChequeaAlertas refuse one, and passes the rows with
// cargadas_ to GrabaAlertas, so anoMes_, cargadas_ and the grid must all come from the same
// search.
constexpr const char* kCaption = "Alertas";

// The text is trimmed before Val reads it and CLngVb converts the result, which turns the ids held
// as text in the hidden columns back into integers.
int32_t Numero(const std::string& s) { return CLngVb(Val(TrimBlanks(s))); }

}  // namespace

FrmAlertas::FrmAlertas(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmAlertas"));
    setWindowTitle(QString::fromLatin1(kCaption));
    Construye();
    // Form_Load runs only after Construye, because it fills the grid and the combos that Construye
    // created.
    MuestraError([this] { Form_Load(); });
}

void FrmAlertas::Construye() {
    auto* raiz = new QVBoxLayout(this);
    auto* mes = new QHBoxLayout();
    cb_Mes = Lista(this, "cb_Mes");
    cb_Ano = Lista(this, "cb_Ano");
    cb_Ano->setMinimumWidth(80);
    bt_Buscar = Boton(this, "bt_Buscar", "Buscar");
    mes->addWidget(Etiqueta(this, "Mes de Remuneración:"));
    mes->addWidget(cb_Mes);
    mes->addWidget(cb_Ano);
    mes->addWidget(bt_Buscar);
    mes->addStretch();
    raiz->addLayout(mes);
    raiz->addWidget(Etiqueta(this, "Mensajes a ser mostrados al momento de calcular la remuneración del empleado en el "
                                   "mes indicado."));
    Grid = NuevaGrid(this, 640, 280);
    raiz->addWidget(Grid, 1);
    La_nRec = Etiqueta(this, "", "La_nRec");
    bt_Del = Boton(this, "bt_Del", "&Eliminar");
    bt_Prt = Boton(this, "bt_Prt", "&Imprimir");
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    FilaBotones(raiz, {La_nRec, bt_Del, bt_Prt}, {bt_Ok, bt_Cerrar});

    // Changing the month or the year drops edit mode and re-enables Buscar, so the grid cannot be
    // edited while it still shows the month loaded before.
    connect(cb_Mes, &QComboBox::currentIndexChanged, this, [this] { SetEdicion(false); });
    connect(cb_Ano, &QComboBox::currentIndexChanged, this, [this] { SetEdicion(false); });
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    // Copying works only while Buscar is disabled, that is while a loaded month is shown; the
    // header adds the period taken from the combos.
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (IsCopyKey(code, shift) && !bt_Buscar->isEnabled()) GridToClip(*Grid, std::string(kCaption) + " - " + Periodo(), false, false);
    };
}

void FrmAlertas::Form_Load() {
    QComboBox* empleados = Grid->ColList(kColNombre);
    empleados->clear();
    CbAddItem(empleados, "(todos)", 0, false);
    for (const EmpleadoAlerta& e : EmpleadosAlertas(Payroll())) CbAddItem(empleados, e.nombre, e.idEmpl, false);
    Grid->SetColItem(kColNombre, kColIdEmpl);
    CbFillMesTrabajo(cb_Mes);
    FillCbAno(cb_Ano, -1, 1);
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    // Only the name and message columns are visible; the employee-id, id and state columns have
    // width 0.
    DisponeColumnas(*Grid, {{3000, -1, "Nombre"}, {6000, -1, "Mensaje"}, {0}, {0}, {0}});
    GridAddRow(*Grid, 0);
    // The first search runs at load, so the window opens in edit mode on the month the combos
    // start on.
    bt_Buscar_Click();
}

std::string FrmAlertas::Periodo() const { return Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText()); }

void FrmAlertas::SetEdicion(bool on) {
    edicion_ = on;
    // The form's editability follows the privilege whatever on is; on only sets edicion_ and the
    // state of Buscar.
    SetFormEdit(this, TienePriv(Payroll(), PrivIngRemu));
    bt_Buscar->setEnabled(!on);
    bt_Prt->setEnabled(true);
    SetLocked(cb_Ano, false);
    SetLocked(cb_Mes, false);
}

void FrmAlertas::bt_Buscar_Click() {
    try {
        // The month key is year*100 + month, so month 7 of year Y gives Y*100 + 7, the form
        // LeeAlertas and GrabaAlertas receive.
        anoMes_ = CbGetData(cb_Ano, 0) * 100 + CbGetData(cb_Mes, 0);
        // This read refills cargadas_, so the later save checks against the rows of this very
        // load.
        const std::vector<FilaAlerta> filas = LeeAlertas(Payroll(), anoMes_, &cargadas_);
        Grid->SetRedraw(false);
        Grid->SetRows(Grid->FixedRows());
        for (const FilaAlerta& f : filas) {
            const int32_t r = Grid->Rows();
            Grid->SetRows(r + 1);
            Grid->SetTextMatrix(r, kColId, std::to_string(f.idAlerta));
            Grid->SetTextMatrix(r, kColIdEmpl, std::to_string(f.idEmpl));
            Grid->SetTextMatrix(r, kColNombre, f.nombre);
            Grid->SetTextMatrix(r, kColMensaje, f.mensaje);
        }
        // The record label counts only the rows that were read, not the five empty rows added
        // after them.
        La_nRec->setText(QStr(Format(static_cast<double>(filas.size()), "#,##0") + " "));
        GridAddRow(*Grid, 5);
        Grid->SetRedraw(true);
        SetEdicion(true);
    } catch (const std::exception& e) {
        // Redraw is turned back on after a failure; SetEdicion(true) is skipped, so a failed
        // search leaves edit mode as it was.
        Grid->SetRedraw(true);
        SetErr(e);
        MsgErr(e.what());
    }
}

void FrmAlertas::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Every early return leaves kEditNone, so a click outside a loaded month, on a fixed row or on
    // a hidden column opens no editor.
    kind = kEditNone;
    if (!edicion_ || row < Grid->FixedRows() || row >= Grid->Rows()) return;
    if (col == kColMensaje) {
        kind = kEditText;
        // The length limit comes from kLargoMensajeAlerta and is set before each message edit.
        Grid->TextEditor()->setMaxLength(kLargoMensajeAlerta);
    } else if (col == kColNombre) {
        // A name can be chosen only when the row above has a message, so rows are filled downward;
        // the first data row is exempt.
        if (row > Grid->FixedRows() && TrimBlanks(Grid->TextMatrix(row - 1, kColMensaje)).empty()) return;
        kind = kEditList;
    } else {
        return;
    }
    // Editing the last row appends an empty one and scrolls to keep the edited row in view, so a
    // blank row always remains at the bottom.
    if (row == Grid->Rows() - 1) {
        Grid->SetRows(Grid->Rows() + 1);
        Grid->SetTopRow(row);
    }
}

void FrmAlertas::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    (void)texto;
    (void)cancel;
    if (col == kColNombre) Grid->SetTextMatrix(row, kColIdEmpl, std::to_string(CbGetData(Grid->ColList(kColNombre), 0)));
    // Passing "U" records the row as changed in kColEstado, the mark that Filas later reads into
    // estado; the combos are then disabled so pending rows stay tied to this month.
    GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
    cb_Mes->setEnabled(false);
    cb_Ano->setEnabled(false);
}

std::vector<FilaAlerta> FrmAlertas::Filas() const {
    std::vector<FilaAlerta> filas;
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        FilaAlerta f;
        f.idAlerta = Numero(Grid->TextMatrix(r, kColId));
        const std::string empl = TrimBlanks(Grid->TextMatrix(r, kColIdEmpl));
        f.idEmpl = empl.empty() ? -1 : Numero(empl);
        f.nombre = Grid->TextMatrix(r, kColNombre);
        f.mensaje = Grid->TextMatrix(r, kColMensaje);
        const std::string e = Grid->TextMatrix(r, kColEstado);
        f.estado = e.empty() ? 0 : e[0];
        filas.push_back(std::move(f));
    }
    return filas;
}

void FrmAlertas::bt_Del_Click() {
    const int32_t r = Grid->Row();
    if (r < Grid->FixedRows() || r >= Grid->Rows()) return;
    // Only a data row with an employee id can be deleted; a blank row gets no mark.
    if (TrimBlanks(Grid->TextMatrix(r, kColIdEmpl)).empty()) return;
    if (!Confirma("¿Esta seguro de eliminar esta alerta isapre para " + Grid->TextMatrix(r, kColNombre) + "?", true))
        return;
    // The row is marked "D" in kColEstado, the mark the save reads to remove its stored alert.
    GridRowDel(*Grid, r, "D", kColId, kColEstado, true);
    cb_Mes->setEnabled(false);
    cb_Ano->setEnabled(false);
}

bool FrmAlertas::SaveAlertas() {
    // An open cell edit is committed first, so the text still being typed is in the grid before
    // Filas reads it.
    if (Grid->IsEditing()) Grid->CommitEdit();
    const std::vector<FilaAlerta> filas = Filas();
    std::string mensaje;
    // ChequeaAlertas gives the index of the first refused row among data rows, or a negative value
    // when all pass; adding FixedRows() reaches the grid row.
    const int32_t mala = ChequeaAlertas(filas, mensaje);
    if (mala >= 0) {
        Informa({TipoAviso::Advertencia, mensaje});
        GridSelRange(*Grid, Grid->FixedRows() + mala, kColMensaje);
        Grid->SetTopRow(Grid->FixedRows() + mala);
        return false;
    }
    constexpr const char* kNoGrabado = "No se pudieron grabar las alertas; no se guardó ningún cambio.";
    std::string causa;  // why the save failed, in its one box
    try {
        // On a false return causa holds the reason, which is shown with kNoGrabado in one box.
        if (!GrabaAlertas(DbSession.Db, EmpresaActual.idEmpresa, anoMes_, filas, &cargadas_, &causa)) {
            Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, causa)});
            return false;
        }
    } catch (const FilaCambiada& e) {
        // The reload offer runs bt_Buscar_Click, which reads the month and cargadas_ afresh.
        InformaFilaCambiada(kNoGrabado, e, [this] { bt_Buscar_Click(); });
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

void FrmAlertas::bt_Ok_Click() {
    MuestraError([this] {
        // accept() is reached only after a save, so a refused check or a failed save leaves the
        // dialog open with the grid as it was.
        if (SaveAlertas()) accept();
    });
}

void FrmAlertas::bt_Prt_Click() {
    // Nothing prints when the first data row has no name; a nonzero answer from SelPrinter also
    // stops here.
    if (Grid->Rows() <= Grid->FixedRows() || TrimBlanks(Grid->TextMatrix(Grid->FixedRows(), kColNombre)).empty())
        return;
    if (SelPrinter(false, false) != 0) return;
    ImprimeGrilla([this](ClsPrtFlxGrid& prt) {
        prt.Grid = Grid;
        prt.SetTitulos({kCaption, Periodo()});
        std::vector<int32_t> anchos;
        // Column widths are copied from the grid, so the hidden columns print with width 0.
        for (int32_t c = 0; c < Grid->Cols(); ++c) anchos.push_back(Grid->ColWidth(c));
        prt.SetColWi(anchos);
        prt.SetTotal({});
        prt.NTotLines = 0;
    });
}

int16_t FrmAlertas::Muestra(QWidget* parent) {
    FrmAlertas f(parent);
    // Any close other than accept, Cancelar included, returns 2.
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

bool FrmAlertas::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kColEstado, *bt_Ok); }

bool FrmAlertas::GrabaAlCerrar() {
    // Aceptar's own checks and save, which close the window when they pass.
    bt_Ok_Click();
    // result() reads Accepted only when the checks and the save passed and accept() ran.
    return result() == QDialog::Accepted;
}

}  // namespace qsr
