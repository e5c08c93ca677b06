// The frame of the monthly entry grid windows (see FrmEntradaMensual.h).
#include "ui/monthly/FrmEntradaMensual.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/EstadoLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "ui/monthly/VentanaMes.h"

namespace qsr {

namespace {

// Creates a named combo with a minimum width for the filter strip.
QComboBox* Combo(QWidget* parent, const char* nombre, int ancho) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setMinimumWidth(ancho);
    return c;
}

}  // namespace

FrmEntradaMensual::FrmEntradaMensual(QWidget* parent, Config cfg, int32_t idEmpl, int32_t mes, int32_t ano)
    : DialogoEdicion(parent), cfg_(std::move(cfg)), idEmpl_(idEmpl), mes_(mes), ano_(ano) {
    setObjectName(QString::fromLatin1(cfg_.nombre));
    setWindowTitle(QStr(cfg_.caption));
    setSizeGripEnabled(true);
    // The grids' widths are twips for a listing's small font (Arial 8,
    // whose metrics Liberation Sans shares), which they also print in.
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPointSize(8);
    setFont(letra);

    auto* raiz = new QVBoxLayout(this);
    filtros_ = new QHBoxLayout();
    if (cfg_.mensual) {
        cb_Ano = Combo(this, "cb_Ano", 70);
        cb_Mes = Combo(this, "cb_Mes", 110);
        Cb_CCosto = Combo(this, "Cb_CCosto", 200);
        Cb_CCosto->setToolTip(QStringLiteral("Centro de Costo asignado en el Sueldo del mes seleccionado"));
        bt_Buscar = BotonMes(this, "bt_Buscar", "Buscar");
        filtros_->addWidget(new QLabel(QStringLiteral("Año:"), this));
        filtros_->addWidget(cb_Ano);
        filtros_->addWidget(new QLabel(QStringLiteral("Mes:"), this));
        filtros_->addWidget(cb_Mes);
        filtros_->addWidget(new QLabel(QStringLiteral("C. Costo:"), this));
        filtros_->addWidget(Cb_CCosto);
        filtros_->addWidget(bt_Buscar);
    }
    // posFiltro_ is where subclasses insert their filters, just before Buscar: 6 in a monthly
    // window (three labels and three combos), 0 otherwise.
    posFiltro_ = filtros_->count() - (bt_Buscar ? 1 : 0);
    filtros_->addStretch();
    raiz->addLayout(filtros_);

    auto* centro = new QHBoxLayout();
    auto* izquierda = new QVBoxLayout();
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(600, 300);
    izquierda->addWidget(Grid, 1);
    if (cfg_.conInfo) {
        tx_Info = new QLineEdit(this);
        tx_Info->setObjectName(QStringLiteral("tx_Info"));
        izquierda->addWidget(tx_Info);
    }
    // bajoGrilla_ is the column under the grid where AgregaNota and AgregaBajoGrilla put their
    // widgets.
    bajoGrilla_ = izquierda;
    centro->addLayout(izquierda, 1);

    botones_ = new QVBoxLayout();
    if (cfg_.copia != ModoCopia::Ninguna) {
        Bt_Copy = BotonMes(this, "Bt_Copy", "&Copiar mes anterior");
        botones_->addWidget(Bt_Copy);
    }
    bt_Del = BotonMes(this, "bt_Del", "&Eliminar");
    bt_Prt = BotonMes(this, "bt_Prt", "&Imprimir");
    botones_->addWidget(bt_Del);
    botones_->addWidget(bt_Prt);
    if (cfg_.conCopiaExcel) {
        Bt_CopyExcel = BotonMes(this, "Bt_CopyExcel", "Copiar", "Copiar Excel");
        botones_->addWidget(Bt_CopyExcel);
    }
    // posBoton_ is where AgregaBoton inserts extra buttons: after the standard ones (2 to 4 of
    // them, by config) and before the stretch.
    posBoton_ = botones_->count();
    botones_->addStretch();
    La_nRec = new QLabel(this);
    La_nRec->setObjectName(QStringLiteral("La_nRec"));
    La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    botones_->addWidget(La_nRec);
    bt_Ok = BotonMes(this, "bt_Ok", "Aceptar");
    bt_Cerrar = BotonMes(this, cfg_.mensual ? "bt_Cerrar" : "bt_Cancel", "Cancelar");
    botones_->addWidget(bt_Ok);
    botones_->addWidget(bt_Cerrar);
    centro->addLayout(botones_);
    raiz->addLayout(centro, 1);

    // Every button except Cancelar runs through MuestraError, so an exception thrown by a handler
    // is shown to the user instead of leaving the slot.
    if (bt_Buscar) connect(bt_Buscar, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Buscar_Click(); }); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Ok_Click(); }); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Del_Click(); }); });
    if (Bt_Copy) connect(Bt_Copy, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_Copy_Click(); }); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Prt_Click(); }); });
    if (Bt_CopyExcel)
        connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_CopyExcel_Click(); }); });
    // A change to any filter combo goes to Filtro_Click, which ignores it while Inicia fills the
    // lists.
    for (QComboBox* c : {cb_Ano, cb_Mes, Cb_CCosto})
        if (c) connect(c, &QComboBox::currentIndexChanged, this, [this] { Filtro_Click(); });

    // The grid's events go to virtual members, so each subclass edits through BeforeEdit,
    // AfterEdit and EditKeyPress.
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) {
        Grid_AfterEdit(r, c, t, cancel);
    };
    Grid->OnEditKeyPress = [this](int16_t& key) { EditKeyPress(key); };
    // Column 0 (the employee list) is tied to the employee id column, but only when the config has
    // one.
    if (cfg_.colEmpl >= 0) Grid->SetColItem(0, cfg_.colEmpl);
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (!IsCopyKey(code, shift)) return;
        // The copy key copies while the copy button could (or, without one,
        // while the grid shows a search).
        if (Bt_CopyExcel ? Bt_CopyExcel->isEnabled() : (!bt_Buscar || !bt_Buscar->isEnabled()))
            MuestraError([this] { Bt_CopyExcel_Click(); });
    };
    Grid->OnEnterCell = [this] {
        // tx_Info shows the current cell's header text, and only while the cursor is inside the
        // grid.
        if (tx_Info && Grid->Row() < Grid->Rows() && Grid->Col() < Grid->Cols()) tx_Info->setText(QStr(TextoInfo()));
    };
    Grid->OnMouseMove = [this](int32_t, int32_t, int32_t, int32_t) {
        // The mouse row or column is negative off the cells; only cells inside the grid get a
        // tooltip.
        const int32_t r = GridMouseRow(*Grid), c = GridMouseCol(*Grid);
        if (r >= 0 && c >= 0 && r < Grid->Rows() && c < Grid->Cols()) GridToolTip(*Grid, ToolTipCelda(r, c));
    };
    resize(1000, 560);
}

FrmEntradaMensual::~FrmEntradaMensual() = default;

// Inicia is kept out of the constructor because InitGrid, LoadGrid and the other virtuals reach
// the subclass only after it is fully constructed.
void FrmEntradaMensual::Inicia() {
    // cargando_ keeps the combo changes made while the lists are filled from unloading the window
    // through Filtro_Click.
    cargando_ = true;
    MuestraError([this] {
        if (cfg_.mensual) {
            // The month given is used only when mes and ano are both positive: mes 3 and ano 2024
            // give 202403; otherwise 0 is passed.
            LlenaMesAno(cb_Mes, cb_Ano, mes_ > 0 && ano_ > 0 ? ano_ * 100 + mes_ : 0, 1);
            LlenaCCostos(Cb_CCosto);
        }
        InitGrid();
    });
    cargando_ = false;
    // It runs in its own MuestraError, so the first search is still tried even when filling the
    // lists failed.
    MuestraError([this] { CargaDatos(); });
}

void FrmEntradaMensual::CargaDatos() {
    if (cfg_.mensual) {
        bt_Buscar_Click();
        return;
    }
    // Non-monthly windows read the whole table, with no month filter, and record the keys shown.
    cargadas_ = FilasCargadas(cfg_.tabla, cfg_.campoClave);
    LoadGrid(false, PrimeraFila());
    TomaMostradas();
}

// Data rows start right below the fixed title rows.
int32_t FrmEntradaMensual::PrimeraFila() const { return Grid->FixedRows(); }

int32_t FrmEntradaMensual::AnoMes() const {
    if (!cfg_.mensual) return 0;
    // Year 2024 and month 3 give 202403; a window that is not monthly always reports 0.
    return CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
}

std::string FrmEntradaMensual::Celda(int32_t row, int32_t col) const { return Grid->TextMatrix(row, col); }

int32_t FrmEntradaMensual::Num(int32_t row, int32_t col) const { return CLngVb(Val(Celda(row, col))); }

void FrmEntradaMensual::Informa(const std::string& texto) const { qsr::Informa({TipoAviso::Advertencia, texto}); }

// ---- search and states ----

void FrmEntradaMensual::bt_Buscar_Click() {
    // A subclass can refuse the search through AntesDeBuscar, and then nothing changes.
    if (!AntesDeBuscar()) return;
    const int32_t anoMes = AnoMes();
    LlenaEmpleados(anoMes, CbGetData(Cb_CCosto, -1));
    // A search starts clean: the copy's deletion queue and the copy flag are cleared, and a closed
    // month makes the window read-only.
    cola_.Limpia();
    copiado_ = false;
    soloLectura_ = ChkMesCerrado(Payroll(), anoMes, true);
    // The month's stored rows as the save will check them, read before the
    // grid's own query: a change in between refuses a save instead of being
    // written over.
    cargadas_ = FilasCargadas(cfg_.tabla, cfg_.campoClave);
    // Only this company's rows of the searched month are recorded, so the save's checks cover
    // exactly what was loaded.
    cargadas_.Toma("AnoMes=? AND idEmpresa=?", {DbValue(anoMes), DbValue(EmpresaActual.idEmpresa)});
    LoadGrid(false, PrimeraFila());
    TomaMostradas();
    SetLoaded(true);
}

void FrmEntradaMensual::TomaMostradas() {
    if (cfg_.colClave < 0) return;
    std::vector<int64_t> claves;
    // Only positive keys are taken; rows added by a copy have no key yet.
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r)
        if (CeldaEntero(*Grid, r, cfg_.colClave) > 0) claves.push_back(CeldaEntero(*Grid, r, cfg_.colClave));
    cargadas_.TomaClaves(claves);
}

void FrmEntradaMensual::LlenaEmpleados(int32_t anoMes, int32_t idCCosto) {
    FillListaEmpl(Grid->ColList(0), Payroll(), true, false, true, idEmpl_, idCCosto, anoMes, true);
}

void FrmEntradaMensual::Filtro_Click() {
    if (cargando_) return;
    // A filter change unloads the window: Buscar is enabled and editing is off until the next
    // search.
    SetLoaded(false);
}

void FrmEntradaMensual::SetLoaded(bool b) {
    if (bt_Buscar) bt_Buscar->setEnabled(!b);
    if (Bt_CopyExcel) Bt_CopyExcel->setEnabled(b);
    // SetEditable also sets bt_Buscar, and in the same direction, so both calls agree.
    SetEditable(b);
}

void FrmEntradaMensual::SetEditable(bool b) {
    const bool priv = TienePriv(Payroll(), PrivIngRemu);
    SetFormEdit(this, priv);
    if (bt_Buscar) bt_Buscar->setEnabled(!b);
    bt_Prt->setEnabled(true);
    for (QComboBox* c : {cb_Ano, cb_Mes})
        if (c) SetLocked(c, false);
    if (tx_Info) TxtLock(tx_Info, true);
    // Saving, copying, deleting and grid edits need all three at once: PrivIngRemu, a month that
    // is not closed, and a loaded grid.
    const bool ok = priv && !soloLectura_ && b;
    bt_Ok->setEnabled(ok);
    if (Bt_Copy) Bt_Copy->setEnabled(ok);
    bt_Del->setEnabled(ok);
    Grid->SetLocked(!ok);
}

void FrmEntradaMensual::BloqueaFiltros() {
    // Once a row is edited, deleted or copied, month and year are locked so the pending rows stay
    // with the month they were loaded for; the cost centre is locked only when the config asks.
    filtrosBloqueados_ = true;
    for (QComboBox* c : {cb_Ano, cb_Mes})
        if (c) c->setEnabled(false);
    if (cfg_.bloqueaCCosto && Cb_CCosto) Cb_CCosto->setEnabled(false);
}

// ---- layout and loading ----

void FrmEntradaMensual::ArmaColumnas(int32_t filasTitulo, const std::vector<Columna>& visibles) {
    // cfg_.cols counts every column, hidden ones included; the visible ones are laid out from the
    // list, in order.
    Grid->SetCols(cfg_.cols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(filasTitulo);
    GridAlign(*Grid, false);
    std::vector<ColumnaGrilla> columnas;
    columnas.reserve(visibles.size());
    for (const Columna& v : visibles) columnas.push_back({v.ancho, v.alineacion, v.titulo, v.titulo2});
    DisponeColumnas(*Grid, columnas);
}

QLabel* FrmEntradaMensual::AgregaNota(const std::string& nombre, const std::string& texto, bool ajusta) {
    auto* l = new QLabel(QStr(texto), this);
    l->setObjectName(QStr(nombre));
    if (ajusta) l->setWordWrap(true);
    AgregaBajoGrilla(l);
    return l;
}

FiltroMensual FrmEntradaMensual::FiltroCarga(bool bCopia) const {
    const int32_t m = AnoMes();
    FiltroMensual f;
    // A copy reads the previous month, but primerDia stays the first day of the month shown.
    f.anoMes = bCopia ? AnoMesAnterior(m / 100, m % 100) : m;
    f.idCCosto = CbGetData(Cb_CCosto, -1);
    f.idEmpl = idEmpl_;
    f.copia = bCopia;
    f.primerDia = PrimerDia(m);
    return f;
}


void FrmEntradaMensual::IniciaCarga(int32_t filaInicio) {
    Grid->SetRedraw(false);
    // Rows past filaInicio are dropped, never the fixed rows; a copy that appends passes its
    // starting row so the rows above it stay.
    Grid->SetRows(std::max(filaInicio, Grid->FixedRows()));
}

int32_t FrmEntradaMensual::AgregaFila(bool bCopia, const std::string& nombre, double rut, int32_t idEmpl,
                                      int32_t clave) {
    const int32_t r = Grid->Rows();
    Grid->SetRows(r + 1);
    // Copied rows get state "I" and no key, so the save inserts them; loaded rows keep their
    // stored key.
    if (bCopia) {
        Grid->SetTextMatrix(r, cfg_.colEstado, "I");
    } else {
        Grid->SetTextMatrix(r, cfg_.colClave, std::to_string(clave));
    }
    Grid->SetTextMatrix(r, 0, ProperCase(nombre));
    if (cfg_.mensual) Grid->SetTextMatrix(r, 1, FmtRut(rut));
    if (cfg_.colEmpl >= 0) Grid->SetTextMatrix(r, cfg_.colEmpl, std::to_string(idEmpl));
    return r;
}

void FrmEntradaMensual::TerminaCarga(int32_t nFilas) {
    La_nRec->setText(QStr(Format(nFilas, "#,##0") + " "));
    // A read-only window gets no blank entry rows.
    GridAddRow(*Grid, soloLectura_ ? 0 : cfg_.filasExtra);
    const int32_t primera = PrimeraFila();
    if (primera < Grid->Rows()) {
        Grid->SetRow(primera);
        Grid->SetCol(0);
        Grid->SetTopRow(primera);
    }
    Grid->SetRedraw(true);
}

// ---- editing ----

void FrmEntradaMensual::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // In a closed month the subclass's BeforeEdit is skipped, and kind keeps the value the grid
    // passed in.
    if (cfg_.mensual && soloLectura_) return;
    BeforeEdit(row, col, kind);
}

void FrmEntradaMensual::Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    const auto& cifras = cfg_.colsCifra;
    // Cells in figure columns must read as a number before the subclass sees them; otherwise the
    // edit is rejected with cancel 2.
    if (std::find(cifras.begin(), cifras.end(), col) != cifras.end() && !CifraDeCelda(text)) {
        cancel = 2;
        return;
    }
    const bool marca = AfterEdit(row, col, text, cancel);
    // The row is marked when the subclass asks and the edit was accepted (cancel 0 or 1); with
    // marcaRechazada even a rejected edit marks the row.
    if (marca && (cancel <= 1 || cfg_.marcaRechazada)) MarcaFila(row);
}

bool FrmEntradaMensual::AfterEdit(int32_t, int32_t, std::string&, int16_t&) { return true; }

void FrmEntradaMensual::EditKeyPress(int16_t&) {}

bool FrmEntradaMensual::ColumnaEnOrden(int32_t row, int32_t col, const std::string& msg) {
    // Column 0 is always in order; any other column needs its left neighbour filled first.
    if (col <= 0 || !TrimBlanks(Celda(row, col - 1)).empty()) return true;
    Informa(msg);
    return false;
}

void FrmEntradaMensual::CodigoDeLista(int32_t row, int32_t col, int32_t colCodigo, int32_t porDefecto) {
    Grid->SetTextMatrix(row, colCodigo, std::to_string(CbGetData(Grid->ColList(col), porDefecto)));
}

void FrmEntradaMensual::EditaTexto(int32_t& kind, int32_t largo) {
    kind = kEditText;
    Grid->TextEditor()->setMaxLength(largo);
}

bool FrmEntradaMensual::AlternaMesSiguiente(int32_t row, int32_t col, const std::string& que, int32_t mesSig) {
    // The flag toggles: a filled cell is cleared without asking; an empty cell becomes "Si" only
    // after the user confirms. False only when the user declines.
    if (!Celda(row, col).empty()) {
        Grid->SetTextMatrix(row, col, "");
        return true;
    }
    if (!Confirma("¿Está seguro que desea mover " + que + " para " + FmtAnoMes(mesSig, 1) +
                      "?\r\nEste cambio afectará el cálculo de este mes y el siguiente.",
                  true))
        return false;
    Grid->SetTextMatrix(row, col, "Si");
    return true;
}

bool FrmEntradaMensual::FilaAnteriorIncompleta(int32_t row, std::initializer_list<int32_t> cols) const {
    // The first data row has no previous row, and a hidden row (height 0) does not count as
    // incomplete.
    if (row - 1 < PrimeraFila() || Grid->RowHeight(row - 1) <= 0) return false;
    for (int32_t c : cols)
        if (Celda(row - 1, c).empty()) return true;
    return false;
}

bool FrmEntradaMensual::EmpleadoEnOtraFila(int32_t row) const {
    return qsr::EmpleadoEnOtraFila(*Grid, row, 0, cfg_.colEmpl, CbGetData(Grid->ColList(0), -1));
}

int32_t FrmEntradaMensual::KindEmpleado(int32_t row) { return NoCambiarEmpl(Celda(row, cfg_.colClave)); }

void FrmEntradaMensual::EmpleadoElegido(int32_t row) {
    const int32_t id = CbGetData(Grid->ColList(0), -1);
    Grid->SetTextMatrix(row, cfg_.colEmpl, std::to_string(id));
    Grid->SetTextMatrix(row, 1, FmtRut(GetRutEmpl(Payroll(), id)));
}

void FrmEntradaMensual::MarcaFila(int32_t row) {
    // The row is marked "U" and five blank rows are kept below it; the filters then lock.
    GridRowDel(*Grid, row, "U", cfg_.colClave, cfg_.colEstado, true);
    if (cfg_.agregaFilas) GridAddRows(*Grid, row, 5);
    BloqueaFiltros();
}

// ---- delete ----

void FrmEntradaMensual::bt_Del_Click() { Borra(); }

void FrmEntradaMensual::Borra() {
    // With borraSoloLecturaPrimero the read-only notice comes even before a row is checked;
    // otherwise a blank row is ignored silently first.
    if (cfg_.borraSoloLecturaPrimero && soloLectura_) {
        Informa(cfg_.msgBorraSoloLectura);
        return;
    }
    const int32_t r = Grid->Row();
    if (r < PrimeraFila() || r >= Grid->Rows() || TrimBlanks(Celda(r, cfg_.colEmpl)).empty()) return;
    if (soloLectura_) {
        Informa(cfg_.msgBorraSoloLectura);
        return;
    }
    if (!Confirma(cfg_.msgBorraPregunta + "\r\n" + std::to_string(GridSelCount(*Grid)) + " filas.", true)) return;
    {
        RelojEspera reloj;
        // The selected rows are marked or removed by the grid helper, and the busy cursor lasts
        // only for that.
        GridDelSelRows(*Grid, cfg_.colEmpl, cfg_.colClave, cfg_.colEstado);
    }
    BloqueaFiltros();
}

// ---- copy from the previous month ----

int32_t FrmEntradaMensual::CuentaCopia(int32_t mesAnterior) {
    // Counts the previous month's rows of this table for the company's active employees only, the
    // same set a copy would bring.
    Consulta q("SELECT Count(*) as n FROM " + cfg_.tabla + " as t INNER JOIN Empleados ON t.idEmpresa="
               "Empleados.idEmpresa And t.idEmpl=Empleados.idEmpl WHERE t.AnoMes=? AND t.idEmpresa=? AND "
               "Empleados.Activo=1",
               {DbValue(mesAnterior), DbValue(EmpresaActual.idEmpresa)});
    return q.Lng("n");
}

bool FrmEntradaMensual::HayDatosCopia(int32_t mesAnterior) {
    if (CuentaCopia(mesAnterior) > 0) return true;
    qsr::Informa({TipoAviso::Advertencia, cfg_.msgSinDatosCopia});
    return false;
}

void FrmEntradaMensual::Bt_Copy_Click() {
    if (soloLectura_) {
        Informa(cfg_.msgCopiaSoloLectura);
        return;
    }
    // Some windows also check the private-role rule before copying.
    if (cfg_.copiaRolPrivado && !ChkCopiaRolPrivado(Payroll())) return;
    const int32_t anoMes = AnoMes();
    if (!HayDatosCopia(AnoMesAnterior(anoMes / 100, anoMes % 100))) return;

    const int32_t primera = PrimeraFila();
    // The first data row decides whether the month already shows rows.
    const bool hayFilas = primera < Grid->Rows() && !TrimBlanks(Celda(primera, 0)).empty();
    int32_t desde = primera;
    if (cfg_.copia == ModoCopia::Reemplaza) {
        if (hayFilas &&
            !Confirma("¡ATENCIÓN! Existen datos en este período, al copiar éstos se perderán.\r\n¿Desea continuar?", true))
            return;
        // Replace mode: every stored row shown is queued for deletion at save time, by employee id
        // or by its key, as colaPorEmpleado says, and the copy reloads from the first row.
        const int32_t col = cfg_.colaPorEmpleado ? cfg_.colEmpl : cfg_.colClave;
        for (int32_t r = primera; r < Grid->Rows(); ++r)
            if (!TrimBlanks(Celda(r, cfg_.colClave)).empty())
                cola_.Agrega(CeldaEntero(*Grid, r, col), cfg_.colEmpl >= 0 ? CeldaEntero(*Grid, r, cfg_.colEmpl) : 0,
                             Celda(r, 0));
    } else if (hayFilas) {
        // Append mode asks: Yes replaces, No appends after the existing rows, Cancel (the default
        // button) stops.
        const int16_t resp = MsgLog(
            "¡ATENCIÓN!\r\nExisten datos en este período.\r\n¿ Desea reemplazar los existentes ?\r\n"
            "Si elije No se agregarán a continuación de los existentes.",
            vbYesNoCancel | vbQuestion | vbDefaultButton3);
        if (resp == vbCancel) return;
        // Below the last row that held an employee and was not deleted before.
        for (int32_t r = primera; r < Grid->Rows(); ++r)
            if (!TrimBlanks(Celda(r, 0)).empty() && Grid->RowHeight(r) != 0) desde = r + 1;
        // With Yes only stored rows (those with a key) are marked "D"; the copied rows still load
        // from desde, below the existing ones.
        if (resp == vbYes) {
            for (int32_t r = primera; r < desde; ++r)
                if (!TrimBlanks(Celda(r, 0)).empty() && Grid->RowHeight(r) != 0 &&
                    !TrimBlanks(Celda(r, cfg_.colClave)).empty())
                    GridRowDel(*Grid, r, "D", cfg_.colClave, cfg_.colEstado, true);
        }
    }
    // With rows in rows 1 to 3 and one fixed row, desde is 4, so the copy starts right below them.
    LoadGrid(true, desde);
    copiado_ = true;
    BloqueaFiltros();
}

// ---- save ----

void FrmEntradaMensual::PreparaPlan(PlanGrabacion&) {}

// Returns false so a check can end with return Falla(...); it also selects the offending cell.
bool FrmEntradaMensual::Falla(const std::string& msg, int32_t row, int32_t col) {
    Informa(msg);
    GridSelRange(*Grid, row, col);
    return false;
}

void FrmEntradaMensual::AgregaSentencia(PlanGrabacion& plan, const FilaMarcada& f, SentenciaGrilla s) const {
    s.fila = f.fila;
    // Each statement carries its grid row and the employee-month it invalidates.
    s.invalida.push_back(MesDe(f));
    plan.sentencias.push_back(std::move(s));
}

MesEmpleado FrmEntradaMensual::MesDe(const FilaMarcada& f) const { return MesEmpleado{f.idEmpl, AnoMes(), f.nombre}; }

bool FrmEntradaMensual::SaveGrid() {
    // The save is on its way from the rows its statements look up.
    GuardadoEnCurso enCurso(DbSession.Db);
    // The guard marks the save as under way from here until SaveGrid ends it.
    return SaveGrid(enCurso);
}

bool FrmEntradaMensual::SaveGrid(GuardadoEnCurso& enCurso) {
    PlanGrabacion plan;
    plan.origen = cfg_.caption;
    const int32_t anoMes = AnoMes();
    // In monthly windows the copy's queued deletions come before everything else in the plan.
    if (cfg_.mensual)
        AgregaBorradoCola(plan, cfg_.tabla, cfg_.colaPorEmpleado ? "idEmpl" : cfg_.campoClave, cola_, anoMes,
                          EmpresaActual.idEmpresa);
    // Subclasses add statements that must precede the row statements.
    PreparaPlan(plan);
    // Deleted rows go before the new and changed ones, so that a row the
    // clerk deleted never stands in the way of one that takes its place.
    const std::vector<FilaMarcada> filas = FilasMarcadas(*Grid, cfg_.colEmpl, cfg_.colClave, cfg_.colEstado);
    for (const FilaMarcada& f : filas) {
        if (f.estado != 'D') continue;
        SentenciaGrilla s = BorraPorClave(cfg_.tabla, cfg_.campoClave, f.clave, EmpresaActual.idEmpresa);
        s.fila = f.fila;
        if (cfg_.mensual) s.invalida.push_back(MesDe(f));
        plan.sentencias.push_back(std::move(s));
        // Subclasses can add statements that go with each deleted row.
        SentenciasBorrado(f, plan);
    }
    for (const FilaMarcada& f : filas)
        if (f.estado != 'D') SentenciasFila(f, plan);
    // Every stored row the pass writes must still be as the search showed it.
    plan.cargadas = &cargadas_;
    // Stored rows that are updated or deleted are watched under their grid row, so a conflict can
    // point at that row.
    for (const FilaMarcada& f : filas)
        if ((f.estado == 'U' || f.estado == 'D') && f.clave > 0) plan.vigiladas.push_back({f.clave, f.fila});
    // Queued keys have no grid row any more, so they are watched with row -1; queues by employee
    // hold employee ids and are not watched.
    if (cfg_.mensual && !cfg_.colaPorEmpleado)
        for (int32_t id : cola_.Ids()) plan.vigiladas.push_back({id, -1});
    const ResultadoGrabacion r = GrabaPlan(Payroll(), plan);
    // Stored or given up: the failure's box and a reload are no part of it.
    enCurso.Termina();
    if (!r.ok) {
        std::string m = MensajeFallaGrabacion(cfg_.queSeGraba, r);
        // A commit whose answer never came has no failing row.
        const bool conFila = !r.incierta && r.filaError >= PrimeraFila() && r.filaError < Grid->Rows();
        if (conFila && !TrimBlanks(Celda(r.filaError, 0)).empty())
            m += "\r\n\r\nLa fila que no se pudo grabar es la de " + TrimBlanks(Celda(r.filaError, 0)) + ".";
        if (conFila) GridSelRange(*Grid, r.filaError, 0);
        // When a watched row changed since the search, the user is told and offered a reload
        // through CargaDatos.
        if (r.filaCambiada)
            InformaFilaCambiada(m, [this] { CargaDatos(); });
        else
            Informa(m);
        return false;
    }
    return true;
}

void FrmEntradaMensual::bt_Ok_Click() { GrabaYCierra(); }

bool FrmEntradaMensual::HayCambiosSinGrabar() {
    // Windows without a state column never report pending changes.
    return cfg_.colEstado >= 0 && !soloLectura_ && bt_Ok->isEnabled() &&
           HayFilasMarcadas(*Grid, cfg_.colEstado);
}

bool FrmEntradaMensual::GrabaYCierra() {
    if (Grid->IsEditing()) Grid->CommitEdit();
    // An enabled Buscar means nothing is loaded, so there is nothing to save and the window stays
    // open.
    if (bt_Buscar && bt_Buscar->isEnabled()) return false;
    // The save is on its way from its checks (the savings windows' read the
    // month's stored rows) until its transaction is over.
    GuardadoEnCurso enCurso(DbSession.Db);
    if (!ValidaGrid()) return false;
    bool ok = false;
    {
        RelojEspera reloj;
        ok = SaveGrid(enCurso);
    }
    if (!ok) return false;
    // rc_ 1 records that the dialog closed after a save; DespuesDeGrabar runs before the dialog
    // closes.
    rc_ = 1;
    DespuesDeGrabar();
    accept();
    return true;
}

void FrmEntradaMensual::SentenciasBorrado(const FilaMarcada&, PlanGrabacion&) {}

// ---- clipboard and print ----

std::string FrmEntradaMensual::TituloCopia() const {
    // Lines are separated by CRLF, and each tab puts the value in the next column once pasted into
    // a spreadsheet.
    std::string t = cfg_.caption + "\r\n" + EmpresaActual.RazonSoc;
    if (!cfg_.mensual) return t;
    t += "\r\nMes: \t" + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText());
    if (cfg_.tituloCCosto) t += "\r\nC. Costo: \t" + Utf8(Cb_CCosto->currentText());
    return t;
}

void FrmEntradaMensual::Bt_CopyExcel_Click() {
    if (Bt_CopyExcel && !Bt_CopyExcel->isEnabled()) return;
    GridToClip(*Grid, TituloCopia(), false, false);
}

std::vector<std::string> FrmEntradaMensual::TitulosImpresion() const {
    if (!cfg_.mensual) return {cfg_.caption};
    return {cfg_.caption, Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())};
}

void FrmEntradaMensual::bt_Prt_Click() {
    const int32_t primera = PrimeraFila();
    if (primera >= Grid->Rows() || TrimBlanks(Celda(primera, 0)).empty()) return;
    // Any answer but 0 from the printer choice ends without printing.
    if (SelPrinter(false, false) != 0) return;
    ImprimeGrilla([this](ClsPrtFlxGrid& prt) {
        prt.Grid = Grid;
        prt.SetTitulos(TitulosImpresion());
        std::vector<int32_t> anchos;
        // Each column's print width comes from AnchoImpresion, which subclasses can override; the
        // default is the screen width.
        for (int32_t c = 0; c < Grid->Cols(); ++c) anchos.push_back(AnchoImpresion(c));
        prt.SetColWi(anchos);
        prt.SetTotal({});
        prt.NTotLines = 0;
    });
}

int32_t FrmEntradaMensual::AnchoImpresion(int32_t col) const { return Grid->ColWidth(col); }

std::string FrmEntradaMensual::TextoInfo() const { return GridHeaderText(*Grid); }

// No tooltip by default; subclasses return the text for a cell.
std::string FrmEntradaMensual::ToolTipCelda(int32_t, int32_t) const { return std::string(); }

// ---- layout ----

void FrmEntradaMensual::AgregaFiltro(QWidget* w) {
    // Before "Buscar" and the stretch that ends the strip.
    filtros_->insertWidget(posFiltro_++, w);
}

// posBoton_ moves forward, so buttons are added in the order they are inserted, after the earlier
// ones.
void FrmEntradaMensual::AgregaBoton(QPushButton* b) { botones_->insertWidget(posBoton_++, b); }

QPushButton* FrmEntradaMensual::AgregaBoton(const char* nombre, const char* caption, const char* tip,
                                            std::function<void()> alPulsar) {
    QPushButton* b = BotonMes(this, nombre, caption, tip);
    AgregaBoton(b);
    // Exceptions from the handler become a warning instead of escaping the click.
    if (alPulsar)
        connect(b, &QPushButton::clicked, this, [this, f = std::move(alPulsar)] {
            try {
                f();
            } catch (const std::exception& e) {
                Informa(e.what());
            }
        });
    return b;
}

void FrmEntradaMensual::AgregaBajoGrilla(QWidget* w) { bajoGrilla_->addWidget(w); }

void FrmEntradaMensual::Rellena() {
    // There is nothing to pad while minimized or while the grid has no data rows.
    if (isMinimized() || !Grid || Grid->Rows() <= Grid->FixedRows()) return;
    // Pad only when the rows no longer fill the grid.
    int32_t alto = 0;
    for (int32_t r = 0; r < Grid->Rows(); ++r) alto += Grid->RowHeight(r);
    // Rows of 15 pixels, 20 of them (300), in a 400-pixel grid add three blank rows, or none when
    // the window is read-only.
    if (alto < Grid->Height()) GridAddRow(*Grid, soloLectura_ ? 0 : 3);
}

void FrmEntradaMensual::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only configs with redimensiona pad on resize; every window pads once when shown.
    if (cfg_.redimensiona) Rellena();
}

void FrmEntradaMensual::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The grid has its shown height only now.
    Rellena();
}

}  // namespace qsr
