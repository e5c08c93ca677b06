// The grid-listing printer and its cell, totals and footer-line printers.
#include "print/PrtGridList.h"

#include <algorithm>
#include <cmath>

#include "common/Clock.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "platform/Cp1252.h"
#include "print/PrtGridLook.h"
#include "print/PrtRowFmt.h"
#include "print/PrtText.h"

namespace qsr {

namespace {

// Centre-centre gives 2, right-centre 1, and every other column alignment, top and bottom ones
// included, gives 0 (left).
int16_t AlignOf(int16_t colAlignment) {
    return colAlignment == kAlignCenterCenter ? 2 : colAlignment == kAlignRightCenter ? 1 : 0;
}

// Empty pieces are kept: "a\r\nb\r\n" gives "a", "b" and "", and an empty text gives one empty
// piece.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto k = text.find("\r\n", start);
        if (k == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, k - start));
        start = k + 2;
    }
}

}  // namespace

bool PrtListTable::Printable(int32_t row, int32_t keyCol) const {
    // A key column outside the grid makes every row unprintable, and a zero-height row counts as
    // hidden whatever its text.
    return keyCol >= 0 && keyCol < grid.Cols() && !grid.TextMatrix(row, keyCol).empty() && grid.RowHeight(row) != 0;
}

bool PrtListTable::PrintableAhead(int32_t fromRow, int32_t keyCol) const {
    // A page break is allowed only when a later row would really print, so trailing hidden or
    // blank rows open no new page.
    for (int32_t r = fromRow; r < grid.Rows(); ++r)
        if (Printable(r, keyCol)) return true;
    return false;
}

void PrtListTable::Headings() {
    // The top is rounded and kept for Frame, which draws the left and column rules down from it;
    // each horizontal rule ends 30 twips past the columns, where the right rule stands.
    pageTop = std::nearbyint(prt.CurrentY());
    PrtRule(prt, left, pageTop, left + width + 30, pageTop);
    prt.SetCurrentX(left);
    prt.SetCurrentY(pageTop + cellH * 0.5);
    const int32_t cols = grid.Cols();
    for (int32_t h = 0; h < grid.FixedRows(); ++h) {
        double x = left;
        for (int32_t c = 0; c < cols; ++c) {
            // Heading rows after the first are trimmed and centred, and only row 0 follows the
            // fixed alignment; unlike data rows, headings skip no zero-width column.
            if (h > 0) {
                PrtCellText(prt, TrimBlanks(grid.TextMatrix(h, c)), x, ColW(c), 2);
            } else {
                const int16_t a = grid.FixedAlignment(c);
                // A right-aligned top heading marks its column, so Frame draws a shorter rule at
                // its right edge.
                if (a == kAlignRightCenter) marks[static_cast<std::size_t>(c)] = true;
                PrtCellText(prt, grid.TextMatrix(0, c), x, ColW(c),
                            a == kAlignRightCenter ? 1 : a == kAlignLeftCenter ? 0 : 2);
            }
            x += ColW(c);
        }
        prt.SetCurrentY(prt.CurrentY() + cellH);
    }
    if (grid.FixedRows() > 0) PrtRule(prt, left, prt.CurrentY() + 30, left + width + 30, prt.CurrentY() + 30);
}

void PrtListTable::Row(int32_t row, int32_t fmtCol, PrtFmtDialect dialect, double bodySize, double bigSize) {
    bool colored = false;
    if (fmtCol >= 0) {
        // Format codes come from the row's cell in the format column. Each rule above the row goes
        // 90 twips below the print position, dashed ones in draw style 1, and the old style is put
        // back after each rule.
        const PrtRowFmt f = ParsePrtRowFmt(grid.TextMatrix(row, fmtCol), dialect);
        for (const PrtFmtRule& r : f.above) {
            const int16_t style = prt.DrawStyle();
            if (r.dashed) prt.SetDrawStyle(1);
            PrtRule(prt, left, prt.CurrentY() + 90, left + width + 30, prt.CurrentY() + 90);
            prt.SetDrawStyle(style);
        }
        if (f.bold) prt.SetFontBold(true);
        if (f.big) prt.SetFontSize(bigSize);
        if (f.underline) prt.SetFontUnderline(true);
        if (f.color) {
            prt.SetForeColor(f.colorValue);
            colored = true;
        }
    }
    // Half a pitch before the cells and half after, so each data row advances exactly cellH.
    prt.SetCurrentY(prt.CurrentY() + cellH * 0.5);
    prt.SetCurrentX(left);
    double x = left;
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        // Width 0 hides a column: it prints no text and takes no space.
        if (ColW(c) == 0) continue;
        const int16_t a = AlignOf(grid.ColAlignment(c));
        const std::string& text = grid.TextMatrix(row, c);
        PrtCellText(prt, a == 0 ? "  " + text : text, x, ColW(c), a);
        x += ColW(c);
    }
    prt.SetCurrentY(prt.CurrentY() + cellH * 0.5);
    // Bold always goes off. The size is set back only for a positive bodySize, and the colour
    // returns to 0 only when a format code changed it.
    prt.SetFontBold(false);
    if (bodySize > 0) prt.SetFontSize(bodySize);
    if (colored) prt.SetForeColor(0);
}

void PrtListTable::Frame() {
    prt.SetCurrentY(prt.CurrentY() + cellH * 0.5);
    const double y = prt.CurrentY();
    // The left rule reaches 30 twips below the bottom rule's y, while the column rules stop at it.
    PrtRule(prt, left, pageTop, left, y + 30);
    double x = left;
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        if (ColW(c) == 0) continue;
        x += ColW(c);
        const bool mark = marks[static_cast<std::size_t>(c)];
        // Each right rule stands at the column's edge plus 30. A marked column's rule starts 1.25
        // pitches below pageTop, e.g. 281.25 twips for a pitch of 225.
        PrtRule(prt, x + 30, pageTop + (mark ? 2.5 * cellH * 0.5 : 0), x + 30, y);
    }
    PrtRule(prt, left, y, left + width + 30, y);
}

bool PrtListTable::PrintPage(int32_t& row, int32_t keyCol, int32_t fmtCol, PrtFmtDialect dialect,
                             double bodySize, double bigSize) {
    Headings();
    const int32_t rows = grid.Rows();
    // Unprintable rows use no space, and the page-full test only follows a printed row, so a call
    // prints at least one row whenever a printable one is left.
    while (row < rows) {
        if (!Printable(row, keyCol)) {
            ++row;
            continue;
        }
        Row(row, fmtCol, dialect, bodySize, bigSize);
        ++row;
        // The page is full at 2000 twips above its bottom; the row that crosses that mark is still
        // printed whole.
        if (prt.CurrentY() >= prt.Height() - 2000) break;
    }
    Frame();
    return row < rows && PrintableAhead(row, keyCol);
}

double PrtFitTable(const PageSurface& prt, std::vector<int32_t>& ColW, int32_t cols, double& tableWidth) {
    tableWidth = 0;
    for (int32_t c = 0; c < cols; ++c) tableWidth += ColW[static_cast<std::size_t>(c)];
    // Centred as (Width - 300 - table) / 2, the table must start at or right
    // of the printable area's left edge and end, with its right rule,
    // within the printable width.
    const double w = prt.Width();
    // Example: Width 12000 and ScaleWidth 11500 give min(11700, 11240) = 11240. A 14050-twip table
    // then gets fit 0.8, and flooring each width may leave the sum a few twips under the limit.
    const double maxWidth = std::min(w - 300, 2 * prt.ScaleWidth() - w + 240);
    // A non-positive limit leaves the widths alone and returns 1.
    if (tableWidth <= maxWidth || maxWidth <= 0) return 1.0;
    const double fit = maxWidth / tableWidth;
    tableWidth = 0;
    for (int32_t c = 0; c < cols; ++c) {
        auto& cw = ColW[static_cast<std::size_t>(c)];
        cw = static_cast<int32_t>(std::floor(cw * fit));
        tableWidth += cw;
    }
    return fit;
}

void PrtCellText(PageSurface& prt, const std::string& Texto, double PosX, double Ancho, int16_t Alinea) {
    std::string s = Texto;
    double w = prt.TextWidth(s);
    // The width is rounded before the test, so a text up to half a twip too wide is kept. A wider
    // one is cut by FitText from its end, down to what fits Ancho plus that half twip.
    if (std::nearbyint(w) > Ancho) {
        s.resize(prt.FitText(s, Ancho + 0.5));
        w = prt.TextWidth(s);
    }
    if (Alinea == 0) prt.SetCurrentX(PosX);
    else if (Alinea == 1) prt.SetCurrentX(PosX + Ancho - w);
    else if (Alinea == 2) prt.SetCurrentX(PosX + (Ancho - w) / 2);
    prt.Print(s, false);
}

void PrtGridTotal(PageSurface& prt, double PosX, const std::vector<std::string>& Totales,
                  const std::vector<int32_t>& ColW, const GridModel& Grid, int32_t Nivel) {
    const int32_t cols = Grid.Cols();
    // Totals lie row after row, Cols cells each: with 5 columns, Nivel 2 reads Totales[5] to
    // Totales[9]. An index past the end reads as empty.
    const std::size_t base = static_cast<std::size_t>(Nivel - 1) * static_cast<std::size_t>(cols);
    auto cell = [&](int32_t c) -> std::string {
        const std::size_t k = base + static_cast<std::size_t>(c);
        return k < Totales.size() ? Totales[k] : std::string();
    };
    auto width = [&](int32_t c) -> double {
        return static_cast<std::size_t>(c) < ColW.size() ? ColW[static_cast<std::size_t>(c)] : 0;
    };
    // An empty first cell skips the whole row, values included.
    if (cell(0).empty()) return;
    int32_t first = -1;
    for (int32_t c = 0; c < cols; ++c)
        if (width(c) > 0) {
            first = c;
            break;
        }
    // When column 0 is hidden and the first visible column has a total of its own, no caption
    // prints.
    if (first == 0) {
        PrtCellText(prt, cell(0), PosX, width(0), 2);
    } else if (first > 0 && cell(first).empty()) {
        // Column 0 is not printed: the caption goes to the first printed
        // column when that column has no total of its own.
        PrtCellText(prt, "TOTAL", PosX, width(first), 2);
    }
    // Values start after column 0's width, which is 0 when that column is hidden.
    double x = PosX + width(0);
    for (int32_t j = 1; j < cols; ++j) {
        const std::string t = cell(j);
        if (!t.empty()) PrtCellText(prt, t, x, width(j), AlignOf(Grid.ColAlignment(j)));
        x += width(j);
    }
}

void PrtListBodyFont(PageSurface& prt, bool bCourier, const std::string& NomFont, double TamFont,
                     const PrtGridLook& look, double fit) {
    if (!bCourier) {
        prt.SetFontName(NomFont.empty() ? look.fontName : NomFont);
        prt.SetFontBold(false);
        prt.SetFontSize((TamFont == -1 ? look.fontSize : TamFont) * fit);
    } else {
        prt.SetFontName("Courier");
        prt.SetFontBold(false);
        prt.SetFontSize(10 * fit);
    }
}

void PrtFootLine(PageSurface& prt, const std::string& Texto, double PosX) {
    PrtFootAt(prt, Texto, PosX, prt.Height() - 1500, "Arial");
}

int32_t PrtGridList(PageSurface& prt, const GridModel& Grid, const std::string& Titulo1,
                    const std::string& Titulo2, const std::string& SubTit1, const std::string& Nota,
                    std::vector<int32_t>& ColW, const std::vector<std::string>& Totales, bool bCourier,
                    int32_t ColClave, const std::string& SubTit2, const std::string& SubTit3, int32_t FinDoc,
                    int32_t NTotales, bool bEncabezado, const std::string& NomFont, double TamFont,
                    const std::string& TextoFinal, int32_t PagIni, bool bTituloGrande) {
    const GridModel& g = Grid;
    const int32_t rows = g.Rows();
    const int32_t cols = g.Cols();
    if (rows <= 1) {
        MsgLog("Listado vacío.", vbExclamation);
        return 0;
    }

    // Widths.
    if (ColW.size() < static_cast<std::size_t>(cols)) ColW.resize(static_cast<std::size_t>(cols), 0);
    // The caller's widths are kept only when ColClave indexes a non-zero width. Otherwise all
    // widths come from the grid and are written into ColW.
    const bool fromGrid = ColClave < 0 || ColClave >= static_cast<int32_t>(ColW.size()) ||
                          ColW[static_cast<std::size_t>(ColClave)] == 0;
    if (fromGrid)
        for (int32_t c = 0; c < cols; ++c) ColW[static_cast<std::size_t>(c)] = g.ColWidth(c);
    // Courier widens the columns before the fit: 1000 becomes 1300, and the fit works on the wider
    // table.
    if (bCourier)
        for (auto& w : ColW) w = static_cast<int32_t>(std::nearbyint(w * 1.3));
    double tw = 0;
    const double fit = PrtFitTable(prt, ColW, cols, tw);

    const double W = prt.Width();
    const double H = prt.Height();
    // The table is centred in the width less 300. A negative left is replaced in the page header
    // by the x of tab column 12.
    double left = std::nearbyint((W - 300 - tw) / 2);
    const double footX = W - 2000;
    const PrtFontKeep keep(prt);
    if (!bCourier) {
        prt.SetFontName("Arial");
        prt.SetFontSize(10);
        prt.SetFontBold(false);
    }
    const std::string headFont = bCourier ? "Courier" : "Arial";

    const int32_t fmtCol = FindFmtCol(g, false);
    int32_t page = PagIni > 0 ? PagIni : 1;
    // Data start after the fixed rows. The pitch is row 0's height, or 225 when that height is not
    // positive.
    int32_t cur = g.FixedRows();
    double ch = g.RowHeight(0);
    if (ch <= 0) ch = 225;
    const PrtGridLook look = PrtGridLookOf(g);
    PrtListTable table{prt, g, ColW};
    table.width = tw;
    table.cellH = ch;


    while (cur < rows) {
        // Page header.
        if (bEncabezado) {
            prt.SetCurrentY(0);
            prt.Print();
            prt.Print();
            prt.SetFontName(headFont);
            prt.SetFontSize(10);
            prt.PrintTab(12);
            if (left < 0) left = prt.CurrentX();
            prt.SetFontUnderline(true);
            prt.SetFontSize(18);
            prt.Print(Titulo1);
            prt.SetFontUnderline(false);
            prt.SetFontSize(8);
            prt.SetCurrentX(footX);
            prt.Print(" Pág. " + std::to_string(page));
            prt.SetFontSize(8);
            prt.SetCurrentX(footX);
            prt.Print(FormatDate(Today(), "dd/mm/yyyy"));
            prt.SetFontSize(10);
            // Measured in 10 points, so all subtitles start at the one x that centres the widest
            // of them.
            const double widest =
                std::max({prt.TextWidth(SubTit1), prt.TextWidth(SubTit2), prt.TextWidth(SubTit3)});
            if (!Titulo2.empty()) {
                prt.Print();
                if (bTituloGrande) {
                    prt.SetFontSize(14);
                    prt.SetFontBold(true);
                } else {
                    prt.SetFontSize(12);
                }
                prt.SetCurrentX((W - prt.TextWidth(Titulo2)) / 2);
                prt.Print(Titulo2);
                prt.SetFontBold(false);
            }
            for (const std::string* sub : {&SubTit1, &SubTit2, &SubTit3}) {
                if (sub->empty()) continue;
                prt.SetFontSize(10);
                prt.SetCurrentX((W - widest) / 2);
                prt.Print(*sub);
            }
            prt.Print();
            prt.Print();
            if (!Nota.empty()) {
                prt.SetFontSize(10);
                for (const std::string& part : SplitCrLf(Nota)) {
                    prt.SetCurrentX(left);
                    prt.Print(part);
                }
                prt.Print();
            }
        } else if (!Titulo2.empty()) {
            // Without the full header, only Titulo2 prints, centred between blank lines; with
            // neither, the table starts at the current position.
            prt.Print();
            prt.Print();
            prt.SetFontName(headFont);
            prt.SetFontSize(10);
            prt.SetCurrentX((W - prt.TextWidth(Titulo2)) / 2);
            prt.Print(Titulo2);
            prt.Print();
            prt.Print();
        }

        // Body font, narrowed with the table when it had to be.
        PrtListBodyFont(prt, bCourier, NomFont, TamFont, look, fit);

        table.left = left;
        if (table.PrintPage(cur, ColClave, fmtCol, PrtFmtDialect::List, 0, 0)) {
            PrtFootLine(prt, kPrtContinua, footX);
            prt.NewPage();
            ++page;
        } else {
            break;
        }
    }

    // Totals.
    double totTop = std::nearbyint(prt.CurrentY());
    prt.SetCurrentY(prt.CurrentY() + ch * 0.5);
    if (!Totales.empty() && !Totales[0].empty()) {
        // Each totals row needs 315 twips above the 2000-twip band. If the rows do not fit, they
        // go to a new page after four blank lines, without headings.
        if (prt.CurrentY() >= H - 2000 - 315.0 * NTotales) {
            PrtFootLine(prt, kPrtContinua, footX);
            prt.NewPage();
            ++page;
            totTop = std::nearbyint(prt.CurrentY());
            for (int i = 0; i < 4; ++i) prt.Print();
        }
        for (int32_t k = 1; k <= NTotales; ++k) {
            PrtGridTotal(prt, left, Totales, ColW, g, k);
            prt.SetCurrentY(prt.CurrentY() + ch);
        }
        const double y = prt.CurrentY();
        PrtRule(prt, left, totTop, left, y);
        PrtRule(prt, left + tw + 30, totTop, left + tw + 30, y);
        PrtRule(prt, left, y, left + tw + 30, y);
    }

    // Closing text, in lines no wider than the table.
    if (!TextoFinal.empty()) {
        // 630 twips, the space of two totals rows, must remain above the band.
        if (prt.CurrentY() >= H - 2000 - 630) {
            PrtFootLine(prt, kPrtContinua, footX);
            prt.NewPage();
            ++page;
            for (int i = 0; i < 4; ++i) prt.Print();
        }
        // Body sizes of 8 points or less become 9 for the closing text.
        if (prt.FontSize() <= 8) {
            prt.SetFontBold(false);
            prt.SetFontSize(9);
        }
        prt.Print();
        // The added blank lets the last word end on a blank too, so the loop finishes with an
        // empty string.
        std::string s = TextoFinal + " ";
        while (!s.empty()) {
            // The cut moves back to just after the last blank among the bytes that fit: "uno dos "
            // with 5 bytes fitting finds the blank at 3 and prints "uno ".
            std::size_t n = prt.FitText(s, tw);
            const auto blank = n > 0 ? s.rfind(' ', n - 1) : std::string::npos;
            if (blank != std::string::npos) n = blank + 1;
            // A word wider than the table is cut at the table's width.
            if (n == 0) {
                // With nothing fitting, n is taken from NextUtf8 past the first character, which
                // then prints alone.
                std::size_t pos = 0;
                NextUtf8(s, pos);
                n = pos;
            }
            prt.SetCurrentX(left);
            prt.Print(s.substr(0, n));
            s.erase(0, n);
        }
    }

    // Any other FinDoc prints no footer and leaves the document open.
    if (FinDoc == -1) {
        PrtFootLine(prt, "Total Págs. " + std::to_string(page), footX);
        prt.EndDoc();
    } else if (FinDoc == -2) {
        PrtFootLine(prt, kPrtContinua, footX);
        prt.EndDoc();
    }
    keep.Restore(prt);
    return page;
}

}  // namespace qsr
