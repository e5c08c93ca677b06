// The recording page device and the replay of recorded pages.
#include "print/PageSurfaceRecord.h"

#include "print/PdfSurface.h"

namespace qsr {

// The recording is shared, so a preview can keep the pages through Shared() after the device is
// gone.
RecordDevice::RecordDevice() : rec_(std::make_shared<PageRecording>()) {}

// An open page reports the geometry stored when it began. Otherwise the result is what the next
// page would get from the current paper and orientation, matching the PDF output.
PageGeometry RecordDevice::Geometry() const {
    if (open_ && !rec_->pages.empty()) return rec_->pages.back().geometry;
    return PdfGeometry(paper_, orientation_);
}

// Paper, orientation and geometry are captured at page start, so later Set calls only affect the
// following pages.
void RecordDevice::BeginPage() {
    RecordedPage page;
    page.orientation = orientation_;
    page.paper = paper_;
    page.geometry = Geometry();
    rec_->pages.push_back(std::move(page));
    open_ = true;
}

// Drawing while no page is open starts one, so no operation is lost between EndPage and the next
// BeginPage.
RecordedPage& RecordDevice::Current() {
    if (!open_) BeginPage();
    return rec_->pages.back();
}

void RecordDevice::DrawText(double x, double baseline, const std::string& text, const PageFontFace& face,
                            double points, uint32_t color) {
    // For text, width holds the size in points and y1 the baseline.
    Current().ops.push_back(
        {.kind = PageOp::Text, .x1 = x, .y1 = baseline, .width = points, .color = color, .text = text, .face = &face});
}

void RecordDevice::DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t color) {
    Current().ops.push_back(
        {.kind = PageOp::Line, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .width = width, .color = color});
}

void RecordDevice::FillRect(double x, double y, double w, double h, uint32_t color) {
    // x2 and y2 hold the width and height, not a second corner.
    Current().ops.push_back({.kind = PageOp::Rect, .x1 = x, .y1 = y, .x2 = w, .y2 = h, .color = color});
}

void RecordDevice::DrawPicture(const PagePicture& picture, double x, double y, double w, double h) {
    // The picture is copied into the recording, so the caller's picture need not outlive it.
    Current().ops.push_back({.kind = PageOp::Picture,
                             .x1 = x,
                             .y1 = y,
                             .x2 = w,
                             .y2 = h,
                             .picture = std::make_shared<const PagePicture>(picture)});
}

// An empty recording draws nothing and does not call EndDoc, so no document is delivered.
void ReplayPages(const PageRecording& pages, PageDevice& out) {
    if (pages.pages.empty()) return;
    for (const RecordedPage& page : pages.pages) {
        // Paper and orientation are set before BeginPage, because devices apply them to the next
        // page begun.
        out.SetOrientation(page.orientation);
        out.SetPaperSize(page.paper);
        out.BeginPage();
        for (const PageOp& op : page.ops) {
            switch (op.kind) {
                case PageOp::Text: out.DrawText(op.x1, op.y1, op.text, *op.face, op.width, op.color); break;
                case PageOp::Line: out.DrawLine(op.x1, op.y1, op.x2, op.y2, op.width, op.color); break;
                case PageOp::Rect: out.FillRect(op.x1, op.y1, op.x2, op.y2, op.color); break;
                case PageOp::Picture:
                    if (op.picture) out.DrawPicture(*op.picture, op.x1, op.y1, op.x2, op.y2);
                    break;
            }
        }
        out.EndPage();
    }
    out.EndDoc();
}

}  // namespace qsr
