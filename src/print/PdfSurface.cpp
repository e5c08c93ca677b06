// The PDF page device on libHaru.  libHaru reports failures through a
// callback; the device notes them there and raises them as QsrError once
// back in C++ code, never through the library's own frames.
#include "print/PdfSurface.h"

#include <hpdf.h>

#include <cstdio>
#include <map>

#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "platform/Cp1252.h"
#include "print/PageSurfaceRecord.h"

namespace qsr {

namespace {

std::string NumberedPath(const std::string& path, std::size_t n) {
    // The first document keeps the given path; later ones get "-n" before the extension, e.g.
    // "out/report.pdf" becomes "out/report-2.pdf".
    if (n <= 1) return path;
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    std::string suffix = "-";
    suffix += std::to_string(n);
    // A dot that lies before the last slash belongs to a folder name, so the suffix goes at the
    // end: "/tmp/a.b/report" becomes "/tmp/a.b/report-2".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

class PdfDevice : public PageDevice {
public:
    PdfDevice(std::string path, int16_t paper, int16_t orientation)
        : path_(std::move(path)), paper_(paper), orientation_(orientation) {}
    ~PdfDevice() override {
        if (doc_) HPDF_Free(doc_);
    }

    std::string DeviceName() const override { return "PDF"; }

    PageGeometry Geometry() const override {
        return page_ ? current_ : PdfGeometry(paper_, orientation_);
    }
    int16_t Orientation() const override { return orientation_; }
    int16_t PaperSize() const override { return paper_; }
    void SetOrientation(int16_t orientation) override { orientation_ = orientation; }
    void SetPaperSize(int16_t paper) override { paper_ = paper; }

    void BeginPage() override {
        if (!doc_) {
            // The device passes itself as user data so OnError can note the failure on this
            // instance. The document is created lazily at the first page, so a device that never
            // begins a page writes nothing.
            doc_ = HPDF_New(&PdfDevice::OnError, this);
            if (!doc_) throw QsrError(kErrInternal, "No se pudo crear el documento PDF.");
            HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
            HPDF_SetInfoAttr(doc_, HPDF_INFO_CREATOR, "QsRemu");
            Check("documento");
        }
        // page_ is cleared first so Geometry() computes the new page from the current paper and
        // orientation rather than returning the previous page's geometry.
        page_ = nullptr;
        const PageGeometry g = Geometry();
        page_ = HPDF_AddPage(doc_);
        Check("página");
        // PDF page sizes are in points, 20 twips each.
        HPDF_Page_SetWidth(page_, static_cast<HPDF_REAL>(g.width / 20));
        HPDF_Page_SetHeight(page_, static_cast<HPDF_REAL>(g.height / 20));
        Check("tamaño de página");
        current_ = g;
    }

    void EndPage() override { page_ = nullptr; }

    void EndDoc() override {
        page_ = nullptr;
        if (!doc_) return;
        // Documents are numbered by how many have been saved, so each EndDoc after a saved one
        // writes to a new name.
        const std::string file = NumberedPath(path_, saved_.size() + 1);
        // Made in memory and written whole through the shared writer: a kill
        // or a full disk leaves the previous file, never a cut-off one.
        std::string bytes;
        const HPDF_STATUS rc = EnMemoria(bytes);
        // The document is freed and the error state cleared before any throw, so the next output
        // starts a fresh document even after a failure. Cached fonts belong to the freed document,
        // so they are dropped with it.
        HPDF_Free(doc_);
        doc_ = nullptr;
        fonts_.clear();
        err_ = 0;
        if (rc != HPDF_OK) throw QsrError(kErrPathAccess, "No se pudo generar el archivo PDF " + file);
        const int e = EscribeArchivoEntero(file, bytes);
        if (e != 0) {
            WriteLog("PdfSurface: " + file + ": " + SysErrText(e));
            throw QsrError(FileErrNumber(e, file), MensajeEscrituraFallida(file, e));
        }
        // Only files that were written completely are listed in saved_.
        saved_.push_back(file);
    }

    void DrawText(double x, double baseline, const std::string& text, const PageFontFace& face, double points,
                  uint32_t color) override {
        HPDF_Font font = Font(face);
        // Bytes are converted to Windows-1252 to match the WinAnsiEncoding fonts that Font()
        // creates.
        const std::string bytes = Utf8ToCp1252(text);
        HPDF_Page_BeginText(page_);
        HPDF_Page_SetFontAndSize(page_, font, static_cast<HPDF_REAL>(points));
        SetFill(color);
        HPDF_Page_TextOut(page_, X(x), Y(baseline), bytes.c_str());
        HPDF_Page_EndText(page_);
        Check("texto");
    }

    void DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t color) override {
        HPDF_Page_SetLineWidth(page_, static_cast<HPDF_REAL>(width / 20));
        HPDF_Page_SetRGBStroke(page_, R(color), G(color), B(color));
        HPDF_Page_MoveTo(page_, X(x1), Y(y1));
        HPDF_Page_LineTo(page_, X(x2), Y(y2));
        HPDF_Page_Stroke(page_);
        Check("línea");
    }

    void FillRect(double x, double y, double w, double h, uint32_t color) override {
        SetFill(color);
        // A PDF rectangle is placed by its lower-left corner, hence Y(y + h).
        HPDF_Page_Rectangle(page_, X(x), Y(y + h), static_cast<HPDF_REAL>(w / 20),
                            static_cast<HPDF_REAL>(h / 20));
        HPDF_Page_Fill(page_);
        Check("rectángulo");
    }

    void DrawPicture(const PagePicture& picture, double x, double y, double w, double h) override {
        const auto* data = reinterpret_cast<const HPDF_BYTE*>(picture.bytes.data());
        const auto size = static_cast<HPDF_UINT>(picture.bytes.size());
        HPDF_Image image = nullptr;
        // The leading bytes pick the PNG or JPEG loader; any other data leaves image null.
        if (picture.bytes.size() > 4 && picture.bytes.compare(0, 4, "\x89PNG") == 0)
            image = HPDF_LoadPngImageFromMem(doc_, data, size);
        else if (picture.bytes.size() > 2 && static_cast<unsigned char>(picture.bytes[0]) == 0xFF &&
                 static_cast<unsigned char>(picture.bytes[1]) == 0xD8)
            image = HPDF_LoadJpegImageFromMem(doc_, data, size);
        if (!image) {
            // A picture the PDF cannot hold leaves its place empty; the rest of the page prints.
            err_ = 0;
            if (doc_) HPDF_ResetError(doc_);
            WriteLog("PdfSurface: imagen no soportada o dañada, no se incluye.");
            return;
        }
        HPDF_Page_DrawImage(page_, image, X(x), Y(y + h), static_cast<HPDF_REAL>(w / 20),
                            static_cast<HPDF_REAL>(h / 20));
        Check("imagen");
    }

    const std::vector<std::string>& Saved() const { return saved_; }

private:
    // Only the first error is kept until Check reports it; later ones from the same failing call
    // are dropped.
    static void OnError(HPDF_STATUS error, HPDF_STATUS detail, void* self) {
        auto* d = static_cast<PdfDevice*>(self);
        if (d->err_ == 0) {
            d->err_ = error;
            d->detail_ = detail;
        }
    }

    // Called after each group of library calls. It turns a noted error into a QsrError with the
    // code in hex and the detail, and resets the library error first.
    void Check(const char* what) {
        if (err_ == 0) return;
        char code[32];
        std::snprintf(code, sizeof code, "%04X/%u", static_cast<unsigned>(err_), static_cast<unsigned>(detail_));
        err_ = 0;
        if (doc_) HPDF_ResetError(doc_);
        throw QsrError(kErrInternal, std::string("Error PDF ") + code + " (" + what + ")");
    }

    HPDF_Font Font(const PageFontFace& face) {
        auto it = fonts_.find(face.file);
        if (it != fonts_.end()) return it->second;
        // HPDF_TRUE embeds the TrueType file in the PDF. Each face file is loaded once per
        // document through the cache.
        const char* name = HPDF_LoadTTFontFromFile(doc_, face.file.c_str(), HPDF_TRUE);
        Check("fuente");
        HPDF_Font font = HPDF_GetFont(doc_, name, "WinAnsiEncoding");
        Check("fuente");
        fonts_.emplace(face.file, font);
        return font;
    }

    // The whole document as bytes.
    HPDF_STATUS EnMemoria(std::string& bytes) {
        HPDF_STATUS rc = HPDF_SaveToStream(doc_);
        if (rc != HPDF_OK) return rc;
        const HPDF_UINT32 total = HPDF_GetStreamSize(doc_);
        bytes.resize(total);
        HPDF_UINT32 leido = 0;
        while (leido < total) {
            HPDF_UINT32 n = total - leido;
            // n is in/out: the bytes wanted, then the bytes read.
            rc = HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(bytes.data()) + leido, &n);
            leido += n;
            // A zero-byte read stops the loop so a short stream cannot spin forever.
            if (n == 0 || (rc != HPDF_OK && rc != HPDF_STREAM_EOF)) break;
        }
        HPDF_ResetStream(doc_);
        // Success only when every byte was read; otherwise the library's error, or a file I/O
        // error for a stream that simply ended short.
        return leido == total ? HPDF_OK : (rc != HPDF_OK && rc != HPDF_STREAM_EOF ? rc : HPDF_FILE_IO_ERROR);
    }

    void SetFill(uint32_t color) { HPDF_Page_SetRGBFill(page_, R(color), G(color), B(color)); }
    // Colours are 0x00BBGGRR, so red is the low byte: 0x0000FF gives red 1.0, green 0, blue 0.
    static HPDF_REAL R(uint32_t c) { return static_cast<HPDF_REAL>(c & 0xFF) / 255.0f; }
    static HPDF_REAL G(uint32_t c) { return static_cast<HPDF_REAL>((c >> 8) & 0xFF) / 255.0f; }
    static HPDF_REAL B(uint32_t c) { return static_cast<HPDF_REAL>((c >> 16) & 0xFF) / 255.0f; }
    HPDF_REAL X(double twips) const { return static_cast<HPDF_REAL>((twips + current_.offsetX) / 20); }
    // PDF y runs up from the bottom of the paper, so the twips offset from the printable area's
    // top is taken from the paper height.
    HPDF_REAL Y(double twips) const {
        return static_cast<HPDF_REAL>((current_.height - twips - current_.offsetY) / 20);
    }

    std::string path_;
    int16_t paper_;
    int16_t orientation_;
    HPDF_Doc doc_ = nullptr;
    HPDF_Page page_ = nullptr;
    PageGeometry current_;
    std::map<std::string, HPDF_Font> fonts_;
    std::vector<std::string> saved_;
    HPDF_STATUS err_ = 0;
    HPDF_STATUS detail_ = 0;
};

}  // namespace

PageGeometry PdfGeometry(int16_t paper, int16_t orientation) {
    PageGeometry g;
    PaperTwips(paper, orientation, g.width, g.height);
    // The same hard margin lies on all four sides of the paper.
    g.offsetX = g.offsetY = kPdfHardMargin;
    g.printWidth = g.width - 2 * kPdfHardMargin;
    g.printHeight = g.height - 2 * kPdfHardMargin;
    return g;
}

std::unique_ptr<PageDevice> MakePdfDevice(const std::string& path, int16_t paper, int16_t orientation) {
    return std::make_unique<PdfDevice>(path, paper, orientation);
}

PdfSurface::PdfSurface(const std::string& path, int16_t paper, int16_t orientation)
    : PageSurface(MakePdfDevice(path, paper, orientation)) {}

const std::vector<std::string>& PdfSurface::SavedFiles() const {
    // The cast holds because the constructor always hands the surface a PdfDevice.
    return static_cast<const PdfDevice&>(Device()).Saved();
}

void SavePagesPdf(const PageRecording& pages, const std::string& path) {
    // The letter and portrait values only matter until ReplayPages sets each page's own paper and
    // orientation.
    PdfDevice device(path, kPaperLetter, kPortrait);
    ReplayPages(pages, device);
}

}  // namespace qsr
