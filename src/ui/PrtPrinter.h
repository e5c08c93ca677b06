// The program's printer: a page surface on Qt's QPrinter, the choice of
// the printer for a print run and the page set-up dialog.  Choosing a
// printer here only sets the program's printer; the system's default
// printer is never changed.
#pragma once

#include <QPrinter>
#include <cstdint>
#include <functional>

#include "print/PageSurface.h"

class QWidget;

namespace qsr {

// A page surface that prints on a QPrinter it owns.
class QtPrinterSurface : public PageSurface {
public:
    QtPrinterSurface();
    QPrinter& QtPrinter() { return *printer_; }

private:
    explicit QtPrinterSurface(std::unique_ptr<QPrinter> printer);
    std::unique_ptr<QPrinter> printer_;
};

// The process-wide printer, created on first use; it becomes the current
// printer of the print helpers, and the grid printers learn the grids'
// fonts from their views.
QtPrinterSurface& Printer();

// Sets up printing for the program (called at start-up; Printer() does it too).
void InitPrinting();

// The cancel code of the print dialogs (a cancelled print, PageSurface.h).
inline constexpr int32_t kPrtDlgCancel = kImpresionCancelada;

// Lets the user choose the printer (and copies and orientation) for the
// next print.  0 when printing may go on, 32755 when the user cancelled.
// Any open document is ended first.  bMsgErr shows failures other than a
// cancel; bDevModeCopies leaves the copies to the printer driver.
int32_t SelPrinter(bool bMsgErr, bool bDevModeCopies);

// The page set-up dialog of the cheque printing: true when confirmed.
bool DlgPrintSetup(QWidget* parent = nullptr);

// Replaces the dialogs in tests: gets the printer and whether it is the
// set-up dialog, returns QDialog::Accepted or QDialog::Rejected.  An empty
// function restores the real dialogs.
void SetPrintDialogHook(std::function<int(QPrinter&, bool setup)> hook);

}  // namespace qsr
