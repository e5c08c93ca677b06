// The mutual annex window (see FrmAnexoMutual.h).
#include "ui/reports/FrmAnexoMutual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "app/AppState.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "reports/AnexosInstituciones.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"

namespace qsr {

FrmAnexoMutual::FrmAnexoMutual(QWidget* parent) : FrmReporte(parent, "FrmAnexoMutual", 11400, 8400) {
    setWindowTitle(QString::fromStdString("Anexo Mutual " + Payroll().gMesEmpr.Mutual));
    NuevaEtiqueta("Mes:", 120, 165, 450);
    cb_Mes = NuevoCombo("cb_Mes", 600, 120, 1400);
    NuevaEtiqueta("Año:", 2100, 165, 400);
    cb_Ano = NuevoCombo("cb_Ano", 2520, 120, 900);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 3600, 90, 1000, 375, "Buscar");
    Ck_Lic = NuevoCheck("Ck_Lic", "Incluir empleados que tuvieron licencia todo el mes.", 4800, 135, 4500);
    Grid = NuevoGrid("Grid", 120, 600, 9700, 6200);
    GridTot = NuevoGrid("GridTot", 120, 6830, 9700, 300);
    GridTot1 = NuevoGrid("GridTot1", 120, 7130, 9700, 300);
    gr_21227 = NuevoGrid("gr_21227", 120, 7430, 9700, 300);
    // The three totals grids show one line each under the listing, so they get no scroll bars.
    for (FlexGrid* g : {GridTot, GridTot1, gr_21227}) g->SetScrollBars(0);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 10000, 600, 1200, 600);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 10000, 1320, 1200, 600, "Copiar Excel");

    LlenaMeses();
    FillCbAno(cb_Ano, -1, 0);
    // IniGridAnexoMutual sets up the columns of all four grids. The loop below then stacks the
    // totals grids at 6830, 7130 and 7430, each 300 high, directly under the listing, which ends
    // at 600 + 6200 = 6800.
    IniGridAnexoMutual(*Grid, *GridTot, *GridTot1, *gr_21227);
    // The totals lines keep their places under the listing.
    int32_t y = 6830;
    for (FlexGrid* g : {GridTot, GridTot1, gr_21227}) {
        g->SetTop(y);
        g->SetHeight(300);
        y += 300;
    }
    for (QComboBox* c : {cb_Mes, cb_Ano}) Selector(c);
    Selector(Ck_Lic);
    // Abre comes last, once every control, list and selector is in place.
    Abre();
}

int32_t FrmAnexoMutual::Muestra(QWidget* parent) {
    FrmAnexoMutual f(parent);
    f.exec();
    // Returns 2 whatever the dialog's outcome.
    return 2;
}

void FrmAnexoMutual::Cargar() {
    // The period is packed as year * 100 + month. Year 2024 and month 3 give 202403. Each combo
    // falls back to -1 when it has no item data.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    LlenaAnexoMutual(Payroll(), DbSession.Db, anoMes, Ck_Lic->isChecked(), *Grid, *GridTot, *GridTot1, *gr_21227);
    GridAddRow(*Grid, 0);
}

void FrmAnexoMutual::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()),
                  "Remuneraciones mes de " + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    // The printed column widths are the on-screen widths of the kColsAnexoMutual listing columns.
    for (int32_t c = 0; c < kColsAnexoMutual; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    // Both totals lines share one vector: GridTot's cells go at index c and GridTot1's at
    // kColsAnexoMutual + c. The indices fit only while 2 * kColsAnexoMutual is at most 19. The Law
    // 21.227 line is not part of the printed totals.
    std::vector<std::string> total(19);
    for (int32_t c = 0; c < kColsAnexoMutual; ++c) {
        total[static_cast<size_t>(c)] = GridTot->TextMatrix(0, c);
        total[static_cast<size_t>(kColsAnexoMutual + c)] = GridTot1->TextMatrix(0, c);
    }
    p.SetTotal(total);
    // Two total lines, matching the two rows packed into the vector above.
    p.NTotLines = 2;
}

std::string FrmAnexoMutual::TextoCopia() {
    // The hidden employee-id column (width 0) is not copied.
    std::string t = GridText(*Grid, TituloCopia(), false, kMuRut, false, false);
    // The three totals grids are appended without a title and with no column left out (-1).
    for (FlexGrid* g : {GridTot, GridTot1, gr_21227}) t += GridText(*g, "", false, -1, false, false);
    return t;
}

void FrmAnexoMutual::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // The copy key acts only while the copy button can.
    if (IsCopyKey(keyCode, shift) && Bt_CopyExcel->isEnabled() && !Bt_CopyExcel->isHidden()) Bt_CopyExcel->click();
}

}  // namespace qsr
