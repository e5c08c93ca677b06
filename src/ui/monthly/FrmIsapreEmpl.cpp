// The health-plan window (see FrmIsapreEmpl.h).
#include "ui/monthly/FrmIsapreEmpl.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/GrabaMes.h"
#include "monthly/SueldosColumnas.h"
#include "monthly/IsapreEmp.h"
#include "payroll/EstadoLiq.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ClsCombo.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/monthly/VentanaMes.h"

namespace qsr {

namespace {

constexpr const char* kCaptionIsapreEmpl = "Imposiciones en Salud";
// The margin is shared with the base class; the margin and the button column's width drive the
// layout in resizeEvent.
constexpr int kMargenIsapreEmpl = GrillaMes::kMargenMes;
constexpr int kAnchoBotonesIsapreEmpl = 150;

void AdvierteIsapreEmpl(const std::string& t) { Informa({TipoAviso::Advertencia, t}); }

}  // namespace

// An idEmpl of 0 lists every employee; the controls must exist before Form_Load fills the lists
// and the grid.
FrmIsapreEmpl::FrmIsapreEmpl(QWidget* parent, int32_t idEmpl, int32_t anoMes)
    : GrillaMes(parent, "FrmIsapreEmpl", kCaptionIsapreEmpl),
      cbGridEmpl(std::make_unique<ClsCombo>()),
      cbGridIsapre(std::make_unique<ClsCombo>()),
      idEmplFiltro(idEmpl),
      anoMesIni_(anoMes) {
    CreaControles();
    resize(1100, 640);
    // origen is set here for the first load and again after each search resets estado_.
    estado_.origen = kCaptionIsapreEmpl;
    Form_Load();
}

FrmIsapreEmpl::~FrmIsapreEmpl() = default;

int16_t FrmIsapreEmpl::FEdit(QWidget* parent, int32_t idEmpl, int32_t anoMes) {
    FrmIsapreEmpl f(parent, idEmpl, anoMes);
    // Only bt_Ok_Click accepts, and only after SaveIsapre succeeds, so Cancel and a plain close
    // both give 2.
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmIsapreEmpl::CreaControles() {
    CreaFiltros();
    CreaGrilla();
    La_nRec = new QLabel(this);
    La_nRec->setObjectName(QStringLiteral("La_nRec"));
    La_nRec->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    La_Info = new QLabel(this);
    La_Info->setObjectName(QStringLiteral("La_Info"));
    La_Info->setWordWrap(true);

    bt_Ok = BotonMes(this, "bt_Ok", "Aceptar");
    bt_Cerrar = BotonMes(this, "bt_Cerrar", "Cancelar");
    Bt_Copy = BotonMes(this, "Bt_Copy", "&Copiar mes anterior");
    bt_Del = BotonMes(this, "bt_Del", "&Eliminar");
    bt_Prt = BotonMes(this, "bt_Prt", "&Imprimir");
    Bt_CopyExcel = BotonMes(this, "Bt_CopyExcel", "Copiar", "Copiar para pegar en Excel");

    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    // Cancel rejects straight away; nothing is saved on this path.
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
}

void FrmIsapreEmpl::Form_Load() {
    CargaInicial([this] {
        La_Info->setText(QStr(NotaPlanIsapre()));
        cbGridEmpl->SetControl(Grid->ColList(kIsEmpleado));
        // The list's items number the rows of the wrapper, whose key is the id.
        Grid->SetColItem(kIsEmpleado, kIsIdEmpl,
                         [this](const std::string& idEmpl) { return cbGridEmpl->FindItem(idEmpl, 1); });
        cbGridIsapre->SetControl(Grid->ColList(kIsIsapre));
        // Each insurer goes into the grid's list with its id as item data, and into isapres_ by
        // id, which ValidaIsapre checks the rows against.
        for (const IsapreOfrecida& i : LeeIsapresOfrecidas()) {
            cbGridIsapre->AddItem(i.nombre, std::to_string(i.idIsapre));
            isapres_[i.idIsapre] = i.nombre;
        }
        // Both unit columns offer pesos and UF with the unit constants as item data, which
        // Grid_AfterEdit reads back.
        for (const int32_t col : {kIsNomTipoGes, kIsNomMonAdic}) {
            QComboBox* unidades = Grid->ColList(col);
            unidades->clear();
            CbAddItem(unidades, NombreUnidad(kUnidadPesos), kUnidadPesos, false);
            CbAddItem(unidades, NombreUnidad(kUnidadUF), kUnidadUF, false);
        }
        LlenaCCostos(Cb_CCosto);
        LlenaMesAno(cb_Mes, cb_Ano, anoMesIni_, 1);
        SetupGridIsapre(*Grid);
        GridAddRow(*Grid, 0);
    });
}

void FrmIsapreEmpl::FiltroCambiado() { EnableEditIsapre(false); }

void FrmIsapreEmpl::bt_Buscar_Click() {
    PayrollContext& ctx = Payroll();
    MuestraError([&] {
        // Everything the edits, the copy and the save do from now on belongs
        // to this month, whatever the lists show later.
        estado_ = EstadoIsapre{};
        estado_.origen = kCaptionIsapreEmpl;
        estado_.anoMes = AnoMesListas(cb_Mes, cb_Ano);
        idCCostoCargado_ = CbGetData(Cb_CCosto, -1);
        ccostoCargado_ = Utf8(Cb_CCosto->currentText());
        FillEmplIsapre();
        bMesCerrado = ChkMesCerrado(ctx, estado_.anoMes, true);
        LoadIsapreEmp(false, false);
        EnableEditIsapre(true);
    });
}

void FrmIsapreEmpl::FillEmplIsapre() {
    cbGridEmpl->Clear();
    const FiltroIsapre f{estado_.anoMes, idCCostoCargado_, idEmplFiltro};
    cbGridEmpl->FillCombo(DbSession.Db, SqlEmplIsapre(Payroll(), f), "-1", true, 0);
}

void FrmIsapreEmpl::LoadIsapreEmp(bool copia, bool mantener) {
    PayrollContext& ctx = Payroll();
    CargaIsapre p;
    p.filtro = FiltroIsapre{estado_.anoMes, idCCostoCargado_, idEmplFiltro};
    p.mesCerrado = bMesCerrado;
    p.copia = copia;
    p.mantener = mantener;
    p.cargadas = &estado_.cargadas;
    // When keeping, the employees whose rows already carry a stored key are passed on, so the copy
    // only fills the others.
    if (mantener)
        for (int32_t r = kIsPrimeraFila; r < Grid->Rows(); ++r)
            if (!Grid->TextMatrix(r, kIsIdIsapreEmp).empty()) p.conservados.push_back(SuId(*Grid, r, kIsIdEmpl));
    ResultadoCargaIsapre res;
    {
        // The RelojEspera lives only during the load and ends before any notice is shown.
        RelojEspera reloj;
        res = qsr::LoadIsapreEmp(ctx, *Grid, p);
    }
    for (const Aviso& a : res.avisos) Informa(a);
    // restantes holds the employees the load left out; the clerk may have them appended, and the
    // count shown is what AgregaRestantesIsapre returns.
    if (!res.restantes.empty() && Confirma("¿ Desea que el sistema agregue el resto de los empleados activos ?")) {
        const int32_t n = AgregaRestantesIsapre(*Grid, res.restantes);
        Informa({TipoAviso::Informacion, "Se agregaron " + std::to_string(n) + " empleados."});
    }
    La_nRec->setText(QStr(Format(FilasIsapre(*Grid), "#,##0") + " "));
    // A closed month gets no blank rows for input; an open month gets five.
    GridAddRow(*Grid, bMesCerrado ? 0 : 5);
    // When the grid has data rows, the cursor and the view start on the first of them.
    if (Grid->Rows() > kIsPrimeraFila) {
        Grid->SetRow(kIsPrimeraFila);
        Grid->SetCol(0);
        Grid->SetTopRow(kIsPrimeraFila);
    }
}

void FrmIsapreEmpl::EnableEditIsapre(bool b) {
    Grid->SetEditable(b);
    Bt_CopyExcel->setEnabled(b);
    LockPrivIsapre(b);
}

void FrmIsapreEmpl::LockPrivIsapre(bool b) {
    // PrivIngRemu alone decides whether the form takes input; Buscar is enabled only while nothing
    // is loaded, so its state tells the other handlers that a search is pending.
    const bool priv = TienePriv(Payroll(), PrivIngRemu);
    SetFormEdit(this, priv);
    bt_Buscar->setEnabled(!b);
    // The copy and the deletion work on the rows shown, so they wait for a
    // search; the save keeps to the month of the last search.
    Bt_Copy->setEnabled(b && priv);
    bt_Del->setEnabled(b && priv);
    bt_Prt->setEnabled(true);
    SetLocked(cb_Mes, false);
    SetLocked(cb_Ano, false);
    // The month lists are unlocked and stay usable unless mesFijo_ pins the month.
    cb_Mes->setEnabled(!mesFijo_);
    cb_Ano->setEnabled(!mesFijo_);
}

// ---------------------------------------------------------------- the grid

void FrmIsapreEmpl::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    int32_t largo = 0;
    kind = EditorCeldaIsapre(*Grid, row, col, bMesCerrado, largo);
    // A length limit is set only for a text editor and only when the helper gives a positive
    // length.
    if (kind == kEditText && largo > 0) Grid->TextEditor()->setMaxLength(largo);
}

// A cancel of 2 rejects the edit, either when nothing was picked from a list or when a helper
// refuses the value; an accepted edit marks the row, keeps five more rows available and calls
// FijaMes.
void FrmIsapreEmpl::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    GridModel& g = *Grid;
    switch (col) {
        case kIsEmpleado: {
            const int32_t i = cbGridEmpl->ListIndex();
            if (i < 0) {
                cancel = 2;
                return;
            }
            EmplElegido e;
            // The picked employee's data comes from the list's columns: id as item data, insurer
            // name and id from the second and third columns, RUT from column 4.
            e.idEmpl = CLngVb(Val(cbGridEmpl->ItemData(i)));
            e.nombre = cbGridEmpl->List(i);
            e.isapre = cbGridEmpl->List2(i);
            e.idIsapre = CLngVb(Val(cbGridEmpl->List3(i)));
            e.rut = cbGridEmpl->Matrix(4, i);
            if (!EligeEmpleadoIsapre(g, row, e, texto)) {
                cancel = 2;
                return;
            }
            break;
        }
        case kIsIsapre: {
            const int32_t i = cbGridIsapre->ListIndex();
            if (i < 0) {
                cancel = 2;
                return;
            }
            EligeIsapre(g, row, CLngVb(Val(cbGridIsapre->ItemData(i))));
            break;
        }
        case kIsNomMonAdic:
        case kIsNomTipoGes:
            // For a unit column the value stored is the picked unit, pesos when none is picked.
            ValorCeldaIsapre(g, row, col, texto, CbGetData(Grid->ColList(col), kUnidadPesos));
            break;
        default:
            if (!ValorCeldaIsapre(g, row, col, texto, 0)) {
                cancel = 2;
                return;
            }
            break;
    }
    MarcaFilaIsapre(g, row);
    GridAddRows(g, row, 5);
    FijaMes();
}

void FrmIsapreEmpl::Grid_KeyPress(int16_t& key) {
    // Only the plan column filters keys, as a signed decimal.
    if (Grid->Col() == kIsPlan) KeyDecimalSigno(key);
}

void FrmIsapreEmpl::Grid_KeyDown(int32_t code, int32_t shift) {
    // The copy keystroke goes through the same handler as the button, which checks that the button
    // is enabled.
    if (IsCopyKey(code, shift)) Bt_CopyExcel_Click();
}

// ---------------------------------------------------------------- buttons

void FrmIsapreEmpl::Bt_Copy_Click() {
    PayrollContext& ctx = Payroll();
    MuestraError([&] {
        if (bMesCerrado) {
            AdvierteIsapreEmpl("No puede copiar porcentajes anteriores al mes actual, ya fueron utilizados en algún proceso o no "
                     "se ha creado período.");
            return;
        }
        if (!ChkCopiaRolPrivado(ctx)) return;
        // The stored year-month is split for the lookup, e.g. 202403 gives year 2024 and month 3.
        const int32_t anterior = AnoMesAnterior(estado_.anoMes / 100, estado_.anoMes % 100);
        if (CuentaIsapreMes(ctx, anterior) == 0) {
            AdvierteIsapreEmpl("No existen datos en el mes anterior para copiar.");
            return;
        }
        // Confirmation is asked only when the first row already holds an employee.
        if (!Grid->TextMatrix(kIsPrimeraFila, kIsEmpleado).empty() &&
            !Confirma("¡ATENCIÓN!\r\nExisten datos en este período, al copiar éstos se pueden perder.\r\n¿Desea "
                      "continuar?",
                      true))
            return;
        // The month's stored rows the save replaces; a second copy adds to
        // the first one's, whose rows are no longer in the grid.
        bool conClave = false;
        for (int32_t r = kIsPrimeraFila; r < Grid->Rows(); ++r) {
            if (Grid->TextMatrix(r, kIsIdIsapreEmp).empty()) continue;
            conClave = true;
            const int32_t id = SuId(*Grid, r, kIsIdEmpl);
            // Each id is added once, even when the copy is run more than once.
            if (std::find(estado_.emplBorrar.begin(), estado_.emplBorrar.end(), id) == estado_.emplBorrar.end())
                estado_.emplBorrar.push_back(id);
        }
        // Keeping is offered only when some row has a stored key; otherwise the copy fills the
        // whole grid.
        const bool mantener =
            conClave && Confirma("¿ Desea mantener los datos de este mes y sólo copiar los faltantes ?");
        LoadIsapreEmp(true, mantener);
        estado_.copiado = true;
        FijaMes();
    });
}

void FrmIsapreEmpl::bt_Del_Click() {
    const int32_t r = Grid->Row();
    // Nothing happens when the cursor is outside the data rows or on a row without an employee.
    if (r < kIsPrimeraFila || r >= Grid->Rows() || Grid->TextMatrix(r, kIsIdEmpl).empty()) return;
    if (bMesCerrado) {
        AdvierteIsapreEmpl("No puede eliminar imposición isapre, porque ya han sido utilizados para la emisión de sueldos o el "
                 "período aún no ha sido creado.");
        return;
    }
    if (!Confirma("¿Esta seguro de eliminar los registros seleccionados?\r\n" + std::to_string(GridSelCount(*Grid)) +
                      " filas.",
                  true))
        return;
    BorraSeleccion(kIsIdEmpl, kIsIdIsapreEmp, kIsEstado);
    FijaMes();
}

void FrmIsapreEmpl::bt_Prt_Click() {
    // Nothing is printed when the first row has no employee.
    if (TrimBlanks(Grid->TextMatrix(kIsPrimeraFila, kIsEmpleado)).empty()) return;
    ImprimeGridMes(*Grid, kCaptionIsapreEmpl, estado_.anoMes);
}

void FrmIsapreEmpl::Bt_CopyExcel_Click() {
    if (!Bt_CopyExcel->isEnabled()) return;
    GridToClip(*Grid, TituloCopiaMes(kCaptionIsapreEmpl, estado_.anoMes, ccostoCargado_), false, false);
}

bool FrmIsapreEmpl::SaveIsapre() {
    // A pending cell edit is committed first so the value being typed is checked and saved with
    // the rest.
    if (Grid->IsEditing()) Grid->CommitEdit();
    const ResultadoValidaIsapre v = ValidaIsapre(*Grid, isapres_);
    if (!v.ok) {
        // On a failed check the faulty cell is selected and scrolled into view, when the fault
        // lies on a data row.
        if (v.fila >= kIsPrimeraFila) {
            GridSelRange(*Grid, v.fila, v.col);
            Grid->SetTopRow(v.fila);
        }
        return false;
    }
    ResultadoGrabaIsapre r;
    {
        RelojEspera reloj;
        // The save works on estado_, so it goes to the month of the last search whatever the lists
        // show now.
        r = qsr::GrabaIsapre(Payroll(), *Grid, estado_);
    }
    // The notice about deleted payslips is built only when the save succeeded.
    return InformaGrabacion(r.ok, r.fila, r.error, r.ok ? AvisoLiqBorradas(r.liqBorradas, r.reliq, estado_.anoMes) : "",
                            kIsPrimeraFila, r.filaCambiada);
}

bool FrmIsapreEmpl::HayCambiosSinGrabar() {
    // There is unsaved work only for an open month, with Aceptar enabled and some row marked in
    // the state column.
    return !bMesCerrado && bt_Ok->isEnabled() && HayFilasMarcadas(*Grid, kIsEstado);
}

void FrmIsapreEmpl::bt_Ok_Click() {
    if (SaveIsapre()) accept();
}

void FrmIsapreEmpl::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isMinimized()) return;
    const int w = width();
    const int h = height();
    const int infoH = 40;
    // The grid takes the width left after three margins and the button column, at least 200; e.g.
    // width 1100 with a margin of 8 gives 926.
    const int gridW = std::max(200, w - 3 * kMargenIsapreEmpl - kAnchoBotonesIsapreEmpl);
    Frame1->setGeometry(kMargenIsapreEmpl, kMargenIsapreEmpl, gridW, kAltoFiltros);
    const int gridTop = kMargenIsapreEmpl + kAltoFiltros + 6;
    // The grid's height leaves room for the filter strip, the 40-pixel note, two margins and two
    // gaps, and is at least 120.
    const int gridH = std::max(120, h - gridTop - infoH - 2 * kMargenIsapreEmpl - 6);
    Grid->setGeometry(kMargenIsapreEmpl, gridTop, gridW, gridH);
    La_Info->setGeometry(kMargenIsapreEmpl, gridTop + gridH + 6, gridW, infoH);
    const int bx = kMargenIsapreEmpl + gridW + kMargenIsapreEmpl;
    ApilaBotones(bx, gridTop, kAnchoBotonesIsapreEmpl, {bt_Ok, bt_Cerrar, Bt_Copy, bt_Del, bt_Prt, Bt_CopyExcel}, {bt_Cerrar});
    La_nRec->setGeometry(bx, gridTop + gridH - 20, kAnchoBotonesIsapreEmpl, 20);
    if (Grid->Cols() == kIsCols) GridAddRow(*Grid, 0);
}

}  // namespace qsr
