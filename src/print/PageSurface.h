// The page surface every printed report draws on, with the members report
// code works with: print position, font, colour, line width and style, text
// measurement, printing that keeps or ends the line, tab columns, lines,
// boxes, pictures, new page and end of document, page size and orientation.
// All lengths are twips (1/1440 inch) from the top-left corner of the
// printable area (the margins the printer cannot reach lie outside it).
//
// The surface does the layout itself (text flow, measurement with the
// fonts of PageSurfaceFonts.h, dashes, underlines) and hands plain drawing
// to a PageDevice: a PDF file, the Qt printer or a recording for the
// preview.  The same report therefore lays out identically on all of them.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "print/PageSurfaceFonts.h"

namespace qsr {

// Paper sizes by the Windows paper codes (DMPAPER_*), and page orientations.
enum : int16_t {
    kPaperLetter = 1,
    kPaperLegal = 5,
    kPaperA4 = 9,
    kPortrait = 1,
    kLandscape = 2,
};

// Paper size in twips for a paper code and orientation (unknown codes: letter).
void PaperTwips(int16_t paper, int16_t orientation, double& width, double& height);

// A picture to print: encoded PNG or JPEG bytes and its natural size in twips.
struct PagePicture {
    std::string bytes;
    int32_t width = 0;
    int32_t height = 0;
    bool Empty() const { return bytes.empty(); }
};
using PagePicturePtr = std::shared_ptr<const PagePicture>;

// The paper and its printable area, in twips.
struct PageGeometry {
    double width = 0;   // paper
    double height = 0;
    double offsetX = 0;  // printable area inside the paper
    double offsetY = 0;
    double printWidth = 0;
    double printHeight = 0;
};

// A page backend: draws what the surface has laid out.  Coordinates are
// twips from the printable area's top-left corner; texts are UTF-8 holding
// only Windows-1252 characters (PageText).
class PageDevice {
public:
    virtual ~PageDevice() = default;
    virtual std::string DeviceName() const = 0;
    // The page being drawn, or the next one when none is open.
    virtual PageGeometry Geometry() const = 0;
    virtual int16_t Orientation() const = 0;
    virtual int16_t PaperSize() const = 0;
    // Take effect on the next page begun.
    virtual void SetOrientation(int16_t orientation) = 0;
    virtual void SetPaperSize(int16_t paper) = 0;
    // The first page begun opens a document; EndDoc closes and delivers it.
    virtual void BeginPage() = 0;
    virtual void EndPage() = 0;
    virtual void EndDoc() = 0;
    virtual void DrawText(double x, double baseline, const std::string& text, const PageFontFace& face,
                          double points, uint32_t color) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t color) = 0;
    virtual void FillRect(double x, double y, double w, double h, uint32_t color) = 0;
    virtual void DrawPicture(const PagePicture& picture, double x, double y, double w, double h) = 0;
};

// The error number of a print the clerk cancelled: the print dialog, or
// the Save box of the PDF file a print without a printer asks for when
// its first page begins.  A cancel is the clerk's own choice and is told
// nothing, whichever print it ends (the boxes that show errors pass it by,
// and the steps that go on past a failure let it through).
inline constexpr int32_t kImpresionCancelada = 32755;
bool EsImpresionCancelada(const std::exception& e);

class PageSurface;

// What a report prints on: the printer itself, or a preview that keeps its
// pages.  LastPage is the surface to draw on now; NextPage starts a new page
// and gives its surface, or nothing when printing must stop (a preview
// closed by the user).
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual PageSurface& LastPage() = 0;
    virtual PageSurface* NextPage() = 0;
};

// Device pixels of the page in twips: the surface counts a 600-dot printer
// whatever the output, so that offsets given in pixels lay out the same.
inline constexpr double kPrtTwipsPerPixel = 2.4;

class PageSurface : public PrintTarget {
public:
    explicit PageSurface(std::unique_ptr<PageDevice> device);
    ~PageSurface() override;
    PageSurface(const PageSurface&) = delete;
    PageSurface& operator=(const PageSurface&) = delete;

    PageDevice& Device() { return *device_; }
    const PageDevice& Device() const { return *device_; }
    std::string DeviceName() const { return device_->DeviceName(); }

    // The paper (Width, Height) and the printable area (ScaleWidth,
    // ScaleHeight), in twips.
    double Width() const { return device_->Geometry().width; }
    double Height() const { return device_->Geometry().height; }
    double ScaleWidth() const { return device_->Geometry().printWidth; }
    double ScaleHeight() const { return device_->Geometry().printHeight; }
    int16_t Orientation() const { return device_->Orientation(); }
    void SetOrientation(int16_t orientation);
    int16_t PaperSize() const { return device_->PaperSize(); }
    void SetPaperSize(int16_t paper);
    double TwipsPerPixelX() const { return kPrtTwipsPerPixel; }
    double TwipsPerPixelY() const { return kPrtTwipsPerPixel; }
    // Number of the page being printed, from 1 in each document.
    int32_t Page() const { return page_; }
    bool DocumentOpen() const { return docOpen_; }

    double CurrentX() const { return x_; }
    void SetCurrentX(double x) { x_ = x; }
    double CurrentY() const { return y_; }
    void SetCurrentY(double y) { y_ = y; }

    const std::string& FontName() const { return fontName_; }
    void SetFontName(const std::string& name);
    double FontSize() const { return fontSize_; }
    void SetFontSize(double points);
    bool FontBold() const { return bold_; }
    void SetFontBold(bool on);
    bool FontItalic() const { return italic_; }
    void SetFontItalic(bool on);
    bool FontUnderline() const { return underline_; }
    void SetFontUnderline(bool on) { underline_ = on; }
    // Text colour, 0x00BBGGRR; system colours print black.
    uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(uint32_t color) { foreColor_ = color; }
    // Line width in device pixels (at least 1) and line style: 0 solid,
    // 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible, 6 solid; the
    // broken styles draw only at width 1 (wider lines are solid).
    int32_t DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int32_t pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    int16_t DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(int16_t style) { drawStyle_ = style; }

    // Measurement in the current font.  TextHeight counts the lines of the
    // text (at least one).
    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text = {}) const;
    // Width of one text column (Tab positions).
    double AvgCharWidth() const;
    // Bytes of the longest start of text (whole characters) not wider than width.
    std::size_t FitText(std::string_view text, double width) const;

    // Prints at the print position.  endLine true moves to the start of
    // the next line; false keeps the line open after the text.  Line breaks
    // (CR LF, LF, CR) inside the text start new lines.  Print() alone
    // prints an empty line.
    void Print(std::string_view text = {}, bool endLine = true);
    // Moves to text column n of the current font (counted from 1), on the
    // next line when the position is already past it.
    void PrintTab(int32_t column);
    // A line in the current width and style; the print position ends at
    // its end point.
    void Line(double x1, double y1, double x2, double y2, uint32_t color = 0);
    // A rectangle's outline, or the rectangle filled; the position ends at
    // the second corner.
    void Box(double x1, double y1, double x2, double y2, uint32_t color, bool filled);
    // A picture stretched into a rectangle; the print position does not move.
    void PaintPicture(const PagePicture& picture, double x, double y, double w, double h);
    // Ends the page; the next output goes on a new one.
    void NewPage();
    // Ends the document and delivers it; the next output starts another.
    void EndDoc();

    PageSurface& LastPage() override { return *this; }
    PageSurface* NextPage() override {
        NewPage();
        return this;
    }

private:
    const PageFontFace& Face() const;
    void EnsurePage();
    void NewLine();
    void DrawRun(const std::string& text);
    void SolidLine(double x1, double y1, double x2, double y2, double width, uint32_t color);

    std::unique_ptr<PageDevice> device_;
    bool docOpen_ = false;
    bool pageOpen_ = false;
    int32_t page_ = 1;
    double x_ = 0;
    double y_ = 0;
    std::string fontName_ = "Arial";
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    uint32_t foreColor_ = 0;
    int32_t drawWidth_ = 1;
    int16_t drawStyle_ = 0;
    mutable const PageFontFace* face_ = nullptr;
};

}  // namespace qsr
