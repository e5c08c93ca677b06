// The year's monthly indicator values (see FrmValMens.h).
#include "ui/params/FrmValMens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "net/DocLink.h"
#include "params/FuenteValores.h"
#include "params/ValoresMensuales.h"
#include "payroll/EstadoLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/ListHelpers.h"
#include "ui/params/AyudasParametros.h"

namespace qsr {

namespace {

// The caption is both the window title and the first line of the heading that Grid_KeyDown puts on
// the clipboard.
constexpr const char* kCaptionValMens = "Valores mensuales";
// This is the tooltip for the two cap columns. Those columns are filled only by LoadGrid and are
// never opened for editing by Grid_BeforeEdit.
const char* const kAyudaTopes =
    "Los topes AFP y AFC no se ingresan: se calculan con la UF del mes y los topes imponibles en UF vigentes.";
// Row 0 is the fixed heading, so grid row m is month m. MesDeFila, SaveGrid and the validation
// jump all rely on row number equalling the month.
constexpr int32_t kFilas = 13;  // the heading and the twelve months

// The UF keeps two decimals, the update factor three, and every other column whole pesos. Loading,
// editing and fetching all format through this, so a cell's text always carries its column's
// rounding before two values are compared.
const char* FormatoEdicion(int32_t col) {
    if (col == FrmValMens::kColUF) return "#,##0.00";
    if (col == FrmValMens::kColFactor) return "#,##0.000";
    return "#,##0";
}

// Maps a grid column to the field VariaMasDe20 compares against the month before. Any other
// column, the factor included, falls back to UF.
CampoUF CampoDe(int32_t col) {
    switch (col) {
        case FrmValMens::kColUTM: return CampoUF::UTM;
        case FrmValMens::kColIMM: return CampoUF::IMM;
        case FrmValMens::kColIMM18: return CampoUF::IMM18;
        default: return CampoUF::UF;
    }
}

// A stored value as loaded: NULL empty, and a UF or UTM of 0 empty as well.
std::string TextoCargado(const std::optional<double>& v, int32_t col) {
    // A missing stored value shows as an empty cell, not as 0.
    if (!v) return std::string();
    // A zero UF or UTM shows as untyped, so PonObtenido later treats the cell as empty and fills
    // it without asking. A zero IMM still shows as 0.
    if ((col == FrmValMens::kColUF || col == FrmValMens::kColUTM) && *v == 0) return std::string();
    return Format(*v, FormatoEdicion(col));
}

}  // namespace

FrmValMens::FrmValMens(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmValMens"));
    setWindowTitle(QStr(kCaptionValMens));
    auto* raiz = new QVBoxLayout(this);
    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* fila = new QHBoxLayout(Frame1);
    cb_Ano = new QComboBox(Frame1);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    fila->addWidget(new QLabel(QStringLiteral("Año:"), Frame1));
    fila->addWidget(cb_Ano);
    fila->addStretch();
    raiz->addWidget(Frame1);

    Grid = NuevaGrid(this, 780, 300);
    raiz->addWidget(Grid, 1);

    Label3 = new QLabel(
        QStringLiteral("Para encontrar el valor de la UTM y la última UF del mes, puede usar las páginas:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    raiz->addWidget(Label3);
    auto* enlaces = new QHBoxLayout();
    const char* nombres[4] = {"La_Url_0", "La_Url_1", "La_Url_2", "La_Url_3"};
    const char* textos[4] = {"www.sii.cl", "www.previred.com", "Factores", "www.dt.gob.cl"};
    for (int i = 0; i < 4; ++i) {
        La_Url[i] = NuevoEnlace(this, nombres[i], QStr(textos[i]));
        enlaces->addWidget(La_Url[i]);
        connect(La_Url[i], &QLabel::linkActivated, this, [this, i] { La_Url_Click(i); });
    }
    La_Url[2]->setToolTip(QStringLiteral("Factores de Actualización Directo"));
    La_Url[3]->setToolTip(QStringLiteral("Dirección del Trabajo"));
    La_Url[0]->hide();
    enlaces->addStretch();
    raiz->addLayout(enlaces);

    Bt_GetData = Boton(this, "Bt_GetData", "Obtener datos", "Obtener valores de UF y UTM para el mes seleccionado.");
    Bt_GetFact = Boton(this, "Bt_GetFact", "Obtener factores", "Obtener factores de actualización desde el SII");
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    FilaBotones(raiz, {Bt_GetData, Bt_GetFact}, {bt_Ok, bt_Cerrar});
    resize(860, 520);

    connect(cb_Ano, &QComboBox::currentIndexChanged, this, [this] { cb_Ano_Click(); });
    connect(Bt_GetData, &QPushButton::clicked, this, [this] { Bt_GetData_Click(); });
    connect(Bt_GetFact, &QPushButton::clicked, this, [this] { Bt_GetFact_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    Grid->OnEditKeyPress = [](int16_t& key) { KeyDecimalSigno(key); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };
    // The caps take no input: the column under the mouse or the cell
    // entered says why.
    const auto ayudaTopes = [this](int32_t col) {
        GridToolTip(*Grid, col == kColTopeAFP || col == kColTopeAFC ? kAyudaTopes : "");
    };
    Grid->OnMouseMove = [this, ayudaTopes](int32_t, int32_t, int32_t, int32_t) { ayudaTopes(GridMouseCol(*Grid)); };
    Grid->OnEnterCell = [this, ayudaTopes] { ayudaTopes(Grid->Col()); };

    // cargando_ stops cb_Ano_Click from loading once for each year added to the list. The year
    // then selected is loaded by the explicit call that follows.
    try {
        SetUpGrid();
        cargando_ = true;
        LlenaCbAno(cb_Ano, Payroll(), 1);
        cargando_ = false;
        cb_Ano_Click();
    } catch (const std::exception& e) {
        // When loading fails, the flag is cleared so later changes of year still load, and the
        // window still opens with the error shown.
        cargando_ = false;
        SetErr(e);
        MsgErr(e.what());
    }
}

int16_t FrmValMens::Muestra(QWidget* parent) {
    FrmValMens f(parent);
    // Returns 1 only when the dialog was accepted, which bt_Ok_Click does after a successful save;
    // any other close gives 2.
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmValMens::SetUpGrid() {
    Grid->SetCols(kCols);
    Grid->SetRows(kFilas);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    GridAlign(*Grid, false);
    // Wide enough for today's fonts: "30 Septiembre" and "IMM 18/65 $" fit.
    constexpr int16_t kDer = kAlignRightCenter;
    // The entries follow the column enum in order. The last four have width 0, which hides
    // kColLastDia, kColCambio, kColClave and kColEstado.
    DisponeColumnas(*Grid, {{1500, kAlignLeftCenter, "Día"},
                            {1200, kDer, "Última UF $"},
                            {1000, kDer, "UTM $"},
                            {1000, kDer, "IMM $"},
                            {1250, kDer, "IMM 18/65 $"},
                            {1100, kDer, "Factor Act."},
                            {1200, kDer, "Tope AFP"},
                            {1200, kDer, "Tope AFC"},
                            {0, kDer}, {0, kDer}, {0, kDer}, {0, kDer}});
    // The day column is a fixed one: its days read from the left.
    Grid->SetFixedAlignment(kColDia, kAlignLeftCenter);
}

int32_t FrmValMens::Ano() const { return CbGetData(cb_Ano, -1); }
// For example, year 2024 and row 3 give 202403.
int32_t FrmValMens::MesDeFila(int32_t row) const { return Ano() * 100 + row; }

void FrmValMens::cb_Ano_Click() {
    if (cargando_) return;
    const int32_t ano = Ano();
    // Fresh rows: no mark and no colour of the year shown before.
    Grid->SetRows(Grid->FixedRows());
    Grid->SetRows(kFilas);
    for (int32_t m = 1; m <= 12; ++m) {
        // The day shown is the day of the month's last date, so February of a leap year reads 29.
        // The number itself goes to the hidden column that SaveGrid reads as lastDia.
        const int32_t ultimo = UltimoDiaMes(ano, m);
        Grid->SetTextMatrix(m, kColDia, std::to_string(DayVb(ultimo)) + " " + QelEnv.MesNombre[static_cast<size_t>(m)]);
        Grid->SetTextMatrix(m, kColLastDia, std::to_string(ultimo));
    }
    LoadGrid();
}

void FrmValMens::LoadGrid() {
    const int32_t ano = Ano();
    Grid->SetRedraw(false);
    // Index 0 of the returned array is unused. The read also fills cargadas_, which the save uses
    // to detect rows changed elsewhere since loading.
    const std::array<ValoresMes, 13> v = LeeValoresAno(ano, &cargadas_);
    for (int32_t m = 1; m <= 12; ++m) {
        const ValoresMes& x = v[static_cast<size_t>(m)];
        // A month never stored keeps empty cells and no key.
        if (!x.guardado) continue;
        // The hidden key records that the month already exists in storage.
        Grid->SetTextMatrix(m, kColClave, std::to_string(ano * 100 + m));
        Grid->SetTextMatrix(m, kColUF, TextoCargado(x.uf, kColUF));
        Grid->SetTextMatrix(m, kColUTM, TextoCargado(x.utm, kColUTM));
        Grid->SetTextMatrix(m, kColIMM, TextoCargado(x.imm, kColIMM));
        Grid->SetTextMatrix(m, kColIMM18, TextoCargado(x.imm18, kColIMM18));
        Grid->SetTextMatrix(m, kColFactor, TextoCargado(x.factor, kColFactor));
        // A UF of 100 or less is no real UF: no caps from it.
        const double uf = x.uf.value_or(0);
        // Caps are shown only for a UF above 100. For a smaller or missing UF the cap cells stay
        // empty.
        if (uf > 100) {
            Grid->SetTextMatrix(m, kColTopeAFP, Format(TopeAfpPesos(ano * 100 + m, uf), "#,##0"));
            Grid->SetTextMatrix(m, kColTopeAFC, Format(TopeAfcPesos(ano * 100 + m, uf), "#,##0"));
        }
    }
    Grid->SetRedraw(true);
}

// Only the twelve month rows and the UF to factor columns can be edited; the caps and the day
// column never can.
void FrmValMens::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (row < 1 || row > 12 || col < kColUF || col > kColFactor) return;
    // For a closed month this returns before setting kind, so no text editor is requested.
    if (ChkMesCerrado(Payroll(), MesDeFila(row), EmpresaActual.idEmpresa > 0)) return;
    const std::string& t = Grid->TextMatrix(row, col);
    // A formatted value is rewritten in its editing form before the editor opens.
    if (!t.empty()) Grid->SetTextMatrix(row, col, NumeroEdicion(t));
    kind = kEditText;
}

// Puts the "U" mark in kColEstado, which SaveGrid uses to pick the rows it sends. It also locks
// the year list so a change of year cannot discard marked rows.
void FrmValMens::MarcaFila(int32_t row) {
    GridRowDel(*Grid, row, "U", kColClave, kColEstado, false);
    cb_Ano->setEnabled(false);
}

void FrmValMens::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    texto = TrimBlanks(texto);
    // Clearing a cell leaves it empty and marks nothing.
    if (texto.empty()) return;
    if (!CifraDeCelda(texto)) {
        // Text that is not a number is refused with cancel 4.
        cancel = 4;
        return;
    }
    const double valor = ValDbl(texto);
    texto = Format(valor, FormatoEdicion(col));
    // Retyping the same value in another form, such as 36000 over a cell that already holds 36000
    // in its format, marks nothing.
    if (ValDbl(texto) == ValDbl(Grid->TextMatrix(row, col))) return;
    MarcaFila(row);
    const int32_t anoMes = MesDeFila(row);
    // A factor change marks the row but does not set kColCambio. It therefore never sets the
    // save's tramos flag and triggers no variation check or month warning.
    if (col == kColFactor) {
        if (valor > kMaxFactorAct) {
            Informa({TipoAviso::Advertencia, "Factor inválido."});
            cancel = 4;
        }
        return;
    }
    // kColCambio becomes SaveGrid's cambiado flag, which decides whether TramosAsigFam is
    // announced.
    Grid->SetTextMatrix(row, kColCambio, "1");
    ChkVariacion(anoMes, col, ValDbl(texto));
    // The warning appears once per month edited. Editing March's UF and then its UTM warns once;
    // moving on to April warns again.
    if (anoMes != mesAvisado_) {
        mesAvisado_ = anoMes;
        const std::string m = FmtAnoMes(anoMes, 1);
        Informa({TipoAviso::Advertencia,
                 "Este cambio afecta a todas las liquidaciones emitidas para el mes modificado.\r\n" +
                     (EmprSeparadas ? "Debería volver a calcular las remuneraciones de " + m
                                    : "Al momento de aceptar en la ventana Datos Mensuales, se eliminarán del Libro de "
                                      "Remuneraciones los registros de " +
                                          m)});
    }
}

void FrmValMens::ChkVariacion(int32_t anoMes, int32_t col, double valor) {
    double anterior = 0;
    // The previous month's value is not needed here, only the yes/no answer.
    if (VariaMasDe20(anoMes, CampoDe(col), valor, anterior))
        Informa({TipoAviso::Advertencia,
                 "Verifique el valor ingresado porque varía más de un 20% con respecto al mes anterior."});
}

bool FrmValMens::PonObtenido(int32_t row, int32_t col, double valor, const std::string& nombre) {
    const int32_t anoMes = MesDeFila(row);
    const std::string texto = Format(valor, FormatoEdicion(col));
    const std::string& celda = Grid->TextMatrix(row, col);
    const double actual = ValDbl(celda);
    // A fetched value equal to a non-empty cell writes nothing and returns false, so
    // Bt_GetData_Click neither marks nor warns for it.
    if (!celda.empty() && ValDbl(texto) == actual) return false;
    const std::string m = FmtAnoMes(anoMes, 1);
    // A value far from the month before asks, showing both amounts. Otherwise, replacing a UF or
    // UTM above 0 asks. Filling an empty or zero UF or UTM is silent and left uncoloured. The IMM
    // pair is written and coloured without asking.
    bool colorear = true;
    double anterior = 0;
    if (VariaMasDe20(anoMes, CampoDe(col), valor, anterior)) {
        // A source that gave a value this far from the month before may have
        // been misread: the clerk sees both before anything is taken.
        if (!Confirma("El valor de " + nombre + " obtenido para " + m + " ($" + texto +
                          ") varía más de un 20% con respecto al mes anterior ($" +
                          Format(anterior, FormatoEdicion(col)) + ").\r\n¿Desea usarlo de todas formas?",
                      true))
            return false;
    } else if ((col == kColUF || col == kColUTM) && actual > 0) {
        if (!Confirma("¿Desea reemplazar el valor de " + nombre + " de " + m + "?")) return false;
    } else if (col == kColUF || col == kColUTM) {
        colorear = false;
    }
    Grid->SetTextMatrix(row, col, texto);
    Grid->SetTextMatrix(row, kColCambio, "1");
    if (colorear) GridBackColor(*Grid, row, col, kColorObtenido);
    return true;
}

void FrmValMens::Bt_GetData_Click() {
    // With the cursor on the heading the fetch applies to January.
    const int32_t row = std::max(Grid->Row(), Grid->FixedRows());
    if (row > 12) return;
    const int32_t ano = Ano();
    // With one fixed row this gives the month of the current row.
    const int32_t mes = row - Grid->FixedRows() + 1;
    const PermisoObtener p = PuedeObtenerMes(Payroll(), ano, mes, static_cast<int32_t>(Today()));
    if (p == PermisoObtener::SinPrivilegio) return;
    if (p == PermisoObtener::MesNoTerminado) {
        Informa({TipoAviso::Advertencia, "Para obtener los datos, el mes debe haber terminado"});
        return;
    }
    ValoresObtenidos v;
    {
        RelojEspera reloj;
        v = ObtieneValoresMes(FuenteValores(), ano, mes);
    }
    // Items the source could not give are reported, and whatever did arrive is still written.
    if (!v.noObtenidos.empty()) Informa({TipoAviso::Advertencia, v.noObtenidos});
    bool escrito = false;
    // Each PonObtenido call runs even when an earlier one wrote, so every fetched value gets its
    // own check.
    if (v.utm > 0) escrito |= PonObtenido(row, kColUTM, v.utm, "la UTM");
    if (v.uf > 0) escrito |= PonObtenido(row, kColUF, v.uf, "la UF");
    if (v.rentas) {
        escrito |= PonObtenido(row, kColIMM, v.imm, "el IMM");
        escrito |= PonObtenido(row, kColIMM18, v.imm18, "el IMM 18/65");
    }
    if (!escrito) return;
    // The row is marked and the payslip-regeneration warning raised only when at least one value
    // reached the grid.
    MarcaFila(row);
    AvisoRegenerarLiq(Payroll(), static_cast<int32_t>(DateSerialVb(ano, mes, 10)), "", true);
}

void FrmValMens::Bt_GetFact_Click() {
    const int32_t ano = Ano();
    // For the current year or a later one this only warns; the fetch still runs.
    if (ano >= YearVb(Today()))
        Informa({TipoAviso::Informacion, "Los 'Factores de Actualización Directos' del año " + std::to_string(ano) +
                                             " se publican a comienzos del año " + std::to_string(ano + 1) +
                                             ", es probable que aún no estén disponibles."});
    FactoresObtenidos f;
    {
        RelojEspera reloj;
        f = ObtieneFactoresAno(FuenteValores(), ano);
    }
    for (int32_t m = 1; m <= 12; ++m) {
        const std::optional<double>& v = f.factor[static_cast<size_t>(m)];
        if (!v) continue;
        const std::string texto = Format(*v, "#,##0.000");
        // A month whose factor text is unchanged is left unmarked and uncoloured.
        if (texto == Grid->TextMatrix(m, kColFactor)) continue;
        Grid->SetTextMatrix(m, kColFactor, texto);
        // This marks the row directly, without MarcaFila, so the year list stays enabled and
        // kColCambio is not set.
        GridRowDel(*Grid, m, "U", kColClave, kColEstado, false);
        GridBackColor(*Grid, m, kColFactor, kColorObtenido);
    }
}

bool FrmValMens::SaveGrid() {
    std::vector<FilaValoresMes> filas;
    bool tramos = false;
    // Only rows with a mark in kColEstado are sent. Unmarked months are neither checked nor
    // written.
    for (int32_t m = 1; m <= 12; ++m) {
        const std::string& e = Grid->TextMatrix(m, kColEstado);
        if (e.empty()) continue;
        FilaValoresMes f;
        f.anoMes = MesDeFila(m);
        f.lastDia = static_cast<int32_t>(ValDbl(Grid->TextMatrix(m, kColLastDia)));
        f.estado = e[0];
        f.cambiado = !Grid->TextMatrix(m, kColCambio).empty();
        f.dia = Grid->TextMatrix(m, kColDia);
        f.uf = ValDbl(Grid->TextMatrix(m, kColUF));
        f.utm = ValDbl(Grid->TextMatrix(m, kColUTM));
        f.imm = ValDbl(Grid->TextMatrix(m, kColIMM));
        f.imm18 = ValDbl(Grid->TextMatrix(m, kColIMM18));
        f.factor = ValDbl(Grid->TextMatrix(m, kColFactor));
        // tramos becomes true when any sent row had a UF, UTM or IMM change.
        tramos |= f.cambiado;
        filas.push_back(f);
    }
    const FallaFila falla = ValidaValoresMes(filas);
    if (!falla.Ok()) {
        // falla.fila indexes the rows that were sent. Their anoMes modulo 100 gives the grid row
        // back: 202407 gives row 7.
        GridSelRange(*Grid, filas[static_cast<size_t>(falla.fila)].anoMes % 100, kColFactor);
        return false;
    }
    constexpr const char* kNoGrabado = "No se grabaron los valores mensuales.";
    GrabacionTabla g;
    try {
        RelojEspera reloj;
        g = GrabaValoresMes(Payroll(), filas, &cargadas_);
    } catch (const FilaCambiada& e) {
        // A row changed elsewhere since loading aborts the save. The callback reloads the year and
        // unlocks its list.
        InformaFilaCambiada(kNoGrabado, e, [this] {
            cb_Ano_Click();
            cb_Ano->setEnabled(true);
        });
        return false;
    } catch (const std::exception& e) {
        SetErr(e);
        InformaError(kNoGrabado);
        return false;
    }
    if (!g.ok) {
        // A row refused by its check has been told already.
        if (!g.error.empty()) Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, g.error)});
        return false;
    }
    // The legal tables are announced only when at least one row was written.
    if (!filas.empty()) AnunciaCambio(Cambio::TablasLegales);
    if (tramos) AnunciaCambio(Cambio::TramosAsigFam);
    return true;
}

// Unsaved changes count only while "Aceptar" is enabled and some row still carries a mark.
bool FrmValMens::HayCambiosSinGrabar() { return bt_Ok->isEnabled() && HayFilasMarcadas(*Grid, kColEstado); }

void FrmValMens::bt_Ok_Click() {
    if (SaveGrid()) accept();
}

// Link 0 is hidden, and its index falls to the default case, which does nothing.
void FrmValMens::La_Url_Click(int index) {
    switch (index) {
        case 1: OpenDocLink("VM"); break;
        case 2: {
            // The factors page of the chosen year: the year goes after the
            // code, which the link itself refuses to carry.
            const std::string url = DireccionDocLink("FCORM");
            // When the link has no address, nothing opens.
            if (!url.empty()) ShellOpen(url + "&a=" + std::to_string(Ano()));
            break;
        }
        case 3: OpenDocLink("IMM2"); break;
        default: break;
    }
}

void FrmValMens::Grid_KeyDown(int32_t code, int32_t shift) {
    if (!IsCopyKey(code, shift)) return;
    // The clipboard copy is headed by the caption and the chosen year.
    GridToClip(*Grid, std::string(kCaptionValMens) + "\r\nAño: \t" + Utf8(cb_Ano->currentText()), false, false);
}

}  // namespace qsr
