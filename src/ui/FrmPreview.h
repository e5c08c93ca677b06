// The print preview window: shows the pages a report printed on a preview
// target, lets the user page and zoom through them, and prints the very
// same pages on the chosen printer or saves them as a PDF file.
#pragma once

#include <QPrintPreviewDialog>
#include <memory>

#include "print/PageSurfaceRecord.h"

class QPrintPreviewWidget;

namespace qsr {

class PrtPreviewDoc;

class FrmPreview : public QPrintPreviewDialog {
    Q_OBJECT

public:
    // printer: where the preview's print button prints (the program's
    // printer when null).
    FrmPreview(std::shared_ptr<const PageRecording> pages, QPrinter* printer = nullptr, QWidget* parent = nullptr);

    // Shows the pages of a preview target modally.
    static int FView(const PrtPreviewDoc& doc, QWidget* parent = nullptr);

    // "Guardar como PDF" of the preview's tool bar: asks for the file and
    // writes the same pages there as a PDF; true when written (a failure is
    // told).
    bool GuardaPdf();

    // Pages the preview shows.
    int PageCount() const;
    QPrintPreviewWidget* PreviewWidget() const;

private:
    void PaintPages(QPrinter* printer);

    std::shared_ptr<const PageRecording> pages_;
};

}  // namespace qsr
