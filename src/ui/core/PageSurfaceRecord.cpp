// The recording page device and the replay of recorded pages.
#include "ui/core/PageSurfaceRecord.h"

#include "ui/core/PdfSurface.h"

namespace qsr {

// The recording sits behind a shared pointer, so it can outlive the device that filled it.
RecordDevice::RecordDevice() : rec_(std::make_shared<PageRecording>()) {}

PageGeometry RecordDevice::Geometry() const {
    // While a page is open, its stored geometry is used, so later paper or orientation changes do
    // not alter it. Otherwise the geometry comes from the current paper and orientation.
    if (open_ && !rec_->pages.empty()) return rec_->pages.back().geometry;
    return PdfGeometry(paper_, orientation_);
}

void RecordDevice::BeginPage() {
    RecordedPage page;
    page.orientation = orientation_;
    page.paper = paper_;
    // Each page stores the orientation, paper and geometry it started with, and replay restores
    // them.
    page.geometry = Geometry();
    rec_->pages.push_back(std::move(page));
    open_ = true;
}

RecordedPage& RecordDevice::Current() {
    // Drawing with no page open starts one implicitly.
    if (!open_) BeginPage();
    return rec_->pages.back();
}

void RecordDevice::DrawText(double x, double baseline, const std::string& text, const PageFontFace& face,
                            double points, uint32_t color) {
    PageOp op;
    op.kind = PageOp::Text;
    op.x1 = x;
    op.y1 = baseline;
    // For text, the width field carries the point size.
    op.width = points;
    op.color = color;
    op.text = text;
    // Only a pointer to the face is stored, so the face must outlive the recording's replay.
    op.face = &face;
    Current().ops.push_back(std::move(op));
}

void RecordDevice::DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t color) {
    PageOp op;
    op.kind = PageOp::Line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.width = width;
    op.color = color;
    Current().ops.push_back(std::move(op));
}

void RecordDevice::FillRect(double x, double y, double w, double h, uint32_t color) {
    PageOp op;
    op.kind = PageOp::Rect;
    op.x1 = x;
    op.y1 = y;
    // For rectangles and pictures, x2 and y2 carry the width and height, not a second corner.
    op.x2 = w;
    op.y2 = h;
    op.color = color;
    Current().ops.push_back(std::move(op));
}

void RecordDevice::DrawPicture(const PagePicture& picture, double x, double y, double w, double h) {
    PageOp op;
    op.kind = PageOp::Picture;
    op.x1 = x;
    op.y1 = y;
    op.x2 = w;
    op.y2 = h;
    // The picture is copied into the recording, so the caller's picture may go away afterwards.
    op.picture = std::make_shared<const PagePicture>(picture);
    Current().ops.push_back(std::move(op));
}

void ReplayPages(const PageRecording& pages, PageDevice& out) {
    // An empty recording produces nothing, not even EndDoc.
    if (pages.pages.empty()) return;
    for (const RecordedPage& page : pages.pages) {
        // Orientation and paper are set before BeginPage, so each page opens with its own
        // settings.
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
    // EndDoc is called once, after the last page.
    out.EndDoc();
}

}  // namespace qsr
