// A report window whose result grid has a one-row totals grid under it:
// the totals keep their columns' widths and stay under them while the grid
// scrolls sideways or changes its column widths, the two grids follow the
// window's size (never lower than a grid of 1000 twips), and the copy text
// leaves out the empty rows that pad the grid to its height.
#pragma once

#include <cstdint>
#include <string>

#include "ui/FrmReporte.h"

class QResizeEvent;

namespace qsr {

class FrmGridReporte : public FrmReporte {
    Q_OBJECT

public:
    ~FrmGridReporte() override;

protected:
    // altoExtra: twips more kept free under the totals grid.
    FrmGridReporte(QWidget* parent, const char* nombre, int32_t anchoTwips, int32_t altoTwips,
                   int32_t altoExtra = 0);

    // Creates Grid and GridTot (under it); call once the selectors are built.
    void NuevosGrids(int32_t x, int32_t y, int32_t ancho, int32_t alto);
    // The totals grid takes the grid's columns, widths, alignments and first
    // visible column again: after every change of the grid's columns.
    void SyncTot();
    // The grid's text under the title, without the rows whose key column is
    // empty (the filler rows), followed by the totals line.
    std::string TextoGrids(const std::string& titulo, int32_t keyCol);
    // Fits both grids to the window's size and pads the grid with rows.
    void Form_Resize();
    void resizeEvent(QResizeEvent* e) override;

    FlexGrid* GridTot = nullptr;

private:
    int32_t altoExtra_;
};

}  // namespace qsr
