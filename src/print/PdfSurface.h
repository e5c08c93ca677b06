// Page output to PDF files through libHaru: the PDF device of the page
// surface, a page surface that writes one file per document, and the
// writing of recorded preview pages to a file.  Fonts are the Liberation
// files embedded with the Windows-1252 encoding, so the text of a page can
// be read back (pdftotext) with its accents.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "print/PageSurface.h"

namespace qsr {

struct PageRecording;

// The margin that the PDF leaves around its printable area, in twips: the
// band a printer cannot print on, so that a PDF and a printed page match.
inline constexpr double kPdfHardMargin = 240;

// The paper and printable area of a PDF page.
PageGeometry PdfGeometry(int16_t paper, int16_t orientation);

// A PDF device writing each document to a file: the first to path, later
// ones to path with "-2", "-3", ... before its extension.
std::unique_ptr<PageDevice> MakePdfDevice(const std::string& path, int16_t paper = kPaperLetter,
                                          int16_t orientation = kPortrait);

// A page surface that prints into PDF files.
class PdfSurface : public PageSurface {
public:
    explicit PdfSurface(const std::string& path, int16_t paper = kPaperLetter,
                        int16_t orientation = kPortrait);
    // The files written so far, in order.
    const std::vector<std::string>& SavedFiles() const;
};

// Writes recorded pages as one PDF document.  Throws QsrError on failure.
void SavePagesPdf(const PageRecording& pages, const std::string& path);

}  // namespace qsr
