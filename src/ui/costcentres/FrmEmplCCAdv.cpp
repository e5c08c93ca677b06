// The employees by cost centre (see FrmEmplCCAdv.h).
#include "ui/costcentres/FrmEmplCCAdv.h"

#include <QComboBox>
#include <QPushButton>
#include <cmath>

#include "app/AppState.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "costcentres/RepCCostos.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"

namespace qsr {

namespace {
constexpr const char* kCaptionEmplCCAdv = "Empleados en C. Costo Avanzados";
}

// Positions and sizes are given in the same units as the base window's size. The rows themselves
// come from Cargar.
FrmEmplCCAdv::FrmEmplCCAdv(QWidget* parent) : FrmReporte(parent, "FrmEmplCCAdv", 8400, 7000) {
    NuevaEtiqueta("Mes:", 120, 165, 450);
    cb_Mes = NuevoCombo("cb_Mes", 600, 120, 1500);
    cb_Ano = NuevoCombo("cb_Ano", 2200, 120, 900);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 3200, 90, 1000, 375, "Buscar");
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 4400, 90, 1100, 375);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 5600, 90, 1100, 375, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 6800, 90, 1100, 375);
    Grid = NuevoGrid("Grid", 120, 600, 8100, 6000);

    setWindowTitle(QStr(std::string(kCaptionEmplCCAdv) + " - " + ProperCase(EmpresaActual.RazonSoc)));
    LlenaMeses();
    FillCbAno(cb_Ano, -1, 0);
    // Five columns: RUT, name, centre, percentage, and an untitled fifth of width 0 that the print
    // setup passes as FmtCol. Alignment is set only on the four visible ones.
    Grid->SetCols(5);
    Grid->SetRows(2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    GridAlign(*Grid, false);
    const char* titulos[] = {"RUT", "Nombre", "C. Costo", "Porcentaje", ""};
    const int32_t anchos[] = {1050, 3200, 1600, 1000, 0};
    const int16_t alin[] = {7, 1, 1, 7, 0};
    for (int c = 0; c < 5; ++c) {
        Grid->SetTextMatrix(0, c, titulos[c]);
        Grid->SetColWidth(c, anchos[c]);
        if (c < 4) Grid->SetColAlignment(c, alin[c]);
    }
    Selector(cb_Mes);
    Selector(cb_Ano);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    Abre();
}

int32_t FrmEmplCCAdv::FShow(QWidget* parent) {
    FrmEmplCCAdv f(parent);
    f.exec();
    // Always 2: the window only shows data, so how it was closed is not reported.
    return 2;
}

void FrmEmplCCAdv::Cargar() {
    // The period key is year × 100 + month, so month 4 of year Y becomes Y × 100 + 4.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    Grid->SetRedraw(false);
    // Drops every data row and keeps the header, so one month's rows never mix with the previous
    // month's.
    Grid->SetRows(Grid->FixedRows());
    for (const FilaEmplCCosto& f : LeeEmplCCostos(Payroll(), anoMes)) {
        Grid->SetRows(Grid->Rows() + 1);
        const int32_t r = Grid->Rows() - 1;
        Grid->SetTextMatrix(r, 1, f.nombre);
        Grid->SetTextMatrix(r, 0, FmtRut(f.rut));
        Grid->SetTextMatrix(r, 2, f.ccosto);
        // As a number is written, without a fixed number of decimals.
        const double pje = std::round(f.porcentaje * 100) / 100;
        // Rounded to hundredths first, so 33.333 shows as 33.33, 12.5 as 12.5 and 50.0 as 50.
        // Whole values take the "0" pattern so they are not written with a trailing point.
        Grid->SetTextMatrix(r, 3, Format(pje, pje == std::floor(pje) ? "0" : "0.##"));
    }
    GridAddRow(*Grid, 0);
    // Redraw stays off while rows are added one by one, and is switched back on once the grid is
    // complete.
    Grid->SetRedraw(true);
}

void FrmEmplCCAdv::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    // The printout's two title lines are the window title, then the chosen month and year.
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    // Widths are taken from the grid as it stands, so the hidden fifth column goes to the printout
    // with width 0.
    for (int32_t c = 0; c < Grid->Cols(); ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    p.NTotLines = 1;
    p.FmtCol = 4;
}

std::string FrmEmplCCAdv::TextoCopia() { return GridText(*Grid, TituloCopia(), false, -1, false, false); }

void FrmEmplCCAdv::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // The copy shortcut does nothing unless the print button is enabled. The clipboard text is
    // headed by the title plus month and year.
    if (!IsCopyKey(keyCode, shift) || !bt_Prt->isEnabled()) return;
    GridToClip(*Grid, Utf8(windowTitle()) + " - " + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText()),
               false, false);
}

}  // namespace qsr
