// The grid printer: prints a window's grid as a paginated listing with a
// page header (company lines, titles, page number and date), the grid's
// heading rows in bold, the data rows with their ".FMT" row formats, grid
// lines, totals lines, an observation text and a footer on every page.  A
// grid wider than the page is printed in column strips, each on its own
// pages, with the left-hand key columns repeated.
//
// One process-wide instance (gPrtFlxGrid(), PrtGridSetup.h) serves every
// window: a window sets the grid, titles, widths and totals, calls
// PrtFlexGrid with the printer or a preview, and then SetPrtGridDefaults.
// Lengths are twips of the page surface.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "print/PageSurface.h"

namespace qsr {

// A font of the grid printer's header and body.
struct PrtFont {
    std::string FontName;
    float FontSize = 0;
    bool FontBold = false;
    bool FontUnderline = false;
};

// The key columns of a listing, repeated at the left of every strip of a
// grid wider than the page: the grid's fixed columns when one of them is
// printed (width above 0 in anchos, the printed widths by column);
// otherwise the leading columns that say whose row it is (names or other
// texts, RUTs), up to the first column of figures or an empty one, as long
// as together they take at most tope twips.  The count from column 0.
int32_t ColumnasClave(const GridModel& g, const std::vector<double>& anchos, double tope);

class ClsPrtFlxGrid {
public:
    ClsPrtFlxGrid();

    // ---- Options, readable and writable by any window ----
    bool UseCustomHeader = false;   // raise EvPrtHeader instead of printing the header
    int32_t PG_FOOTERSIZE = 2000;   // band kept free at the page bottom (set through SetFOOTERSIZE)
    bool lbMsg = true;              // ask when the grid is wider than the page
    GridModel* Grid = nullptr;      // the grid to print
    PagePicturePtr Im_Logo;         // logo at the top left of each full header
    int32_t GrCellHeight = 0;       // row pitch; below 1 the grid's
    int32_t TabNombres = 0;         // tab offset of the name lines
    int32_t TabEncabezados = 0;     // tab offset of the heading lines
    std::string BuffEnc;            // paragraph under the heading lines
    std::string Obs;                // observation text after the totals (CR LF between lines)
    int32_t ColObligatoria = 1;     // column that must hold text for a row to print
    int32_t NTotLines = 1;          // totals lines under the grid
    int32_t UseCourier = 0;         // -1: body font as set, widths x 1.3
    std::string GrFontName;         // cell font; empty: the grid's
    int32_t GrFontSize = -1;        // cell font size; -1: the grid's
    int32_t CallEndDoc = -1;        // -1 end with "Total Págs.", -2 end each strip, 0 leave open
    bool PrintHeader = true;        // false: short header (first title only)
    bool EsContinuacion = false;    // continues an open document: EncabezadosCont instead of header
    int32_t InitPag = -1;           // number of the first page of each strip
    int32_t CellHeight = 0;         // row pitch in use (written by the printer)
    bool PrintNumPag = true;
    bool PrintFecha = true;
    bool PrintHora = false;
    bool TotFntBold = true;
    int32_t FmtCol = -1;            // format column; -1 none
    int32_t SplitCol = 0;           // column (above 0) printed word-wrapped
    double GrLeft = 0;              // written: the grid's left x
    double GrRight = 0;             // written: the grid's right x
    int32_t LeftMargin = 100;
    int32_t RightMargin = 600;
    bool TieneMasDe1Franja = false;     // written: more than one strip was needed
    bool PermitirMasDe1Franja = false;  // with CallEndDoc 0, allow more than one strip
    int32_t FixedCols = -1;         // columns repeated on later strips; -1 the key columns (ColumnasClave)

    // Raised at the top of every page instead of the header when
    // UseCustomHeader: the page, the grid's left x (which the handler may
    // move), the right x (page width - 2000) and the page number.
    std::function<void(PageSurface& page, double& leftX, double rightX, int32_t pag)> EvPrtHeader;

    // ---- Text arrays (zero-based; written whole) ----
    void SetNombres(const std::vector<std::string>& lines);
    void SetTitulos(const std::vector<std::string>& lines);
    void SetEncabezados(const std::vector<std::string>& lines);
    void SetEncabezadosCont(const std::vector<std::string>& lines);
    // Printed width of each grid column (0: not printed); an array of one
    // element counts as not given: the grid's widths are used.
    void SetColWi(const std::vector<int32_t>& widths);
    // Totals texts: line t (from 1), grid column c is element (t - 1) * Cols + c.
    void SetTotal(const std::vector<std::string>& texts);

    // ---- Fonts ----
    void FntTitulos(const std::vector<PrtFont>& fonts);
    void FntNombres(const std::vector<PrtFont>& fonts);
    void FntEncabezados(const std::vector<PrtFont>& fonts);
    void FntBuffEnc(const PrtFont& font);
    void SetSmallFont(int32_t size);
    void UndoSetSmallFont();

    int32_t FOOTERSIZE() const { return PG_FOOTERSIZE; }
    void SetFOOTERSIZE(int32_t value);

    // Puts the creation values back (not the company lines, titles,
    // headings nor the header fonts).
    void Clear();

    // Prints the grid strip after strip.  Returns the last page number of
    // the last strip printed, -1 when the user declined to print a grid
    // wider than the page, 0 for an empty grid.
    int32_t PrtFlexGrid(PrintTarget& target);
    // One strip; msg allows the questions.
    int32_t PrtFlexGrid1(PrintTarget& target, bool msg);

    // ---- Text placement ----
    // One text cut to width w from x (line breaks become blanks), aligned
    // 0 left, 1 right, 2 centre; the line stays open.
    void PrtAlign_(PageSurface& page, const std::string& txt, double x, double w, int16_t align);
    // One line from curX: split at its tab (the part after it tabTxt further
    // right), or word-wrapped up to rightX; semiCol keeps the line open.
    void PrtTxtTabs(PageSurface& page, const std::string& txt, bool semiCol, double tabTxt, double curX,
                    double rightX);
    // The footer text at rightX on the footer line, in Arial 8.
    void PrtFooter(PageSurface& page, const std::string& text, double rightX);

private:
    void PrtHeader(PageSurface& page, double& leftX, int32_t tabCol, double rightX, int32_t pag, bool corto);
    void PrtTotLine(PageSurface& page, double leftX, int32_t linea);
    static void SetPrtFont(PageSurface& page, const PrtFont& font);
    void FntDefaults();
    GridModel& RequireGrid() const;
    double StripWidth(int32_t col) const;
    bool PrintableRowAhead(int32_t fromRow) const;
    void PrintRow(PageSurface& page, int32_t row, double leftX);
    // "Continua >>>" on this page and the target's next page; nullptr (and
    // the print stopped) when the target gives none.
    PageSurface* ContinuePage(PrintTarget& target, PageSurface& page, double rightX);
    void FmtRule(PageSurface& page, double y, bool range, int32_t first, int32_t last, bool dashed);

    std::vector<std::string> nombres_{""};
    std::vector<std::string> titulos_{""};
    std::vector<std::string> encabezados_{""};
    std::vector<std::string> encabezadosCont_{""};
    std::vector<int32_t> colWi_{0};
    std::vector<std::string> total_{""};
    std::vector<PrtFont> nombresFnt_{PrtFont{}};
    std::vector<PrtFont> titulosFnt_{PrtFont{}};
    std::vector<PrtFont> encabezadosFnt_{PrtFont{}};
    PrtFont buffEncFnt_;
    PrtFont pagFnt_;
    PrtFont bodyFnt_;

    // Strip state: idle (-1) between prints.
    int32_t franjaIni_ = -1;
    int32_t franjaFin_ = -1;
    int32_t ultColFranja_ = -1;
    int32_t numFranja_ = -1;
    bool soloUnaFranja_ = false;
    std::vector<int32_t> colOrden_{0};
    int32_t footerOfs_ = 1500;

    // Working values of the strip being printed.
    std::vector<int32_t> strip_;        // grid columns of the strip, in print order
    std::vector<double> widths_;        // printed width by grid column
    std::vector<bool> marks_;           // right-aligned first heading, by grid column
    double stripLeft_ = 0;
    bool stopped_ = false;              // the target gave no new page
};

}  // namespace qsr
