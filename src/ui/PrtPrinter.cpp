// The program's printer, the printer dialog and the page set-up dialog.
#include "ui/PrtPrinter.h"

#include <QAbstractPrintDialog>
#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QFileInfo>
#include <QWidget>
#include <exception>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/PrtQtDevice.h"
#include "ui/SalidaPdf.h"
#include "print/PrtGridLook.h"
#include "print/PrtText.h"
#include "print/PdfSurface.h"

namespace qsr {

namespace {

// These are function-local statics that stay empty until a hook is set; an empty function means
// the real dialogs and the real printer list are used.
std::function<int(QPrinter&, bool)>& DialogHook() {
    static std::function<int(QPrinter&, bool)> hook;
    return hook;
}

std::function<bool()>& HayImpresorasHook() {
    static std::function<bool()> hook;
    return hook;
}

// Dividing by 20 turns the hard margin from twips into the points that setPageMargins is given
// here.
std::unique_ptr<QPrinter> NewPrinter() {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setFullPage(false);
    // The same band around the page as the PDF output, or the printer's
    // own minimum when it needs more.
    const double m = kPdfHardMargin / 20.0;
    p->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Point);
    return p;
}

// A grid that is not a QWidget gets PrtGridLook's defaults. For a widget grid, a pixel-sized font
// converts at 0.75 points per pixel, as in the form reader.
PrtGridLook LookOfView(const GridModel& grid) {
    PrtGridLook look;
    if (const auto* w = dynamic_cast<const QWidget*>(&grid)) {
        const QFont f = w->font();
        look.fontName = f.family().toStdString();
        look.fontSize = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
    }
    return look;
}

}  // namespace

QtPrinterSurface::QtPrinterSurface() : QtPrinterSurface(NewPrinter()) {}

// Base initialisers run first, so printer.get() is read while the argument still owns the printer;
// printer_ takes it over afterwards.
QtPrinterSurface::QtPrinterSurface(std::unique_ptr<QPrinter> printer)
    : PageSurface(std::make_unique<QtPageDevice>(printer.get())), printer_(std::move(printer)) {}

// Built once on first call and never deleted. The same first call registers it as the current
// printer and installs the grid look hook, so later calls do neither again.
QtPrinterSurface& Printer() {
    static QtPrinterSurface* printer = [] {
        auto* p = new QtPrinterSurface();
        SetCurrentPrinter(p);
        SetPrtGridLookHook(LookOfView);
        return p;
    }();
    return *printer;
}

void InitPrinting() { Printer(); }

void SetPrintDialogHook(std::function<int(QPrinter&, bool setup)> hook) { DialogHook() = std::move(hook); }

void SetHayImpresorasHook(std::function<bool()> hook) { HayImpresorasHook() = std::move(hook); }

// The order is: the test hook first; then a dialog hook, which counts as printers being present;
// then Qt's list of installed printers.
bool HayImpresoras() {
    if (HayImpresorasHook()) return HayImpresorasHook()();
    if (DialogHook()) return true;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// The loop repeats until a name is accepted or the dialog is cancelled; cancelling returns an
// empty string.
std::string EligeNombrePdf(QWidget* parent) {
    for (;;) {
        OpenDlgInfo info;
        info.DialogTitle = "Guardar como PDF";
        info.Filter = "Documentos PDF (*.pdf)|*.pdf";
        info.FileName = "Listado.pdf";
        info.Flags = 0x2 | 0x4;  // ask before replacing; no read-only box
        info.guardar = true;
        std::string archivo = PrtDialog(parent, info);
        // A name with any suffix is returned as typed. A name without one gets ".pdf" added. For
        // example, "Ventas" becomes "Ventas.pdf", and if that file exists and the clerk refuses to
        // replace it, the dialog opens again.
        if (archivo.empty() || !QFileInfo(QStr(archivo)).suffix().isEmpty()) return archivo;
        // The box asked about the name as typed; the file written is another.
        archivo += ".pdf";
        if (!QFileInfo::exists(QStr(archivo)) ||
            Confirma("Ya existe el archivo\r\n" + archivo + "\r\n¿Desea reemplazarlo?", true, TipoAviso::Advertencia))
            return archivo;
    }
}

// On cancel the printer's output format and file name are left as they were.
bool EligeArchivoPdf(QPrinter& printer, QWidget* parent) {
    const std::string archivo = EligeNombrePdf(parent);
    if (archivo.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStr(archivo));
    return true;
}

int32_t SelPrinter(bool bMsgErr, bool /*bDevModeCopies*/) {
    QtPrinterSurface& prt = Printer();
    int32_t result = 0;
    try {
        // A document still open would keep its page layout (see LayoutFixed), so it is ended
        // before a new printer or layout is chosen.
        prt.EndDoc();
        int answer = QDialog::Rejected;
        QPrinter& q = prt.QtPrinter();
        if (!HayImpresoras()) {
            // Nothing to choose among: the print becomes a PDF file.
            answer = EligeArchivoPdf(q) ? QDialog::Accepted : QDialog::Rejected;
        } else if (DialogHook()) {
            answer = DialogHook()(q, false);
        } else {
            QPrintDialog dlg(&q);
            // No printing of a selection, no page range; a PDF file may be
            // chosen in place of a printer.
            dlg.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies |
                           QAbstractPrintDialog::PrintToFile);
            answer = dlg.exec();
            // Choosing PDF in the dialog without naming a file asks for a name; cancelling that
            // question counts as cancelling the print.
            if (answer == QDialog::Accepted && q.outputFormat() == QPrinter::PdfFormat &&
                q.outputFileName().isEmpty() && !EligeArchivoPdf(q))
                answer = QDialog::Rejected;
        }
        if (answer != QDialog::Accepted) result = kPrtDlgCancel;
    } catch (const std::exception& e) {
        SetErr(e);
        // Gives the error's own number, or kErrInternal when it carries 0.
        result = Err().Number != 0 ? Err().Number : kErrInternal;
        if (bMsgErr) MsgErr("", vbExclamation);
    }
    // Events are pumped whether the dialog was accepted, cancelled or failed.
    DoEvents();
    return result;
}

bool DlgPrintSetup(QWidget* parent) {
    QtPrinterSurface& prt = Printer();
    int answer = QDialog::Rejected;
    try {
        if (DialogHook()) {
            answer = DialogHook()(prt.QtPrinter(), true);
        } else {
            QPageSetupDialog dlg(&prt.QtPrinter(), parent);
            answer = dlg.exec();
        }
    } catch (const std::exception& e) {
        SetErr(e);
        // A failure is logged with its number and text, and the call returns false without ending
        // any open document.
        MsgLog("Error " + std::to_string(Err().Number) + ", " + e.what(), vbExclamation);
        return false;
    }
    if (answer != QDialog::Accepted) return false;
    // The open document is ended only after a confirmed change, so the new layout applies from the
    // next document.
    prt.EndDoc();
    DoEvents();
    return true;
}

}  // namespace qsr
