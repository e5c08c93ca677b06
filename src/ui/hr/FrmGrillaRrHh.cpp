// The frame of the human-resources grid windows (see FrmGrillaRrHh.h).
#include "ui/hr/FrmGrillaRrHh.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "hr/ListasRrHh.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtText.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"

namespace qsr {

namespace {

// Asked only when cambiado_ is set. Answering No leaves the grid and its unsaved rows as they are,
// and a save that fails or is refused also stops the search.
constexpr const char* kPreguntaBuscar =
    "Antes de realizar una búsqueda, es necesario grabar los datos ingresados.\r\n\r\n¿Desea continuar?";
// The key codes of the grid's key-down event (those of Windows).
constexpr int32_t kTeclaEsc = 27;
constexpr int32_t kTeclaSupr = 46;

constexpr const char* kAyudaNombre =
    "Para buscar, ingrese apellido(s), nombre(s) o parte de ellos. Dejar en blanco para listar todos.";

}  // namespace

// Widgets that are not combos are ignored. The lookup uses the trimmed text, so " Ana " finds an
// existing "Ana" and adds nothing.
void CbAddIfMissing(QWidget* combo, const std::string& text) {
    auto* cb = qobject_cast<QComboBox*>(combo);
    if (!cb) return;
    const std::string t = TrimBlanks(text);
    if (CbFindText(cb, t) >= 0) return;
    cb->addItem(QStr(t));
}

// Every widget is parented to ventana and the layouts end up under raiz, so Qt deletes them with
// the window. The grid gets stretch 1 in both the middle row and raiz, so resizing the window
// grows the grid, not the buttons or the box.
CuerpoRrHh ArmaCuerpoRrHh(QWidget* ventana, QVBoxLayout* raiz, const char* etiquetaCaja) {
    CuerpoRrHh c{};
    auto* medio = new QHBoxLayout();
    c.Grid = new FEd3Grid(ventana);
    c.Grid->setObjectName(QStringLiteral("Grid"));
    c.Grid->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    c.Grid->setMinimumSize(500, 120);
    medio->addWidget(c.Grid, 1);
    auto* derecha = new QVBoxLayout();
    c.bt_Del = Boton(ventana, "bt_Del", "&Eliminar", "Eliminar Empleado");
    c.bt_Prt = Boton(ventana, "bt_Prt", "&Imprimir", "Imprimir Empleado");
    c.Bt_CopyExcel = Boton(ventana, "Bt_CopyExcel", "Copiar", "Copiar Excel");
    c.bt_Ok = Boton(ventana, "bt_Ok", "Aceptar");
    c.bt_Cerrar = Boton(ventana, "bt_Cerrar", "Cancelar");
    c.La_nRec = new QLabel(ventana);
    c.La_nRec->setObjectName(QStringLiteral("La_nRec"));
    c.La_nRec->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // Eliminar, Imprimir and Copiar on top, then a gap before Aceptar and Cancelar; the stretch
    // pushes the record count to the bottom right.
    for (QPushButton* b : {c.bt_Del, c.bt_Prt, c.Bt_CopyExcel}) derecha->addWidget(b);
    derecha->addSpacing(16);
    derecha->addWidget(c.bt_Ok);
    derecha->addWidget(c.bt_Cerrar);
    derecha->addStretch(1);
    derecha->addWidget(c.La_nRec);
    medio->addLayout(derecha);
    raiz->addLayout(medio, 1);

    auto* caja = new QHBoxLayout();
    c.Lb_CurrCell = new QLabel(QString::fromUtf8(etiquetaCaja), ventana);
    c.Lb_CurrCell->setObjectName(QStringLiteral("Lb_CurrCell"));
    c.Tx_CurrCell = new QLineEdit(ventana);
    c.Tx_CurrCell->setObjectName(QStringLiteral("Tx_CurrCell"));
    caja->addWidget(c.Lb_CurrCell);
    caja->addWidget(c.Tx_CurrCell, 1);
    raiz->addLayout(caja);
    return c;
}

// Works through civil year, month and day. Day 31 of month 5 becomes month 2, clamped to 29 in a
// leap year or 28 otherwise; day 15 of month 2 gives month -1, wrapped to month 11 of the year
// before.
int32_t TresMesesAtras(int32_t dia) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(dia, y, m, d);
    m -= 3;
    if (m < 1) {
        m += 12;
        --y;
    }
    static const int largo[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int max = largo[m - 1];
    // Gregorian leap years: divisible by 4 but not by 100, or divisible by 400.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) max = 29;
    return static_cast<int32_t>(DaysFromCivil(y, m, std::min(d, max)));
}

bool EliminaFilaRrHh(FEd3Grid& g, int32_t colIdEmpl, int32_t colNombre, int32_t colClave, int32_t colEstado) {
    // An open editor is cancelled, not committed, so its typed text is not written into the row
    // about to be deleted.
    if (g.IsEditing()) g.CancelEdit();
    const int32_t r = g.Row();
    // Header rows, a cursor past the end and rows without an employee id, such as the blank rows
    // at the bottom, give false without any question.
    if (r < g.FixedRows() || r >= g.Rows() || g.TextMatrix(r, colIdEmpl).empty()) return false;
    if (!Confirma("¿Está seguro de eliminar la información del empleado " + g.TextMatrix(r, colNombre) + "?", true))
        return false;
    RelojEspera reloj;
    // GridRowDel marks the row with state D in colEstado, using its key in colClave; the reloj
    // shows the wait while it runs.
    GridRowDel(g, r, "D", colClave, colEstado, true);
    return true;
}

void ImprimeListaRrHh(FEd3Grid* g, const std::string& titulo, const char* pregunta, bool apaisado,
                      const std::function<std::vector<int32_t>(std::vector<int32_t>, bool)>& anchos) {
    MuestraError([&] {
        // A non-zero result from choosing the printer ends the print with nothing sent.
        if (SelPrinter(false, false) != 0) return;
        if (pregunta) {
            // Cancelar is the default button; Sí overrides apaisado to landscape and No to
            // portrait.
            const int16_t resp = MsgLog(pregunta, vbYesNoCancel | vbQuestion | vbDefaultButton3);
            if (resp == vbCancel) return;
            apaisado = resp == vbYes;
        }
        // The orientation call returns the one in force before it, read below as 1 portrait and 2
        // landscape; any other value restores nothing.
        const int16_t antes = apaisado ? PrtLandscape() : PrtPortrait();
        ImprimeGrilla([&](ClsPrtFlxGrid& prt) {
            prt.Grid = g;
            prt.SetTitulos({titulo});
            std::vector<int32_t> w;
            // The widths start as the grid's current ones, one per column, and anchos may change
            // any of them for the page.
            for (int32_t c = 0; c < g->Cols(); ++c) w.push_back(g->ColWidth(c));
            prt.SetColWi(anchos(std::move(w), apaisado));
            prt.SetTotal({""});
            // No total lines are printed under the list.
            prt.NTotLines = 0;
        });
        if (antes == 1) PrtPortrait();
        if (antes == 2) PrtLandscape();
    });
}

bool TeclaGrillaRrHh(int32_t keyCode, int32_t shift, const QPushButton& botonEliminar,
                     const std::function<void()>& elimina, const std::function<void()>& cierra) {
    // Any modifier leaves the key to the caller, so Ctrl+Delete and the like are not handled here.
    if (shift != 0) return false;
    if (keyCode == kTeclaSupr) {
        // Delete is consumed even when the button is disabled or hidden, as in one-employee mode,
        // so the caller does nothing more with it.
        if (botonEliminar.isEnabled() && botonEliminar.isVisibleTo(botonEliminar.window())) elimina();
        return true;
    }
    if (keyCode == kTeclaEsc) {
        cierra();
        return true;
    }
    return false;
}

void LlenaItemsRrHh(QComboBox* cb, const ItemsLista& items) {
    // Cleared first, so calling it again after the items change leaves no duplicates.
    cb->clear();
    for (const ItemLista& it : items.items) CbAddItem(cb, it.texto, it.dato, false);
}

void LlenaEmpleadosRrHh(QComboBox* cb, int32_t idEmpl) {
    // idEmpl <= 0 asks for every employee. The names are then rewritten in proper case one item at
    // a time; setItemText keeps each item's data.
    FillListaEmpl(cb, Payroll(), idEmpl <= 0, false, true, idEmpl, 0, 0, true);
    for (int i = 0; i < cb->count(); ++i) cb->setItemText(i, QStr(ProperCase(Utf8(cb->itemText(i)))));
}

// Builds the search row, the body and the empty bottom frame in that order, then wires the buttons
// and grid hooks. Loading waits for Inicia, because the pure virtual PreparaGrilla and CargaGrilla
// cannot be called from a base constructor.
FrmGrillaRrHh::FrmGrillaRrHh(QWidget* parent, int32_t idEmpl, const char* nombreObjeto, const char* caption,
                             const Columnas& cols, const char* etiquetaCaja, const char* preguntaImpresion)
    : DialogoEdicion(parent), idEmpl_(idEmpl), cols_(cols), caption_(caption), preguntaImpresion_(preguntaImpresion) {
    setObjectName(QString::fromUtf8(nombreObjeto));
    setWindowTitle(QString::fromUtf8(caption));
    auto* raiz = new QVBoxLayout(this);

    Fr_Buscar = new QFrame(this);
    Fr_Buscar->setObjectName(QStringLiteral("Fr_Buscar"));
    filaBusqueda_ = new QHBoxLayout(Fr_Buscar);
    auto* Label1 = new QLabel(QStringLiteral("Nombre:"), Fr_Buscar);
    Label1->setObjectName(QStringLiteral("Label1"));
    Tx_Nombre = new QLineEdit(Fr_Buscar);
    Tx_Nombre->setObjectName(QStringLiteral("Tx_Nombre"));
    // Names are searched with at most 15 characters; the box refuses longer typing.
    Tx_Nombre->setMaxLength(15);
    Tx_Nombre->setToolTip(QString::fromUtf8(kAyudaNombre));
    Bt_Buscar = Boton(Fr_Buscar, "Bt_Buscar", "Buscar");
    filaBusqueda_->addWidget(Label1);
    filaBusqueda_->addWidget(Tx_Nombre, 1);
    filaBusqueda_->addWidget(Bt_Buscar);
    raiz->addWidget(Fr_Buscar);

    // The struct only carries the pointers; the widgets stay owned by this window.
    const CuerpoRrHh cuerpo = ArmaCuerpoRrHh(this, raiz, etiquetaCaja);
    Grid = cuerpo.Grid;
    bt_Del = cuerpo.bt_Del;
    bt_Prt = cuerpo.bt_Prt;
    Bt_CopyExcel = cuerpo.Bt_CopyExcel;
    bt_Ok = cuerpo.bt_Ok;
    bt_Cerrar = cuerpo.bt_Cerrar;
    La_nRec = cuerpo.La_nRec;
    Lb_CurrCell = cuerpo.Lb_CurrCell;
    Tx_CurrCell = cuerpo.Tx_CurrCell;

    Fr_Botones = new QFrame(this);
    Fr_Botones->setObjectName(QStringLiteral("Fr_Botones"));
    raiz->addWidget(Fr_Botones);

    connect(Bt_Buscar, &QPushButton::clicked, this, [this] { Bt_Buscar_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    // Cancelar drops what is not saved without a question.
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    // ModoEdicion disables Buscar after each load until the name is edited again. An enabled
    // Buscar therefore means the grid no longer matches the typed name, and Grid_KeyDown relies on
    // this.
    connect(Tx_Nombre, &QLineEdit::textEdited, this, [this] { HabilitaBuscar(); });
    // Only the user's typing changes the row: showing a row's text does not.
    connect(Tx_CurrCell, &QLineEdit::textEdited, this, [this] {
        if (!mostrandoCelda_) MarcaPrimeraFila();
    });
    // The grid calls back through these std::function members. The lambdas capture this, and the
    // grid is a child of this window, so it cannot outlive it.
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) {
        Grid_AfterEdit(r, c, t, cancel);
    };
    Grid->OnEnterCell = [this] { MuestraCelda(); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };
}

FrmGrillaRrHh::~FrmGrillaRrHh() = default;

std::string FrmGrillaRrHh::Caption() const { return caption_; }

void FrmGrillaRrHh::HabilitaBuscar() { Bt_Buscar->setEnabled(true); }

void FrmGrillaRrHh::LlenaEmpleados() {
    // Built from the current payroll and idEmpl_, so a one-employee window offers only that
    // employee.
    LlenaEmpleadosRrHh(Grid->ColList(cols_.nombre), idEmpl_);
    Grid->SetColItem(cols_.nombre, cols_.idEmpl);
}

void FrmGrillaRrHh::Inicia() {
    // A failure while preparing the columns is shown, and the window still opens.
    MuestraError([this] { PreparaGrilla(); });
    // In one-employee mode the search, Eliminar, Copiar, Imprimir and the count are hidden. The
    // box column is hidden in the grid (width 0, text cleared in rows 0 and 1) because the box
    // under the grid edits it instead, up to 100 characters.
    if (UnEmpleado()) {
        Fr_Buscar->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{bt_Del, Bt_CopyExcel, bt_Prt, La_nRec}) w->hide();
        Grid->SetColWidth(cols_.caja, 0);
        Grid->SetTextMatrix(0, cols_.caja, "");
        Grid->SetTextMatrix(1, cols_.caja, "");
        Tx_CurrCell->setMaxLength(100);
        Grid->setMinimumHeight(90);
        Grid->setMaximumHeight(110);
        resize(900, 260);
    } else {
        resize(1000, 520);
    }
    // The first load. cambiado_ is still false here, so no question is asked.
    Bt_Buscar_Click();
}

void FrmGrillaRrHh::Bt_Buscar_Click() {
    // Committing an open edit first lets its text count as a change, so it is offered for saving
    // before the reload.
    if (Grid->IsEditing()) Grid->CommitEdit();
    // A window's period boxes are read as they show, for the search and for
    // the save it asks for first.
    if (!CajasListasParaGrabar(this)) return;
    // cambiado_ covers the edits, toggles and deletions made since the last load.
    if (cambiado_) {
        if (!Confirma(kPreguntaBuscar)) return;
        if (!Graba()) return;
    }
    CargaYModo();
}

void FrmGrillaRrHh::CargaYModo() {
    CargaRrHh r;
    MuestraError([&] {
        // The rows the search may show, read before its own query: a change
        // another clerk makes in between refuses a save instead of being
        // written over.
        cargadas_ = FilasCargadas(cols_.tabla, "Id");
        try {
            if (UnEmpleado()) {
                cargadas_.Toma("idEmpresa=? AND idEmpl=?", {DbValue(EmpresaActual.idEmpresa), DbValue(idEmpl_)});
            } else {
                cargadas_.Toma("idEmpresa=?", {DbValue(EmpresaActual.idEmpresa)});
            }
        } catch (const std::exception& e) {
            // A failed read skips CargaGrilla and the recording of shown rows.
            r.error = e.what();  // a failed load: nothing may be saved
            return;
        }
        r = CargaGrilla();
        // The keys shown in the grid are recorded against cargadas_ only after a good load, for
        // the save to compare.
        if (r.ok) TomaMostradasRrHh(cargadas_, *Grid, cols_.clave);
    });
    cargaFallida_ = !r.ok;
    if (!r.ok) {
        Informa({TipoAviso::Advertencia, "No se pudo leer la lista.\r\n\r\n" + r.error});
        // On failure the grid keeps only its fixed rows, so no stale rows can be edited or saved.
        Grid->SetRows(Grid->FixedRows());
    }
    // The count is written with thousands grouping, e.g. 1234 rows as 1,234.
    La_nRec->setText(QStr(Format(r.filas, "#,##0") + " "));
    // A one-employee window with nothing stored gets one row for that employee, named from the
    // combo's first item. The row is not marked, so it is written only once an edit marks it.
    if (r.ok && UnEmpleado() && r.filas == 0) {
        // The employee's row, ready to be written after the first edit.
        QComboBox* cb = Grid->ColList(cols_.nombre);
        const int32_t f = Grid->Rows();
        Grid->SetRows(f + 1);
        if (cb->count() > 0) {
            Grid->SetTextMatrix(f, cols_.nombre, Utf8(cb->itemText(0)));
            Grid->SetTextMatrix(f, cols_.idEmpl, std::to_string(idEmpl_));
        }
    } else if (r.ok && !UnEmpleado()) {
        // The all-employee list gets blank rows at the bottom for new entries.
        GridAddRow(*Grid, 3);
    }
    if (Grid->Rows() > Grid->FixedRows()) {
        Grid->SetRow(Grid->FixedRows());
        Grid->SetCol(cols_.nombre);
    }
    // Reset after the load, since filling the grid is not an edit by the clerk.
    cambiado_ = false;
    ModoEdicion();
    MuestraCelda();
}

void FrmGrillaRrHh::ModoEdicion() {
    // Editing needs both a good load and the payroll privilege; print, copy and close stay usable
    // either way.
    const bool edita = !cargaFallida_ && PuedeEditarRrHh(Payroll());
    SetFormEdit(this, edita);
    bt_Del->setEnabled(edita);
    bt_Ok->setEnabled(edita);
    Bt_Buscar->setEnabled(false);
    bt_Prt->setEnabled(true);
    Bt_CopyExcel->setEnabled(true);
    bt_Cerrar->setEnabled(true);
    // The box under the grid is writable only in one-employee mode with editing allowed; otherwise
    // it only shows the current cell.
    TxtLock(Tx_CurrCell, !(UnEmpleado() && edita));
}

bool FrmGrillaRrHh::HayCambiosSinGrabar() {
    // Decided from the row marks, not from cambiado_. It is never true when nothing could be
    // saved, so a read-only window or one whose load failed closes without the question.
    if (cargaFallida_ || !PuedeEditarRrHh(Payroll())) return false;
    return HayFilasMarcadas(*Grid, cols_.estado);
}

bool FrmGrillaRrHh::Graba() {
    if (Grid->IsEditing()) Grid->CommitEdit();
    // Returns false without a message when saving is not allowed; callers treat that as not
    // stored.
    if (cargaFallida_ || !PuedeEditarRrHh(Payroll())) return false;
    FallaRrHh f;
    bool hecho = false, cambiada = false;
    MuestraError([&] {
        // The save is on its way from its checks, which look for the stored
        // rows of an employee added, until its transaction is over.
        GuardadoEnCurso enCurso(DbSession.Db);
        f = Chequea();
        // A check failure stops before any writing; f then holds the row, column and message shown
        // below.
        if (f.Hay()) return;
        RelojEspera reloj;
        PlanGrabacion plan = Plan();
        // Uses cargadas_ and the keys shown in the grid to guard the plan's rows.
        VigilaRrHh(plan, cargadas_, *Grid, cols_.clave, cols_.nombre, cols_.estado);
        const ResultadoGrabacion r = GrabaPlan(Payroll(), plan);
        // Ends the in-progress state once the transaction is over, before the outcome is
        // inspected.
        enCurso.Termina();
        if (r.ok) {
            hecho = true;
            return;
        }
        cambiada = r.filaCambiada;
        f.fila = r.filaError;
        f.col = cols_.nombre;
        std::string que = "los datos";
        // filaError below 0 names no row. The message then speaks of the data in general, and the
        // cursor goes to the first data row.
        if (r.filaError >= 0) que += " de " + Grid->TextMatrix(r.filaError, cols_.nombre);
        f.mensaje = MensajeFallaGrabacion(que, r);
        if (f.fila < 0) f.fila = Grid->FixedRows();
    });
    if (hecho) return true;
    if (f.Hay()) {
        // A row index past the grid leaves the cursor where it is.
        if (f.fila < Grid->Rows()) {
            Grid->SetRow(f.fila);
            // A failure that names no column (-1) lands on the name column.
            Grid->SetCol(f.col >= 0 ? f.col : cols_.nombre);
        }
        // A search asks for a save first: the stored rows are offered here.
        if (cambiada)
            InformaFilaCambiada(f.mensaje, [this] { CargaYModo(); });
        else
            Informa({TipoAviso::Advertencia, f.mensaje});
    }
    return false;
}

void FrmGrillaRrHh::bt_Ok_Click() {
    // The window closes as Accepted only when the period boxes are ready and the save stored;
    // otherwise it stays open.
    if (CajasListasParaGrabar(this) && Graba()) accept();
}

void FrmGrillaRrHh::bt_Del_Click() {
    // A deletion is a change like any other: a search asks before dropping it.
    if (EliminaFilaRrHh(*Grid, cols_.idEmpl, cols_.nombre, cols_.clave, cols_.estado)) cambiado_ = true;
}

void FrmGrillaRrHh::bt_Prt_Click() {
    const int32_t f = Grid->FixedRows();
    // Nothing is printed when the first data row has no employee, as in an empty list.
    if (Grid->Rows() <= f || TrimBlanks(Grid->TextMatrix(f, cols_.idEmpl)).empty()) return;
    ImprimeListaRrHh(Grid, caption_, preguntaImpresion_.c_str(), false,
                     [this](std::vector<int32_t> anchos, bool apaisado) {
                         // In landscape the box column is narrowed by 2000 width units, not below
                         // 0 (3500 becomes 1500, 1200 becomes 0); in portrait it is dropped.
                         anchos[static_cast<size_t>(cols_.caja)] =
                             apaisado ? std::max(0, anchos[cols_.caja] - 2000) : 0;
                         return anchos;
                     });
}

// The heading carries the caption and the company's name on two lines.
void FrmGrillaRrHh::Bt_CopyExcel_Click() { GridToClip(*Grid, caption_ + "\r\n" + EmpresaActual.RazonSoc, true, false); }

void FrmGrillaRrHh::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    if (TeclaGrillaRrHh(keyCode, shift, *bt_Del, [this] { bt_Del_Click(); }, [this] { reject(); })) return;
    // The copy key works only while Buscar is disabled, that is while the grid matches the typed
    // name. Its heading has no company line, unlike the Copiar button's.
    if (!IsCopyKey(keyCode, shift) || Bt_Buscar->isEnabled()) return;
    GridToClip(*Grid, caption_, true, false);
}

void FrmGrillaRrHh::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // No editor opens when saving is not allowed or the row is out of range; kind keeps the value
    // the grid passed in.
    if (cargaFallida_ || !PuedeEditarRrHh(Payroll())) return;
    if (row < Grid->FixedRows() || row >= Grid->Rows()) return;
    // Yes/no columns never open an editor. A click toggles the value through CicloSiNoRh and marks
    // the row, and only on rows with an employee. A column given as -1 never matches.
    if (col == cols_.siNo1 || col == cols_.siNo2) {
        if (Grid->TextMatrix(row, cols_.idEmpl).empty()) return;
        Grid->SetTextMatrix(row, col, CicloSiNoRh(Grid->TextMatrix(row, col)));
        GridRowDel(*Grid, row, "U", cols_.clave, cols_.estado);
        cambiado_ = true;
        return;
    }
    const EditorCelda e = Editor(row, col);
    if (e.tipo == kEditorNinguno) return;
    kind = e.tipo;
    // A maximum of 0 means no limit of its own; 32767 is QLineEdit's default maximum.
    if (kind == kEditorTexto) Grid->TextEditor()->setMaxLength(e.maxLargo > 0 ? e.maxLargo : 32767);
    // Editing the last row of the list adds FilasNuevasAlFinal blank rows (1 unless overridden, 5
    // in FrmAntecedConducir), so there is always a row to type into next.
    if (!UnEmpleado() && row == Grid->Rows() - 1) Grid->SetRows(Grid->Rows() + FilasNuevasAlFinal());
}

void FrmGrillaRrHh::Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    if (col == cols_.nombre) {
        // The employee id comes from the combo's selected data, -1 when nothing is selected.
        const int32_t id = CbGetData(Grid->ColList(cols_.nombre), -1);
        // An employee already on another row is refused with a warning; cancel = 2 refuses the
        // edit.
        if (EmpleadoEnOtraFila(*Grid, row, cols_.nombre, cols_.idEmpl, id)) {
            Informa({TipoAviso::Advertencia, kMsgEmpleadoRepetido});
            cancel = 2;
            return;
        }
        // An id of 0 or below, meaning no pick, is refused without a message.
        if (id <= 0) {
            cancel = 2;
            return;
        }
        Grid->SetTextMatrix(row, cols_.idEmpl, std::to_string(id));
    }
    // The subclass's check runs for every column; for name edits it runs after the id is stored.
    if (!DespuesDeEditar(row, col, text)) {
        cancel = 2;
        return;
    }
    // Only accepted edits mark the row updated (state U) and set cambiado_.
    GridRowDel(*Grid, row, "U", cols_.clave, cols_.estado);
    cambiado_ = true;
}

void FrmGrillaRrHh::MuestraCelda() {
    // When the current row is a header or out of range, the box keeps its text.
    if (Grid->Row() < Grid->FixedRows() || Grid->Row() >= Grid->Rows()) return;
    // Set around setText so the box's textEdited handler does not mark the row for a value that is
    // only being shown.
    mostrandoCelda_ = true;
    // One-employee mode always shows the box column; otherwise the box mirrors whichever cell is
    // current.
    const int32_t col = UnEmpleado() ? cols_.caja : Grid->Col();
    if (col < Grid->Cols()) Tx_CurrCell->setText(QStr(Grid->TextMatrix(Grid->Row(), col)));
    mostrandoCelda_ = false;
}

void FrmGrillaRrHh::MarcaPrimeraFila() {
    const int32_t f = Grid->FixedRows();
    // Runs only in one-employee mode, where the first data row is the employee's, and only when
    // that row names someone.
    if (!UnEmpleado() || Grid->Rows() <= f || Grid->TextMatrix(f, cols_.nombre).empty()) return;
    // The box's whole text replaces the hidden box column on every keystroke, and the row is
    // marked updated.
    Grid->SetTextMatrix(f, cols_.caja, Utf8(Tx_CurrCell->text()));
    GridRowDel(*Grid, f, "U", cols_.clave, cols_.estado);
    cambiado_ = true;
}

}  // namespace qsr
