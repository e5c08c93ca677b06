// The scaled grid-listing printer and its footer-line text.
#include "print/PrtGridScaled.h"

#include <algorithm>
#include <cmath>

#include "common/Clock.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "print/PrtGridList.h"
#include "print/PrtGridLook.h"
#include "print/PrtRowFmt.h"
#include "print/PrtText.h"

namespace qsr {

double PrtFactX() {
    // Example: 1.5 is kept, while 0, 2 or -1 give 1, and a missing key reads as "1".
    const double v = ValDbl(ReadIni(IniFile, "Opciones", "PrtFactX", "1"));
    return v > 0 && v < 2 ? v : 1.0;
}

void PrtFootText(PageSurface& prt, const std::string& Texto, double PosX) {
    PrtFootAt(prt, Texto, PosX, prt.Height() - 1500, "Times New Roman");
}

int32_t PrtGridScaled(PageSurface& prt, const GridModel& Grid, const std::string& TituloPag, int32_t& YPos,
                      int32_t& XPos, bool bFecha, std::vector<int32_t>& ColW, bool bCourier, int32_t ColClave,
                      const std::string& TextoPie, const std::string& NombreFirma, int32_t FinDoc,
                      int32_t NLineasPie, bool bTitulo, const std::string& NomFont, double TamFont,
                      const PagePicture* ImFirma, double FirmPosX, double FirmPosY) {
    const GridModel& g = Grid;
    const int32_t rows = g.Rows();
    const int32_t cols = g.Cols();
    if (rows <= 1) {
        MsgLog("Listado vacío.", vbExclamation);
        return 0;
    }

    const double scale = PrtFactX();
    if (ColW.size() < static_cast<std::size_t>(cols)) ColW.resize(static_cast<std::size_t>(cols), 0);
    // Unlike the plain listing, the widths always come from the grid, scaled by PrtFactX and then
    // by 1.3 for Courier, each step rounded: 1000 at scale 1.1 gives 1100, or 1430 in Courier.
    // ColClave only picks the key column.
    for (int32_t c = 0; c < cols; ++c) {
        double w = std::nearbyint(g.ColWidth(c) * scale);
        if (bCourier) w = std::nearbyint(w * 1.3);
        ColW[static_cast<std::size_t>(c)] = static_cast<int32_t>(w);
    }
    double tw = 0;
    const double fit = PrtFitTable(prt, ColW, cols, tw);

    const double W = prt.Width();
    const double H = prt.Height();
    const double left = std::nearbyint((W - 300 - tw) / 2);
    const double footX = W - 2000;
    const PrtFontKeep keep(prt);
    const PrtGridLook look = PrtGridLookOf(g);
    if (!bCourier) {
        prt.SetFontName("Times New Roman");
        prt.SetFontSize(10);
        prt.SetFontBold(false);
    }
    // The body font is set once, before the loop; after that the title and the rows change only
    // its size and bold.
    PrtListBodyFont(prt, bCourier, NomFont, TamFont, look, fit);

    const int32_t fmtCol = FindFmtCol(g, false);
    int32_t cur = g.FixedRows();
    // The pitch is row 2's height, else the first positive row height, else 225 twips.
    double ch = rows > 2 ? g.RowHeight(2) : 0;
    if (ch <= 0)
        for (int32_t r = 0; r < rows && ch <= 0; ++r) ch = g.RowHeight(r);
    if (ch <= 0) ch = 225;
    PrtListTable table{prt, g, ColW};
    table.left = left;
    table.width = tw;
    table.cellH = ch;
    double anchorX = 0;
    double anchorY = 0;


    while (cur < rows) {
        if (bTitulo) {
            // On every page the title goes 200 twips below the caller's YPos, which is not changed
            // until the end.
            prt.SetCurrentY(YPos + 200.0);
            prt.SetFontSize(11);
            prt.SetFontBold(true);
            prt.PrintTab(12);
            prt.SetCurrentX((W - prt.TextWidth(TituloPag)) / 2);
            prt.Print(TituloPag);
            prt.SetFontBold(false);
            prt.Print();
            prt.SetFontSize(8 * fit);
            if (bFecha) {
                prt.SetCurrentX(footX);
                prt.Print(FormatDate(Today(), "dd/mm/yyyy"));
            }
        }

        // Rows go back to 8 points: with a title the whole table prints in 8.
        if (table.PrintPage(cur, ColClave, fmtCol, PrtFmtDialect::Scaled, 8 * fit, 10 * fit)) {
            PrtFootText(prt, kPrtContinua, footX);
            prt.NewPage();
        } else {
            // The signature anchor is the left end of the last frame's bottom rule.
            anchorX = left;
            anchorY = prt.CurrentY();
            break;
        }
    }

    prt.SetCurrentY(prt.CurrentY() + ch * 0.5);
    if (!NombreFirma.empty()) {
        // The closing block needs NLineasPie × 315 twips above the 2000-twip band; otherwise it
        // moves to a new page after four blank lines.
        if (prt.CurrentY() >= H - 2000 - NLineasPie * 315.0) {
            PrtFootText(prt, kPrtContinua, footX);
            prt.NewPage();
            for (int i = 0; i < 4; ++i) prt.Print();
        }
        if (prt.FontSize() <= 8) {
            prt.SetFontBold(false);
            prt.SetFontSize(9);
        }
        for (int i = 0; i < 3; ++i) prt.Print();
        // The signer's name goes under the line: the line leaves the
        // print position at its end.
        const double nameW = prt.TextWidth(NombreFirma);
        // The signer's line runs from one name width right of the table's left edge to the right
        // rule, and the name then starts at (W + left - nameW) / 2.
        prt.Line(left + nameW, prt.CurrentY() + 90, left + tw + 30, prt.CurrentY() + 90);
        prt.SetCurrentX((W + left - nameW) / 2);
        prt.Print(NombreFirma);
        prt.Print();
        const double maxY = prt.CurrentY() + 500;
        // The footer text wraps from 400 twips left of the table to 200 twips past the grid's own
        // width, with maxY 500 twips below the name.
        PrtTextWrap(kPrtLeft, left - 400, left + g.Width() + 200, TextoPie, prt, maxY);
        if (ImFirma && !ImFirma->Empty())
            prt.PaintPicture(*ImFirma, anchorX + FirmPosX, anchorY + FirmPosY, ImFirma->width, ImFirma->height);
    }

    if (FinDoc == -1) {
        prt.EndDoc();
    } else if (FinDoc == -2) {
        PrtFootText(prt, kPrtContinua, footX);
        prt.EndDoc();
    }
    keep.Restore(prt);
    // YPos and XPos report the position after the font is put back, and the return value is the
    // printed table width, not a page count.
    YPos = static_cast<int32_t>(std::nearbyint(prt.CurrentY()));
    XPos = static_cast<int32_t>(std::nearbyint(prt.CurrentX()));
    return static_cast<int32_t>(tw);
}

}  // namespace qsr
