// The print preview window over recorded pages.
#include "ui/FrmPreview.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <exception>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "print/PdfSurface.h"
#include "ui/ControlesVentana.h"
#include "ui/PrtPrinter.h"
#include "ui/SalidaPdf.h"
#include "ui/PrtQtDevice.h"
#include "print/PrtPreview.h"

namespace qsr {

// When printer is null, the dialog is built on the program's printer's QPrinter, so the preview's
// print button prints there. The pages are shared with the caller, not copied.
FrmPreview::FrmPreview(std::shared_ptr<const PageRecording> pages, QPrinter* printer, QWidget* parent)
    : QPrintPreviewDialog(printer ? printer : &Printer().QtPrinter(), parent), pages_(std::move(pages)) {
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(QStringLiteral("Vista previa"));
    // Each time the dialog needs pages (showing the preview or printing), PaintPages replays the
    // same recording on the given printer.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PaintPages(p); });
    // Without a printer (or without wanting one) the pages go to a PDF file.
    if (auto* barra = findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* pdf = barra->addAction(QStringLiteral("Guardar como PDF"));
        pdf->setObjectName(QStringLiteral("bt_GuardarPdf"));
        pdf->setToolTip(QStringLiteral("Guardar como PDF"));
        connect(pdf, &QAction::triggered, this, [this] { GuardaPdf(); });
    }
}

bool FrmPreview::GuardaPdf() {
    if (!pages_) return false;
    const std::string archivo = EligeNombrePdf(this);
    if (archivo.empty()) return false;
    bool escrito = false;
    // escrito becomes true only once SavePagesPdf has returned, so a failed write returns false.
    MuestraError([&] {
        SavePagesPdf(*pages_, archivo);
        escrito = true;
    });
    return escrito;
}

int FrmPreview::FView(const PrtPreviewDoc& doc, QWidget* parent) {
    FrmPreview dlg(doc.SharedPages(), nullptr, parent);
    return dlg.exec();
}

QPrintPreviewWidget* FrmPreview::PreviewWidget() const { return findChild<QPrintPreviewWidget*>(); }

int FrmPreview::PageCount() const {
    const QPrintPreviewWidget* w = PreviewWidget();
    // Reports 0 pages when the preview widget cannot be found.
    return w ? w->pageCount() : 0;
}

void FrmPreview::PaintPages(QPrinter* printer) {
    if (!pages_) return;
    // An exception during the replay is shown to the user and does not leave the paint slot.
    try {
        QtPageDevice device(printer);
        ReplayPages(*pages_, device);
    } catch (const std::exception& e) {
        MuestraExcepcion(e);
    }
}

}  // namespace qsr
