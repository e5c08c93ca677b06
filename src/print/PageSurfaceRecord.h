// Recorded pages: a page device that keeps what is drawn, page by page, so
// that a preview can show the pages and later send the very same pages to
// a printer or a PDF file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "print/PageSurface.h"

namespace qsr {

struct PageOp {
    enum Kind { Text, Line, Rect, Picture } kind = Text;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text: x, baseline; rect, picture: x, y, w, h
    double width = 0;                       // line width; text: size in points
    uint32_t color = 0;
    std::string text;
    const PageFontFace* face = nullptr;
    PagePicturePtr picture;
};

struct RecordedPage {
    int16_t orientation = kPortrait;
    int16_t paper = kPaperLetter;
    PageGeometry geometry;
    std::vector<PageOp> ops;
};

struct PageRecording {
    std::vector<RecordedPage> pages;
};

// Keeps every page drawn.  Its printable area is that of the PDF output.
class RecordDevice : public PageDevice {
public:
    RecordDevice();
    std::string DeviceName() const override { return "Vista previa"; }
    PageGeometry Geometry() const override;
    int16_t Orientation() const override { return orientation_; }
    int16_t PaperSize() const override { return paper_; }
    void SetOrientation(int16_t orientation) override { orientation_ = orientation; }
    void SetPaperSize(int16_t paper) override { paper_ = paper; }
    void BeginPage() override;
    void EndPage() override { open_ = false; }
    void EndDoc() override { open_ = false; }
    void DrawText(double x, double baseline, const std::string& text, const PageFontFace& face,
                  double points, uint32_t color) override;
    void DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t color) override;
    void FillRect(double x, double y, double w, double h, uint32_t color) override;
    void DrawPicture(const PagePicture& picture, double x, double y, double w, double h) override;

    const PageRecording& Recording() const { return *rec_; }
    std::shared_ptr<const PageRecording> Shared() const { return rec_; }

private:
    RecordedPage& Current();
    std::shared_ptr<PageRecording> rec_;
    int16_t orientation_ = kPortrait;
    int16_t paper_ = kPaperLetter;
    bool open_ = false;
};

// Draws recorded pages on another device as one document: each page with
// its own paper and orientation.
void ReplayPages(const PageRecording& pages, PageDevice& out);

}  // namespace qsr
