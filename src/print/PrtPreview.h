// Page output for printer or preview: the print target a window hands to a
// printer routine is either the printer's page surface or a preview that
// keeps its pages.  Printing code asks the target for the surface to draw
// on now (PrtLastPage) and for a new page (PrtNewPage); a preview may
// refuse a new page, which ends the print.
#pragma once

#include <cstdint>
#include <memory>

#include "print/PageSurface.h"
#include "print/PageSurfaceRecord.h"

namespace qsr {

// The surface to draw on now: the printer itself, or the preview's current
// page.  Starts no page.
PageSurface& PrtLastPage(PrintTarget& target);
// Starts a new page and gives its surface; nullptr means stop printing.
PageSurface* PrtNewPage(PrintTarget& target);

// A preview target: everything printed on it is kept as pages for the
// preview window, which can then print or save the same pages.
class PrtPreviewDoc : public PageSurface {
public:
    PrtPreviewDoc();
    // At most this many pages (0: no limit); a new page beyond it is refused.
    void SetMaxPages(int32_t pages) { maxPages_ = pages; }
    // Refuses every new page from now on (the user closed the preview).
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

    PageSurface* NextPage() override;

    const PageRecording& Pages() const { return recorder_->Recording(); }
    std::shared_ptr<const PageRecording> SharedPages() const { return recorder_->Shared(); }
    int32_t PageCount() const { return static_cast<int32_t>(Pages().pages.size()); }

private:
    explicit PrtPreviewDoc(std::unique_ptr<RecordDevice> device);
    RecordDevice* recorder_;
    int32_t maxPages_ = 0;
    bool cancelled_ = false;
};

}  // namespace qsr
