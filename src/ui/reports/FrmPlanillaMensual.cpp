// The monthly payroll sheet window (see FrmPlanillaMensual.h).
#include "ui/reports/FrmPlanillaMensual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPageLayout>
#include <QPushButton>
#include <optional>

#include "app/AppState.h"
#include "common/Ini.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/PayrollContext.h"
#include "print/PrtGridSetup.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"

namespace qsr {

namespace {

// Report caption, kept in tituloRep_; it starts the window title, the copied text and, through the
// window title, the print titles and the Resumen window's title.
constexpr const char* kCaptionPlanillaMensual = "Planilla Mensual de Sueldos";

}  // namespace

// The constructor lays the controls out in twips and fills the selectors. It reads rutRepetido_
// once, sets up both grids, wires the events, applies the saved AFP/Isapre name option and only
// then calls Abre.
FrmPlanillaMensual::FrmPlanillaMensual(QWidget* parent)
    : FrmGridReporte(parent, "FrmPlanillaMensual", 16500, 9000, 100), tituloRep_(kCaptionPlanillaMensual) {
    NuevaEtiqueta("Mes:", 120, 165, 450);
    cb_Mes = NuevoCombo("cb_Mes", 600, 120, 1400);
    cb_Ano = NuevoCombo("cb_Ano", 2100, 120, 900);
    NuevaEtiqueta("C. Costo:", 3120, 165, 850);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 4000, 120, 2600);
    ch_VerNombAFPIsapre = NuevoCheck("ch_VerNombAFPIsapre", "Ver nombre AFP e Isapre", 6720, 135, 2300);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 9100, 90, 1000, 375);
    Bt_Resumen = NuevoBoton("Bt_Resumen", "&Resumen", 11000, 90, 1050, 375);
    bt_Prt = NuevoBoton("bt_Prt", "Imprimir", 12100, 90, 1050, 375);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 13200, 90, 1050, 375, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 14300, 90, 1050, 375);
    NuevosGrids(120, 600, 16260, 7500);

    setWindowTitle(QStr(tituloRep_ + " - " + ProperCase(EmpresaActual.RazonSoc)));
    CbAddItem(cb_Mes, "(todos)", 0, false);
    CbFillMesTrabajo(cb_Mes);
    FillCbAno(cb_Ano, -1, 0);
    FillCbCCosto(Cb_CCosto, true);
    // Computed once and passed both to the grid set-up and to every Cargar, so the column layout
    // and each load agree on it.
    rutRepetido_ = RutRepetido(Payroll(), DbSession.Db);
    IniGridPlanilla(*Grid, *GridTot, rutRepetido_);

    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto}) Selector(c);
    connect(Bt_Resumen, &QPushButton::clicked, this, [this] { Bt_Resumen_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    // The box is checked before its toggled signal is connected, so this does not run the handler;
    // the explicit call below applies the option once.
    ch_VerNombAFPIsapre->setChecked(OpcVer.VerNombAFPIsapre != 0);
    connect(ch_VerNombAFPIsapre, &QCheckBox::toggled, this, [this] { ch_VerNombAFPIsapre_Click(); });
    // This writes the option back to the ini and OpcVer, shows or hides the names in the grid,
    // resyncs the totals grid and, with the option on, marks the results as not current.
    ch_VerNombAFPIsapre_Click();
    Abre();
}

// The wait cursor lives in an optional so it can end right after construction, which loads the
// sheet, and not stay up while the window runs modally. The return value is 2 however the window
// is closed.
int32_t FrmPlanillaMensual::Muestra(QWidget* parent) {
    std::optional<RelojEspera> reloj(std::in_place);
    FrmPlanillaMensual f(parent);
    reloj.reset();
    f.exec();
    return 2;
}

void FrmPlanillaMensual::ch_VerNombAFPIsapre_Click() {
    const bool ver = ch_VerNombAFPIsapre->isChecked();
    WriteIni(IniFile, "Opciones", "VerNombAFPISapre", ver ? "1" : "0");
    OpcVer.VerNombAFPIsapre = ver ? 1 : 0;
    // Redraw is suspended around VerNombresPlanilla so the grid repaints once, not once per
    // changed column.
    Grid->SetRedraw(false);
    VerNombresPlanilla(*Grid, ver);
    Grid->SetRedraw(true);
    SyncTot();
    // The names and the institution totals come only from a load made with
    // the option on.
    if (ver) EnableResult(false);
}

// Resumen follows the base result state, so it is enabled only while the loaded results are
// current.
void FrmPlanillaMensual::EnableResult(bool actual) {
    FrmReporte::EnableResult(actual);
    Bt_Resumen->setEnabled(actual);
}

// The selection is built from the three combos' data, each -1 when it has none, plus the option
// and rutRepetido_. LoadPlanilla fills Grid and GridTot, and its result stays in res_ for
// Bt_Resumen_Click.
void FrmPlanillaMensual::Cargar() {
    SeleccionPlanilla s;
    s.ano = CbGetData(cb_Ano, -1);
    s.mes = CbGetData(cb_Mes, -1);
    s.idCCosto = CbGetData(Cb_CCosto, -1);
    s.verNombres = ch_VerNombAFPIsapre->isChecked();
    s.rutRepetido = rutRepetido_;
    res_ = LoadPlanilla(Payroll(), DbSession.Db, s, *Grid, *GridTot);
    SyncTot();
    GridAddRow(*Grid, 0);
}

std::string FrmPlanillaMensual::Periodo() const {
    return Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText());
}

bool FrmPlanillaMensual::PuedeCopiar() { return Actual(); }

// Each header line ends in CRLF, with a tab between label and value so a spreadsheet puts them in
// adjacent cells.
std::string FrmPlanillaMensual::TextoCopia() {
    const std::string titulo = tituloRep_ + "\r\n" + EmpresaActual.RazonSoc + "\r\nMes: \t" + Periodo() +
                               "\r\nC. Costo: \t" + Utf8(Cb_CCosto->currentText());
    return TextoGrids(titulo, kPlRut);
}

void FrmPlanillaMensual::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // Only the copy key acts, and only while the copy button is enabled; the header uses the
    // window title, which already carries the company name.
    if (!IsCopyKey(keyCode, shift) || !Bt_CopyExcel->isEnabled()) return;
    GridToClip(*Grid,
               Utf8(windowTitle()) + "\r\nMes:\t" + Periodo() + "\t\tC. Costo:\t" + Utf8(Cb_CCosto->currentText()),
               false, false);
}

// The shared print object gets the grid, two titles, Grid's column widths and a totals line from
// GridTot row 0. Both vectors have one entry per Grid column, and columns GridTot lacks get "":
// with 80 grid columns and 78 total columns, the last two totals are empty.
void FrmPlanillaMensual::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()), Periodo()});
    std::vector<int32_t> anchos(size_t(Grid->Cols()));
    std::vector<std::string> totales(size_t(Grid->Cols()));
    for (int32_t c = 0; c < Grid->Cols(); ++c) {
        anchos[size_t(c)] = Grid->ColWidth(c);
        totales[size_t(c)] = c < GridTot->Cols() ? GridTot->TextMatrix(0, c) : "";
    }
    p.SetColWi(anchos);
    p.SetTotal(totales);
    // One totals line, matching the single GridTot row read above.
    p.NTotLines = 1;
}

void FrmPlanillaMensual::bt_Prt_Click() {
    // Printing needs loaded rows and a disabled Buscar; otherwise it only beeps.
    if (SinDatos() || bt_Buscar->isEnabled()) {
        Beep();
        return;
    }
    if (SelPrinter(false, false) != 0) return;
    QPrinter& q = Printer().QtPrinter();
    // The current orientation is saved and restored after ImprimeGrilla, so landscape holds only
    // for this report.
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    q.setPageOrientation(QPageLayout::Landscape);
    // The titles are set from inside ImprimeGrilla, when the shared print object is ready for this
    // grid.
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    q.setPageOrientation(orientacion);
    PrtEncabEmpresa();
}

void FrmPlanillaMensual::Bt_Resumen_Click() {
    // Same guard as printing: the summary is built only from rows that are loaded while Buscar is
    // disabled.
    if (SinDatos() || bt_Buscar->isEnabled()) {
        Beep();
        return;
    }
    ArgsVentana a;
    const int32_t mes = CbGetData(cb_Mes, -1);
    const int32_t ano = CbGetData(cb_Ano, -1);
    a.anoMes = mes > 0 ? ano * 100 + mes : ano;
    a.idCCosto = CbGetData(Cb_CCosto, -1);
    a.texto = Utf8(Cb_CCosto->currentText());
    a.titulo = "Resumen " + Utf8(windowTitle());
    // Each summary row comes from the grids, the stored load result and the name option, and is
    // passed on as a concept and value pair.
    for (const FilaResumen& f : ResumenPlanilla(*Grid, *GridTot, res_, ch_VerNombAFPIsapre->isChecked()))
        a.filas.emplace_back(f.concepto, f.valor);
    AbreVentana("FrmResLibRemu.FView", this, "Resumen", a);
}

}  // namespace qsr
