// Print targets: the printer's own surface or a preview that keeps pages.
#include "print/PrtPreview.h"

namespace qsr {

PageSurface& PrtLastPage(PrintTarget& target) { return target.LastPage(); }

PageSurface* PrtNewPage(PrintTarget& target) { return target.NextPage(); }

PrtPreviewDoc::PrtPreviewDoc() : PrtPreviewDoc(std::make_unique<RecordDevice>()) {}

PrtPreviewDoc::PrtPreviewDoc(std::unique_ptr<RecordDevice> device)
    : PageSurface(std::move(device)) {
    recorder_ = static_cast<RecordDevice*>(&Device());
}

PageSurface* PrtPreviewDoc::NextPage() {
    if (cancelled_) return nullptr;
    if (maxPages_ > 0 && PageCount() >= maxPages_) return nullptr;
    NewPage();
    return this;
}

}  // namespace qsr
