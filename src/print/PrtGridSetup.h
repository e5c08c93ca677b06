// Set-up of the process-wide grid printer: the one instance every window
// prints through, the company header lines it carries, the reset of its
// listing options after each print, and the printed widths of a grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "print/PrtFlxGrid.h"

namespace qsr {

// The company values of the header lines (from the open company).
struct PrtEmpresa {
    std::string RazonSoc;   // company name
    int32_t Rut = 0;        // RUT number without check digit
    std::string Direccion;  // street, number and office
    std::string Comuna;     // commune name
    std::string Telefono;
};

// The process-wide grid printer, created on first use with its start-up
// fonts: Arial 9 name lines, Arial 14 titles, Arial 10 headings, cells in
// Arial 8 until the first SetPrtGridDefaults.
ClsPrtFlxGrid& gPrtFlxGrid();

// Puts the listing options back after a print, so that nothing of one
// window's listing reaches the next: end of document, obligatory column 1,
// full header, no continuation, the grid's own font, bold totals, first
// page 1, no format column, date printed; and also the titles, headings,
// widths, totals (one line), the questions, the repeated columns, the grid,
// the logo and the custom header.  The company lines and the fonts stay.
void SetPrtGridDefaults(ClsPrtFlxGrid& prt);

// The company header lines of the grid printer: 0 the name; 1 "RUT:" tab
// RUT; 2 "Dirección:" tab address and commune joined by ", "; 3
// "Teléfono:" tab phone; 4 to 7 empty; and the tab offset, the printed
// width of "Dirección:ww" on the current printer (0 without printer).
void PrtEncabEmpresa(const PrtEmpresa& emp);

// widths and texts get entries 0 to the grid's Cols (the last stays 0 and
// empty); widths[c] is the grid's column width times factor, rounded.
void GetGridColWidths(const GridModel& grid, std::vector<int32_t>& widths, std::vector<std::string>& texts,
                      float factor);

}  // namespace qsr
