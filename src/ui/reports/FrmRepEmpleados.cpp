// The staff listing window (see FrmRepEmpleados.h).
#include "ui/reports/FrmRepEmpleados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

#include "app/AppState.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "payroll/PayrollContext.h"
#include "print/PrtGridSetup.h"
#include "reports/ListadoEmpleados.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"

namespace qsr {

namespace {

// The window title is this text followed by the company name.
constexpr const char* kCaptionRepEmpleados = "Listado de trabajadores";
// The left edge of the grid and the info box, and the gap kept on the right and at the bottom when
// resizing.
constexpr int32_t kMargenRepEmpleados = 120;

}  // namespace

FrmRepEmpleados::FrmRepEmpleados(QWidget* parent) : FrmReporte(parent, "FrmRepEmpleados", 15000, 8200) {
    ck_Todos = NuevoCheck("ck_Todos", "No Activos", 120, 135, 1300, "Incluir no activos");
    NuevaEtiqueta("C. Costo:", 1560, 165, 850);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 2440, 120, 2600);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 5200, 90, 1000, 375);
    Bt_CopyExcel = NuevoBoton("Bt_Copy", "Copiar", 11500, 90, 1050, 375, "Copiar Excel");
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 12600, 90, 1050, 375);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 13700, 90, 1050, 375);
    Grid = NuevoGrid("Grid", kMargenRepEmpleados, 600, 14760, 6700);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    Ubica(tx_Info, kMargenRepEmpleados, 7360, 12000, 300);
    la_nEmpl = NuevaEtiqueta("", 12300, 7380, 1500, "la_nEmpl");

    setWindowTitle(QStr(std::string(kCaptionRepEmpleados) + " - " + ProperCase(EmpresaActual.RazonSoc)));
    IniGridEmpleados(*Grid);
    // An empty row is added so the grid does not look bare before the first search.
    GridAddRow(*Grid, 0);
    FillCbCCosto(Cb_CCosto, true);
    // Inactive employees have no cost centre to limit them by.
    ck_Todos->setEnabled(Payroll().usuario.CCostos.empty());
    // Choosing a real cost centre (index above 0) unticks "No Activos", and ticking it goes back
    // to index 0. Neither change sets the other handler off again: index 0 leaves the box alone,
    // and an unchecked box emits nothing when unchecked again.
    connect(Cb_CCosto, &QComboBox::currentIndexChanged, this, [this](int i) {
        bt_Buscar->setEnabled(true);
        if (i > 0) ck_Todos->setChecked(false);
    });
    connect(ck_Todos, &QCheckBox::toggled, this, [this](bool marcado) {
        bt_Buscar->setEnabled(true);
        if (marcado) Cb_CCosto->setCurrentIndex(0);
    });
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    // Moving through the grid keeps the info box showing the current cell or row.
    Grid->OnEnterCell = [this] { Grid_SelChange(); };
    // The window cannot shrink below 6000 by 3000 twips.
    setMinimumSize(6000 / kTwipsPerPixel, 3000 / kTwipsPerPixel);
    cargando_ = false;
    Abre(false);
}

int32_t FrmRepEmpleados::Muestra(QWidget* parent) {
    FrmRepEmpleados f(parent);
    f.exec();
    return 2;
}

// Buscar is enabled only while the listing is out of date. Copy and print are never touched here.
void FrmRepEmpleados::EnableResult(bool actual) { bt_Buscar->setEnabled(!actual); }

void FrmRepEmpleados::Cargar() {
    const ResultadoEmpleados r =
        LoadEmpleados(Payroll(), DbSession.Db, CbGetData(Cb_CCosto, -1), ck_Todos->isChecked(), *Grid);
    // The info box is replaced only when the load returns info, so otherwise it keeps its previous
    // text.
    if (r.info) tx_Info->setText(QStr(r.infoTexto));
    la_nEmpl->setText(QString::number(r.nEmpl));
    GridAddRow(*Grid, 0);
}

// Fixed rows are ignored. A column past the first non-fixed one shows that cell; any other column
// shows the whole row. For example, with one fixed column, column 1 shows the row and column 2
// shows the cell.
void FrmRepEmpleados::Grid_SelChange() {
    const int32_t row = Grid->Row();
    if (row < Grid->FixedRows()) return;
    if (Grid->Col() > Grid->FixedCols())
        tx_Info->setText(QStr(Grid->TextMatrix(row, Grid->Col())));
    else
        tx_Info->setText(QStr(GridRowText(*Grid, row)));
}

std::string FrmRepEmpleados::TextoCopia() {
    return GridText(*Grid,
                    "Empleados\t" + EmpresaActual.RazonSoc + "\r\nC. Costo\t" + Utf8(Cb_CCosto->currentText()),
                    false, -1, false, false);
}

// The subtitle shows the cost centre only when a real one is chosen. Each column width is scaled
// by 1.3, so 1000 becomes 1300.
void FrmRepEmpleados::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    const bool centro = CbGetData(Cb_CCosto, -1) > 0;
    p.SetTitulos({Utf8(windowTitle()), centro ? Utf8(Cb_CCosto->currentText()) : ""});
    std::vector<int32_t> anchos(size_t(Grid->Cols()));
    for (int32_t c = 0; c < Grid->Cols(); ++c)
        anchos[size_t(c)] = static_cast<int32_t>(std::lround(Grid->ColWidth(c) * 1.3));
    p.SetColWi(anchos);
    p.SetTotal({""});
    p.NTotLines = 0;
}

// The printer's orientation is forced to landscape for this listing and then put back, so later
// prints keep the clerk's setting. Without data, or if printer selection returns non-zero, nothing
// prints.
void FrmRepEmpleados::bt_Prt_Click() {
    if (SinDatos()) return;
    if (SelPrinter(false, false) != 0) return;
    QPrinter& q = Printer().QtPrinter();
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    q.setPageOrientation(QPageLayout::Landscape);
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    q.setPageOrientation(orientacion);
}

void FrmRepEmpleados::resizeEvent(QResizeEvent* e) {
    FrmReporte::resizeEvent(e);
    if (!cargando_) Form_Resize();
}

// The grid takes the height left after the info box, a 60-twip gap and the margin. The info box
// then goes 60 twips below the grid, with the count label 8 pixels to its right.
void FrmRepEmpleados::Form_Resize() {
    if (isMinimized()) return;
    const int32_t info = tx_Info->height() * kTwipsPerPixel;
    const int32_t ancho = width() * kTwipsPerPixel - Grid->Left() - kMargenRepEmpleados;
    const int32_t alto = height() * kTwipsPerPixel - Grid->Top() - info - 60 - kMargenRepEmpleados;
    // A window too small for the grid keeps the grid as it is.
    if (ancho > 0) {
        Grid->SetWidth(ancho);
        // The info box is as wide as the grid, minus the count label and the 8-pixel gap.
        tx_Info->resize(ancho / kTwipsPerPixel - la_nEmpl->width() - 8, tx_Info->height());
    }
    if (alto > 0) Grid->SetHeight(alto);
    tx_Info->move(tx_Info->x(), (Grid->Top() + Grid->Height() + 60) / kTwipsPerPixel);
    la_nEmpl->move(tx_Info->x() + tx_Info->width() + 8, tx_Info->y());
    GridAddRow(*Grid, 0);
}

}  // namespace qsr
