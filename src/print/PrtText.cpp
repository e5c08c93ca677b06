// Current printer, text width on the printer and the band printing helpers.
#include "print/PrtText.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// Only a pointer is stored; the surface belongs to whoever installed it.
PageSurface* gPrinter = nullptr;
// Shared by every call of GetPrtTextWidth, so the no-printer warning appears once until
// ResetPrtTextWidthWarning clears it.
bool gNoPrinterShown = false;

// Byte offset of the n-th character (0-based) of a UTF-8 text.
std::size_t ByteOfChar(std::string_view text, int32_t n) {
    std::size_t pos = 0;
    // A count past the end of the text stops at text.size(), so the result never points beyond the
    // text.
    for (int32_t i = 0; i < n && pos < text.size(); ++i) NextUtf8(text, pos);
    return pos;
}

int32_t CharCount(std::string_view text) { return static_cast<int32_t>(Utf8Length(text)); }

// Returns the orientation the printer had before, and sets it only when it differs from the one
// wanted. Without a printer, or if the printer throws, the result is 0 and a throw is logged.
int16_t SetOrientation(int16_t wanted) {
    PageSurface* p = CurrentPrinter();
    if (!p) return 0;
    try {
        const int16_t before = p->Orientation();
        if (before != wanted) p->SetOrientation(wanted);
        return before;
    } catch (const std::exception& e) {
        WriteLog(std::string("PrtOrientation: ") + e.what());
        return 0;
    }
}

}  // namespace

void SetCurrentPrinter(PageSurface* printer) { gPrinter = printer; }

PageSurface* CurrentPrinter() { return gPrinter; }

void ResetPrtTextWidthWarning() { gNoPrinterShown = false; }

int32_t GetPrtTextWidth(std::string_view text, bool bMsg) {
    PageSurface* p = CurrentPrinter();
    if (!p) {
        if (bMsg && !gNoPrinterShown) {
            MsgLog("No se detectó ninguna impresora.", vbExclamation);
            gNoPrinterShown = true;
        }
        return 0;
    }
    try {
        return static_cast<int32_t>(std::nearbyint(p->TextWidth(text)));
    } catch (const std::exception& e) {
        const int32_t number = ErrNumberOf(e);
        const std::string report = "Problemas en la comunicación con la impresora \"" + p->DeviceName() +
                                   "\".\r\nError " + std::to_string(number) + ", " + e.what();
        // The log copy has its line breaks replaced by blanks, so it stays on one log line.
        WriteLog("GetPrtTextWidth: " + StrReplace(report, "\r\n", " ", vbBinaryCompare));
        if (bMsg) {
            SetErr(e);
            MsgErr("ATENCIÓN\r\n" + report + "\r\nPruebe a cambiar la impresora por defecto de Windows.",
                   vbExclamation);
        }
        // Fallback of 1350/17 (about 79.4) twips per character: 17 characters give 1350.
        return static_cast<int32_t>(std::nearbyint(CharCount(text) * 1350.0 / 17.0));
    }
}

int32_t PrtTextLine(int16_t align, double x1, double x2, std::string_view text, bool bCut,
                    PageSurface& target) {
    // -1 acts as a marker for the default edge, so a real position of -1 cannot be asked for.
    if (x1 == -1) x1 = 0;
    if (x2 == -1) x2 = target.Width() - 900;
    std::string_view line = text;
    int32_t breakLen = 0;
    const auto lf = text.find('\n');
    // Only text before the first line feed prints. breakLen counts the LF, or the CR and LF, so
    // that for "ab\r\ncd" the return is 4 and the caller skips the break too.
    if (lf != std::string_view::npos) {
        line = text.substr(0, lf);
        breakLen = 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            breakLen = 2;
        }
    }
    const double band = x2 - x1;
    std::string_view shown = line;
    int32_t used = CharCount(line) + breakLen;
    double width = target.TextWidth(line);
    if (width > band) {
        // fits: the characters before the first one that runs past the band.
        int32_t fits = CharCount(line.substr(0, target.FitText(line, band)));
        // A band narrower than one character would print nothing for ever.
        if (fits < 1) fits = 1;
        int32_t keep = fits;
        if (!bCut) {
            // Searches backwards from the last fitting character for a blank, "." or ",", and
            // keeps the text up to and including it. For "uno dos tres" with 6 characters fitting,
            // h=4 is the blank, so "uno " prints. With no such character keep stays at fits, which
            // cuts the word.
            for (int32_t h = fits; h >= 1; --h) {
                const char ch = line[ByteOfChar(line, h - 1)];
                if (ch == ' ' || ch == '.' || ch == ',') {
                    keep = h;
                    break;
                }
            }
        }
        shown = line.substr(0, ByteOfChar(line, keep));
        // A broken line returns only the kept characters, with no breakLen, because the rest of
        // the line is still to be printed.
        used = keep;
        width = target.TextWidth(shown);
    }
    if (align == kPrtRight) target.SetCurrentX(x2 - width);
    else if (align == kPrtCenter) target.SetCurrentX(x1 + (band - width) / 2);
    else target.SetCurrentX(x1);
    // false leaves the print line open, so the caller decides when the line ends.
    target.Print(shown, false);
    return used;
}

int32_t PrtTextWrap(int16_t align, double x1, double x2, std::string_view text, PageSurface& target,
                    double maxY) {
    int32_t lines = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        const int32_t used = PrtTextLine(align, x1, x2, rest, false, target);
        // The min guards the prefix removal so it never goes past the end. Leading blanks are
        // dropped so a wrapped line does not begin with the space it broke after.
        rest.remove_prefix(std::min(rest.size(), ByteOfChar(rest, used)));
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        ++lines;
        // The line is ended only when more text follows, which leaves the position at the end of
        // the last line.
        if (!rest.empty()) target.Print();
        // Checked after each printed line, so the line that passes maxY is still printed.
        if (maxY > 0 && target.CurrentY() > maxY) break;
    }
    return lines;
}

void PrtRule(PageSurface& page, double x1, double y1, double x2, double y2) {
    // The position is saved before Line moves it and is put back afterwards.
    const double x = page.CurrentX();
    const double y = page.CurrentY();
    page.Line(x1, y1, x2, y2, 0);
    page.SetCurrentX(x);
    page.SetCurrentY(y);
}

void PrtFootAt(PageSurface& page, const std::string& text, double x, double y, const std::string& fontName) {
    // Taken before any font change so that Restore can put the caller's font back.
    const PrtFontKeep keep(page);
    page.SetCurrentY(y);
    page.SetFontName(fontName);
    page.SetFontBold(false);
    page.SetFontSize(8);
    page.SetCurrentX(x);
    page.Print(text);
    keep.Restore(page);
}

int16_t PrtPortrait() { return SetOrientation(kPortrait); }

int16_t PrtLandscape() { return SetOrientation(kLandscape); }

}  // namespace qsr
