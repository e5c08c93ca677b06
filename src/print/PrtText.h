// The program's current printer and the text helpers that print on any
// page surface: text width on the printer with its fallback estimate, one
// line of text cut or broken to a band, a text word-wrapped between two
// positions, and the portrait/landscape switch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "print/PageSurface.h"

namespace qsr {

// The printer every report prints on unless told otherwise.  The window
// layer installs its printer surface at start-up; nullptr when there is
// none (no printer installed, or code running without windows).
void SetCurrentPrinter(PageSurface* printer);
PageSurface* CurrentPrinter();

// The footer of a page a listing goes on from.
inline constexpr const char* kPrtContinua = "Continua >>>";

// Alignments of the band helpers.
enum : int16_t { kPrtLeft = 0, kPrtRight = 1, kPrtCenter = 2 };

// Width of a text on the current printer in its current font, in twips,
// rounded.  Without a printer: 0, after the warning "No se detectó ninguna
// impresora." (once per run, only when bMsg).  When the printer cannot
// measure: the log line and, with bMsg, a message, then an estimate of
// 1350/17 twips per character.
int32_t GetPrtTextWidth(std::string_view text, bool bMsg);
// Forget that the no-printer warning was shown (tests).
void ResetPrtTextWidthWarning();

// Prints the first line of text (up to a line feed) between x1 and x2 on
// the current print line, aligned kPrtLeft, kPrtRight or kPrtCenter, and
// keeps the line open.  A line wider than the band is cut (bCut) or broken
// after its last blank, "." or "," that fits; a line without such a
// character is cut; at least one character always prints.  x1 -1 means 0,
// x2 -1 the surface's Width - 900.  Returns the characters used up,
// including the line break after the line.
int32_t PrtTextLine(int16_t align, double x1, double x2, std::string_view text, bool bCut,
                    PageSurface& target);
// Prints the text word-wrapped between x1 and x2, line by line from the
// print position, until the text is used up or (maxY > 0) the position has
// passed maxY.  The position stays at the end of the last line.  Returns
// the number of lines printed.
int32_t PrtTextWrap(int16_t align, double x1, double x2, std::string_view text, PageSurface& target,
                    double maxY);

// A rule that leaves the print position where it was: the listing
// printers place their texts by explicit positions, and a rule drawn
// between two rows must not shift the rows after it.
void PrtRule(PageSurface& page, double x1, double y1, double x2, double y2);

// The font a printer routine found on the surface (name, bold, size), put
// back when it ends.
struct PrtFontKeep {
    std::string name;
    bool bold = false;
    double size = 0;

    explicit PrtFontKeep(const PageSurface& prt) : name(prt.FontName()), bold(prt.FontBold()), size(prt.FontSize()) {}
    void Restore(PageSurface& prt) const {
        prt.SetFontName(name);
        prt.SetFontBold(bold);
        prt.SetFontSize(size);
    }
};

// One text at (x, y) in an 8-point plain font, the line ended; the font
// name, bold and size are put back (the footer lines of the listings).
void PrtFootAt(PageSurface& page, const std::string& text, double x, double y, const std::string& fontName);

// Turn the current printer to portrait or landscape; return the orientation
// it had (1 portrait, 2 landscape; 0 without printer).
int16_t PrtPortrait();
int16_t PrtLandscape();

}  // namespace qsr
