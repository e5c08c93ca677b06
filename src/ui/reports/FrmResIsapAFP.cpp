// The contribution summary window (see FrmResIsapAFP.h).
#include "ui/reports/FrmResIsapAFP.h"

#include <QComboBox>
#include <QPushButton>

#include "app/AppState.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "reports/ResCotizaciones.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "grid/GridRows.h"
#include "print/PrtGridSetup.h"

namespace qsr {

// The grid, selectors and buttons are laid out in twips.
FrmResIsapAFP::FrmResIsapAFP(QWidget* parent) : FrmReporte(parent, "FrmResIsapAFP", 12600, 8400) {
    setWindowTitle(QStringLiteral("Resumen Cotizaciones Previsionales y de Salud"));
    NuevaEtiqueta("Mes:", 120, 165, 450);
    cb_Mes = NuevoCombo("cb_Mes", 600, 120, 1400);
    cb_Ano = NuevoCombo("cb_Ano", 2100, 120, 900);
    NuevaEtiqueta("C. Costo:", 3120, 165, 850);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 4000, 120, 2900);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 7020, 90, 1000, 375, "Buscar");
    Grid = NuevoGrid("Grid", 120, 600, 11040, 7000);
    // A fixed note under the grid; nothing updates it.
    NuevaEtiqueta("El Seguro de Cesantía y el SIS incluye lo que le corresponde a la empresa.", 120, 7700, 9000);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 11280, 600, 1200, 600);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 11280, 1320, 1200, 600, "Copiar Excel");
    bt_Cerrar = NuevoBoton("bt_Cerrar", "Cerrar", 11280, 7000, 1200, 375);
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });

    LlenaMeses();
    FillCbAno(cb_Ano, -1, 1);
    FillCbCCosto(Cb_CCosto, true);
    IniGridResIsapAFP(*Grid);
    // All three selectors go through Selector, as in the other report windows.
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto}) Selector(c);
    Abre();
}

int32_t FrmResIsapAFP::Muestra(QWidget* parent) {
    FrmResIsapAFP f(parent);
    f.exec();
    return 2;
}

void FrmResIsapAFP::Cargar() {
    // Period packed as yyyymm, e.g. month 3 of year Y gives Y*100+3. The cost centre is passed as
    // the combo's item data.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    // The Caja as the company-month parameters were loaded (normally the
    // working month's).
    LlenaResIsapAFP(Payroll(), DbSession.Db, anoMes, CbGetData(Cb_CCosto, -1), Payroll().gMesEmpr.idCCAF, *Grid);
}

void FrmResIsapAFP::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    // Widths are taken as on screen for the first kColsResCot columns.
    for (int32_t c = 0; c < kColsResCot; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    // Zero total lines; FmtCol is kRcFmt and ColObligatoria is column 0.
    p.NTotLines = 0;
    p.FmtCol = kRcFmt;
    p.ColObligatoria = 0;
}

std::string FrmResIsapAFP::TextoCopia() {
    // Unlike the other windows, kRcInstitucion is passed where they pass -1.
    return GridText(*Grid, TituloCopia() + "\r\nC. Costo: \t" + Utf8(Cb_CCosto->currentText()), false,
                    kRcInstitucion, false, false);
}

}  // namespace qsr
