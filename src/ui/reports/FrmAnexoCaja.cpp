// The Caja de Compensación annex window (see FrmAnexoCaja.h).
#include "ui/reports/FrmAnexoCaja.h"

#include <QComboBox>
#include <QPushButton>

#include "app/AppState.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "payroll/PayrollContext.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "reports/AnexosInstituciones.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"

namespace qsr {

// Builds the Caja annex for one month: month and year selectors, the detail grid with two one-row
// totals grids stacked under it, and print and copy buttons. Cargar lets LlenaAnexoCaja fill all
// three grids and keeps the rate it reports, which TextoCopia later writes under the title.
// SetPrtTitles hands the detail grid, two title lines and both totals rows to the shared grid
// printer.
FrmAnexoCaja::FrmAnexoCaja(QWidget* parent) : FrmReporte(parent, "FrmAnexoCaja", 12000, 8400) {
    // The Caja of the parameters loaded when the window opens names it.
    const MesEmpr& mes = Payroll().gMesEmpr;
    // With no Caja configured (id 0) or an empty name, the generic title is used.
    setWindowTitle(mes.idCCAF != 0 && !mes.CCAF.empty() ? QString::fromStdString("Anexo " + mes.CCAF)
                                                        : QStringLiteral("Anexo Caja Compensación"));
    NuevaEtiqueta("Mes:", 120, 165, 450);
    cb_Mes = NuevoCombo("cb_Mes", 600, 120, 1400);
    NuevaEtiqueta("Año:", 2100, 165, 400);
    cb_Ano = NuevoCombo("cb_Ano", 2520, 120, 900);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 3600, 90, 1000, 375, "Buscar");
    Grid = NuevoGrid("Grid", 120, 600, 10450, 6400);
    GridTot = NuevoGrid("GridTot", 120, 7030, 10450, 300);
    GridTot1 = NuevoGrid("GridTot1", 120, 7330, 10450, 300);
    for (FlexGrid* g : {GridTot, GridTot1}) g->SetScrollBars(0);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 10700, 600, 1150, 600);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 10700, 1320, 1150, 600, "Copiar Excel");

    LlenaMeses();
    FillCbAno(cb_Ano, -1, 0);
    IniGridAnexoCaja(*Grid, *GridTot, *GridTot1);
    // Repositioned from GridTot's actual geometry after IniGridAnexoCaja. With a top of 7030 and a
    // height of 300, the second totals row starts at 7330, flush below the first.
    GridTot1->SetTop(GridTot->Top() + GridTot->Height());
    GridTot1->SetWidth(GridTot->Width());
    for (QComboBox* c : {cb_Mes, cb_Ano}) Selector(c);
    Abre();
}

int32_t FrmAnexoCaja::Muestra(QWidget* parent) {
    FrmAnexoCaja f(parent);
    f.exec();
    return 2;
}

void FrmAnexoCaja::Cargar() {
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    // The rate is kept because the copy text needs it after the fill.
    porcCaja_ = LlenaAnexoCaja(Payroll(), DbSession.Db, anoMes, *Grid, *GridTot, *GridTot1).porcCaja;
    GridAddRow(*Grid, 0);
}

void FrmAnexoCaja::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()),
                  "Remuneraciones mes de " + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < kColsAnexoCaja; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    std::vector<std::string> total(22);
    // The printer's total block is two lines of kColsAnexoCaja cells: the first from GridTot and
    // the second from GridTot1, which is why NTotLines is 2.
    for (int32_t c = 0; c < kColsAnexoCaja; ++c) {
        total[static_cast<size_t>(c)] = GridTot->TextMatrix(0, c);
        total[static_cast<size_t>(kColsAnexoCaja + c)] = GridTot1->TextMatrix(0, c);
    }
    p.SetTotal(total);
    p.NTotLines = 2;
}

std::string FrmAnexoCaja::TextoCopia() {
    const std::string titulo = TituloCopia() + "\r\nPorc: \t" + FmtPorcentaje(porcCaja_);
    return GridText(*Grid, titulo, false, kCjRut, false, false) + GridText(*GridTot, "", false, -1, false, false);
}

}  // namespace qsr
