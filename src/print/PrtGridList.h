// The grid-listing printer: what a grid shows printed as a ruled table,
// page after page, with a page header of titles, page number and date, the
// heading rows repeated on every page, the ".FMT" row formats, totals rows,
// a closing text and the page count; and the small cell, totals and footer
// printers it shares with the scaled listing printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "print/PageSurface.h"
#include "print/PrtGridLook.h"
#include "print/PrtRowFmt.h"

namespace qsr {

// Prints a grid as a table listing on prt; returns the number of the last
// page printed, or 0 for an empty listing ("Listado vacío.").
//  ColW: printed widths by grid column; when ColW[ColClave] is 0 all come
//        from the grid.  The widths used are written back.
//  Totales: NTotales totals rows of Cols cells each; Totales[0] empty means
//        no totals.
//  FinDoc: -1 "Total Págs." and end of document, -2 "Continua >>>" and end,
//        other values leave the document open.
//  TamFont -1 and an empty NomFont take the grid's font; PagIni <= 0 is 1.
// A table wider than the page is narrowed, with its body font, to fit.
int32_t PrtGridList(PageSurface& prt, const GridModel& Grid, const std::string& Titulo1,
                    const std::string& Titulo2, const std::string& SubTit1, const std::string& Nota,
                    std::vector<int32_t>& ColW, const std::vector<std::string>& Totales, bool bCourier,
                    int32_t ColClave, const std::string& SubTit2, const std::string& SubTit3, int32_t FinDoc,
                    int32_t NTotales, bool bEncabezado, const std::string& NomFont, double TamFont,
                    const std::string& TextoFinal, int32_t PagIni, bool bTituloGrande);

// One cell text, cut from its end until it fits Ancho, placed at PosX
// aligned 0 left, 1 right, 2 centre (other values: where the position is);
// the line stays open.
void PrtCellText(PageSurface& prt, const std::string& Texto, double PosX, double Ancho, int16_t Alinea);

// Totals row Nivel (from 1) at the current y: its caption in the first
// printed column ("TOTAL" when that column's own cell is empty) and its
// values aligned like their columns.
void PrtGridTotal(PageSurface& prt, double PosX, const std::vector<std::string>& Totales,
                  const std::vector<int32_t>& ColW, const GridModel& Grid, int32_t Nivel);

// One text on the footer line (Height - 1500) at PosX in Arial 8; the font
// is put back.
void PrtFootLine(PageSurface& prt, const std::string& Texto, double PosX);

// The ruled table of the two listing printers on one page: its top rule,
// the heading rows, the data rows with their row formats and the frame.
struct PrtListTable {
    PageSurface& prt;
    const GridModel& grid;
    const std::vector<int32_t>& colW;
    double left = 0;    // x of the left rule
    double width = 0;   // sum of the column widths
    double cellH = 0;   // row pitch
    std::vector<bool> marks = std::vector<bool>(static_cast<std::size_t>(grid.Cols()), false);
    double pageTop = 0;

    double ColW(int32_t c) const { return colW[static_cast<std::size_t>(c)]; }
    // A data row prints when its key column holds text and it is not hidden.
    bool Printable(int32_t row, int32_t keyCol) const;
    bool PrintableAhead(int32_t fromRow, int32_t keyCol) const;
    // Top rule at the print position, then the heading rows and the rule under them.
    void Headings();
    // One data row with its format codes (fmtCol -1: none); bodySize is
    // the size a row returns to (0: keep it), bigSize that of the code "S".
    void Row(int32_t row, int32_t fmtCol, PrtFmtDialect dialect, double bodySize, double bigSize);
    // The left, column and bottom rules, half a row below the last row.
    void Frame();
    // One page of the table: headings, the printable rows from row on
    // until the page is full (Height - 2000), the frame.  Moves row past
    // the rows printed; true when printable rows remain.
    bool PrintPage(int32_t& row, int32_t keyCol, int32_t fmtCol, PrtFmtDialect dialect, double bodySize,
                   double bigSize);
};

// The body font of the two listing printers, not bold: Courier 10 with
// bCourier, else NomFont at TamFont (the grid's own font for "" and -1);
// its size shrunk by fit.
void PrtListBodyFont(PageSurface& prt, bool bCourier, const std::string& NomFont, double TamFont,
                     const PrtGridLook& look, double fit);

// Narrows the widths of columns 0 to cols - 1 when the centred table would
// not lie within the printable width of the page; gives the table's width
// and returns the factor applied (1 when it fits), by which the body font
// shrinks too.
double PrtFitTable(const PageSurface& prt, std::vector<int32_t>& ColW, int32_t cols, double& tableWidth);

}  // namespace qsr
