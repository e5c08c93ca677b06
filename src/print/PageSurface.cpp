// The page surface: print position, fonts, text flow and line styles laid
// out in twips and handed to the page device.
#include "print/PageSurface.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "common/Log.h"
#include "common/QsrError.h"
#include "platform/Cp1252.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

// Broken line styles as lengths in twips: drawn, skipped, drawn, ...
const std::vector<double>& DashPattern(int16_t style) {
    static const std::vector<double> kDash{60, 30};
    static const std::vector<double> kDot{12, 24};
    static const std::vector<double> kDashDot{60, 24, 12, 24};
    static const std::vector<double> kDashDotDot{60, 24, 12, 24, 12, 24};
    static const std::vector<double> kSolid;
    // Styles 0, 5 and any other number get the empty pattern, which Line draws solid. Line deals
    // with 5 before asking.
    switch (style) {
        case 1: return kDash;
        case 2: return kDot;
        case 3: return kDashDot;
        case 4: return kDashDotDot;
        default: return kSolid;
    }
}

// System colours (the grid's and window's own text colours) print black.
uint32_t PrintColor(uint32_t color) { return IsSystemColor(color) ? 0 : (color & 0xFFFFFFu); }

// Splits at CR LF, LF or a lone CR.
std::vector<std::string_view> SplitBreaks(std::string_view text) {
    // Unlike SplitLines, the last part is always added. So "" gives one empty part, which counts
    // as one line in TextHeight, and "a\n" gives "a" and "", so Print ends on a fresh line.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            parts.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

// At 1440 twips to the inch these are 8.5 by 14 inches, 210 by 297 mm and 8.5 by 11 inches. Any
// other paper number gets the last size.
void PaperTwips(int16_t paper, int16_t orientation, double& width, double& height) {
    switch (paper) {
        case kPaperLegal: width = 12240; height = 20160; break;
        case kPaperA4: width = 11906; height = 16838; break;
        default: width = 12240; height = 15840; break;
    }
    if (orientation == kLandscape) std::swap(width, height);
}

bool EsImpresionCancelada(const std::exception& e) { return ErrNumberOf(e) == kImpresionCancelada; }

PageSurface::PageSurface(std::unique_ptr<PageDevice> device) : device_(std::move(device)) {}

PageSurface::~PageSurface() {
    // A document left open still goes out: pages drawn are never lost
    // because the report forgot to end the document.
    if (!docOpen_) return;
    // No exception may leave a destructor, so a failure here is only logged.
    try {
        EndDoc();
    } catch (const std::exception& e) {
        WriteLog(std::string("PageSurface: ") + e.what());
    }
}

void PageSurface::SetOrientation(int16_t orientation) {
    device_->SetOrientation(orientation == kLandscape ? kLandscape : kPortrait);
}

void PageSurface::SetPaperSize(int16_t paper) { device_->SetPaperSize(paper); }

// The face is looked up again only when the font really changes: the
// printers set the font of every cell and row.
void PageSurface::SetFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    face_ = nullptr;
}

void PageSurface::SetFontSize(double points) {
    // A size of zero or below is ignored and the previous size stays.
    if (points > 0) fontSize_ = points;
}

void PageSurface::SetFontBold(bool on) {
    if (on == bold_) return;
    bold_ = on;
    face_ = nullptr;
}

void PageSurface::SetFontItalic(bool on) {
    if (on == italic_) return;
    italic_ = on;
    face_ = nullptr;
}

const PageFontFace& PageSurface::Face() const {
    // The cached face does not depend on the size: sizes are applied by scaling at each
    // measurement.
    if (!face_) face_ = &PageFontFor(fontName_, bold_, italic_);
    return *face_;
}

double PageSurface::TextWidth(std::string_view text) const {
    // The widest line, each character measured as it prints; the printers
    // measure every cell, so nothing is copied on the way.
    const PageFontFace& face = Face();
    int64_t widest = 0;
    int64_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = NextUtf8(text, pos);
        if (c == U'\r' || c == U'\n') {
            widest = std::max(widest, units);
            units = 0;
        } else {
            // Widths are summed in font units and scaled once at the end. For "ab\ncde" the result
            // is the width of "cde".
            units += face.advance[PageByte(c)];
        }
    }
    return static_cast<double>(std::max(widest, units)) * face.Scale(fontSize_);
}

double PageSurface::TextHeight(std::string_view text) const {
    return static_cast<double>(SplitBreaks(text).size()) * Face().LineHeight(fontSize_);
}

double PageSurface::AvgCharWidth() const { return Face().avgCharWidth * Face().Scale(fontSize_); }

// The result is the byte length of the longest prefix made of whole characters whose width is at
// most width. It is zero when the first character does not fit, and a UTF-8 sequence is never
// split.
std::size_t PageSurface::FitText(std::string_view text, double width) const {
    const PageFontFace& face = Face();
    double w = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        w += face.advance[PageByte(NextUtf8(text, next))] * face.Scale(fontSize_);
        if (w > width) break;
        pos = next;
    }
    return pos;
}

void PageSurface::EnsurePage() {
    if (pageOpen_) return;
    device_->BeginPage();
    // The document counts as open only once a page is begun, so EndDoc and the destructor leave
    // the device alone when nothing was drawn.
    docOpen_ = true;
    pageOpen_ = true;
}

void PageSurface::NewLine() {
    x_ = 0;
    y_ += Face().LineHeight(fontSize_);
}

void PageSurface::DrawRun(const std::string& text) {
    if (text.empty()) return;
    EnsurePage();
    const PageFontFace& face = Face();
    // The width is measured on the Windows-1252 form of the text, while the device is handed the
    // UTF-8 text. The underline and the move of x_ both use that width.
    const double width = face.Width(Utf8ToCp1252(text), fontSize_);
    // y_ is the top of the line; the text sits on the baseline one ascent below it.
    const double baseline = y_ + face.Ascent(fontSize_);
    const uint32_t color = PrintColor(foreColor_);
    device_->DrawText(x_, baseline, text, face, fontSize_, color);
    if (underline_) {
        const double uy = baseline + face.underlinePos * face.Scale(fontSize_);
        device_->DrawLine(x_, uy, x_ + width, uy, face.underlineThickness * face.Scale(fontSize_), color);
    }
    // Consecutive runs and Print calls without endLine continue along the same line.
    x_ += width;
}

void PageSurface::Print(std::string_view text, bool endLine) {
    const auto parts = SplitBreaks(text);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) NewLine();
        DrawRun(PageText(parts[i]));
    }
    if (endLine) {
        // An empty line still belongs to the page: it starts one when none is open.
        EnsurePage();
        NewLine();
    }
}

void PageSurface::PrintTab(int32_t column) {
    if (column < 1) column = 1;
    // Columns count average character widths from 1, which is x 0. For example, with an average of
    // 120 twips, column 11 is at x 1200. When the position is already more than half a twip past
    // that point, the tab goes to a new line first.
    const double x = (column - 1) * AvgCharWidth();
    if (x_ > x + 0.5) NewLine();
    x_ = x;
}

void PageSurface::SolidLine(double x1, double y1, double x2, double y2, double width, uint32_t color) {
    device_->DrawLine(x1, y1, x2, y2, width, color);
}

void PageSurface::Line(double x1, double y1, double x2, double y2, uint32_t color) {
    EnsurePage();
    // drawWidth_ is in pixels and is converted to twips here.
    const double width = drawWidth_ * kPrtTwipsPerPixel;
    const uint32_t c = PrintColor(color);
    // Lines wider than one pixel ignore the broken styles 1 to 4 and print solid. Style 5 draws
    // nothing but still moves the position below.
    const int16_t style = drawWidth_ > 1 && drawStyle_ >= 1 && drawStyle_ <= 4 ? 0 : drawStyle_;
    if (style != 5) {
        const auto& pattern = DashPattern(style);
        const double len = std::hypot(x2 - x1, y2 - y1);
        if (pattern.empty() || len <= 0) {
            SolidLine(x1, y1, x2, y2, width, c);
        } else {
            const double ux = (x2 - x1) / len;
            const double uy = (y2 - y1) / len;
            double at = 0;
            // The pattern repeats cyclically and the last piece is cut at the line's end. For
            // example, a dash line of length 100 draws 0 to 60, skips 60 to 90 and draws 90 to
            // 100.
            for (std::size_t i = 0; at < len; i = (i + 1) % pattern.size()) {
                const double end = std::min(len, at + pattern[i]);
                if (i % 2 == 0) SolidLine(x1 + ux * at, y1 + uy * at, x1 + ux * end, y1 + uy * end, width, c);
                at = end;
            }
        }
    }
    x_ = x2;
    y_ = y2;
}

void PageSurface::Box(double x1, double y1, double x2, double y2, uint32_t color, bool filled) {
    EnsurePage();
    if (filled) {
        // The smaller corner and absolute sizes let the corners come in either order. The outline
        // goes through Line, so drawWidth_ and drawStyle_ apply to it.
        device_->FillRect(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1),
                          PrintColor(color));
    } else {
        Line(x1, y1, x2, y1, color);
        Line(x2, y1, x2, y2, color);
        Line(x2, y2, x1, y2, color);
        Line(x1, y2, x1, y1, color);
    }
    x_ = x2;
    y_ = y2;
}

void PageSurface::PaintPicture(const PagePicture& picture, double x, double y, double w, double h) {
    // An empty picture does not start a page.
    if (picture.Empty()) return;
    EnsurePage();
    device_->DrawPicture(picture, x, y, w, h);
}

void PageSurface::NewPage() {
    // When no page is open, one is started first, so every call ends a page, even a blank one.
    EnsurePage();
    device_->EndPage();
    pageOpen_ = false;
    ++page_;
    x_ = 0;
    y_ = 0;
}

void PageSurface::EndDoc() {
    // After this call a second call leaves the device alone. The page number returns to 1 so the
    // surface can start another document.
    if (pageOpen_) device_->EndPage();
    const bool wasOpen = docOpen_;
    pageOpen_ = false;
    docOpen_ = false;
    page_ = 1;
    x_ = 0;
    y_ = 0;
    if (wasOpen) device_->EndDoc();
}

}  // namespace qsr
