// The grid report window with its totals line (see FrmGridReporte.h).
#include "ui/reports/FrmGridReporte.h"

#include <QResizeEvent>

#include "common/Env.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "ui/FlexGrid.h"

namespace qsr {

namespace {

// Twips between the grid and the totals grid, and around the grids.
constexpr int32_t kSeparacion = 30;
// Form_Resize subtracts it once under the totals grid, and the minimum height counts it twice.
constexpr int32_t kMargen = 120;
// Form_Resize leaves the grid's width or height unchanged when the new value would not exceed
// this.
constexpr int32_t kAltoMinimo = 1000;

}  // namespace

FrmGridReporte::FrmGridReporte(QWidget* parent, const char* nombre, int32_t anchoTwips, int32_t altoTwips,
                               int32_t altoExtra)
    : FrmReporte(parent, nombre, anchoTwips, altoTwips), altoExtra_(altoExtra) {}

FrmGridReporte::~FrmGridReporte() = default;

void FrmGridReporte::NuevosGrids(int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    Grid = NuevoGrid("Grid", x, y, ancho, alto);
    GridTot = NuevoGrid("GridTot", x, y + alto + kSeparacion, ancho, 280);
    // The one-row totals grid has no scroll bars; the grid's OnScroll moves its columns instead.
    GridTot->SetScrollBars(0);
    GridTot->SetRows(1);
    Grid->OnScroll = [this] { GridSyncCols(*GridTot, *Grid); };
    // The smallest window still shows a grid of 1000 twips and its totals.
    setMinimumHeight((y + kAltoMinimo + kSeparacion + 280 + altoExtra_ + 2 * kMargen) / kTwipsPerPixel);
}

void FrmGridReporte::SyncTot() {
    // Does nothing before NuevosGrids has created both grids.
    if (!Grid || !GridTot) return;
    GridCopyLayout(*Grid, *GridTot, true);
    GridSyncCols(*GridTot, *Grid);
}

std::string FrmGridReporte::TextoGrids(const std::string& titulo, int32_t keyCol) {
    std::string t = GridText(*Grid, titulo, false, keyCol, false, false);
    if (GridTot) t += GridText(*GridTot, "", false, -1, false, false);
    return t;
}

void FrmGridReporte::resizeEvent(QResizeEvent* e) {
    FrmReporte::resizeEvent(e);
    Form_Resize();
}

void FrmGridReporte::Form_Resize() {
    // Resize events may arrive before NuevosGrids, so the grids are fitted only once both exist.
    if (isMinimized() || !Grid || !GridTot) return;
    const int32_t ancho = width() * kTwipsPerPixel - 2 * Grid->Left();
    if (ancho > kAltoMinimo) Grid->SetWidth(ancho);
    // The grid takes the height left after its top, the totals grid, the gap, altoExtra_ and the
    // bottom margin: a 600-pixel window at 15 twips a pixel, grid top 600, no extra, gives 9000 -
    // 600 - 280 - 30 - 120 = 7970.
    const int32_t alto =
        height() * kTwipsPerPixel - Grid->Top() - GridTot->Height() - kSeparacion - altoExtra_ - kMargen;
    if (alto > kAltoMinimo) Grid->SetHeight(alto);
    SyncTot();
    GridAddRow(*Grid, 0);
}

}  // namespace qsr
