// The filing windows' observation list (see ListaObservaciones.h).
#include "ui/filings/ListaObservaciones.h"

#include <QComboBox>
#include <QWidget>

#include "common/Texto.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "print/PrtFlxGrid.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/PrtPrinter.h"

namespace qsr {

// Gives two columns with no fixed column, and two rows of which the first is the fixed heading.
// The heading reads titulo0 and "Observación", and the caller gives the widths.
void PreparaListaObservaciones(FlexGrid& grid, const char* titulo0, int32_t ancho0, int32_t ancho1) {
    grid.SetCols(2);
    grid.SetFixedCols(0);
    grid.SetRows(2);
    grid.SetFixedRows(1);
    GridAlign(grid, false);
    grid.SetColWidth(0, ancho0);
    grid.SetColWidth(1, ancho1);
    grid.SetColAlignment(0, kAlignLeftCenter);
    grid.SetColAlignment(1, kAlignLeftCenter);
    grid.SetTextMatrix(0, 0, titulo0);
    grid.SetTextMatrix(0, 1, "Observación");
    GridAddRow(grid, 0);
}

void ImprimeObservaciones(QWidget* ventana, FlexGrid* grid) {
    // Emptiness is judged from the first data row's first cell alone, before any printer is
    // chosen.
    if (TrimBlanks(grid->TextMatrix(grid->FixedRows(), 0)).empty()) return;
    // Any non-zero result from the printer choice ends the print.
    if (SelPrinter(false, false) != 0) return;
    ImprimeGrilla([ventana, grid](ClsPrtFlxGrid& prt) {
        prt.Grid = grid;
        // The window caption is the only title, the column widths are copied from the grid, and
        // there is one empty total with no total lines.
        prt.SetTitulos({Utf8(ventana->windowTitle())});
        prt.SetColWi({grid->ColWidth(0), grid->ColWidth(1)});
        prt.SetTotal({""});
        prt.NTotLines = 0;
    });
}

void CopiaObservaciones(QWidget* ventana, FlexGrid& grid, const QComboBox* cbMes, const QComboBox* cbAno) {
    // The clipboard text starts with "Observaciones al" and the caption, then a CRLF and "Mes:", a
    // tab, then the month and year texts of the two combos.
    GridToClip(grid,
               "Observaciones al " + Utf8(ventana->windowTitle()) + "\r\nMes:\t" + Utf8(cbMes->currentText()) + " " +
                   Utf8(cbAno->currentText()),
               false, false);
}

}  // namespace qsr
