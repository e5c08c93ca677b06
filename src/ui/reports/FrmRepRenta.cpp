// The income listing window (see FrmRepRenta.h).
#include "ui/reports/FrmRepRenta.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"
#include "print/PrtGridSetup.h"
#include "reports/ReportesPeriodo.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"

namespace qsr {

// NuevosGrids lays out the listing grid and the totals grid that Cargar fills together.
FrmRepRenta::FrmRepRenta(QWidget* parent) : FrmGridReporte(parent, "FrmRepRenta", 13500, 7800) {
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Ubica(frame, 60, 30, 8600, 500);
    frame->lower();
    NuevaEtiqueta("Año:", 120, 165, 400);
    cb_Ano = NuevoCombo("cb_Ano", 560, 120, 900);
    NuevaEtiqueta("Mes:", 1560, 165, 400);
    cb_Mes = NuevoCombo("cb_Mes", 2000, 120, 1400);
    NuevaEtiqueta("C. Costo:", 3520, 165, 800);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 4360, 120, 2600);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 7100, 90, 1000, 375);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 9300, 90, 1200, 375);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 10600, 90, 1200, 375, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 11900, 90, 1200, 375);
    NuevosGrids(120, 600, 13200, 6300);

    setWindowTitle(QStr("Listado de Rentas - " + ProperCase(EmpresaActual.RazonSoc)));
    LlenaMeses();
    FillCbAno(cb_Ano, -1, 0);
    // The cost-centre list starts afresh: the grouping entry goes second,
    // after "(todos)", which stays selected.
    FillCbCCosto(Cb_CCosto, true);
    Cb_CCosto->insertItem(1, QStringLiteral("(Sub Totales)"), kCCostoSubtotales);
    IniGridRentas(*Grid);
    SyncTot();
    for (QComboBox* c : {cb_Ano, cb_Mes, Cb_CCosto}) Selector(c);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    Abre();
}

// The dialog is modal and always returns 2.
int32_t FrmRepRenta::Muestra(QWidget* parent) {
    FrmRepRenta f(parent);
    f.exec();
    return 2;
}

// This text is shared by the print subtitle, the clipboard title and the copy-key title.
std::string FrmRepRenta::Periodo() const {
    return Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText());
}

// The base class runs first and may disable printing; printing is then enabled again, so a stale
// listing can still be printed.
void FrmRepRenta::EnableResult(bool actual) {
    FrmReporte::EnableResult(actual);
    bt_Prt->setEnabled(true);
}

void FrmRepRenta::Cargar() {
    // For example, 2024 and March (3) give 2024 * 100 + 3 = 202403.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    LlenaRentas(Payroll(), DbSession.Db, anoMes, CbGetData(Cb_CCosto, -1), *Grid, *GridTot);
    SyncTot();
    GridAddRow(*Grid, 0);
}

bool FrmRepRenta::PuedeCopiar() { return Actual(); }

// The copy key does something only while the copy button is enabled. The title then reads, for
// example, "Listado de Rentas - Marzo 2024".
void FrmRepRenta::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    if (!IsCopyKey(keyCode, shift) || !Bt_CopyExcel->isEnabled()) return;
    GridToClip(*Grid, "Listado de Rentas - " + Periodo(), false, false);
}

// Without data, or if printer selection returns non-zero, nothing prints.
void FrmRepRenta::bt_Prt_Click() {
    if (SinDatos() || SelPrinter(false, false) != 0) return;
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
}

// The cargo column is printed 200 twips narrower than on screen. Row 0 of the totals grid becomes
// the single printed totals line.
void FrmRepRenta::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()), Periodo()});
    std::vector<int32_t> anchos(static_cast<size_t>(kColsRentas));
    std::vector<std::string> totales(static_cast<size_t>(kColsRentas));
    for (int32_t c = 0; c < kColsRentas; ++c) {
        anchos[size_t(c)] = Grid->ColWidth(c) - (c == kReCargo ? 200 : 0);
        totales[size_t(c)] = GridTot->TextMatrix(0, c);
    }
    p.SetColWi(anchos);
    p.SetTotal(totales);
    p.NTotLines = 1;
    p.ColObligatoria = kRePrint;
    p.FmtCol = kReFmt;
}

// The copy starts with the title, the company, the period and the cost centre, each on its own
// line, followed by both grids.
std::string FrmRepRenta::TextoCopia() {
    const std::string titulo = Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\nMes: \t" + Periodo() +
                               "\r\nC. Costo: \t" + Utf8(Cb_CCosto->currentText());
    return TextoGrids(titulo, kReRut);
}

}  // namespace qsr
