// The human-resources register window (see FrmRegistroRrHh.h).
#include "ui/hr/FrmRegistroRrHh.h"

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
#include "app/EmpConfig.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtText.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FEd3Grid.h"
#include "ui/FrmCalendar.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "ui/hr/FrmGrillaRrHh.h"

namespace qsr {

namespace {

// Asked by a search only when cambiado_ is set; answering no returns and leaves the grid and its
// unsaved rows as they are.
constexpr const char* kPreguntaBuscarRegistroRrHh =
    "Antes de realizar una búsqueda, es necesario grabar los datos ingresados.\r\n\r\n¿Desea continuar?";
constexpr const char* kAyudaNombreRegistroRrHh =
    "Para buscar, ingrese apellido(s), nombre(s) o parte de ellos. Dejar en blanco para listar todos.";

// Today as the day count the date helpers take; it feeds the default period, the load and the
// environment the checks receive.
int32_t HoyRegistroRrHh() { return static_cast<int32_t>(Today()); }

}  // namespace

// Builds the search bar, then the shared grid body, wires the grid's callbacks, fills the grid's
// lists and runs a first search, so the window opens with rows already loaded. The period boxes
// exist only when the register has a period; otherwise Tx_Desde and Tx_Hasta stay null, and every
// later use of them sits behind a periodo check.
FrmRegistroRrHh::FrmRegistroRrHh(QWidget* parent, const RegistroRrHhDef& def, int32_t idEmpl)
    : DialogoEdicion(parent), def_(def), idEmpl_(idEmpl) {
    setObjectName(QString::fromUtf8(def.nombreVentana));
    setWindowTitle(QString::fromUtf8(def.caption));
    auto* raiz = new QVBoxLayout(this);

    Fr_Buscar = new QFrame(this);
    Fr_Buscar->setObjectName(QStringLiteral("Fr_Buscar"));
    auto* busca = new QHBoxLayout(Fr_Buscar);
    auto* Label1 = new QLabel(QStringLiteral("Nombre:"), Fr_Buscar);
    tx_Nombre = new QLineEdit(Fr_Buscar);
    tx_Nombre->setObjectName(QStringLiteral("tx_Nombre"));
    tx_Nombre->setToolTip(QString::fromUtf8(kAyudaNombreRegistroRrHh));
    busca->addWidget(Label1);
    busca->addWidget(tx_Nombre, 1);
    // Editing the name re-enables Buscar, which ModoEdicion turns off after every load; unlike a
    // year edit, a name edit does not set cambiado_.
    connect(tx_Nombre, &QLineEdit::textEdited, this, [this] { bt_Buscar->setEnabled(true); });
    if (def.periodo != PeriodoRrHh::Ninguno) {
        Tx_Desde = new QLineEdit(Fr_Buscar);
        Tx_Desde->setObjectName(QStringLiteral("Tx_Desde"));
        Tx_Hasta = new QLineEdit(Fr_Buscar);
        Tx_Hasta->setObjectName(QStringLiteral("Tx_Hasta"));
        busca->addWidget(new QLabel(QString::fromUtf8(def.etiquetaDesde), Fr_Buscar));
        busca->addWidget(Tx_Desde);
        // Indexed like the boxes below: 0 for Desde, 1 for Hasta; both stay null for a period in
        // years.
        QPushButton* fechas[2] = {nullptr, nullptr};
        if (def.periodo == PeriodoRrHh::Fecha) {
            fechas[0] = new QPushButton(QStringLiteral("..."), Fr_Buscar);
            fechas[0]->setObjectName(QStringLiteral("Bt_Fecha_0"));
            busca->addWidget(fechas[0]);
        }
        busca->addWidget(new QLabel(QStringLiteral("hasta:"), Fr_Buscar));
        busca->addWidget(Tx_Hasta);
        if (def.periodo == PeriodoRrHh::Fecha) {
            fechas[1] = new QPushButton(QStringLiteral("..."), Fr_Buscar);
            fechas[1]->setObjectName(QStringLiteral("Bt_Fecha_1"));
            busca->addWidget(fechas[1]);
        }
        QLineEdit* cajas[2] = {Tx_Desde, Tx_Hasta};
        for (int i = 0; i < 2; ++i) {
            QLineEdit* caja = cajas[i];
            if (def.periodo == PeriodoRrHh::Fecha) {
                SetupDateBox(caja);
                caja->setMaximumWidth(110);
                fechas[i]->setAutoDefault(false);
                fechas[i]->setMaximumWidth(28);
                // The calendar writes its date into the box; only a result of 1 enables Buscar.
                connect(fechas[i], &QPushButton::clicked, this, [this, caja] {
                    FrmCalendar cal(this);
                    if (cal.TxSelDate(caja, true, false) == 1) bt_Buscar->setEnabled(true);
                });
                connect(caja, &QLineEdit::textEdited, this, [this] { bt_Buscar->setEnabled(true); });
            } else {
                // Years: a typed year is normalised by the check before the
                // next search, so it counts as a change to confirm.
                caja->setMaximumWidth(60);
                caja->setMaxLength(4);
                connect(caja, &QLineEdit::textEdited, this, [this] {
                    bt_Buscar->setEnabled(true);
                    cambiado_ = true;
                });
            }
        }
    }
    // Created after the period boxes so it ends the search row; the lambdas above read bt_Buscar
    // only when they fire, by which time it is set.
    bt_Buscar = Boton(Fr_Buscar, "bt_Buscar", "Buscar");
    busca->addWidget(bt_Buscar);
    raiz->addWidget(Fr_Buscar);

    // The grid and its buttons come from the shared builder; they are copied into members so the
    // handlers below can reach them.
    const CuerpoRrHh cuerpo = ArmaCuerpoRrHh(this, raiz, def.etiquetaCaja);
    Grid = cuerpo.Grid;
    bt_Del = cuerpo.bt_Del;
    bt_Prt = cuerpo.bt_Prt;
    Bt_CopyExcel = cuerpo.Bt_CopyExcel;
    bt_Ok = cuerpo.bt_Ok;
    bt_Cerrar = cuerpo.bt_Cerrar;
    La_nRec = cuerpo.La_nRec;
    Lb_CurrCell = cuerpo.Lb_CurrCell;
    Tx_CurrCell = cuerpo.Tx_CurrCell;

    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    // Cancelar drops what is not saved without a question.
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    connect(Tx_CurrCell, &QLineEdit::textEdited, this, [this] { Tx_CurrCell_Change(); });
    // The grid reports edits, cell moves and keys through these callbacks, which route them to
    // this window's handlers.
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    Grid->OnEnterCell = [this] { Grid_EnterCell(); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };
    Grid->OnEditKeyPress = [this](int16_t& key) { Grid_EditKeyPress(key); };

    // Columns and lists are prepared before the first load at the end of the constructor.
    MuestraError([this] { PreparaGrilla(); });
    // For one employee the search bar is hidden: the query then filters by idEmpl_ alone and the
    // period stays 0 to 0.
    if (UnEmpleado()) {
        Fr_Buscar->hide();
        if (def_.compacto) {
            // One record edited on one line; its long text in the box below.
            for (QWidget* w : std::initializer_list<QWidget*>{bt_Del, Bt_CopyExcel, bt_Prt, La_nRec}) w->hide();
            // Width 0 hides the long-text column; its text is edited only through Tx_CurrCell,
            // which ModoEdicion unlocks in this mode alone.
            Grid->SetColWidth(def_.colLarga, 0);
            Grid->SetTextMatrix(0, def_.colLarga, "");
            Grid->SetTextMatrix(1, def_.colLarga, "");
            const ColRrHh* larga = def_.Col(def_.colLarga);
            // The box is limited to the column's length when the definition gives one above 0.
            if (larga && larga->largo > 0) Tx_CurrCell->setMaxLength(larga->largo);
            Grid->setMinimumHeight(90);
            Grid->setMaximumHeight(110);
            resize(900, 260);
        } else {
            resize(1000, 480);
        }
    } else {
        resize(1000, 520);
        // Only the all-employees view gets a default period; the one-employee load ignores the
        // boxes.
        PeriodoPorDefecto();
    }
    // The first search: cambiado_ is still false, so it loads without asking.
    bt_Buscar_Click();
}

FrmRegistroRrHh::~FrmRegistroRrHh() = default;

EntornoRrHh FrmRegistroRrHh::Entorno() const {
    EntornoRrHh e;
    e.hoy = HoyRegistroRrHh();
    e.validaRut = EmpConfig.ValidaRut != 0;
    e.unEmpleado = UnEmpleado();
    return e;
}

void FrmRegistroRrHh::PreparaGrilla() {
    PreparaRegistroRrHh(def_, *Grid);
    LlenaEmpleadosRrHh(Grid->ColList(kRegNombre), idEmpl_);
    // The name column is paired with kRegIdEmpl, as each list below is paired with its colDato.
    Grid->SetColItem(kRegNombre, kRegIdEmpl);
    for (const ColRrHh& c : def_.cols) {
        if (c.tipo == TipoColRrHh::Lista) {
            // Only the cost-centre column of the company-history register lists the payroll's cost
            // centres; every other list uses the items its column defines.
            const bool ccostos = def_.id == RegistroRrHh::HistorialEmpresa && c.col == his::CCosto;
            LlenaItemsRrHh(Grid->ColList(c.col), ccostos ? ItemsCCostosRrHh(Payroll()) : ItemsColRrHh(c));
            // A list's value is its code: the cost centres are listed by
            // description, which two may share.
            Grid->SetColItem(c.col, c.colDato);
        } else if (c.tipo == TipoColRrHh::Combo) {
            QComboBox* combo = Grid->ColCombo(c.col);
            // Cleared before refilling, so preparing the grid again does not duplicate the
            // suggestions.
            combo->clear();
            for (const std::string& s : SugerenciasRrHh(Payroll(), def_, c.col)) combo->addItem(QStr(s));
        }
    }
}

// Dates run from three months back to today; years run from Y-3 to Y for the current year Y, four
// years inclusive.
void FrmRegistroRrHh::PeriodoPorDefecto() {
    const int32_t hoy = HoyRegistroRrHh();
    if (def_.periodo == PeriodoRrHh::Fecha) {
        TxSetDate(Tx_Desde, TresMesesAtras(hoy));
        TxSetDate(Tx_Hasta, hoy);
    } else if (def_.periodo == PeriodoRrHh::Ano) {
        int y = 0, m = 0, d = 0;
        // Splits the day count into year, month and day; only the year is used.
        CivilFromDays(hoy, y, m, d);
        Tx_Desde->setText(QString::number(y - 3));
        Tx_Hasta->setText(QString::number(y));
    }
}

void FrmRegistroRrHh::bt_Buscar_Click() {
    // An open editor is committed first, so the typed text is in the grid before the boxes are
    // checked and any save runs.
    if (Grid->IsEditing()) Grid->CommitEdit();
    // The period searched (and a save asked for first) is the one the
    // boxes show.
    if (!CajasListasParaGrabar(this)) return;
    // Answering no, or a refused save, returns without reloading, so the grid and its marks stay
    // as they are.
    if (cambiado_) {
        if (!Confirma(kPreguntaBuscarRegistroRrHh)) return;
        if (!Graba()) return;
    }
    CargaYModo();
}

// Reads the period, reloads the grid, then resets cambiado_ and the buttons; it is also the reload
// offered after a save refused for a row changed since the load.
void FrmRegistroRrHh::CargaYModo() {
    int32_t desde = 0, hasta = 0;
    if (!UnEmpleado() && def_.periodo == PeriodoRrHh::Fecha) {
        desde = TxDateVal(Tx_Desde, false);
        hasta = TxDateVal(Tx_Hasta, false);
    } else if (!UnEmpleado() && def_.periodo == PeriodoRrHh::Ano) {
        // Years are read here as typed; only Graba passes them through NormalizaAnos, which is why
        // a typed year sets cambiado_.
        desde = static_cast<int32_t>(ValDbl(Utf8(Tx_Desde->text())));
        hasta = static_cast<int32_t>(ValDbl(Utf8(Tx_Hasta->text())));
    }
    CargaRrHh r;
    MuestraError([&] {
        // The rows the search may show, read before its own query: a change
        // another clerk makes in between refuses a save instead of being
        // written over.
        cargadas_ = FilasCargadas(def_.tabla, "Id");
        // Always limited to the current company, then to the employee, or to the period field
        // between both bounds, inclusive as BETWEEN is.
        std::string donde = "idEmpresa=?";
        DbParams p{DbValue(EmpresaActual.idEmpresa)};
        if (UnEmpleado()) {
            donde += " AND idEmpl=?";
            p.push_back(DbValue(idEmpl_));
        } else if (def_.periodo != PeriodoRrHh::Ninguno) {
            donde += std::string(" AND ") + def_.campoPeriodo + " BETWEEN ? AND ?";
            p.push_back(DbValue(desde));
            p.push_back(DbValue(hasta));
        }
        try {
            cargadas_.Toma(donde, p);
        } catch (const std::exception& e) {
            r.error = e.what();  // a failed load: nothing may be saved
            return;
        }
        r = CargaRegistroRrHh(Payroll(), def_, *Grid, idEmpl_, desde, hasta, Utf8(tx_Nombre->text()), HoyRegistroRrHh());
        // Only after a good load are the shown rows recorded by their kRegId for the save's check.
        if (r.ok) TomaMostradasRrHh(cargadas_, *Grid, kRegId);
    });
    // cargaFallida_ blocks editing, saving and the close question until a later load succeeds.
    cargaFallida_ = !r.ok;
    if (!r.ok) {
        // The grid is cut back to its header rows, so nothing half-loaded stays visible.
        Grid->SetRows(Grid->FixedRows());
        if (!r.error.empty()) Informa({TipoAviso::Advertencia, "No se pudo leer la lista.\r\n\r\n" + r.error});
    }
    La_nRec->setText(QStr(Format(r.filas, "#,##0") + " "));
    if (r.ok && UnEmpleado() && def_.compacto && r.filas == 0) {
        // The employee's row, ready to be written after the first edit.
        QComboBox* cb = Grid->ColList(kRegNombre);
        const int32_t f = Grid->Rows();
        Grid->SetRows(f + 1);
        // With no entry in the name list the row is added blank, without name or id.
        if (cb->count() > 0) {
            // The list was filled with idEmpl_ in PreparaGrilla; its first entry names the row.
            Grid->SetTextMatrix(f, kRegNombre, Utf8(cb->itemText(0)));
            Grid->SetTextMatrix(f, kRegIdEmpl, std::to_string(idEmpl_));
        }
    }
    // Puts the cursor on the first data row's name, so Grid_EnterCell below shows that row's long
    // text.
    if (Grid->Rows() > Grid->FixedRows()) Grid->Select(Grid->FixedRows(), kRegNombre, Grid->FixedRows(), kRegNombre);
    // Reset after every load, the added blank row included, which stays unmarked until its first
    // edit.
    cambiado_ = false;
    ModoEdicion();
    Grid_EnterCell();
}

// Editing needs a good load and the payroll permission; print, copy and close stay on either way,
// while Buscar stays off until a name, period or calendar edit enables it.
void FrmRegistroRrHh::ModoEdicion() {
    const bool edita = !cargaFallida_ && PuedeEditarRrHh(Payroll());
    SetFormEdit(this, edita);
    bt_Del->setEnabled(edita);
    bt_Ok->setEnabled(edita);
    bt_Buscar->setEnabled(false);
    bt_Prt->setEnabled(true);
    Bt_CopyExcel->setEnabled(true);
    bt_Cerrar->setEnabled(true);
    // The box is writable only in the compact one-employee view; elsewhere it only shows the
    // current row's long text.
    TxtLock(Tx_CurrCell, !(UnEmpleado() && def_.compacto && edita));
}

// ParseAno's results are written back, so the boxes show the years the next search will use.
void FrmRegistroRrHh::NormalizaAnos() {
    if (def_.periodo != PeriodoRrHh::Ano || UnEmpleado()) return;
    const int32_t desde = ParseAno(Utf8(Tx_Desde->text()));
    const int32_t hasta = ParseAno(Utf8(Tx_Hasta->text()));
    Tx_Desde->setText(QString::number(desde));
    Tx_Hasta->setText(QString::number(hasta));
    if (hasta < desde) {
        // Only a warning: the rows are still checked and saved.
        Informa({TipoAviso::Advertencia, "El orden de los años es inválido."});
        Tx_Hasta->setFocus();
    }
}

// Answers DialogoEdicion's close question: only rows marked in the state column count, not
// cambiado_, so a period edit alone asks nothing on close.
bool FrmRegistroRrHh::HayCambiosSinGrabar() {
    if (cargaFallida_ || !PuedeEditarRrHh(Payroll())) return false;
    return HayFilasMarcadas(*Grid, def_.ColEstado());
}

bool FrmRegistroRrHh::Graba() {
    if (Grid->IsEditing()) Grid->CommitEdit();
    // A failed load or missing permission refuses the save with no message; bt_Ok_Click then
    // leaves the window open.
    if (cargaFallida_ || !PuedeEditarRrHh(Payroll())) return false;
    NormalizaAnos();
    FallaRrHh f;
    bool hecho = false, cambiada = false;
    MuestraError([&] {
        // The check runs first; a fault returns before any database work, keeping its row and
        // message in f.
        f = ChequeaRegistroRrHh(def_, *Grid, Entorno());
        if (f.Hay()) return;
        RelojEspera reloj;
        PlanGrabacion plan = PlanRegistroRrHh(Payroll(), def_, *Grid);
        // Ties the plan to the rows recorded at load time and to the grid's ids and states; this
        // is how the save learns of rows changed since.
        VigilaRrHh(plan, cargadas_, *Grid, kRegId, kRegNombre, def_.ColEstado());
        const ResultadoGrabacion r = GrabaPlan(Payroll(), plan);
        if (r.ok) {
            hecho = true;
            return;
        }
        cambiada = r.filaCambiada;
        // Without a row to blame, the first data row is selected; the name column is always the
        // one chosen.
        f.fila = r.filaError >= 0 ? r.filaError : Grid->FixedRows();
        f.col = kRegNombre;
        std::string que = "los datos";
        // A refused row names its employee in the message, as in "los datos de" followed by the
        // name.
        if (r.filaError >= 0) que += " de " + Grid->TextMatrix(r.filaError, kRegNombre);
        f.mensaje = MensajeFallaGrabacion(que, r);
    });
    if (hecho) return true;
    if (f.Hay()) {
        // Selected only while the row still exists in the grid.
        if (f.fila < Grid->Rows()) GridSelRange(*Grid, f.fila, f.col);
        // A search asks for a save first: the stored rows are offered here.
        if (cambiada)
            InformaFilaCambiada(f.mensaje, [this] { CargaYModo(); });
        else
            Informa({TipoAviso::Advertencia, f.mensaje});
    }
    return false;
}

void FrmRegistroRrHh::bt_Ok_Click() {
    // The dialog is accepted only after a successful save, so FEdit returns 1 only then.
    if (CajasListasParaGrabar(this) && Graba()) accept();
}

void FrmRegistroRrHh::bt_Del_Click() {
    // A deletion is a change like any other: a search asks before dropping it.
    if (EliminaFilaRrHh(*Grid, kRegIdEmpl, kRegNombre, kRegId, def_.ColEstado())) cambiado_ = true;
}

void FrmRegistroRrHh::bt_Prt_Click() {
    const int32_t f = Grid->FixedRows();
    // Nothing prints without a data row or when the first row has no stored id, as with the blank
    // row of an employee without records.
    if (Grid->Rows() <= f || TrimBlanks(Grid->TextMatrix(f, kRegId)).empty()) return;
    ImprimeListaRrHh(Grid, def_.caption, def_.preguntaImpresion, def_.imprimeApaisado,
                     [this](std::vector<int32_t> anchos, bool apaisado) {
                         return AnchosImpresionRrHh(def_, anchos, apaisado);
                     });
}

void FrmRegistroRrHh::Bt_CopyExcel_Click() {
    // The clipboard title is the caption, then the company name on a new line.
    GridToClip(*Grid, std::string(def_.caption) + "\r\n" + EmpresaActual.RazonSoc, true, false);
}

void FrmRegistroRrHh::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // Delete and Esc go to the shared key routine first; Esc calls reject, the same path as
    // closing the window.
    if (TeclaGrillaRrHh(keyCode, shift, *bt_Del, [this] { bt_Del_Click(); }, [this] { reject(); })) return;
    // The copy key copies only while Buscar is off, that is while the grid matches its search
    // boxes.
    if (!IsCopyKey(keyCode, shift) || bt_Buscar->isEnabled()) return;
    GridToClip(*Grid, def_.caption, true, false);
}

// While a cell is edited, keys are filtered by column type: dates, whole numbers and RUTs; other
// columns take any key.
void FrmRegistroRrHh::Grid_EditKeyPress(int16_t& key) {
    const ColRrHh* c = def_.Col(Grid->Col());
    if (!c) return;
    if (c->tipo == TipoColRrHh::Fecha) KeyFecha(key);
    if (c->tipo == TipoColRrHh::Numero) KeyEntero(key);
    if (c->tipo == TipoColRrHh::Rut) KeyRut(key);
}

void FrmRegistroRrHh::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // With a failed load or no permission, kind is left as the grid passed it.
    if (cargaFallida_ || !PuedeEditarRrHh(Payroll())) return;
    const AntesEdicionRrHh a = AntesDeEditarRrHh(def_, *Grid, row, col, Entorno());
    if (!a.mensaje.empty()) Informa({TipoAviso::Advertencia, a.mensaje});
    if (a.alterna) cambiado_ = true;
    if (a.editor.tipo == kEditorNinguno) return;
    kind = a.editor.tipo;
    // The text editor is shared by all columns, so each edit resets its limit: the column's
    // length, or 32767 when it has none.
    if (kind == kEditorTexto) Grid->TextEditor()->setMaxLength(a.editor.maxLargo > 0 ? a.editor.maxLargo : 32767);
}

void FrmRegistroRrHh::Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    const ColRrHh* c = def_.Col(col);
    if (!c) return;
    int32_t dato = -1;
    // Employee and list columns pass the chosen item's data; every other column passes -1.
    if (c->tipo == TipoColRrHh::Empleado || c->tipo == TipoColRrHh::Lista) dato = CbGetData(Grid->ColList(col), -1);
    const DespuesEdicionRrHh r = DespuesDeEditarRrHh(def_, *Grid, row, col, text, dato, Entorno());
    if (!r.mensaje.empty()) Informa({TipoAviso::Advertencia, r.mensaje});
    // cancel takes the check's answer; 2 returns before anything is marked changed.
    cancel = r.respuesta;
    if (r.respuesta == 2) return;
    // A value to correct stays as typed in the cell (the grid keeps only
    // what it accepts).
    if (r.respuesta == 4) Grid->SetTextMatrix(row, col, text);
    // A typed suggestion joins the combo's list when it is missing there.
    if (r.sugerencia) CbAddIfMissing(Grid->ColCombo(col), text);
    if (r.colSelecciona >= 0) GridSelRange(*Grid, row, r.colSelecciona);
    cambiado_ = true;
    // Keeps the box below in step when the current row's long-text cell was edited in the grid;
    // mostrandoCelda_ is raised around setText, and Tx_CurrCell_Change ignores changes while it is
    // set.
    if (col == def_.colLarga && row == Grid->Row()) {
        mostrandoCelda_ = true;
        Tx_CurrCell->setText(QStr(text));
        mostrandoCelda_ = false;
    }
}

void FrmRegistroRrHh::Grid_EnterCell() {
    const int32_t row = Grid->Row();
    bool ayuda = false;
    // The date tooltip appears only on the register's date-help columns and is cleared elsewhere.
    for (int32_t c : def_.colsAyudaFecha) ayuda = ayuda || c == Grid->Col();
    GridToolTip(*Grid, ayuda ? kAyudaFecha : "");
    // Outside the data rows, or with no long-text column, the box keeps its previous text.
    if (row < Grid->FixedRows() || row >= Grid->Rows() || def_.colLarga < 0) return;
    mostrandoCelda_ = true;
    Tx_CurrCell->setText(QStr(Grid->TextMatrix(row, def_.colLarga)));
    mostrandoCelda_ = false;
}

void FrmRegistroRrHh::Tx_CurrCell_Change() {
    // The box edits the current row's long-text cell itself, so what is
    // typed survives a move to another cell and is what the save writes.
    if (mostrandoCelda_ || def_.colLarga < 0) return;
    const int32_t row = Grid->Row();
    // Header rows, rows past the end and rows without a name are ignored, so typing in the box
    // never edits an empty row.
    if (row < Grid->FixedRows() || row >= Grid->Rows() || Grid->TextMatrix(row, kRegNombre).empty()) return;
    Grid->SetTextMatrix(row, def_.colLarga, Utf8(Tx_CurrCell->text()));
    // Marks the row "U" in the register's state column, which the save and HayCambiosSinGrabar
    // read.
    GridRowDel(*Grid, row, "U", kRegId, def_.ColEstado(), true);
    cambiado_ = true;
}

}  // namespace qsr
