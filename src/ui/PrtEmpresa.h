// The open company on paper: its header block printed on the program's
// printer, and its header lines handed to the grid printer.
#pragma once

namespace qsr {

// Prints the open company's header block at the printer's print position.
void PrtEmpHeader();

// The grid printer's company header lines and tab from the open company
// (labels only while no company is open).
void PrtEncabEmpresa();

}  // namespace qsr
