// The Qt page device on QPrinter and QPainter.
#include "ui/PrtQtDevice.h"

#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <map>

#include "common/QsrError.h"
#include "ui/CtlProps.h"
#include "ui/SalidaPdf.h"

namespace qsr {

namespace {

// The colour's low byte is red, the next is green and the third is blue. For example, 0x0000FF
// gives pure red; the top byte is ignored.
QColor ColorOf(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Any paper code other than Legal or A4 maps to Letter.
QPageSize::PageSizeId PageIdOf(int16_t paper) {
    switch (paper) {
        case kPaperLegal: return QPageSize::Legal;
        case kPaperA4: return QPageSize::A4;
        default: return QPageSize::Letter;
    }
}

// A PDF file is named for one document: the next print asks for its own
// file instead of writing over this one.  The output stays a PDF file.
void OlvidaArchivoPdf(QPrinter& printer) {
    // Only a PDF output that already has a file name is touched.
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
    printer.setOutputFileName(QString());
    // Clearing the name can switch Qt back to its native format; PDF is restored so that the next
    // BeginPage asks for a file.
    if (printer.outputFormat() != QPrinter::PdfFormat) printer.setOutputFormat(QPrinter::PdfFormat);
}

}  // namespace

// Results are cached by font file, so each file is registered once. When loading fails or the file
// names no family, face.family is cached and used instead, and the load is not retried.
QString QtFamilyOf(const PageFontFace& face) {
    static std::map<std::string, QString> families;
    auto it = families.find(face.file);
    if (it != families.end()) return it->second;
    QString family = QStr(face.family);
    const int id = QFontDatabase::addApplicationFont(QStr(face.file));
    if (id >= 0) {
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        if (!names.isEmpty()) family = names.front();
    }
    families.emplace(face.file, family);
    return family;
}

QtPageDevice::QtPageDevice(QPrinter* printer) : printer_(printer) {}

// Ends a document still being painted when the device is destroyed.
QtPageDevice::~QtPageDevice() {
    if (painter_.isActive()) painter_.end();
}

std::string QtPageDevice::DeviceName() const {
    const QString name = printer_->printerName();
    // A printer with no name, as with PDF output, is reported as "PDF".
    return name.isEmpty() ? std::string("PDF") : Utf8(name);
}

PageGeometry QtPageDevice::Geometry() const {
    const QPageLayout layout = printer_->pageLayout();
    const QRectF full = layout.fullRectPoints();
    const QRectF paint = layout.paintRectPoints();
    PageGeometry g;
    // Points times 20 gives twips. For example, Letter paper 612 points wide becomes 12240 twips.
    g.width = full.width() * 20;
    g.height = full.height() * 20;
    g.offsetX = paint.left() * 20;
    g.offsetY = paint.top() * 20;
    g.printWidth = paint.width() * 20;
    g.printHeight = paint.height() * 20;
    return g;
}

int16_t QtPageDevice::Orientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

int16_t QtPageDevice::PaperSize() const {
    switch (printer_->pageLayout().pageSize().id()) {
        case QPageSize::Letter: return kPaperLetter;
        case QPageSize::Legal: return kPaperLegal;
        case QPageSize::A4: return kPaperA4;
        // Every paper size other than Letter, Legal and A4 is reported as 256.
        default: return 256;  // a size of the printer's own
    }
}

// Printers other than PDF files take a new page layout only between
// documents; inside one the pages keep the layout it started with.
bool QtPageDevice::LayoutFixed() const {
    // Active means a document is in progress on the printer.
    return printer_->printerState() == QPrinter::Active && printer_->outputFormat() != QPrinter::PdfFormat;
}

void QtPageDevice::SetOrientation(int16_t orientation) {
    // Nothing happens when the value is unchanged or the layout is fixed; a change requested
    // inside a fixed document is silently dropped.
    if (orientation == Orientation() || LayoutFixed()) return;
    printer_->setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QtPageDevice::SetPaperSize(int16_t paper) {
    if (paper == PaperSize() || LayoutFixed()) return;
    // Paper codes other than the three known sizes are ignored.
    if (paper == kPaperLetter || paper == kPaperLegal || paper == kPaperA4)
        printer_->setPageSize(QPageSize(PageIdOf(paper)));
}

void QtPageDevice::BeginPage() {
    // The first page of a document starts the painter, which opens the document's first page
    // itself; every later page goes through newPage instead.
    if (!started_ || !painter_.isActive()) {
        // A print that reached the page without choosing an output (no
        // printer installed) goes to a PDF file the clerk names now.
        if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty() &&
            !EligeArchivoPdf(*printer_))
            throw QsrError(kImpresionCancelada, "No se eligió dónde guardar el PDF; no se imprimió.");
        // The device name is read before the file is forgotten, so the error names the output that
        // failed; the next print then asks for a new PDF file.
        if (!painter_.begin(printer_)) {
            const std::string dispositivo = DeviceName();
            OlvidaArchivoPdf(*printer_);
            throw QsrError(482, "No se pudo iniciar la impresión en \"" + dispositivo + "\".");
        }
        started_ = true;
        return;
    }
    // A failed newPage throws error 482 with its own message, distinct from a failed start.
    if (!printer_->newPage()) throw QsrError(482, "La impresora no pudo comenzar una página nueva.");
}

// Without an active painter this only resets started_; the PDF file name is forgotten only when a
// document was actually ended.
void QtPageDevice::EndDoc() {
    if (painter_.isActive()) {
        painter_.end();
        OlvidaArchivoPdf(*printer_);
    }
    started_ = false;
}

// Converts twips to device pixels at the printer's resolution. For example, at 1200 dpi, 1440
// twips (one inch) becomes 1200 pixels.
double QtPageDevice::Px(double twips) const { return twips * printer_->resolution() / 1440.0; }

void QtPageDevice::DrawText(double x, double baseline, const std::string& text, const PageFontFace& face,
                            double points, uint32_t color) {
    // Kerning, hinting and the outline strategy are turned off or fixed for each call, so glyph
    // advances follow the font file the layout measured with.
    QFont font(QtFamilyOf(face));
    font.setBold(face.bold);
    font.setItalic(face.italic);
    font.setPointSizeF(points);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    painter_.setFont(font);
    painter_.setPen(ColorOf(color));
    // The y coordinate is the text's baseline, not the top of its box.
    painter_.drawText(QPointF(Px(x), Px(baseline)), QStr(text));
}

void QtPageDevice::DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t color) {
    QPen pen(ColorOf(color));
    pen.setWidthF(Px(width));
    // A flat cap ends the line exactly at its end points instead of extending it by half its
    // width.
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(QPointF(Px(x1), Px(y1)), QPointF(Px(x2), Px(y2)));
}

void QtPageDevice::FillRect(double x, double y, double w, double h, uint32_t color) {
    painter_.fillRect(QRectF(Px(x), Px(y), Px(w), Px(h)), ColorOf(color));
}

void QtPageDevice::DrawPicture(const PagePicture& picture, double x, double y, double w, double h) {
    QImage image;
    // Picture bytes that QImage cannot decode draw nothing, and no error is raised.
    if (!image.loadFromData(reinterpret_cast<const uchar*>(picture.bytes.data()), int(picture.bytes.size())))
        return;
    // The image is scaled to fill the given rectangle.
    painter_.drawImage(QRectF(Px(x), Px(y), Px(w), Px(h)), image);
}

}  // namespace qsr
