// The monthly cost-centre shares window (see FrmPartCCostos.h).
#include "ui/costcentres/FrmPartCCostos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "costcentres/ModCCostosAdv.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtText.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "ui/costcentres/FrmTrCCostosAdv.h"

namespace qsr {

namespace {

constexpr const char* kCaptionPartCCostos = "Ingreso de Participaciones por Centro de Costo";
// Four employee columns (id, name, total %, row state) are followed by ten groups of six columns
// per centre: 4 + 10 × 6 = 64.
constexpr int kCols = 64;
// Colour given to the total cell when a row's percentages do not add up to 100.
constexpr uint32_t kAzul = 0xFF0000;

// Gives a column's place inside its six-column group, counting from column 4. The offsets hold the
// centre id (0), description (1), ">>" picker (2), percentage (3), pair state (4) and stored
// record id (5). Column 11 gives (11 − 4) % 6 = 1, a description, and Base(11) = 10, that group's
// id column. The result only means something from column 4 on.
int Pos(int32_t col) { return (col - 4) % 6; }
int32_t Base(int32_t col) { return col - Pos(col); }


}  // namespace

FrmPartCCostos::FrmPartCCostos(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName("FrmPartCCostos");
    setWindowTitle(QStr(kCaptionPartCCostos));
    Grid = new FEd3Grid(this);
    Grid->setObjectName("Grid");
    Bt_Copy = Boton(this, "Bt_Copy", "&Copiar mes anterior");
    bt_Del = Boton(this, "bt_Del", "&Eliminar", "Eliminar registro seleccionado");
    Bt_CCostos = Boton(this, "Bt_CCostos", "Centros de Costo");
    bt_Prt = Boton(this, "bt_Prt", "&Imprimir");
    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar", "Copiar Excel");
    bt_Aceptar = Boton(this, "bt_Aceptar", "Aceptar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    bt_Buscar = Boton(this, "bt_Buscar", "Buscar");
    auto* bt_Calculadora = Boton(this, "bt_Calculadora", "Calculadora");
    Tx_Nombre = new QLineEdit(this);
    Tx_Nombre->setToolTip(
        QStr("Para buscar ingrese apellido(s), nombre(s) o parte de ellos. Dejar en blanco para listar todos."));
    Tx_Cargo = new QLineEdit(this);
    Tx_Cargo->setToolTip(QStr("Para buscar ingrese cargo o parte de él. Dejar en blanco para listar todos."));
    cb_Ano = new QComboBox(this);
    cb_Ano->setObjectName("cb_Ano");
    cb_Mes = new QComboBox(this);
    cb_Mes->setObjectName("cb_Mes");
    Cb_NCCostos = new QComboBox(this);
    Cb_NCCostos->setObjectName("Cb_NCCostos");
    Tx_CurrCell = new QLineEdit(this);
    Tx_CurrCell->setReadOnly(true);
    La_nRec = new QLabel(this);
    La_nRec->setObjectName("La_nRec");

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStr("Nombre:"), this));
    busca->addWidget(Tx_Nombre);
    busca->addWidget(new QLabel(QStr("Cargo:"), this));
    busca->addWidget(Tx_Cargo);
    busca->addWidget(new QLabel(QStr("Año:"), this));
    busca->addWidget(cb_Ano);
    busca->addWidget(new QLabel(QStr("Mes:"), this));
    busca->addWidget(cb_Mes);
    busca->addWidget(bt_Buscar);
    busca->addWidget(bt_Calculadora);
    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {Bt_Copy, bt_Aceptar, bt_Del, bt_Cerrar, bt_Prt, Bt_CopyExcel, Bt_CCostos}) botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(La_nRec);
    auto* centro = new QHBoxLayout;
    centro->addWidget(Grid, 1);
    centro->addLayout(botones);
    auto* pie = new QHBoxLayout;
    pie->addWidget(Tx_CurrCell, 1);
    pie->addWidget(new QLabel(QStr("Ver "), this));
    pie->addWidget(Cb_NCCostos);
    pie->addWidget(new QLabel(QStr("centros de costo por empleado"), this));
    auto* v = new QVBoxLayout(this);
    v->addLayout(busca);
    v->addLayout(centro, 1);
    v->addLayout(pie);
    resize(1100, 600);

    // Column 1 is edited through this employee list. The selected item's data becomes the row's id
    // in AfterEdit.
    listaEmpl_ = Grid->ColList(1);
    const int32_t am = EmpresaActual.AnoMes;
    // Filled here for the company's open month. Each search refills it for the month in the
    // selectors.
    FillListaEmpl(listaEmpl_, Payroll(), true, false, true, 0, -1, am, true);
    Grid->SetColItem(1, 0);
    // With no open month (AnoMes not above 0), -1 is passed to both selectors.
    CbFillMeses(cb_Mes, am > 0 ? am % 100 : -1);
    FillCbAno(cb_Ano, am > 0 ? am / 100 : -1, 1);
    // Between 2 and 10 centre groups can be shown per employee, starting from the session's stored
    // count.
    for (int n = 2; n <= 10; ++n) CbAddItem(Cb_NCCostos, std::to_string(n), n, false);
    CbSelData(Cb_NCCostos, CCAdv().NCCostosPorEmpl);

    Grid->SetCols(kCols);
    Grid->SetRows(2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    GridAlign(*Grid, true);
    // Column 0 (employee id) and column 3 (row state) stay hidden.
    const int32_t anchosEmpl[] = {0, 3000, 600, 0};
    const char* titulosEmpl[] = {"", "Empleado", "% Total", ""};
    for (int c = 0; c < 4; ++c) {
        Grid->SetColWidth(c, anchosEmpl[c]);
        Grid->SetTextMatrix(0, c, titulosEmpl[c]);
    }
    // In every group, the id, state and record-id columns stay hidden. The description, picker and
    // percentage widths are set by AplicaNCCostos.
    for (int k = 0; k < 10; ++k) {
        const int32_t c = ColGrupo(k);
        Grid->SetColWidth(c, 0);
        Grid->SetColWidth(c + 4, 0);
        Grid->SetColWidth(c + 5, 0);
    }

    // Without PrivIngRemu the form goes read-only. The search, print and calculator buttons, the
    // month selectors and the two search fields still stay usable.
    const bool puede = TienePriv(Payroll(), PrivIngRemu);
    SetFormEdit(this, puede);
    for (QPushButton* w : {bt_Buscar, bt_Prt, bt_Calculadora}) w->setEnabled(true);
    for (QComboBox* c : {cb_Ano, cb_Mes}) c->setEnabled(true);
    TxtLock(Tx_Nombre, false);
    TxtLock(Tx_Cargo, false);

    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& k) { BeforeEdit(r, c, k); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& a) { AfterEdit(r, c, t, a); };
    Grid->OnEditKeyPress = [this](int16_t& k) {
        // Percentage cells accept digits with a decimal point and sign. Description cells accept
        // code characters, upper-cased unless the filter has already dropped the key.
        const int p = Grid->Col() >= 4 ? Pos(Grid->Col()) : -1;
        if (p == 3) {
            KeyDecimalSigno(k);
        } else if (p == 1) {
            KeyCodigo(k);
            if (k) KeyUpper(k);
        }
    };
    Grid->OnEnterCell = [this] { Tx_CurrCell->setText(QStr(Grid->TextMatrix(Grid->Row(), Grid->Col()))); };
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    connect(Cb_NCCostos, &QComboBox::activated, this, [this] { AplicaNCCostos(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    connect(bt_Aceptar, &QPushButton::clicked, this, [this] { bt_Aceptar_Click(); });
    // Cancelar drops what is not saved without a question.
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    connect(bt_Calculadora, &QPushButton::clicked, this, [] { OpenCalc(); });
    connect(Bt_CCostos, &QPushButton::clicked, this, [this] { FrmTrCCostosAdv::FView(this); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] {
        GridToClip(*Grid,
                   std::string(kCaptionPartCCostos) + "\r\n" + EmpresaActual.RazonSoc + "\r\nMes: \t" + Utf8(cb_Mes->currentText()) +
                       " " + Utf8(cb_Ano->currentText()),
                   false, false);
    });
    connect(bt_Prt, &QPushButton::clicked, this, [this] {
        // There is nothing to print when the first data row has no employee id.
        if (TrimBlanks(Grid->TextMatrix(1, 0)).empty()) return;
        if (SelPrinter(false, false) != 0) return;
        // Up to three centres per employee fit across a portrait page.
        const int16_t antes = CbGetData(Cb_NCCostos, 10) < 4 ? PrtPortrait() : PrtLandscape();
        ImprimeGrilla([this](ClsPrtFlxGrid& p) {
            p.Grid = Grid;
            p.SetTitulos({kCaptionPartCCostos, Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
            std::vector<int32_t> anchos;
            for (int32_t c = 0; c < Grid->Cols(); ++c) anchos.push_back(Grid->ColWidth(c));
            p.SetColWi(anchos);
            p.SetTotal({});
            p.NTotLines = 0;
            // The first two columns, id and name, are passed to the printout as FixedCols.
            p.FixedCols = 2;
        });
        // The orientation set above is temporary. antes keeps what was returned before printing,
        // and 1 or 2 picks the call that puts it back.
        if (antes == 1) PrtPortrait();
        if (antes == 2) PrtLandscape();
    });
    // The window opens already showing the selected month.
    bt_Buscar_Click();
}

int32_t FrmPartCCostos::Muestra(QWidget* parent) {
    FrmPartCCostos f(parent);
    f.exec();
    return 2;
}

bool FrmPartCCostos::HayCambiosSinGrabar() {
    // A closed month, or a clerk without the privilege, has nothing to lose. Otherwise, pending
    // deletions in the queue or any row marked in column 3 count as unsaved.
    if (bMesCerrado_ || !TienePriv(Payroll(), PrivIngRemu)) return false;
    return !cola_.Vacia() || HayFilasMarcadas(*Grid, 3);
}

// Year × 100 + month from the selectors, the same key the loaders take.
int32_t FrmPartCCostos::MesSelectores() const { return CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1); }

// AplicaNCCostos and FilasGrilla treat everything from the first row without a name onwards as
// blank.
int32_t FrmPartCCostos::UltimaFila() const {
    int32_t r = Grid->FixedRows();
    while (r < Grid->Rows() && !TrimBlanks(Grid->TextMatrix(r, 1)).empty()) ++r;
    return r;  // the first row without an employee
}

void FrmPartCCostos::bt_Buscar_Click() {
    RelojEspera reloj;
    const int32_t m = MesSelectores();
    FillListaEmpl(listaEmpl_, Payroll(), true, false, true, 0, -1, m, true);
    try {
        bMesCerrado_ = ChkMesCerrado(Payroll(), m, true);
    } catch (const QsrError&) {
        bMesCerrado_ = true;  // unknown: nothing may be changed
    }
    // Deletions queued for the rows being replaced are dropped along with them.
    cola_.Limpia();
    // The month's stored pairs, read before the search's own query: a change
    // another clerk makes in between refuses a save instead of being
    // written over.  Unread, nothing may be saved.
    cargadas_ = FilasCargadas();
    try {
        cargadas_ = TomaParticipaciones(Payroll(), m);
    } catch (const QsrError& e) {
        MsgLog("No se pudo leer la lista.\r\n\r\n" + std::string(e.what()), vbExclamation);
        // A failed read locks the month just like a closed one.
        bMesCerrado_ = true;
    }
    // A plain load, not a copy, so mesMostrado_ follows the selectors.
    CargaParticipaciones(false);
}

void FrmPartCCostos::CargaParticipaciones(bool copia) {
    const int32_t m = MesSelectores();
    FiltroPartCCosto filtro{Utf8(Tx_Nombre->text()), Utf8(Tx_Cargo->text())};
    const std::vector<FilaPartCCosto> filas = qsr::CargaParticipaciones(Payroll(), m, copia, filtro);
    // Only a plain load moves mesMostrado_. A copy stays tied to the month it was made for.
    if (!copia) mesMostrado_ = m;
    Grid->SetRedraw(false);
    Grid->SetRows(Grid->FixedRows());
    for (const FilaPartCCosto& f : filas) {
        Grid->SetRows(Grid->Rows() + 1);
        const int32_t r = Grid->Rows() - 1;
        Grid->SetTextMatrix(r, 0, std::to_string(f.idEmpl));
        Grid->SetTextMatrix(r, 1, f.nombre);
        // Copied rows arrive marked "U" and their pairs "I", so everything a copy brings is
        // pending for the save. Loaded rows and pairs arrive unmarked.
        Grid->SetTextMatrix(r, 3, copia ? "U" : "");
        // Every group gets its picker arrow first. The pairs then fill groups from the left, pair
        // k into group k.
        for (int k = 0; k < 10; ++k) Grid->SetTextMatrix(r, ColGrupo(k) + 2, ">>");
        for (size_t k = 0; k < f.pares.size(); ++k) {
            const ParCCosto& p = f.pares[k];
            const int32_t c = ColGrupo(int(k));
            Grid->SetTextMatrix(r, c, std::to_string(p.idCCosto));
            Grid->SetTextMatrix(r, c + 1, p.descripcion);
            Grid->SetTextMatrix(r, c + 3, Format(p.porcentaje, "#,##0.00"));
            Grid->SetTextMatrix(r, c + 4, copia ? "I" : "");
            // A pair with no stored record id leaves the cell empty rather than writing 0.
            Grid->SetTextMatrix(r, c + 5, p.idEmplCCosto > 0 ? std::to_string(p.idEmplCCosto) : "");
        }
        Totaliza(r);
        // The largest number of pairs any loaded employee has had; this is the floor
        // AplicaNCCostos enforces.
        maxCCostosEmpl_ = std::max<int32_t>(maxCCostosEmpl_, int32_t(f.pares.size()));
    }
    La_nRec->setText(QStr(" " + Format(double(filas.size()), "#,##0")));
    // GridAddRow is passed 0 for a closed month and 5 for an open one.
    GridAddRow(*Grid, bMesCerrado_ ? 0 : 5);
    AplicaNCCostos();
    // The cursor on a cell the clerk sees, so that F2 and typing open it at
    // once (the hidden key column it starts on opens nothing).
    if (Grid->Rows() > Grid->FixedRows()) {
        Grid->SetRow(Grid->FixedRows());
        Grid->SetCol(1);
    }
    Grid->SetRedraw(true);
}

void FrmPartCCostos::AplicaNCCostos() {
    const int32_t n = CbGetData(Cb_NCCostos, 10);
    // The shown count can't drop below the largest loaded count, or pairs would sit in hidden
    // columns. For example, with an employee holding 4 pairs and 3 chosen, the warning shows and 4
    // is selected.
    if (n < maxCCostosEmpl_) {
        MsgLog("Cantidad de centros de costo inválido. Hay más de " + std::to_string(n) +
                   " centros de costo ingresados por empleado.",
               vbExclamation);
        CbSelData(Cb_NCCostos, maxCCostosEmpl_);
    }
    // Read again, since the check above may have changed the selection.
    const int32_t shown = CbGetData(Cb_NCCostos, 10);
    const int32_t ultima = UltimaFila();
    // Groups beyond the shown count get width 0 and lose their headers. Their data cells keep
    // their contents.
    for (int k = 0; k < 10; ++k) {
        const int32_t c = ColGrupo(k);
        const bool ver = k < shown;
        Grid->SetColWidth(c + 1, ver ? 1500 : 0);
        Grid->SetColWidth(c + 2, ver ? 250 : 0);
        Grid->SetColWidth(c + 3, ver ? 600 : 0);
        Grid->SetColAlignment(c + 1, 1);
        Grid->SetColAlignment(c + 2, 4);
        Grid->SetColAlignment(c + 3, 7);
        Grid->SetTextMatrix(0, c + 1, ver ? "C. Costo " + std::to_string(k + 1) : "");
        Grid->SetTextMatrix(0, c + 3, ver ? "%" : "");
        // Only rows up to the last employee get the picker arrow, so the blank rows below stay
        // empty.
        for (int32_t r = Grid->FixedRows(); r < ultima; ++r) Grid->SetTextMatrix(r, c + 2, ver ? ">>" : "");
    }
}

void FrmPartCCostos::Totaliza(int32_t row) {
    float t = 0;
    for (int k = 0; k < 10; ++k) t += static_cast<float>(ValDbl(Grid->TextMatrix(row, ColGrupo(k) + 3)));
    Grid->SetTextMatrix(row, 2, Format(t, "#,##0.00"));
    // The total is compared after rounding to hundredths, so float error doesn't matter: 33.33 +
    // 33.33 + 33.34 counts as 100, while 60 + 30 = 90 is coloured with kAzul.
    GridFmtCells(*Grid, row, "FC", std::round(t * 100) == 10000 ? 0 : kAzul, 2, 2);
}

void FrmPartCCostos::MarcaPar(int32_t row, int32_t c, const char* estado) {
    // The same helper that marks a whole row through columns 0 and 3 is given the pair's record-id
    // and state columns here.
    GridRowDel(*Grid, row, estado, c + 5, c + 4, false);
}

void FrmPartCCostos::LimpiaPar(int32_t row, int32_t c, bool borraDescripcion) {
    // The id becomes "0" instead of empty and the pair is marked "D", so FilasGrilla still sends
    // it to the save.
    Grid->SetTextMatrix(row, c, "0");
    if (borraDescripcion) Grid->SetTextMatrix(row, c + 1, "");
    MarcaPar(row, c, "D");
}

// Once anything is pending, the month selectors and search fields are locked, so the grid can't be
// reloaded or saved under another month. true only disables the selectors; false also passes them
// through SetLocked.
void FrmPartCCostos::BloqueaMes(bool deshabilita) {
    for (QComboBox* c : {cb_Ano, cb_Mes}) {
        if (deshabilita) {
            c->setEnabled(false);
        } else {
            SetLocked(c, true);
            c->setEnabled(false);
        }
    }
    TxtLock(Tx_Nombre, true);
    TxtLock(Tx_Cargo, true);
    bt_Buscar->setEnabled(false);
}

void FrmPartCCostos::PasoFila(int32_t row) {
    GridRowDel(*Grid, row, "U", 0, 3, false);
    // Editing the last row appends five more rows, so there is always a row below to go on with.
    if (row == Grid->Rows() - 1) GridAddRows(*Grid, Grid->Rows(), 5);
    BloqueaMes(false);
}

void FrmPartCCostos::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Starts as no editor; only the cases below open one.
    kind = kEditNone;
    if (bMesCerrado_ || row < Grid->FixedRows()) return;
    // Before an employee may be chosen here, the row above must have an employee and a description
    // in column 5, the first group's description place.
    const bool anteriorIncompleta =
        row > Grid->FixedRows() &&
        (TrimBlanks(Grid->TextMatrix(row - 1, 1)).empty() || TrimBlanks(Grid->TextMatrix(row - 1, 5)).empty());
    if (col == 1) {
        if (anteriorIncompleta) {
            MsgLog("Registro anterior incompleto.", vbExclamation);
            return;
        }
        kind = kEditList;
        return;
    }
    // Fixed columns other than the name never open, and neither does any group cell on a row
    // without an employee.
    if (col < 4 || TrimBlanks(Grid->TextMatrix(row, 0)).empty()) return;
    // Groups fill from left to right: each cell needs what stands before it.
    int32_t c1 = -1, c2 = -1;
    // Walks left from the cell over visible columns only: c1 is the nearest and c2 the next. For
    // the second group's description (column 11) these are the first group's percentage (9) and
    // picker (8). The second group's picker (12) gets its own description (11) and the first
    // group's percentage (9).
    for (int32_t c = col - 1; c >= 4 && c2 < 0; --c) {
        if (Grid->ColWidth(c) <= 0) continue;
        if (c1 < 0) {
            c1 = c;
        } else {
            c2 = c;
        }
    }
    // No visible column lies to the left, as for the first description (column 5), so both checks
    // fall on the employee name.
    if (c1 < 0) c1 = c2 = 1;
    // Only one was found, as for the first picker (column 6) with its description at 5, so the
    // second check falls on the employee id, which is already known to be filled.
    if (c2 < 0) c2 = 0;
    const int p = Pos(col);
    const bool vacio1 = TrimBlanks(Grid->TextMatrix(row, c1)).empty();
    const bool vacio2 = TrimBlanks(Grid->TextMatrix(row, c2)).empty();
    if (p == 2) {
        // The picker opens the centre tree instead of an in-cell editor, and only when c2 is
        // filled. So the second group's picker needs the first group's percentage.
        if (!vacio2) EligeCCosto(row, col);
        return;
    }
    // A description or percentage needs both cells before it to be filled.
    if (vacio1 || vacio2) return;
    if (p == 1) {
        kind = kEditText;
        // Centre names are typed up to 15 characters, and percentages up to 6.
        Grid->TextEditor()->setMaxLength(15);
    } else if (p == 3) {
        kind = kEditText;
        Grid->TextEditor()->setMaxLength(6);
    }
}

void FrmPartCCostos::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    // Starts at 1; each refusal below sets 2 instead.
    cancel = 1;
    if (col == 1) {
        const int32_t idEmpl = CbGetData(listaEmpl_, 0);
        // An employee already on another row is refused. An emptied name skips the check.
        if (!TrimBlanks(text).empty() && EmpleadoEnOtraFila(*Grid, row, 1, 0, idEmpl)) {
            MsgLog("Ya existe este empleado en la lista", vbExclamation);
            cancel = 2;
            return;
        }
        Grid->SetTextMatrix(row, 0, std::to_string(idEmpl));
        for (int k = 0; k < 10; ++k) {
            const int32_t c = ColGrupo(k);
            Grid->SetTextMatrix(row, c + 2, ">>");
            // A cleared pair stays a deletion: only pairs with a centre move.
            if (CeldaEntero(*Grid, row, c) > 0 && CeldaEntero(*Grid, row, c + 5) > 0) MarcaPar(row, c, "U");
        }
        PasoFila(row);
        return;
    }
    const int32_t c = Base(col);
    const int p = Pos(col);
    if (p == 1) {
        // An emptied name clears the pair: the id goes to 0 and is marked "D", the percentage is
        // erased and the total recomputed.
        text = TrimBlanks(text);
        if (text.empty()) {
            LimpiaPar(row, c, false);
            Grid->SetTextMatrix(row, c + 3, "");
            Totaliza(row);
            PasoFila(row);
            return;
        }
        int32_t id = 0;
        std::string d;
        // The typed name must match a centre. The cell then shows that centre's description in
        // place of the name, and its id goes into the group's id column.
        if (!BuscaCCostoPorNombre(Payroll(), text, id, d)) {
            MsgLog("Nombre de Centro de Costo inválido.", vbExclamation);
            cancel = 2;
            return;
        }
        // A centre may appear only once per row; the group being edited is left out of the
        // comparison.
        for (int k = 0; k < 10; ++k) {
            if (ColGrupo(k) != c && CeldaEntero(*Grid, row, ColGrupo(k)) == id) {
                MsgLog("Este centro de costo ya está ingresado en esta línea.", vbExclamation);
                cancel = 2;
                return;
            }
        }
        text = d;
        Grid->SetTextMatrix(row, c, std::to_string(id));
        MarcaPar(row, c, "U");
        PasoFila(row);
        return;
    }
    // A percentage that doesn't pass CifraDeCelda is refused.
    if (p == 3 && !CifraDeCelda(text)) {
        cancel = 2;
        return;
    }
    // Only percentage cells reach this point. An empty one clears the whole pair, description
    // included.
    if (TrimBlanks(text).empty()) {
        LimpiaPar(row, c, true);
    } else {
        // Rewritten with two decimals and thousands separators, so 12.5 becomes 12.50.
        text = Format(ValDbl(text), "#,##0.00");
        Grid->SetTextMatrix(row, col, text);
        MarcaPar(row, c, "U");
    }
    Totaliza(row);
    PasoFila(row);
}

void FrmPartCCostos::EligeCCosto(int32_t row, int32_t col) {
    int32_t id = 0;
    std::string codigo, descrip, nombre;
    // Nothing happens unless the tree returns 1, meaning a centre was chosen.
    if (FrmTrCCostosAdv::FSelect(this, id, codigo, descrip, nombre, true) != 1) return;
    const int32_t c = Base(col);
    // The same once-per-row rule as for a typed name.
    for (int k = 0; k < 10; ++k) {
        if (ColGrupo(k) != c && CeldaEntero(*Grid, row, ColGrupo(k)) == id) {
            MsgLog("Este centro de costo ya está ingresado en esta línea.", vbExclamation);
            return;
        }
    }
    Grid->SetTextMatrix(row, c + 1, descrip);
    Grid->SetTextMatrix(row, c, std::to_string(id));
    MarcaPar(row, c, "U");
    PasoFila(row);
}

void FrmPartCCostos::bt_Del_Click() {
    // A closed month refuses deletions outright.
    if (bMesCerrado_) {
        MsgLog("No puede eliminar registros de participación, porque ya han sido utilizados para la emisión de reportes "
               "o el período aún no ha sido creado.",
               vbExclamation);
        return;
    }
    const int32_t r = Grid->Row();
    if (r < Grid->FixedRows() || TrimBlanks(Grid->TextMatrix(r, 1)).empty()) return;
    if (!Confirma("¿Está seguro de eliminar el detalle de participación por centro de costo de " +
                      Grid->TextMatrix(r, 1) + " ?",
                  true))
        return;
    // The row is only marked "D" here; its stored data goes with the save under Aceptar.
    GridRowDel(*Grid, r, "D", 0, 3, true);
    BloqueaMes(false);
}

void FrmPartCCostos::Bt_Copy_Click() {
    if (bMesCerrado_) {
        MsgLog("No puede copiar participaciones en centros de costo anteriores al mes actual, ya fueron utilizadas en "
               "algún proceso o no se ha creado período.",
               vbExclamation);
        return;
    }
    // The previous month is counted from the month shown, not from the selectors.
    if (CuentaMesAnterior(Payroll(), mesMostrado_) == 0) {
        MsgLog("No existen datos en el mes anterior para copiar", vbExclamation);
        return;
    }
    // Rows already shown would be replaced. After a confirmation, each employee among them is
    // queued in cola_, which the save receives.
    if (!TrimBlanks(Grid->TextMatrix(Grid->FixedRows(), 0)).empty()) {
        if (!Confirma("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.\r\n¿Desea continuar?",
                      true))
            return;
        for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
            const int32_t id = CeldaEntero(*Grid, r, 0);
            if (id > 0) cola_.Agrega(id, id, Grid->TextMatrix(r, 1));
        }
    }
    // The copy goes into the month shown, whatever the selectors say now.
    CbSelData(cb_Ano, mesMostrado_ / 100);
    CbSelData(cb_Mes, mesMostrado_ % 100);
    // Loaded as a copy, so every row and pair comes marked for saving.
    CargaParticipaciones(true);
    // true: the selectors are only disabled, not locked.
    BloqueaMes(true);
}

std::vector<FilaPartCCosto> FrmPartCCostos::FilasGrilla() const {
    std::vector<FilaPartCCosto> filas;
    // Only rows before the first nameless one are sent.
    for (int32_t r = Grid->FixedRows(); r < UltimaFila(); ++r) {
        FilaPartCCosto f;
        f.idEmpl = CeldaEntero(*Grid, r, 0);
        f.nombre = Grid->TextMatrix(r, 1);
        const std::string e = TrimBlanks(Grid->TextMatrix(r, 3));
        // A state is its first character, or 0 when the cell is empty.
        f.estado = e.empty() ? 0 : e[0];
        for (int k = 0; k < 10; ++k) {
            const int32_t c = ColGrupo(k);
            ParCCosto p;
            p.idCCosto = CeldaEntero(*Grid, r, c);
            p.descripcion = Grid->TextMatrix(r, c + 1);
            p.porcentaje = ValDbl(Grid->TextMatrix(r, c + 3));
            // Tells an empty percentage apart from a typed 0.
            p.conPorcentaje = !TrimBlanks(Grid->TextMatrix(r, c + 3)).empty();
            const std::string pe = TrimBlanks(Grid->TextMatrix(r, c + 4));
            p.estado = pe.empty() ? 0 : pe[0];
            p.idEmplCCosto = CeldaEntero(*Grid, r, c + 5);
            // Groups that were never used are left out. A cleared pair (id 0, marked "D") is still
            // sent.
            if (p.idCCosto == 0 && p.estado == 0 && p.idEmplCCosto == 0) continue;
            f.pares.push_back(p);
        }
        filas.push_back(std::move(f));
    }
    return filas;
}

bool FrmPartCCostos::bt_Aceptar_Click() {
    const std::vector<FilaPartCCosto> filas = FilasGrilla();
    std::string m;
    // A non-negative result is the offending row, counted from the first data row; the cursor goes
    // there.
    const int32_t mala = ValidaParticipaciones(filas, m);
    if (mala >= 0) {
        MsgLog(m, vbExclamation);
        GridGoRow(*Grid, Grid->FixedRows() + mala, true);
        return false;
    }
    const int16_t n = static_cast<int16_t>(CbGetData(Cb_NCCostos, 10));
    // The pairs read at search time go along, so a row changed by someone else since then refuses
    // the save.
    const ResultadoGrabacion r =
        GrabaPlan(Payroll(), PlanParticipaciones(Payroll(), mesMostrado_, filas, cola_, n, &cargadas_));
    if (!r.ok) {
        // When a row was changed elsewhere, the clerk is told, and a callback is given that runs
        // the search again.
        if (r.filaCambiada)
            InformaFilaCambiada(MensajeFallaGrabacion("las participaciones", r),
                                [this] { bt_Buscar_Click(); });
        else
            MsgLog(MensajeFallaGrabacion("las participaciones", r), vbExclamation);
        // Stored or not, nobody knows: the number of columns the session
        // keeps follows the company's row as it is now.  A read that fails
        // as well is only logged: the clerk has been told what to do.
        if (r.incierta) {
            try {
                LoadCfgCCostosAdv(Payroll());
            } catch (const std::exception& e) {
                WriteLog("FrmPartCCostos: " + std::string(e.what()));
            }
        }
        return false;
    }
    // The session's count changes only after a successful save.
    CCAdv().NCCostosPorEmpl = n;
    // Closes the window once the save has succeeded.
    accept();
    return true;
}

}  // namespace qsr
