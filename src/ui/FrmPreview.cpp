// The print preview window over recorded pages.
#include "ui/FrmPreview.h"

#include <QPrintPreviewWidget>
#include <exception>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "ui/PrtPrinter.h"
#include "ui/PrtQtDevice.h"
#include "print/PrtPreview.h"

namespace qsr {

FrmPreview::FrmPreview(std::shared_ptr<const PageRecording> pages, QPrinter* printer, QWidget* parent)
    : QPrintPreviewDialog(printer ? printer : &Printer().QtPrinter(), parent), pages_(std::move(pages)) {
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(QStringLiteral("Vista previa"));
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PaintPages(p); });
}

int FrmPreview::FView(const PrtPreviewDoc& doc, QWidget* parent) {
    FrmPreview dlg(doc.SharedPages(), nullptr, parent);
    return dlg.exec();
}

QPrintPreviewWidget* FrmPreview::PreviewWidget() const { return findChild<QPrintPreviewWidget*>(); }

int FrmPreview::PageCount() const {
    const QPrintPreviewWidget* w = PreviewWidget();
    return w ? w->pageCount() : 0;
}

void FrmPreview::PaintPages(QPrinter* printer) {
    if (!pages_) return;
    try {
        QtPageDevice device(printer);
        ReplayPages(*pages_, device);
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr("", vbExclamation);
    }
}

}  // namespace qsr
