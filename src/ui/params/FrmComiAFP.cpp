// The month's AFP commission and SIS rates (see FrmComiAFP.h).
#include "ui/params/FrmComiAFP.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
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
#include "net/DocLink.h"
#include "params/ComisionesAfp.h"
#include "params/FuenteValores.h"
#include "payroll/Catalogos.h"
#include "payroll/EstadoLiq.h"
#include "payroll/ParamEmpresa.h"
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

// The window title and the title CopiaGridMes gets when the grid is copied.
constexpr const char* kCaptionComiAFP = "Tasas de Cotización de las AFP y SIS";
// Rates show two decimals; GetTasasPrevired compares the fetched values as "0.00" text through
// ValDbl so that the separators do not matter.
constexpr const char* kFmtTasa = "#,##0.00";

}  // namespace

FrmComiAFP::FrmComiAFP(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmComiAFP"));
    setWindowTitle(QStr(kCaptionComiAFP));
    auto* raiz = new QVBoxLayout(this);

    // Builds the month and year selectors and the search button into the members passed by
    // reference; a month change goes to cb_Mes_Click and the search to bt_Buscar_Click.
    PonSelectorMes(this, raiz, false, [this] { cb_Mes_Click(); }, [this] { bt_Buscar_Click(); }, cb_Mes, cb_Ano,
                   bt_Buscar);

    auto* centro = new QHBoxLayout();
    Grid = NuevaGrid(this, 420, 260);
    centro->addWidget(Grid, 1);
    auto* lado = new QVBoxLayout();
    Bt_GetData = Boton(this, "Bt_GetData", "Actualizar datos", "Obtener valores desde Previred.");
    Bt_Copy = Boton(this, "Bt_Copy", "Copiar mes anterior", "Carga los datos del mes anterior");
    bt_Del = Boton(this, "bt_Del", "&Eliminar");
    Bt_AFPs = Boton(this, "Bt_AFPs", "Lista de AFPs...", "Lista de AFPs");
    for (QPushButton* b : {Bt_GetData, Bt_Copy, bt_Del, Bt_AFPs}) lado->addWidget(b);
    lado->addStretch();
    centro->addLayout(lado);
    raiz->addLayout(centro, 1);

    tx_Info = new QPlainTextEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    tx_Info->setMaximumHeight(70);
    raiz->addWidget(tx_Info);

    auto* pie = new QHBoxLayout();
    La_Url = NuevoEnlace(this, "La_Url", QStringLiteral("www.previred.com"));
    pie->addWidget(La_Url);
    pie->addStretch();
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    pie->addWidget(bt_Ok);
    pie->addWidget(bt_Cerrar);
    raiz->addLayout(pie);
    resize(640, 460);

    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    connect(Bt_GetData, &QPushButton::clicked, this, [this] { Bt_GetData_Click(); });
    connect(Bt_AFPs, &QPushButton::clicked, this, [this] { Bt_AFPs_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    // The link opens the document link "CAFP", whatever the text the label shows.
    connect(La_Url, &QLabel::linkActivated, this, [] { OpenDocLink("CAFP"); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    Grid->OnEditKeyPress = [this](int16_t& key) {
        // Only the two rate columns filter keys to digits, decimal mark and sign; the AFP column
        // is picked from a list.
        if (Grid->Col() == kColComision || Grid->Col() == kColSis) KeyDecimalSigno(key);
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    // While cargando_ is true, cb_Mes_Click does not disable the grid, so the combos being filled
    // below cannot undo the first load.
    cargando_ = true;
    MuestraError([this] {
        // The order matters: the list column needs its AFPs first, MesElegido needs the combos
        // filled, and the help text reads the "% Activos" header, which SetUpGrid must have
        // written.
        FillAfpList();
        LlenaMesYAno(cb_Mes, cb_Ano);
        SetUpGrid();
        bt_Buscar_Click();
        tx_Info->setPlainText(QStr(
            "Para todas las AFP la Tasa de Cotización Obligatoria es 10%, en la columna '" +
            Grid->TextMatrix(0, kColComision) + "' sólo debe ingresar el adicional. El botón '" +
            Utf8(Bt_GetData->text()) +
            "' sólo funciona si el nombre de la AFP es igual al definido en la página Indicadores Previsionales de "
            "Previred. Los valores actuales puede encontrarlos en el sitio de Previred."));
        // Without PrivMesCerrado nothing can be saved, and LoadMes also locks the grid.
        bt_Ok->setEnabled(TienePriv(Payroll(), PrivMesCerrado));
    });
    cargando_ = false;
}

int16_t FrmComiAFP::Muestra(QWidget* parent) {
    FrmComiAFP f(parent);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmComiAFP::FillAfpList() {
    QComboBox* lista = Grid->ColList(kColAfp);
    // Cleared first so a refill after Bt_AFPs does not duplicate entries.
    lista->clear();
    FillList(lista, DbSession.Db, SqlCatalogo(Catalogo::Afp), -2);
}

void FrmComiAFP::SetUpGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    DisponeColumnas(*Grid, {{3650, kAlignLeftCenter, "A.F.P."},
                            {1100, kAlignRightCenter, "% Activos"},
                            {1100, kAlignRightCenter, "% SIS"},
                            {0, kAlignGeneral},
                            {0, kAlignGeneral},
                            {0, kAlignGeneral}});
}

// The year-month integer that the callers split with /100 and %100: 202405 gives year 2024 and
// month 5.
int32_t FrmComiAFP::MesElegido() const { return AnoMesSelector(cb_Mes, cb_Ano); }

// Editing is only possible on the month last searched; changing the month enables Buscar and
// disables the grid until it is pressed.
void FrmComiAFP::SetBuscar(bool cargado) {
    Grid->setEnabled(cargado);
    bt_Buscar->setEnabled(!cargado);
}

void FrmComiAFP::cb_Mes_Click() {
    if (!cargando_) SetBuscar(false);
}

void FrmComiAFP::bt_Buscar_Click() {
    // The replaced AFPs belong to a copy into the month shown before, so they are dropped on every
    // load.
    reemplazadas_.clear();
    LoadMes();
    SetBuscar(true);
}

void FrmComiAFP::LoadMes() {
    LoadGrid(false, MesElegido());
    // A closed month disables deletion, copying and fetching, and locks the grid.
    mesBloqueado_ = ChkMesCerrado(Payroll(), MesElegido(), false);
    for (QPushButton* b : {bt_Del, Bt_Copy, Bt_GetData}) b->setEnabled(!mesBloqueado_);
    // Without the privilege the rates can be looked at, never typed.
    Grid->SetLocked(mesBloqueado_ || !TienePriv(Payroll(), PrivMesCerrado));
}

void FrmComiAFP::LoadGrid(bool copia, int32_t anoMes) {
    // A copy reads the previous month without touching cargadas_, so the snapshot the save checks
    // stays that of the chosen month.
    const std::vector<FilaComisAfp> filas = LeeComisAfp(anoMes, copia ? nullptr : &cargadas_);
    // For row i of the result, written into grid row r, the lambda fills the visible cells and the
    // hidden AFP id and returns the stored row's id to CargaFilasMes.
    CargaFilasMes(*Grid, filas.size(), copia, kColId, kColEstado, [&](size_t i, int32_t r) {
        const FilaComisAfp& f = filas[i];
        Grid->SetTextMatrix(r, kColAfp, f.afp);
        // A missing rate shows as 0 in the rate format.
        Grid->SetTextMatrix(r, kColComision, Format(f.comision.value_or(0), kFmtTasa));
        Grid->SetTextMatrix(r, kColSis, Format(f.sis.value_or(0), kFmtTasa));
        Grid->SetTextMatrix(r, kColIdAfp, std::to_string(f.idAfp));
        return f.idComisAfp;
    });
}

std::vector<FilaComisAfp> FrmComiAFP::Filas() const {
    std::vector<FilaComisAfp> v;
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        FilaComisAfp f;
        f.afp = Grid->TextMatrix(r, kColAfp);
        f.idAfp = static_cast<int32_t>(ValDbl(Grid->TextMatrix(r, kColIdAfp)));
        f.idComisAfp = static_cast<int32_t>(ValDbl(Grid->TextMatrix(r, kColId)));
        f.comision = NumeroCelda(Grid->TextMatrix(r, kColComision));
        f.sis = NumeroCelda(Grid->TextMatrix(r, kColSis));
        f.estado = EstadoFila(*Grid, r, kColEstado);
        v.push_back(f);
    }
    return v;
}

// Once a change is pending the month and year can no longer be switched, so the edits cannot be
// saved against another month.
void FrmComiAFP::MarcaPendiente() {
    cb_Mes->setEnabled(false);
    cb_Ano->setEnabled(false);
}

void FrmComiAFP::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Header rows, the hidden columns (any column past kColSis) and a clerk without PrivMesCerrado
    // never get an editor.
    if (row < Grid->FixedRows() || col > kColSis || !TienePriv(Payroll(), PrivMesCerrado)) return;
    // Rows are filled from the top.
    if (col == kColAfp && row > Grid->FixedRows() && Grid->TextMatrix(row - 1, kColComision).empty()) return;
    // A blocked month explains itself instead of silently refusing the edit.
    if (mesBloqueado_) {
        Informa({TipoAviso::Advertencia,
                 "No puede modificar comisiones, porque existen empresas que lo han utilizado para la emisión de "
                 "sueldos o el período aún no ha sido creado."});
        return;
    }
    if (col == kColComision || col == kColSis) {
        // PreparaCeldaNumero sets the editor kind; a false result stops before the last row is
        // extended.
        if (!PreparaCeldaNumero(*Grid, row, col, kind)) return;
    } else {
        kind = kEditList;
    }
    ExtiendeUltimaFila(*Grid, row);
}

void FrmComiAFP::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    if (col == kColComision || col == kColSis) {
        texto = TrimBlanks(texto);
        // Text that is no number is refused with cancel set to 2, and the row stays unmarked.
        if (!CifraDeCelda(texto)) {
            cancel = 2;
            return;
        }
        if (!texto.empty()) {
            const double v = ValDbl(texto);
            texto = Format(v, kFmtTasa);
            // Over 100 is only a warning: for example 150 is accepted after the notice.
            if (v > 100) Informa({TipoAviso::Advertencia, "Atención\r\nEl valor ingresado supera el 100%."});
            // The reminder to regenerate pay runs once per window and only for rows already
            // stored; its date is day 1 of the chosen month.
            if (!Grid->TextMatrix(row, kColId).empty() && !avisado_) {
                avisado_ = true;
                AvisoRegenerarLiq(Payroll(), static_cast<int32_t>(DateSerialVb(MesElegido() / 100, MesElegido() % 100, 1)),
                                  "\r\nde los empleados que tengan esta AFP", true);
            }
        }
    } else if (col == kColAfp) {
        // A repeated AFP stops here with cancel set by RepetidoEnColumna; otherwise the hidden AFP
        // id follows the item picked in the list.
        if (RepetidoEnColumna(*Grid, row, kColAfp, texto, "Esta AFP ya está en la lista.", cancel)) return;
        Grid->SetTextMatrix(row, kColIdAfp, std::to_string(CbGetData(Grid->ColList(kColAfp), -1)));
    }
    // Every accepted edit marks the row as updated and freezes the month selectors.
    GridRowDel(*Grid, row, "U", kColId, kColEstado, true);
    MarcaPendiente();
}

void FrmComiAFP::Grid_KeyDown(int32_t code, int32_t shift) { CopiaGridMes(*Grid, code, shift, kCaptionComiAFP, cb_Mes, cb_Ano); }

void FrmComiAFP::bt_Del_Click() {
    const int32_t r = Grid->Row();
    if (r < Grid->FixedRows() || Grid->TextMatrix(r, kColAfp).empty()) return;
    if (!Confirma("¿Está seguro de eliminar la comisión de " + Grid->TextMatrix(r, kColAfp) + "?", true)) return;
    // The wait cursor lasts for the rest of the block.
    RelojEspera reloj;
    GridRowDel(*Grid, r, "D", kColId, kColEstado, true);
    GridAddRows(*Grid, Grid->Rows() - 1, 1);
    MarcaPendiente();
}

void FrmComiAFP::Bt_Copy_Click() {
    // The previous year-month comes from the combos' data, year first.
    const int32_t anterior = AnoMesAnterior(CbGetData(cb_Ano, -1), CbGetData(cb_Mes, -1));
    bool reemplaza = false;
    // The clerk confirms the copy there, and reemplaza tells whether the month's stored rows are
    // to be replaced.
    if (!AceptaCopiaMesAnterior(*Grid, kColAfp, "ComisAFP", anterior, reemplaza)) return;
    if (reemplaza) {
        // The month's stored rows go when the copy is accepted: those of the
        // table, whatever AFP a pending edit has put in a row.
        reemplazadas_.clear();
        // The ids come from the database, not the grid, so a row whose AFP was changed by an
        // unsaved edit still lists the stored AFP it held.
        for (const FilaComisAfp& f : LeeComisAfp(MesElegido())) reemplazadas_.push_back(f.idAfp);
    }
    {
        RelojEspera reloj;
        LoadGrid(true, anterior);
        for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r)
            if (!Grid->TextMatrix(r, kColAfp).empty()) Grid->SetTextMatrix(r, kColEstado, "I");
    }
    GetTasasPrevired();
    MarcaPendiente();
}

void FrmComiAFP::Bt_GetData_Click() {
    // Fetching needs at least the first data row to carry an AFP id.
    if (Grid->Rows() <= Grid->FixedRows() || Grid->TextMatrix(Grid->FixedRows(), kColIdAfp).empty()) {
        Informa({TipoAviso::Informacion,
                 "Primero agregue las AFP que desea consultar o presione 'Copiar mes anterior'."});
        return;
    }
    GetTasasPrevired();
}

void FrmComiAFP::GetTasasPrevired() {
    const int32_t anoMes = MesElegido();
    // The serial date of day 1 of the chosen month: 202405 gives DateSerialVb(2024, 5, 1).
    const int32_t fecha = static_cast<int32_t>(DateSerialVb(anoMes / 100, anoMes % 100, 1));
    std::vector<TasaAfpWeb> tasas;
    {
        RelojEspera reloj;
        // When the rates cannot be read the grid is left untouched, and the suffix tells the clerk
        // to type them instead.
        if (!FuenteValores().TasasAFP(fecha, tasas, "\r\nPuede ingresarlos directamente.")) return;
    }
    bool cambio = false;
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        const std::string afp = Grid->TextMatrix(r, kColAfp);
        // A row marked for deletion keeps its mark.
        if (afp.size() <= 1 || Grid->TextMatrix(r, kColEstado) == "D") continue;
        const TasaAfpWeb* t = BuscaTasaAfp(tasas, afp);
        if (!t) {
            Informa({TipoAviso::Advertencia,
                     "El nombre de la AFP '" + afp +
                         "' no se encontró entre las definidas en la página Indicadores Previsionales de Previred, por "
                         "lo tanto no se actualizaron sus tasas de cotización."});
            continue;
        }
        // Tasa includes the mandatory 10%, which the grid leaves out: Tasa 0.1144 gives (0.1144 −
        // 0.1) × 100 = 1.44, and TasaSIS 0.0149 gives 1.49.
        const double leidas[2] = {(static_cast<double>(t->Tasa) - 0.1) * 100, static_cast<double>(t->TasaSIS) * 100};
        const int32_t cols[2] = {kColComision, kColSis};
        for (int i = 0; i < 2; ++i) {
            const std::string texto = Format(leidas[i], "0.00");
            // An unchanged value is skipped, but an empty cell is always filled.
            if (ValDbl(texto) == ValDbl(Grid->TextMatrix(r, cols[i])) && !Grid->TextMatrix(r, cols[i]).empty())
                continue;
            // A rate far outside what AFPs charge is more likely a misread
            // page than a new rate: the clerk decides.
            if (!TasaLeidaPlausible(leidas[i]) &&
                !Confirma("La " + std::string(i == 0 ? "comisión" : "tasa SIS") + " de " + afp +
                              " leída desde Previred es " + Format(leidas[i], kFmtTasa) +
                              "%, fuera del rango habitual de 0% a 10%.\r\n¿Desea usarla de todas formas?",
                          true))
                continue;
            Grid->SetTextMatrix(r, cols[i], Format(leidas[i], kFmtTasa));
            GridRowDel(*Grid, r, "U", kColId, kColEstado, true);
            // Fetched cells are coloured so the clerk can tell them from typed ones.
            GridBackColor(*Grid, r, cols[i], kColorObtenido);
            cambio = true;
        }
    }
    // Without a change, neither the month is frozen nor the pay reminder shown.
    if (cambio) {
        MarcaPendiente();
        AvisoRegenerarLiq(Payroll(), fecha, "", true);
    }
}

void FrmComiAFP::Bt_AFPs_Click() {
    // Only a result of 1 from the list window refreshes the list and the names.
    if (AbreVentana("FrmListaAfp", this, "A.F.P.") != 1) return;
    FillAfpList();
    // The names shown follow the list: an AFP may have been renamed there.
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        const std::string& id = Grid->TextMatrix(r, kColIdAfp);
        // Rows are contiguous from the top, so the first row without an AFP id ends the scan.
        if (id.empty()) break;
        Consulta q("SELECT AFP FROM AFP WHERE idAFP=?", {DbValue(static_cast<int32_t>(ValDbl(id)))});
        if (!q.Eof()) Grid->SetTextMatrix(r, kColAfp, q.Txt("AFP"));
    }
}

bool FrmComiAFP::SaveComisiones() {
    const std::vector<FilaComisAfp> filas = Filas();
    const int32_t anoMes = MesElegido();
    // The reload after a failure is bt_Buscar_Click, which also drops the replaced AFPs of any
    // copy.
    return GrabaFilasMes(
        *Grid, ValidaComisAfp(anoMes, filas), [&] { return GrabaComisAfp(Payroll(), anoMes, filas, reemplazadas_, &cargadas_); },
        "No se grabaron las tasas de cotización.", [this] { bt_Buscar_Click(); });
}

bool FrmComiAFP::HayCambiosSinGrabar() {
    // A closed month, a disabled Aceptar or no marked row means there is nothing to ask about on
    // closing.
    return !mesBloqueado_ && bt_Ok->isEnabled() && HayFilasMarcadas(*Grid, kColEstado);
}

void FrmComiAFP::bt_Ok_Click() {
    if (SaveComisiones()) accept();
}

}  // namespace qsr
