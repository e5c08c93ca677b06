// The grid printer's options, arrays and fonts, and the placing of single
// texts on the page: the page header, the footer, a cell text cut to its
// column and a label-and-value line split at a tab.
#include "print/PrtFlxGrid.h"

#include <algorithm>

#include "common/Clock.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"
#include "print/PrtText.h"

namespace qsr {

namespace {

// Default font of the first name line only; FntDefaults gives each later name line with no font
// the first line's font, not this one.
const PrtFont kDefNombresFnt{"Arial", 9, false, false};
// Default title fonts by index: title 0 in 14 bold, title 1 in 12, and every title from index 2 on
// in 10, since the index is capped at 3.
const PrtFont kDefTitulosFnt[4] = {
    {"Arial", 14, true, false}, {"Arial", 12, false, false}, {"Arial", 10, false, false}, {"Arial", 10, false, false}};
const PrtFont kDefEncabezadosFnt{"Arial", 10, false, false};
const PrtFont kDefBuffEncFnt{"Arial", 8, false, false};
const PrtFont kPagFnt{"Arial", 8, false, false};
// Body font kept as set when UseCourier is nonzero; with UseCourier 0 the page loop overwrites its
// name, size and bold from the grid each page.
const PrtFont kBodyFnt{"Courier New", 10, false, false};

// Keeps every array at least one element long, so element 0 can always be read (nombresFnt_[0],
// encabezadosFnt_.front()); SetTitulos({}) stores {""}.
template <typename T>
std::vector<T> NonEmpty(const std::vector<T>& v, T fill) {
    return v.empty() ? std::vector<T>{fill} : v;
}

}  // namespace

ClsPrtFlxGrid::ClsPrtFlxGrid() {
    lbMsg = true;
    SetFOOTERSIZE(2000);
    Clear();
}

void ClsPrtFlxGrid::SetNombres(const std::vector<std::string>& lines) { nombres_ = NonEmpty(lines, std::string()); }
void ClsPrtFlxGrid::SetTitulos(const std::vector<std::string>& lines) { titulos_ = NonEmpty(lines, std::string()); }
void ClsPrtFlxGrid::SetEncabezados(const std::vector<std::string>& lines) {
    encabezados_ = NonEmpty(lines, std::string());
}
void ClsPrtFlxGrid::SetEncabezadosCont(const std::vector<std::string>& lines) {
    encabezadosCont_ = NonEmpty(lines, std::string());
}
// One element means "not given": the printer tests colWi_.size() > 1 and then falls back to the
// grid's own column widths.
void ClsPrtFlxGrid::SetColWi(const std::vector<int32_t>& widths) { colWi_ = NonEmpty(widths, int32_t{0}); }
void ClsPrtFlxGrid::SetTotal(const std::vector<std::string>& texts) { total_ = NonEmpty(texts, std::string()); }

// Entries with an empty FontName are filled at print time by FntDefaults, so a window may give
// only some of the fonts.
void ClsPrtFlxGrid::FntTitulos(const std::vector<PrtFont>& fonts) { titulosFnt_ = NonEmpty(fonts, PrtFont{}); }
void ClsPrtFlxGrid::FntNombres(const std::vector<PrtFont>& fonts) { nombresFnt_ = NonEmpty(fonts, PrtFont{}); }
void ClsPrtFlxGrid::FntEncabezados(const std::vector<PrtFont>& fonts) {
    encabezadosFnt_ = NonEmpty(fonts, PrtFont{});
}
void ClsPrtFlxGrid::FntBuffEnc(const PrtFont& font) { buffEncFnt_ = font; }

// Read only when UseCourier is 0, where the page loop copies GrFontName and GrFontSize into the
// body font.
void ClsPrtFlxGrid::SetSmallFont(int32_t size) {
    GrFontName = "Arial";
    GrFontSize = size;
}

// Back to Clear's values: an empty name and -1 both mean the grid's own font.
void ClsPrtFlxGrid::UndoSetSmallFont() {
    GrFontName.clear();
    GrFontSize = -1;
}

// The footer prints 500 twips inside the band: 2000 puts it 1500 above the page bottom; any value
// of 500 or less puts it at the bottom edge (offset 0).
void ClsPrtFlxGrid::SetFOOTERSIZE(int32_t value) {
    PG_FOOTERSIZE = value;
    footerOfs_ = value > 500 ? value - 500 : 0;
}

// Leaves the text arrays, their fonts, Grid, Im_Logo, PG_FOOTERSIZE, GrCellHeight, SplitCol,
// TabEncabezados, BuffEnc and the custom header untouched, so a window must set these itself.
void ClsPrtFlxGrid::Clear() {
    TabNombres = 0;
    Obs.clear();
    ColObligatoria = 1;
    NTotLines = 1;
    UseCourier = 0;
    GrFontName.clear();
    GrFontSize = -1;
    CallEndDoc = -1;
    PrintHeader = true;
    EsContinuacion = false;
    InitPag = -1;
    CellHeight = 0;
    PrintNumPag = true;
    PrintFecha = true;
    PrintHora = false;
    TotFntBold = true;
    FmtCol = -1;
    LeftMargin = 100;
    RightMargin = 600;
    TieneMasDe1Franja = false;
    PermitirMasDe1Franja = false;
    FixedCols = -1;
    colWi_ = {0};
    total_ = {""};
    buffEncFnt_ = PrtFont{};
    pagFnt_ = kPagFnt;
    bodyFnt_ = kBodyFnt;
    // Same idle values that PrtFlexGrid's exit guard writes back.
    franjaIni_ = franjaFin_ = ultColFranja_ = numFranja_ = -1;
    soloUnaFranja_ = false;
    colOrden_ = {0};
}

void ClsPrtFlxGrid::FntDefaults() {
    nombresFnt_.resize(nombres_.size());
    titulosFnt_.resize(titulos_.size());
    encabezadosFnt_.resize(encabezados_.size());
    // The loop runs in index order, so element 0 is already filled by the time a later empty entry
    // copies it.
    for (std::size_t i = 0; i < nombresFnt_.size(); ++i)
        if (nombresFnt_[i].FontName.empty()) nombresFnt_[i] = i == 0 ? kDefNombresFnt : nombresFnt_[0];
    for (std::size_t i = 0; i < encabezadosFnt_.size(); ++i)
        if (encabezadosFnt_[i].FontName.empty())
            encabezadosFnt_[i] = i == 0 ? kDefEncabezadosFnt : encabezadosFnt_[0];
    for (std::size_t i = 0; i < titulosFnt_.size(); ++i)
        if (titulosFnt_[i].FontName.empty()) titulosFnt_[i] = kDefTitulosFnt[std::min<std::size_t>(i, 3)];
    if (buffEncFnt_.FontName.empty()) buffEncFnt_ = kDefBuffEncFnt;
}

// All four attributes are set, so no bold or underline is left over from the previous font.
void ClsPrtFlxGrid::SetPrtFont(PageSurface& page, const PrtFont& font) {
    page.SetFontName(font.FontName);
    page.SetFontSize(font.FontSize);
    page.SetFontBold(font.FontBold);
    page.SetFontUnderline(font.FontUnderline);
}

// Error 91 when no grid was set; every print entry goes through here first.
GridModel& ClsPrtFlxGrid::RequireGrid() const {
    if (!Grid) throw QsrError(91, "No se indicó la grilla que se debe imprimir.");
    return *Grid;
}

// leftX is in and out: when negative it becomes the x reached at tabCol. The name lines start at
// the smaller of that x and leftX. corto drops the logo, the name lines and the headings, and
// keeps only title 0.
void ClsPrtFlxGrid::PrtHeader(PageSurface& page, double& leftX, int32_t tabCol, double rightX, int32_t pag,
                              bool corto) {
    // A custom header prints nothing itself; the handler may move leftX, and the page loop moves
    // the grid's rules along with it.
    if (UseCustomHeader) {
        if (EvPrtHeader) EvPrtHeader(page, leftX, rightX, pag);
        return;
    }
    page.SetCurrentY(0);
    page.Print();
    page.Print();
    page.SetFontName(UseCourier != 0 ? "Courier" : "Arial");
    // Taken before the tab, so that the logo's top lines up with the first name line.
    const double logoTop = page.CurrentY();
    page.SetFontSize(10);
    page.PrintTab(tabCol);
    const double reached = page.CurrentX();
    if (leftX < 0) leftX = reached;
    const double hx = std::min(reached, leftX);

    if (!corto) {
        if (Im_Logo && !Im_Logo->Empty())
            page.PaintPicture(*Im_Logo, hx, logoTop, Im_Logo->width, Im_Logo->height);
        for (std::size_t i = 0; i < nombres_.size(); ++i) {
            const std::string& line = nombres_[i];
            SetPrtFont(page, i < nombresFnt_.size() ? nombresFnt_[i] : kDefNombresFnt);
            page.SetCurrentX(hx);
            std::string right;
            if (i == 0 && PrintNumPag) {
                right = "Pág. " + std::to_string(pag);
                if (numFranja_ >= 1) right += " - " + std::to_string(numFranja_);
            } else if (i == 1 && PrintFecha) {
                right = FormatDate(Today(), "dd/mm/yyyy");
                if (PrintHora) right += FormatDate(Now(), " hh:nn");
            }
            // With a right-hand text the name is printed with semiCol true, so the line stays open
            // and the number or date lands on the same line.
            if (!right.empty()) {
                PrtTxtTabs(page, line, true, TabNombres, hx, rightX);
                SetPrtFont(page, pagFnt_);
                page.SetCurrentX(rightX);
                page.Print(right);
            } else if (i < 2 || !line.empty()) {
                PrtTxtTabs(page, line, false, TabNombres, hx, rightX);
            }
        }
        page.Print();
    }

    // In a short header the loop stops after title 0; empty titles are skipped wherever they fall.
    for (std::size_t i = 0; i < titulos_.size() && (!corto || i == 0); ++i) {
        const std::string& t = titulos_[i];
        if (t.empty()) continue;
        SetPrtFont(page, i < titulosFnt_.size() ? titulosFnt_[i] : kDefTitulosFnt[std::min<std::size_t>(i, 3)]);
        // Centred on the full page width using the title's own font, so each title is measured
        // after its font is set.
        page.SetCurrentX((page.Width() - page.TextWidth(t)) / 2);
        page.Print(t);
    }
    page.Print();

    if (!corto) {
        for (std::size_t i = 0; i < encabezados_.size(); ++i) {
            if (encabezados_[i].empty()) continue;
            SetPrtFont(page, i < encabezadosFnt_.size() ? encabezadosFnt_[i] : kDefEncabezadosFnt);
            PrtTxtTabs(page, encabezados_[i], false, TabEncabezados, leftX, rightX);
        }
        page.Print();
        // The BuffEnc paragraph is wrapped between leftX and rightX, with two blank lines above
        // and below it, in buffEncFnt_.
        if (!BuffEnc.empty()) {
            SetPrtFont(page, buffEncFnt_);
            page.Print();
            page.Print();
            page.SetCurrentX(leftX);
            PrtTextWrap(kPrtLeft, leftX, rightX, BuffEnc, page, 0);
            page.Print();
            page.Print();
        }
    }
}

// "Total\r\nmes" becomes "Total mes". A text wider than w is cut to the bytes FitText says fit,
// with a negative w counted as 0. Any align other than 0, 1 or 2 prints at the current X. Print(s,
// false) keeps the line open, so the next column lands on the same row.
void ClsPrtFlxGrid::PrtAlign_(PageSurface& page, const std::string& txt, double x, double w, int16_t align) {
    // Every line break (CR LF, LF or CR) becomes one blank.
    std::string s;
    s.reserve(txt.size());
    for (std::size_t i = 0; i < txt.size(); ++i) {
        if (txt[i] == '\r' && i + 1 < txt.size() && txt[i + 1] == '\n') ++i;
        s += txt[i] == '\r' || txt[i] == '\n' ? ' ' : txt[i];
    }
    double width = page.TextWidth(s);
    if (width > w) {
        s.resize(page.FitText(s, w < 0 ? 0 : w));
        width = page.TextWidth(s);
    }
    switch (align) {
        case 0: page.SetCurrentX(x); break;
        case 1: page.SetCurrentX(x + w - width); break;
        case 2: page.SetCurrentX(x + (w - width) / 2); break;
        default: break;
    }
    page.Print(s, false);
}

// A tab splits the line only when tabTxt is nonzero; otherwise the text goes through PrtTextWrap.
// "Código:\t15" with curX 1000 and tabTxt 1500 prints "Código:" at 1000 and "15" at 2500.
void ClsPrtFlxGrid::PrtTxtTabs(PageSurface& page, const std::string& txt, bool semiCol, double tabTxt,
                               double curX, double rightX) {
    const auto t = txt.find('\t');
    const auto n = txt.find("\r\n");
    page.SetCurrentX(curX);
    if (t != std::string::npos && tabTxt != 0) {
        page.Print(txt.substr(0, t), false);
        page.SetCurrentX(curX + tabTxt);
        // The line is ended here unless semiCol asks the caller to add more on it.
        page.Print(txt.substr(t + 1), !semiCol);
    } else if (n != std::string::npos) {
        // A text holding CR LF is wrapped and ends its line itself, so no extra Print follows,
        // unlike the plain branch below.
        PrtTextWrap(kPrtLeft, curX, rightX, txt, page, 0);
    } else if (semiCol) {
        page.Print(txt, false);
    } else {
        PrtTextWrap(kPrtLeft, curX, rightX, txt, page, 0);
        page.Print();
    }
}

// The footer's y is measured from the page bottom: with Height 15840 and PG_FOOTERSIZE 2000 it
// prints at 14340.
void ClsPrtFlxGrid::PrtFooter(PageSurface& page, const std::string& text, double rightX) {
    PrtFootAt(page, text, rightX, page.Height() - footerOfs_, "Arial");
}

}  // namespace qsr
