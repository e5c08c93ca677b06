// Fonts of printed pages: the font names that reports ask for ("Arial",
// "Times New Roman", "Courier New", ...) resolved to the metric-compatible
// Liberation TrueType files, and the metrics read from those files.  Every
// page backend (PDF, printer, preview) measures and places text with these
// numbers, so a layout comes out the same whatever the output.
//
// Printed text is limited to the Windows-1252 characters; PageText() maps
// anything else to "?" before it is measured or drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qsr {

// One TrueType face (family and style) with the metrics the layout needs,
// in the font's design units.
struct PageFontFace {
    std::string file;    // full path of the .ttf file
    std::string family;  // "Liberation Sans", "Liberation Serif", ...
    bool bold = false;
    bool italic = false;
    int32_t unitsPerEm = 2048;
    int32_t ascent = 0;        // Windows ascent (above the baseline)
    int32_t descent = 0;       // Windows descent (below the baseline)
    int32_t extLeading = 0;    // external leading added to a printed line
    int32_t avgCharWidth = 0;  // the average width that text columns count in
    int32_t underlinePos = 0;  // below the baseline, positive downwards
    int32_t underlineThickness = 0;
    // Advance width of each Windows-1252 byte.
    std::array<uint16_t, 256> advance{};

    // In twips at a size in points.
    double Scale(double points) const { return points * 20.0 / unitsPerEm; }
    double LineHeight(double points) const { return (ascent + descent + extLeading) * Scale(points); }
    double Ascent(double points) const { return ascent * Scale(points); }
    // Width of Windows-1252 bytes, in twips.
    double Width(std::string_view cp1252, double points) const;
};

// Folder of the Liberation .ttf files; /usr/share/fonts/truetype/liberation
// unless set.
void SetPageFontFolder(const std::string& folder);
const std::string& PageFontFolder();

// The face that prints a font name in a style.  Courier and other
// fixed-pitch names take Liberation Mono, Times and other serif names
// Liberation Serif, narrow names Liberation Sans Narrow, everything else
// Liberation Sans.  Faces are loaded once and live for the whole run.
// Throws QsrError when the font file cannot be read.
const PageFontFace& PageFontFor(std::string_view fontName, bool bold, bool italic);

// The text as it will be printed: UTF-8 holding only Windows-1252
// characters; other characters become "?" and control characters a blank.
std::string PageText(std::string_view utf8);
// The Windows-1252 byte that one character prints as, by the same rule.
unsigned char PageByte(char32_t c);

}  // namespace qsr
