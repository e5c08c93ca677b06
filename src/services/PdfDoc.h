// The drawing layer of the window-to-PDF renderer (FormToPdf.h): the
// document record, lines, the fill colour and the grid drawn cell by cell,
// all in PDF points (y grows upwards) through libHaru.  libHaru's failures
// go to an error handler that does nothing, so a failing drawing call never
// stops the page; only the save is checked.
#pragma once

#include <hpdf.h>

#include <cstdint>
#include <string>

#include "grid/GridModel.h"

namespace qsr {

// The document of one rendering: the four fonts (the page surface's
// metric-compatible Helvetica/Arial faces, Windows-1252), its one page and
// the page's size in whole points.
struct PdfDoc {
    HPDF_Doc Doc = nullptr;
    HPDF_Font Font = nullptr;
    HPDF_Font FontBold = nullptr;
    HPDF_Font FontItalic = nullptr;
    HPDF_Font FontBoldItalic = nullptr;
    HPDF_Page Page = nullptr;
    int32_t PageHeight = 0;  // 842 for A4
    int32_t PageWidth = 0;   // 595 for A4
};

// Creates the document with its fonts and one A4 portrait page; false when
// libHaru cannot make a document (nothing to release then).
bool PdfDocCrea(PdfDoc& pdf);
// Releases the document (harmless when none).
void PdfDocLibera(PdfDoc& pdf);
// Writes the document whole through the shared writer (EscribeArchivoEntero:
// owner-only, under a temporary name renamed into place), so a failed save
// leaves an existing file as it was.  0, or libHaru's error code of making
// the document, or for a file-system failure the run-time error number
// with its errno in errnoFalla.
int32_t PdfDocGraba(PdfDoc& pdf, const std::string& archivo, int* errnoFalla = nullptr);

// A straight line of the given width, grey (152/255) or black; the page's
// stroke colour and line width are put back afterwards.
void PdfLine(PdfDoc& pdf, float x1, float y1, float x2, float y2, bool gris, float ancho);

// The fill colour of the text that follows, from a window colour
// (0x00BBGGRR; the high bit names a system colour, taken at its standard
// value).
void PdfFillColor(PdfDoc& pdf, uint32_t color);
// The RGB value of a window colour, system colours resolved.
uint32_t PdfRgb(uint32_t color);

// Where the grid stands on its window and the font it shows cells in.
struct PdfGridSitio {
    double left = 0;   // twips from the window's left edge (containers added)
    double top = 0;
    double width = 0;  // the grid control's size in twips
    double height = 0;
    double fontSize = 8.25;
};

// Draws the grid's non-empty visible cells (fixed rows, then the rows from
// the first row shown; the same for columns), its column lines and top and
// bottom rules.  MT and ML: margins in points; sx, sy: points per pixel;
// ultimaFila -1 draws the rows that fit in the grid's height, 0 or more the
// rows up to that one however tall; lineasFila draws a rule over each row.
// Returns the PDF y of the bottom of the last row drawn (rounded), 0 when
// no cell was drawn (and then nothing is drawn at all).
int32_t GridToPdf(PdfDoc& pdf, const GridModel& grid, const PdfGridSitio& sitio, int16_t MT, int16_t ML, float sx,
                  float sy, int16_t ultimaFila, bool lineasFila);

// Text in a box of the page in one text object (libHaru alignment 0 left,
// 1 right, 2 centre, 3 justified); UTF-8 in, printed as Windows-1252.
void PdfTextoEnCaja(PdfDoc& pdf, HPDF_Font font, float puntos, float izq, float arriba, float der, float abajo,
                    const std::string& texto, int16_t alineacion);
// Width in points of a text in a font and size.
float PdfAnchoTexto(PdfDoc& pdf, HPDF_Font font, float puntos, const std::string& texto);

}  // namespace qsr
