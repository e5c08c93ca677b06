// The voluntary-savings annex window (see FrmAnexoAPV.h).
#include "ui/reports/FrmAnexoAPV.h"

#include <QComboBox>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Texto.h"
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

// Builds the voluntary-savings annex: an institution selector headed by "(Todas)", month and year
// selectors, the detail grid with a one-row totals grid under it, and print and copy buttons.
// Cargar turns the selectors into a year-month key and lets LlenaAnexoAPV fill both grids for that
// month and institution. SetPrtTitles prepares the shared grid printer from the same selectors,
// and TextoCopia joins both grids as text.
FrmAnexoAPV::FrmAnexoAPV(QWidget* parent) : FrmReporte(parent, "FrmAnexoAPV", 9300, 8000) {
    setWindowTitle(QStringLiteral("Anexo Ahorro Previsional Voluntario"));
    Cb_APV = NuevoCombo("Cb_APV", 120, 120, 2200);
    NuevaEtiqueta("Mes:", 2450, 165, 450);
    cb_Mes = NuevoCombo("cb_Mes", 2900, 120, 1400);
    NuevaEtiqueta("Año:", 4400, 165, 400);
    cb_Ano = NuevoCombo("cb_Ano", 4820, 120, 900);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 5850, 90, 1000, 375, "Buscar");
    Grid = NuevoGrid("Grid", 120, 600, 7750, 6500);
    GridTot = NuevoGrid("GridTot", 120, 7130, 7750, 300);
    GridTot->SetScrollBars(0);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 8000, 600, 1150, 600);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 8000, 1320, 1150, 600, "Copiar Excel");

    // "(Todas)" carries -1, which is what LlenaAnexoAPV and SetPrtTitles receive as the
    // institution while it is chosen.
    CbAddItem(Cb_APV, "(Todas)", -1, true);
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT APV, idAPV FROM NombresAPV ORDER BY APV", DbParams{});
    // If the query fails, the selector keeps only "(Todas)"; otherwise each name is shown in
    // proper case and carries its idAPV.
    if (rs) {
        for (; !rs->Eof(); rs->MoveNext())
            CbAddItem(Cb_APV, ProperCase(GetField(rs->Fields(0)).Str()), GetField(rs->Fields(1)).Lng(), false);
        CloseRs(rs);
    }
    LlenaMeses();
    FillCbAno(cb_Ano, -1, 0);
    IniGridAnexoAPV(*Grid, *GridTot);
    for (QComboBox* c : {Cb_APV, cb_Mes, cb_Ano}) Selector(c);
    Abre();
}

int32_t FrmAnexoAPV::Muestra(QWidget* parent) {
    FrmAnexoAPV f(parent);
    f.exec();
    return 2;
}

void FrmAnexoAPV::Cargar() {
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    LlenaAnexoAPV(Payroll(), DbSession.Db, anoMes, CbGetData(Cb_APV, -1), *Grid, *GridTot);
    GridAddRow(*Grid, 0);
}

void FrmAnexoAPV::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    const std::string mes = Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText());
    // Any institution value below 1, such as the -1 of "(Todas)", leaves the second title as just
    // the month and year; otherwise the institution's name goes in front of them.
    p.SetTitulos({Utf8(windowTitle()), CbGetData(Cb_APV, -1) < 1 ? mes : Utf8(Cb_APV->currentText()) + " " + mes});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < kColsAnexoAPV; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    // Only the first cell and the APV-amount column of the printed total line are filled; the
    // other cells print blank.
    std::vector<std::string> total(kColsAnexoAPV);
    total[0] = "Total";
    total[kApAPV] = GridTot->TextMatrix(0, kApAPV);
    p.SetTotal(total);
    p.NTotLines = 1;
}

std::string FrmAnexoAPV::TextoCopia() {
    // The totals grid is appended without a title, so its row follows the detail's last row.
    return GridText(*Grid, TituloCopia(), false, kApRut, false, false) +
           GridText(*GridTot, "", false, -1, false, false);
}

void FrmAnexoAPV::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // In the stale state the copy key does nothing, not even a beep.
    if (IsCopyKey(keyCode, shift) && Actual()) Bt_CopyExcel_Click();
}

}  // namespace qsr
