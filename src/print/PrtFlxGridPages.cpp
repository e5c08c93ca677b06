// The grid printer's page engine: column strips, pages, heading rows, data
// rows with their row formats, grid lines, totals, the observation text and
// the end of the print job.
#include "print/PrtFlxGrid.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/Msg.h"
#include "common/Texto.h"
#include "grid/GridColumnas.h"
#include "platform/Cp1252.h"
#include "print/PrtGridLook.h"
#include "print/PrtPreview.h"
#include "print/PrtRowFmt.h"
#include "print/PrtText.h"

namespace qsr {

namespace {
// Twips kept free on each side of a printed column heading.
constexpr double kSepEncabezado = 45;
}  // namespace

namespace {

// Byte length of the first UTF-8 character, so that a forced cut never splits a multibyte
// character.
std::size_t FirstCharLen(const std::string& s) {
    std::size_t pos = 0;
    NextUtf8(s, pos);
    return pos;
}

// A RUT as the listings show it: digits and dots, a hyphen and the check
// digit (a RUT ending in K is a text already).
bool EsRutListado(const std::string& t) {
    // "12.345.678-9" passes; "12345-K" and "1-" fail. The text needs at least 3 characters, a
    // hyphen before a last digit, and only digits or dots before the hyphen.
    if (t.size() < 3 || t[t.size() - 2] != '-' || !std::isdigit(static_cast<unsigned char>(t.back()))) return false;
    for (std::size_t i = 0; i + 2 < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i])) && t[i] != '.') return false;
    return true;
}

// Whether a column says whose row it is: its data hold names or other
// texts, or RUTs; a column of amounts, or an empty one, does not.
bool EsColumnaClave(const GridModel& g, int32_t c) {
    // Empty cells and hidden rows (height 0) are ignored. The first visible text that EsCifra
    // rejects makes the column a key. A column of only accepted texts is a key only if all of them
    // are RUTs, and a column with no visible text is not one.
    bool alguna = false, todasRut = true;
    for (int32_t r = g.FixedRows(); r < g.Rows(); ++r) {
        const std::string& t = g.TextMatrix(r, c);
        if (t.empty() || g.RowHeight(r) == 0) continue;
        if (!EsCifra(t)) return true;
        alguna = true;
        todasRut = todasRut && EsRutListado(t);
    }
    return alguna && todasRut;
}

}  // namespace

// Zero-width columns are passed over without ending the run, and n counts up to the last column
// taken. With widths {2000, 0, 1500, 1200}, names in column 0, RUTs in column 2, amounts in column
// 3 and tope 4000, the result is 3.
int32_t ColumnasClave(const GridModel& g, const std::vector<double>& anchos, double tope) {
    auto ancho = [&](int32_t c) { return static_cast<std::size_t>(c) < anchos.size() ? anchos[size_t(c)] : 0.0; };
    // The window's fixed columns, when they show something.
    for (int32_t c = 0; c < g.FixedCols() && c < g.Cols(); ++c)
        if (ancho(c) > 0) return g.FixedCols();
    // Otherwise the leading columns of names and RUTs, up to the first
    // column of figures, within the share of the page they may take.
    int32_t n = 0;
    double suma = 0;
    for (int32_t c = 0; c < g.Cols(); ++c) {
        const double w = ancho(c);
        if (w <= 0) continue;
        // The run ends at the first column of figures or at the first one that would carry the
        // total past tope.
        if (!EsColumnaClave(g, c) || suma + w > tope) break;
        suma += w;
        n = c + 1;
    }
    return n;
}

// Sets stopped_ when the target gives no page; every caller then breaks out, and PrtFlexGrid ends
// its strip loop.
PageSurface* ClsPrtFlxGrid::ContinuePage(PrintTarget& target, PageSurface& page, double rightX) {
    PrtFooter(page, kPrtContinua, rightX);
    PageSurface* next = PrtNewPage(target);
    if (!next) stopped_ = true;
    return next;
}

// Columns outside widths_ count as 0 wide, so out-of-range indexes add nothing.
double ClsPrtFlxGrid::StripWidth(int32_t col) const {
    return col >= 0 && static_cast<std::size_t>(col) < widths_.size() ? widths_[static_cast<std::size_t>(col)] : 0;
}

// Uses the same test as the data loop, so that no new page is started for trailing rows that would
// print nothing; a ColObligatoria outside the grid gives false.
bool ClsPrtFlxGrid::PrintableRowAhead(int32_t fromRow) const {
    const GridModel& g = *Grid;
    if (ColObligatoria < 0 || ColObligatoria >= g.Cols()) return false;
    for (int32_t r = fromRow; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, ColObligatoria).empty() && g.RowHeight(r) != 0) return true;
    return false;
}

// Each PrtFlexGrid1 call leaves ultColFranja_ at the last column it printed, and the next strip
// starts just after it. The question in msg is only asked on the first strip.
int32_t ClsPrtFlxGrid::PrtFlexGrid(PrintTarget& target) {
    GridModel& g = RequireGrid();
    // The strip state goes back to idle however the print ends.
    struct Idle {
        ClsPrtFlxGrid& p;
        ~Idle() {
            p.franjaIni_ = p.franjaFin_ = p.ultColFranja_ = p.numFranja_ = -1;
            p.soloUnaFranja_ = false;
            p.FixedCols = -1;
        }
    } idle{*this};

    // The first strip is offered every column; PrtFlexGrid1 narrows franjaFin_ when they do not
    // fit.
    if (franjaIni_ == -1) franjaIni_ = 0;
    if (franjaFin_ == -1) franjaFin_ = g.Cols() - 1;
    if (FixedCols == -1) {
        // Unless the window named them, the key columns that begin every
        // strip are the grid's fixed columns or its leading names and RUTs,
        // in at most two fifths of the page.
        std::vector<double> anchos(static_cast<std::size_t>(g.Cols()), 0);
        const bool given = colWi_.size() > 1;
        for (int32_t c = 0; c < g.Cols(); ++c)
            anchos[size_t(c)] = given ? (size_t(c) < colWi_.size() ? colWi_[size_t(c)] : 0) : g.ColWidth(c);
        // Key columns may take two fifths of the usable width: a page 12240 wide with RightMargin
        // 600 allows 4656 twips.
        const double pagina = PrtLastPage(target).Width() - RightMargin;
        FixedCols = ColumnasClave(g, anchos, pagina * 2 / 5);
    }
    // CallEndDoc 0 leaves the document open for the caller, so by default only one strip is
    // printed.
    if (CallEndDoc == 0 && !PermitirMasDe1Franja) soloUnaFranja_ = true;
    bool msg = lbMsg;
    TieneMasDe1Franja = false;
    int32_t result = 0;
    while (ultColFranja_ < g.Cols() - 1) {
        result = PrtFlexGrid1(target, msg);
        if (soloUnaFranja_ || result <= 0 || stopped_) break;
        // The next strip takes every column after the last one printed. numFranja_, set to 1 on
        // the first split strip, counts strips for the header's "Pág. n - k".
        if (ultColFranja_ < g.Cols() - 1) {
            franjaIni_ = ultColFranja_ + 1;
            franjaFin_ = -1;
            ultColFranja_ = -1;
            ++numFranja_;
        }
        msg = false;
    }
    return result;
}

// Returns -1 when the user declines, 0 for a grid of one row or less (after a message), and
// otherwise the last page number printed.
int32_t ClsPrtFlxGrid::PrtFlexGrid1(PrintTarget& target, bool msg) {
    GridModel& g = RequireGrid();
    const int32_t rows = g.Rows();
    const int32_t cols = g.Cols();
    if (rows <= 1) {
        MsgLog("Listado vacío.", vbExclamation);
        return 0;
    }
    if (franjaIni_ == -1) franjaIni_ = 0;
    if (franjaFin_ == -1) franjaFin_ = cols - 1;
    FntDefaults();
    PageSurface* page = &PrtLastPage(target);
    stopped_ = false;

    // Columns of the strip: all of them, or the repeated key columns and
    // the columns not yet printed.
    colOrden_.clear();
    // Key columns are repeated only on later strips, clamped below franjaIni_: FixedCols 2 and
    // franjaIni_ 5 give the order 0, 1, 5, 6, ...
    const int32_t repeated = franjaIni_ == 0 ? 0 : std::clamp(FixedCols, 0, franjaIni_);
    for (int32_t c = 0; c < repeated; ++c) colOrden_.push_back(c);
    for (int32_t c = franjaIni_; c < cols; ++c) colOrden_.push_back(c);

    // Printed widths: the window's, or the grid's; never written back, so
    // that a later strip or print does not scale them again.
    const bool given = colWi_.size() > 1;
    widths_.assign(static_cast<std::size_t>(cols), 0);
    for (int32_t c = 0; c < cols; ++c) {
        double w = given ? (static_cast<std::size_t>(c) < colWi_.size() ? colWi_[static_cast<std::size_t>(c)] : 0)
                         : g.ColWidth(c);
        // Courier body widens every column by 1.3, rounded: 1000 becomes 1300. widths_ is rebuilt
        // from colWi_ or the grid on each strip, so the scaling never compounds.
        if (UseCourier == -1) w = std::nearbyint(w * 1.3);
        widths_[static_cast<std::size_t>(c)] = std::max(0.0, w);
    }
    double stripW = 0;
    for (int32_t c : colOrden_) stripW += StripWidth(c);

    const double pageW = page->Width();
    const double avail = pageW - RightMargin;
    // By default the strip ends at franjaFin_; the block below narrows it when the strip is wider
    // than avail.
    ultColFranja_ = franjaFin_;
    if (stripW > avail) {
        // Asked only when msg is set; a No returns before anything is printed.
        if (msg &&
            MsgLog("El listado es más ancho que el tamaño de página seleccionada.\r\n"
                   "Algunas columnas se imprimirán en una hoja aparte.\r\n\r\n¿Desea continuar?",
                   vbYesNo + vbQuestion + vbDefaultButton2) == vbNo)
            return -1;
        // With one strip allowed the user is only told; the strip is still cut to the page and the
        // rest is not printed.
        if (soloUnaFranja_)
            MsgLog("Este reporte no puede ser impreso en más de una hoja a lo ancho.", vbInformation);
        else
            TieneMasDe1Franja = true;
        // Answering No sets FixedCols to 0, so the later strips of this print repeat no columns.
        if (FixedCols > 0 && msg &&
            MsgLog("¿Desea mantener algunas columnas fijas en las páginas laterales?", vbYesNo + vbQuestion) == vbNo)
            FixedCols = 0;

        // Takes columns in print order while their running width fits avail. It returns the last
        // column taken, or -1 when none fits, and stores the taken width in sum; zero-width
        // columns always pass.
        auto walk = [&](double& sum) {
            int32_t last = -1;
            sum = 0;
            for (int32_t c : colOrden_) {
                if (sum + StripWidth(c) > avail) break;
                sum += StripWidth(c);
                last = c;
            }
            return last;
        };
        int32_t last = walk(stripW);
        // The repeated columns are all below franjaIni_, so last < franjaIni_ means only repeated
        // columns fit.
        if (last < franjaIni_) {
            // Not one new column fits beside the repeated ones: this strip
            // goes without them, so that the strips always advance.
            colOrden_.erase(colOrden_.begin(), colOrden_.begin() + repeated);
            last = walk(stripW);
        }
        // A column of 15000 on an avail of 11640 prints alone, 11640 wide; PrtAlign_ then cuts its
        // texts to that width.
        if (last < franjaIni_) {
            // A column wider than the page prints alone, cut to the page.
            last = franjaIni_;
            widths_[static_cast<std::size_t>(last)] = avail;
            colOrden_.assign(1, last);
            stripW = avail;
        }
        ultColFranja_ = last;
        // Marks the first strip of a split print, so its header already shows " - 1".
        if (franjaIni_ == 0) numFranja_ = 1;
    }
    franjaFin_ = ultColFranja_;
    strip_.clear();
    // colOrden_ is ascending after the repeated columns, so the first column past franjaFin_ ends
    // the strip.
    for (int32_t c : colOrden_) {
        if (c < 0 || c > franjaFin_) break;
        strip_.push_back(c);
    }

    // The first strip is centred: a page 12240 wide and a strip 8000 wide give (12240 - 400 -
    // 8000) / 2 = 1920. Later strips start at LeftMargin + 200, and a centring result below 100
    // falls back to LeftMargin.
    double leftX = numFranja_ < 2 ? (pageW - 400 - stripW) / 2 : LeftMargin + 200;
    if (leftX < 100) leftX = LeftMargin;
    // The x of the page number, the date and the footer texts: 2000 twips in from the page's right
    // edge.
    const double rightX = pageW - 2000;
    const int32_t tabCol = 12;

    const PrtFontKeep keep(*page);
    // The underline is saved apart from keep and put back separately at the end of the strip.
    const bool keepUnderline = page->FontUnderline();
    if (UseCourier == 0) {
        page->SetFontName("Arial");
        page->SetFontSize(10);
        page->SetFontBold(false);
    }

    // A format column found in the grid overrides the window's FmtCol; when none is found, FmtCol
    // stays as set.
    const int32_t fmt = FindFmtCol(g, true);
    if (fmt >= 0) FmtCol = fmt;
    int32_t pag = InitPag < 1 ? 1 : InitPag;
    int32_t cur = g.FixedRows();

    // The row pitch is GrCellHeight when set, else the height of the first visible row, else 225
    // twips.
    CellHeight = GrCellHeight;
    if (CellHeight < 1)
        for (int32_t r = 0; r < rows; ++r)
            if (g.RowHeight(r) > 0) {
                CellHeight = g.RowHeight(r);
                break;
            }
    if (CellHeight < 1) CellHeight = 225;
    const double ch = CellHeight;

    GrLeft = leftX;
    // The right rule is 30 twips past the strip, capped at the usable page width plus 30.
    GrRight = std::min(leftX + stripW + 30, pageW - RightMargin + 30);
    const PrtGridLook look = PrtGridLookOf(g);
    const bool gridLines = look.gridLines;
    marks_.assign(static_cast<std::size_t>(cols), false);
    double gridRight = GrRight;

    const int32_t fixedRows = g.FixedRows();
    // Also entered with no data rows left when several totals lines follow, so that the header and
    // heading rows still print; cur is then moved past rows so this happens only once.
    while (cur < rows || (NTotLines > 1 && cur == rows)) {
        // Top of the page.
        if (!EsContinuacion) {
            // A custom header may move the grid; its rules move with it.
            const double before = leftX;
            PrtHeader(*page, leftX, tabCol, rightX, pag, !PrintHeader);
            GrRight += leftX - before;
            gridRight += leftX - before;
            GrLeft = leftX;
        } else if (!encabezadosCont_.empty() && !encabezadosCont_[0].empty()) {
            // On a continued document the continuation headings go first to a new page when the
            // page is already inside the footer band.
            if (page->CurrentY() >= page->Height() - PG_FOOTERSIZE) {
                if (!(page = ContinuePage(target, *page, rightX))) break;
                ++pag;
            }
            for (std::size_t i = 0; i < encabezadosCont_.size(); ++i) {
                if (encabezadosCont_[i].empty()) continue;
                SetPrtFont(*page, i < encabezadosFnt_.size() ? encabezadosFnt_[i] : encabezadosFnt_.front());
                PrtTxtTabs(*page, encabezadosCont_[i], false, TabEncabezados, leftX, rightX);
            }
            page->Print();
        }

        // Body font: the grid's own unless the window chose one.
        if (UseCourier == 0) {
            // Reset on every page because the header has just changed the font.
            bodyFnt_.FontName = GrFontName.empty() ? look.fontName : GrFontName;
            bodyFnt_.FontSize = static_cast<float>(GrFontSize == -1 ? look.fontSize : GrFontSize);
            bodyFnt_.FontBold = false;
        }
        SetPrtFont(*page, bodyFnt_);

        const double headTop = page->CurrentY();
        if (fixedRows > 0) {
            page->Print();
            // The top rule over the heading rows is drawn only when the grid has heading rows.
            PrtRule(*page, leftX, headTop, GrRight - 6, headTop);
        }
        if (!EsContinuacion) page->SetCurrentY(headTop + ch * 0.5);

        // Heading rows, bold.
        page->SetFontBold(true);
        for (int32_t r = 0; r < fixedRows; ++r) {
            double x = leftX;
            for (int32_t c : strip_) {
                const double w = StripWidth(c);
                // A heading keeps a blank on each side, so that the bold
                // headings of narrow neighbouring columns never run together.
                const double sep = std::min(kSepEncabezado, w / 4);
                const double xt = x + sep;
                const double wt = w - 2 * sep;
                // A heading wider than its column is printed smaller, down
                // to three quarters of its size, before it is cut.
                const double tamano = page->FontSize();
                const std::string& titulo = g.TextMatrix(r, c);
                // Shrinks in steps of 0.5 while the trimmed heading is wider than its space, down
                // to three quarters of the size: size 10 stops at 7.5 at most. The size is put
                // back after each cell.
                for (double t = tamano; t - 0.5 >= tamano * 0.75 && page->TextWidth(TrimBlanks(titulo)) > wt;) {
                    t -= 0.5;
                    page->SetFontSize(t);
                }
                // Row 0 follows the column's heading alignment and is not trimmed. A right-aligned
                // heading is marked, so its column's grid line starts 1.25 rows lower and leaves
                // the heading clear; later heading rows are trimmed and centred.
                if (r == 0) {
                    const int16_t a = g.FixedAlignment(c);
                    if (a == kAlignRightCenter) {
                        PrtAlign_(*page, g.TextMatrix(0, c), xt, wt, 1);
                        marks_[static_cast<std::size_t>(c)] = true;
                    } else {
                        PrtAlign_(*page, g.TextMatrix(0, c), xt, wt, a == kAlignLeftCenter ? 0 : 2);
                    }
                } else {
                    PrtAlign_(*page, TrimBlanks(g.TextMatrix(r, c)), xt, wt, 2);
                }
                page->SetFontSize(tamano);
                x += w;
            }
            page->SetCurrentY(page->CurrentY() + ch);
        }
        page->SetFontBold(false);

        const double bodyTop = page->CurrentY() + 30;
        if (gridLines) PrtRule(*page, leftX, bodyTop, GrRight, bodyTop);
        if (NTotLines > 1 && cur == rows) ++cur;

        // Data rows.
        while (cur < rows) {
            // A row prints only when ColObligatoria holds text and the row is visible; the page
            // ends after the printed row that reaches the footer band.
            if (ColObligatoria >= 0 && ColObligatoria < cols && !g.TextMatrix(cur, ColObligatoria).empty() &&
                g.RowHeight(cur) != 0) {
                PrintRow(*page, cur, leftX);
                ++cur;
                if (page->CurrentY() >= page->Height() - PG_FOOTERSIZE) break;
            } else {
                ++cur;
            }
        }

        // Grid lines.
        if (gridLines) {
            // Verticals start at headTop, or at bodyTop without heading rows. Each column's right
            // edge is drawn at x + 30, and gridRight keeps the last edge for the totals box.
            const double y = page->CurrentY() + ch * 0.5;
            page->SetCurrentY(y);
            double x = leftX;
            PrtRule(*page, x, fixedRows > 0 ? headTop : bodyTop, x, y + 30);
            for (int32_t c : strip_) {
                const double w = StripWidth(c);
                if (w == 0) continue;
                x += w;
                const bool mark = marks_[static_cast<std::size_t>(c)];
                const double top = fixedRows == 0 ? bodyTop : headTop + (mark ? 1.25 * ch : 0);
                PrtRule(*page, x + 30, top, x + 30, y);
                gridRight = x + 30;
            }
            PrtRule(*page, leftX, y, GrRight, y);
        }

        // Next page, while printable rows remain.
        if (cur < rows && PrintableRowAhead(cur)) {
            // A new page is started only while a printable row remains, so trailing blank rows
            // never open an empty page.
            if (!(page = ContinuePage(target, *page, rightX))) break;
            ++pag;
            continue;
        }
        break;
    }
    // When the target gave no page, the totals, observation and end of document are skipped.
    if (stopped_) return pag;

    // Totals.
    if (NTotLines > 0) {
        // The totals get their own box: verticals at leftX and at gridRight, the last grid edge
        // drawn or GrRight, and a closing rule underneath.
        const double totTop = page->CurrentY();
        page->SetCurrentY(totTop + ch * 0.5);
        if (TotFntBold) page->SetFontBold(true);
        for (int32_t t = 1; t <= NTotLines; ++t) {
            PrtTotLine(*page, leftX, t);
            page->SetCurrentY(page->CurrentY() + ch);
        }
        page->SetFontBold(false);
        const double y = page->CurrentY();
        PrtRule(*page, leftX, totTop, leftX, y);
        PrtRule(*page, gridRight, totTop, gridRight, y);
        PrtRule(*page, leftX, y, gridRight, y);
    }

    // Observation text, once per print.
    if (!Obs.empty() && numFranja_ <= 1) {
        // The observation needs 945 twips above the footer band; otherwise it goes to a new page
        // that gets the header again.
        if (page->CurrentY() >= page->Height() - PG_FOOTERSIZE - 945) {
            if (!(page = ContinuePage(target, *page, rightX))) return pag;
            ++pag;
            PrtHeader(*page, leftX, tabCol, rightX, pag, !PrintHeader);
        }
        page->SetFontBold(false);
        // At least 9 points, so the observation is never printed smaller than that.
        if (page->FontSize() < 9) page->SetFontSize(9);
        page->Print();
        // Splits Obs at CR LF. An empty piece after a final CR LF is dropped; empty inner lines
        // print as blank lines.
        std::vector<std::string> lines;
        std::string::size_type start = 0;
        for (;;) {
            const auto k = Obs.find("\r\n", start);
            if (k == std::string::npos) {
                if (start < Obs.size()) lines.push_back(Obs.substr(start));
                break;
            }
            lines.push_back(Obs.substr(start, k - start));
            start = k + 2;
        }
        for (const std::string& line : lines) {
            if (line.empty()) {
                page->Print();
                continue;
            }
            // Each line gets a leading blank and is wrapped at the strip's width, breaking after
            // the last blank that fits.
            std::string s = " " + line;
            while (!s.empty()) {
                std::size_t n = page->FitText(s, stripW);
                if (n < s.size()) {
                    // The n > 0 test keeps n - 1 from wrapping around when nothing fits.
                    const auto blank = n > 0 ? s.rfind(' ', n - 1) : std::string::npos;
                    // Without a blank to break at, a word wider than the
                    // strip is cut at the strip's width.
                    if (blank != std::string::npos && blank > 0) n = blank + 1;
                    // When the strip is narrower than one character FitText gives 0, and one whole
                    // character is taken, so the loop always advances.
                    if (n == 0) n = FirstCharLen(s);
                }
                page->SetCurrentX(leftX);
                page->Print(s.substr(0, n));
                s.erase(0, n);
            }
        }
    }

    // End of the strip.
    if (CallEndDoc == -1) {
        // CallEndDoc -1: only the last strip closes the document, with "Total Págs."; an earlier
        // strip ends with a new page for the next. -2 closes every strip with "Continua". 0 opens
        // a new page only between strips of an allowed split.
        if (franjaFin_ >= cols - 1) {
            PrtFooter(*page, "Total Págs. " + std::to_string(pag), rightX);
            page->EndDoc();
        } else if (!(page = ContinuePage(target, *page, rightX))) {
            return pag;
        }
    } else if (CallEndDoc == -2) {
        PrtFooter(*page, kPrtContinua, rightX);
        page->EndDoc();
    } else if (CallEndDoc == 0 && TieneMasDe1Franja && franjaFin_ < cols - 1) {
        if (!(page = ContinuePage(target, *page, rightX))) return pag;
    }

    // Restored on the page in use at the end, which may be a later page than the one saved.
    keep.Restore(*page);
    page->SetFontUnderline(keepUnderline);
    return pag;
}

// With range, x1 is the left edge of column first and x2 the right edge of last, summed by grid
// column index from GrLeft and capped at GrRight; x1 then moves 30 in. Otherwise the rule spans
// GrLeft to GrRight. The draw style is restored after a dashed rule.
void ClsPrtFlxGrid::FmtRule(PageSurface& page, double y, bool range, int32_t first, int32_t last, bool dashed) {
    double x1 = GrLeft;
    double x2 = GrRight;
    if (range) {
        const int32_t cols = static_cast<int32_t>(widths_.size());
        x1 = GrLeft;
        for (int32_t c = 0; c < first && c < cols; ++c) x1 = std::min(GrRight, x1 + StripWidth(c));
        x2 = x1;
        for (int32_t c = std::max(first, 0); c <= last && c < cols; ++c) x2 = std::min(GrRight, x2 + StripWidth(c));
        x1 += 30;
    }
    const int16_t style = page.DrawStyle();
    if (dashed) page.SetDrawStyle(1);
    PrtRule(page, x1, y, x2, y);
    page.SetDrawStyle(style);
}

void ClsPrtFlxGrid::PrintRow(PageSurface& page, int32_t row, double leftX) {
    GridModel& g = *Grid;
    const double ch = CellHeight;
    PrtRowFmt fmt;
    const bool hasFmt = FmtCol >= 0 && FmtCol < g.Cols();
    if (hasFmt) {
        // The format text comes from the row's cell in FmtCol. Its rules above are drawn 90 twips
        // below the row's top, and bold, underline and colour apply to the whole row.
        fmt = ParsePrtRowFmt(g.TextMatrix(row, FmtCol), PrtFmtDialect::Grid);
        const double top = page.CurrentY();
        for (const PrtFmtRule& r : fmt.above) FmtRule(page, top + 90, r.range, r.first, r.last, r.dashed);
        if (fmt.bold) page.SetFontBold(true);
        if (fmt.underline) page.SetFontUnderline(true);
        if (fmt.color) page.SetForeColor(fmt.colorValue);
    }

    // Text sits half a row down, and the row advances one ch in all with the half row after the
    // cells.
    page.SetCurrentY(page.CurrentY() + ch * 0.5);
    double x = leftX;
    for (int32_t c : strip_) {
        const double w = StripWidth(c);
        if (w == 0) continue;
        const GridCellFormat& cf = g.CellFormat(row, c);
        // With the cell format flag, each cell takes the grid's own bold and colour for that cell.
        if (fmt.cellFmt) {
            page.SetFontBold(cf.bold);
            page.SetForeColor(cf.foreColor);
        }
        const std::string& text = g.TextMatrix(row, c);
        // The wrapped column is inset 80 twips on each side, and Y is then moved back toward the
        // row line. For 4 lines with ch 240: y + (240 - 100) - 180 = y - 40.
        if (SplitCol > 0 && c == SplitCol) {
            const int32_t n = PrtTextWrap(kPrtLeft, x + 80, x + w - 80, text, page, 0);
            page.Print();
            double y = page.CurrentY();
            if (n > 2) y += std::nearbyint((n - 2) * ch * 0.5) - 100;
            page.SetCurrentY(y - (ch - 60));
        } else {
            // A negative cell alignment counts as 0 (default). Centre or right comes from the
            // cell, or from the column when the cell has the default; otherwise the text prints
            // left with two leading blanks.
            const int16_t cellAlign = cf.alignment < 0 ? 0 : cf.alignment;
            const int16_t colAlign = g.ColAlignment(c);
            if ((colAlign == kAlignCenterCenter && cellAlign == 0) || cellAlign == kAlignCenterCenter)
                PrtAlign_(page, text, x, w, 2);
            else if ((colAlign == kAlignRightCenter && cellAlign == 0) || cellAlign == kAlignRightCenter)
                PrtAlign_(page, text, x, w, 1);
            else
                PrtAlign_(page, "  " + text, x, w, 0);
        }
        x += w;
    }
    page.SetCurrentY(page.CurrentY() + ch * 0.5);
    // Bold and colour go back to plain, so the next row starts without them.
    page.SetFontBold(false);
    page.SetForeColor(0);
    // The rule below is drawn 90 twips under the row's bottom and is never dashed.
    if (hasFmt && fmt.below)
        FmtRule(page, page.CurrentY() + 90, fmt.belowRule.range, fmt.belowRule.first, fmt.belowRule.last, false);
}

void ClsPrtFlxGrid::PrtTotLine(PageSurface& page, double leftX, int32_t linea) {
    const GridModel& g = *Grid;
    double x = leftX;
    for (int32_t c : strip_) {
        const double w = StripWidth(c);
        const std::size_t k = static_cast<std::size_t>(linea - 1) * static_cast<std::size_t>(g.Cols()) +
                              static_cast<std::size_t>(c);
        const std::string t = k < total_.size() ? total_[k] : std::string();
        if (!t.empty() && w > 0) {
            const int16_t a = g.ColAlignment(c);
            PrtAlign_(page, t, x, w, a == kAlignCenterCenter ? 2 : a == kAlignRightCenter ? 1 : 0);
        }
        x += w;
    }
}

}  // namespace qsr
