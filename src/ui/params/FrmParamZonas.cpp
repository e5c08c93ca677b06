// The month's zone rebate parameters (see FrmParamZonas.h).
#include "ui/params/FrmParamZonas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "params/ParamZonasMes.h"
#include "payroll/Catalogos.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/params/AyudasParametros.h"
#include "ui/params/EditorFilasMes.h"

namespace qsr {

namespace {
constexpr const char* kCaptionParamZonas = "Parámetros de Rebaja por Zonas Extremas";
}  // namespace

// Builds the month selector, the grid with its side buttons (Zonas, Eliminar, Copiar) and the
// Aceptar/Cancelar foot, then wires them to their handlers. The first load runs last, once every
// control exists.
FrmParamZonas::FrmParamZonas(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmParamZonas"));
    setWindowTitle(QStr(kCaptionParamZonas));
    auto* raiz = new QVBoxLayout(this);
    PonSelectorMes(this, raiz, true, [this] { cb_Mes_Click(); }, [this] { bt_Buscar_Click(); }, cb_Mes, cb_Ano,
                   bt_Buscar);
    bt_Buscar->setToolTip(QStringLiteral("Buscar"));
    auto* centro = new QHBoxLayout();
    Grid = NuevaGrid(this, 360, 220);
    centro->addWidget(Grid, 1);
    auto* lado = new QVBoxLayout();
    Bt_Zonas = Boton(this, "Bt_Zonas", "Zonas...");
    bt_Del = Boton(this, "bt_Del", "&Eliminar");
    Bt_Copy = Boton(this, "Bt_Copy", "Copiar mes anterior", "Carga los datos del mes anterior");
    for (QPushButton* b : {Bt_Zonas, bt_Del, Bt_Copy}) lado->addWidget(b);
    lado->addStretch();
    centro->addLayout(lado);
    raiz->addLayout(centro, 1);
    auto* pie = new QHBoxLayout();
    pie->addStretch();
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    pie->addWidget(bt_Ok);
    pie->addWidget(bt_Cerrar);
    raiz->addLayout(pie);
    resize(560, 380);

    connect(Bt_Zonas, &QPushButton::clicked, this, [this] { Bt_Zonas_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    // Only the percentage and cap cells filter keys through KeyEntero, so they take digits only;
    // the zone cell is edited through its dropdown.
    Grid->OnEditKeyPress = [this](int16_t& key) {
        if (Grid->Col() == kColPorc || Grid->Col() == kColTope) KeyEntero(key);
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    // While cargando_ is true, cb_Mes_Click does nothing, so filling the month and year combos
    // during the first load cannot disable the grid before Buscar loads it.
    cargando_ = true;
    // The zone dropdown is filled before the grid is set up and the month is loaded. Aceptar is
    // usable only with the closed-month privilege, and bt_Buscar_Click loads the month the combos
    // show.
    MuestraError([this] {
        LoadZonas();
        LlenaMesYAno(cb_Mes, cb_Ano);
        SetUpGrid();
        const bool priv = TienePriv(Payroll(), PrivMesCerrado);
        bt_Ok->setEnabled(priv);
        bt_Buscar_Click();
    });
    cargando_ = false;
}

// 1 only when exec ends in accept(), which bt_Ok_Click calls after SaveZonas succeeds; Cancelar
// and any other close give 2.
int16_t FrmParamZonas::Muestra(QWidget* parent) {
    FrmParamZonas f(parent);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

// Refills the zone column's dropdown from the zones catalogue; it runs at start and again after
// the zones window saved.
void FrmParamZonas::LoadZonas() {
    QComboBox* lista = Grid->ColList(kColZona);
    lista->clear();
    FillList(lista, DbSession.Db, SqlCatalogo(Catalogo::Zonas), -2);
}

void FrmParamZonas::SetUpGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    constexpr int16_t kDer = kAlignRightCenter;
    constexpr int16_t kIzq = kAlignLeftCenter;
    // Zero width hides the id-zone, id and state columns, which keep the row's keys and pending
    // mark.
    DisponeColumnas(*Grid, {{0, kIzq, ""}, {2650, kIzq, "Zona"}, {1100, kDer, "% Rebaja"}, {1100, kDer, "Tope"},
                            {0, kIzq, ""}, {0, kIzq, ""}});
}

// The year-month number of the two combos, used both to read and to write the month's rows.
int32_t FrmParamZonas::MesElegido() const { return AnoMesSelector(cb_Mes, cb_Ano); }

// The grid is editable only while it shows the month loaded; Buscar is enabled only when the
// combos have moved away from it.
void FrmParamZonas::SetBuscar(bool cargado) {
    Grid->setEnabled(cargado);
    bt_Buscar->setEnabled(!cargado);
}

// Changing the month or year disables the grid until Buscar loads it, so no edit is aimed at a
// month other than the one shown.
void FrmParamZonas::cb_Mes_Click() {
    if (!cargando_) SetBuscar(false);
}

void FrmParamZonas::bt_Buscar_Click() {
    // A fresh load drops the zone ids a pending copy would have replaced.
    reemplazadas_.clear();
    LoadMes();
    SetBuscar(true);
}

void FrmParamZonas::LoadMes() {
    LoadGrid(false, MesElegido());
    // mesEnUso_ makes Grid_BeforeEdit, bt_Del_Click and Bt_Copy_Click refuse with a warning.
    // Without the privilege the whole grid is locked.
    mesEnUso_ = ChkMesCerrado(Payroll(), MesElegido(), false);
    Grid->SetLocked(!TienePriv(Payroll(), PrivMesCerrado));
}

void FrmParamZonas::LoadGrid(bool copia, int32_t anoMes) {
    // A copy reads with no FilasCargadas, so cargadas_ keeps the chosen month's own stored rows
    // for the save's check. A missing percentage or cap shows as 0.
    const std::vector<FilaParamZona> filas = LeeParamZonas(anoMes, copia ? nullptr : &cargadas_);
    CargaFilasMes(*Grid, filas.size(), copia, kColId, kColEstado, [&](size_t i, int32_t r) {
        const FilaParamZona& f = filas[i];
        Grid->SetTextMatrix(r, kColZona, f.zona);
        Grid->SetTextMatrix(r, kColPorc, Format(f.porc.value_or(0), "#,##0"));
        Grid->SetTextMatrix(r, kColTope, Format(f.tope.value_or(0), "#,##0"));
        Grid->SetTextMatrix(r, kColIdZona, std::to_string(f.idZona));
        return f.idParamZona;
    });
}

// Reads every non-fixed row, blank trailing ones included, into the rows that ValidaParamZonas and
// GrabaParamZonas receive.
std::vector<FilaParamZona> FrmParamZonas::Filas() const {
    std::vector<FilaParamZona> v;
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        FilaParamZona f;
        f.zona = Grid->TextMatrix(r, kColZona);
        f.idZona = static_cast<int32_t>(ValDbl(Grid->TextMatrix(r, kColIdZona)));
        f.idParamZona = static_cast<int32_t>(ValDbl(Grid->TextMatrix(r, kColId)));
        f.porc = NumeroCelda(Grid->TextMatrix(r, kColPorc));
        f.tope = NumeroCelda(Grid->TextMatrix(r, kColTope));
        f.estado = EstadoFila(*Grid, r, kColEstado);
        v.push_back(f);
    }
    return v;
}

// Once an edit, delete or copy is pending, the month and year combos are disabled so the rows
// cannot be saved under another month.
void FrmParamZonas::MarcaPendiente() {
    cb_Mes->setEnabled(false);
    cb_Ano->setEnabled(false);
}

void FrmParamZonas::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Fixed rows, the hidden columns and users without the closed-month privilege get no editor;
    // kind is left as the grid set it.
    if (row < Grid->FixedRows() || col < kColZona || col > kColTope || !TienePriv(Payroll(), PrivMesCerrado)) return;
    // Rows are filled from the top.
    if (col == kColZona && row > Grid->FixedRows() && Grid->TextMatrix(row - 1, kColPorc).empty()) return;
    // The month-in-use warning comes only after the position checks, so it is shown only for cells
    // that could otherwise be edited.
    if (mesEnUso_) {
        Informa({TipoAviso::Advertencia,
                 "No puede modificar parámetros, porque existen empresas que lo han utilizado para la emisión de "
                 "sueldos o el período aún no ha sido creado."});
        return;
    }
    if (col == kColZona) {
        kind = kEditList;
    } else {
        if (!PreparaCeldaNumero(*Grid, row, col, kind)) return;
        // Typed digits only, so 4 characters bound the percentage (at most 9999) and 8 bound the
        // cap.
        Grid->TextEditor()->setMaxLength(col == kColPorc ? 4 : 8);
    }
    ExtiendeUltimaFila(*Grid, row);
}

void FrmParamZonas::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    // A zone already in another row cancels the edit; otherwise the chosen item's data from the
    // dropdown goes into the hidden id-zone column.
    if (col == kColZona) {
        if (RepetidoEnColumna(*Grid, row, kColZona, texto, "Esta zona ya está en la lista.", cancel)) return;
        Grid->SetTextMatrix(row, kColIdZona, std::to_string(CbGetData(Grid->ColList(kColZona), -1)));
    } else if (!TrimBlanks(texto).empty()) {
        // Blank numbers are left as typed; others are regrouped, e.g. "12500" becomes "12,500"
        // with the "#,##0" format.
        texto = Format(ValDbl(texto), "#,##0");
        // A non-empty id column means the row is already stored, so changing its figures warns
        // that saving will drop those employees' calculations.
        if (!Grid->TextMatrix(row, kColId).empty())
            Informa({TipoAviso::Informacion, "Al Aceptar se eliminarán del Libro de Remuneraciones los cálculos de los "
                                             "empleados que tengan esta Zona."});
    }
    // The row is marked "U" in the state column; Filas passes that mark on to the save.
    GridRowDel(*Grid, row, "U", kColId, kColEstado, true);
    MarcaPendiente();
}

void FrmParamZonas::bt_Del_Click() {
    const int32_t r = Grid->Row();
    // Nothing happens on a fixed row or a row without a zone.
    if (r < Grid->FixedRows() || Grid->TextMatrix(r, kColZona).empty()) return;
    if (mesEnUso_) {
        Informa({TipoAviso::Advertencia,
                 "No puede eliminar parámetros de zona, porque ya han sido utilizados para la emisión de sueldos o el "
                 "período aún no ha sido creado."});
        return;
    }
    if (!Confirma("¿Está seguro de eliminar los parámetros de la zona " + Grid->TextMatrix(r, kColZona) + "?", true))
        return;
    RelojEspera reloj;
    // The row is only marked "D" for the save to delete; the stored row stays until Aceptar.
    GridRowDel(*Grid, r, "D", kColId, kColEstado, true);
    MarcaPendiente();
}

void FrmParamZonas::Bt_Copy_Click() {
    if (mesEnUso_) {
        Informa({TipoAviso::Advertencia,
                 "No puede copiar parámetros de zona anteriores al mes actual, ya fueron utilizados en algún proceso o "
                 "no se ha creado período."});
        return;
    }
    // The month before the one in the combos, e.g. year 2024 with month 1 gives December of the
    // year before, as AnoMesAnterior computes.
    const int32_t anterior = AnoMesAnterior(CbGetData(cb_Ano, -1), CbGetData(cb_Mes, -1));
    bool reemplaza = false;
    // AceptaCopiaMesAnterior may refuse the copy; reemplaza comes back true when the grid's rows
    // are to be replaced.
    if (!AceptaCopiaMesAnterior(*Grid, kColZona, "ParamZonas", anterior, reemplaza)) return;
    if (reemplaza) {
        // Every stored zone of the month goes when the copy is accepted, also
        // those the month before lacks, whatever zone a pending edit has put
        // in a row.
        reemplazadas_.clear();
        for (const FilaParamZona& f : LeeParamZonas(MesElegido())) reemplazadas_.push_back(f.idZona);
    }
    // Loaded as a copy from the previous month, while cargadas_ still holds the chosen month's
    // stored rows.
    LoadGrid(true, anterior);
    MarcaPendiente();
}

void FrmParamZonas::Bt_Zonas_Click() {
    // The zone list is reloaded only when the zones window reports it saved (1).
    if (AbreVentana("FrmListaZonas", this, "Zonas") == 1) LoadZonas();
}

bool FrmParamZonas::SaveZonas() {
    const std::vector<FilaParamZona> filas = Filas();
    // GrabaFilasMes gets the validation result and the write. On success bt_Buscar_Click reloads
    // the month, which also clears reemplazadas_ and refreshes cargadas_.
    return GrabaFilasMes(
        *Grid, ValidaParamZonas(filas), [&] { return GrabaParamZonas(Payroll(), MesElegido(), filas, reemplazadas_, &cargadas_); },
        "No se grabaron los parámetros de zona.", [this] { bt_Buscar_Click(); });
}

void FrmParamZonas::bt_Ok_Click() {
    // The window closes only after a successful save; a failed check leaves it open with the rows
    // as typed.
    if (SaveZonas()) accept();
}

void FrmParamZonas::Grid_KeyDown(int32_t code, int32_t shift) {
    // The copy key copies the grid under the caption and the month chosen.
    CopiaGridMes(*Grid, code, shift, kCaptionParamZonas, cb_Mes, cb_Ano);
}

// Pending rows are found through the state column; bt_Ok is passed along with the grid.
bool FrmParamZonas::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kColEstado, *bt_Ok); }

bool FrmParamZonas::GrabaAlCerrar() {
    // Aceptar's own checks and save, which close the window when they pass.
    bt_Ok_Click();
    // Accepted only when bt_Ok_Click's save passed and closed the window.
    return result() == QDialog::Accepted;
}

}  // namespace qsr
