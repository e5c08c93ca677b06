// The re-liquidation differences window (see FrmRepDifReliq.h).
#include "ui/reliq/FrmRepDifReliq.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "reliq/DifReliq.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "grid/GridFormat.h"

namespace qsr {

namespace {

// Builds the differences window on the report frame. Month, year and cost-centre selectors sit
// above a two-tab area: the detail grid and its one-row totals grid on the first tab, and the
// summary grid with a hidden read-only note on the second. Cargar turns the selectors into a
// year-month key and passes it, the cost centre and all three grids to LoadDifReliq, which fills
// them. The result's sinAfp flag decides whether the note appears. Copying works only while the
// copy button is enabled, and TextoCopia hands the three grids and a title block to TextoDifReliq.
constexpr const char* kNotaSinAfp =
    "Si la AFP aparece en blanco puede ser porque actualmente está pensionado pero cuando recibió el bono no lo "
    "estaba.";

// Creates a grid on the given tab page, with its object name and its position in the same
// coordinates the constructor uses for every other control.
FlexGrid* Grilla(QWidget* padre, const char* nombre, int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    auto* g = new FlexGrid(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->SetLeft(x);
    g->SetTop(y);
    g->SetWidth(ancho);
    g->SetHeight(alto);
    return g;
}

}  // namespace

FrmRepDifReliq::FrmRepDifReliq(QWidget* parent) : FrmReporte(parent, "FrmRepDifReliq", 14700, 7740) {
    setWindowTitle(QStringLiteral("Diferencias Reliquidaciones"));
    NuevaEtiqueta("Mes:", 120, 180, 450);
    cb_Mes = NuevoCombo("cb_Mes", 600, 120, 1400);
    NuevaEtiqueta("Año:", 2100, 180, 420);
    cb_Ano = NuevoCombo("cb_Ano", 2520, 120, 900);
    NuevaEtiqueta("C. Costo:", 3600, 180, 700);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 4320, 120, 2700);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 7200, 120, 1000, 315);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 12060, 90, 1100, 375, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 13320, 90, 1100, 375);
    // Closing rejects the dialog; Muestra ignores the result of exec anyway and returns 2.
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    Ubica(SSTab1, 120, 600, 14460, 7020);
    auto* detalle = new QWidget(SSTab1);
    auto* resumen = new QWidget(SSTab1);
    SSTab1->addTab(detalle, QStringLiteral("Detalle"));
    SSTab1->addTab(resumen, QStringLiteral("Resumen"));
    // Wide enough that the detail shows its columns up to the balance whole.
    Grid = Grilla(detalle, "Grid", 60, 60, 14220, 5880);
    GridTot = Grilla(detalle, "GridTot", 60, 5970, 14220, 300);
    // The totals follow the detail's scrolling.
    GridTot->SetScrollBars(0);
    GridR = Grilla(resumen, "GridR", 60, 60, 6300, 6200);
    tx_Info = new QPlainTextEdit(resumen);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    Ubica(tx_Info, 6480, 60, 5400, 900);
    tx_Info->hide();

    LlenaMeses();
    FillCbAno(cb_Ano, -1, 1);
    FillCbCCosto(Cb_CCosto, true);
    SetUpGridsDifReliq(*Grid, *GridTot, *GridR);
    SSTab1->setCurrentIndex(0);
    Grid->OnScroll = [this] { GridSyncCols(*GridTot, *Grid); };
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto}) Selector(c);
    Abre();
}

FrmRepDifReliq::~FrmRepDifReliq() = default;

int32_t FrmRepDifReliq::Muestra(QWidget* parent) {
    FrmRepDifReliq f(parent);
    f.exec();
    return 2;
}

void FrmRepDifReliq::Cargar() {
    // The key is the year times 100 plus the month, so month 3 gives a value whose last two digits
    // are 03.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    const ResultadoDifReliq r =
        LoadDifReliq(Payroll(), DbSession.Db, anoMes, CbGetData(Cb_CCosto, -1), *Grid, *GridTot, *GridR);
    // Once shown, the note stays until the window closes.
    if (r.sinAfp && tx_Info->isHidden()) {
        tx_Info->setPlainText(QString::fromUtf8(kNotaSinAfp));
        tx_Info->show();
    }
}

// Silently nothing while the grids do not show the current choice.
bool FrmRepDifReliq::PuedeCopiar() { return Bt_CopyExcel->isEnabled(); }

// The title block is the window title, then a Mes line and a C. Costo line. Each label is
// separated from its value by a tab and lines end in CR-LF, so a spreadsheet puts labels and
// values in adjacent cells.
std::string FrmRepDifReliq::TextoCopia() {
    return TextoDifReliq(*Grid, *GridTot, *GridR,
                         Utf8(windowTitle()) + "\r\nMes\t" + Utf8(cb_Mes->currentText()) + " " +
                             Utf8(cb_Ano->currentText()) + "\r\nC. Costo\t" + Utf8(Cb_CCosto->currentText()));
}

}  // namespace qsr
